/*
 * Turns an instrument list into table rows, keeps at most one request object per instrument, and
 * writes the quotes those objects signal into the model's cells by instrument key. A list arrives
 * through OnInstrumentUpdate, which builds the rows in timed slices or, for a watch list that
 * already has rows, matches them in place. The view drives a half-open row window, m_start to
 * m_end, and m_live tells whether that window is subscribed. SetModel has to come before
 * RequestList. FirstSubscribe sets the window, ChangeSubscribeRange moves it, and
 * CancelAllSubscribe and RestoreAllSubscribe drop it and take it up again.
 */
#include "CMarketListDataControl.h"

#include "CGlobalVar.h"
#include "CInstrumentListCenter.h"
#include "CInstrumentListObj.h"
#include "CMarketListModel.h"
#include "CRequestObj.h"
#include "MarketTables.h"
#include "QuoteColumnTable.h"
#include "QuoteItem.h"
#include "QuoteShowInfo.h"
#include "WidgetLog.h"

#include <QElapsedTimer>
#include <QList>
#include <QMetaType>
#include <QTimer>

#include <algorithm>
#include <iterator>
#include <set>
#include <vector>

namespace {

// Row places 0 to 19 get the level-one request kind in the limited Hong Kong lists; place 20 is
// the first delayed one.
constexpr int kLevelOneRows = 20;
// A list's first rows, built at once: more than a screen shows.
constexpr int kFirstScreenRows = 256;
// The other rows are built in slices of about this long, a few rows at a time.
constexpr int kBuildSliceMs = 8;
// The clock is read only between steps, so a slice can overrun its time by up to one step; a
// larger step blocks the event loop longer.
constexpr int kBuildStepRows = 64;

// Relies on the order of the enumerators: a ranking type added outside this range would be fed
// like an ordinary list and never ranked anew.
bool IsRanking(Market::EMarketType type)
{
    return type >= Market::RANK_NYSE_RISE && type <= Market::RANK_SH_CONNECT_FALL;
}

// The whole watch list is left out because it mixes markets; RequestKindOf treats it separately,
// with a count of its Hong Kong rows.
bool IsLevelLimitedHkList(Market::EMarketType type)
{
    return type == Market::HK_MAIN_BOARD || type == Market::HK_GROWTH_BOARD || type == Market::OPTIONAL_HK
        || type == Market::SELECT_HK;
}

bool IsLevelLimitedHkRanking(Market::EMarketType type)
{
    return type == Market::RANK_HK_MAIN_RISE || type == Market::RANK_HK_GROWTH_RISE
        || type == Market::RANK_HK_MAIN_FALL || type == Market::RANK_HK_GROWTH_FALL;
}

// Builds the key in the exchange and code form that the rows and m_requests use, so that a
// received record finds its row.
instrument_key KeyOf(const VornQtQuoteDataCenterCommonInfo& common)
{
    return instrument_key(QString::fromStdString(common.exchange), QString::fromStdString(common.code));
}

// Record item → field kind, in the order the cells are written.
struct Feed
{
    // Index into the m_items array of the received record.
    int item;
    int kind;
};

// FIELD_TOTAL_SHARES is also in kDetailFeeds, so that cell is written by whichever of the two
// records comes last.
constexpr Feed kDynaFeeds[] = {
    {CDynaShowInfo::TURNOVER, FIELD_AMOUNT},
    {CDynaShowInfo::VOLUME, FIELD_VOLUME},
    {CDynaShowInfo::OPEN_INTEREST, FIELD_OPEN_INTEREST},
    {CDynaShowInfo::HIGH, FIELD_HIGH},
    {CDynaShowInfo::LOW, FIELD_LOW},
    {CDynaShowInfo::WEEK52_HIGH, FIELD_WEEK52_HIGH},
    {CDynaShowInfo::WEEK52_LOW, FIELD_WEEK52_LOW},
    {CDynaShowInfo::AMPLITUDE, FIELD_AMPLITUDE},
    {CDynaShowInfo::TOTAL_SHARES, FIELD_TOTAL_SHARES},
    {CDynaShowInfo::TOTAL_VALUE, FIELD_TOTAL_VALUE},
    {CDynaShowInfo::CHANGE_PERCENT, FIELD_CHANGE_PERCENT},
    {CDynaShowInfo::CHANGE, FIELD_CHANGE},
    {CDynaShowInfo::LAST_PRICE, FIELD_LAST_PRICE},
    {CDynaShowInfo::AMOUNT_PER_LOT, FIELD_LOT_AMOUNT},
    {CDynaShowInfo::TURNOVER_RATE, FIELD_TURNOVER_RATE},
    {CDynaShowInfo::YEAR_CHANGE, FIELD_YEAR_CHANGE_PERCENT},
    {CDynaShowInfo::PRE_SETTLEMENT, FIELD_PRE_SETTLEMENT},
};

constexpr Feed kDetailFeeds[] = {
    {CStockShowInfo::TOTAL_SHARES, FIELD_TOTAL_SHARES},
    {CStockShowInfo::MARGIN_RATIO, FIELD_MARGIN_RATIO},
    {CStockShowInfo::PE_RATIO, FIELD_PE_RATIO},
    {CStockShowInfo::DIVIDEND, FIELD_DIVIDEND},
    {CStockShowInfo::EARNINGS_PER_SHARE, FIELD_EPS},
    {CStockShowInfo::NAME, FIELD_NAME},
};

const QColor kEmptyPrePost(QStringLiteral("#F7FBFF"));

} // namespace

