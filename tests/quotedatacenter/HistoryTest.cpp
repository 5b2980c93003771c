/*
 * Checks how the data center fetches, pages, caches and reports history, using a loopback HTTP
 * server that stands for the history service. The usual path is to route a handler, ask the
 * center, wait for the recorded answers and compare both their rows and the number of HTTP
 * requests. The request count is the proof of caching: an answer that arrives while the count
 * stands still came from what the center holds or has stored. Restarting the center over the same
 * folder leaves the cache file as the link between the two runs. Answers are also checked to come
 * from the event loop and not from inside the asking call.
 */
#include "HistoryFixture.h"
#include "MachineZone.h"

#include "VornQtDatabase.h"

#include <sqlite3.h>

#include <algorithm>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QTest>
#include <QTimeZone>

using namespace QuoteDataCenterTesting;
using KestTest::HttpReply;
using KestTest::HttpRequestRecord;

namespace {

constexpr qint64 kDay = 86400;
constexpr qint64 kJan2 = 1514822400;        // 2018-01-02 00:00 in Hong Kong
constexpr qint64 kFirstBar = kJan2 + 34200; // 09:30 that day
const std::string kKLine = "KLINE";

HttpReply ok(const QByteArray& body)
{
    HttpReply reply;
    reply.body = body;
    return reply;
}

// What the history service answers for K-lines: the |limit| newest bars up to the end time,
// oldest first.
QByteArray klinePage(const QList<HistoryBar>& bars, const HttpRequestRecord& request)
{
    // The limit arrives negative and its size is the number of bars wanted. With 250 bars, an end
    // at the last one and limit -100, all 250 pass the end test and mid(150) leaves bars 150 to
    // 249.
    const qint64 end = queryNumber(request, "endtime");
    const int limit = int(-queryNumber(request, "limit"));
    QList<HistoryBar> upToEnd;
    for (const HistoryBar& bar : bars)
        if (bar.time <= end)
            upToEnd.append(bar);
    // qMax keeps the start at 0 when fewer bars are left than asked for: 52 bars with a limit of
    // 100 give all 52.
    return klineHistoryBody(upToEnd.mid(qMax(0, upToEnd.size() - limit)));
}

// Both ends are included and the index runs downwards, because the center answers newest first
// while the server sends oldest first. The text format must match the one the recorder writes for
// K-lines.
QStringList barRows(const QList<HistoryBar>& bars, int newest, int oldest)
{
    QStringList rows;
    for (int i = newest; i >= oldest; --i)
        rows << QStringLiteral("%1:%2").arg(bars[i].time).arg(bars[i].close);
    return rows;
}

} // namespace

TEST_F(HistoryTest, KLinePagesComeOverHttpAreStoredAndComeFromTheCacheUntilItIsCleared)
{
    QList<HistoryBar> bars;
    // One bar a minute, with closes rising from 10 to 12.49, so each row text belongs to exactly
    // one bar and a shifted or doubled row shows up in the comparison.
    for (int i = 0; i < 250; ++i)
        bars.append({kJan2, kFirstBar + 60 * i, 10 + i / 100.0});
    http.route("GET", "/v1/http", [bars](const HttpRequestRecord& r) { return ok(klinePage(bars, r)); });
    const qint64 end = bars.last().time;

    // The newest page, then earlier ones until the server has no more.
    auto readAllPages = [&] {
        // Starts the count of waitFor at zero again, since this lambda runs three times against
        // the same or a new recorder.
        history->answers.clear();
        history->call([&] {
            center->GetHistoryKLine("HKSE", "00700", Quote::Min1, 0, end, -100, VornQtQuoteTypeHistory, kKLine);
        });
        ASSERT_TRUE(history->waitFor("KLine", 1));
        history->call([&] {
            center->GetEarlierHistoryKLine("HKSE", "00700", Quote::Min1, VornQtQuoteTypeHistory, kKLine);
            // Dropped: a page of that key is on its way.
            center->GetEarlierHistoryKLine("HKSE", "00700", Quote::Min1, VornQtQuoteTypeHistory, kKLine);
        });
        ASSERT_TRUE(history->waitFor("KLine", 2));
        history->call([&] {
            center->GetEarlierHistoryKLine("HKSE", "00700", Quote::Min1, VornQtQuoteTypeHistory, kKLine);
        });
        ASSERT_TRUE(history->waitFor("KLine", 3));
        // Nothing earlier is left: no request, no answer.
        history->call([&] {
            center->GetEarlierHistoryKLine("HKSE", "00700", Quote::Min1, VornQtQuoteTypeHistory, kKLine);
        });
        // There is no signal to wait for when nothing should happen, so time has to pass before
        // the number of pages is checked.
        QTest::qWait(200); // nothing is asked or answered
        const QList<HistoryAnswer> pages = history->of("KLine");
        ASSERT_EQ(pages.size(), 3);
        // Newest to oldest, each bar once; the server repeats the oldest bar of a page, which is dropped.
        EXPECT_EQ(pages[0].rows, barRows(bars, 249, 150));
        // The second request ends at bar 150, so the server sends bars 51 to 150. Bar 150 was
        // already in the first page and is dropped, which leaves 99 rows, 149 down to 51.
        EXPECT_EQ(pages[1].rows, barRows(bars, 149, 51));
        // The third request ends at bar 51 and gets bars 0 to 51. That is 52 bars where 100 were
        // asked for, which tells the center that nothing earlier is left.
        EXPECT_EQ(pages[2].rows, barRows(bars, 50, 0));
        EXPECT_EQ(pages[2].market, "HKSE");
        EXPECT_EQ(pages[2].instrument, "00700");
        EXPECT_EQ(history->answeredInsideCall, 0);
    };

    readAllPages();
    // Five calls made three requests: the doubled call and the one after the last page sent none.
    ASSERT_EQ(historyRequests(), 3);
    const HttpRequestRecord first = http.requests().first();
    EXPECT_EQ(first.method, "GET");
    EXPECT_EQ(first.form(), (QMap<QString, QString>{{"market", "HKSE"},
                                                    {"inst", "00700"},
                                                    {"servicetype", "KLINE"},
                                                    {"period", "MIN1"},
                                                    {"starttime", "0"},
                                                    {"endtime", QString::number(end)},
                                                    {"limit", "-100"},
                                                    {"resptype", "PB"}}));
    // An earlier page is asked for by the time of the oldest bar held, and that end is inclusive,
    // hence the repeated bar.
    EXPECT_EQ(queryNumber(http.requests()[1], "endtime"), bars[150].time);
    EXPECT_TRUE(QFile::exists(cacheFile()));

    // After a restart the same pages come from the cache alone.
    restartCenter();
    readAllPages();
    // The count stands still, so the stored pages also tell where the history ends: the fourth
    // call asks nothing this time either.
    EXPECT_EQ(historyRequests(), 3);

    // Clearing while running: the next request goes over the network again, into a new file.
    EXPECT_TRUE(center->ClearLocalDisckCache());
    EXPECT_FALSE(QFile::exists(cacheFile()));
    readAllPages();
    // Three requests from the first reading and three from this one.
    EXPECT_EQ(historyRequests(), 6);
    EXPECT_TRUE(QFile::exists(cacheFile()));
}

