/*
 * Turns the quote data center's answers into the bar lists behind the K-line chart. A step or
 * instrument change ends the running series, then empties the sources, connects the answers,
 * subscribes and asks for the newest history page. Live bars are appended to the source of each
 * mode, while history pages go in front of the current mode's alone, so a mode switch has to start
 * the daily series over. Quote answers are matched with the shown instrument, bars also with the
 * period, and pages also with the mode and the paging number. Install lends the current mode's
 * source to the chart.
 */
#include "CKlineRequest.h"

#include "CBasePositionCostObserver.h"
#include "CGlobalSignal.h"
#include "CGlobalVar.h"
#include "CHttpQuoteDataCenter.h"
#include "CKlineIndicateTabBar.h"
#include "CMarketTime.h"
#include "CPositionCostCenter.h"
#include "CQuoteCenterAPI.h"
#include "CReqDividends.h"
#include "CRightsDataCenter.h"
#include "CStockDetailHeadToolBar.h"
#include "MarketTables.h"
#include "VornQtBridgeQuoteRecords.h"
#include "VornQtUIComponentKLineTrend.h"
#include "VornQtUIComponentKLineTrendDataSource.h"

#include <QDateTime>
#include <QtDebug>

#include <algorithm>
#include <climits>
#include <cmath>
#include <iterator>

using namespace VornQtBridgeQuoteRecords;

namespace {

namespace Quote = Tavrel::DataModule::Quote;
namespace Replies = Tavrel::DataModuleQt;
using Item = CKlineRequest::Item;

constexpr ERightsMode kModes[] = {RIGHTS_MODE_NONE, RIGHTS_MODE_FORWARD, RIGHTS_MODE_BACKWARD};

// Chart period of a stock step -> the quote protocol's period.
const std::map<int, int> kPagePeriods = {
    {0, Quote::Min1}, {1, Quote::Min1},  {2, Quote::Min5},  {3, Quote::Min15}, {4, Quote::Min30},
    {5, Quote::Min60}, {6, Quote::Day}, {7, Quote::Week}, {8, Quote::Month}, {9, Quote::Year},
};

// Page type 1 with period 0 is the minute chart, which this class does not feed.
bool IsKLineStep(const PageConf& step)
{
    return step.pageType == 1 && step.period != 0;
}

} // namespace

CKlineRequest::CKlineRequest()
    : m_dataCenter(GetQuoteAPI()->GetQuoteDataCenter())
    , m_latestBar(std::make_unique<Item>())
{
    // The sources exist for the feeder's whole life and are only emptied between series, so the
    // pointer lent to the chart stays valid until the destructor.
    for (ERightsMode mode : kModes)
        m_sources[mode] = std::make_shared<VornQtUIComponentKLineTrendDataSource>();
    // A feeder made while an instrument is shown feeds it from the next step on.
    const instrument_key shown = CGlobalVar::GetInstance()->GetInstrument();
    m_market = shown.exchange;
    m_code = shown.code;
    m_third = shown.name;
    connect(CGlobalVar::GetInstance(), &CGlobalVar::Singnal_ChangeInstrument, this, &CKlineRequest::ChangeInstrument);
    if (CBasePositionCostObserver* observer = CPositionCostCenter::GetInstance()->GetPositionCostObserver())
        connect(observer, &CBasePositionCostObserver::SigUpdatePositionCost, this, &CKlineRequest::OnPositionCost);
}

CKlineRequest::~CKlineRequest()
{
    // The subscriptions are released while the key and period they were made with are still held.
    StopFeeding();
    // The chart may outlive the feeder; it must not read a source afterwards.
    if (m_chart) {
        // Only a source of this feeder is taken back; one set by somebody else stays with the
        // chart.
        for (const auto& source : m_sources)
            if (m_chart->GetDataSource() == source.second.get()) {
                m_chart->SetDataSource(nullptr);
                m_chart->UpdateUI(true);
            }
    }
}

