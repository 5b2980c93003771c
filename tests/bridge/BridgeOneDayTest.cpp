/*
 * Tests the bridge that shows a single past day, fetched over HTTP and not by subscription. Its
 * constructor starts a chain: the day's statistics are asked first, their answer decides whether
 * the minutes are asked, and only minutes of the requested day reach the chart. The HTTP routes
 * play out good, empty, foreign and failed answers, and the bridge's debug lines show when a chain
 * has ended.
 */
#include "BridgeFixture.h"

#include "LogRecorder.h"

#include <functional>

using namespace BridgeTesting;
using KestTest::HttpReply;
using KestTest::HttpRequestRecord;

namespace {

// A successful answer without any row. The chain treats it differently from a failed request: it
// goes on to the minutes.
quote::ResponseStatistics NoStatistics()
{
    quote::ResponseStatistics body;
    body.set_result(quote::ErrServiceOK);
    return body;
}

quote::ResponseMin NoMinutes()
{
    quote::ResponseMin body;
    body.set_result(quote::ErrServiceOK);
    return body;
}

HttpReply Failed()
{
    HttpReply reply;
    reply.status = 500;
    reply.body = "down";
    return reply;
}

} // namespace

// After each chain the test checks the requests made, the data source, what the chart was handed,
// and that no subscription was left at the server.
TEST_F(BridgeTest, TheOneDayChainAsksStepByStepAndTakesOnlyThatDay)
{
    struct Case
    {
        const char* name;
        std::function<HttpReply(qint64 day)> statistics;
        std::function<HttpReply(qint64 day)> minutes;
        const char* lastLine; // the debug line that ends the chain
        QStringList asked;    // history services asked, in order
        int items;
        double reference;
    };
    // Statistics of another day or a failed request stop the chain after one request. Missing
    // statistics don't: the minutes are still asked and shown, with the reference left at 0.
    const Case cases[] = {
        {"the day's statistics, then its 241 minutes",
         [](qint64 day) { return HistoryReply(StatisticsBody(day, 10)); },
         [](qint64 day) { return HistoryReply(MinuteBody(DayMinutes(day, 241))); }, "Receive OneDayHistoryMinData",
         {"STATISTICS", "MIN"}, 241, 10},
        {"statistics of another day end the chain",
         [](qint64 day) { return HistoryReply(StatisticsBody(day - kDay, 10)); },
         [](qint64 day) { return HistoryReply(MinuteBody(DayMinutes(day, 241))); },
         "Receive OneDayHistoryStatisticData", {"STATISTICS"}, 0, 0},
        {"no statistics still ask for the minutes",
         [](qint64) { return HistoryReply(NoStatistics()); },
         [](qint64 day) { return HistoryReply(MinuteBody(DayMinutes(day, 241))); }, "Receive OneDayHistoryMinData",
         {"STATISTICS", "MIN"}, 241, 0},
        {"an answer without minutes leaves the chart as it was",
         [](qint64 day) { return HistoryReply(StatisticsBody(day, 10)); },
         [](qint64) { return HistoryReply(NoMinutes()); }, "Receive OneDayHistoryMinData",
         {"STATISTICS", "MIN"}, 0, 10},
        {"minutes of another day are dropped",
         [](qint64 day) { return HistoryReply(StatisticsBody(day, 10)); },
         [](qint64 day) { return HistoryReply(MinuteBody(DayMinutes(day - kDay, 241))); },
         "Receive OneDayHistoryMinData", {"STATISTICS", "MIN"}, 0, 10},
        {"failed statistics only log", [](qint64) { return Failed(); },
         [](qint64 day) { return HistoryReply(MinuteBody(DayMinutes(day, 241))); },
         "Get OneDayHistoryStatisticData Failed", {"STATISTICS"}, 0, 0},
        {"failed minutes only log", [](qint64 day) { return HistoryReply(StatisticsBody(day, 10)); },
         [](qint64) { return Failed(); }, "Get OneDayHistoryMinData Failed", {"STATISTICS", "MIN"}, 0, 10},
    };
    connectCenter();
    // The first row uses the day 11 days back and the seventh the day 17 days back, clear of the
    // day 30 back in the next test.
    qint64 day = kToday - 10 * kDay;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        day -= kDay; // a day of its own: settled days are kept in the history cache
        http.clearRequests();
        // The route is stored beyond this statement, so it takes its own copy of the row.
        http.route("GET", "/v1/http", [c](const HttpRequestRecord& r) {
            const qint64 asked = QueryNumber(r, "starttime");
            return QueryText(r, "servicetype") == "STATISTICS" ? c.statistics(asked) : c.minutes(asked);
        });
        KestTest::LogRecorder log;
        bridge.reset();
        clearTrail();
        bridge = std::make_unique<BridgeProbe>(chart.get(), center.get(), "HKSE", "00700", quint64(day));
        bridge->SetEnableDebugInfo(true);
        // Rows without minutes leave little trace in the data source, so the end of the chain is
        // recognised by this exact line, which is why debug output was switched on above.
        const QString last = QStringLiteral("VornQtBridgeDataAndMinuteUI: %1: market=HKSE, instrument=00700, "
                                            "tradingDay=%2, quoteType=1")
                                 .arg(c.lastLine)
                                 .arg(day);
        ASSERT_TRUE(waitFor([&] { return log.Messages(QtDebugMsg).contains(last); }))
            << log.Messages().join("\n").toStdString();
        QTest::qWait(100); // nothing more is asked


        QStringList asked;
        for (const HttpRequestRecord& r : http.requests()) {
            asked << QueryText(r, "servicetype");
            EXPECT_EQ(QueryNumber(r, "starttime"), day);
        }
        EXPECT_EQ(asked, c.asked);
        const VornQtUIComponentMinuteTrendDataSource& s = *bridge->dataSource;
        // The sizes must agree before the loop below walks both lists in step, or it could run
        // past the end.
        ASSERT_EQ(int(s.minuteData.currentItems.size()), c.items);
        EXPECT_DOUBLE_EQ(s.staticData.preClosePrice, c.reference);
        // Expected even when the statistics failed, so the periods don't depend on any history
        // answer.
        EXPECT_EQ(s.staticData.tradeTimeList, (std::vector<long long>{930, 1200, 1300, 1600}));
        // The chart is handed the source only with the day's minutes.
        EXPECT_EQ(chart->GetDataSource(), c.items ? bridge->dataSource.get() : nullptr);
        if (c.items) {
            const std::vector<ServerMinute> sent = DayMinutes(day, 241);
            auto item = s.minuteData.currentItems.begin();
            for (size_t n = 0; n < sent.size(); ++n, ++item)
                ASSERT_EQ(item->time, sent[n].time) << n;
            // Price and amount are those of the last minute, the amount cut to a whole number.
            EXPECT_DOUBLE_EQ(s.dynamicData.latestPrice, sent.back().price);
            EXPECT_EQ(s.dynamicData.volume, 24100);
            EXPECT_EQ(s.dynamicData.amount, static_cast<long long>(sent.back().amount));
            // The trading day comes from the statistics, not from the minutes: the row without
            // statistics has all 241 minutes and still expects 0.
            EXPECT_EQ(s.dynamicData.tradingDay, c.reference ? day : 0);
        }
        // A one-day bridge holds no subscription and releases none.
        bridge->Unsubscribe();
        bridge.reset();
        barrier();
        EXPECT_TRUE(trail().isEmpty()) << trail().join(", ").toStdString();
    }
}

// Here the bridge exists before its center is connected. The constructor can't ask for anything
// yet, so the connection has to set off the chain.
TEST_F(BridgeTest, AOneDayBridgeMadeBeforeTheConnectionStartsWithIt)
{
    const qint64 day = kToday - 30 * kDay;
    http.route("GET", "/v1/http", [](const HttpRequestRecord& r) {
        const qint64 asked = QueryNumber(r, "starttime");
        if (QueryText(r, "servicetype") == "STATISTICS")
            return HistoryReply(StatisticsBody(asked, 10));
        return HistoryReply(MinuteBody(DayMinutes(asked, 5)));
    });
    bridge = std::make_unique<BridgeProbe>(chart.get(), center.get(), "HKSE", "00700", quint64(day));
    QTest::qWait(100); // nothing is asked before the connection
    EXPECT_EQ(http.requestCount(), 0);
    connectCenter();
    ASSERT_TRUE(waitFor([&] { return bridge->dataSource->minuteData.currentItems.size() == 5; }));
    // One request for the statistics and one for the minutes: the chain ran once.
    EXPECT_EQ(http.requestCount(), 2);
}