// Each newest page starts a paging of its key; its pages, and the earlier pages asked after
// it, carry its generation, so that a chart can tell a page asked before it started again.
TEST_F(HistoryTest, EachKLinePageCarriesTheGenerationOfThePagingThatAskedForIt)
{
    QList<HistoryBar> bars;
    for (int i = 0; i < 250; ++i)
        bars.append({kJan2, kFirstBar + 60 * i, 10 + i / 100.0});
    http.route("GET", "/v1/http", [bars](const HttpRequestRecord& r) { return ok(klinePage(bars, r)); });
    // Collects the generations straight from the signal, because the recorder does not keep them.
    QList<unsigned long long> delivered;
    QObject::connect(center.get(), &VornQtQuoteDataCenter::Signal_Vorn_QuoteDataCenter_ReceiveHistoryKLine,
                     [&](const VornQtQuoteDataCenterDataCacheHisKLineInfo& info, VornQtDataModuleQuoteResponseKLine*) {
                         delivered << info.generation;
                     });
    const qint64 end = bars.last().time;
    const auto newest = [&] {
        return center->GetHistoryKLine("HKSE", "00700", Quote::Min1, 0, end, -100, VornQtQuoteTypeHistory, kKLine);
    };
    // Two newest pages of one key are asked without waiting in between. Unlike a second earlier
    // page, the second newest page is not dropped, and both get an answer.
    const unsigned long long first = newest();
    const unsigned long long second = newest();
    // Zero is kept for "nothing asked", as the dropped call below returns, so a real paging must
    // have another number.
    EXPECT_NE(first, 0u);
    EXPECT_NE(second, first);
    ASSERT_TRUE(QTest::qWaitFor([&] { return delivered.size() == 2; }, 15000));
    // The two replies may arrive in either order, so they are sorted first. Comparing with first,
    // second then also requires that generations rise.
    std::sort(delivered.begin(), delivered.end());
    EXPECT_EQ(delivered, (QList<unsigned long long>{first, second}));

    delivered.clear();
    // Earlier pages belong to the paging started last, so they carry the second generation and not
    // the first.
    EXPECT_EQ(center->GetEarlierHistoryKLine("HKSE", "00700", Quote::Min1, VornQtQuoteTypeHistory, kKLine), second);
    EXPECT_EQ(center->GetEarlierHistoryKLine("HKSE", "00700", Quote::Min1, VornQtQuoteTypeHistory, kKLine), 0u)
        << "a page of the key is on its way: nothing asked";
    ASSERT_TRUE(QTest::qWaitFor([&] { return delivered.size() == 1; }, 15000));
    EXPECT_EQ(delivered.first(), second);
}

TEST_F(HistoryTest, TheNewestBarOfAPageThatReachesThePresentIsNeverServedFromTheCache)
{
    // The next full minute after now. At second 1000 this gives 1020, and the newest bar below
    // starts at 960, so its minute is still running and its values could still change.
    const qint64 end = (QDateTime::currentSecsSinceEpoch() / 60 + 1) * 60;
    QList<HistoryBar> bars;
    // 150 bars for a page of 100, so the page is full and a lack of bars cannot be the reason for
    // asking again.
    for (int i = 150; i >= 1; --i)
        bars.append({end / kDay * kDay, end - 60 * i, double(i)});
    http.route("GET", "/v1/http", [bars](const HttpRequestRecord& r) { return ok(klinePage(bars, r)); });

    for (int round = 1; round <= 2; ++round) {
        center->GetHistoryKLine("HKSE", "00700", Quote::Min1, 0, end, -100, VornQtQuoteTypeHistory, kKLine);
        ASSERT_TRUE(history->waitFor("KLine", round));
        EXPECT_EQ(history->of("KLine").last().rows.size(), 100);
        // The second round asks for the same page and must still reach the server, because the
        // newest bar of the first answer may be out of date.
        EXPECT_EQ(historyRequests(), round);
    }
}