void CKlineRequest::SetChart(VornQtUIComponentKLineTrend* chart, CKlineIndicateTabBar* indicators,
                             CStockDetailHeadToolBar* headToolBar)
{
    // The pointers are guarded and not owned. A second call would connect the indicator bar again,
    // and each choice would then arrive twice.
    m_chart = chart;
    m_indicators = indicators;
    m_headToolBar = headToolBar;
    if (indicators) {
        connect(indicators, &CKlineIndicateTabBar::SignalMainIndicateChange, this,
                &CKlineRequest::SltMainIndicateChange);
        connect(indicators, &CKlineIndicateTabBar::SignalSecondndicateChange, this,
                &CKlineRequest::SltSecondIndicateChange);
    }
}

VornQtUIComponentKLineTrendDataSource* CKlineRequest::GetDataSource(ERightsMode mode) const
{
    const auto it = m_sources.find(mode);
    return it == m_sources.end() ? nullptr : it->second.get();
}

// The mode is process-wide and can change between two answers, so it is read anew each time.
VornQtUIComponentKLineTrendDataSource* CKlineRequest::CurrentSource() const
{
    return GetDataSource(CRightsStrategy::GetRightsMode());
}

// Built from market and code alone, both when a request is sent and when its reply is compared.
instrument_key CKlineRequest::ShownKey() const
{
    return instrument_key(m_market, m_code);
}

// --- Feeding -------------------------------------------------------------------------

void CKlineRequest::ChangeInstrument(instrument_key key)
{
    // Both flags stay up until a K-line period starts. An instrument chosen on the minute chart
    // therefore still gets its corporate actions and position cost asked for when the user moves
    // on to a K-line step.
    m_wantDividends = true;
    m_resetPositionCost = true;
    // Has to come before the key is overwritten, since unsubscribing reads m_market and m_code.
    StopFeeding();
    m_market = key.exchange;
    m_code = key.code;
    m_third = key.name;
    const PageConf& step = CStepManager::GetInstance()->GetCurStep();
    if (!IsKLineStep(step))
        return;
    // The tabs went back to their first entries when the K-line step was left; here the chart's
    // two indices are brought in line with them, once.
    if (m_resetIndicators) {
        m_resetIndicators = false;
        if (m_chart) {
            m_chart->ChangeCommonIndex(KLineCommonIndexMA);
            m_chart->ChangeDecisionIndex(KLineDecisionIndexVOL);
        }
    }
    StartPeriod(step.period);
}

void CKlineRequest::OnStepChange(const PageConf& step)
{
    // Runs while m_period still names the old period, which StartPeriod overwrites; the wrong bars
    // would be unsubscribed otherwise.
    StopFeeding();
    if (!IsKLineStep(step)) {
        m_resetIndicators = true;
        if (m_indicators)
            m_indicators->ResetTabs();
        return;
    }
    m_resetIndicators = false;
    StartPeriod(step.period);
}

