/*
 * Exercises a live bridge that feeds a minute chart from a quote data center, and watches it from
 * both ends: the subscriptions that reach the test server, and the data source the bridge fills
 * for the chart. The usual path is to connect or restart the center, make a bridge, act on it or
 * push replies from the server, and call barrier() before looking at the result. Chart, center,
 * server and bridge belong to the fixture and are shared by the rows of a table, so a row clears
 * or rebuilds what the row before left behind. The closing test needs no server and covers bridges
 * that have nothing to work with.
 */
#include "BridgeFixture.h"

#include "LogRecorder.h"

#include <QObject>

#include <functional>

using namespace BridgeTesting;

namespace {

// Builds the expected form of a trail: a space and the code are appended to each kind, so "min1+"
// with "00700" becomes "min1+ 00700". The order is kept, and an empty list stays empty.
QStringList withCode(const QStringList& kinds, const QString& code)
{
    QStringList out;
    for (const QString& kind : kinds)
        out << kind + " " + code;
    return out;
}

} // namespace

// The expected trails are built from each row's set, with "+" for a subscription and "-" for a
// release. They are compared as ordered lists, so the releases must come in the same order as the
// subscriptions, not in reverse, and a repeated entry fails the test.
TEST_F(BridgeTest, EachSessionSubscribesItsSetInOrderAndReleasesExactlyThatOnce)
{
    struct Case
    {
        VornQtBridgeMinuteType type;
        QStringList set;
    };
    // Intraday is the only session that holds statistics. Pre- and post-market take static data
    // and the regular snapshot dyna1 as well, and add a snapshot and a minute line of their own.
    const Case cases[] = {
        {VornQtBridgeMinuteType_Intraday, {"statistics", "static", "dyna1", "min1"}},
        {VornQtBridgeMinuteType_PreMarket, {"static", "dyna1", "dyna2", "min2"}},
        {VornQtBridgeMinuteType_PostMarket, {"static", "dyna1", "dyna3", "min3"}},
    };
    connectCenter();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        QStringList subscribed;
        QStringList released;
        for (const QString& kind : c.set) {
            subscribed << kind + "+";
            released << kind + "-";
        }
        // Without this the releases of the previous round would still be in the trail, and the
        // check that a new bridge is inert would fail.
        clearTrail();
        bridge = makeBridge(c.type);
        barrier();
        EXPECT_TRUE(trail().isEmpty()); // inert until asked

        bridge->Subscribe();
        bridge->Subscribe(); // the set is held already
        barrier();
        EXPECT_EQ(trail(), withCode(subscribed, "00700"));
        // The minute line goes out without time bounds.
        const QList<QuoteRequest> minutes = server.requests([](const QuoteRequest& r) {
            return r.msgId == vexaproto::Msg_Quotation_ReqMin || r.msgId == vexaproto::Msg_Quotation_ReqMinPre
                || r.msgId == vexaproto::Msg_Quotation_ReqMinPost;
        });
        ASSERT_EQ(minutes.size(), 1);
        for (const char* bound : {"Begintime", "Endtime", "Limits"})
            EXPECT_EQ(minutes[0].number(bound), QuoteRequest::kAbsent) << bound;

        clearTrail();
        // The second Unsubscribe() and the destructor both find the set released already. The
        // trail is read after all three steps and may hold one release for each kind.
        bridge->Unsubscribe();
        bridge->Unsubscribe();
        bridge.reset();
        barrier();
        EXPECT_EQ(trail(), withCode(released, "00700"));
    }
}