// A cache file that files a bar under another stamp than its own time (damaged, or written by
// something else) never hands out bars past the end asked for: the page comes over the network.
TEST_F(HistoryTest, BarsFiledUnderAnotherStampAreNotServedFromTheCache)
{
    QList<HistoryBar> bars;
    for (int i = 0; i < 150; ++i)
        bars.append({kJan2, kFirstBar + 60 * i, 10 + i / 100.0});
    http.route("GET", "/v1/http", [bars](const HttpRequestRecord& r) { return ok(klinePage(bars, r)); });
    const qint64 end = bars.last().time;
    // Used before and after the file is changed, with the same expected rows: bars 149 down to 50,
    // whichever way they come.
    const auto newestPage = [&] {
        history->answers.clear();
        center->GetHistoryKLine("HKSE", "00700", Quote::Min1, 0, end, -100, VornQtQuoteTypeHistory, kKLine);
        ASSERT_TRUE(history->waitFor("KLine", 1));
        EXPECT_EQ(history->of("KLine").last().rows, barRows(bars, 149, 50));
    };
    newestPage();
    ASSERT_EQ(historyRequests(), 1);

    // One stored bar now says it lies a day later than the stamp it is filed under.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(cacheFile().toUtf8().constData(), &db), SQLITE_OK);
    // Changes the bar's own time but not the stamp it is looked up by. Bar 120 lies inside the
    // page of bars 50 to 149, so reading that page must come across it, and its new time is past
    // the end asked for.
    const std::string move = "UPDATE kline_bar SET Time = Time + 86400 WHERE stamp = " + std::to_string(bars[120].time);
    EXPECT_EQ(sqlite3_exec(db, move.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    // Exactly one row must have changed. With none, the page would still be intact and the rest of
    // the test would prove nothing.
    EXPECT_EQ(sqlite3_changes(db), 1);
    sqlite3_close(db);

    // Gives the question to a center that has nothing but the changed file to go by.
    restartCenter();
    newestPage();
    // The second request shows that the stored page was refused as a whole and fetched again, with
    // the right rows.
    EXPECT_EQ(historyRequests(), 2);
}

TEST_F(HistoryTest, InstrumentTextsWithQuotesAndSqlKeywordsAreStoredAndReadBackIntact)
{
    // The texts hold quotes of both kinds, SQL words, a comment mark, a wildcard, non-Latin
    // letters and the characters & = # that have a meaning in a URL. They must pass unchanged
    // through the query string and through the database.
    const QList<QPair<std::string, std::string>> instruments{
        {"HKSE", "00700"},
        {"HK'SE", "00700\"; DROP TABLE kline_bar; --"},
        {"SELECT", "* FROM sqlite_schema WHERE '1'='1"},
        {"HKSE", "00700' OR ''='"},
        {"港股", "腾讯 控股&limit=5#x"},
    };
    // Each instrument's bars and statistics carry its place in the list.
    http.route("GET", "/v1/http", [instruments](const HttpRequestRecord& r) {
        const auto key = qMakePair(queryText(r, "market").toStdString(), queryText(r, "inst").toStdString());
        // A text changed on the way is not found and gives -1, which then appears as the price in
        // the row and fails the comparison below.
        const int index = instruments.indexOf(key);
        if (queryText(r, "servicetype") == "STATISTICS")
            return ok(statisticsHistoryBody(kJan2, index));
        // A single bar whose close is the index, so the third instrument answers with a close of
        // 2.
        return ok(klinePage({{kJan2, kFirstBar, double(index)}}, r));
    });

    auto askAll = [&] {
        history->answers.clear();
        for (const auto& [market, code] : instruments) {
            center->GetHistoryKLine(market, code, Quote::Day, 0, kFirstBar + kDay, -100, VornQtQuoteTypeHistory,
                                    kKLine);
            center->GetOneDayHistoryStatistic(market, code, kJan2, VornQtQuoteTypeHistory);
        }
        ASSERT_TRUE(history->waitFor("KLine", instruments.size()));
        ASSERT_TRUE(history->waitFor("OneDayStatistic", instruments.size()));
        // Answers come in any order; each must be its own instrument's.
        auto answerOf = [this](const QString& signal, const std::string& market, const std::string& code) {
            for (const HistoryAnswer& answer : history->of(signal))
                if (answer.market == market && answer.instrument == code)
                    return answer.rows;
            return QStringList{"<none>"};
        };
        for (int i = 0; i < instruments.size(); ++i) {
            SCOPED_TRACE(instruments[i].second);
            const auto& [market, code] = instruments[i];
            EXPECT_EQ(answerOf("KLine", market, code), QStringList{QStringLiteral("%1:%2").arg(kFirstBar).arg(i)});
            EXPECT_EQ(answerOf("OneDayStatistic", market, code), QStringList{QStringLiteral("%1:%2").arg(kJan2).arg(i)});
        }
    };

    askAll();
    // Five instruments with one K-line and one statistics request each make ten.
    ASSERT_EQ(historyRequests(), 2 * instruments.size());
    // The service reads back exactly the texts asked for.
    for (const HttpRequestRecord& request : http.requests())
        EXPECT_TRUE(instruments.contains(
            qMakePair(queryText(request, "market").toStdString(), queryText(request, "inst").toStdString())))
            << request.query.toStdString();

    restartCenter();
    askAll();
    // Still ten after the restart, so both kinds were found in the cache under their exact texts,
    // even though the K-line page held one bar where 100 were asked for.
    EXPECT_EQ(historyRequests(), 2 * instruments.size());
}

TEST_F(HistoryTest, EarlierMinutesAccumulateOldestDayFirstUntilTheServerHasNoMore)
{
    // More days may be kept than the server has.
    maxEarlierMinuteDays = 5;
    // The number of days is read when a center is built, so the center made in SetUp has to be
    // replaced for the new value to count.
    restartCenter();
    // The instrument's current trading day, as its subscribed statistics tell.
    constexpr qint64 kToday = kJan2 + 6 * kDay;
    quote::ResponseStatistics statistics;
    statistics.add_statisticsdata()->set_tradingday(kToday);
    // The statistics come over the quote connection and not over HTTP, so they do not add to the
    // request count.
    server.answerWith(vexaproto::Msg_Quotation_ReqStatistics, statistics);

    // Four earlier trading days (a weekend between), each answered newest minute first.
    const QList<qint64> days{kToday - kDay, kToday - 2 * kDay, kToday - 5 * kDay, kToday - 6 * kDay};
    // Offsets 34320, 34260 and 34200 are 09:32, 09:31 and 09:30. The answers below are expected in
    // rising time, so the center has to turn the order round.
    auto minutesOf = [](qint64 day) {
        return QList<HistoryMinute>{{day, day + 34320}, {day, day + 34260}, {day, day + 34200}};
    };
    http.route("GET", "/v1/http", [days, minutesOf](const HttpRequestRecord& r) {
        QList<HistoryMinute> minutes;
        // The limit counts trading days here, not minutes. With limit -2 the two newest days
        // before the end time are sent; `left` goes down just for days that pass the end test.
        int left = int(-queryNumber(r, "limit"));
        for (const qint64 day : days)
            if (day < queryNumber(r, "endtime") && left-- > 0)
                minutes += minutesOf(day);
        // Today's minutes, which are no earlier day, come along too.
        minutes += minutesOf(kToday);
        return ok(minuteHistoryBody(minutes));
    });
    // Builds the expected order, oldest day first and rising minutes within a day. A count of 2
    // gives days[1] from 09:30 to 09:32 and then days[0] the same way.
    auto rowsOfDays = [&](int count) {
        QStringList rows;
        for (int i = count - 1; i >= 0; --i)
            for (int k = 2; k >= 0; --k)
                rows << QStringLiteral("%1/%2").arg(days[i]).arg(minutesOf(days[i])[k].time);
        return rows;
    };
    // Waits until the statistics are in, because the end time of the minute requests comes from
    // the trading day they tell.
    auto subscribe = [this] {
        connectCenter();
        center->SubscribeStatistics("HKSE", "00700");
        ASSERT_TRUE(recorder->waitFor("SubscribeStatistics", 1));
    };

    subscribe();
    for (int asked = 1; asked <= 5; ++asked) {
        SCOPED_TRACE(asked);
        // Two calls in a row must give one request and one answer; the request count after the
        // loop would be higher if the second call were sent too.
        history->call([&] {
            center->GetEarlierHistoryMin("HKSE", "00700", VornQtQuoteTypeHistory);
            center->GetEarlierHistoryMin("HKSE", "00700", VornQtQuoteTypeHistory); // one is on its way
        });
        ASSERT_TRUE(history->waitFor("Min", asked));
        // Each answer holds all days gathered so far and not just the new one. The fifth call
        // finds no fifth day and gets the same four again.
        EXPECT_EQ(history->of("Min").last().rows, rowsOfDays(qMin(asked, 4)));
        // The end stays at the current trading day while the limit grows from -2 to -6. A request
        // therefore covers the whole span again, with one more than the number of days wanted.
        EXPECT_EQ(queryNumber(http.lastRequest(), "endtime"), kToday);
        EXPECT_EQ(queryNumber(http.lastRequest(), "limit"), -(asked + 1));
        EXPECT_EQ(queryText(http.lastRequest(), "servicetype"), "MIN");
    }
    EXPECT_EQ(historyRequests(), 5);
    // The server ran out at four days: no more requests, but the days held are answered again.
    history->call([&] { center->GetEarlierHistoryMin("HKSE", "00700", VornQtQuoteTypeHistory); });
    // The sixth answer comes without a request, so a caller that waits for one is not left
    // hanging.
    ASSERT_TRUE(history->waitFor("Min", 6));
    EXPECT_EQ(history->of("Min").last().rows, rowsOfDays(4));
    EXPECT_EQ(historyRequests(), 5);
    EXPECT_EQ(history->answeredInsideCall, 0);

    // After a restart the days that were answered come from the cache.
    restartCenter();
    subscribe();
    // The new center starts again at one day and grows by one with each call, as the first did,
    // but the count stays at five requests.
    for (int asked = 1; asked <= 4; ++asked) {
        center->GetEarlierHistoryMin("HKSE", "00700", VornQtQuoteTypeHistory);
        ASSERT_TRUE(history->waitFor("Min", asked));
        EXPECT_EQ(history->of("Min").last().rows, rowsOfDays(asked));
    }
    EXPECT_EQ(historyRequests(), 5);
}

// Before an instrument's statistics tell its trading day, the earlier days end at today's
// midnight on its market's clock, whatever the machine's zone.
TEST_F(HistoryTest, WithoutStatisticsEarlierMinutesEndAtTheMarketsMidnight)
{
    // An empty list of minutes will do, since this test looks at the end time of the request and
    // not at the answer.
    http.route("GET", "/v1/http", [](const HttpRequestRecord&) { return ok(minuteHistoryBody({})); });
    const struct
    {
        const char* market;
        const char* code;
        const char* zone;
    } cases[] = {{"HKSE", "00700", "Asia/Hong_Kong"}, {"NASDAQ", "AAPL", "America/New_York"}};
    // The machine's zones differ from those of both markets, so an end time worked out on the
    // machine's clock would show up.
    for (const char* machine : {"America/Los_Angeles", "UTC"}) {
        // The zone is set before the center is built, and the old center is gone before the new
        // one starts.
        MachineZone here(machine);
        history.reset();
        recorder.reset();
        center.reset();
        VornQtQuoteDataCenterConfig config = historyConfig();
        // The center learns a market's zone through this function, so the test does not depend on
        // a table elsewhere.
        config.timeZoneOf = [](const std::string& exchange) {
            return QTimeZone(exchange == "NASDAQ" ? "America/New_York" : "Asia/Hong_Kong");
        };
        center = std::make_unique<VornQtQuoteDataCenter>(config);
        history = std::make_unique<HistoryRecorder>(center.get());
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(machine) + " " + c.code);
            const QTimeZone zone(c.zone);
            const auto midnight = [&zone] {
                // Takes the date on the market's clock first and then that date's midnight. For
                // 2018-01-02 this is 1514822400 in Hong Kong and 1514869200 in New York, 13 hours
                // later.
                return QDateTime(QDateTime::currentDateTimeUtc().toTimeZone(zone).date(), QTime(0, 0), zone)
                    .toSecsSinceEpoch();
            };
            const int before = historyRequests();
            const qint64 from = midnight();
            center->GetEarlierHistoryMin(c.market, c.code, VornQtQuoteTypeHistory);
            // Waits for the request to reach the server; no Min answer is needed to read its end
            // time.
            ASSERT_TRUE(QTest::qWaitFor([&] { return historyRequests() > before; }, 15000));
            const qint64 end = queryNumber(http.lastRequest(), "endtime");
            // Midnight may pass between the first reading of the clock and the request, so the
            // value from before and the one from now are both accepted.
            EXPECT_TRUE(end == from || end == midnight()) << end;
        }
    }
}

