// The demo's index futures as a market shows them, read through the client's data center: the
// months of 恒指, 小型恒指 and 国企指数 trade at their index carried to expiry (a discount
// that grows with the months), the HSI and MHI months of one expiry at one price; while the
// index rests they move on together; the front month trades and holds the most, and the open
// interest stays above zero and moves by a few per cent a day.
#include "DemoWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace Quote = Tavrel::DataModule::Quote;

const std::vector<std::string> kMonths = {"2612", "2701", "2702", "2703", "2706", "2709"};

struct Root
{
    const char* root;
    const char* index;
};
const Root kRoots[] = {{"HSI", ".HSI"}, {"MHI", ".HSI"}, {"HHI", ".HSCEI"}};

struct Moment
{
    const char* name;
    int hour;
    int minute;
    bool indexTrades;
};

void PrintTo(const Moment& moment, std::ostream* out)
{
    *out << moment.name;
}

class DemoFuturesTest : public testing::TestWithParam<Moment>
{
};

TEST_P(DemoFuturesTest, MonthsTradeAtTheirIndexCarriedToExpiry)
{
    const Moment& moment = GetParam();
    DemoTest::World world(DemoTest::HongKong(moment.hour, moment.minute), true);
    ASSERT_TRUE(world.started);
    std::vector<std::string> codes = {".HSI", ".HSCEI"};
    for (const Root& root : kRoots)
        for (const std::string& month : kMonths)
            codes.push_back(root.root + month);
    for (const std::string& code : codes)
        world.Follow(code[0] == '.' ? "HKINDEX" : "HKEX", code);
    ASSERT_TRUE(world.Followed(codes));
    // A minute of moves, and what each snapshot said at every second.
    std::vector<std::map<std::string, double>> seconds;
    for (int k = 0; k < 60; ++k) {
        world.Run(1);
        std::map<std::string, double> lasts;
        for (int i = 0; i < world.feed->instruments().size(); ++i) {
            const std::string code = world.feed->instruments()[i].code.toStdString();
            if (std::find(codes.begin(), codes.end(), code) != codes.end())
                lasts[code] = world.feed->QuoteOf(i).last;
        }
        seconds.push_back(lasts);
    }
    // The client reads what the feed says.
    ASSERT_TRUE(QTest::qWaitFor([&] { return world.snapshots["HSI2612"].back().last == seconds.back()["HSI2612"]; },
                                DemoTest::ReplyWait(5000)));

    for (const Root& root : kRoots) {
        SCOPED_TRACE(root.root);
        const DemoTest::Snapshot& front = world.snapshots[root.root + kMonths[0]].back();
        for (std::size_t m = 0; m < kMonths.size(); ++m) {
            const std::string code = root.root + kMonths[m];
            SCOPED_TRACE(code);
            const DemoTest::Snapshot& now = world.snapshots[code].back();
            const DemoTest::Statistics& day = world.statistics[code].back();
            const double index = world.snapshots[root.index].back().last;
            // A small basis: the index's dividends to expiry, and while the index rests the
            // session's own moves.
            const double basis = m == 0 ? (moment.indexTrades ? 0.003 : 0.015) : (moment.indexTrades ? 0.02 : 0.03);
            EXPECT_LT(std::abs(now.last / index - 1), basis) << now.last << " " << index;
            if (m > 0) {
                const std::string nearer = root.root + kMonths[m - 1];
                EXPECT_LT(now.last, world.snapshots[nearer].back().last) << "a later month at a deeper discount";
                EXPECT_LT(now.volume, world.snapshots[nearer].back().volume) << "a later month trades less";
                EXPECT_LT(now.openInterest, front.openInterest) << "the front month holds the most";
            }
            EXPECT_GT(day.preOpenInterest, 0);
            EXPECT_GT(now.openInterest, 0);
            EXPECT_LT(std::abs(now.openInterest / day.preOpenInterest - 1), 0.1) << "open interest changes slowly";
            // Every second the months stand where their index and each other do.
            for (const auto& lasts : seconds) {
                const double ratio = lasts.at(code) / lasts.at(root.root + kMonths[0]);
                EXPECT_NEAR(ratio, seconds.front().at(code) / seconds.front().at(root.root + kMonths[0]), 4e-4);
                if (moment.indexTrades) {
                    EXPECT_NEAR(lasts.at(code) / lasts.at(root.index),
                                seconds.front().at(code) / seconds.front().at(root.index), 4e-4);
                }
            }
        }
    }
    // The HSI and MHI months of one expiry trade at one price.
    for (const auto& lasts : seconds)
        for (const std::string& month : kMonths)
            EXPECT_EQ(lasts.at("HSI" + month), lasts.at("MHI" + month)) << month;
}

INSTANTIATE_TEST_SUITE_P(Moments, DemoFuturesTest,
                         testing::Values(Moment{"Morning", 10, 30, true}, Moment{"BeforeTheIndexOpens", 9, 20, false},
                                         Moment{"AfterTheIndexCloses", 16, 15, false}, Moment{"Night", 20, 42, false}),
                         [](const testing::TestParamInfo<Moment>& info) { return std::string(info.param.name); });