CMarketListDataControl::CMarketListDataControl(QObject* parent)
    : QObject(parent)
    , m_listObj(new CInstrumentListObj)
{
    // Parenting hands the list object to Qt's ownership, so the destructor does not delete it.
    m_listObj->setParent(this);
    m_buildTimer = new QTimer(this);
    // Single shot, because BuildSlice starts the timer again itself while rows remain; the
    // interval stays at zero, so the next slice runs once the waiting events are handled.
    m_buildTimer->setSingleShot(true);
    connect(m_buildTimer, &QTimer::timeout, this, &CMarketListDataControl::BuildSlice);
    // Queued connections can carry the type only when it is registered, and look it up by the name
    // given here.
    qRegisterMetaType<Market::EMarketType>("EMarketType");
    connect(m_listObj, &CInstrumentListObj::Signal_Instrument_Update, this,
            &CMarketListDataControl::OnInstrumentUpdate);
}

// The request objects belong to CQuoteFactory, not to a QObject parent, so they have to be given
// back here one by one.
CMarketListDataControl::~CMarketListDataControl()
{
    for (const auto& [key, request] : m_requests)
        CQuoteFactory::DestroyObj(request.object);
}

// Also depends on the enumerators' order, and answers false while no model is set.
bool CMarketListDataControl::IsWatchList() const
{
    if (!m_model)
        return false;
    const Market::EMarketType type = m_model->MarketType();
    return type >= Market::OPTIONAL_ALL && type <= Market::OPTIONAL_FUTURES;
}

// The market type is looked at once, here, so the model must already have it. Only watch lists
// listen to single additions and deletions, and the unique connections keep a repeated call from
// handling each one twice.
void CMarketListDataControl::SetModel(CMarketListModel* model)
{
    m_model = model;
    if (!IsWatchList())
        return;
    CInstrumentListCenter* center = CInstrumentListCenter::GetInstance();
    connect(center, &CInstrumentListCenter::Signal_Add_One_Optional, this, &CMarketListDataControl::OnAddOptional,
            Qt::UniqueConnection);
    connect(center, &CInstrumentListCenter::Signal_Del_One_Optional, this, &CMarketListDataControl::OnDelOptional,
            Qt::UniqueConnection);
}

// The flag is set only once a model exists, so a call made too early can be repeated; after that,
// further calls do nothing.
void CMarketListDataControl::RequestList()
{
    if (m_listRequested || !m_model)
        return;
    m_listRequested = true;
    CInstrumentListCenter::GetInstance()->ReqInstrumentList(m_model->MarketType(), m_listObj);
}

// The first ranking goes through RequestList so that its flag is set. Later ones ask the centre
// directly, because RequestList would return at once. The answer comes back through
// OnInstrumentUpdate, which clears the rows and builds them again.
void CMarketListDataControl::RankAgain()
{
    if (!m_model || !IsRanking(m_model->MarketType()))
        return;
    if (!m_listRequested) {
        RequestList();
        return;
    }
    CInstrumentListCenter::GetInstance()->ReqInstrumentList(m_model->MarketType(), m_listObj);
}