// Starts a new series for the shown instrument. Callers stop the old one first, because the key,
// the period and the connection list are reused here. An unknown page period or an empty key
// leaves the feeder stopped.
void CKlineRequest::StartPeriod(int pagePeriod)
{
    const auto found = kPagePeriods.find(pagePeriod);
    if (found == kPagePeriods.end() || m_market.isEmpty() || m_code.isEmpty())
        return;
    int period = found->second;
    int tab = pagePeriod;
    // The mainland's history has no 30-minute or yearly bars: one-minute bars stand in.
    const bool mainland = m_market == QLatin1String("SH") || m_market == QLatin1String("SZ");
    // Page period 4 on SH maps to Min30, is replaced by Min1, and tab 1 is selected; on a market
    // other than SH and SZ it stays Min30 with tab 4.
    if (mainland && (period == Quote::Min30 || period == Quote::Year)) {
        period = Quote::Min1;
        tab = 1;
    }
    // The tab shown is the period drawn, also when the next instrument no longer falls back.
    if (m_headToolBar)
        m_headToolBar->SelectPeriodTab(tab);
    m_period = period;
    // Sources of modes not shown are emptied too, as live bars are appended to all of them and
    // would otherwise follow bars of the old series.
    for (const auto& source : m_sources) {
        source.second->Clear();
        source.second->periodType = VornQtUIComponentKLinePeriodType(period);
        source.second->staticData.timeZone = CMarketTime::TimeZone(CMarketTime::ZoneOf(m_market));
    }
    // The latest bar and the paging number belong to the old series. With the number at 0,
    // ReceiveHistoryKLine refuses pages until the newest one has been asked for.
    m_hasLatestBar = false;
    m_historyGeneration = 0;
    if (m_chart) {
        // IsForShownInstrument compares answers with the chart's key as well, so the chart must
        // know the new instrument before the first answer arrives.
        m_chart->ChangeInstrument(m_market.toStdString(), m_code.toStdString());
        m_chart->ChangePeriod(VornQtUIComponentKLinePeriodType(period));
    }
    // The map is keyed by trading days of the old series' bars; MarkEventDays fills it again as
    // daily pages come in.
    CRightsDataCenter::GetInstance()->ClearEventDays();
    SendDividendRequest();
    ResetPositionCost();
    // Connected before subscribing, so that an answer sent at once is not missed.
    ConnectSignals();
    Subscribe();
    m_subscribed = true;
    AskNewestHistory();
}

void CKlineRequest::StopFeeding()
{
    // Makes repeated calls harmless, so each start is matched by one release at most.
    if (!m_subscribed)
        return;
    Unsubscribe();
    DisconnectSignals();
    m_subscribed = false;
}

void CKlineRequest::Subscribe()
{
    SendSubscriptions(true);
}

void CKlineRequest::Unsubscribe()
{
    SendSubscriptions(false);
}

// One function serves both directions so that the arguments stay alike: what is unsubscribed must
// match what was subscribed, down to the period and frequency.
void CKlineRequest::SendSubscriptions(bool subscribe)
{
    if (!m_dataCenter)
        return;
    VornQtQuoteDataCenter& center = *m_dataCenter;
    const std::string market = m_market.toStdString();
    const std::string code = m_code.toStdString();
    const auto period = Quote::VexaDataModuleQuotePeriodType(m_period);
    if (subscribe) {
        center.SubscribeStatic(market, code);
        center.SubscribeStatistics(market, code);
        center.SubscribeKLine(market, code, period, LLONG_MIN, LLONG_MIN, LLONG_MIN, Quote::FreqDefault);
    } else {
        center.UnsubscribeStatic(market, code);
        center.UnsubscribeStatistics(market, code);
        center.UnsubscribeKLine(market, code, period, LLONG_MIN, LLONG_MIN, LLONG_MIN, Quote::FreqDefault);
    }
}

