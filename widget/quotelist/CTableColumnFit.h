#pragma once

#include "kestwidget_export.h"

#include <QMap>
#include <QObject>
#include <QPointer>

class QTableView;

// Keeps chosen columns of a small table as wide as the texts of all its rows and their
// header need, and never narrower than a given width: after every change of the model's
// data, rows or layout, once per turn of the event loop. The other columns keep their own modes. Lives as a
// child of its table, whose model is set before.
class KESTWIDGET_EXPORT CTableColumnFit : public QObject
{
    Q_OBJECT
public:
    // Column to its narrowest width (0: as the texts need). Unless `headerCounts` is
    // false, a column is also as wide as its header asks.
    CTableColumnFit(QTableView* table, QMap<int, int> minimumWidths, bool headerCounts = true);

    // Fits the columns now.
    void Fit();

    // The widest text of a column of shown rows, as its painter draws it.
    static int TextsWidth(const QTableView* table, int column);

private:
    void Schedule();

    QPointer<QTableView> m_table;
    const QMap<int, int> m_minimumWidths;
    const bool m_headerCounts;
    bool m_scheduled = false;
};
