#include "MinuteFeedWorld.h"

#include "CBasePositionCostObserver.h"
#include "CGlobalVar.h"
#include "CMarketTime.h"
#include "CostLineSupport.h"
#include "CPositionCostCenter.h"
#include "CPositionCostObserver.h"
#include "CQuoteCenterAPI.h"
#include "CRequestObj.h"
#include "QuoteApiLoopback.h"
#include "VornQtUIComponentMinuteTrend.h"
#include "VornQtUIComponentMinuteTrendDataSource.h"

#include <QCoreApplication>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

// Stands an observer in for the one the account kind would pick.
struct CPositionCostCenterAccess
{
    static void Set(CBasePositionCostObserver* observer) { CPositionCostCenter::GetInstance()->m_observer = observer; }
};

namespace StockDetailTest {
namespace {

using BridgeTesting::DayMinutes;
using BridgeTesting::MinuteBody;
using BridgeTesting::MinuteOf;

QList<qint64> Times(qint64 day, const std::vector<int>& minutes)
{
    QList<qint64> times;
    for (const int n : minutes)
        times << MinuteOf(day, n);
    return times;
}

std::vector<ServerMinute> Minutes(const std::vector<int>& minutes, double price = 10)
{
    std::vector<ServerMinute> list;
    for (const int n : minutes)
        list.push_back({kToday, MinuteOf(kToday, n), price + n / 100.0, 100 * (n + 1), 0});
    return list;
}

// A reply's first minute decides what it replaces: a repeat of the newest minute replaces
// it, a restart replaces everything from its first minute on.
TEST_F(MinuteFeedWorld, MinuteRepliesMergeFromTheirFirstMinuteOn)
{
    struct Case
    {
        const char* code;
        std::vector<std::vector<int>> replies;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"00701", {{0, 1, 2}, {3}, {4}}, {0, 1, 2, 3, 4}},
        {"00702", {{0, 1, 2}, {2}}, {0, 1, 2}},               // the newest minute again
        {"00703", {{0, 1, 2, 3, 4}, {1, 2}}, {0, 1, 2}},      // a restart from an earlier minute
        {"00704", {{0, 1, 2}, {5, 6}, {4}}, {0, 1, 2, 4}},    // a late reply for an earlier minute
        {"00705", {{0, 1}, {}, {2}}, {0, 1, 2}},              // an empty reply changes nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Select("HKSE", c.code);
        for (const auto& reply : c.replies)
            Push(vexaproto::Msg_Quotation_ReqMin, c.code, vexaproto::Msg_Quotation_RspMin, MinuteBody(Minutes(reply)));
        Barrier();
        EXPECT_EQ(CurrentTimes(), Times(kToday, c.expected));
        EXPECT_EQ(window->GetMinuteChart()->GetDataSource(), feeder->GetDataSource());
    }
}

// The legend and the end of the line show the current minute, which each snapshot of its
// day brings up to date between the minute's own pushes; a snapshot of a later minute waits
// for that minute's push.
TEST_F(MinuteFeedWorld, SnapshotsBringTheCurrentMinuteUpToDate)
{
    Select("HKSE", "00791");
    Push(vexaproto::Msg_Quotation_ReqMin, "00791", vexaproto::Msg_Quotation_RspMin, MinuteBody(Minutes({0, 1, 2})));
    Barrier();
    const auto snapshot = [](double last, qint64 time, qint64 volume) {
        quote::ResponseDyna body = BridgeTesting::DynaBody(last, 10.8, 9.9, volume, volume * last);
        body.mutable_dynadata(0)->set_tradingday(kToday);
        body.mutable_dynadata(0)->set_time(time);
        Push(vexaproto::Msg_Quotation_ReqDyna, "00791", vexaproto::Msg_Quotation_RspDyna, body);
    };
    const auto current = [this] { return feeder->GetDataSource()->minuteData.currentItems.back(); };
    snapshot(10.5, MinuteOf(kToday, 2) + 30, 5000);
    Barrier();
    EXPECT_EQ(CurrentTimes(), Times(kToday, {0, 1, 2}));
    EXPECT_EQ(current().price, 10.5);
    EXPECT_EQ(current().volume, 5000);
    EXPECT_DOUBLE_EQ(current().GetAveragePrice(0), 10.5);
    EXPECT_EQ(window->GetMinuteChart()->GetDataSource(), feeder->GetDataSource());

    snapshot(10.7, MinuteOf(kToday, 3) + 5, 5200);
    Barrier();
    EXPECT_EQ(current().price, 10.5) << "a later minute's snapshot";
    snapshot(10.1, MinuteOf(kToday, 1) + 59, 4900);
    Barrier();
    EXPECT_EQ(current().price, 10.5) << "an earlier minute's snapshot";
    EXPECT_EQ(current().volume, 5000);
    Push(vexaproto::Msg_Quotation_ReqMin, "00791", vexaproto::Msg_Quotation_RspMin,
         MinuteBody({{kToday, MinuteOf(kToday, 3), 10.7, 5200, 5200 * 10.7}}));
    Barrier();
    EXPECT_EQ(CurrentTimes(), Times(kToday, {0, 1, 2, 3}));
    EXPECT_EQ(current().price, 10.7);
}

// Minutes of a new trading day never join the day before, whether its statistics or its
// first minutes come first; the earlier days are asked for again before the new day.
TEST_F(MinuteFeedWorld, ANewTradingDayStartsANewDayOfMinutes)
{
    const qint64 next = kToday + kDay;
    struct Case
    {
        const char* code;
        bool statisticsFirst;
    };
    for (const Case& c : {Case{"00781", true}, Case{"00782", false}}) {
        SCOPED_TRACE(c.code);
        ServeEarlierDays(2, 0);
        Select("HKSE", c.code);
        Push(vexaproto::Msg_Quotation_ReqMin, c.code, vexaproto::Msg_Quotation_RspMin,
             MinuteBody(DayMinutes(kToday, kMinutesPerDay)));
        feeder->GetEarlierHisMin();
        ASSERT_TRUE(WaitFor([&] { return HistoryDays().size() == 2; }));
        ASSERT_EQ(CurrentTimes().size(), kMinutesPerDay);

        const auto statistics = [&] {
            Push(vexaproto::Msg_Quotation_ReqStatistics, c.code, vexaproto::Msg_Quotation_RspStatistics,
                 BridgeTesting::StatisticsBody(next, 10.5));
        };
        const auto minutes = [&] {
            Push(vexaproto::Msg_Quotation_ReqMin, c.code, vexaproto::Msg_Quotation_RspMin,
                 MinuteBody(DayMinutes(next, 2, 10.5)));
        };
        if (c.statisticsFirst) {
            statistics();
            Barrier();
            EXPECT_TRUE(CurrentTimes().isEmpty()) << "yesterday's minutes are gone with the new day";
            minutes();
        } else {
            minutes();
            Barrier();
            EXPECT_EQ(CurrentTimes(), Times(next, {0, 1}));
            statistics();
        }
        Barrier();
        EXPECT_EQ(CurrentTimes(), Times(next, {0, 1}));
        EXPECT_EQ(feeder->GetDataSource()->dynamicData.tradingDay, next);
        EXPECT_EQ(window->GetMinuteChart()->GetDataSource(), feeder->GetDataSource());
        EXPECT_TRUE(HistoryDays().isEmpty()) << "the days before the old day are not the days before the new one";
    }
}

// The day of the instrument shown before (a US day begins hours before a Hong Kong one) is
// no day of the next: its statistics arriving after its earlier days keep those days.
TEST_F(MinuteFeedWorld, TheInstrumentShownBeforeStartsNoNewDayOfTheNext)
{
    Select("NASDAQ", "MNUS");
    Push(vexaproto::Msg_Quotation_ReqStatistics, "MNUS", vexaproto::Msg_Quotation_RspStatistics,
         BridgeTesting::StatisticsBody(kToday - kDay, 10));
    Barrier();
    ASSERT_EQ(feeder->GetDataSource()->dynamicData.tradingDay, kToday - kDay);

    HoldStatistics("00751");
    ServeEarlierDays(2, 0);
    Select("HKSE", "00751");
    Push(vexaproto::Msg_Quotation_ReqMin, "00751", vexaproto::Msg_Quotation_RspMin,
         MinuteBody(DayMinutes(kToday, kMinutesPerDay)));
    feeder->GetEarlierHisMin();
    ASSERT_TRUE(WaitFor([&] { return HistoryDays().size() == 2; }));
    const int requests = HistoryLimits().size();

    Push(vexaproto::Msg_Quotation_ReqStatistics, "00751", vexaproto::Msg_Quotation_RspStatistics,
         BridgeTesting::StatisticsBody(kToday, 10));
    Barrier();
    EXPECT_EQ(feeder->GetDataSource()->dynamicData.tradingDay, kToday);
    EXPECT_EQ(HistoryDays(), (QList<qint64>{kToday - 2 * kDay, kToday - kDay}));
    EXPECT_EQ(CurrentTimes().size(), kMinutesPerDay);
    QCoreApplication::processEvents();
    EXPECT_EQ(HistoryLimits().size(), requests) << "the days held are fetched again";
}

// Answers that arrive in one event-loop turn are installed once, after it, and give the
// picture of one install of the final source.
TEST_F(MinuteFeedWorld, ABurstOfAnswersIsInstalledOnceAfterItsTurn)
{
    namespace Replies = Tavrel::DataModuleQt;
    Select("HKSE", "00771");
    VornQtUIComponentMinuteTrend* chart = window->GetMinuteChart();
    ASSERT_EQ(chart->GetDataSource(), feeder->GetDataSource());
    chart->SetDataSource(nullptr);
    VornQtQutoteDataCenterResponseInfo info;
    info.msgID = vexaproto::Msg_Quotation_RspMin;
    info.exchange = "HKSE";
    info.code = "00771";
    for (int n = 0; n < 60; ++n) {
        Replies::VornQtDataModuleQuoteResponseMinContent::Fields fields;
        fields.TradingDay = kToday;
        fields.Time = MinuteOf(kToday, n);
        fields.Price = 10 + (n % 7) / 50.0;
        fields.Volume = 100 * (n + 1);
        VornQtDataModuleQuoteResponseMin reply;
        reply.AddContentItem(new Replies::VornQtDataModuleQuoteResponseMinContent(fields));
        feeder->ReceiveSubscribeMin(&reply, info);
    }
    EXPECT_EQ(chart->GetDataSource(), nullptr) << "nothing is installed inside the turn";
    QCoreApplication::processEvents();
    ASSERT_EQ(chart->GetDataSource(), feeder->GetDataSource());
    EXPECT_EQ(CurrentTimes().size(), 60);

    CMinuteWindow once;
    once.resize(window->size());
    once.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&once));
    once.GetMinuteChart()->ChangeInstrument("HKSE", "00771");
    once.GetMinuteChart()->SetDataSource(feeder->GetDataSource());
    EXPECT_EQ(chart->grab().toImage(), once.GetMinuteChart()->grab().toImage());
    once.GetMinuteChart()->SetDataSource(nullptr);
}