// Takes a single bridge through a chain of changes. Each step starts from the session and
// instrument the step before ended with, so a row can't be moved or removed without adapting the
// trail of the next.
TEST_F(BridgeTest, ChangingSessionOrInstrumentMovesTheHeldSet)
{
    connectCenter();
    bridge = makeBridge(VornQtBridgeMinuteType_Intraday);
    // The bridge was never subscribed, yet the change subscribes the new set by itself. No
    // releases are expected, because the intraday set was not held.
    bridge->ChangeMinuteType(VornQtBridgeMinuteType_PreMarket);
    barrier();
    EXPECT_EQ(trail(), withCode({"static+", "dyna1+", "dyna2+", "min2+"}, "00700"));
    // Pre-market has the multi-day view off and draws the day high in the head. The end of the
    // test checks the opposite once the chain is back at intraday.
    EXPECT_FALSE(chart->multiDayEnabled);
    EXPECT_TRUE(bridge->drawHigh);

    struct Step
    {
        const char* name;
        std::function<void(VornQtBridgeDataAndMinuteUI&)> change;
        QStringList trail;
        VornQtBridgeMinuteType type;
        const char* code;
    };
    // A change releases the whole old set before it subscribes the new one, including static and
    // dyna1, which both sets contain: pre- to post-market gives four releases, then four
    // subscriptions. Rows with an empty trail must leave everything alone: the one-day kind leaves
    // the type at post-market, and an empty code leaves 00005 in place.
    const Step steps[] = {
        {"the same session", [](auto& b) { b.ChangeMinuteType(VornQtBridgeMinuteType_PreMarket); }, {},
         VornQtBridgeMinuteType_PreMarket, "00700"},
        {"pre- to post-market",
         [](auto& b) { b.ChangeMinuteType(VornQtBridgeMinuteType_PostMarket); },
         withCode({"static-", "dyna1-", "dyna2-", "min2-", "static+", "dyna1+", "dyna3+", "min3+"}, "00700"),
         VornQtBridgeMinuteType_PostMarket, "00700"},
        {"the one-day kind is refused", [](auto& b) { b.ChangeMinuteType(VornQtBridgeMinuteType_OneDay); }, {},
         VornQtBridgeMinuteType_PostMarket, "00700"},
        {"another instrument",
         [](auto& b) { b.ChangeInstrument("HKSE", "00005"); },
         withCode({"static-", "dyna1-", "dyna3-", "min3-"}, "00700")
             + withCode({"static+", "dyna1+", "dyna3+", "min3+"}, "00005"),
         VornQtBridgeMinuteType_PostMarket, "00005"},
        {"an empty code", [](auto& b) { b.ChangeInstrument("HKSE", ""); }, {}, VornQtBridgeMinuteType_PostMarket,
         "00005"},
        {"instrument and session at once",
         [](auto& b) { b.ChangeMinuteInfo("HKSE", "00700", VornQtBridgeMinuteType_Intraday); },
         withCode({"static-", "dyna1-", "dyna3-", "min3-"}, "00005")
             + withCode({"statistics+", "static+", "dyna1+", "min1+"}, "00700"),
         VornQtBridgeMinuteType_Intraday, "00700"},
        {"nothing differs", [](auto& b) { b.ChangeMinuteInfo("HKSE", "00700", VornQtBridgeMinuteType_Intraday); },
         {}, VornQtBridgeMinuteType_Intraday, "00700"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        clearTrail();
        step.change(*bridge);
        barrier();
        EXPECT_EQ(trail(), step.trail);
        EXPECT_EQ(bridge->GetMinuteType(), step.type);
        // The code is read from the chart, not from the bridge, so a step that moved the
        // subscriptions but left the chart on the old instrument would fail here.
        EXPECT_EQ(chart->GetCurrentInstrumentCode(), step.code);
    }
    // Intraday: the multi-day view is on and the head shows no day high and low.
    EXPECT_TRUE(chart->multiDayEnabled);
    EXPECT_TRUE(chart->includeDayHighLow);
    EXPECT_FALSE(bridge->drawHigh);
    EXPECT_FALSE(bridge->drawLow);
}

// The center serves several holders of one subscription, and the server hears of a release only
// when the last holder lets go. The consumer holds dyna1 and static, and the bridge holds
// statistics, static, dyna1 and min1. When the bridge goes, only statistics and min1 may be
// released, and two subscriptions stay live. Both orders of destruction must give this result.
TEST_F(BridgeTest, AnotherConsumerOfTheInstrumentKeepsItsFeedWhenTheBridgeGoes)
{
    for (const bool chartFirst : {false, true}) {
        SCOPED_TRACE(chartFirst ? "chart destroyed first" : "bridge destroyed first");
        // The consumer's two subscriptions are not released by the test, so each round begins with
        // a restarted center.
        restartCenter();
        // The other consumer: the regular snapshot and the static data of the instrument.
        QList<double> seen;
        // The consumer is the context object of the connection. It is declared after the list the
        // lambda writes to and so is destroyed before it, which ends the connection while the list
        // still exists.
        QObject consumer;
        QObject::connect(center.get(), &VornQtQuoteDataCenter::Signal_Vorn_QuoteDataCenter_ReceiveSubscribeDyna,
                         &consumer,
                         [&](VornQtDataModuleQuoteResponseDyna* reply, const VornQtQutoteDataCenterResponseInfo& info) {
                             for (auto* item : reply->GetResponseContentList())
                                 if (info.code == "00700")
                                     seen << static_cast<Tavrel::DataModuleQt::VornQtDataModuleQuoteResponseDynaContent*>(
                                                 item)->GetLastPrice();
                         });
        // These come before the bridge subscribes, so the bridge is the second holder of both
        // kinds and causes no new holder-free moment when it leaves.
        center->SubscribeDyna("HKSE", "00700", Quote::DynaReqRegular, Quote::FreqDefault);
        center->SubscribeStatic("HKSE", "00700");

        bridge = makeBridge(VornQtBridgeMinuteType_Intraday);
        bridge->Subscribe();
        barrier();
        if (chartFirst)
            chart.reset();
        bridge.reset();
        barrier();
        // Only what nobody else holds is dropped at the server.
        EXPECT_EQ(trail().filter("-"), withCode({"statistics-", "min1-"}, "00700"));
        // Live subscriptions are kept by connection. The last request tells which connection is
        // the current one.
        const int connection = server.requests().last().connectionId;
        const QMap<QString, int> live = server.liveSubscriptions(connection);
        EXPECT_EQ(live.size(), 2) << QStringList(live.keys()).join(", ").toStdString();

        // The server's list alone doesn't prove that data still flows. A price pushed after the
        // bridge is gone must still reach the consumer, and delivery is asynchronous, hence the
        // wait.
        push(vexaproto::Msg_Quotation_ReqDyna, "00700", vexaproto::Msg_Quotation_RspDyna, DynaBody(10.25));
        ASSERT_TRUE(waitFor([&] { return seen.contains(10.25); }));
    }
}

// Each row starts a bridge on a restarted center, pushes a series of replies in order, and
// compares the resulting data source with the expected minutes, latest price and reference price.
TEST_F(BridgeTest, RepliesAreTakenByInstrumentSessionAndMessage)
{
    using Body = std::shared_ptr<const google::protobuf::Message>;
    // A push travels by an existing subscription: request and code say which one, while reply and
    // body are the answer sent along it. The body is held by pointer because the protobuf Message
    // type is abstract and can't be stored by value.
    struct Push
    {
        int request;
        std::string code;
        int reply;
        Body body;
    };
    auto minutes = [](std::vector<ServerMinute> m) { return Body(new quote::ResponseMin(MinuteBody(m))); };
    auto dyna = [](double last) { return Body(new quote::ResponseDyna(DynaBody(last, last + 0.2, last - 0.2))); };
    auto statistics = [](qint64 day) { return Body(new quote::ResponseStatistics(StatisticsBody(day, 9.5))); };
    // Minutes are counted from zero at the opening, so minute(2, 10.2) is the third minute of the
    // day, 09:32. A push belongs to today unless another day is given.
    auto minute = [](int n, double price, qint64 day = kToday) { return ServerMinute{day, MinuteOf(day, n), price}; };
    const int reqMin = vexaproto::Msg_Quotation_ReqMin;
    const int rspMin = vexaproto::Msg_Quotation_RspMin;
    const int reqDyna = vexaproto::Msg_Quotation_ReqDyna;
    const int rspDyna = vexaproto::Msg_Quotation_RspDyna;
    const int reqStatistics = vexaproto::Msg_Quotation_ReqStatistics;
    const int rspStatistics = vexaproto::Msg_Quotation_RspStatistics;

    struct Case
    {
        const char* name;
        VornQtBridgeMinuteType type;
        QList<Push> pushes;
        QList<double> prices; // of the current minutes, one per minute from 09:30
        // Zero means that no snapshot of the bridge's own session arrived.
        double latest;
        // Intraday takes this from the statistics, pre- and post-market from the last price of the
        // regular snapshot. In the pre-market row dyna(10.5) therefore gives the reference 10.5,
        // and the pre-market snapshot gives the latest price 10.7. Zero means it was not set.
        double reference;
    };
    // The minute rows follow one rule: a push replaces everything from its first minute on. After
    // minutes 0 to 3, a push of minute 1 at 9 leaves 10 and 9. A push of minute 2 at 12 replaces
    // just the last of three, and minute 3 is then appended. The trading day matters too: the
    // first statistics only set it, and a later day clears the minutes. A snapshot updates the
    // last minute, here 10.1 to 10.4, but creates none where there are no minutes.
    const Case cases[] = {
        {"a whole day so far replaces the stored tail",
         VornQtBridgeMinuteType_Intraday,
         {{reqMin, "00700", rspMin, minutes({minute(0, 10), minute(1, 10.1), minute(2, 10.2)})},
          {reqMin, "00700", rspMin,
           minutes({minute(0, 11), minute(1, 11.1), minute(2, 11.2), minute(3, 11.3), minute(4, 11.4)})}},
         {11, 11.1, 11.2, 11.3, 11.4}, 0, 0},
        {"the newest minute replaces the last and the next one follows",
         VornQtBridgeMinuteType_Intraday,
         {{reqMin, "00700", rspMin, minutes({minute(0, 10), minute(1, 10.1), minute(2, 10.2)})},
          {reqMin, "00700", rspMin, minutes({minute(2, 12)})},
          {reqMin, "00700", rspMin, minutes({minute(3, 13)})}},
         {10, 10.1, 12, 13}, 0, 0},
        {"an earlier minute drops every later one",
         VornQtBridgeMinuteType_Intraday,
         {{reqMin, "00700", rspMin, minutes({minute(0, 10), minute(1, 10.1), minute(2, 10.2), minute(3, 10.3)})},
          {reqMin, "00700", rspMin, minutes({minute(1, 9)})}},
         {10, 9}, 0, 0},
        {"another instrument's minutes and snapshots are ignored",
         VornQtBridgeMinuteType_Intraday,
         {{reqMin, "00005", rspMin, minutes({minute(0, 50)})}, {reqDyna, "00005", rspDyna, dyna(50)}},
         {}, 0, 0},
        {"another session's minutes and snapshots are ignored",
         VornQtBridgeMinuteType_Intraday,
         {{vexaproto::Msg_Quotation_ReqMinPre, "00700", vexaproto::Msg_Quotation_RspMinPre, minutes({minute(0, 9)})},
          {vexaproto::Msg_Quotation_ReqDynaPre, "00700", vexaproto::Msg_Quotation_RspDynaPre, dyna(9)}},
         {}, 0, 0},
        {"the intraday snapshot sets the latest data",
         VornQtBridgeMinuteType_Intraday, {{reqDyna, "00700", rspDyna, dyna(10.4)}}, {}, 10.4, 0},
        {"a snapshot of the day brings the current minute up to date",
         VornQtBridgeMinuteType_Intraday,
         {{reqStatistics, "00700", rspStatistics, statistics(kToday)},
          {reqMin, "00700", rspMin, minutes({minute(0, 10), minute(1, 10.1)})},
          {reqDyna, "00700", rspDyna, dyna(10.4)}},
         {10, 10.4}, 10.4, 9.5},
        {"the first statistics keep the minutes, a later trading day clears them",
         VornQtBridgeMinuteType_Intraday,
         {{reqMin, "00700", rspMin, minutes({minute(0, 10), minute(1, 10.1)})},
          {reqStatistics, "00700", rspStatistics, statistics(kToday)},
          {reqMin, "00700", rspMin, minutes({minute(2, 10.2)})},
          {reqStatistics, "00700", rspStatistics, statistics(kToday + kDay)}},
         {}, 0, 9.5},
        {"statistics of the same day keep the minutes",
         VornQtBridgeMinuteType_Intraday,
         {{reqStatistics, "00700", rspStatistics, statistics(kToday)},
          {reqMin, "00700", rspMin, minutes({minute(0, 10), minute(1, 10.1)})},
          {reqStatistics, "00700", rspStatistics, statistics(kToday)}},
         {10, 10.1}, 0, 9.5},
        {"minutes of a later day start the day afresh",
         VornQtBridgeMinuteType_Intraday,
         {{reqMin, "00700", rspMin, minutes({minute(0, 10), minute(1, 10.1)})},
          {reqMin, "00700", rspMin, minutes({minute(0, 11, kToday + kDay)})}},
         {11}, 0, 0},
        {"pre-market: the regular snapshot gives the reference, the pre-market one the latest data",
         VornQtBridgeMinuteType_PreMarket,
         {{reqDyna, "00700", rspDyna, dyna(10.5)},
          {vexaproto::Msg_Quotation_ReqDynaPre, "00700", vexaproto::Msg_Quotation_RspDynaPre, dyna(10.7)},
          {vexaproto::Msg_Quotation_ReqMinPre, "00700", vexaproto::Msg_Quotation_RspMinPre, minutes({minute(0, 10.6)})},
          {reqMin, "00700", rspMin, minutes({minute(1, 20)})}},
         {10.6}, 10.7, 10.5},
        {"post-market: the same with the post-market snapshot; statistics change nothing",
         VornQtBridgeMinuteType_PostMarket,
         {{reqDyna, "00700", rspDyna, dyna(10.5)},
          {vexaproto::Msg_Quotation_ReqDynaPost, "00700", vexaproto::Msg_Quotation_RspDynaPost, dyna(10.3)},
          {reqStatistics, "00700", rspStatistics, statistics(kToday)}},
         {}, 10.3, 10.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restartCenter();
        // Other consumers, so that every kind pushed has a subscription to come by.
        center->SubscribeMin("HKSE", "00005", Quote::MinReqRegular, LLONG_MIN, LLONG_MIN, LLONG_MIN, Quote::FreqDefault);
        center->SubscribeDyna("HKSE", "00005", Quote::DynaReqRegular, Quote::FreqDefault);
        center->SubscribeStatistics("HKSE", "00700");
        center->SubscribeDyna("HKSE", "00700", Quote::DynaReqRegular, Quote::FreqDefault);
        // The regular minutes are held here even for the pre-market row. Its last push, minute 1
        // at 20, thus gets as far as the center, and it is the bridge that must ignore it.
        for (const auto session : {Quote::MinReqPreMarket, Quote::MinReqRegular})
            center->SubscribeMin("HKSE", "00700", session, LLONG_MIN, LLONG_MIN, LLONG_MIN, Quote::FreqDefault);
        center->SubscribeDyna("HKSE", "00700", Quote::DynaReqPreMarket, Quote::FreqDefault);
        bridge = makeBridge(VornQtBridgeMinuteType_Intraday);
        // ChangeMinuteType() subscribes the new session's set itself, so only the intraday rows
        // need a call to Subscribe().
        if (c.type == VornQtBridgeMinuteType_Intraday)
            bridge->Subscribe();
        else
            bridge->ChangeMinuteType(c.type);
        // The subscriptions must have reached the server before anything is pushed, since a push
        // needs one to travel by.
        barrier();
        for (const Push& p : c.pushes)
            push(p.request, p.code, p.reply, *p.body);
        barrier();

        const VornQtUIComponentMinuteTrendDataSource& s = *bridge->dataSource;
        QList<double> prices;
        QList<qint64> times;
        for (const auto& item : s.minuteData.currentItems) {
            prices << item.price;
            times << item.time;
        }
        EXPECT_EQ(prices, c.prices);
        // Only the time of day is compared, because one row ends with minutes of the following
        // day. The expected minutes have no gaps, so the index is also the number of the minute.
        for (int n = 0; n < times.size(); ++n)
            EXPECT_EQ(times[n] % kDay, MinuteOf(kToday, n) % kDay);
        EXPECT_TRUE(s.minuteData.historyItems.empty());
        EXPECT_DOUBLE_EQ(s.dynamicData.latestPrice, c.latest);
        EXPECT_DOUBLE_EQ(s.staticData.preClosePrice, c.reference);
        EXPECT_DOUBLE_EQ(s.staticData.preSettlementPrice, c.reference);
        // Whatever came for the chart's instrument was handed to the chart.
        EXPECT_EQ(chart->GetDataSource(), bridge->dataSource.get());
    }
}

// The same static reply yields different trading periods depending on the bridge's session. The
// list is read in pairs of start and end, so intraday has two periods, 930 to 1200 and 1300 to
// 1600, and the other sessions have one each.
TEST_F(BridgeTest, StaticDataGivesTheSessionsTradingPeriods)
{
    connectCenter();
    struct Case
    {
        VornQtBridgeMinuteType type;
        std::vector<long long> periods;
    };
    const Case cases[] = {
        {VornQtBridgeMinuteType_Intraday, {930, 1200, 1300, 1600}},
        {VornQtBridgeMinuteType_PreMarket, {400, 930}},
        {VornQtBridgeMinuteType_PostMarket, {1600, 2000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // From the second round on, the new bridge is built before the assignment destroys the old
        // one, so for a moment two bridges share the chart and the center.
        bridge = makeBridge(VornQtBridgeMinuteType_Intraday);
        bridge->ChangeMinuteInfo("HKSE", "00700", c.type);
        // In the intraday row ChangeMinuteInfo() is given what the bridge already has, so the set
        // has to be asked for explicitly.
        if (c.type == VornQtBridgeMinuteType_Intraday)
            bridge->Subscribe();
        barrier();
        const VornQtUIComponentInstrumentStaticData& data = bridge->dataSource->staticData;
        EXPECT_EQ(data.instrumentCode, "00700");
        EXPECT_EQ(data.instrumentName, "腾讯控股");
        EXPECT_EQ(data.instrumentType, 2);
        EXPECT_EQ(data.priceDecimalCount, 3);
        EXPECT_EQ(data.tradeTimeList, c.periods);
    }
}

TEST_F(BridgeTest, PricesKeepTheDecimalsOfTheInstrumentsStep)
{
    // The static row tells the exchange and the step the bridge asked about.
    const std::map<std::string, double> steps = {{"00700", 0.001}, {"HSI2412", 1.0}, {"GC2502", 0.1}, {"CN2501", 0.0}};
    // The server keeps this answer and outlives the local map, so the map is captured by value. A
    // release gets an empty reply, and a code that isn't in the map gets a step of zero.
    server.setAnswer(vexaproto::Msg_Quotation_ReqStatic, [steps](const QuoteRequest& r) {
        if (r.sub() == quote::SubOff)
            return QList<QByteArray>{QuoteTestServer::reply(r, quote::ResponseStatic())};
        quote::ResponseStatic body = StaticBody(r.instrument(), r.instrument());
        body.mutable_staticdata(0)->set_exchangeid(r.market());
        const auto step = steps.find(r.instrument());
        body.mutable_staticdata(0)->set_minpricechange(step == steps.end() ? 0.0 : step->second);
        return QList<QByteArray>{QuoteTestServer::reply(r, body)};
    });
    connectCenter();
    const struct
    {
        const char* exchange;
        const char* code;
        int decimals;
    } cases[] = {{"HKSE", "00700", 3}, {"HKEX", "HSI2412", 0}, {"COMEX", "GC2502", 1}, {"HKEX", "CN2501", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        bridge = makeBridge(VornQtBridgeMinuteType_Intraday, c.code);
        // makeBridge() is given only the code, so the row's exchange is supplied here. The
        // Subscribe() that follows adds nothing if the change has already taken the set.
        bridge->ChangeMinuteInfo(c.exchange, c.code, VornQtBridgeMinuteType_Intraday);
        bridge->Subscribe();
        barrier();
        // Stops the row if no static data came for this instrument, as the decimals would then say
        // nothing about its step.
        ASSERT_EQ(bridge->dataSource->staticData.instrumentCode, c.code);
        EXPECT_EQ(bridge->dataSource->staticData.priceDecimalCount, c.decimals);
    }
}

// Goes through three phases with one bridge: silent by default, writing once switched on, and
// silent again after being switched off.
TEST_F(BridgeTest, DebugLinesAreWrittenOnlyWhileSwitchedOn)
{
    connectCenter();
    KestTest::LogRecorder log;
    // Reads the recorder afresh on each call and keeps only debug messages with the bridge's
    // prefix, so output from elsewhere doesn't count.
    auto bridgeLines = [&log] {
        return log.Messages(QtDebugMsg).filter(QStringLiteral("VornQtBridgeDataAndMinuteUI: "));
    };
    bridge = makeBridge(VornQtBridgeMinuteType_Intraday);
    bridge->Subscribe();
    barrier();
    EXPECT_TRUE(bridgeLines().isEmpty());

    bridge->SetEnableDebugInfo(true);
    push(vexaproto::Msg_Quotation_ReqMin, "00700", vexaproto::Msg_Quotation_RspMin,
         MinuteBody(DayMinutes(kToday, 1)));
    barrier();
    bridge->Unsubscribe();
    barrier();
    // The logged id must be that of the request which opened the minute subscription, so releases
    // are filtered out. value(0) gives a default request instead of reading past the end if none
    // is found.
    const quint64 minuteId = server.requests([](const QuoteRequest& r) {
                                               return r.msgId == vexaproto::Msg_Quotation_ReqMin && r.sub() == quote::SubOn;
                                           }).value(0).reqId;
    const QStringList lines = bridgeLines();
    EXPECT_TRUE(lines.contains(QStringLiteral("VornQtBridgeDataAndMinuteUI: Receive Min SubscribeData:reqID=%1, "
                                              "msgID=1030, market=HKSE, instrument=00700")
                                   .arg(minuteId)))
        << lines.join("\n").toStdString();
    // Each of the four intraday kinds must log its release once.
    for (const char* kind : {"Statistics", "Static", "Dyna", "Min"})
        EXPECT_EQ(lines.filter(QStringLiteral("Receive %1 UnsubscribeData: reqID=").arg(kind)).size(), 1) << kind;

    bridge->SetEnableDebugInfo(false);
    // The recorder still holds the lines of the second phase, so the count is compared, not
    // emptiness.
    const int before = bridgeLines().size();
    bridge->Subscribe();
    barrier();
    EXPECT_EQ(bridgeLines().size(), before);
}

// Uses a center that is never connected. The first part checks which instruments count as an
// index, the second that a bridge lacking something it needs stays passive.
TEST(BridgeWithoutPeers, IsIndexAndAnIdleBridgeTouchesNothing)
{
    struct Case
    {
        const char* market;
        const char* code;
        bool index;
    };
    // Market and code decide together: 000001 is an index in SH but not in SZ. The market must
    // match exactly, so SHA fails, and the two-character code 39 must give false as well.
    const Case cases[] = {
        {"SH", "000001", true}, {"SZ", "399006", true}, {"SH", "600000", false},
        {"SZ", "000001", false}, {"SHA", "000001", false}, {"SZ", "39", false},
    };
    VornQtQuoteDataCenter center(VornQtQuoteDataCenterConfig{});
    for (const Case& c : cases) {
        ChartProbe chart;
        BridgeProbe bridge(&chart, &center, c.market, c.code, VornQtBridgeMinuteType_Intraday);
        EXPECT_EQ(bridge.IsIndex(), c.index) << c.market << " " << c.code;
        // The average line is set on construction, without any subscription, and is switched off
        // for an index.
        EXPECT_EQ(chart.appearance.infoArea.showAverageLine, !c.index);
    }

    // Without chart, data center or instrument: no source, and every call is harmless.
    ChartProbe chart;
    // Each bridge lacks something different: the chart, the center, the market, a trading day for
    // the one-day kind, and finally both chart and center. The unsigned number in the last one
    // selects the constructor that takes a trading day.
    std::vector<std::unique_ptr<BridgeProbe>> idle;
    idle.push_back(std::make_unique<BridgeProbe>(nullptr, &center, "HKSE", "00700", VornQtBridgeMinuteType_Intraday));
    idle.push_back(std::make_unique<BridgeProbe>(&chart, nullptr, "HKSE", "00700", VornQtBridgeMinuteType_Intraday));
    idle.push_back(std::make_unique<BridgeProbe>(&chart, &center, "", "00700", VornQtBridgeMinuteType_PreMarket));
    idle.push_back(std::make_unique<BridgeProbe>(&chart, &center, "HKSE", "00700", VornQtBridgeMinuteType_OneDay));
    idle.push_back(std::make_unique<BridgeProbe>(nullptr, nullptr, "HKSE", "00700", 1709827200ull));
    for (auto& b : idle) {
        EXPECT_FALSE(b->dataSource);
        b->Subscribe();
        b->ChangeMinuteType(VornQtBridgeMinuteType_PostMarket);
        b->ChangeInstrument("HKSE", "00005");
        b->ChangeMinuteInfo("HKSE", "00005", VornQtBridgeMinuteType_PreMarket);
        b->ShowHead(40);
        b->Unsubscribe();
    }
    // The bridges are destroyed here, while chart and center still exist, so the check below also
    // covers their destructors.
    idle.clear();
    EXPECT_EQ(chart.GetDataSource(), nullptr);
}
