#pragma once

#include "CBaseDataHandler.h"
#include "TableCell.h"
#include "kestwidget_export.h"

#include "VornQtQuoteDataCenterCommonInfo.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QTimer>

#include <cstdint>
#include <deque>
#include <optional>

class CRequestObj;
class CStaticShowInfo;
class CStatisticsShowInfo;
class CStockShowInfo;
class CTickShowInfo;

// The widgets of the tick-detail page that take ticks.
enum ETickDetailWidget : int {
    TickDetailWidget_Page = 0, // the page itself: it takes the instrument's name
    TickDetailWidget_Table1 = 1,
    TickDetailWidget_Table2 = 2,
    TickDetailWidget_Table3 = 3,
    TickDetailWidget_Table4 = 4,
};

// Feeds the tick-detail page: a buffer of the shown instrument's ticks (at most five pages
// of the page's four tables), cut into pages, following the live ticks while the newest
// page is in view, and fetching two pages of earlier or later ticks with one-shot requests
// when the user pages past either end. Listens to the quote library's shared handicap
// object, which follows the shown instrument by itself.
//
// Counts, page index and page start are unsigned: an empty buffer has no page (kNoPage,
// which compares greater than any count), and page starts made from it lie past every row.
// Only the answer to the request still outstanding, for the instrument still shown, is
// taken; the others are dropped. GUI thread only.
class KESTWIDGET_EXPORT CTickDetailDataHandler : public QObject, public CBaseDataHandler<ETickDetailWidget>
{
    Q_OBJECT

public:
    using Count = std::uint64_t;
    static constexpr Count kNoPage = ~Count(0);
    // A live record of this many rows replaces the buffer.
    static constexpr int kSnapshotRows = 100;
    static constexpr int kPagesKept = 5;
    static constexpr int kPagesPerRequest = 2;
    // Rows per table while table 1 has none (not registered or not yet fitted).
    static constexpr int kFallbackRowsPerTable = 50;
    static constexpr int kTables = 4;
    static constexpr int kRequestGuardMs = 3000;

    // One buffered tick: the table row's cells, the tick's id and when it traded.
    struct Tick
    {
        TableCell time;
        TableCell price;
        TableCell volume;
        std::int64_t id = 0;
        std::int64_t tradedAt = 0; // seconds since 1970
    };

    // Listens to `source`, or to the quote library's handicap object when null.
    explicit CTickDetailDataHandler(CRequestObj* source = nullptr);
    ~CTickDetailDataHandler() override;

    void ConnectQuoteSignals() override;
    // Leaves the statistics connection, so that the buffer still empties on a new day.
    void DisconnectQuoteSignals() override;

    // Whether the page is on screen; live ticks are written into the tables only then.
    void SetActive(bool active) { m_active = active; }
    bool IsActive() const { return m_active; }

    void Reset();
    void ShowLastPage();
    // After the tables were re-fitted: drops the newest rows beyond the new row limit and
    // shows the current page again.
    void TrimToCapacity();
    void PageUp();
    void PageDown();
    void ComputePageSize();
    // Writes buffer rows [from, to) into the tables, which read as one column.
    void ShowRows(Count from, Count to);
    void RequestMoreTicks();

    // The time after which an unanswered request no longer holds the paging keys.
    void SetRequestGuard(int milliseconds) { m_guard.setInterval(milliseconds); }

    const std::deque<Tick>& Buffer() const { return m_ticks; }
    Count RowCount() const { return m_ticks.size(); }
    Count PageIndex() const { return m_pageIndex; }
    Count PageCount() const { return m_pageCount; }
    Count PageStart() const { return m_pageStart; }
    Count PageSize() const { return m_pageSize; }
    Count RowLimit() const { return m_rowLimit; }
    Count RequestSize() const { return m_requestSize; }
    bool IsFollowing() const { return m_follow; }
    bool IsRequestPending() const { return m_pending; }

signals:
    // Table `id` received rows: the page repaints it.
    void SigRefresh(int id);

public slots:
    void SltHandicapStatic(CStaticShowInfo* info, const VornQtQuoteDataCenterCommonInfo& common);
    // Empties the buffer when the statistics name another instrument or trading day than
    // the ticks held.
    void SltHandicapStatistics(CStatisticsShowInfo* info, const VornQtQuoteDataCenterCommonInfo& common);
    void SltStockDetail(CStockShowInfo* info, const VornQtQuoteDataCenterCommonInfo& common);
    void SltHandicapTick(CTickShowInfo* info, const VornQtQuoteDataCenterCommonInfo& common);
    void SltHandicapUnsubTick(CTickShowInfo* info, const VornQtQuoteDataCenterCommonInfo& common);

private:
    enum Direction { Older = 0, Newer = 1 };

    struct InstrumentDay
    {
        QString exchange;
        QString code;
        std::int64_t tradingDay = 0;
    };

    // Each adds the tick unless its id is held already; true when it went in.
    bool AppendTick(Tick tick);
    bool PrependTick(Tick tick);
    void PrependBatch(const CTickShowInfo& info);
    void AppendBatch(const CTickShowInfo& info);
    // Empties the four tables and shows page `index` (limited to the last page).
    void ShowPage(Count index);
    void ClearTables();
    Count CountPages() const;
    // The page index limited to the current page count.
    void LimitPageIndex();
    bool IsAnswerToOutstanding(const VornQtQuoteDataCenterCommonInfo& answer) const;
    void EndRequest();

    CRequestObj* m_source = nullptr;
    bool m_connected = false;
    QList<QMetaObject::Connection> m_connections;
    QMetaObject::Connection m_statistics;

    Count m_rowLimit = 0;
    Count m_requestSize = 0;
    bool m_active = false;
    std::deque<Tick> m_ticks;
    // The instrument of the ticks held, and the instrument and trading day of the last
    // statistics.
    InstrumentDay m_ticksOf;
    InstrumentDay m_day;
    // The trading day whose ticks a new day's first ticks ended: its statistics, come again,
    // are no news.
    std::int64_t m_endedDay = 0;
    Count m_pageStart = 0;
    Count m_pageIndex = 0;
    Count m_pageSize = 0;
    Count m_pageCount = 1;
    Direction m_direction = Older;
    bool m_pending = false;
    bool m_follow = true;
    // What ReqUnsubTick returned for the request still outstanding.
    std::optional<VornQtQuoteDataCenterCommonInfo> m_outstanding;
    QTimer m_guard;
};