TEST_F(MinuteFeedWorld, PreAndPostMarketRepliesAndOtherInstrumentsAreIgnored)
{
    Select("HKSE", "00711");
    Push(vexaproto::Msg_Quotation_ReqMin, "00711", vexaproto::Msg_Quotation_RspMin, MinuteBody(Minutes({0, 1})));
    Push(vexaproto::Msg_Quotation_ReqDyna, "00711", vexaproto::Msg_Quotation_RspDyna,
         BridgeTesting::DynaBody(10.2, 10.4, 9.8, 5000, 50500.9));
    Barrier();
    ASSERT_EQ(CurrentTimes(), Times(kToday, {0, 1}));
    const VornQtUIComponentMinuteTrendDataSource& source = *feeder->GetDataSource();
    EXPECT_EQ(source.dynamicData.latestPrice, 10.2);
    EXPECT_EQ(source.dynamicData.amount, 50500) << "the turnover is truncated";
    EXPECT_EQ(source.staticData.instrumentType, 2);
    EXPECT_EQ(source.staticData.priceDecimalCount, 3);
    EXPECT_EQ(source.staticData.tradeTimeList, (std::vector<long long>{930, 1200, 1300, 1600}));
    EXPECT_EQ(source.staticData.preClosePrice, 10);
    EXPECT_EQ(source.dynamicData.tradingDay, kToday);

    // Pre- and post-market answers on the same subscriptions.
    for (const int msgId : {vexaproto::Msg_Quotation_RspMinPre, vexaproto::Msg_Quotation_RspMinPost})
        Push(vexaproto::Msg_Quotation_ReqMin, "00711", msgId, MinuteBody(Minutes({2, 3})));
    for (const int msgId : {vexaproto::Msg_Quotation_RspDynaPre, vexaproto::Msg_Quotation_RspDynaPost})
        Push(vexaproto::Msg_Quotation_ReqDyna, "00711", msgId, BridgeTesting::DynaBody(11.5));
    // Another consumer's instrument on the same data center.
    center()->SubscribeMin("HKSE", "00712", Tavrel::DataModule::Quote::MinReqRegular, LLONG_MIN, LLONG_MIN,
                           LLONG_MIN, Tavrel::DataModule::Quote::FreqDefault);
    ASSERT_TRUE(quotes().waitFor([](const KestTest::QuoteRequest& r) { return r.instrument() == "00712"; }));
    Push(vexaproto::Msg_Quotation_ReqMin, "00712", vexaproto::Msg_Quotation_RspMin, MinuteBody(Minutes({2, 3})));
    Barrier();
    EXPECT_EQ(CurrentTimes(), Times(kToday, {0, 1}));
    EXPECT_EQ(source.dynamicData.latestPrice, 10.2);
    center()->UnsubscribeMin("HKSE", "00712", Tavrel::DataModule::Quote::MinReqRegular, LLONG_MIN, LLONG_MIN,
                             LLONG_MIN, Tavrel::DataModule::Quote::FreqDefault);
}

