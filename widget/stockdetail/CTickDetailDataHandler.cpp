#include "CTickDetailDataHandler.h"

#include "CGlobalVar.h"
#include "CQuoteCenterAPI.h"
#include "CRequestObj.h"
#include "CTickDetailTableView.h"
#include "CTickDetailWindow.h"
#include "QuoteColorRole.h"
#include "QuoteShowInfo.h"
#include "WidgetLog.h"

#include <QDebug>

#include <algorithm>
#include <limits>
#include <set>

namespace {

using Count = CTickDetailDataHandler::Count;

TableCell CellOf(const tagQuoteShowInfo& item)
{
    return TableCell{item.text, int(QuoteColorRole(item.colorIndex))};
}

CTickDetailDataHandler::Tick TickOf(const CTickShowInfo::Row& row)
{
    return {CellOf(row.time), CellOf(row.price), CellOf(row.volume), row.id, row.timeValue};
}

TableRow RowOf(const CTickDetailDataHandler::Tick& tick)
{
    return {new TableCell(tick.time), new TableCell(tick.price), new TableCell(tick.volume)};
}

// The exchange of an answer: delayed quotes are asked with a prefix that answers drop.
QString PlainExchange(const std::string& exchange)
{
    QString plain = QString::fromStdString(exchange);
    if (plain.startsWith(QLatin1String("DELAY_")))
        plain = plain.mid(6);
    return plain;
}

// A live tick whose id is not above the newest held but which traded later: the ids began
// again with a new trading day.
bool StartsNewSeries(const CTickDetailDataHandler::Tick* newest, const CTickShowInfo::Row& row)
{
    return newest && row.id != 0 && row.id <= newest->id && row.timeValue > newest->tradedAt;
}

// Whole pages of n rows, a part page counting as one.
Count PagesOf(Count n, Count pageSize)
{
    return n / pageSize + (n % pageSize != 0 ? 1 : 0);
}

} // namespace

CTickDetailDataHandler::CTickDetailDataHandler(CRequestObj* source)
    : m_source(source)
{
    if (!m_source) {
        if (CQuoteCenterAPI* api = GetQuoteAPI())
            m_source = api->GetHandicapObj();
    }
    m_guard.setSingleShot(true);
    m_guard.setInterval(kRequestGuardMs);
    connect(&m_guard, &QTimer::timeout, this, [this] {
        // Whatever answers later is no longer waited for.
        EndRequest();
    });
    ComputePageSize();
    Reset();
}

CTickDetailDataHandler::~CTickDetailDataHandler() = default;

void CTickDetailDataHandler::ConnectQuoteSignals()
{
    if (!m_source)
        return;
    qRegisterMetaType<VornQtQuoteDataCenterCommonInfo>("VornQtQuoteDataCenterCommonInfo");
    if (!m_statistics)
        m_statistics = connect(m_source, &CRequestObj::quote_signal_statistics, this,
                               &CTickDetailDataHandler::SltHandicapStatistics);
    if (m_connected)
        return;
    m_connected = true;
    m_connections = {
        connect(m_source, &CRequestObj::quote_signal_static, this, &CTickDetailDataHandler::SltHandicapStatic),
        connect(m_source, &CRequestObj::quote_signal_stock_detail, this, &CTickDetailDataHandler::SltStockDetail),
        connect(m_source, &CRequestObj::quote_signal_tick, this, &CTickDetailDataHandler::SltHandicapTick),
        connect(m_source, &CRequestObj::Quote_signal_UnsubTick, this, &CTickDetailDataHandler::SltHandicapUnsubTick),
    };
}

void CTickDetailDataHandler::DisconnectQuoteSignals()
{
    m_connected = false;
    for (const QMetaObject::Connection& connection : qAsConst(m_connections))
        disconnect(connection);
    m_connections.clear();
}

void CTickDetailDataHandler::ComputePageSize()
{
    const auto* first = dynamic_cast<CTickDetailTableView*>(Widget(TickDetailWidget_Table1));
    const int rows = first && first->Capacity() > 0 ? first->Capacity() : kFallbackRowsPerTable;
    m_pageSize = Count(kTables) * Count(rows);
    m_rowLimit = Count(kPagesKept) * m_pageSize;
    m_requestSize = Count(kPagesPerRequest) * m_pageSize;
}