// The row matters only for a level-one user. In OPTIONAL_HK, row 19 gives
// REQUEST_LIST_QUOTE_LEVEL_ONE and row 20 gives REQUEST_LIST_QUOTE_DELAY. In OPTIONAL_ALL the
// caller passes the place among the Hong Kong rows, or -1 for other markets, which never reaches
// the limit and so gets REQUEST_LIST_QUOTE.
ERequestType CMarketListDataControl::RequestKindOf(Market::EMarketType type, bool levelOne, int row)
{
    if (IsRanking(type)) {
        if (levelOne && IsLevelLimitedHkRanking(type))
            return row < kLevelOneRows ? REQUEST_RAISE_LIST_LEVEL_ONE : REQUEST_RAISE_LIST_DELAY;
        return REQUEST_RAISE_LIST;
    }
    if (levelOne && IsLevelLimitedHkList(type))
        return row < kLevelOneRows ? REQUEST_LIST_QUOTE_LEVEL_ONE : REQUEST_LIST_QUOTE_DELAY;
    // The whole watch list delays the same Hong Kong rows that its delay mark marks.
    if (levelOne && type == Market::OPTIONAL_ALL && row >= kLevelOneRows)
        return REQUEST_LIST_QUOTE_DELAY;
    return REQUEST_LIST_QUOTE;
}

void CMarketListDataControl::Clear()
{
    // Comes first so that no waiting slice can append rows of the old list to the cleared model.
    EndBuild();
    for (const auto& [key, request] : m_requests)
        CQuoteFactory::DestroyObj(request.object);
    m_requests.clear();
    m_rankingDays.ForgetRows();
    // Without a window, RestoreAllSubscribe requests nothing; a new FirstSubscribe has to set one.
    m_start = m_end = -1;
    m_live = false;
    if (m_model)
        m_model->ClearRows();
}

// Creates and connects the object but sends no request; the caller does that if the row should be
// live. Needs a model. The result stays owned by m_requests, and an earlier object of the same key
// is destroyed, so pointers to it must not be kept. If the factory returns null, the earlier entry
// stays as it was.
CRequestObj* CMarketListDataControl::MakeRequest(const instrument_key& key, ERequestType kind, bool prePost)
{
    CRequestObj* request = CQuoteFactory::CreateObj(kind);
    if (!request)
        return nullptr;
    RowRequest& slot = m_requests[key];
    CQuoteFactory::DestroyObj(slot.object); // a key listed twice keeps one object
    slot = RowRequest{request, kind};

    connect(request, &CRequestObj::quote_signal_static, this, &CMarketListDataControl::RecvStatic_);
    connect(request, &CRequestObj::quote_signal_statistics, this, &CMarketListDataControl::ReceiveStatistics_);
    connect(request, &CRequestObj::quote_signal_dyna, this, &CMarketListDataControl::RecvDyna_);
    // Rankings stop here: their bid, ask, stock detail and pre- and after-hours signals are not
    // connected.
    if (IsRanking(m_model->MarketType()))
        return request;
    connect(request, &CRequestObj::quote_signal_mmp, this, &CMarketListDataControl::RecvMMP);
    connect(request, &CRequestObj::quote_signal_stock_detail, this, &CMarketListDataControl::RecvStockDetail);
    if (prePost) {
        connect(request, &CRequestObj::quote_signal_postdyna, this, &CMarketListDataControl::SltPostDyna);
        connect(request, &CRequestObj::quote_signal_predyna, this, &CMarketListDataControl::SltPreDyna);
    }
    return request;
}

