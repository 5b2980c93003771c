/*
 * Checks the data side of the minute chart without drawing anything: when a minute and a whole
 * source count as valid, how a minute's average price is chosen, how session times become a minute
 * count, and what Clear removes. Most checks are tables of cases, and each case works on a new
 * item or source, so their order does not matter. The sources come from the shared fixture where a
 * complete one is needed, and are then altered in one respect.
 */
#include "MinuteTrendFixture.h"
#include "VornQtUIComponentMinuteTrendDataSource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

TEST(MinuteDataItem, ValidityNeedsDayTimeAndPrice)
{
    VornQtUIComponentInstrumentMinuteDataItem item;
    EXPECT_FALSE(item.IsValid());
    item.tradingDay = 1709827200;
    // 34200 seconds after the trading day's start, which is 09:30.
    item.time = 1709861400;
    item.price = 10.5;
    item.volume = 1000;
    EXPECT_TRUE(item.IsValid());

    VornQtUIComponentInstrumentMinuteDataItem noPrice = item;
    noPrice.price = 0;
    EXPECT_FALSE(noPrice.IsValid());
    VornQtUIComponentInstrumentMinuteDataItem noTime = item;
    noTime.time = 0;
    EXPECT_FALSE(noTime.IsValid());
    VornQtUIComponentInstrumentMinuteDataItem nanPrice = item;
    nanPrice.price = std::numeric_limits<double>::quiet_NaN();
    // Price 0 makes a minute invalid, but a NaN does not, so IsValid is no promise that the price
    // is a number.
    EXPECT_TRUE(nanPrice.IsValid());
}

TEST(MinuteDataItem, AveragePriceFallsBackOnMissingTotals)
{
    struct Case
    {
        const char* name;
        double price;
        long long volume;
        double amount;
        double expected;
    };
    // The choice falls through three stages: amount over volume, 12345 / 1000 = 12.345; then the
    // minute's own price when volume or amount is lacking, where an amount of 0.000001 counts as
    // none; then the caller's fallback, here 5.0. The last case has both totals, but 0.00002 /
    // 1000000 is far below 0.0001 and its own price is 0, so the fallback is used.
    const Case cases[] = {
        {"amount over volume", 12.0, 1000, 12345.0, 12.345},
        {"no volume: own price", 11.0, 0, 500.0, 11.0},
        {"negative volume: own price", 11.0, -5, 500.0, 11.0},
        {"no amount: own price", 11.0, 1000, 0.000001, 11.0},
        {"price 0 and no volume: fallback", 0.0, 0, 0.0, 5.0},
        {"average below 0.0001: fallback", 0.0, 1000000, 0.00002, 5.0},
    };
    for (const Case& c : cases) {
        VornQtUIComponentInstrumentMinuteDataItem item;
        item.price = c.price;
        item.volume = c.volume;
        item.amount = c.amount;
        EXPECT_DOUBLE_EQ(item.GetAveragePrice(5.0), c.expected) << c.name;
    }
}

TEST(MinuteTrendDataSource, CountsTheMinutesOfCompleteSessions)
{
    struct Case
    {
        const char* name;
        std::vector<long long> sessions;
        unsigned expected;
    };
    // Times are hours times 100 plus minutes, read in pairs of start and end. Hours run past 24
    // for a night session: 2100 to 2630 is 5 h 30 min, or 330. A start without an end adds
    // nothing, but a backwards pair makes the whole count 0, even after a good pair. The same
    // holds above 1440 minutes: 0 to 2400 and 2400 to 2500 would be 1500.
    const Case cases[] = {
        {"none", {}, 0},
        {"two sessions", {930, 1130, 1300, 1500}, 240},
        {"trailing start", {930, 1130, 1300}, 120},
        {"night across midnight", {2100, 2630}, 330},
        {"three sessions", {900, 1015, 1030, 1130, 1330, 1500}, 225},
        {"backwards session", {1500, 1300}, 0},
        {"backwards after a good one", {930, 1130, 1500, 1300}, 0},
        {"longer than a day", {0, 2400, 2400, 2500}, 0},
        {"a whole day", {0, 2400}, 1440},
    };
    for (const Case& c : cases) {
        VornQtUIComponentMinuteTrendDataSource source;
        source.staticData.tradeTimeList = c.sessions;
        EXPECT_EQ(source.GetTotalMinuteCount(), c.expected) << c.name;
    }
}

// A day without minutes yet (before the open) can be drawn: its axes stand on the snapshot.
TEST(MinuteTrendDataSource, ValidOnlyWithInstrumentSnapshotAndSessions)
{
    EXPECT_FALSE(VornQtUIComponentMinuteTrendDataSource().IsValid());

    struct Case
    {
        const char* name;
        // A plain function pointer is enough, since the lambdas in the table capture nothing.
        void (*spoil)(VornQtUIComponentMinuteTrendDataSource&);
    };
    // The source demands more than the counter does: {930, 1130, 1300} still counts 120 minutes,
    // yet a source with an odd list is not valid.
    const Case cases[] = {
        {"complete", [](VornQtUIComponentMinuteTrendDataSource&) {}},
        {"no minutes yet", [](VornQtUIComponentMinuteTrendDataSource& s) { s.minuteData.currentItems.clear(); }},
        {"odd sessions", [](VornQtUIComponentMinuteTrendDataSource& s) { s.staticData.tradeTimeList = {930, 1130, 1300}; }},
        {"no sessions", [](VornQtUIComponentMinuteTrendDataSource& s) { s.staticData.tradeTimeList.clear(); }},
        {"backwards sessions", [](VornQtUIComponentMinuteTrendDataSource& s) { s.staticData.tradeTimeList = {1130, 930}; }},
        {"no code", [](VornQtUIComponentMinuteTrendDataSource& s) { s.staticData.instrumentCode.clear(); }},
        {"no name", [](VornQtUIComponentMinuteTrendDataSource& s) { s.staticData.instrumentName.clear(); }},
        {"type 0", [](VornQtUIComponentMinuteTrendDataSource& s) { s.staticData.instrumentType = 0; }},
        {"latest 0", [](VornQtUIComponentMinuteTrendDataSource& s) { s.dynamicData.latestPrice = 0; }},
    };
    for (const Case& c : cases) {
        auto source = MinuteFixture::MakeSource(MinuteFixture::FlatMinutes(3, 10.0));
        c.spoil(*source);
        // The names are compared as std::string, because comparing two char pointers would compare
        // addresses instead of text.
        EXPECT_EQ(source->IsValid(), c.name == std::string("complete") || c.name == std::string("no minutes yet"))
            << c.name;
    }
}

TEST(MinuteTrendDataSource, ClearEmptiesTheMinutesOnly)
{
    auto source = MinuteFixture::MakeSource(MinuteFixture::FlatMinutes(3, 10.0));
    MinuteFixture::AddHistoryDays(*source, 1);
    source->hasPositionCost = true;
    source->positionCost = 9.5;
    source->Clear();
    EXPECT_TRUE(source->minuteData.currentItems.empty());
    EXPECT_TRUE(source->minuteData.historyItems.empty());
    // The minute data is invalid once empty, although an otherwise complete source without minutes
    // is still valid, as the test above shows.
    EXPECT_FALSE(source->minuteData.IsValid());
    EXPECT_EQ(source->staticData.instrumentName, "浦发银行");
    EXPECT_EQ(source->staticData.tradeTimeList.size(), 4u);
    EXPECT_DOUBLE_EQ(source->dynamicData.latestPrice, 10.0);
    EXPECT_TRUE(source->hasPositionCost);
    EXPECT_DOUBLE_EQ(source->positionCost, 9.5);
}
