// Figures as a market has them, read through the client's data center: companies of every
// size, each trading what its size and board make usual; years that differ from each other;
// and every row a list shows, the made-up ones too, with the bars and minutes its figures
// come from.
#include "DemoWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

namespace Quote = Tavrel::DataModule::Quote;

// The codes of a list's made-up rows, every `step`-th of them.
std::vector<std::string> MadeUpRows(const DemoTest::World& world, const char* exchange, const char* industry, int step)
{
    std::vector<std::string> codes;
    const QStringList list = KestDemo::DemoMarketLists::Make(world.data, 5)
                                 .lists.value(KestDemo::DemoMarketLists::ListKey(exchange, industry));
    for (int i = 0; i < list.size(); i += step)
        if (std::none_of(world.data.instruments.begin(), world.data.instruments.end(),
                         [&](const KestDemo::Instrument& known) { return known.code == list[i]; }))
            codes.push_back(list[i].toStdString());
    return codes;
}

double Spread(const std::vector<double>& values)
{
    const auto [least, most] = std::minmax_element(values.begin(), values.end());
    return *most / *least;
}

TEST(DemoMarketFiguresTest, CompaniesAndTheirDaysSpreadAsAMarketsDo)
{
    DemoTest::World world(DemoTest::HongKong(10, 30), true);
    ASSERT_TRUE(world.started);
    const qint64 weekAgo = DemoTest::HongKong(0, 0).addDays(-7).toSecsSinceEpoch();
    // A company's size and its last whole day, as the client reads them.
    const auto read = [&](const char* exchange, const std::string& code) {
        world.Follow(exchange, code);
        EXPECT_TRUE(world.Followed({code})) << code;
        const std::vector<DemoTest::Bar> days = world.History(exchange, code, Quote::Day, "KLINE", weekAgo, 100);
        EXPECT_FALSE(days.empty()) << code;
        return std::make_pair(world.snapshots[code].back(), days.empty() ? DemoTest::Bar() : days.front());
    };

    const struct
    {
        const char* exchange;
        const char* code;
        double leastShares;
        double mostValue;
        qint64 leastVolume;
        qint64 mostVolume;
    } known[] = {
        {"NASDAQ", "AAPL", 1e10, 4e12, 20'000'000, 200'000'000},
        {"HKSE", "0700", 5e9, 5e12, 5'000'000, 50'000'000},
        {"SH", "600519", 1e9, 3e12, 1'000'000, 10'000'000},
    };
    for (const auto& row : known) {
        SCOPED_TRACE(row.code);
        const auto [shown, day] = read(row.exchange, row.code);
        EXPECT_GE(shown.shares, row.leastShares);
        EXPECT_LE(shown.value, row.mostValue);
        EXPECT_NEAR(shown.value, shown.last * shown.shares, shown.value * 1e-9);
        EXPECT_GE(day.volume, row.leastVolume);
        EXPECT_LE(day.volume, row.mostVolume);
    }

    // Made-up rows: small companies the many, a few large; what a day trades follows the size.
    const struct
    {
        const char* exchange;
        const char* industry;
        int step; // every step-th row
        double mostValue;
        qint64 mostVolume;
        double valueSpread;
    } boards[] = {
        {"NASDAQ", "", 1601, 3e11, 300'000'000, 100},
        {"HKSE", "GEM", 9, 3e9, 100'000'000, 10},
    };
    for (const auto& board : boards) {
        SCOPED_TRACE(board.exchange + std::string(" ") + board.industry);
        std::vector<double> values;
        std::vector<double> volumes;
        for (const std::string& code : MadeUpRows(world, board.exchange, board.industry, board.step)) {
            SCOPED_TRACE(code);
            const auto [shown, day] = read(board.exchange, code);
            EXPECT_LE(shown.value, board.mostValue);
            EXPECT_LE(day.volume, board.mostVolume);
            EXPECT_GT(day.volume, 0);
            values.push_back(shown.value);
            volumes.push_back(double(day.volume));
            if (values.size() == 12)
                break;
        }
        ASSERT_EQ(values.size(), 12u);
        EXPECT_GE(Spread(values), board.valueSpread);
        EXPECT_GE(Spread(volumes), 10) << "no two companies' days alike";
    }
}

// Year bars: some years trade more than others, some swing wider.
TEST(DemoMarketFiguresTest, NoTwoYearsAlike)
{
    DemoTest::World world(DemoTest::HongKong(10, 30));
    ASSERT_TRUE(world.started);
    const qint64 tenYears = DemoTest::HongKong(0, 0).addYears(-10).toSecsSinceEpoch();
    for (const auto& [exchange, code] : {std::pair{"HKSE", "0700"}, {"NASDAQ", "AAPL"}, {"NYSE", "KO"}}) {
        SCOPED_TRACE(code);
        const std::vector<DemoTest::Bar> years = world.History(exchange, code, Quote::Year, "KLINEB", tenYears, 100);
        ASSERT_GE(years.size(), 10u);
        std::vector<double> volumes;
        std::vector<double> swings;
        for (std::size_t k = 1; k < 10; ++k) { // whole years
            volumes.push_back(double(years[k].volume));
            swings.push_back(years[k].high / years[k].low - 1);
        }
        EXPECT_GE(Spread(volumes), 1.5);
        EXPECT_GE(Spread(swings), 1.5);
    }
}

// A made-up NASDAQ row has the daily bars, the day's minutes and the earlier days its 52-week
// range and its change since the year began are read from.
TEST(DemoMarketFiguresTest, AMadeUpRowHasTheHistoryItsFiguresComeFrom)
{
    DemoTest::World world(DemoTest::HongKong(10, 30), true);
    ASSERT_TRUE(world.started);
    const std::string code = MadeUpRows(world, "NASDAQ", "", 97).at(3);
    world.Follow("NASDAQ", code);
    ASSERT_TRUE(world.Followed({code}));
    const DemoTest::Snapshot& shown = world.snapshots[code].back();

    // The 52 weeks before the US market's day.
    const QTimeZone newYork(QByteArrayLiteral("America/New_York"));
    const QDate today = QDateTime::fromSecsSinceEpoch(world.Now("NASDAQ"), newYork).date();
    const qint64 yearAgo = QDateTime(today.addDays(-7 * 52), QTime(0, 0), newYork).toSecsSinceEpoch();
    const std::vector<DemoTest::Bar> days = world.History("NASDAQ", code, Quote::Day, "KLINE", yearAgo);
    ASSERT_GE(days.size(), 250u) << code;
    double high = shown.high;
    double low = shown.low;
    for (const DemoTest::Bar& day : days)
        if (day.tradingDay >= yearAgo) {
            high = std::max(high, day.high);
            low = std::min(low, day.low);
        }
    EXPECT_DOUBLE_EQ(shown.yearHigh, high);
    EXPECT_DOUBLE_EQ(shown.yearLow, low);

    const std::vector<DemoTest::Minute> dayBefore = world.OneDayMinutes("NASDAQ", code, days.front().tradingDay);
    ASSERT_FALSE(dayBefore.empty());
    EXPECT_DOUBLE_EQ(dayBefore.back().price, days.front().close);
    EXPECT_EQ(dayBefore.back().volume, days.front().volume);
    EXPECT_FALSE(world.EarlierMinutes("NASDAQ", code, 2).empty());
}

} // namespace