void CMarketListDataControl::OnInstrumentUpdate(Market::EMarketType type)
{
    // The signal names the type of its list, and a list of another type is ignored.
    if (!m_model || type != m_model->MarketType())
        return;
    std::vector<instrument_key> instruments;
    CInstrumentListCenter::GetInstance()->GetInstrument(type, instruments);
    // Every edit of the watch list comes back as a new list: its rows are matched in place,
    // so that the view keeps its current row, its scroll position and its sort, and the rows
    // that stay keep their subscriptions.
    if (IsWatchList() && m_model->rowCount() > 0) {
        // The rows still waiting must be in the model before matching. Otherwise they would look
        // new to Reconcile, and the timer would later append them again from the old list.
        FinishBuild();
        Reconcile(instruments);
        return;
    }
    // A list built again starts from nothing: no row, counter, object or window of the
    // earlier list stays behind.
    Clear();
    // The rows of a first screen come at once, so that the page shows them (and the shown
    // instrument becomes one of them) at once; a long list's other rows follow in slices
    // between the events, and the page scrolls, sorts and takes quotes meanwhile.
    m_building = std::move(instruments);
    // Read once per build, so that every slice chooses its feeds by the same user level.
    m_buildLevelOne = !CInstrumentListCenter::IsUserLevelTwo();
    AppendRows(kFirstScreenRows);
    // Carries the length of the whole list, not the rows built so far: a list of 1000 reports 1000
    // while 256 rows exist.
    emit Signal_Recv_list(int(m_building.size()));
    if (!BuildDone())
        m_buildTimer->start();
}

void CMarketListDataControl::AppendRows(int count)
{
    const std::size_t first = m_built;
    // A negative count is raised to zero before the cast, which would otherwise turn it into a
    // huge number. The minimum cuts the last step: a list of 1000 takes 256 rows, then eleven
    // steps of 64, then the last 40.
    const std::size_t end = std::min(m_building.size(), first + std::size_t(qMax(count, 0)));
    if (end <= first)
        return;
    m_model->AppendRows(m_building.data() + first, int(end - first));
    const Market::EMarketType type = m_model->MarketType();
    for (std::size_t i = first; i < end; ++i) {
        const instrument_key& key = m_building[i];
        int row = int(i);
        // Counts Hong Kong rows across slices: a list of US, Hong Kong, US, Hong Kong gets -1, 0,
        // -1, 1.
        if (type == Market::OPTIONAL_ALL)
            row = ExchangeToMarket.value(key.exchange) == QLatin1String("HKEX") ? m_buildHkRows++ : -1;
        MakeRequest(key, RequestKindOf(type, m_buildLevelOne, row), true);
    }
    m_built = end;
}

void CMarketListDataControl::BuildSlice()
{
    if (!m_model) {
        EndBuild();
        return;
    }
    QElapsedTimer slice;
    slice.start();
    while (!BuildDone() && slice.elapsed() < kBuildSliceMs)
        AppendRows(kBuildStepRows);
    if (BuildDone())
        EndBuild();
    else
        m_buildTimer->start();
}

// Also true when no build is running, since EndBuild leaves an empty list and a count of zero.
bool CMarketListDataControl::BuildDone() const
{
    return m_built >= m_building.size();
}

void CMarketListDataControl::FinishBuild()
{
    if (BuildDone())
        return;
    AppendRows(int(m_building.size() - m_built));
    EndBuild();
}

void CMarketListDataControl::EndBuild()
{
    // A finished or abandoned build must leave no timer running, and the Hong Kong count has to
    // return to zero or the next list would start part of the way to its limit.
    m_buildTimer->stop();
    m_building = {};
    m_built = 0;
    m_buildHkRows = 0;
}

// Works in a fixed order: remove the rows no longer listed, insert the new ones, set the list
// order, then correct the feeds. Needs a model whose rows are all built.
void CMarketListDataControl::Reconcile(const std::vector<instrument_key>& instruments)
{
    const std::set<instrument_key> listed(instruments.begin(), instruments.end());
    // Keys are collected first, because removing a row during the loop would shift the rows after
    // it and some would be skipped.
    std::vector<instrument_key> gone;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        instrument_key key;
        if (m_model->GetKeyByRow(row, key) && listed.count(key) == 0)
            gone.push_back(key);
    }
    for (const instrument_key& key : gone)
        OnDelOptional(key);
    for (std::size_t place = 0; place < instruments.size(); ++place)
        if (m_model->RowOfKey(instruments[place]) < 0)
            InsertInstrumentRow(instruments[place], int(place));
    m_model->SetListOrder(instruments);

    // A row's place in the list decides a level-one user's feed: a row that moved past the
    // twentieth Hong Kong row, or back, changes its request object.
    const Market::EMarketType type = m_model->MarketType();
    const bool levelOne = !CInstrumentListCenter::IsUserLevelTwo();
    int hkRows = 0;
    for (std::size_t place = 0; place < instruments.size(); ++place) {
        const instrument_key& key = instruments[place];
        int row = int(place);
        if (type == Market::OPTIONAL_ALL)
            row = ExchangeToMarket.value(key.exchange) == QLatin1String("HKEX") ? hkRows++ : -1;
        // Inserted rows start with REQUEST_LIST_QUOTE, so this pass also gives them the kind their
        // place calls for. A Hong Kong row moving from place 20 to 19 changes from the delayed to
        // the level-one kind; a row whose kind is unchanged keeps its object and subscription.
        const ERequestType kind = RequestKindOf(type, levelOne, row);
        const auto found = m_requests.find(key);
        if (found == m_requests.end() || found->second.kind == kind)
            continue;
        CRequestObj* request = MakeRequest(key, kind, true);
        // The replacement object has not been requested yet, so a row being shown would stop
        // updating without this.
        if (request && m_live && IsInWindow(m_model->RowOfKey(key)))
            request->Request(key.exchange, key.code);
    }
    emit Signal_List_Matched();
}

