// The demo's answers for the stock page's extra charts: one past day of the history service,
// and the US pre- and post-market sessions of the quote socket.
#include "DemoData.h"
#include "DemoHistoryDay.h"
#include "DemoKLines.h"
#include "DemoKLinesWorld.h"
#include "DemoPrePost.h"

#include "quote/service.pb.h"

#include <QDateTime>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <memory>

namespace {

using KestDemo::DemoBar;
using KestDemo::DemoHistoryDay;
using KestDemo::DemoKLines;
using KestDemo::DemoPrePost;
using KestDemo::Instrument;

// Compares the demo's answers for one past day and for the US extended sessions with the prices
// they have to agree with. The history tests build a one-day query, confirm that it is recognised
// as one, then decode the reply's protobuf body and hold it against the day bars from the same bar
// source. The pre- and post-market tests call static functions with an explicit day, price and
// moment, so their results do not depend on the fixture's own clock. Each test builds its own
// world and shares no state with the others.
constexpr int kDayPeriod = 10;

// The history service is built on the base world's bar source, so its replies and the bars a test
// pages come from the same data. The base is constructed before this struct's members and
// destroyed after them, so kLines is there when history is built and outlives it.
struct World : DemoBackEndTest::DemoKLinesWorld
{
    World()
        : history(std::make_unique<DemoHistoryDay>(*kLines))
    {
    }
    // The day starts at midnight in the instrument's own zone, so the same date gives different
    // seconds for 0700 and AAPL. The service's tradingday values are compared with this number
    // directly.
    qint64 Midnight(const Instrument& instrument, const QDate& date) const
    {
        return QDateTime(date, QTime(0, 0), DemoKLines::ZoneOf(instrument)).toSecsSinceEpoch();
    }
    // The end time is the start plus the span, and the default of 86400 seconds makes a one-day
    // query. A caller passes another span to get a range that must not count as one day.
    QMap<QString, QString> Query(const Instrument& instrument, const char* type, qint64 day, qint64 span = 86400) const
    {
        return {{"market", instrument.exchange}, {"inst", instrument.code},   {"servicetype", type},
                {"starttime", QString::number(day)}, {"endtime", QString::number(day + span)}, {"limit", "-1"}};
    }