// Uses the fixture's own setting of four days, so there is no restart at the start of the test.
TEST_F(HistoryTest, EarlierMinuteDaysStopAtTheMostAChartShowsAndKeepTheNewest)
{
    constexpr qint64 kToday = kJan2 + 10 * kDay;
    quote::ResponseStatistics statistics;
    statistics.add_statisticsdata()->set_tradingday(kToday);
    server.answerWith(vexaproto::Msg_Quotation_ReqStatistics, statistics);
    // Six earlier days, newest first; the server answers all of them whatever is asked.
    QList<qint64> days;
    for (int i = 1; i <= 6; ++i)
        days << kToday - i * kDay;
    // The limit is ignored on purpose, so the center itself must cut the answer down to the days
    // it wants.
    http.route("GET", "/v1/http", [days](const HttpRequestRecord&) {
        QList<HistoryMinute> minutes;
        for (const qint64 day : days)
            minutes += HistoryMinute{day, day + 34200};
        return ok(minuteHistoryBody(minutes));
    });
    // Takes the newest days but lists them oldest first: a count of 2 gives days[1] and then
    // days[0]. Keeping the oldest days instead would fail here.
    auto newestDays = [&](int count) {
        QStringList rows;
        for (int i = count - 1; i >= 0; --i)
            rows << QStringLiteral("%1/%2").arg(days[i]).arg(days[i] + 34200);
        return rows;
    };
    connectCenter();
    center->SubscribeStatistics("HKSE", "00700");
    ASSERT_TRUE(recorder->waitFor("SubscribeStatistics", 1));

    // The first reply already brings six days, yet one is shown after the first call and one more
    // after each further call, up to four.
    for (int asked = 1; asked <= 4; ++asked) {
        center->GetEarlierHistoryMin("HKSE", "00700", VornQtQuoteTypeHistory);
        ASSERT_TRUE(history->waitFor("Min", asked));
        EXPECT_EQ(history->of("Min").last().rows, newestDays(asked)) << asked;
    }
    // One request for each step up to the most days; the calls below must not add to it.
    EXPECT_EQ(historyRequests(), 4);
    // At the most, further calls (a chart coming back, a second chart) get the same four
    // days without going to the server.
    for (int again = 5; again <= 6; ++again) {
        center->GetEarlierHistoryMin("HKSE", "00700", VornQtQuoteTypeHistory);
        ASSERT_TRUE(history->waitFor("Min", again));
        EXPECT_EQ(history->of("Min").last().rows, newestDays(4));
    }
    EXPECT_EQ(historyRequests(), 4);
}

