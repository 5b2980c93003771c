/*
 * Feeds one K-line chart from the data center with static data, statistics, live bars and pages of
 * older bars. The constructor prepares the data source and connects the signals; Subscribe takes
 * three subscriptions and asks for the newest history page, and the destructor gives back what was
 * taken. The data center's signals reach every connected feeder, so each slot first checks that
 * the answer is its own. Live bars go to the end of one list and history to its front, which keeps
 * it in order, and the chart is then handed the source again.
 */
#include "VornQtMultiMinKLineComponentKLineFeeder.h"

#include "VornQtBridgeQuoteRecords.h"
#include "VornQtUIComponentKLineTrend.h"
#include "VornQtUIComponentKLineTrendDataSource.h"

#include <QDateTime>
#include <QtDebug>

#include <algorithm>
#include <climits>
#include <iterator>
#include <list>
#include <utility>
#include <vector>

namespace {

namespace Quote = Tavrel::DataModule::Quote;
namespace Replies = Tavrel::DataModuleQt;
using Item = VornQtUIComponentInstrumentKLineDataItem;
using VornQtBridgeQuoteRecords::FirstRecordOf;
using VornQtBridgeQuoteRecords::IsByTradingDay;
using VornQtBridgeQuoteRecords::RecordsOf;

// The subscriptions of the set, in the order they are made and given back.
enum Step { StaticStep, StatisticsStep, KLineStep, StepCount };

} // namespace

VornQtMultiMinKLineComponentKLineFeeder::VornQtMultiMinKLineComponentKLineFeeder(VornQtUIComponentKLineTrend* chart,
                                                                                 VornQtQuoteDataCenter* dataCenter,
                                                                                 std::string market, std::string code,
                                                                                 PeriodType period)
    : market(std::move(market)), code(std::move(code)), period(period), chart(chart), dataCenter(dataCenter)
{
    // A feeder that cannot work keeps a null data source and has no connections; Subscribe,
    // SetTimeZone and the slots test for that and do nothing.
    if (!IsUsable())
        return;
    dataSource = std::make_unique<VornQtUIComponentKLineTrendDataSource>();
    dataSource->periodType = static_cast<VornQtUIComponentKLinePeriodType>(period);
    // The `this->` matters: the parameters of the same names were moved from in the initializer
    // list.
    chart->ChangeInstrument(this->market, this->code);
    chart->ChangePeriod(static_cast<VornQtUIComponentKLinePeriodType>(period));

    using C = VornQtQuoteDataCenter;
    using F = VornQtMultiMinKLineComponentKLineFeeder;
    // Connected here, ahead of Subscribe, because an answer from the cache is delivered inside the
    // subscribe call and would otherwise be missed.
    connect(dataCenter, &C::Signal_Vorn_QuoteDataCenter_ReceiveSubscribeStatic, this, &F::_ReceiveSubscribeStatic);
    connect(dataCenter, &C::Signal_Vorn_QuoteDataCenter_ReceiveSubscribeStatistics, this,
            &F::_ReceiveSubscribeStatistics);
    connect(dataCenter, &C::Signal_Vorn_QuoteDataCenter_ReceiveIncrementalSubscribeKLine, this,
            &F::_ReceiveIncrementalSubscribeKLine);
    connect(dataCenter, &C::Signal_Vorn_QuoteDataCenter_ReceiveHistoryKLine, this, &F::_ReceiveHistoryKLine);
    connect(chart, &VornQtUIComponentKLineTrend::Signal_Vorn_UIComponent_KLineTrend_GetEarlierHisKLine, this,
            &F::_GetEarlierHisKLine);
}

VornQtMultiMinKLineComponentKLineFeeder::~VornQtMultiMinKLineComponentKLineFeeder()
{
    // Gives back only the steps that were begun, so it also fits a feeder that never subscribed.
    Unsubscribe();
    // The chart may outlive its source only without it.
    if (chart && dataSource && chart->GetDataSource() == dataSource.get()) {
        // The source is freed with this feeder, so the chart must drop its pointer first. A chart
        // that has been given another source in the meantime is left alone.
        chart->SetDataSource(nullptr);
        chart->UpdateUI(true);
    }
}

void VornQtMultiMinKLineComponentKLineFeeder::SetTimeZone(const QTimeZone& zone)
{
    // Only stored, with no redraw, so the zone is best set before Subscribe, as the cell does.
    if (dataSource)
        dataSource->staticData.timeZone = zone;
}