void CMarketListDataControl::OnAddOptional(const instrument_key& key)
{
    if (!m_model)
        return;
    // An exchange missing from the map belongs to no group, and its instrument is not added even
    // to the whole watch list.
    const QString group = ExchangeToMarket.value(key.exchange);
    if (group.isEmpty())
        return;
    bool belongs = false;
    switch (m_model->MarketType()) {
    case Market::OPTIONAL_ALL: belongs = true; break;
    case Market::OPTIONAL_US: belongs = group == QLatin1String("US"); break;
    case Market::OPTIONAL_HK: belongs = group == QLatin1String("HKEX"); break;
    case Market::OPTIONAL_OTHER: belongs = group == QLatin1String("SHA") || group == QLatin1String("SZA"); break;
    case Market::OPTIONAL_FUTURES: belongs = group == QLatin1String("FU"); break;
    default: break;
    }
    if (belongs)
        AddInstrumentRow(key);
}

void CMarketListDataControl::AddInstrumentRow(const instrument_key& key)
{
    if (!m_model)
        return;
    CInstrumentListCenter* center = CInstrumentListCenter::GetInstance();
    // A pinned instrument goes to the top and any other goes right below the pinned ones: with a
    // top count of 3 it is inserted at row 3.
    InsertInstrumentRow(key, center->GetInstrumentIsTop(key) ? 0 : center->GetInstrumentTopCount(m_model->MarketType()));
}

void CMarketListDataControl::InsertInstrumentRow(const instrument_key& key, int row)
{
    if (m_model->RowOfKey(key) >= 0)
        return; // the watch list names an instrument once
    const QVector<int> kinds = MarketColumnLists.value(m_model->MarketType());
    QList<QStandardItem*> cells;
    for (const int kind : kinds) {
        auto* cell = new QuoteItem;
        m_model->InitItem(cell, kind, key);
        cells << cell;
    }
    // The wanted place is clamped to the model: place 5 in a model of 3 rows becomes 3, which
    // appends the row.
    const int at = qBound(0, row, m_model->rowCount());
    m_model->insertRow(at, cells);
    // Fed like the rows of the list's build, the pre- and after-hours columns included.
    CRequestObj* request = MakeRequest(key, REQUEST_LIST_QUOTE, true);
    // The row joins the window, so that hiding the list cancels it with the others; it is
    // requested now only while the window is.
    if (m_start >= 0 && at >= m_start && at <= m_end)
        ++m_end;
    m_model->OnRowAdded();
    if (request && m_live)
        request->Request(key.exchange, key.code);
}

bool CMarketListDataControl::IsInWindow(int row) const
{
    return row >= 0 && row >= m_start && row < m_end;
}

void CMarketListDataControl::OnDelOptional(const instrument_key& key)
{
    if (!m_model)
        return;
    const auto found = m_requests.find(key);
    if (found != m_requests.end()) {
        CQuoteFactory::DestroyObj(found->second.object); // cancels first
        m_requests.erase(found);
    }
    // Looked up before RemoveInstrument, while the row still exists; a removed row inside the
    // window shortens it by one.
    const int row = m_model->RowOfKey(key);
    if (row >= 0 && row >= m_start && row < m_end)
        --m_end;
    m_model->RemoveInstrument(key);
}

