#pragma once

#include <QAbstractItemModel>
#include <QStandardItemModel>
#include <QStringList>

#include <memory>

namespace QuoteListTest {

// The key text of a fixture row: "HKSE.00007" for row 7.
inline QString KeyOfRow(int row)
{
    return QStringLiteral("HKSE.%1").arg(row, 5, 10, QLatin1Char('0'));
}

// A quote list as the views see one: column 0 the row key, then one text per cell
// ("r3c5" for row 3, column 5), with header captions "C1", "C2", ...
inline std::unique_ptr<QStandardItemModel> MakeQuoteModel(int rows, int columns = 12)
{
    auto model = std::make_unique<QStandardItemModel>(rows, columns);
    for (int row = 0; row < rows; ++row) {
        model->setItem(row, 0, new QStandardItem(KeyOfRow(row)));
        for (int column = 1; column < columns; ++column)
            model->setItem(row, column, new QStandardItem(QStringLiteral("r%1c%2").arg(row).arg(column)));
    }
    for (int column = 0; column < columns; ++column)
        model->setHeaderData(column, Qt::Horizontal, QStringLiteral("C%1").arg(column));
    return model;
}

// Column 0 of every row, top to bottom.
inline QStringList Keys(const QAbstractItemModel& model)
{
    QStringList keys;
    for (int row = 0; row < model.rowCount(); ++row)
        keys << model.index(row, 0).data().toString();
    return keys;
}

} // namespace QuoteListTest
