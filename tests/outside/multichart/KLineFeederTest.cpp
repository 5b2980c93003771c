// How a K-line chart of the component is fed: live bars, the first history page and the
// earlier pages the chart asks for.

#include "MultiChartFixture.h"

#include "VornQtMultiMinKLineComponentKLineFeeder.h"
#include "VornQtUIComponentKLineTrend.h"
#include "VornQtUIComponentKLineTrendDataSource.h"
#include "VornQtUIComponentMinuteTrendDataSource.h"

#include "msgid.pb.h"

#include <QTest>
#include <QTimeZone>

#include <iterator>

namespace MultiChartTesting {
namespace {

using KestTest::QuoteRequest;

// A null source gives an empty list, so a condition polled by waitFor can ask before the chart has
// data and just finds no match yet.
QList<qint64> TimesOf(const VornQtUIComponentKLineTrendDataSource* source)
{
    QList<qint64> times;
    if (source)
        for (const auto& bar : source->kLineData.items)
            times << bar.time;
    return times;
}

// The expected counterpart: the times from index |from| to the newest bar, so 0 gives the whole
// series.
QList<qint64> TimesOf(const std::vector<Bar>& bars, size_t from)
{
    QList<qint64> times;
    for (size_t i = from; i < bars.size(); ++i)
        times << bars[i].time;
    return times;
}

class KLineFeederTest : public MultiChartTest
{
protected:
    // A four-place multi-period grid of the instrument whose second place shows day bars.
    VornQtMultiMinKLineComponentCell* showDays()
    {
        // The periods follow the minute chart: place 0 holds minutes, place 1 day bars and place 2
        // five-minute bars. The check on the period guards this order for the tests that go on
        // with the cell.
        component->ConstructMultiPeriods("HKSE", "00700", {Quote::Day, Quote::Min5},
                                         VornQtMultiMinKLineComponentDisplayStyle_Four);
        VornQtMultiMinKLineComponentCell* cell = component->GetCells()[1];
        EXPECT_EQ(cell->GetItemInfo().period, int(Quote::Day));
        return cell;
    }
};

TEST_F(KLineFeederTest, LiveBarsAndTheFirstHistoryPageMakeOneSeriesInTimeOrder)
{
    VornQtMultiMinKLineComponentCell* cell = showDays();
    const std::vector<Bar> days = SeriesOf("00700", Quote::Day);
    // The chart must end up with exactly the newest kPageSize bars. The live bars are among them
    // and have to merge with the page; kept twice, they would make the series kLiveBars too long.
    const size_t firstPage = size_t(kSeriesLength - VornQtMultiMinKLineComponentKLineFeeder::kPageSize);
    ASSERT_TRUE(waitFor([&] { return TimesOf(KLineSourceOf(cell)) == TimesOf(days, firstPage); }))
        << TimesOf(KLineSourceOf(cell)).size();
    const VornQtUIComponentKLineTrendDataSource* source = KLineSourceOf(cell);
    EXPECT_EQ(source->periodType, KLinePeriodDay);
    EXPECT_EQ(source->staticData.instrumentName, "腾讯控股");
    // Index 399 is today's bar, so the previous close is that of index 398, the value the
    // fixture's statistics answer also gives.
    EXPECT_DOUBLE_EQ(source->staticData.preClosePrice, days[days.size() - 2].close);
    const auto& newest = source->kLineData.items.back();
    EXPECT_DOUBLE_EQ(newest.openPrice, days.back().open);
    EXPECT_DOUBLE_EQ(newest.highestPrice, days.back().high);
    EXPECT_DOUBLE_EQ(newest.lowestPrice, days.back().low);
    EXPECT_DOUBLE_EQ(newest.closePrice, days.back().close);
    EXPECT_EQ(newest.volume, days.back().volume);
    // One page per K-line chart, of unadjusted prices.
    const QStringList asked = historyRequests();
    EXPECT_EQ(asked.filter("00700 DAY KLINE").size(), 1) << asked.join("; ").toStdString();
    EXPECT_EQ(asked.filter("00700 MIN5 KLINE").size(), 1) << asked.join("; ").toStdString();
}

// Each chart reads its instrument's times in the zone its owner names for the exchange, the
// minute charts of several instruments as well as the K-line charts of one.
TEST_F(KLineFeederTest, EachChartTakesTheZoneOfItsExchange)
{
    const QTimeZone newYork("America/New_York");
    const QTimeZone hongKong("Asia/Hong_Kong");
    component->SetTimeZoneOf([&](const std::string& exchange) { return exchange == "NASDAQ" ? newYork : hongKong; });
    component->ConstructMultiInstruments({"NASDAQ", "HKSE"}, {"09988", "00700"},
                                         VornQtMultiMinKLineComponentDisplayStyle_Four);
    ASSERT_TRUE(waitForCharts());
    const auto minuteZone = [](VornQtMultiMinKLineComponentCell* cell) {
        const auto* source = qobject_cast<VornQtUIComponentMinuteTrendDataSource*>(cell->GetChart()->GetDataSource());
        // Without a minute source the zone is invalid and equals neither expected one, so the
        // comparison fails and no null pointer is read.
        return source ? source->staticData.timeZone : QTimeZone();
    };
    EXPECT_EQ(minuteZone(component->GetCells()[0]), newYork);
    EXPECT_EQ(minuteZone(component->GetCells()[1]), hongKong);

    // 00700 was just shown in Hong Kong time under HKSE. Under NASDAQ the same code must give New
    // York time, so the exchange decides and not the code.
    component->ConstructMultiPeriods("NASDAQ", "00700", {Quote::Day, Quote::Min5},
                                     VornQtMultiMinKLineComponentDisplayStyle_Four);
    ASSERT_TRUE(waitForCharts());
    for (VornQtMultiMinKLineComponentCell* cell : {component->GetCells()[1], component->GetCells()[2]}) {
        ASSERT_NE(KLineSourceOf(cell), nullptr);
        EXPECT_EQ(KLineSourceOf(cell)->staticData.timeZone, newYork) << cell->GetItemInfo().period;
    }
}

TEST_F(KLineFeederTest, TheChartAsksForEarlierPagesUntilTheServerHasNoMore)
{
    VornQtMultiMinKLineComponentCell* cell = showDays();
    // This also lets the five-minute chart's page arrive, so the request counts below move only
    // for the day chart.
    ASSERT_TRUE(waitForCharts());
    VornQtUIComponentKLineTrend* chart = KLineChartOf(cell);
    const std::vector<Bar> days = SeriesOf("00700", Quote::Day);
    const qint64 oldestShownDay = KLineSourceOf(cell)->kLineData.items.front().tradingDay;

    // One earlier page must reach index 0, which works only while two pages cover all
    // kSeriesLength bars.
    emit chart->Signal_Vorn_UIComponent_KLineTrend_GetEarlierHisKLine();
    // A day bar's time is 16 hours after its trading day, so a page that ends at the oldest
    // trading day shown stops one bar before it and repeats nothing.
    ASSERT_TRUE(waitFor([&] { return TimesOf(KLineSourceOf(cell)) == TimesOf(days, 0); }));
    // Day bars are paged by trading day.
    EXPECT_TRUE(historyRequests().contains(QStringLiteral("00700 DAY KLINE %1").arg(oldestShownDay)))
        << historyRequests().join("; ").toStdString();

    // The next page is empty; after it nothing more is asked.
    const int asked = http.requestCount();
    emit chart->Signal_Vorn_UIComponent_KLineTrend_GetEarlierHisKLine();
    ASSERT_TRUE(waitFor([&] { return http.requestCount() == asked + 1; }));
    // The count rises when the server sees the request, not when the answer is back. The pause
    // lets the empty page arrive before the chart asks again.
    QTest::qWait(100);
    emit chart->Signal_Vorn_UIComponent_KLineTrend_GetEarlierHisKLine();
    // A request that must not happen cannot be waited for, so an unwanted one gets 100 ms to show
    // up.
    QTest::qWait(100);
    EXPECT_EQ(http.requestCount(), asked + 1) << historyRequests().join("; ").toStdString();
    EXPECT_EQ(TimesOf(KLineSourceOf(cell)), TimesOf(days, 0));
}

TEST_F(KLineFeederTest, APushRestatesTheBarsFromItsFirstTimeOnAndOtherAnswersAreLeftAlone)
{
    VornQtMultiMinKLineComponentCell* cell = showDays();
    ASSERT_TRUE(waitForCharts());
    const std::vector<Bar> days = SeriesOf("00700", Quote::Day);
    const QList<qint64> before = TimesOf(KLineSourceOf(cell));

    // Request id of the newest K-line subscription of a period, or 0 if there is none. The push
    // needs it because a KLineBody names neither instrument nor period.
    auto subscriptionOf = [&](int period) {
        const QList<QuoteRequest> subscribes = server.requests([period](const QuoteRequest& r) {
            return r.msgId == vexaproto::Msg_Quotation_ReqKline && r.sub() == quote::SubOn
                && r.number("Period") == period;
        });
        return subscribes.isEmpty() ? 0 : subscribes.last().reqId;
    };
    // Today's bar again with a new close, and tomorrow's first.
    Bar today = days.back();
    // High rises with the close so that it stays above it. Tomorrow is copied after this change
    // and differs only in its two times.
    today.close += 1.5;
    today.high += 1.5;
    Bar tomorrow = today;
    tomorrow.tradingDay += kDay;
    tomorrow.time += kDay;
    const quote::ResponseKline push = KLineBody({today, tomorrow});
    // The same bars for the five-minute chart must not reach the day chart.
    server.send(KestTest::QuoteTestServer::envelope(subscriptionOf(Quote::Min5), vexaproto::Msg_Quotation_RspKline,
                                                    &push));
    server.send(KestTest::QuoteTestServer::envelope(subscriptionOf(Quote::Day), vexaproto::Msg_Quotation_RspKline,
                                                    &push));
    // The push holds two bars but adds one: today's replaces the bar of the same time.
    QList<qint64> expected = before;
    expected << tomorrow.time;
    ASSERT_TRUE(waitFor([&] { return TimesOf(KLineSourceOf(cell)) == expected; }))
        << TimesOf(KLineSourceOf(cell)).size() << " " << TimesOf(KLineSourceOf(cell)).last() << " " << tomorrow.time;
    // Second from the end is today's bar. The times alone would not tell a restated bar from an
    // untouched one.
    EXPECT_DOUBLE_EQ(std::next(KLineSourceOf(cell)->kLineData.items.rbegin())->closePrice, today.close);

    // A page of another price adjustment for the same instrument and period changes nothing.
    center->GetHistoryKLine("HKSE", "00700", Quote::Day, 0, quint64(days[100].time), -100, VornQtQuoteTypeHistory,
                            "KLINEB");
    // The answer holds days 1 to 100: 101 bars lie up to the end time and the limit keeps the
    // newest 100. The pause lets it be delivered before the series is compared.
    ASSERT_TRUE(waitFor([&] { return historyRequests().filter("KLINEB").size() == 1; }))
        << historyRequests().join("; ").toStdString();
    QTest::qWait(100);
    EXPECT_EQ(TimesOf(KLineSourceOf(cell)), expected);
}

} // namespace
} // namespace MultiChartTesting