CRequestObj* CMarketListDataControl::RequestObject(const instrument_key& key) const
{
    const auto found = m_requests.find(key);
    return found == m_requests.end() ? nullptr : found->second.object;
}

// The end is exclusive and cut to the row count: 10 to 40 in a list of 25 rows touches rows 10 to
// 24. A bound of -1 means no window and does nothing; rows without a key, code or request object
// are passed over.
void CMarketListDataControl::SubscribeRows(int from, int to, bool cancel)
{
    if (!m_model || from == -1 || to == -1)
        return;
    const int end = qMin(to, m_model->rowCount());
    for (int row = qMax(from, 0); row < end; ++row) {
        instrument_key key;
        if (!m_model->GetKeyByRow(row, key) || key.code.isEmpty())
            continue;
        CRequestObj* request = RequestObject(key);
        if (!request)
            continue;
        if (cancel)
            request->CancelRequest();
        else
            request->Request(key.exchange, key.code);
    }
}

void CMarketListDataControl::FirstSubscribe(int start, int end)
{
    if (start < 0 || end < 0)
        return;
    qCDebug(lcKestQuoteList, "第一次订阅订阅");
    SubscribeRows(start, end, false);
    m_start = start;
    m_end = end;
    m_live = true;
}

// Rows in both windows keep their subscription and only the edges change. Going from 10–30 to
// 15–35 cancels rows 10 to 14 and requests rows 30 to 34. Windows that do not meet are cancelled
// and requested whole.
void CMarketListDataControl::ChangeSubscribeRange(int start, int end)
{
    qCDebug(lcKestQuoteList, "订阅范围有变动");
    if (m_end < start || end < m_start) {
        SubscribeRows(m_start, m_end, true);
        SubscribeRows(start, end, false);
    } else {
        if (start < m_start) {
            qCDebug(lcKestQuoteList, "上面有新增");
            SubscribeRows(start, m_start, false);
        }
        if (m_start < start) {
            qCDebug(lcKestQuoteList, "上面有减少");
            SubscribeRows(m_start, start, true);
        }
        if (m_end < end) {
            qCDebug(lcKestQuoteList, "下面有新增");
            SubscribeRows(m_end, end, false);
        }
        if (end < m_end) {
            qCDebug(lcKestQuoteList, "下面有减少");
            SubscribeRows(end, m_end, true);
        }
    }
    m_start = start;
    m_end = end;
}

// The window's bounds are kept, so that RestoreAllSubscribe can request the same rows again.
void CMarketListDataControl::CancelAllSubscribe()
{
    qCDebug(lcKestQuoteList, "取消所有订阅");
    SubscribeRows(m_start, m_end, true);
    m_live = false;
}

void CMarketListDataControl::RestoreAllSubscribe()
{
    qCDebug(lcKestQuoteList, "恢复所有订阅");
    SubscribeRows(m_start, m_end, false);
    // Stays false if no window was ever set, so that rows added meanwhile are not requested.
    m_live = m_start >= 0;
}

void CMarketListDataControl::RecvStatic_(CStaticShowInfo* info, const VornQtQuoteDataCenterCommonInfo& common)
{
    if (!info || !m_model)
        return;
    const instrument_key key = KeyOf(common);
    m_model->UpdateItem(key, FIELD_NAME, info->m_items[CStaticShowInfo::NAME]);
    m_model->UpdateItem(key, FIELD_LOT_SIZE, info->m_items[CStaticShowInfo::LOT_SIZE]);
}

void CMarketListDataControl::ReceiveStatistics_(CStatisticsShowInfo* info,
                                                const VornQtQuoteDataCenterCommonInfo& common)
{
    if (!info || !m_model)
        return;
    const instrument_key key = KeyOf(common);
    m_model->UpdateItem(key, FIELD_PRE_CLOSE, info->m_items[CStatisticsShowInfo::PRE_CLOSE]);
    m_model->UpdateItem(key, FIELD_OPEN, info->m_items[CStatisticsShowInfo::OPEN]);
    if (!IsRanking(m_model->MarketType()))
        return;
    // Ranked before the market's day began, the list holds the day before's order.
    if (m_rankingDays.Saw(key, info->m_content.GetTradingDay()))
        RankAgain();
}