TEST_F(HistoryTest, EarlierMinuteDaysThatCouldNotBeStoredAreNeverServedFromTheCache)
{
    constexpr qint64 kToday = kJan2 + 6 * kDay;
    quote::ResponseStatistics statistics;
    statistics.add_statisticsdata()->set_tradingday(kToday);
    server.answerWith(vexaproto::Msg_Quotation_ReqStatistics, statistics);
    const QList<qint64> days{kToday - kDay, kToday - 2 * kDay};
    // Sends as many days as the limit asks for, up to the two there are.
    http.route("GET", "/v1/http", [days](const HttpRequestRecord& r) {
        QList<HistoryMinute> minutes;
        for (int i = 0; i < qMin(int(days.size()), int(-queryNumber(r, "limit"))); ++i)
            minutes += HistoryMinute{days[i], days[i] + 34200};
        return ok(minuteHistoryBody(minutes));
    });
    // Oldest day first, as the center answers, so days[1] comes before days[0].
    const QStringList twoDays{QStringLiteral("%1/%2").arg(days[1]).arg(days[1] + 34200),
                              QStringLiteral("%1/%2").arg(days[0]).arg(days[0] + 34200)};
    auto subscribe = [this] {
        connectCenter();
        center->SubscribeStatistics("HKSE", "00700");
        ASSERT_TRUE(recorder->waitFor("SubscribeStatistics", 1));
    };

    // The first day is stored; then the store refuses the minutes of the second.
    subscribe();
    center->GetEarlierHistoryMin("HKSE", "00700", VornQtQuoteTypeHistory);
    ASSERT_TRUE(history->waitFor("Min", 1));
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(cacheFile().toUtf8().constData(), &db), SQLITE_OK);
    // A trigger is part of the database file, so it also holds for the center's own connection. It
    // aborts the insert of a minute of the second day and lets other days through.
    const std::string refuse = "CREATE TRIGGER refuse BEFORE INSERT ON min_bar WHEN NEW.TradingDay = "
        + std::to_string(days[1]) + " BEGIN SELECT RAISE(ABORT, 'refused'); END";
    EXPECT_EQ(sqlite3_exec(db, refuse.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    // Closed before the next call, so that no second connection is open when the center tries to
    // write.
    sqlite3_close(db);
    center->GetEarlierHistoryMin("HKSE", "00700", VornQtQuoteTypeHistory);
    ASSERT_TRUE(history->waitFor("Min", 2));
    // The refused write costs the store and not the answer: the caller still gets both days.
    EXPECT_EQ(history->of("Min").last().rows, twoDays);
    EXPECT_EQ(historyRequests(), 2);

    // The two days were never stored whole, so they come over the network again.
    restartCenter();
    subscribe();
    for (int asked = 1; asked <= 2; ++asked) {
        center->GetEarlierHistoryMin("HKSE", "00700", VornQtQuoteTypeHistory);
        ASSERT_TRUE(history->waitFor("Min", asked));
    }
    EXPECT_EQ(history->of("Min").last().rows, twoDays);
    // Two calls after the restart add one request. If the half-written second step had been taken
    // as stored, the count would have stayed at two.
    EXPECT_EQ(historyRequests(), 3);
}

TEST_F(HistoryTest, OneDayHistoryIsStoredAndAFailedFetchIsReportedAndNotStored)
{
    // Shorter than the 5000 ms delay of the slow reply below, so that case times out. The restart
    // hands the value to a new center.
    historyTimeoutMs = 1500;
    restartCenter();
    struct Case
    {
        const char* name;
        HttpReply reply;
        QString minuteSignal;
        QString statisticSignal;
        int rows;          // of an answer
        bool stored;       // a second request is answered from the cache
        const char* error; // part of the failure text
    };
    auto status = [](int code) {
        HttpReply reply;
        reply.status = code;
        reply.body = "oops";
        return reply;
    };
    HttpReply late = ok(statisticsHistoryBody(kJan2, 1));
    late.delayMs = 5000;
    // One row for each way a fetch can end. Data that does not exist counts as an answer with no
    // rows, not as a failure, but it is not stored, so a later request asks the service again.
    const Case cases[] = {
        {"answered", ok({}), "OneDayMin", "OneDayStatistic", 1, true, ""},
        {"no such data", ok(klineHistoryBody({}, quote::ErrServiceHistotyDataNotExist)), "OneDayMin",
         "OneDayStatistic", 0, false, ""},
        {"service error", ok(statisticsHistoryBody(0, 0, quote::ErrServiceHistotyInternal)), "OneDayMinFailed",
         "OneDayStatisticFailed", 0, false, "2108"},
        {"HTTP 500", status(500), "OneDayMinFailed", "OneDayStatisticFailed", 0, false, "500"},
        {"garbage", ok("\xff\xff\xff\xff not protobuf"), "OneDayMinFailed", "OneDayStatisticFailed", 0, false,
         "decode"},
        {"dropped", HttpReply::dropped(), "OneDayMinFailed", "OneDayStatisticFailed", 0, false, "network"},
        {"too slow", late, "OneDayMinTimeout", "OneDayStatisticTimeout", 0, false, ""},
    };
    qint64 day = kJan2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        day += kDay; // a day of its own, so that nothing stored before answers
        const qint64 thisDay = day;
        http.route("GET", "/v1/http", [c, thisDay](const HttpRequestRecord& r) {
            // The good answer depends on the day and on the service asked for, so it is built
            // here; the other cases send the same reply to both requests.
            if (QByteArray(c.name) != "answered")
                return c.reply;
            if (queryText(r, "servicetype") == "STATISTICS")
                return ok(statisticsHistoryBody(thisDay, 1));
            return ok(minuteHistoryBody({{thisDay, thisDay + 34200}}));
        });
        // The first round fetches, and the second asks the same again to show whether the result
        // was kept.
        for (int round = 0; round < 2; ++round) {
            const int before = historyRequests();
            history->answers.clear();
            history->call([&] {
                center->GetOneDayHistoryMin("HKSE", "00700", thisDay, VornQtQuoteTypeHistory);
                center->GetOneDayHistoryStatistic("HKSE", "00700", thisDay, VornQtQuoteTypeHistory);
            });
            ASSERT_TRUE(history->waitFor(c.minuteSignal, 1));
            ASSERT_TRUE(history->waitFor(c.statisticSignal, 1));
            // Holds for the cached round too: an answer that is at hand already must still wait
            // for the event loop.
            EXPECT_EQ(history->answeredInsideCall, 0);
            const HistoryAnswer minutes = history->of(c.minuteSignal).first();
            EXPECT_EQ(minutes.rows.size(), c.rows);
            EXPECT_NE(minutes.error.find(c.error), std::string::npos) << minutes.error;
            // Minutes and statistics must end the same way, one row each or none.
            EXPECT_EQ(history->of(c.statisticSignal).first().rows.size(), c.rows);
            // Not stored, so each round goes to the network again. A dropped connection may
            // also fail the other request before the server reads it, if Qt had queued both on it.
            if (round == 1 && c.stored)
                EXPECT_EQ(historyRequests(), before);
            else
                EXPECT_GE(historyRequests() - before, c.reply.drop ? 1 : 2);
        }
    }
}