bool VornQtMultiMinKLineComponentKLineFeeder::IsUsable() const
{
    return chart && dataCenter && !market.empty() && !code.empty() && period >= Quote::Min1 && period <= Quote::Year;
}

void VornQtMultiMinKLineComponentKLineFeeder::Subscribe()
{
    // A count above zero means the subscriptions are already held; a second round would take uses
    // that Unsubscribe does not count.
    if (!dataSource || !dataCenter || heldSteps > 0)
        return;
    QPointer<VornQtMultiMinKLineComponentKLineFeeder> alive(this);
    for (int step = 0; step < StepCount; ++step) {
        // Counted before the call: an answer from the cache, delivered inside it, may end this
        // feeder, whose destructor then gives back every use taken so far.
        ++heldSteps;
        SendStep(step, true);
        // The feeder may have been destroyed inside the call. `alive` is a local and is tested
        // first, so no member is read after that.
        if (!alive || !dataCenter)
            return;
    }
    // The newest page up to the coming minute; it also starts the paging of earlier pages.
    const long long nextMinute = (QDateTime::currentSecsSinceEpoch() / 60 + 1) * 60;
    // At 10:15:20 the end time is 10:16:00, the whole minutes passed plus one. The quote type and
    // service type are the ones _ReceiveHistoryKLine asks of an answer, so they must stay the same
    // in both places.
    dataCenter->GetHistoryKLine(market, code, period, 0, static_cast<unsigned long long>(nextMinute), -kPageSize,
                                VornQtQuoteTypeHistory, kServiceType);
}

void VornQtMultiMinKLineComponentKLineFeeder::Unsubscribe()
{
    // The count is taken and zeroed before any call goes out, so a repeated or nested call finds
    // nothing left to give back.
    const int steps = heldSteps;
    heldSteps = 0;
    if (!dataCenter)
        return;
    // If the feeder ends inside the second step, the count is 2: static data and statistics are
    // given back, the K-line subscription, never taken, is not.
    for (int step = 0; step < steps && step < StepCount; ++step)
        SendStep(step, false);
}

void VornQtMultiMinKLineComponentKLineFeeder::SendStep(int step, bool subscribe)
{
    // The data center must exist here; the pointer is followed without a test.
    VornQtQuoteDataCenter& center = *dataCenter;
    switch (step) {
    case StaticStep:
        subscribe ? center.SubscribeStatic(market, code) : center.UnsubscribeStatic(market, code);
        break;
    case StatisticsStep:
        subscribe ? center.SubscribeStatistics(market, code) : center.UnsubscribeStatistics(market, code);
        break;
    case KLineStep:
        // Both calls name the same period, times and frequency, so that the one given back is the
        // one taken; change them together.
        subscribe ? center.SubscribeKLine(market, code, period, LLONG_MIN, LLONG_MIN, LLONG_MIN, Quote::FreqDefault)
                  : center.UnsubscribeKLine(market, code, period, LLONG_MIN, LLONG_MIN, LLONG_MIN, Quote::FreqDefault);
        break;
    default:
        break;
    }
}

bool VornQtMultiMinKLineComponentKLineFeeder::IsOwnAnswer(const VornQtQutoteDataCenterResponseInfo& info) const
{
    // The period is not compared, as the static and statistics slots use this test too; the live
    // K-line slot adds that check itself.
    return dataSource && info.exchange == market && info.code == code;
}

void VornQtMultiMinKLineComponentKLineFeeder::HandToChart()
{
    // The pointer is the same each time; what has changed is the content behind it.
    if (chart && dataSource)
        chart->SetDataSource(dataSource.get());
}

void VornQtMultiMinKLineComponentKLineFeeder::_ReceiveSubscribeStatic(VornQtDataModuleQuoteResponseStatic* reply,
                                                                      VornQtQutoteDataCenterResponseInfo info)
{
    if (!reply || !IsOwnAnswer(info))
        return;
    // An answer without a record leaves both the data and the chart as they were.
    if (const auto* record = FirstRecordOf<Replies::VornQtDataModuleQuoteResponseStaticContent>(*reply)) {
        VornQtBridgeQuoteRecords::WriteStatic(dataSource->staticData, *record, VornQtBridgeMinuteType_Intraday);
        HandToChart();
    }
}