void CMarketListDataControl::RecvDyna_(CDynaShowInfo* info, const VornQtQuoteDataCenterCommonInfo& common)
{
    if (!info || !m_model)
        return;
    const instrument_key key = KeyOf(common);
    for (const Feed& feed : kDynaFeeds)
        m_model->UpdateItem(key, feed.kind, info->m_items[std::size_t(feed.item)]);
}

void CMarketListDataControl::RecvStockDetail(CStockShowInfo* info, const VornQtQuoteDataCenterCommonInfo& common)
{
    if (!info || !m_model)
        return;
    const instrument_key key = KeyOf(common);
    for (const Feed& feed : kDetailFeeds) {
        const tagQuoteShowInfo& item = info->m_items[std::size_t(feed.item)];
        // A detail reply without a name keeps the one of the static data.
        if (feed.kind == FIELD_NAME && item.text == QLatin1String("--"))
            continue;
        m_model->UpdateItem(key, feed.kind, item);
    }
    // "1" means the stock cannot be bought on margin.
    tagQuoteShowInfo financing;
    // Any loan_rate other than "1", an empty one included, shows as 是.
    financing.text = info->m_detail.loan_rate == "1" ? QStringLiteral("   否") : QStringLiteral("   是");
    financing.color = QColor(244, 244, 245);
    financing.colorIndex = 2;
    m_model->UpdateItem(key, FIELD_FINANCING, financing);
}

void CMarketListDataControl::RecvMMP(CMMPShowInfo* info, const VornQtQuoteDataCenterCommonInfo& common)
{
    if (!info || !m_model)
        return;
    const instrument_key key = KeyOf(common);
    // An empty side of the book leaves its cell as it was; otherwise the first level's price is
    // shown.
    if (!info->m_buyLevels.empty())
        m_model->UpdateItem(key, FIELD_BID, info->m_buyLevels.front().price);
    if (!info->m_sellLevels.empty())
        m_model->UpdateItem(key, FIELD_ASK, info->m_sellLevels.front().price);
}

void CMarketListDataControl::SltPreDyna(CDynaShowInfo* info, const VornQtQuoteDataCenterCommonInfo& common)
{
    UpdatePrePostDyna(info, common, BIDDING_PRE_MARKET);
}

void CMarketListDataControl::SltPostDyna(CDynaShowInfo* info, const VornQtQuoteDataCenterCommonInfo& common)
{
    UpdatePrePostDyna(info, common, BIDDING_AFTER_HOURS);
}

// Shared by both sessions: part names the session the record belongs to, and nothing is written
// while the dish state is BIDDING_NONE.
void CMarketListDataControl::UpdatePrePostDyna(CDynaShowInfo* info, const VornQtQuoteDataCenterCommonInfo& common,
                                               int part)
{
    const EBidding state = CGlobalVar::GetInstance()->getFieldDishState();
    if (!info || !m_model || state == BIDDING_NONE)
        return;
    tagQuoteShowInfo price = info->m_items[CDynaShowInfo::LAST_PRICE];
    tagQuoteShowInfo change = info->m_items[CDynaShowInfo::CHANGE];
    tagQuoteShowInfo percent = info->m_items[CDynaShowInfo::CHANGE_PERCENT];
    // Compares the formatted text, so exactly these two forms count as no price; all three cells
    // then show dashes in one colour.
    if (price.text == QLatin1String("0") || price.text == QLatin1String("0.000")) {
        for (tagQuoteShowInfo* item : {&price, &change, &percent}) {
            item->text = QStringLiteral("--");
            item->color = kEmptyPrePost;
        }
    } else {
        price.color = percent.color = change.color;
    }
    // The cells keep these colours rather than the rise/fall colours of the index.
    for (tagQuoteShowInfo* item : {&price, &change, &percent})
        item->colorIndex = 2;
    // A record of the session that is not current is dropped, since both sessions share the same
    // three columns: a pre-market record during after-hours must not overwrite the after-hours
    // price.
    if (part != int(state))
        return;
    const instrument_key key = KeyOf(common);
    m_model->UpdateItem(key, FIELD_PRE_POST_PRICE, price);
    m_model->UpdateItem(key, FIELD_PRE_POST_CHANGE, change);
    m_model->UpdateItem(key, FIELD_PRE_POST_CHANGE_PERCENT, percent);
}