Count CTickDetailDataHandler::CountPages() const
{
    return PagesOf(m_ticks.size(), m_pageSize);
}

void CTickDetailDataHandler::LimitPageIndex()
{
    m_pageCount = CountPages();
    if (m_pageIndex >= m_pageCount)
        m_pageIndex = m_pageCount - 1; // kNoPage for an empty buffer
}

void CTickDetailDataHandler::Reset()
{
    m_ticks.clear();
    m_ticksOf = {};
    ComputePageSize();
    m_pageIndex = 0;
    m_pageCount = CountPages();
    if (m_pageCount == 0)
        m_pageIndex = kNoPage;
    // An answer to a request made before is for a buffer that is gone.
    EndRequest();
    m_follow = true;
    m_pageStart = m_pageSize * m_pageIndex;
    // The tables show nothing of a buffer that is gone either.
    ClearTables();
}

void CTickDetailDataHandler::ClearTables()
{
    for (int id = TickDetailWidget_Table1; id <= TickDetailWidget_Table4; ++id) {
        if (auto* table = dynamic_cast<CBaseTableView*>(Widget(id)))
            table->InitRows();
    }
}

void CTickDetailDataHandler::ShowRows(Count from, Count to)
{
    const Count end = std::min<Count>(to, m_ticks.size());
    auto* last = dynamic_cast<CBaseTableView*>(Widget(TickDetailWidget_Table4));
    if (!last)
        return;
    // Each table is named once, after all its rows went in.
    std::set<int> changed;
    for (Count index = from; index < end; ++index) {
        TableRow row = RowOf(m_ticks[index]);
        if (last->IsFull()) {
            // In at the bottom of table 4; each table's oldest row moves to the one before.
            for (int id = TickDetailWidget_Table4; id >= TickDetailWidget_Table1 && !row.isEmpty(); --id) {
                auto* table = dynamic_cast<CBaseTableView*>(Widget(id));
                if (!table)
                    break;
                row = table->InsertRows(row, 0);
                changed.insert(id);
            }
        } else {
            for (int id = TickDetailWidget_Table1; id <= TickDetailWidget_Table4; ++id) {
                auto* table = dynamic_cast<CBaseTableView*>(Widget(id));
                if (!table)
                    break;
                if (!table->IsFull()) {
                    table->AppendRow(row);
                    changed.insert(id);
                    break;
                }
            }
        }
        qDeleteAll(row);
    }
    for (const int id : changed)
        emit SigRefresh(id);
}

void CTickDetailDataHandler::ShowPage(Count index)
{
    ClearTables();
    m_pageIndex = index;
    LimitPageIndex();
    m_pageStart = m_pageIndex * m_pageSize;
    ShowRows(m_pageStart, m_pageStart + m_pageSize);
}

void CTickDetailDataHandler::ShowLastPage()
{
    ComputePageSize();
    // The last page under the current page size, also when the tables were fitted anew
    // since the page count was last taken.
    m_pageIndex = kNoPage;
    LimitPageIndex();
    m_pageStart = m_pageIndex * m_pageSize;
    ShowRows(m_pageStart, m_pageStart + m_pageSize);
}

void CTickDetailDataHandler::PageDown()
{
    // Nothing to page through until ticks came.
    if (m_pending || m_ticks.empty())
        return;
    m_direction = Newer;
    // On the page before a last page that is not full, the later ticks are asked for now.
    if (m_pageIndex == m_pageCount - 2
        && std::int64_t(m_ticks.size()) - 2 * std::int64_t(m_pageSize) - std::int64_t(m_pageStart) < 0)
        RequestMoreTicks();
    if (m_pageIndex >= m_pageCount - 1) {
        RequestMoreTicks();
        return;
    }
    ShowPage(m_pageIndex + 1);
}

void CTickDetailDataHandler::PageUp()
{
    if (m_pending || m_ticks.empty())
        return;
    if (m_pageCount != 1)
        m_follow = false;
    m_direction = Older;
    if (m_pageIndex == 0) {
        RequestMoreTicks();
        return;
    }
    ShowPage(m_pageIndex - 1);
}