// Each answer holds every earlier day loaded so far; the feeder asks for one more while the
// days grow and the chart can show more, one request at a time.
TEST_F(MinuteFeedWorld, EarlierDaysGrowToTheChartsMostOneRequestAtATime)
{
    struct Case
    {
        const char* code;
        int serverDays;
        QList<qint64> limits;
        int shownDays;
    };
    const Case cases[] = {
        {"00721", 6, {-2, -3, -4, -5}, 4},
        {"00722", 2, {-2, -3, -4}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        ServeEarlierDays(c.serverDays, 150);
        history().clearRequests();
        Select("HKSE", c.code);
        Push(vexaproto::Msg_Quotation_ReqMin, c.code, vexaproto::Msg_Quotation_RspMin,
             MinuteBody(DayMinutes(kToday, kMinutesPerDay)));
        Barrier();
        VornQtUIComponentMinuteTrend* chart = window->GetMinuteChart();
        chart->SetMultiDayHistoryDayCount(4);
        // Every repaint while the days are missing asks again.
        ASSERT_TRUE(WaitFor([&] {
            chart->repaint();
            return !feeder->GetDataSource()->minuteData.historyItems.empty();
        }));
        QTest::qWait(400); // no further request follows the last answer

        EXPECT_EQ(HistoryLimits(), c.limits);
        QList<qint64> expected;
        for (int i = c.shownDays; i >= 1; --i)
            expected << kToday - i * kDay;
        EXPECT_EQ(HistoryDays(), expected);
        EXPECT_EQ(int(feeder->GetDataSource()->minuteData.historyItems.size()), c.shownDays * kMinutesPerDay);
    }
}

TEST_F(MinuteFeedWorld, EarlierDaysOutsideTheMultiDayViewAreKeptUntilTheNextInstall)
{
    ServeEarlierDays(2, 0);
    Select("HKSE", "00731");
    Push(vexaproto::Msg_Quotation_ReqMin, "00731", vexaproto::Msg_Quotation_RspMin, MinuteBody(Minutes({0, 1})));
    Barrier();
    VornQtUIComponentMinuteTrend* chart = window->GetMinuteChart();
    QSignalSpy asks(chart, &VornQtUIComponentMinuteTrend::Signal_Vorn_UIComponent_MinuteTrend_GetEarlierHisMin);
    // Asked for while the view is single-day (as when the view was left meanwhile).
    feeder->GetEarlierHisMin();
    ASSERT_TRUE(WaitFor([&] { return HistoryDays().size() == 2; }));
    EXPECT_FALSE(chart->IsMultiDay());
    // The stored days join the chart with the next install, and it then asks no more.
    chart->SetMultiDayHistoryDayCount(2);
    Push(vexaproto::Msg_Quotation_ReqMin, "00731", vexaproto::Msg_Quotation_RspMin, MinuteBody(Minutes({2})));
    Barrier();
    chart->repaint();
    asks.clear();
    const int requests = HistoryLimits().size();
    chart->repaint();
    EXPECT_EQ(asks.count(), 0);
    EXPECT_EQ(HistoryLimits().size(), requests);
}

// The feeder releases exactly what it subscribed; another holder of the same quotes (the
// handicap panel's request object) keeps getting them.
TEST_F(MinuteFeedWorld, SwitchingTheInstrumentReleasesExactlyTheFeedersSubscriptions)
{
    CRequestObj* handicap = GetQuoteAPI()->GetHandicapObj();
    ASSERT_NE(handicap, nullptr);
    auto isFeederKind = [](int msgId) {
        return msgId == vexaproto::Msg_Quotation_ReqStatic || msgId == vexaproto::Msg_Quotation_ReqStatistics
            || msgId == vexaproto::Msg_Quotation_ReqDyna || msgId == vexaproto::Msg_Quotation_ReqMin;
    };
    Select("NASDAQ", "MSFT");
    // The handicap registers in stages; its last stage brings kinds the feeder never asks.
    ASSERT_TRUE(quotes().waitFor([&](const KestTest::QuoteRequest& r) {
        return r.sub() == quote::SubOn && r.instrument() == "MSFT" && !isFeederKind(r.msgId);
    }));
    Barrier();
    const QList<KestTest::QuoteRequest> dynaSubscribes = quotes().requests([](const KestTest::QuoteRequest& r) {
        return r.msgId == vexaproto::Msg_Quotation_ReqDyna && r.sub() == quote::SubOn && r.instrument() == "MSFT";
    });
    ASSERT_FALSE(dynaSubscribes.isEmpty());
    const KestTest::QuoteRequest oldDyna = dynaSubscribes.last();
    auto held = [&](int msgId) {
        return quotes().liveSubscriptions(oldDyna.connectionId).value(QStringLiteral("%1:NASDAQ:MSFT:0").arg(msgId)) > 0;
    };
    ASSERT_TRUE(held(vexaproto::Msg_Quotation_ReqMin));
    ClearTrail();

    // The feeder moves on before the handicap does.
    feeder->ChangeInstrument(instrument_key("NASDAQ", "AAPL"));
    ASSERT_TRUE(quotes().waitFor([](const KestTest::QuoteRequest& r) {
        return r.msgId == vexaproto::Msg_Quotation_ReqMin && r.instrument() == "AAPL";
    }));
    Barrier();
    // Static data, statistics and the snapshot of MSFT stay with the handicap: no release
    // of them reaches the server.
    EXPECT_EQ(Trail(), (QStringList{"min- MSFT", "static+ AAPL", "statistics+ AAPL", "dyna+ AAPL", "min+ AAPL"}));

    QSignalSpy handicapDyna(handicap, &CRequestObj::quote_signal_dyna);
    const quote::ResponseDyna push = BridgeTesting::DynaBody(300.5);
    quotes().send(KestTest::QuoteTestServer::envelope(oldDyna.reqId, vexaproto::Msg_Quotation_RspDyna, &push),
                  oldDyna.connectionId);
    EXPECT_TRUE(handicapDyna.wait(5000));
    Barrier();
    EXPECT_NE(feeder->GetDataSource()->dynamicData.latestPrice, 300.5);

    // The page leaves the minute chart: the feeder releases the new set, once.
    ClearTrail();
    PageConf dayKLine;
    dayKLine.pageType = 1;
    dayKLine.period = 6;
    CStepManager::GetInstance()->GoStep(dayKLine);
    feeder->OnStepChange(dayKLine);
    feeder->OnStepChange(dayKLine);
    Barrier();
    EXPECT_EQ(Trail(), (QStringList{"static- AAPL", "statistics- AAPL", "dyna- AAPL", "min- AAPL"}));
    EXPECT_FALSE(feeder->IsSubscribed());
}

TEST_F(MinuteFeedWorld, AnInstrumentChangeOnAKLinePeriodWaitsForTheMinuteChart)
{
    Select("HKSE", "00741");
    PageConf dayKLine;
    dayKLine.pageType = 1;
    dayKLine.period = 6;
    CStepManager::GetInstance()->GoStep(dayKLine);
    ClearTrail();
    feeder->ChangeInstrument(instrument_key("HKSE", "00742"));
    Barrier();
    // The handicap still holds the rest of 00741; nothing of 00742 is asked yet.
    EXPECT_EQ(Trail(), QStringList{"min- 00741"});
    EXPECT_FALSE(feeder->IsSubscribed());

    PageConf minute;
    minute.pageType = 1;
    minute.period = 0;
    CStepManager::GetInstance()->GoStep(minute);
    feeder->OnStepChange(minute);
    Barrier();
    EXPECT_TRUE(feeder->IsSubscribed());
    EXPECT_EQ(window->GetMinuteChart()->GetCurrentInstrumentCode(), "00742");
    EXPECT_TRUE(Trail().contains("min+ 00742"));
}

TEST_F(MinuteFeedWorld, TheAverageLineIsOffForMainlandIndicesAndSomeKinds)
{
    struct Case
    {
        const char* market;
        const char* code;
        EInstrumentType kind;
        bool shown;
    };
    const Case cases[] = {
        {"SH", "000001", INSTRUMENT_OTHER, false},  {"sh", "000001", INSTRUMENT_SHA, false},
        {"SZ", "399001", INSTRUMENT_OTHER, false},  {"SZ", "399006", INSTRUMENT_OTHER, false},
        {"SZ", "000001", INSTRUMENT_SZA, true},     {"HKSE", "00700", INSTRUMENT_HK, true},
        {"NASDAQ", "AAPL", INSTRUMENT_US, true},    {"X", "A", INSTRUMENT_UNUSED, false},
        {"USSECTOR", "S1", INSTRUMENT_SECTOR, false}, {"HKFE", "HSI", INSTRUMENT_FUTURES, false},
    };
    VornQtUIComponentMinuteTrend* chart = window->GetMinuteChart();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.market) + "." + c.code);
        emit CGlobalVar::GetInstance()->Signal_ChangeMarketEnum(c.kind);
        feeder->ChangeInstrument(instrument_key(c.market, c.code));
        EXPECT_EQ(chart->appearance.infoArea.showAverageLine, c.shown);
        EXPECT_EQ(chart->appearance.crossLine.showAverageMarker, c.shown);
    }
}

