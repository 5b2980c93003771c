#pragma once

#include "CMarketListModel.h"
#include "QuoteColumnTable.h"
#include "QuoteItem.h"
#include "QuoteShowInfo.h"

#include <QColor>
#include <QList>
#include <QStandardItem>

namespace QuoteListTest {

// The row of an instrument as the data control builds it: one cell per column, in column
// order, each given its first content by the model.
inline QList<QStandardItem*> MakeRow(CMarketListModel& model, const instrument_key& key)
{
    QList<QStandardItem*> cells;
    for (int kind : MarketColumnLists.value(model.MarketType())) {
        auto* cell = new QuoteItem;
        model.InitItem(cell, kind, key);
        cells << cell;
    }
    return cells;
}

inline void AppendRow(CMarketListModel& model, const instrument_key& key)
{
    model.appendRow(MakeRow(model, key));
}

inline tagQuoteShowInfo Show(const QString& text, int colorIndex = 2, const QColor& color = QColor())
{
    tagQuoteShowInfo info;
    info.text = text;
    info.colorIndex = colorIndex;
    info.color = color;
    return info;
}

// The cell of an instrument's field kind; null when the list lacks it.
inline QStandardItem* Cell(const CMarketListModel& model, int row, int kind)
{
    return model.item(row, model.ColumnOf(kind));
}

} // namespace QuoteListTest