// The days before: each month's day bar closes near its index's, the HSI and MHI months of
// one expiry alike, and the front month trades more than a far one every day.
TEST(DemoFuturesHistoryTest, AMonthsDaysFollowItsIndexsDays)
{
    DemoTest::World world(DemoTest::HongKong(10, 30));
    ASSERT_TRUE(world.started);
    const qint64 since = DemoTest::HongKong(0, 0).addDays(-45).toSecsSinceEpoch();
    const std::vector<DemoTest::Bar> index = world.History("HKINDEX", ".HSI", Quote::Day, "KLINE", since, 100);
    const std::vector<DemoTest::Bar> front = world.History("HKEX", "HSI2612", Quote::Day, "KLINE", since, 100);
    const std::vector<DemoTest::Bar> mini = world.History("HKEX", "MHI2612", Quote::Day, "KLINE", since, 100);
    const std::vector<DemoTest::Bar> far = world.History("HKEX", "HSI2709", Quote::Day, "KLINE", since, 100);
    ASSERT_GE(index.size(), 30u);
    ASSERT_EQ(front.size(), index.size());
    ASSERT_EQ(mini.size(), index.size());
    ASSERT_EQ(far.size(), index.size());
    for (std::size_t k = 0; k < 30; ++k) {
        SCOPED_TRACE(k);
        ASSERT_EQ(front[k].tradingDay, index[k].tradingDay);
        EXPECT_LT(std::abs(front[k].close / index[k].close - 1), 0.012) << front[k].close << " " << index[k].close;
        EXPECT_LT(std::abs(far[k].close / index[k].close - 1), 0.025) << far[k].close << " " << index[k].close;
        EXPECT_DOUBLE_EQ(mini[k].close, front[k].close);
        EXPECT_GT(front[k].volume, 5 * far[k].volume);
    }
}

// While the index rests the months move on from where they were: the night session goes on from
// the day before's close, and by 09:30 the months have come to where the index opens.
TEST(DemoFuturesHistoryTest, TheNightGoesOnFromTheDayBeforeAndMeetsTheIndexAtItsOpen)
{
    DemoTest::World world(DemoTest::HongKong(10, 30));
    ASSERT_TRUE(world.started);
    const KestDemo::Instrument& contract = world.Find("HKEX", "HSI2612");
    const qint64 today = KestDemo::DemoMarketClock::TradingDay(contract, world.Now("HKEX"));
    std::vector<DemoTest::Minute> dayBefore;
    int nights = 0;
    int openings = 0;
    for (int k = 9; k >= 1; --k) {
        const qint64 day = KestDemo::DemoMarketClock::TradingDaysBefore(contract, today, k);
        SCOPED_TRACE(QDateTime::fromSecsSinceEpoch(day, QTimeZone(8 * 3600)).toString().toStdString());
        const std::vector<DemoTest::Minute> minutes = world.OneDayMinutes("HKEX", "HSI2612", day);
        ASSERT_FALSE(minutes.empty());
        if (!dayBefore.empty()) {
            ++nights;
            EXPECT_LT(std::abs(minutes.front().price / dayBefore.back().price - 1), 0.001)
                << minutes.front().price << " after " << dayBefore.back().price;
        }
        for (std::size_t m = 1; m < minutes.size(); ++m)
            if (QDateTime::fromSecsSinceEpoch(minutes[m].time, QTimeZone(8 * 3600)).time() == QTime(9, 30)) {
                ++openings;
                EXPECT_LT(std::abs(minutes[m].price / minutes[m - 1].price - 1), 0.001)
                    << minutes[m].price << " after " << minutes[m - 1].price;
            }
        dayBefore = minutes;
    }
    EXPECT_EQ(nights, 8);
    EXPECT_EQ(openings, 9);
}

} // namespace

// Through the roll from the December to the January months, read after each day's session: a
// month's open interest changes by no more than the day traded (持仓日增 within 成交量), a day
// starts where the day before ended, and the positions move to the next month over days, not
// overnight.
TEST(DemoFuturesRollTest, OpenInterestMovesByWhatTheDayTradesThroughTheRoll)
{
    const std::vector<std::string> codes = {"HSI2612", "HSI2701", "MHI2612", "MHI2701"};
    std::map<std::string, std::vector<std::pair<DemoTest::Snapshot, DemoTest::Statistics>>> days;
    std::vector<QDate> dates;
    for (QDate date(2026, 12, 17); date <= QDate(2026, 12, 30); date = date.addDays(1)) {
        if (date.dayOfWeek() > 5)
            continue;
        SCOPED_TRACE(date.toString(Qt::ISODate).toStdString());
        DemoTest::World world(QDateTime(date, QTime(16, 40), QTimeZone(8 * 3600)), true);
        ASSERT_TRUE(world.started);
        for (const std::string& code : codes)
            world.Follow("HKEX", code);
        ASSERT_TRUE(world.Followed(codes));
        for (const std::string& code : codes)
            days[code].emplace_back(world.snapshots[code].back(), world.statistics[code].back());
        dates.push_back(date);
    }
    for (const std::string& code : codes) {
        SCOPED_TRACE(code);
        const auto& all = days[code];
        const double whole = std::abs(all.back().first.openInterest - all.front().second.preOpenInterest);
        for (std::size_t d = 0; d < all.size(); ++d) {
            SCOPED_TRACE(dates[d].toString(Qt::ISODate).toStdString());
            const auto& [snapshot, statistics] = all[d];
            ASSERT_GT(snapshot.volume, 0);
            const double change = snapshot.openInterest - statistics.preOpenInterest;
            EXPECT_LE(std::abs(change), double(snapshot.volume)) << snapshot.openInterest << " from " << statistics.preOpenInterest;
            EXPECT_LT(std::abs(change), 0.5 * whole) << "no day carries half the roll";
            if (d > 0) {
                EXPECT_EQ(statistics.preOpenInterest, all[d - 1].first.openInterest);
            }
        }
    }
    // The December months hold the most before the roll, the January ones on December's last day.
    EXPECT_GT(days["HSI2612"].front().first.openInterest, days["HSI2701"].front().first.openInterest);
    EXPECT_GT(days["HSI2701"].back().first.openInterest, days["HSI2612"].back().first.openInterest);
    EXPECT_GT(days["MHI2701"].back().first.openInterest, days["MHI2612"].back().first.openInterest);
}