void CTickDetailDataHandler::RequestMoreTicks()
{
    if (m_ticks.empty() || !m_source)
        return;
    VornQtQuoteDataCenterCommonInfo asked;
    if (m_direction == Older) {
        const std::int64_t firstId = m_ticks.front().id;
        if (firstId == 0)
            return;
        asked = m_source->ReqUnsubTick(0, firstId, -int(m_requestSize));
    } else {
        asked = m_source->ReqUnsubTick(m_ticks.back().id + 1, std::numeric_limits<std::int64_t>::max(),
                                       int(m_requestSize));
    }
    // Without a request id nothing went out, and nothing will answer.
    if (asked.reqID == 0)
        return;
    m_outstanding = asked;
    m_pending = true;
    m_guard.start();
}

void CTickDetailDataHandler::EndRequest()
{
    m_guard.stop();
    m_pending = false;
    m_outstanding.reset();
}

bool CTickDetailDataHandler::IsAnswerToOutstanding(const VornQtQuoteDataCenterCommonInfo& answer) const
{
    if (!m_pending || !m_outstanding || answer.reqID != m_outstanding->reqID)
        return false;
    if (answer.exchange != m_outstanding->exchange || answer.code != m_outstanding->code)
        return false;
    const instrument_key& shown = CGlobalVar::GetInstance()->GetInstrument();
    return PlainExchange(answer.exchange) == shown.exchange && QString::fromStdString(answer.code) == shown.code;
}

bool CTickDetailDataHandler::AppendTick(Tick tick)
{
    // Ids grow with time: a tick not after the newest held is one held already (a live tick
    // that came while the newer ticks were asked for comes again in the answer).
    if (!m_ticks.empty() && tick.id != 0 && tick.id <= m_ticks.back().id)
        return false;
    if (m_ticks.size() >= m_rowLimit)
        m_ticks.pop_front();
    m_ticks.push_back(std::move(tick));
    return true;
}

bool CTickDetailDataHandler::PrependTick(Tick tick)
{
    if (!m_ticks.empty() && tick.id != 0 && m_ticks.front().id != 0 && tick.id >= m_ticks.front().id)
        return false;
    if (m_ticks.size() >= m_rowLimit)
        m_ticks.pop_back();
    m_ticks.push_front(std::move(tick));
    return true;
}

void CTickDetailDataHandler::SltHandicapStatistics(CStatisticsShowInfo* info,
                                                   const VornQtQuoteDataCenterCommonInfo& common)
{
    if (!info)
        return;
    // The shared object's statistics come again from the data center's cache whenever any
    // chart subscribes them; only another instrument or another trading day ends the ticks.
    const InstrumentDay day{PlainExchange(common.exchange), QString::fromStdString(common.code),
                            info->m_content.GetTradingDay()};
    const bool sameInstrument = day.exchange == m_day.exchange && day.code == m_day.code;
    if (sameInstrument && day.tradingDay != 0 && day.tradingDay <= m_endedDay)
        return;
    const bool newDay = sameInstrument && m_day.tradingDay != 0 && day.tradingDay != 0
        && day.tradingDay != m_day.tradingDay;
    const bool foreignTicks = !m_ticks.empty() && (m_ticksOf.exchange != day.exchange || m_ticksOf.code != day.code);
    if (!sameInstrument)
        m_endedDay = 0;
    if (day.tradingDay != 0 || !sameInstrument)
        m_day = day;
    if (newDay || foreignTicks)
        Reset();
}

