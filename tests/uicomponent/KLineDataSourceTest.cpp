/*
 * Checks the K-line data types without any chart: period labels, bar equality, a bar's price
 * extremes, the index window of visible bars and the validity of a data source. SomeBar supplies
 * the same complete bar on each call, so a test can alter one copy and compare it with a fresh
 * one. A valid source needs two parts, static data and at least one bar, and Clear takes away only
 * the second.
 */
#include "VornQtUIComponentKLineTrendDataSource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace {

using Item = VornQtUIComponentInstrumentKLineDataItem;

TEST(KLinePeriodType, HeadLabelsAndMinutePeriods)
{
    // Indexed by the period number: 1 to 9 are the minute periods, 10 to 15 the day and longer
    // ones, while 0 and 16 have no label.
    const char* const labels[] = {"",       "[1分]",   "[3分]",   "[5分]", "[15分]", "[30分]",
                                  "[60分]", "[120分]", "[180分]", "[240分]", "[日K]",  "[周K]",
                                  "[月K]",  "[季K]",   "[半年K]", "[年K]",  ""};
    VornQtUIComponentKLineTrendDataSource source;
    for (int period = 0; period <= 16; ++period) {
        EXPECT_EQ(VornQtUIComponentKLinePeriodHeadLabel(period), labels[period]) << period;
        source.periodType = static_cast<VornQtUIComponentKLinePeriodType>(period);
        EXPECT_EQ(source.IsMinutePeriodType(), period >= 1 && period <= 9) << period;
    }
    EXPECT_EQ(VornQtUIComponentKLinePeriodHeadLabel(-1), "");
}

Item SomeBar()
{
    Item bar;
    bar.tradingDay = 1704067200;
    bar.time = 1704100000;
    bar.openPrice = 10.1;
    bar.highestPrice = 10.5;
    bar.lowestPrice = 9.9;
    bar.closePrice = 10.3;
    bar.volume = 123456;
    bar.amount = 1.25e6;
    bar.reserved = 0;
    return bar;
}

TEST(KLineDataItem, EqualityComparesTheNineBarFieldsOnly)
{
    Item computed = SomeBar();
    // Equality skips these fields, so a bar that has been through the calculator still equals the
    // same bar without its indicators.
    computed.maValues[5] = {10.2, true};
    computed.rsiUpAverages[6] = 0.3;
    computed.kdjK = {55, true};
    computed.trixEma1 = 10.0;
    computed.hasDividend = true;
    EXPECT_TRUE(computed == SomeBar());

    // One change for each compared field, applied to a fresh bar, so a field dropped from the
    // comparison is reported by name. The close becomes NaN, which equals nothing.
    const std::pair<const char*, std::function<void(Item&)>> changes[] = {
        {"tradingDay", [](Item& b) { b.tradingDay += 86400; }}, {"time", [](Item& b) { b.time += 60; }},
        {"open", [](Item& b) { b.openPrice += 0.01; }},         {"high", [](Item& b) { b.highestPrice += 0.01; }},
        {"low", [](Item& b) { b.lowestPrice -= 0.01; }},        {"close", [](Item& b) { b.closePrice = NAN; }},
        {"volume", [](Item& b) { b.volume += 1; }},             {"amount", [](Item& b) { b.amount += 0.5; }},
        {"reserved", [](Item& b) { b.reserved = 7; }}};
    for (const auto& [field, change] : changes) {
        Item bar = SomeBar();
        change(bar);
        EXPECT_FALSE(bar == SomeBar()) << field;
        EXPECT_TRUE(bar != SomeBar()) << field;
    }
}