    std::unique_ptr<DemoHistoryDay> history;
};

TEST(DemoHistoryDay, OnePastDayAgreesWithItsDayBar)
{
    const World world;
    for (const auto& [exchange, code] : {std::pair{"HKSE", "0700"}, std::pair{"NASDAQ", "AAPL"}}) {
        SCOPED_TRACE(code);
        const Instrument& instrument = world.Find(exchange, code);
        const qint64 day = world.Midnight(instrument, QDate(2026, 12, 10)); // a Thursday
        // Two bars are asked for, newest first: bars[0] is the day itself and bars[1] the trading
        // day before it, whose close is the previous close expected below.
        const QList<DemoBar> bars = world.kLines->Page(instrument, kDayPeriod, "KLINE", day, 2, world.now);
        ASSERT_EQ(bars.size(), 2);
        ASSERT_EQ(bars[0].tradingDay, day);

        ASSERT_TRUE(DemoHistoryDay::IsOneDayQuery(world.Query(instrument, "STATISTICS", day)));
        quote::ResponseStatistics statistics;
        ASSERT_TRUE(statistics.ParseFromString(world.history->Reply(world.Query(instrument, "STATISTICS", day), world.now)
                                                   .body.toStdString()));
        ASSERT_EQ(statistics.statisticsdata_size(), 1);
        EXPECT_EQ(statistics.statisticsdata(0).tradingday(), day);
        EXPECT_DOUBLE_EQ(statistics.statisticsdata(0).precloseprice(), bars[1].close);

        quote::ResponseMin minutes;
        ASSERT_TRUE(
            minutes.ParseFromString(world.history->Reply(world.Query(instrument, "MIN", day), world.now).body.toStdString()));
        ASSERT_GT(minutes.mindata_size(), 0);
        EXPECT_EQ(minutes.mindata(0).tradingday(), day);
        // The minutes have to join up with the day bar: the first minute's price is the bar's open
        // and the last one's its close. The tolerance of 0.0005 leaves room for rounding to three
        // decimals.
        EXPECT_NEAR(minutes.mindata(0).price(), bars[0].open, 0.0005);
        EXPECT_NEAR(minutes.mindata(minutes.mindata_size() - 1).price(), bars[0].close, 0.0005);
    }
}

TEST(DemoHistoryDay, DaysWithoutABarAreAnsweredNoSuchDataAndOtherQueriesAreNotOneDay)
{
    const World world;
    const Instrument& tencent = world.Find("HKSE", "0700");
    // A copy, so that changing the code leaves the world's own instrument as it was.
    Instrument unknown = tencent;
    unknown.code = QStringLiteral("9999");
    const struct
    {
        const char* what;
        QMap<QString, QString> query;
    } empty[] = {
        {"a Saturday", world.Query(tencent, "MIN", world.Midnight(tencent, QDate(2026, 12, 12)))},
        {"today", world.Query(tencent, "STATISTICS", world.Midnight(tencent, QDate(2026, 12, 16)))},
        {"a later day", world.Query(tencent, "MIN", world.Midnight(tencent, QDate(2026, 12, 18)))},
        {"an unknown code", world.Query(unknown, "MIN", world.Midnight(tencent, QDate(2026, 12, 10)))},
    };
    for (const auto& c : empty) {
        SCOPED_TRACE(c.what);
        // These are still well-formed one-day queries. Having no data shows in the reply's result
        // code, not in the query being turned away or in the HTTP status, which stays 200.
        ASSERT_TRUE(DemoHistoryDay::IsOneDayQuery(c.query));
        const KestTest::HttpReply reply = world.history->Reply(c.query, world.now);
        EXPECT_EQ(reply.status, 200);
        // The service's own "no such data": an empty body does not decode.
        quote::ResponseMin minutes;
        quote::ResponseStatistics statistics;
        const bool isStatistics = c.query.value(QStringLiteral("servicetype")) == QLatin1String("STATISTICS");
        // One reference to the common base lets a single parse fill whichever message the service
        // type calls for. The other message stays at its defaults, so adding both row counts below
        // works for either type.
        google::protobuf::Message& body = isStatistics ? static_cast<google::protobuf::Message&>(statistics) : minutes;
        ASSERT_TRUE(body.ParseFromArray(reply.body.constData(), reply.body.size()));
        EXPECT_EQ(isStatistics ? statistics.result() : minutes.result(), quote::ErrServiceHistotyDataNotExist);
        EXPECT_EQ(minutes.mindata_size() + statistics.statisticsdata_size(), 0);
    }
    const qint64 day = world.Midnight(tencent, QDate(2026, 12, 10));
    EXPECT_FALSE(DemoHistoryDay::IsOneDayQuery(world.Query(tencent, "MIN", 0, day)));        // earlier days
    EXPECT_FALSE(DemoHistoryDay::IsOneDayQuery(world.Query(tencent, "MIN", day, 5 * 86400)));
    EXPECT_FALSE(DemoHistoryDay::IsOneDayQuery(world.Query(tencent, "KLINE", day)));
    // A start that is not a number has to be rejected by itself: if "x" were read as 0, the span
    // to 86400 would be exactly one day.
    EXPECT_FALSE(DemoHistoryDay::IsOneDayQuery({{"servicetype", "MIN"}, {"starttime", "x"}, {"endtime", "86400"}}));
}

TEST(DemoPrePost, UsSessionsRunFromTheirStartPriceToTheHeadersPriceUpToNow)
{
    const World world;
    const Instrument& apple = world.Find("NASDAQ", "AAPL");
    // The clocks expected below are plain offsets in seconds from this midnight, for example 4 *
    // 3600 for 04:00.
    const qint64 day = QDateTime(QDate(2026, 12, 15), QTime(0, 0)).toSecsSinceEpoch();
    const struct
    {
        bool pre;
        int minutes;
        int firstClock; // seconds after midnight
        double first;
        double last;
    } sessions[] = {
        {true, 330, 4 * 3600, apple.preClose, 190.75},
        {false, 240, 16 * 3600, 190.2, 189.59},
    };
    for (const auto& s : sessions) {
        SCOPED_TRACE(s.pre ? "pre-market" : "post-market");
        // At 21:00 both sessions are over, so the full count of minutes is due for each.
        const qint64 evening = day + 21 * 3600;
        const QList<KestDemo::DemoMinute> minutes = DemoPrePost::Minutes(apple, day, 190.2, s.pre, evening);
        ASSERT_EQ(minutes.size(), s.minutes);
        EXPECT_EQ(minutes.first().time, day + s.firstClock);
        EXPECT_NEAR(minutes.first().price, s.first, 0.0005);
        EXPECT_NEAR(minutes.last().price, s.last, 0.0005);
        // Given the same arguments as the minutes, the snapshot must show the last minute's price
        // exactly.
        const quote::ResponseDyna snapshot = DemoPrePost::Snapshot(apple, day, 190.2, s.pre, evening);
        ASSERT_EQ(snapshot.dynadata_size(), 1);
        EXPECT_DOUBLE_EQ(snapshot.dynadata(0).lastprice(), minutes.last().price);
        EXPECT_GE(snapshot.dynadata(0).highestprice(), snapshot.dynadata(0).lowestprice());
    }
    // A Hong Kong instrument has no such sessions, even with the whole day gone by: no minutes and
    // a snapshot without rows.
    EXPECT_TRUE(DemoPrePost::Minutes(world.Find("HKSE", "0700"), day, 372.0, true, day + 86400).isEmpty());
    EXPECT_EQ(DemoPrePost::Snapshot(world.Find("HKSE", "0700"), day, 372.0, false, day + 86400).dynadata_size(), 0);

    // At 07:49 the pre-market has run to 07:49 and its snapshot says so; the post-market has
    // not begun.
    const qint64 early = day + 7 * 3600 + 49 * 60 + 30;
    const QList<KestDemo::DemoMinute> pre = DemoPrePost::Minutes(apple, day, 190.2, true, early);
    // From 04:00 to 07:49 with both ends counted is 3 * 60 + 49 + 1 = 230 minutes, so the minute
    // still forming at 07:49:30 is included.
    ASSERT_EQ(pre.size(), 230);
    EXPECT_EQ(pre.last().time, day + 7 * 3600 + 49 * 60);
    const quote::ResponseDyna snapshot = DemoPrePost::Snapshot(apple, day, 190.2, true, early);
    ASSERT_EQ(snapshot.dynadata_size(), 1);
    EXPECT_DOUBLE_EQ(snapshot.dynadata(0).lastprice(), pre.last().price);
    EXPECT_LE(snapshot.dynadata(0).time(), early);
    EXPECT_TRUE(DemoPrePost::Minutes(apple, day, 190.2, false, early).isEmpty());
    EXPECT_EQ(DemoPrePost::Snapshot(apple, day, 190.2, false, early).dynadata_size(), 0);
}

} // namespace