TEST_F(HistoryTest, ABadCacheFileIsReplacedAndNeverStopsHistory)
{
    // Replaces the whole content, so nothing of an earlier database is left in the file.
    auto fill = [](const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    };
    // Builds a readable database whose layout number is 99. The handle closes at the end of the
    // lambda, before the center opens the file.
    auto otherLayout = [](const QString& folder) {
        VornQtDatabase db;
        ASSERT_TRUE(db.Open(folder.toStdString(), "VornMarket.vorn"));
        ASSERT_TRUE(db.CreateTable({"cache_info", {{"name", VornQtDatabaseValue::Type::Text},
                                                   {"value", VornQtDatabaseValue::Type::Integer}}, {"name"}}));
        ASSERT_TRUE(db.InsertBatch("cache_info", {"name", "value"}, {{"layout", int64_t{99}}},
                                   VornQtDatabase::ConflictPolicy::Replace));
    };
    // A one-day request carries its day as the start time, so sending that back gives each day its
    // own row with a price of 1.
    http.route("GET", "/v1/http", [](const HttpRequestRecord& r) {
        return ok(statisticsHistoryBody(queryNumber(r, "starttime"), 1));
    });
    const QString folder = cacheDir.filePath("cache");

    // Where the bad file can be replaced, the cache must work again afterwards. Where the folder
    // itself cannot be made, history must still be answered, over the network.
    const struct
    {
        const char* name;
        std::function<void()> before; // the file before the data center first opens it
        std::function<void()> during; // … and after it stored once
        bool cached;
    } cases[] = {
        {"not a database", [&] { QDir().mkpath(folder); fill(cacheFile(), QByteArray(8192, 'x')); }, {}, true},
        {"another layout", [&] { otherLayout(folder); }, {}, true},
        {"damaged while open", {}, [&] { fill(cacheFile(), QByteArray(8192, 'y')); }, true},
        {"the folder is a file", [&] { fill(folder, "not a folder"); }, {}, false},
    };
    qint64 day = kJan2;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The old center has to close its file before the folder is removed and refilled.
        history.reset();
        recorder.reset();
        center.reset();
        // The path may be a file or a folder, depending on the case before. The first call removes
        // the one and the second the other.
        QFile::remove(folder);
        QDir(folder).removeRecursively();
        if (c.before)
            c.before();
        restartCenter();

        // A new day for each case, so that the first request has to go to the server.
        day += kDay;
        const int requests = historyRequests();
        center->GetOneDayHistoryStatistic("HKSE", "00700", day, VornQtQuoteTypeHistory);
        ASSERT_TRUE(history->waitFor("OneDayStatistic", 1));
        // The file is overwritten while the center has it open. The request after it, for yet
        // another day, must be answered all the same.
        if (c.during) {
            c.during();
            day += kDay;
            center->GetOneDayHistoryStatistic("HKSE", "00700", day, VornQtQuoteTypeHistory);
            ASSERT_TRUE(history->waitFor("OneDayStatistic", 2));
        }
        // One request, or two where `during` ran. Each gave one answer, so the repeated call below
        // is answer number fetched + 1.
        const int fetched = historyRequests() - requests;
        center->GetOneDayHistoryStatistic("HKSE", "00700", day, VornQtQuoteTypeHistory);
        ASSERT_TRUE(history->waitFor("OneDayStatistic", fetched + 1));
        EXPECT_EQ(history->of("OneDayStatistic").last().rows, QStringList{QStringLiteral("%1:1").arg(day)});
        // With a working cache the repeated call adds no request; with a file in the folder's
        // place it adds one, for example from 1 to 2.
        EXPECT_EQ(historyRequests() - requests, c.cached ? fetched : fetched + 1);
    }
}