void VornQtMultiMinKLineComponentKLineFeeder::_ReceiveSubscribeStatistics(
    VornQtDataModuleQuoteResponseStatistics* reply, VornQtQutoteDataCenterResponseInfo info)
{
    if (!reply || !IsOwnAnswer(info))
        return;
    if (const auto* record = FirstRecordOf<Replies::VornQtDataModuleQuoteResponseStatisticsContent>(*reply)) {
        // A reference into the source: the four prices are written in place and the other static
        // fields stay.
        VornQtUIComponentInstrumentStaticData& data = dataSource->staticData;
        data.preClosePrice = record->GetPreClosePrice();
        data.upperLimitPrice = record->GetUpperLimitPrice();
        data.lowerLimitPrice = record->GetLowerLimitPrice();
        data.preSettlementPrice = record->GetPreSettlementPrice();
        HandToChart();
    }
}

void VornQtMultiMinKLineComponentKLineFeeder::_ReceiveIncrementalSubscribeKLine(
    VornQtDataModuleQuoteResponseKLine* reply, VornQtQutoteDataCenterResponseInfo info)
{
    // Charts side by side may show one instrument in several periods, and all their feeders get
    // this signal.
    if (!reply || !IsOwnAnswer(info) || info.period != period)
        return;
    const auto records = RecordsOf<Replies::VornQtDataModuleQuoteResponseKLineContent>(*reply);
    std::list<Item>& bars = dataSource->kLineData.items;
    if (!records.empty()) {
        // The answer restates its bars from the first one's time on.
        const long long from = records.front()->GetTime();
        // With bars at 10:01, 10:02 and 10:03 and an answer that starts at 10:02, the last two are
        // dropped here and come back in their new form below.
        while (!bars.empty() && bars.back().time >= from)
            bars.pop_back();
        for (const auto* record : records) {
            Item item = VornQtBridgeQuoteRecords::KLineItemOf(*record);
            // Times must rise strictly: the loop above stops at the first earlier bar from the
            // end, and history is compared with the front bar alone.
            if (!bars.empty() && item.time <= bars.back().time) {
                qWarning("VornQtMultiMinKLineComponent: a live bar of %s.%s out of time order was left out",
                         market.c_str(), code.c_str());
                continue;
            }
            bars.push_back(std::move(item));
        }
    }
    // Also done for an empty answer, so the chart has its source before the first bar comes.
    HandToChart();
}

void VornQtMultiMinKLineComponentKLineFeeder::_ReceiveHistoryKLine(VornQtQuoteDataCenterDataCacheHisKLineInfo info,
                                                                   VornQtDataModuleQuoteResponseKLine* reply)
{
    if (!reply || !dataSource || info.market != market || info.instrument != code || info.period != period
        || info.quoteType != VornQtQuoteTypeHistory || info.serviceType != kServiceType)
        return;
    const bool byDay = IsByTradingDay(period);
    // For periods that go by trading day, two records of one day count as the same bar even when
    // their times differ.
    auto key = [byDay](const Item& item) { return byDay ? item.tradingDay : item.time; };
    std::list<Item>& bars = dataSource->kLineData.items;
    // Only bars older than every bar held: the live ones and the pages before are the newer truth.
    std::vector<Item> older;
    for (const auto* record : RecordsOf<Replies::VornQtDataModuleQuoteResponseKLineContent>(*reply)) {
        Item item = VornQtBridgeQuoteRecords::KLineItemOf(*record);
        // With the oldest held bar at 10:05, a page from 10:03 to 10:07 adds only 10:03 and 10:04.
        // Nothing is inserted during the loop, so the front bar stays the same measure throughout.
        if (bars.empty() || key(item) < key(bars.front()))
            older.push_back(std::move(item));
    }
    // A page that brings nothing older does not bother the chart.
    if (older.empty())
        return;
    // Pages run newest first; the order is not relied on, and a bar listed twice is kept once.
    std::stable_sort(older.begin(), older.end(), [&](const Item& a, const Item& b) { return key(a) < key(b); });
    // std::unique drops only equal neighbours, so it needs the sort. As that sort is stable, the
    // bar listed first in the page is the one kept.
    older.erase(std::unique(older.begin(), older.end(), [&](const Item& a, const Item& b) { return key(a) == key(b); }),
                older.end());
    // Every bar in `older` comes before the present front bar, so putting them ahead of it keeps
    // the whole list in order.
    bars.insert(bars.begin(), std::make_move_iterator(older.begin()), std::make_move_iterator(older.end()));
    HandToChart();
}

void VornQtMultiMinKLineComponentKLineFeeder::_GetEarlierHisKLine()
{
    // No page is asked for before Subscribe or after Unsubscribe; the same two types as there let
    // the answer pass the history slot's test.
    if (dataCenter && heldSteps > 0)
        dataCenter->GetEarlierHistoryKLine(market, code, period, VornQtQuoteTypeHistory, kServiceType);
}
