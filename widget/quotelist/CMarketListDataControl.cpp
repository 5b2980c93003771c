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

#include <QList>
#include <QMetaType>

#include <iterator>
#include <vector>

namespace {

constexpr int kLevelOneRows = 20;

bool IsRanking(Market::EMarketType type)
{
    return type >= Market::RANK_NYSE_RISE && type <= Market::RANK_SH_CONNECT_FALL;
}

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

instrument_key KeyOf(const VornQtQuoteDataCenterCommonInfo& common)
{
    return instrument_key(QString::fromStdString(common.exchange), QString::fromStdString(common.code));
}

// Record item → field kind, in the order the cells are written.
struct Feed
{
    int item;
    int kind;
};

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
    m_listObj->setParent(this);
    qRegisterMetaType<Market::EMarketType>("EMarketType");
    connect(m_listObj, &CInstrumentListObj::Signal_Instrument_Update, this,
            &CMarketListDataControl::OnInstrumentUpdate);
}

CMarketListDataControl::~CMarketListDataControl()
{
    for (const auto& [key, request] : m_requests)
        CQuoteFactory::DestroyObj(request);
}

bool CMarketListDataControl::IsWatchList() const
{
    if (!m_model)
        return false;
    const Market::EMarketType type = m_model->MarketType();
    return type >= Market::OPTIONAL_ALL && type <= Market::OPTIONAL_FUTURES;
}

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

void CMarketListDataControl::RequestList()
{
    if (m_listRequested || !m_model)
        return;
    m_listRequested = true;
    CInstrumentListCenter::GetInstance()->ReqInstrumentList(m_model->MarketType(), m_listObj);
}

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
    for (const auto& [key, request] : m_requests)
        CQuoteFactory::DestroyObj(request);
    m_requests.clear();
    m_start = m_end = -1;
    m_live = false;
    if (m_model)
        m_model->ClearRows();
}

CRequestObj* CMarketListDataControl::MakeRequest(const instrument_key& key, ERequestType kind, bool prePost)
{
    CRequestObj* request = CQuoteFactory::CreateObj(kind);
    if (!request)
        return nullptr;
    CRequestObj*& slot = m_requests[key];
    CQuoteFactory::DestroyObj(slot); // a key listed twice keeps one object
    slot = request;

    connect(request, &CRequestObj::quote_signal_static, this, &CMarketListDataControl::RecvStatic_);
    connect(request, &CRequestObj::quote_signal_statistics, this, &CMarketListDataControl::ReceiveStatistics_);
    connect(request, &CRequestObj::quote_signal_dyna, this, &CMarketListDataControl::RecvDyna_);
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
    if (!m_model || type != m_model->MarketType())
        return;
    // A list built again starts from nothing: no row, counter, object or window of the
    // earlier list stays behind.
    Clear();

    std::vector<instrument_key> instruments;
    CInstrumentListCenter::GetInstance()->GetInstrument(type, instruments);
    const QVector<int> kinds = MarketColumnLists.value(type);
    const bool levelOne = !CInstrumentListCenter::IsUserLevelTwo();
    int hkRows = 0;
    for (int i = 0; i < int(instruments.size()); ++i) {
        const instrument_key& key = instruments[std::size_t(i)];
        QList<QStandardItem*> cells;
        cells.reserve(kinds.size());
        for (const int kind : kinds) {
            auto* cell = new QuoteItem;
            m_model->InitItem(cell, kind, key);
            cells << cell;
        }
        m_model->appendRow(cells);

        int row = i;
        if (type == Market::OPTIONAL_ALL)
            row = ExchangeToMarket.value(key.exchange) == QLatin1String("HKEX") ? hkRows++ : -1;
        MakeRequest(key, RequestKindOf(type, levelOne, row), true);
    }
    emit Signal_Recv_list(int(instruments.size()));
}

void CMarketListDataControl::OnAddOptional(const instrument_key& key)
{
    if (!m_model)
        return;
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
    const int row = center->GetInstrumentIsTop(key) ? 0 : center->GetInstrumentTopCount(m_model->MarketType());
    const QVector<int> kinds = MarketColumnLists.value(m_model->MarketType());
    QList<QStandardItem*> cells;
    for (const int kind : kinds) {
        auto* cell = new QuoteItem;
        m_model->InitItem(cell, kind, key);
        cells << cell;
    }
    const int at = qBound(0, row, m_model->rowCount());
    m_model->insertRow(at, cells);
    CRequestObj* request = MakeRequest(key, REQUEST_LIST_QUOTE, false);
    // The row joins the window, so that hiding the list cancels it with the others; it is
    // requested now only while the window is.
    if (m_start >= 0 && at >= m_start && at <= m_end)
        ++m_end;
    m_model->OnRowAdded();
    if (request && m_live)
        request->Request(key.exchange, key.code);
}

void CMarketListDataControl::OnDelOptional(const instrument_key& key)
{
    if (!m_model)
        return;
    const auto found = m_requests.find(key);
    if (found != m_requests.end()) {
        CQuoteFactory::DestroyObj(found->second); // cancels first
        m_requests.erase(found);
    }
    const int row = m_model->RowOfKey(key);
    if (row >= 0 && row >= m_start && row < m_end)
        --m_end;
    m_model->RemoveInstrument(key);
}

CRequestObj* CMarketListDataControl::RequestObject(const instrument_key& key) const
{
    const auto found = m_requests.find(key);
    return found == m_requests.end() ? nullptr : found->second;
}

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

void CMarketListDataControl::UpdatePrePostDyna(CDynaShowInfo* info, const VornQtQuoteDataCenterCommonInfo& common,
                                               int part)
{
    const EBidding state = CGlobalVar::GetInstance()->getFieldDishState();
    if (!info || !m_model || state == BIDDING_NONE)
        return;
    tagQuoteShowInfo price = info->m_items[CDynaShowInfo::LAST_PRICE];
    tagQuoteShowInfo change = info->m_items[CDynaShowInfo::CHANGE];
    tagQuoteShowInfo percent = info->m_items[CDynaShowInfo::CHANGE_PERCENT];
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
    if (part != int(state))
        return;
    const instrument_key key = KeyOf(common);
    m_model->UpdateItem(key, FIELD_PRE_POST_PRICE, price);
    m_model->UpdateItem(key, FIELD_PRE_POST_CHANGE, change);
    m_model->UpdateItem(key, FIELD_PRE_POST_CHANGE_PERCENT, percent);
}