void CKlineRequest::ConnectSignals()
{
    if (!m_dataCenter)
        return;
    VornQtQuoteDataCenter* center = m_dataCenter.data();
    // These connections last for one series. StopFeeding has emptied the list before; replacing a
    // filled one would lose the handles and leave the old connections in place.
    m_subscriptionConnections = {
        connect(center, &VornQtQuoteDataCenter::Signal_Vorn_QuoteDataCenter_ReceiveSubscribeStatic, this,
                &CKlineRequest::ReceiveSubscribeStatic),
        connect(center, &VornQtQuoteDataCenter::Signal_Vorn_QuoteDataCenter_ReceiveSubscribeStatistics, this,
                &CKlineRequest::ReceiveSubscribeStatistics),
        connect(center, &VornQtQuoteDataCenter::Signal_Vorn_QuoteDataCenter_ReceiveIncrementalSubscribeKLine, this,
                &CKlineRequest::ReceiveIncrementalSubscribeKline),
        connect(center, &VornQtQuoteDataCenter::Signal_Vorn_QuoteDataCenter_ReceiveHistoryKLine, this,
                &CKlineRequest::ReceiveHistoryKLine),
    };
    // The connections below last as long as the feeder. Made again with each period, one mode
    // switch would run OnRightsChanged several times.
    if (m_lifeConnected)
        return;
    m_lifeConnected = true;
    // The chart must be set before the first start, since this is done once. Signal and slot are
    // named as strings, which are matched only at run time, hence the check of the result.
    if (m_chart
        && !connect(m_chart.data(), SIGNAL(Signal_Vorn_UIComponent_KLineTrend_GetEarlierHisKLine()), this,
                    SLOT(GetEarlierHisKLine())))
        qWarning("CKlineRequest: cannot connect the chart's wish for earlier bars");
    connect(CGlobalSignal::GetInstance(), &CGlobalSignal::Signal_ChangeRights, this, &CKlineRequest::OnRightsChanged);
}

void CKlineRequest::DisconnectSignals()
{
    for (const QMetaObject::Connection& connection : qAsConst(m_subscriptionConnections))
        disconnect(connection);
    m_subscriptionConnections.clear();
}

// --- Corporate actions ---------------------------------------------------------------

void CKlineRequest::SendDividendRequest()
{
    // Asked once for each instrument change: a new period reuses the stored actions. The flag goes
    // down before the reply is known, so a failed request is not repeated until the next
    // ChangeInstrument.
    if (!m_wantDividends)
        return;
    m_wantDividends = false;
    CReqDividends& request = CRightsDataCenter::GetInstance()->GetHttpDataCenter()->RequestDividends();
    // Exchanges that map to the US market are sent under the one name "US"; others go by their own
    // exchange code.
    const bool us = ExchangeToMarket.value(m_market) == QLatin1String("US");
    request.m_strMarket = us ? std::string("US") : m_market.toStdString();
    request.m_strInstruCode = m_code.toStdString();
    // Copied into the lambda, because the shown instrument may have changed by the time the reply
    // comes.
    const instrument_key requested = ShownKey();
    connect(&request, &CHttpRequest::SigResponse, this,
            [this, requested](int code, const std::string& message) { OnDividends(requested, code, message); });
    request.Request();
}

void CKlineRequest::OnDividends(const instrument_key& requested, int code, const std::string& message)
{
    if (code != 0) {
        qDebug().noquote() << "KlineRequest dividends failed:" << QString::fromStdString(message);
        return;
    }
    // The reply of an instrument no longer shown says nothing about the shown one.
    if (requested != ShownKey())
        return;
    const std::shared_ptr<CRspDividends> response =
        CRightsDataCenter::GetInstance()->GetHttpDataCenter()->GetDividends().lock();
    // The status has to be zero within a small tolerance. Written as a negated less-than, the test
    // refuses NaN as well.
    if (!response || !(std::abs(response->status) < 0.00001))
        return;
    qDebug().noquote() << "responseDividends size:" << response->m_mapDividend.size();
    CRightsDataCenter::GetInstance()->SetDividends(requested, response->m_mapDividend);
    // Bars that came before the corporate actions carry no marks, and backward ones no adjustment,
    // so the series starts over. With no bars yet there is nothing to redo: later answers find the
    // actions stored.
    const VornQtUIComponentKLineTrendDataSource* source = CurrentSource();
    if (!response->m_mapDividend.empty() && source && source->kLineData.GetKLineDataCount() > 0)
        OnRightsChanged();
}

