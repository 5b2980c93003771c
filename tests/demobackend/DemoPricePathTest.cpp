// One price path per instrument and trading day, read through the client's own data center:
// an earlier day's ticks, minutes, bars and 历史分时 are one day; only trading days have any;
// the newest of them closes at the previous close the snapshot tells; a year's bar is made of
// its days' bars in their prices; a tick list of the day before gives way to today's.
#include "DemoMinutes.h"
#include "DemoWorld.h"

#include "CMarketTime.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

using DemoTest::Bar;
using DemoTest::Joined;
using DemoTest::Minute;
using DemoTest::Trade;
using DemoTest::World;
namespace Quote = Tavrel::DataModule::Quote;

void ExpectSameDay(const Bar& got, const Bar& day, const std::string& what)
{
    SCOPED_TRACE(what);
    EXPECT_DOUBLE_EQ(got.open, day.open);
    EXPECT_DOUBLE_EQ(got.high, day.high);
    EXPECT_DOUBLE_EQ(got.low, day.low);
    EXPECT_DOUBLE_EQ(got.close, day.close);
    EXPECT_EQ(got.volume, day.volume);
}

QDate DateOf(const KestDemo::Instrument& instrument, qint64 moment)
{
    return QDateTime::fromSecsSinceEpoch(moment, KestDemo::DemoMarketClock::ZoneOf(instrument)).date();
}

// Thursday 09:00 in Hong Kong: Hong Kong and the mainland have not opened yet (their tick
// lists still show Wednesday), New York's Wednesday is over, and the index futures rest
// between Thursday's night session and its day sessions. Each instrument's trading day before
// its current one is served alike by every reply that shows it.
TEST(DemoPricePathTest, AnEarlierDayIsTheSameDayInEveryReply)
{
    World world(DemoTest::HongKong(9, 0).addDays(1));
    ASSERT_TRUE(world.started);
    const struct
    {
        const char* exchange;
        const char* code;
        QDateTime day; // the trading day before the current one
        bool ticks;    // the tick list still shows that day
        bool minutes;  // the client reads its 历史分时 (the mainland's second provider serves bars only)
    } rows[] = {
        {"HKSE", "0700", DemoTest::HongKong(0, 0), true, true},
        {"SH", "600519", DemoTest::HongKong(0, 0), true, false},
        {"NASDAQ", "AAPL", DemoTest::NewYork(0, 0).addDays(-1), false, true},
        {"HKEX", "HSI2612", DemoTest::HongKong(0, 0), false, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.code);
        const qint64 day = row.day.toSecsSinceEpoch();
        const std::vector<Bar> days = world.History(row.exchange, row.code, Quote::Day, "KLINE", day);
        const auto found = std::find_if(days.begin(), days.end(), [day](const Bar& bar) { return bar.tradingDay == day; });
        ASSERT_NE(found, days.end());
        ASSERT_NE(found + 1, days.end());
        const Bar bar = *found;

        const KestDemo::Instrument& instrument = world.Find(row.exchange, row.code);
        if (row.minutes) {
            const std::vector<Minute> minutes = world.OneDayMinutes(row.exchange, row.code, day);
            ASSERT_EQ(minutes.size(), std::size_t(KestDemo::DemoMinutes::SessionMinutes(instrument).size()));
            ExpectSameDay(Joined(minutes), bar, "历史分时");
            EXPECT_DOUBLE_EQ(world.OneDayStatistics(row.exchange, row.code, day).preClose, (found + 1)->close)
                << "历史分时's previous close is the day bar's before";
        }
        // Back past the day's first minute (a night session's on the evening before).
        const qint64 dayBefore = day - 86400;
        for (const auto& [period, name] : {std::pair{Quote::Min1, "1分"}, std::pair{Quote::Min5, "5分"},
                                           std::pair{Quote::Min60, "60分"}}) {
            const std::vector<Bar> bars = world.HistoryOf(row.exchange, row.code, period, day, dayBefore);
            ExpectSameDay(Joined(bars), bar, name);
            for (const Bar& part : bars) {
                EXPECT_GE(part.high, std::max(part.open, part.close)) << name;
                EXPECT_LE(part.low, std::min(part.open, part.close)) << name;
            }
        }
        if (row.ticks) {
            const std::vector<Trade> trades = world.Trades(row.exchange, row.code);
            ASSERT_FALSE(trades.empty());
            for (const Trade& trade : trades)
                ASSERT_EQ(trade.tradingDay, day) << "a trade of another day";
            ExpectSameDay(Joined(trades), bar, "ticks");
        }
    }
}

