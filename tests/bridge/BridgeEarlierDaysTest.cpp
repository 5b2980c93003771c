#include "BridgeFixture.h"

#include <QSet>
#include <QSignalSpy>

#include <atomic>
#include <memory>

using namespace BridgeTesting;
using KestTest::HttpRequestRecord;

TEST_F(BridgeTest, EarlierDaysAreAskedForUntilTheChartsMostAndShownWhole)
{
    constexpr int kMinutesPerDay = 30;
    struct Case
    {
        const char* code;
        int serverDays;
        int shownDays;
        QList<qint64> limits; // of the requests, in order: one more day each time
        QStringList labels;
    };
    const Case cases[] = {
        {"00700", 6, 4, {-2, -3, -4, -5}, {"前四天", "前三天", "前二天", "前一天"}},
        {"00005", 2, 2, {-2, -3, -4}, {"前二天", "前一天"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        restartCenter();
        http.clearRequests();
        // Earlier trading days, newest first, each answered a little late.
        QList<qint64> days;
        for (int i = 1; i <= c.serverDays; ++i)
            days << kToday - i * kDay;
        http.route("GET", "/v1/http", [days](const HttpRequestRecord& r) {
            std::vector<ServerMinute> minutes;
            const int wanted = int(-QueryNumber(r, "limit"));
            for (int i = std::min(wanted, int(days.size())) - 1; i >= 0; --i)
                for (const ServerMinute& m : DayMinutes(days[i], kMinutesPerDay, 9))
                    minutes.push_back(m);
            return HistoryReply(MinuteBody(minutes), 150);
        });

        bridge = makeBridge(VornQtBridgeMinuteType_Intraday, c.code);
        bridge->Subscribe();
        feedIntradayDay(c.code, kMinutesPerDay);
        ASSERT_TRUE(bridge->dataSource->IsValid());

        chart->SetMultiDayHistoryDayCount(4);
        // Every redraw while the days are missing asks again; none may send a second request
        // while one is on its way.
        ASSERT_TRUE(waitFor([&] {
            chart->UpdateUI(true);
            return !bridge->dataSource->minuteData.historyItems.empty();
        }));
        QTest::qWait(400); // no further request follows the last answer

        QList<qint64> limits;
        for (const HttpRequestRecord& r : http.requests())
            limits << QueryNumber(r, "limit");
        EXPECT_EQ(limits, c.limits);

        // The newest days the chart can show, oldest first, whole.
        QList<qint64> expectedDays;
        for (int i = c.shownDays; i >= 1; --i)
            expectedDays << kToday - i * kDay;
        QList<qint64> heldDays;
        for (const auto& item : bridge->dataSource->minuteData.historyItems)
            if (heldDays.isEmpty() || heldDays.last() != item.tradingDay)
                heldDays << item.tradingDay;
        EXPECT_EQ(heldDays, expectedDays);
        EXPECT_EQ(int(bridge->dataSource->minuteData.historyItems.size()), c.shownDays * kMinutesPerDay);
        EXPECT_EQ(QList<qint64>(chart->historyDayKeys.begin(), chart->historyDayKeys.end()), expectedDays);
        const std::vector<DrawnText> texts = Texts(*chart);
        for (const QString& label : c.labels)
            EXPECT_NE(FindText(texts, label.toStdString()), nullptr) << label.toStdString();
        EXPECT_EQ(FindText(texts, c.shownDays == 4 ? "前五天" : "前三天"), nullptr);
    }
}

TEST_F(BridgeTest, AFailedFetchOfEarlierDaysLetsTheChartAskAgain)
{
    auto answered = std::make_shared<std::atomic<int>>(0);
    http.route("GET", "/v1/http", [answered](const HttpRequestRecord& r) {
        if (++*answered == 1) {
            KestTest::HttpReply failed;
            failed.status = 500;
            return failed;
        }
        std::vector<ServerMinute> minutes;
        if (-QueryNumber(r, "limit") > 1)
            minutes = DayMinutes(kToday - kDay, 10, 9);
        return HistoryReply(MinuteBody(minutes));
    });
    connectCenter();
    bridge = makeBridge(VornQtBridgeMinuteType_Intraday);
    bridge->Subscribe();
    feedIntradayDay("00700", 10);
    ASSERT_TRUE(bridge->dataSource->IsValid());
    chart->SetMultiDayHistoryDayCount(1);
    ASSERT_TRUE(http.waitForRequests(1));
    // The failure ends the wait; the next redraw asks again and gets the day.
    ASSERT_TRUE(waitFor([&] {
        chart->UpdateUI(true);
        return !bridge->dataSource->minuteData.historyItems.empty();
    }));
    EXPECT_GE(http.requestCount(), 2);
}

// The chart asks again after every redraw while it lacks days. A failing history server gets
// the next request only after a pause that doubles from 1 s, whatever the chart repaints.
TEST_F(BridgeTest, AFailingHistoryServerIsAskedAfterDoublingPausesOnly)
{
    http.route("GET", "/v1/http", [](const HttpRequestRecord&) {
        KestTest::HttpReply failed;
        failed.status = 500;
        return failed;
    });
    QSignalSpy failures(center.get(), &VornQtQuoteDataCenter::Signal_Vorn_QuoteDataCenter_GetHistoryMinFailed);
    qint64 now = 0;
    connectCenter();
    bridge = makeBridge(VornQtBridgeMinuteType_Intraday);
    bridge->SetClock([&now] { return now; });
    bridge->Subscribe();
    feedIntradayDay("00700", 10);
    ASSERT_TRUE(bridge->dataSource->IsValid());
    chart->SetMultiDayHistoryDayCount(4);
    ASSERT_TRUE(waitFor([&] { return failures.size() == 1; }));
    ASSERT_EQ(http.requestCount(), 1);

    // 100 repaints over ten seconds. A failure that comes in a little late starts its pause
    // a little later, so the times are bounds: 1 s after the first failure, then 2 s and 4 s
    // after the one before.
    QList<qint64> askedAt;
    for (int repaint = 0; repaint < 100; ++repaint) {
        now += 100;
        chart->UpdateUI(true);
        QCoreApplication::processEvents();
        if (http.requestCount() > 1 + askedAt.size()) {
            askedAt << now;
            ASSERT_TRUE(waitFor([&] { return failures.size() == http.requestCount(); }));
        }
    }
    ASSERT_GE(askedAt.size(), 2);
    EXPECT_LE(askedAt.size(), 3);
    EXPECT_GE(askedAt[0], 1000);
    for (int i = 1; i < askedAt.size(); ++i)
        EXPECT_GE(askedAt[i] - askedAt[i - 1], 1000 << i) << i;
    ASSERT_TRUE(waitFor([&] { return failures.size() == http.requestCount(); }));

    // The pause stops growing at a minute.
    for (int failure = 0; failure < 6; ++failure) {
        const int before = http.requestCount();
        now += 120000;
        chart->UpdateUI(true);
        ASSERT_TRUE(waitFor([&] { return failures.size() == before + 1; }));
        ASSERT_EQ(http.requestCount(), before + 1);
    }
    const int asked = http.requestCount();
    now += 59999;
    chart->UpdateUI(true);
    QTest::qWait(50); // nothing is asked before the back-off ends
    EXPECT_EQ(http.requestCount(), asked);
    now += 1;
    chart->UpdateUI(true);
    EXPECT_TRUE(http.waitForRequests(asked + 1));
}

// An instrument whose earlier days are known to be none is not asked about again.
TEST_F(BridgeTest, AnInstrumentWithoutEarlierDaysIsNotAskedAgain)
{
    // A newly listed instrument: the server knows only today.
    http.route("GET", "/v1/http",
               [](const HttpRequestRecord&) { return HistoryReply(MinuteBody(DayMinutes(kToday, 5, 9))); });
    QSignalSpy answers(center.get(), &VornQtQuoteDataCenter::Signal_Vorn_QuoteDataCenter_ReceiveHistoryMin);
    connectCenter();
    bridge = makeBridge(VornQtBridgeMinuteType_Intraday);
    bridge->Subscribe();
    feedIntradayDay("00700", 10);
    chart->SetMultiDayHistoryDayCount(4);
    ASSERT_TRUE(waitFor([&] { return answers.size() == 1; }));
    for (int repaint = 0; repaint < 100; ++repaint) {
        chart->UpdateUI(true);
        QCoreApplication::processEvents();
    }
    QTest::qWait(100); // nothing more is asked
    EXPECT_EQ(answers.size(), 1);
    EXPECT_EQ(http.requestCount(), 1);
    EXPECT_TRUE(bridge->dataSource->minuteData.historyItems.empty());
}