// Restarts the current mode's daily series, after a mode switch or when corporate actions arrive
// late. Other periods return at once, their bars being left as they are. The chart is given the
// source with the next answer that calls Install.
void CKlineRequest::OnRightsChanged()
{
    VornQtUIComponentKLineTrendDataSource* source = CurrentSource();
    if (!source || source->periodType != KLinePeriodDay)
        return;
    // The series starts again from the latest live bar; the history of the mode's service
    // type follows, and is put in front of it.
    std::list<Item>& bars = source->kLineData.items;
    bars.clear();
    if (m_hasLatestBar) {
        // The kept bar holds the prices as received, so a copy is adjusted. Adjusting the original
        // would apply the same actions again at the next switch.
        Item latest = *m_latestBar;
        if (CRightsStrategy::GetRightsMode() == RIGHTS_MODE_BACKWARD)
            AdjustBackward(latest);
        bars.push_back(std::move(latest));
    }
    // This also brings a new paging number, by which pages still on their way for the old series
    // are turned down.
    AskNewestHistory();
}

void CKlineRequest::AdjustBackward(Item& bar) const
{
    // Without stored actions the bar keeps its prices; OnDividends restarts the series if they
    // come later.
    const CRightsDataCenter::Dividends* dividends = CRightsDataCenter::GetInstance()->GetDividends(ShownKey());
    if (!dividends)
        return;
    SRightsPrice price{bar.openPrice, bar.highestPrice, bar.lowestPrice, bar.closePrice};
    // The latest first; an action announced to go ex after the bar's day does not touch it.
    const QDate day = CRightsDataCenter::ExchangeDate(bar.tradingDay, m_market);
    // The order matters, as each step works on the prices the one before left. For actions of 10
    // March, 5 June and 20 September and a bar of 1 July, September is skipped, then June is
    // applied, then March. An action of the bar's own day counts.
    for (auto date = dividends->rbegin(); date != dividends->rend(); ++date)
        if (CRightsDataCenter::ExchangeDate(date->first, m_market) <= day)
            CRightsStrategy::GetInstance()->Calculate(price, date->second);
    bar.openPrice = price.open;
    bar.highestPrice = price.high;
    bar.lowestPrice = price.low;
    bar.closePrice = price.close;
}

void CKlineRequest::MarkEventDays(std::list<Item>::iterator taken, std::list<Item>::iterator after,
                                  std::list<Item>::iterator end)
{
    const CRightsDataCenter::Dividends* dividends = CRightsDataCenter::GetInstance()->GetDividends(ShownKey());
    // An empty range has no first bar to read a date from.
    if (!dividends || taken == after)
        return;
    CRightsDataCenter* center = CRightsDataCenter::GetInstance();
    auto dateOf = [this](const Item& bar) { return CRightsDataCenter::ExchangeDate(bar.tradingDay, m_market); };
    const QDate first = dateOf(*taken);
    // The bar after the page marks the events between the page and itself; its own day's
    // events were marked when it came.
    const QDate last = after != end ? dateOf(*after).addDays(-1) : dateOf(*std::prev(after));
    // Events and bars both run from old to new, so one pass is enough and the bar iterator does
    // not go back.
    auto bar = taken;
    for (const auto& event : *dividends) {
        const QDate date = CRightsDataCenter::ExchangeDate(event.first, m_market);
        if (date < first)
            continue;
        if (date > last)
            break;
        // In the example an event of the 5th stops at the bar of the 6th. One of the 8th runs past
        // the taken bars and lands on the bar of the 10th, which is why stopping at `after` is
        // allowed.
        while (bar != after && dateOf(*bar) < date)
            ++bar;
        // With no bar behind the page, `after` is the end of the list and must not be
        // dereferenced.
        if (bar == end)
            break;
        bar->hasDividend = true;
        // Events of the bar's own day win over those of days before it without trading.
        if (dateOf(*bar) == date || !center->GetEventDays().count(bar->tradingDay))
            center->SetEventDay(bar->tradingDay, event.first);
    }
}

// --- Answers -------------------------------------------------------------------------

