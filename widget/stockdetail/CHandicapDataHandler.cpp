/*
 * Turns the source's signals into changes of the panel's widgets, which are looked up by id on
 * every record, so a missing one is skipped. Fundamentals records are passed straight on, an order
 * book record rebuilds both sides, and ticks accumulate across records. The constructor only picks
 * the source; nothing arrives before ConnectQuoteSignals. The type given to SetInstrumentType
 * decides how later ticks are spread over the tables.
 */
#include "CHandicapDataHandler.h"

#include "CBaseTableView.h"
#include "CFundamentalInfoWnd.h"
#include "CQuoteCenterAPI.h"
#include "CRequestObj.h"
#include "CTickWindow.h"
#include "QuoteShowInfo.h"

#include <utility>

namespace {

// Colour index of a record (0 above, 1 below the reference) to the tables' colour code.
int CodeOf(const tagQuoteShowInfo& item)
{
    return item.colorIndex == 0 ? 1 : item.colorIndex == 1 ? 2 : 0;
}

TableCell* CellOf(const tagQuoteShowInfo& item)
{
    return new TableCell{item.text, CodeOf(item)};
}

} // namespace

CHandicapDataHandler::CHandicapDataHandler(CRequestObj* source)
    : m_source(source)
{
    // Without a quote API the source stays null, and ConnectQuoteSignals then does nothing.
    if (!m_source) {
        if (CQuoteCenterAPI* api = GetQuoteAPI())
            m_source = api->GetHandicapObj();
    }
}

CHandicapDataHandler::~CHandicapDataHandler() = default;

void CHandicapDataHandler::ConnectQuoteSignals()
{
    // A repeated call must not connect again, or each record would be handled twice.
    if (m_connected || !m_source)
        return;
    m_connected = true;
    // Qt has to know the struct by this name to copy it into a queued signal delivery.
    qRegisterMetaType<VornQtQuoteDataCenterCommonInfo>("VornQtQuoteDataCenterCommonInfo");
    m_connections = {
        connect(m_source, &CRequestObj::quote_signal_static, this, &CHandicapDataHandler::SltHandicapStatic),
        connect(m_source, &CRequestObj::quote_signal_statistics, this, &CHandicapDataHandler::SltHandicapStatistics),
        connect(m_source, &CRequestObj::quote_signal_dyna, this, &CHandicapDataHandler::SltHandicapDyna),
        connect(m_source, &CRequestObj::quote_signal_stock_detail, this, &CHandicapDataHandler::SltStockDetail),
        connect(m_source, &CRequestObj::quote_signal_mmp, this, &CHandicapDataHandler::SltHandicapOrder),
        connect(m_source, &CRequestObj::quote_signal_tick, this, &CHandicapDataHandler::SltHandicapTick),
        connect(m_source, &CRequestObj::quote_signal_mmp_level2, this, &CHandicapDataHandler::SltHandicapOrder),
    };
}

void CHandicapDataHandler::DisconnectQuoteSignals()
{
    m_connected = false;
    // Drops just the connections made here, by handle. The tick instrument and day are kept, so a
    // reconnect on the same instrument carries on with the same day.
    for (const QMetaObject::Connection& connection : qAsConst(m_connections))
        disconnect(connection);
    m_connections.clear();
}

void CHandicapDataHandler::SetInstrumentType(int type)
{
    m_type = type;
}

void CHandicapDataHandler::SltHandicapStatic(CStaticShowInfo* info, const VornQtQuoteDataCenterCommonInfo&)
{
    if (auto* block = Fundamentals())
        block->UpdateStatic(info);
}

void CHandicapDataHandler::SltHandicapStatistics(CStatisticsShowInfo* info, const VornQtQuoteDataCenterCommonInfo&)
{
    if (auto* block = Fundamentals())
        block->UpdateStatistics(info);
}

void CHandicapDataHandler::SltHandicapDyna(CDynaShowInfo* info, const VornQtQuoteDataCenterCommonInfo&)
{
    if (auto* block = Fundamentals())
        block->UpdateDyna(info);
}

void CHandicapDataHandler::SltStockDetail(CStockShowInfo* info, const VornQtQuoteDataCenterCommonInfo&)
{
    if (auto* block = Fundamentals())
        block->UpdateStockDetail(info);
}

CFundamentalInfoWnd* CHandicapDataHandler::Fundamentals() const
{
    return dynamic_cast<CFundamentalInfoWnd*>(Widget(HandicapWidget_Fundamental));
}