// Monday morning: the multi-day minute chart's earlier days, the day bars and the 52-week
// figures hold trading days only, and the newest earlier day closes at the 昨收 of today.
TEST(DemoPricePathTest, OnlyTradingDaysAreServedAndTheNewestClosesAtThePreviousClose)
{
    World world(DemoTest::HongKong(10, 30).addDays(-2));
    ASSERT_TRUE(world.started);
    const struct
    {
        const char* exchange;
        const char* code;
        QDate today;        // the instrument's trading day
        bool yearFromBars;  // no split in the year: its 52-week figures are its bars'
    } rows[] = {
        {"HKSE", "0700", QDate(2026, 12, 14), false},
        {"NASDAQ", "AAPL", QDate(2026, 12, 11), true}, // New York's Sunday evening: Friday's day
        {"HKSE", "9988", QDate(2026, 12, 14), true},
        {"HKEX", "HSI2612", QDate(2026, 12, 14), false}, // futures show no 52-week figures
    };
    for (const auto& row : rows)
        world.Follow(row.exchange, row.code);
    ASSERT_TRUE(world.Followed({"0700", "AAPL", "9988", "HSI2612"}));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.code);
        const KestDemo::Instrument& instrument = world.Find(row.exchange, row.code);
        const DemoTest::Statistics statistics = world.statistics[row.code].back();
        EXPECT_EQ(DateOf(instrument, statistics.tradingDay), row.today);
        // A futures month's day before is made of its index's (DemoFuturesTest).
        if (!KestDemo::DemoFundamentals::IsFutures(instrument)) {
            EXPECT_DOUBLE_EQ(statistics.preClose, instrument.preClose);
        }
        // The day before today by the exchange's count: a Friday before a Monday.
        QDate before = row.today.addDays(-1);
        while (before.dayOfWeek() > 5)
            before = before.addDays(-1);
        EXPECT_EQ(DateOf(instrument, statistics.preTradingDay), before);

        const std::vector<Minute> earlier = world.EarlierMinutes(row.exchange, row.code, 4);
        std::vector<std::vector<Minute>> byDay;
        for (const Minute& minute : earlier) {
            if (byDay.empty() || byDay.back().front().tradingDay != minute.tradingDay)
                byDay.emplace_back();
            byDay.back().push_back(minute);
        }
        ASSERT_EQ(byDay.size(), 4u);
        QDate expected = row.today;
        for (auto day = byDay.rbegin(); day != byDay.rend(); ++day) {
            do
                expected = expected.addDays(-1);
            while (expected.dayOfWeek() > 5);
            EXPECT_EQ(DateOf(instrument, day->front().tradingDay), expected) << "trading days only, newest last";
            EXPECT_EQ(day->size(), std::size_t(KestDemo::DemoMinutes::SessionMinutes(instrument).size()));
        }
        EXPECT_DOUBLE_EQ(earlier.back().price, statistics.preClose) << "the chart's last day ends at 昨收";

        const qint64 yearAgo = QDateTime(row.today.addDays(-7 * 52), QTime(0, 0), KestDemo::DemoMarketClock::ZoneOf(instrument))
                                   .toSecsSinceEpoch();
        const std::vector<Bar> days = world.History(row.exchange, row.code, Quote::Day, "KLINE", yearAgo);
        ASSERT_GT(days.size(), 255u);
        EXPECT_DOUBLE_EQ(days.front().close, statistics.preClose);
        double high = world.snapshots[row.code].back().high;
        double low = world.snapshots[row.code].back().low > 0 ? world.snapshots[row.code].back().low : 1e12;
        for (std::size_t i = 0; i < days.size(); ++i) {
            const QDate date = DateOf(instrument, days[i].tradingDay);
            ASSERT_LE(date.dayOfWeek(), 5) << date.toString(Qt::ISODate).toStdString();
            if (i < byDay.size())
                ExpectSameDay(Joined(byDay[byDay.size() - 1 - i]), days[i], date.toString(Qt::ISODate).toStdString());
            if (days[i].tradingDay >= yearAgo) {
                high = std::max(high, days[i].high);
                low = std::min(low, days[i].low);
            }
        }
        if (row.yearFromBars) {
            EXPECT_DOUBLE_EQ(world.snapshots[row.code].back().yearHigh, high) << "the chart's highest bar";
            EXPECT_DOUBLE_EQ(world.snapshots[row.code].back().yearLow, low);
        }
    }
}