bool CKlineRequest::IsForShownInstrument(const std::string& market, const std::string& code) const
{
    // Chart and feeder must both agree with the answer's key. Without a chart the test fails and
    // the answer is dropped.
    return m_chart && m_chart->GetCurrentInstrumentMarket() == market && m_chart->GetCurrentInstrumentCode() == code
        && QString::fromStdString(market) == m_market && QString::fromStdString(code) == m_code;
}

void CKlineRequest::ReceiveSubscribeStatic(VornQtDataModuleQuoteResponseStatic* reply,
                                           VornQtQutoteDataCenterResponseInfo info)
{
    if (!reply || !IsForShownInstrument(info.exchange, info.code))
        return;
    // Static data does not depend on the ex-rights mode, so each source gets the same values and a
    // mode switch need not wait for them.
    if (const auto* record = FirstRecordOf<Replies::VornQtDataModuleQuoteResponseStaticContent>(*reply))
        for (const auto& source : m_sources)
            WriteStatic(source.second->staticData, *record, VornQtBridgeMinuteType_Intraday);
}

void CKlineRequest::ReceiveSubscribeStatistics(VornQtDataModuleQuoteResponseStatistics* reply,
                                               VornQtQutoteDataCenterResponseInfo info)
{
    if (!reply || !IsForShownInstrument(info.exchange, info.code))
        return;
    const auto* record = FirstRecordOf<Replies::VornQtDataModuleQuoteResponseStatisticsContent>(*reply);
    if (!record)
        return;
    // Written to all modes for the same reason as the static data; the reply's first record is the
    // one used.
    for (const auto& source : m_sources) {
        VornQtUIComponentInstrumentStaticData& data = source.second->staticData;
        data.preClosePrice = record->GetPreClosePrice();
        data.upperLimitPrice = record->GetUpperLimitPrice();
        data.lowerLimitPrice = record->GetLowerLimitPrice();
        data.preSettlementPrice = record->GetPreSettlementPrice();
    }
}

void CKlineRequest::ReceiveIncrementalSubscribeKline(VornQtDataModuleQuoteResponseKLine* reply,
                                                     VornQtQutoteDataCenterResponseInfo info)
{
    // The period is compared too, since an answer for the previous period may still arrive under
    // the same instrument.
    if (!reply || !IsForShownInstrument(info.exchange, info.code) || int(info.period) != m_period)
        return;
    const std::vector<const KLineContent*> records = RecordsOf<KLineContent>(*reply);
    for (const auto& source : m_sources)
        source.second->periodType = VornQtUIComponentKLinePeriodType(info.period);
    if (!records.empty()) {
        // A reply restates its bars from the first one's time on.
        const long long from = records.front()->GetTime();
        for (const auto& source : m_sources) {
            // With bars held at 60, 120 and 180 and a reply of 180 and 240, the bar at 180 is
            // dropped and the list ends as 60, 120, 180, 240. Without this the running bar would
            // be added again with each update.
            std::list<Item>& bars = source.second->kLineData.items;
            while (!bars.empty() && bars.back().time >= from)
                bars.pop_back();
        }
    }
    for (const KLineContent* record : records) {
        const Item item = KLineItemOf(*record);
        *m_latestBar = item;
        m_hasLatestBar = true;
        for (const auto& source : m_sources) {
            // Each source gets its own copy, so the backward adjustment does not reach the other
            // modes. It applies to daily bars only.
            Item bar = item;
            if (source.first == RIGHTS_MODE_BACKWARD && source.second->periodType == KLinePeriodDay)
                AdjustBackward(bar);
            source.second->kLineData.items.push_back(std::move(bar));
        }
    }
    Install();
}