void CTickDetailDataHandler::SltHandicapTick(CTickShowInfo* info, const VornQtQuoteDataCenterCommonInfo& common)
{
    if (!info)
        return;
    const InstrumentDay of{PlainExchange(common.exchange), QString::fromStdString(common.code), 0};
    if (info->Count() >= kSnapshotRows) {
        // A whole snapshot replaces the buffer; a page on screen shows its newest page at
        // once rather than the remains of the buffer before.
        Reset();
        m_ticksOf = of;
        for (const CTickShowInfo::Row& row : info->m_rows)
            AppendTick(TickOf(row));
        if (m_active)
            ShowLastPage();
        return;
    }
    if (m_pageIndex != m_pageCount - 1 || !m_follow) {
        // An older page is in view: paging down to the end fetches these later.
        return;
    }
    if (m_ticks.empty())
        m_ticksOf = of;
    Count shownFrom = m_ticks.size();
    for (const CTickShowInfo::Row& row : info->m_rows) {
        if (StartsNewSeries(m_ticks.empty() ? nullptr : &m_ticks.back(), row)) {
            // The new day's ticks stay; its statistics, which may come later, then find
            // nothing of the old day to end.
            Reset();
            m_ticksOf = of;
            m_endedDay = std::max(m_endedDay, m_day.tradingDay);
            m_day.tradingDay = 0;
            shownFrom = 0;
        }
        const bool full = m_ticks.size() >= m_rowLimit;
        if (AppendTick(TickOf(row)) && full && shownFrom > 0)
            --shownFrom;
    }
    m_pageCount = CountPages();
    m_pageIndex = m_pageCount - 1;
    m_pageStart = m_pageIndex * m_pageSize;
    if (m_active)
        ShowRows(shownFrom, m_ticks.size());
}

void CTickDetailDataHandler::SltHandicapUnsubTick(CTickShowInfo* info, const VornQtQuoteDataCenterCommonInfo& common)
{
    if (!info || !IsAnswerToOutstanding(common)) {
        qCDebug(lcKestStockDetail) << "tick detail: dropped an answer that is not the outstanding request"
                                   << QString::fromStdString(common.exchange) << QString::fromStdString(common.code);
        return;
    }
    const Count n = Count(info->Count());
    if (m_direction == Newer && n < m_pageSize)
        m_follow = true;
    if (n == 0) {
        EndRequest();
        return;
    }
    if (m_direction == Older)
        PrependBatch(*info);
    else
        AppendBatch(*info);
}

void CTickDetailDataHandler::PrependBatch(const CTickShowInfo& info)
{
    Count added = 0;
    for (auto row = info.m_rows.rbegin(); row != info.m_rows.rend(); ++row)
        added += PrependTick(TickOf(*row)) ? 1 : 0;
    EndRequest();
    if (added == 0)
        return;
    if (m_pageCount != 1)
        m_follow = false;
    // The page that ends with the newest of the earlier ticks: the one just before the
    // former first page.
    const Count n = std::min<Count>(added, m_ticks.size());
    ShowPage((n - 1) / m_pageSize);
}

void CTickDetailDataHandler::AppendBatch(const CTickShowInfo& info)
{
    const Count before = m_ticks.size();
    Count added = 0;
    for (const CTickShowInfo::Row& row : info.m_rows)
        added += AppendTick(TickOf(row)) ? 1 : 0;
    EndRequest();
    // The page that holds the first of the later ticks; rows dropped at the front moved it.
    const Count dropped = before + added - m_ticks.size();
    const Count firstNew = before - std::min(before, dropped);
    ShowPage(firstNew / m_pageSize);
}

void CTickDetailDataHandler::TrimToCapacity()
{
    // A page that follows the live ticks stays on the newest page whatever its new size.
    const bool following = m_follow && m_pageIndex == m_pageCount - 1;
    ComputePageSize();
    // A page that follows the live ticks gives up its oldest rows, which paging up fetches
    // again; cutting its newest would leave a hole that the live ticks never fill.
    while (m_ticks.size() > m_rowLimit) {
        if (following)
            m_ticks.pop_front();
        else
            m_ticks.pop_back();
    }
    if (following)
        m_pageIndex = kNoPage;
    LimitPageIndex();
    m_pageStart = m_pageIndex * m_pageSize;
    ShowRows(m_pageStart, m_pageStart + m_pageSize);
}

void CTickDetailDataHandler::SltHandicapStatic(CStaticShowInfo* info, const VornQtQuoteDataCenterCommonInfo& common)
{
    Q_UNUSED(common);
    if (auto* page = dynamic_cast<CTickDetailWindow*>(Widget(TickDetailWidget_Page)); page && info)
        page->ShowNameFromStatic(*info);
}

void CTickDetailDataHandler::SltStockDetail(CStockShowInfo* info, const VornQtQuoteDataCenterCommonInfo& common)
{
    Q_UNUSED(common);
    if (auto* page = dynamic_cast<CTickDetailWindow*>(Widget(TickDetailWidget_Page)); page && info)
        page->ShowNameFromStockDetail(*info);
}