// 0700 split one to five in March: as traded, its year's bar and the month of the split are
// made of their days' bars in the prices they traded at, today's included in the year's.
TEST(DemoPricePathTest, AYearsBarIsMadeOfItsDaysInTheSamePrices)
{
    World world(DemoTest::HongKong(10, 30));
    ASSERT_TRUE(world.started);
    const qint64 newYear = QDateTime(QDate(2026, 1, 1), QTime(0, 0), QTimeZone(8 * 3600)).toSecsSinceEpoch();
    const std::vector<Bar> newestFirst = world.History("HKSE", "0700", Quote::Day, "KLINE", newYear);
    std::vector<Bar> year;
    for (auto bar = newestFirst.rbegin(); bar != newestFirst.rend(); ++bar)
        if (bar->tradingDay >= newYear)
            year.push_back(*bar);
    ASSERT_GT(year.size(), 240u);
    ASSERT_GT(year.front().open, 3 * year.back().close) << "the days before the split traded five times higher";

    // Each month as the history service serves it.
    const QTimeZone zone(8 * 3600);
    int months = 0;
    for (const Bar& month : world.History("HKSE", "0700", Quote::Month, "KLINE", newYear)) {
        const QDate first = QDateTime::fromSecsSinceEpoch(month.tradingDay, zone).date();
        if (first.year() != 2026)
            continue;
        std::vector<Bar> days;
        for (const Bar& day : year)
            if (QDateTime::fromSecsSinceEpoch(day.tradingDay, zone).date().month() == first.month())
                days.push_back(day);
        ExpectSameDay(month, Joined(days), first.toString("yyyy-MM").toStdString());
        ++months;
    }
    EXPECT_EQ(months, 11);

    // This year's bar as the quote socket serves it, today's trades included.
    world.Follow("HKSE", "0700");
    ASSERT_TRUE(world.Followed({"0700"}));
    world.center->SubscribeKLine("HKSE", "0700", Quote::Year, 0, 0, 1, Quote::FreqDefault);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !world.liveBars["0700"].empty(); }, 10000));
    const DemoTest::Snapshot today = world.snapshots["0700"].back();
    year.push_back({0, 0, today.last, today.high, today.low, today.last, today.volume});
    ExpectSameDay(world.liveBars["0700"].back(), Joined(year), "this year's bar");
}

// A tick list first asked before the open shows the day before; once the market opens it
// holds today's trades only, which add up to today's volume.
TEST(DemoPricePathTest, TheTickListOfTheDayBeforeGivesWayToTodaysAtTheOpen)
{
    World world(DemoTest::HongKong(9, 29, 30));
    ASSERT_TRUE(world.started);
    const qint64 tuesday = DemoTest::HongKong(0, 0).addDays(-1).toSecsSinceEpoch();
    const qint64 wednesday = DemoTest::HongKong(0, 0).toSecsSinceEpoch();
    const std::vector<Trade> before = world.Trades("HKSE", "0700");
    ASSERT_FALSE(before.empty());
    for (const Trade& trade : before)
        ASSERT_EQ(trade.tradingDay, tuesday);
    EXPECT_DOUBLE_EQ(before.back().price, world.Find("HKSE", "0700").preClose);

    world.Run(60); // to 09:30:30
    const std::vector<Trade> after = world.Trades("HKSE", "0700");
    ASSERT_FALSE(after.empty());
    qint64 traded = 0;
    for (const Trade& trade : after) {
        ASSERT_EQ(trade.tradingDay, wednesday);
        ASSERT_GE(trade.time, DemoTest::HongKong(9, 30).toSecsSinceEpoch());
        traded += trade.volume;
    }
    const KestDemo::DemoQuoteFeed::Quote quote = world.feed->QuoteOf(world.Index("HKSE", "0700"));
    EXPECT_EQ(traded, quote.volume);
    EXPECT_DOUBLE_EQ(after.back().price, quote.last);
}

// Earlier days are made for the day the back end starts on: the client's history cache of an
// earlier start in the demo folder goes, the rest of the folder's files stay.
TEST(DemoPricePathTest, AStartLeavesNoHistoryKeptFromAnEarlierDay)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QDir demo(folder.filePath(QStringLiteral("demo")));
    ASSERT_TRUE(demo.mkpath(QStringLiteral("KestCache")));
    // The client's history cache below the folder it is started with.
    const QString cache = QStringLiteral("KestCache/VornMarket.vorn");
    for (const QString& name : {cache, QStringLiteral("KestCache/other")}) {
        QFile file(demo.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("kept");
    }
    const KestDemo::DemoData data = DemoTest::RepositoryData();
    const KestDemo::DemoHttpService service(data, nullptr);
    EXPECT_FALSE(DemoTest::WrittenConfigFile(service, data, QDir(folder.path()), "deploycfg.json").isEmpty());
    EXPECT_FALSE(QFile::exists(demo.filePath(cache)));
    EXPECT_TRUE(QFile::exists(demo.filePath(QStringLiteral("KestCache/other"))));
}

} // namespace