// Works on its arguments alone. With trading days 5 and 6 held and 4, 5, 3 offered, the 5 is
// dropped, the rest is sorted to 3, 4, the list becomes 3, 4, 5, 6 and the result is 2.
int CKlineRequest::PrependOlder(std::list<Item>& bars, std::list<Item> older, int period)
{
    if (older.empty())
        return 0;
    const bool byDay = IsByTradingDay(period);
    auto key = [byDay](const Item& item) { return byDay ? item.tradingDay : item.time; };
    if (!bars.empty()) {
        const long long oldest = key(bars.front());
        // An equal key counts as not older, so a held bar, which may be a live one, wins over the
        // page's version.
        older.remove_if([&](const Item& item) { return key(item) >= oldest; });
    }
    // Pages list bars newest first and are handed over oldest first; any other order is
    // put right, and a bar listed twice is kept once.
    const auto unordered =
        std::adjacent_find(older.begin(), older.end(), [&](const Item& a, const Item& b) { return key(a) >= key(b); });
    if (unordered != older.end()) {
        // The list sort is stable, so of two bars with the same key the one listed first survives
        // the unique call.
        older.sort([&](const Item& a, const Item& b) { return key(a) < key(b); });
        older.unique([&](const Item& a, const Item& b) { return key(a) == key(b); });
    }
    // Counted before the splice, which empties `older`. Splicing relinks the nodes, so no bar is
    // copied and iterators to held bars stay valid.
    const int taken = int(older.size());
    bars.splice(bars.begin(), older);
    return taken;
}

// Takes a page only if it belongs to the series on show, and puts its older bars in front of the
// current mode's source. The checks run before a source is touched, so a refused page changes
// nothing.
void CKlineRequest::ReceiveHistoryKLine(VornQtQuoteDataCenterDataCacheHisKLineInfo info,
                                        VornQtDataModuleQuoteResponseKLine* reply)
{
    if (!reply || info.quoteType != VornQtQuoteTypeHistory || !IsForShownInstrument(info.market, info.instrument)
        || int(info.period) != m_period)
        return;
    // A page of another mode's service type would mix adjusted and unadjusted prices; one of
    // another paging (asked before the series started again) would open a gap.
    if (QString::fromStdString(info.serviceType) != CRightsStrategy::ServiceTypeOf(CRightsStrategy::GetRightsMode())
        || m_historyGeneration == 0 || info.generation != m_historyGeneration)
        return;
    VornQtUIComponentKLineTrendDataSource* target = CurrentSource();
    if (!target)
        return;
    std::list<Item>& bars = target->kLineData.items;
    // The page is built apart, oldest first, with only the bars older than every bar held,
    // and goes in front in one splice.
    const bool byDay = IsByTradingDay(m_period);
    const bool held = !bars.empty();
    // The zero for an empty list is not compared with anything, since `held` is tested first.
    const long long oldest = !held ? 0 : byDay ? bars.front().tradingDay : bars.front().time;
    std::list<Item> page;
    for (const ContentBase* content : reply->GetResponseContentList()) {
        const auto* record = dynamic_cast<const KLineContent*>(content);
        // Bars already covered are dropped before being converted. Records of another type fail
        // the cast and are skipped. Adding at the front turns a reply of 9, 8, 7 into 7, 8, 9.
        if (record && (!held || (byDay ? record->GetTradingDay() : record->GetTime()) < oldest))
            page.push_front(KLineItemOf(*record));
    }
    const int taken = PrependOlder(bars, std::move(page), m_period);
    // After the splice the taken bars are the first `taken` nodes, and the next one is the bar
    // that used to be oldest, or the end of the list.
    if (taken > 0 && m_period == Quote::Day)
        MarkEventDays(bars.begin(), std::next(bars.begin(), taken), bars.end());
    Install();
}

