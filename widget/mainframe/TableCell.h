#pragma once

#include <QList>
#include <QString>

// One cell of a table: its text and its colour role (ColorType of the configuration:
// 0 unchanged, 1 up, 2 down; other values show in the unchanged colour).
struct TableCell
{
    QString text;
    int colorType = 0;
};

// A row holds its cells by pointer; whoever holds the row list owns the cells.
using TableRow = QList<TableCell*>;
using TableRowList = QList<TableRow>;