// The chart reads the shown instrument's times on its market's clock: New York for AAPL, UTC+8
// for Hong Kong and the mainland, whatever the machine's zone.
TEST_F(MinuteFeedWorld, TheChartsClockIsTheShownMarkets)
{
    const struct
    {
        const char* exchange;
        const char* code;
        CMarketTime::Zone zone;
    } cases[] = {
        {"NASDAQ", "AAPL", CMarketTime::Zone::NewYork},
        {"HKSE", "00700", CMarketTime::Zone::China},
        {"SH", "600000", CMarketTime::Zone::China},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        Select(c.exchange, c.code);
        EXPECT_EQ(feeder->GetDataSource()->staticData.timeZone, CMarketTime::TimeZone(c.zone));
    }
}

// An observer that answers with a fixed cost.
class FixedCostObserver : public CBasePositionCostObserver
{
public:
    void RequestData() override
    {
        ++requests;
        if (cost > 0)
            QMetaObject::invokeMethod(this, [this] { emit SigUpdatePositionCost(cost); }, Qt::QueuedConnection);
    }
    int requests = 0;
    double cost = 0;
};

TEST_F(MinuteFeedWorld, ThePositionCostLineComesFromTheCentersObserver)
{
    ASSERT_EQ(CPositionCostCenter::GetInstance()->GetPositionCostObserver(), nullptr)
        << "no account is logged in";
    Select("HKSE", "00751");
    Push(vexaproto::Msg_Quotation_ReqMin, "00751", vexaproto::Msg_Quotation_RspMin,
         MinuteBody(DayMinutes(kToday, kMinutesPerDay)));
    Barrier();
    EXPECT_FALSE(feeder->GetDataSource()->hasPositionCost);
    EXPECT_EQ(CostRows(window->GetMinuteChart()), 0);

    FixedCostObserver observer;
    observer.cost = 10.1;
    CPositionCostCenterAccess::Set(&observer);
    feeder.reset();
    feeder = std::make_unique<CMinRequest>();
    feeder->SetChart(window->GetMinuteChart());
    Select("HKSE", "00752");
    EXPECT_EQ(observer.requests, 1);
    Push(vexaproto::Msg_Quotation_ReqMin, "00752", vexaproto::Msg_Quotation_RspMin,
         MinuteBody(DayMinutes(kToday, kMinutesPerDay)));
    Barrier();
    EXPECT_TRUE(feeder->GetDataSource()->hasPositionCost);
    EXPECT_EQ(feeder->GetDataSource()->positionCost, 10.1);
    EXPECT_GE(CostRows(window->GetMinuteChart()), 1);

    // A step change alone keeps the line and asks nothing; a cost while a K-line period is
    // shown is not this feeder's.
    PageConf minute;
    minute.pageType = 1;
    minute.period = 0;
    feeder->OnStepChange(minute);
    EXPECT_EQ(observer.requests, 1);
    PageConf dayKLine = minute;
    dayKLine.period = 6;
    CStepManager::GetInstance()->GoStep(dayKLine);
    emit observer.SigUpdatePositionCost(12.5);
    EXPECT_EQ(feeder->GetDataSource()->positionCost, 10.1);
    CStepManager::GetInstance()->GoStep(minute);

    // A new instrument clears the line and asks again.
    observer.cost = 0;
    Select("HKSE", "00753");
    EXPECT_EQ(observer.requests, 2);
    EXPECT_FALSE(feeder->GetDataSource()->hasPositionCost);
    CPositionCostCenterAccess::Set(nullptr);
    feeder.reset();
}