void CKlineRequest::AskNewestHistory()
{
    // A period of 0 means that no series has been started yet.
    if (!m_dataCenter || m_market.isEmpty() || m_code.isEmpty() || m_period == 0)
        return;
    const QString serviceType = CRightsStrategy::ServiceTypeOf(CRightsStrategy::GetRightsMode());
    // The data center pages on from what it handed out before; a series that starts again
    // needs the newest page first.
    const long long nextMinute = (QDateTime::currentSecsSinceEpoch() / 60 + 1) * 60;
    // The returned number is kept because ReceiveHistoryKLine takes only pages that carry it.
    m_historyGeneration = m_dataCenter->GetHistoryKLine(
        m_market.toStdString(), m_code.toStdString(), Quote::VexaDataModuleQuotePeriodType(m_period), 0,
        static_cast<unsigned long long>(nextMinute), -kHistoryPageSize, VornQtQuoteTypeHistory,
        serviceType.toStdString());
}

void CKlineRequest::GetEarlierHisKLine()
{
    if (!m_dataCenter || m_market.isEmpty() || m_code.isEmpty() || m_period == 0)
        return;
    // There is nothing to page on from before a newest page has been asked for, so that comes
    // first.
    if (m_historyGeneration == 0) {
        AskNewestHistory();
        return;
    }
    const QString serviceType = CRightsStrategy::ServiceTypeOf(CRightsStrategy::GetRightsMode());
    qDebug().noquote() << "GetEarlierHisKLine serviceType:" << serviceType;
    const unsigned long long generation =
        m_dataCenter->GetEarlierHistoryKLine(m_market.toStdString(), m_code.toStdString(),
                                             Quote::VexaDataModuleQuotePeriodType(m_period), VornQtQuoteTypeHistory,
                                             serviceType.toStdString());
    // The data center starts the paging anew when its newest page never came (or another
    // chart of the key started it again): the pages to come are that paging's.
    if (generation != 0)
        m_historyGeneration = generation;
}

// --- Indicators and position cost ----------------------------------------------------

void CKlineRequest::SltMainIndicateChange(int id)
{
    // The tab's id doubles as the chart's enum value. Other ids are dropped here, because the cast
    // would let them through.
    if (m_chart && (id == KLineCommonIndexMA || id == KLineCommonIndexBOLL))
        m_chart->ChangeCommonIndex(VornQtUIComponentKLineCommonIndex(id));
}

void CKlineRequest::SltSecondIndicateChange(int id)
{
    // The range test relies on the decision indices from VOL to TRIX being numbered without gaps
    // and matching the tab ids.
    if (m_chart && id >= KLineDecisionIndexVOL && id <= KLineDecisionIndexTRIX)
        m_chart->ChangeDecisionIndex(VornQtUIComponentKLineDecisionIndex(id));
}

void CKlineRequest::OnPositionCost(double cost)
{
    const PageConf& step = CStepManager::GetInstance()->GetCurStep();
    // The minute chart is not fed from here, so a cost that arrives while it is shown is not
    // stored.
    if (step.pageType == 1 && step.period == 0)
        return;
    qDebug().noquote() << "KlineRequest positionCost:" << cost;
    // Stored for each mode, so the cost line survives a switch of mode.
    for (const auto& source : m_sources) {
        source.second->hasPositionCost = true;
        source.second->positionCost = cost;
    }
    Install();
    if (m_chart)
        m_chart->UpdateUI(true);
}

void CKlineRequest::ResetPositionCost()
{
    // Runs once for each instrument change; a mere change of period keeps the known cost.
    if (!m_resetPositionCost)
        return;
    m_resetPositionCost = false;
    for (const auto& source : m_sources) {
        source.second->hasPositionCost = false;
        source.second->positionCost = 0;
    }
    // Asked for after the old cost is cleared, so an answer given at once is not wiped again.
    if (CBasePositionCostObserver* observer = CPositionCostCenter::GetInstance()->GetPositionCostObserver())
        observer->RequestData();
}

// The chart gets a plain pointer and no ownership, which is why the destructor takes it back.
// Since the mode is read at each call, this is also the point where a switched mode reaches the
// chart.
void CKlineRequest::Install()
{
    if (m_chart)
        m_chart->SetDataSource(CurrentSource());
}