TEST(KLineDataItem, PriceExtremesTakeTheCloseForAMissingPrice)
{
    const struct
    {
        // A price of 0 counts as missing, and the minimum then becomes the close even if another
        // price is lower: open 0, low 10.1 and close 10.3 give 10.3, not 10.1. With no zero
        // present all four prices take part, as in 5, 4, 6, 3.
        double open, high, low, close, max, min;
    } cases[] = {
        {10.1, 10.5, 9.9, 10.3, 10.5, 9.9}, {0, 0, 0, 0, 0, 0},   {10.2, 10.4, 0, 10.3, 10.4, 10.3},
        {0, 10.4, 10.1, 10.3, 10.4, 10.3},  {5, 4, 6, 3, 6, 3}, // inconsistent bars still give the extremes
    };
    for (const auto& c : cases) {
        Item bar;
        bar.openPrice = c.open;
        bar.highestPrice = c.high;
        bar.lowestPrice = c.low;
        bar.closePrice = c.close;
        EXPECT_EQ(bar.GetMaxPriceValue(), c.max) << c.open << " " << c.high << " " << c.low << " " << c.close;
        EXPECT_EQ(bar.GetMinPriceValue(), c.min) << c.open << " " << c.high << " " << c.low << " " << c.close;
    }
}

TEST(KLineData, EndShowIndex)
{
    const long long big = std::numeric_limits<long long>::max();
    const struct
    {
        size_t count;
        // The end index is inclusive, start + show - 1, limited to the last bar: 10 + 20 - 1 = 29,
        // while 95 + 10 - 1 = 104 is cut to 99. Showing 0 bars from 2 gives 1, one before the
        // start, and an empty list gives -1. A start at the largest long long must not overflow
        // the sum.
        long long start, show, end;
    } cases[] = {{100, 95, 10, 99}, {100, 0, 150, 99}, {0, 0, 0, -1},  {100, 10, 20, 29},
                 {100, 0, 100, 99}, {100, 90, 10, 99}, {5, 2, 0, 1},   {100, big, 10, 99}};
    for (const auto& c : cases) {
        VornQtUIComponentInstrumentKLineData data;
        data.items.resize(c.count);
        data.startShowIndex = c.start;
        data.maxShowCount = c.show;
        EXPECT_EQ(data.GetEndShowIndex(), c.end) << c.count << " " << c.start << " " << c.show;
        EXPECT_EQ(data.GetKLineDataCount(), c.count);
        EXPECT_EQ(data.IsValid(), c.count > 0);
    }
}

TEST(KLineTrendDataSource, ValidWithStaticDataAndOneBarAndClearKeepsTheRest)
{
    VornQtUIComponentKLineTrendDataSource source;
    EXPECT_EQ(source.periodType, KLinePeriodDay);
    EXPECT_FALSE(source.hasPositionCost);
    EXPECT_EQ(source.parent(), nullptr);
    source.staticData.instrumentCode = "00700";
    source.staticData.instrumentName = "腾讯控股";
    source.staticData.instrumentType = 1;
    source.staticData.tradeTimeList = {930, 1200, 1300, 1600};
    EXPECT_FALSE(source.IsValid());
    source.kLineData.items.push_back(SomeBar());
    EXPECT_TRUE(source.IsValid());

    source.periodType = KLinePeriodWeek;
    source.hasPositionCost = true;
    source.positionCost = 10.05;
    source.kLineData.startShowIndex = 3;
    source.kLineData.maxShowCount = 40;
    source.Clear();
    EXPECT_TRUE(source.kLineData.items.empty());
    // The visible window is reset with the bars, as its indexes would point into a list that is
    // now empty.
    EXPECT_EQ(source.kLineData.startShowIndex, 0);
    EXPECT_EQ(source.kLineData.maxShowCount, 0);
    EXPECT_FALSE(source.IsValid());
    EXPECT_EQ(source.periodType, KLinePeriodWeek);
    EXPECT_EQ(source.staticData.instrumentName, "腾讯控股");
    EXPECT_TRUE(source.hasPositionCost);
    EXPECT_EQ(source.positionCost, 10.05);

    source.staticData.tradeTimeList.pop_back(); // an odd session list is not valid static data
    // With a bar present again, only the list of three trade times can make the source invalid.
    source.kLineData.items.push_back(SomeBar());
    EXPECT_FALSE(source.IsValid());
}

} // namespace