// The standard account's real observer against its portfolio: the minute chart draws the
// line at the average cost of the shown instrument's position, filed under its five-digit code.
TEST_F(MinuteFeedWorld, TheObserversAverageCostReachesTheMinuteChart)
{
    ServePortfolio(QuoteCenterTest::QuoteApiLoopback::Instance().web(),
                   QJsonArray{QJsonObject{{"symbol", "0754"}, {"exchange", "HKEX"}, {"avg_cost", "1"}},
                              QJsonObject{{"symbol", "00754"}, {"exchange", "HKEX"}, {"avg_cost", "10.1"}}});
    CPositionCostObserver observer;
    CPositionCostCenterAccess::Set(&observer);
    feeder.reset();
    feeder = std::make_unique<CMinRequest>();
    feeder->SetChart(window->GetMinuteChart());
    Select("HKSE", "0754");
    Push(vexaproto::Msg_Quotation_ReqMin, "0754", vexaproto::Msg_Quotation_RspMin,
         MinuteBody(DayMinutes(kToday, kMinutesPerDay)));
    Barrier();
    EXPECT_TRUE(WaitFor([&] { return feeder->GetDataSource()->hasPositionCost; }));
    EXPECT_EQ(feeder->GetDataSource()->positionCost, 10.1);
    EXPECT_TRUE(WaitFor([&] { return CostRows(window->GetMinuteChart()) >= 1; }));
    CPositionCostCenterAccess::Set(nullptr);
    feeder.reset();
}

} // namespace
} // namespace StockDetailTest