TEST_F(HistoryTest, WithoutAHistoryHostTheRequestFailsFromTheEventLoop)
{
    VornQtQuoteDataCenterConfig config = historyConfig();
    // The host is the one setting taken away; the cache folder is still there, but it is empty, so
    // the cache cannot answer either.
    config.historyHost.clear();
    history.reset();
    center = std::make_unique<VornQtQuoteDataCenter>(config);
    history = std::make_unique<HistoryRecorder>(center.get());

    // Asks three kinds of history at once, and each must report its own failure signal rather than
    // stay silent.
    history->call([&] {
        center->GetOneDayHistoryMin("HKSE", "00700", kJan2, VornQtQuoteTypeHistory);
        center->GetHistoryKLine("HKSE", "00700", Quote::Day, 0, kJan2, -100, VornQtQuoteTypeHistory, kKLine);
        center->GetEarlierHistoryMin("HKSE", "00700", VornQtQuoteTypeHistory);
    });
    ASSERT_TRUE(history->waitFor("OneDayMinFailed", 1));
    ASSERT_TRUE(history->waitFor("KLineFailed", 1));
    ASSERT_TRUE(history->waitFor("MinFailed", 1));
    // A caller may not be ready for a failure while it is still inside its own call, so even one
    // that is known at once has to wait for the event loop.
    EXPECT_EQ(history->answeredInsideCall, 0);
    EXPECT_EQ(historyRequests(), 0);
}