void CHandicapDataHandler::SltHandicapOrder(CMMPShowInfo* info, const VornQtQuoteDataCenterCommonInfo& common)
{
    Q_UNUSED(common);
    if (!info)
        return;
    const std::pair<int, const std::vector<CMMPShowInfo::Level>*> sides[] = {
        {HandicapWidget_BuyOrder, &info->m_buyLevels}, {HandicapWidget_SellOrder, &info->m_sellLevels}};
    for (const auto& [id, levels] : sides) {
        auto* table = dynamic_cast<CBaseTableView*>(Widget(id));
        if (!table)
            continue;
        // A record replaces the whole side: level k goes into row k after an empty first cell. A
        // side without levels ends up reset, and is still refreshed.
        table->ResetRows();
        for (std::size_t k = 0; k < levels->size(); ++k) {
            const CMMPShowInfo::Level& level = (*levels)[k];
            table->InsertRows({new TableCell{QString(), 0}, CellOf(level.price), CellOf(level.volume)}, int(k));
        }
        emit SigRefresh(id);
    }
}

void CHandicapDataHandler::SltHandicapTick(CTickShowInfo* info, const VornQtQuoteDataCenterCommonInfo& common)
{
    auto* first = dynamic_cast<CBaseTableView*>(Widget(HandicapWidget_FirstTick));
    auto* second = dynamic_cast<CBaseTableView*>(Widget(HandicapWidget_SecondTick));
    if (!info || !first || !second)
        return;
    // Every table is named once per record, after all its rows went in.
    bool firstChanged = false;
    bool secondChanged = false;
    // At a market's open its ticks start a new day: the day before's leave the list.
    const std::string instrument = common.exchange + '|' + common.code;
    // With the day back at 0, the first dated tick of the new instrument just sets the day and
    // clears nothing.
    if (instrument != m_tickInstrument) {
        m_tickInstrument = instrument;
        m_tickDay = 0;
    }
    // A tick without a trading day (0) is of the day shown.
    for (const CTickShowInfo::Row& tick : info->m_rows) {
        // This pass finds the newest day before any row goes in. With day 5 shown and a record
        // holding days 5 and 6, the 6 clears both tables and becomes the day; the second loop then
        // skips the 5.
        if (m_tickDay != 0 && tick.tradingDay > m_tickDay) {
            first->InitRows();
            second->InitRows();
            firstChanged = secondChanged = true;
        }
        m_tickDay = qMax<qint64>(m_tickDay, tick.tradingDay);
    }
    const bool twoTables = CTickWindow::HasTwoTables(m_type);
    // Once the tables are full every tick drops a row; its cells carry the next tick.
    TableRow spare;
    // Reuses the spare row if it has its three cells, otherwise frees what is left of it and
    // allocates new ones. The exchange empties spare, so the cells have one owner at a time.
    const auto rowOf = [&spare](const CTickShowInfo::Row& tick) {
        TableRow row;
        if (spare.size() == 3) {
            row = std::exchange(spare, {});
        } else {
            qDeleteAll(std::exchange(spare, {}));
            row = {new TableCell, new TableCell, new TableCell};
        }
        const tagQuoteShowInfo* items[] = {&tick.time, &tick.price, &tick.volume};
        for (int column = 0; column < 3; ++column)
            *row[column] = TableCell{items[column]->text, CodeOf(*items[column])};
        return row;
    };
    // AppendRow copies the cells: they go back to be used again.
    const auto append = [&](CBaseTableView* table, const CTickShowInfo::Row& tick) {
        const TableRow row = rowOf(tick);
        table->AppendRow(row);
        // rowOf has already emptied spare, so this normally frees nothing and just keeps the
        // copied cells for the next tick.
        qDeleteAll(std::exchange(spare, row));
    };
    for (const CTickShowInfo::Row& tick : info->m_rows) {
        if (tick.tradingDay != 0 && tick.tradingDay < m_tickDay)
            continue;
        if (!twoTables) {
            // InsertRows takes over the cells given to it and returns the row that dropped out,
            // which becomes the spare.
            if (first->IsFull())
                spare = first->InsertRows(rowOf(tick), 0);
            else
                append(first, tick);
            firstChanged = true;
        } else if (second->IsFull()) {
            // The first table fills, then the second; after that a row passes from second to
            // first. With three rows each, ticks 1 to 3 go to the first and 4 to 6 to the second;
            // tick 7 enters the second, whose dropped row moves to the first, and the row dropped
            // there becomes the spare.
            const TableRow moved = second->InsertRows(rowOf(tick), 0);
            secondChanged = true;
            if (!moved.isEmpty()) {
                spare = first->InsertRows(moved, 0);
                firstChanged = true;
            }
        } else if (!first->IsFull()) {
            append(first, tick);
            firstChanged = true;
        } else {
            append(second, tick);
            secondChanged = true;
        }
    }
    // The spare lives for one call only, so its cells are freed here.
    qDeleteAll(spare);
    if (firstChanged)
        emit SigRefresh(HandicapWidget_FirstTick);
    if (secondChanged)
        emit SigRefresh(HandicapWidget_SecondTick);
}