TEST_F(HistoryTest, MainlandHistoryGoesToTheSecondProviderOnceItsCodeTableIsIn)
{
    VornQtQuoteDataCenterConfig config = historyConfig();
    // The three services of the second provider share the loopback server, so their requests can
    // be counted and put in order together.
    config.instCodeHost = config.hisKLineHost = config.hisDayKLineHost = http.baseUrl().toStdString();
    history.reset();
    center = std::make_unique<VornQtQuoteDataCenter>(config);
    history = std::make_unique<HistoryRecorder>(center.get());

    // Maps SH 600000 to the number 1001, which is what the provider's own history requests carry
    // in place of market and code.
    HttpReply codeTable = ok(R"({"Ver":"1","data":[{"Ei":1001,"ExchID":"SH","Inst":"600000"}]})");
    codeTable.delayMs = 200; // both requests below wait for this one table
    http.route("POST", "/stockbase/queryInstCode", codeTable);
    // Two bars, oldest first, with prices 10.5 and 10.6. %1 and %2 are the first bar's time and
    // the minute after it.
    const QByteArray bars = QStringLiteral(R"({"Ei":1001,"data":[{"TrdDy":"20180102","KlTm":%1,"ClPri":10.5},)"
                                           R"({"TrdDy":"20180102","KlTm":%2,"ClPri":10.6}]})")
                                .arg(kFirstBar)
                                .arg(kFirstBar + 60)
                                .toUtf8();
    http.route("POST", "/hishq/queryHisKline", ok(bars));
    http.route("POST", "/hishq/queryHisDayKline", ok(bars));

    const qint64 end = kFirstBar + 120;
    // Both are asked before the table can have arrived, so they have to be held back and sent once
    // it is in.
    center->GetHistoryKLine("SH", "600000", Quote::Min1, 0, end, -100, VornQtQuoteTypeHistory, kKLine);
    center->GetOneDayHistoryMin("SH", "600000", kJan2, VornQtQuoteTypeHistory);
    ASSERT_TRUE(history->waitFor("KLine", 1));
    ASSERT_TRUE(history->waitFor("OneDayMin", 1));

    // The same two bars come out newest first as K-lines and oldest first as minutes, the same
    // orders as with the other provider.
    EXPECT_EQ(history->of("KLine").first().rows,
              (QStringList{QStringLiteral("%1:10.6").arg(kFirstBar + 60), QStringLiteral("%1:10.5").arg(kFirstBar)}));
    // The provider's text day 20180102 has to become 1514822400, midnight of that day in seconds.
    EXPECT_EQ(history->of("OneDayMin").first().rows,
              (QStringList{QStringLiteral("%1/%2").arg(kJan2).arg(kFirstBar),
                           QStringLiteral("%1/%2").arg(kJan2).arg(kFirstBar + 60)}));
    const QList<HttpRequestRecord> requests = http.requests();
    // One table request and two history requests: the table is fetched once although two calls
    // needed it.
    ASSERT_EQ(requests.size(), 3);
    EXPECT_EQ(requests[0].path, "/stockbase/queryInstCode");
    QStringList paths{requests[1].path, requests[2].path};
    // The two history requests may go out in either order, so the paths are sorted; just the table
    // is bound to come first.
    paths.sort();
    EXPECT_EQ(paths, (QStringList{"/hishq/queryHisDayKline", "/hishq/queryHisKline"}));
    for (const HttpRequestRecord& request : requests.mid(1)) {
        const QJsonObject body = QJsonDocument::fromJson(request.body).object();
        EXPECT_EQ(body.value("Ei").toInt(), 1001) << request.body.toStdString();
        if (request.path == "/hishq/queryHisKline") {
            // Read through a variant so that the time is accepted as a JSON number or as text.
            EXPECT_EQ(body.value("QryTm").toVariant().toLongLong(), end);
            // This provider takes the number of bars as a positive value, so -100 becomes 100.
            EXPECT_EQ(body.value("Lmt").toInt(), 100);
        }
    }
}
