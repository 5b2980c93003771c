// The order panels' shared rules: ticks, steps, the tick and lot checks, the warning texts,
// volume texts and the "trade" usage events.
#include "TradeOperationManage.h"

#include "AnalyticsQueueTest.h"
#include "ExchangeTickRules.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <vector>

namespace {

using namespace ExchangeTickRules;
using Manage = TradeOperationManage;

constexpr double kUnset = -7.0; // what a caller's tick holds before the call

// Both fields start at kUnset, so a test can tell a tick that GetPriceTick wrote from one it left
// alone.
struct Ticks
{
    double down = kUnset;
    double up = kUnset;
};

Ticks PriceTick(double price, const char* market)
{
    Ticks ticks;
    Manage::GetPriceTick(price, &ticks.down, &ticks.up, QLatin1String(market));
    return ticks;
}

// The tick check of a price against its own down tick, as the order panels run it.
Manage::ECheckResult CheckedOnDownTick(double price, const char* market)
{
    // Use this only for a market and price that have a rule; otherwise the tick handed to the
    // check is the negative kUnset.
    return Manage::CheckTickSize(price, PriceTick(price, market).down);
}

TEST(TradeOperationTicks, HongKongBoundariesBothSidesAndInsideEachBandFollowTheSpreadTable)
{
    double lower = 0;
    // The loop takes the rules as adjoining bands in ascending order: the upper bound of one
    // becomes the lower bound of the next, starting from 0.
    for (const TickRule& rule : kHkexRules) {
        // An unbounded last band has no midpoint, so 9995 stands in as its end.
        const double upper = std::isinf(rule.upTo) ? 9995 : rule.upTo;
        // The midpoint is rounded to a whole number of ticks to land on the grid. A band from 5000
        // to 9995 with tick 5 has its midpoint at 7497.5, which is 1499.5 ticks, so the price
        // tried is 1500 × 5 = 7500.
        std::vector<double> prices = {upper, upper - rule.tick, std::round((lower + upper) / 2 / rule.tick) * rule.tick};
        if (lower > 0)
            prices.push_back(lower + rule.tick); // the first price above the boundary below
        for (double price : prices) {
            SCOPED_TRACE(price);
            // The expected pair is read from kHkexRules, so a boundary price may have a different
            // tick on each side. The literal prices in the next test pin the numbers independently
            // of that table.
            const QPair<double, double> expected = RuleTicks(kHkexRules, price);
            const Ticks ticks = PriceTick(price, "HKEX");
            EXPECT_EQ(ticks.down, expected.first);
            EXPECT_EQ(ticks.up, expected.second);
            EXPECT_EQ(CheckedOnDownTick(price, "HKEX"), Manage::Check_Ok);
            // Half a tick off the grid is always off it.
            EXPECT_EQ(Manage::CheckTickSize(price + rule.tick / 2, rule.tick), Manage::Check_Warn);
        }
        lower = upper;
    }
}

TEST(TradeOperationTicks, PricesAreCheckedOnTheirExactGrid)
{
    // Each price must be a whole number of its own down ticks. 10.11 with tick 0.02 is 505.5 ticks
    // and warns, while 10.12 is 506 and passes; 0.251 with tick 0.005 is 50.2 and 0.255 is 51. US
    // 1.005 with tick 0.01 is 100.5 ticks and warns.
    const struct
    {
        const char* market;
        double price;
        Manage::ECheckResult expected;
    } cases[] = {
        // Cent prices that a float or truncating check takes for off-grid ones.
        {"HKEX", 0.57, Manage::Check_Ok},
        {"HKEX", 0.69, Manage::Check_Ok},
        {"HKEX", 1.13, Manage::Check_Ok},
        {"HKEX", 2.01, Manage::Check_Ok},
        {"HKEX", 10.11, Manage::Check_Warn}, // 0.02 from 10 up
        {"HKEX", 10.12, Manage::Check_Ok},
        {"HKEX", 0.251, Manage::Check_Warn},
        {"HKEX", 0.255, Manage::Check_Ok},
        {"HKEX", 1234, Manage::Check_Ok},
        {"HKEX", 1234.5, Manage::Check_Warn},
        {"HKEX", 9995, Manage::Check_Ok},
        {"HKEX", 9996, Manage::Check_Warn},
        {"US", 0.999, Manage::Check_Ok},
        {"US", 0.9995, Manage::Check_Warn},
        {"US", 1, Manage::Check_Ok},
        {"US", 1.01, Manage::Check_Ok},
        {"US", 1.005, Manage::Check_Warn},
        {"US", 256.08, Manage::Check_Ok},
        {"US", 1234.56, Manage::Check_Ok},
        {"US", 6800.01, Manage::Check_Ok},
        {"US", 9000.09, Manage::Check_Ok},
        {"US", 99999.99, Manage::Check_Ok},
        {"SHA", 12.34, Manage::Check_Ok},
        {"SZA", 0.01, Manage::Check_Ok},
        {"SZA", 12.345, Manage::Check_Warn},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.market) + " " + std::to_string(c.price));
        EXPECT_EQ(CheckedOnDownTick(c.price, c.market), c.expected);
    }

    // Futures step by their quote's minimum price change.
    EXPECT_EQ(Manage::CheckTickSize(21000.5, 5), Manage::Check_Warn);
    EXPECT_EQ(Manage::CheckTickSize(21005, 5), Manage::Check_Ok);
    // 1875.3 is 18753 ticks of 0.1, but neither number is exact in binary, so a check that wants a
    // remainder of exactly zero can fail here.
    EXPECT_EQ(Manage::CheckTickSize(1875.3, 0.1), Manage::Check_Ok);
    // Zero is a whole number of ticks and passes; the negative price in the list below is refused.
    EXPECT_EQ(Manage::CheckTickSize(0, 0.01), Manage::Check_Ok);

    // No usable tick, or no price: refused, never a division.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The first four rows have a bad tick, the last four a bad price. 0.00004 is positive yet
    // counts as no tick, and 1e300 is finite, but its count of ticks is beyond any 64-bit integer.
    for (const auto& [price, tick] : std::vector<std::pair<double, double>>{
             {10, 0}, {10, 0.00004}, {10, -0.01}, {10, nan}, {nan, 0.01}, {inf, 0.01}, {-0.01, 0.01}, {1e300, 0.01}}) {
        SCOPED_TRACE(std::to_string(price) + " / " + std::to_string(tick));
        EXPECT_EQ(Manage::CheckTickSize(price, tick), Manage::Check_Refused);
    }
}

TEST(TradeOperationTicks, MarketsWithoutRulesAndNoPriceLeaveTheCallersTicks)
{
    // On the boundary the two ticks differ: from 1 the next price down is 0.999 and the next one
    // up is 1.01. The two lines after these check that the neighbours lead back to 1 by the same
    // ticks.
    const Ticks us = PriceTick(1, "US");
    EXPECT_EQ(us.down, 0.001);
    EXPECT_EQ(us.up, 0.01);
    EXPECT_EQ(PriceTick(0.999, "US").up, 0.001);
    EXPECT_EQ(PriceTick(1.01, "US").down, 0.01);
    for (const char* market : {"SHA", "SZA"}) {
        const Ticks mainland = PriceTick(3.21, market);
        EXPECT_EQ(mainland.down, 0.01) << market;
        EXPECT_EQ(mainland.up, 0.01) << market;
    }
    // Market names are matched by case, so "hkex" finds no rule, and a NaN price finds none even
    // in a known market. GetPriceTick then writes nothing, so a caller must set its ticks
    // beforehand to notice.
    for (const auto& [market, price] : std::vector<std::pair<const char*, double>>{
             {"FU", 21000}, {"hkex", 10}, {"", 10}, {"HKEX", std::numeric_limits<double>::quiet_NaN()}}) {
        const Ticks unchanged = PriceTick(price, market);
        EXPECT_EQ(unchanged.down, kUnset) << market;
        EXPECT_EQ(unchanged.up, kUnset) << market;
    }
}

TEST(TradeOperationSteps, PriceStepsDropToTheGridThenMoveOneTick)
{
    // Direction 0 steps down and 1 steps up. An off-grid price drops to the grid first: 10.005
    // becomes 10.00, then 9.99 or 10.01. A step from 0 down to -0.001 returns false but still
    // writes the negative result, so callers must look at the return value before using it.
    const struct
    {
        double price;
        double tick;
        int direction;
        double expected;
        bool accepted;
    } cases[] = {
        {10.00, 0.01, 0, 9.99, true},   {10.00, 0.01, 1, 10.01, true},   {10.005, 0.01, 0, 9.99, true},
        {10.005, 0.01, 1, 10.01, true}, {0.249, 0.001, 1, 0.25, true},   {0.25, 0.001, 0, 0.249, true},
        {0.001, 0.001, 0, 0, true},     {0, 0.001, 0, -0.001, false},    {21000, 5, 1, 21005, true},
        {1875.3, 0.1, 0, 1875.2, true}, {99999.99, 0.01, 1, 100000, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.price) + " dir " + std::to_string(c.direction));
        double result = kUnset;
        EXPECT_EQ(Manage::StepPrice(c.price, c.tick, c.direction, &result), c.accepted);
        // The comparison has no tolerance: a result that carries the rounding error of a plain
        // addition or subtraction fails, even if it prints the same.
        EXPECT_EQ(result, c.expected); // exactly the double of the decimal price
    }

    // Another direction writes nothing; no tick or no price writes nothing and refuses.
    double kept = 3.5;
    // With a direction other than 0 or 1 the return value fits the number already held: 3.5 gives
    // true, and -1 below gives false. True therefore does not prove that a step was made.
    EXPECT_TRUE(Manage::StepPrice(10, 0.01, 2, &kept));
    EXPECT_EQ(kept, 3.5);
    kept = -1;
    EXPECT_FALSE(Manage::StepPrice(10, 0.01, -1, &kept));
    for (const auto& [price, tick] : std::vector<std::pair<double, double>>{
             {10, 0}, {10, 0.00004}, {std::numeric_limits<double>::quiet_NaN(), 0.01}}) {
        kept = 3.5;
        EXPECT_FALSE(Manage::StepPrice(price, tick, 1, &kept));
        EXPECT_EQ(kept, 3.5);
    }
    EXPECT_FALSE(Manage::StepPrice(10, 0.01, 1, nullptr));
}

// Walking the whole Hong Kong ladder by each price's own ticks visits every valid price
// from 0.01 to 9995 once, and walking back visits the same prices.
TEST(TradeOperationSteps, WalkingTheHongKongLadderAcrossEveryBandEdge)
{
    std::vector<double> up = {0.01};
    // The ASSERT in the loop also guards its end: a refused step would leave next at 0, and the
    // walk would go on from there.
    while (up.back() < 9995) {
        double next = 0;
        ASSERT_TRUE(Manage::StepPrice(up.back(), PriceTick(up.back(), "HKEX").up, 1, &next));
        // At a band edge the down tick is the one of the band just walked, so the edge itself is
        // checked on the grid it was reached by.
        ASSERT_EQ(Manage::CheckTickSize(next, PriceTick(next, "HKEX").down), Manage::Check_Ok) << next;
        up.push_back(next);
    }
    // The 241 below counts both ends of the first stretch: 240 steps of 0.001 plus the starting
    // price. The whole sum is 10340 prices.
    EXPECT_EQ(up.back(), 9995);
    // 0.01-0.25 by 0.001, then each band's count of ticks up to its upper bound.
    EXPECT_EQ(up.size(), 241u + 50 + 950 + 500 + 1600 + 1000 + 1500 + 1000 + 1000 + 1500 + 999);
    // std::find compares doubles exactly, which works because StepPrice gives the double of the
    // decimal price. Around this edge the tick changes from 0.01 to 0.02, so 10.00 is followed by
    // 10.02.
    const auto at = std::find(up.begin(), up.end(), 9.99);
    ASSERT_NE(at, up.end());
    EXPECT_EQ(*(at + 1), 10.00);
    EXPECT_EQ(*(at + 2), 10.02);

    std::vector<double> down = {up.back()};
    while (down.back() > 0.01) {
        double next = 0;
        // Going down needs the down tick. At 10.00 it is 0.01 and leads to 9.99; the up tick of
        // 0.02 would lead to 9.98 and skip a valid price.
        ASSERT_TRUE(Manage::StepPrice(down.back(), PriceTick(down.back(), "HKEX").down, 0, &next));
        down.push_back(next);
    }
    // With both end iterators given, std::equal compares the lengths too, so a missing or extra
    // price fails.
    EXPECT_TRUE(std::equal(up.rbegin(), up.rend(), down.begin(), down.end()));
}

// A price the panel writes for an order goes to the grid on the side that trades: up for a
// buy, down for a sell, so that it does not wait behind the last price it came from.
TEST(TradeOperationSteps, AWrittenPriceGoesToItsTickTowardTheSideThatTrades)
{
    // 191.316 is 19131.6 ticks of 0.01: a buy takes 19132 and a sell 19131. 369.68 is 1848.4 ticks
    // of 0.2, giving 369.8 and 369.6. A sell below one tick, as in the last row, ends at 0.
    const struct
    {
        double price;
        double tick;
        double buy;
        double sell;
    } cases[] = {
        {191.316, 0.01, 191.32, 191.31}, // nearest would sell above the last price
        {369.68, 0.2, 369.8, 369.6},     // nearest would buy below it
        {369.6, 0.2, 369.6, 369.6},      // on the grid: as it is
        {9.995, 0.01, 10.0, 9.99},       {0.2501, 0.005, 0.255, 0.25},
        {16650.5, 1, 16651, 16650},      {2650.35, 0.1, 2650.4, 2650.3},
        {0.00049, 0.001, 0.001, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.price) + " tick " + std::to_string(c.tick));
        EXPECT_EQ(Manage::OnTickToward(c.price, c.tick, true), c.buy);
        EXPECT_EQ(Manage::OnTickToward(c.price, c.tick, false), c.sell);
    }
    // Every Hong Kong price between two ticks, with its own band's tick: both sides land on a
    // valid price of the band, one tick apart around it.
    for (double step = 0.0105; step < 9990; step = step * 1.37 + 0.0003) {
        const double price = std::round(step * 10000) / 10000; // prices carry four decimals
        SCOPED_TRACE(price);
        const double tick = PriceTick(price, "HKEX").down;
        const double buy = Manage::OnTickToward(price, tick, true);
        const double sell = Manage::OnTickToward(price, tick, false);
        EXPECT_GE(buy, price);
        EXPECT_LE(sell, price);
        // The small allowance covers the rounding error of the subtraction; a gap of two ticks
        // still fails.
        EXPECT_LE(buy - sell, tick + 1e-9);
        // Both results are checked with the down tick of their own price, not the tick used to
        // round. A sell can land on the lower edge of its band, where the down tick belongs to the
        // band below.
        EXPECT_EQ(CheckedOnDownTick(buy, "HKEX"), Manage::Check_Ok) << buy;
        EXPECT_EQ(CheckedOnDownTick(sell, "HKEX"), Manage::Check_Ok) << sell;
    }
    // No usable tick or price: the price as it is.
    EXPECT_EQ(Manage::OnTickToward(10.005, 0, true), 10.005);
    // NaN is unequal to itself, so EXPECT_EQ cannot be used here.
    EXPECT_TRUE(std::isnan(Manage::OnTickToward(std::numeric_limits<double>::quiet_NaN(), 0.01, false)));
}

TEST(TradeOperationSteps, QuantitiesStepByWholeLots)
{
    // The quantity drops to whole lots before it moves: 250 with lot 100 becomes 200, then 300 or
    // 100. 50 becomes 0 and then -100, which is written but returns false, like a price stepped
    // below zero.
    const struct
    {
        int quantity;
        int lot;
        int direction;
        int expected;
        bool accepted;
    } cases[] = {
        {250, 100, 1, 300, true}, {250, 100, 0, 100, true}, {50, 100, 0, -100, false}, {0, 100, 0, -100, false},
        {0, 100, 1, 100, true},   {7, 1, 0, 6, true},       {7, 1, 1, 8, true},        {1000, 500, 1, 1500, true},
        {1000, 500, 0, 500, true}, {1200, 500, 0, 500, true}, {499, 500, 0, -500, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.quantity) + " lot " + std::to_string(c.lot) + " dir " + std::to_string(c.direction));
        int result = -77;
        EXPECT_EQ(Manage::StepQuantity(c.quantity, c.lot, c.direction, &result), c.accepted);
        EXPECT_EQ(result, c.expected);
    }

    int kept = 42;
    EXPECT_TRUE(Manage::StepQuantity(250, 100, 3, &kept));
    EXPECT_EQ(kept, 42);
    // A lot of zero or less is refused, and so is a step that would overflow int, such as INT_MAX
    // plus 1. None of them writes the result.
    for (const auto& [quantity, lot] : std::vector<std::pair<int, int>>{{250, 0}, {250, -100}, {INT_MAX, 1}}) {
        kept = 42;
        EXPECT_FALSE(Manage::StepQuantity(quantity, lot, 1, &kept)) << quantity << " lot " << lot;
        EXPECT_EQ(kept, 42);
    }
}

TEST(TradeOperationChecks, QuantitiesAreCheckedInWholeLots)
{
    // A quantity of 0 passes as zero lots, so this check alone does not stop an empty order. A lot
    // of 0 or less is refused, not warned about.
    const struct
    {
        int quantity;
        int lot;
        Manage::ECheckResult expected;
    } cases[] = {
        {200, 100, Manage::Check_Ok},   {150, 100, Manage::Check_Warn}, {0, 100, Manage::Check_Ok},
        {3, 1, Manage::Check_Ok},       {1500, 500, Manage::Check_Ok},  {750, 500, Manage::Check_Warn},
        {100, 0, Manage::Check_Refused}, {100, -100, Manage::Check_Refused},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Manage::CheckLotSize(c.quantity, c.lot), c.expected) << c.quantity << " lot " << c.lot;
}

TEST(TradeOperationTexts, VolumesWithAUnitAreWrittenOutExactly)
{
    // Only digits with an optional fraction and a capital K or M are expanded; a sign, comma,
    // exponent, bare point or small k leaves the text as it is. Results round to whole numbers,
    // half up: 0.0005K is 0.5 and gives 1, 0.0004K gives 0. 16777217 is the first whole number a
    // float cannot hold, and the last row is too large for 64 bits and stays unchanged.
    const struct
    {
        const char* volume;
        const char* expected;
    } cases[] = {
        {"2.5K", "2500"},        {"1.5K", "1500"},           {"1.5M", "1500000"},    {"12K", "12000"},
        {"16777217K", "16777217000"}, {"1.2345678M", "1234568"}, {"0.0004K", "0"}, {"0.0005K", "1"},
        {".5K", "500"},          {"007K", "7000"},           {"1200", "1200"},       {"", ""},
        {"K", "K"},              {"abcK", "abcK"},           {"1.2.3K", "1.2.3K"},   {"1.K", "1.K"},
        {"-1K", "-1K"},          {"1.5k", "1.5k"},           {"1,200K", "1,200K"}, {"1e3K", "1e3K"},
        {"2.1万", "2.1万"},      {"99999999999999999999M", "99999999999999999999M"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Manage::ExpandVolumeText(QString::fromUtf8(c.volume)), QString::fromUtf8(c.expected)) << c.volume;
}

TEST(TradeOperationTexts, WarningTextsAreTheFixedHtmlWithTheirValues)
{
    EXPECT_EQ(Manage::LotSizeWarningText(QStringLiteral("腾讯控股"), QStringLiteral("00700"), 100, 150),
              QStringLiteral("<p style='line-height:22px;font-size:14px;'>腾讯控股(00700)的每手股数为"
                             "<span style='color:#FC4430;'> 100 </span>股，您填写的<span style='color:#FC4430;'> 150 </span>"
                             "股可能无法提交至交易所，建议修改成每手股数的整数倍后再次提交。</p>"));
    // The tick is written in its short form, 0.2, but the entered price with three decimals, so
    // 388.1 appears as 388.100.
    EXPECT_EQ(Manage::TickSizeWarningText(QStringLiteral("腾讯控股"), QStringLiteral("00700"), 0.2, 388.1),
              QStringLiteral("<p style='line-height:22px;font-size:14px;'>腾讯控股(00700)的委托价格最小单位为"
                             "<span style='color:#FC4430;'> 0.2 </span>，您填写的<span style='color:#FC4430;'> 388.100 </span>"
                             "可能无法提交至交易所，建议修改成最小单位的整数倍后再次提交。</p>"));
    EXPECT_EQ(Manage::StopTickSizeWarningText(QStringLiteral("止损"), QStringLiteral("恒指2412"), QStringLiteral("HSI2412"),
                                              5, 21000.5),
              QStringLiteral("<p style='line-height:22px;font-size:14px;'>恒指2412(HSI2412)的止损委托价格最小单位为"
                             "<span style='color:#FC4430;'> 5 </span>，您填写的止损委托价<span style='color:#FC4430;'> 21000.500 </span>"
                             "可能无法提交至交易所，建议修改成最小单位的整数倍后再次提交。</p>"));
    EXPECT_EQ(Manage::PositionChangeText(-100, 50),
              QStringLiteral("<p style='line-height:22px;font-size:14px;'>若该委托与该产品排队中的其他委托全部成交，会导致持仓数量由"
                             "<span style='color:#FC4430;'>-100(做空)</span>变成<span style='color:#FC4430;'>50(做多)</span>"
                             "，请返回修改。</p>"));
    // Zero is worded as a long position; only a negative quantity is worded as a short one.
    EXPECT_TRUE(Manage::PositionChangeText(0, -1).contains(QStringLiteral("0(做多)</span>变成<span style='color:#FC4430;'>-1(做空)")));

    // Server names are text: markup and placeholders in them stay as they are written.
    const QString text = Manage::TickSizeWarningText(QStringLiteral("<b>A&B</b> %3"), QStringLiteral("%1"), 0.01, 1);
    EXPECT_TRUE(text.contains(QStringLiteral("&lt;b&gt;A&amp;B&lt;/b&gt; %3(%1)的委托价格最小单位为"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("> 0.01 </span>，您填写的<span style='color:#FC4430;'> 1.000 </span>")));
}

// "trade" events as the analytics queue holds them.
class TradeOperationEvents : public WidgetTest::AnalyticsQueueTest
{
protected:
    static QJsonObject OnlyTradeEvent()
    {
        const std::optional<QJsonObject> event = OnlyEvent();
        // An empty object makes the callers' value checks fail, but their checks that a key is
        // absent would pass on it, so those prove something only together with the value checks.
        if (!event)
            return {};
        EXPECT_EQ(event->value(QStringLiteral("event")).toString(), QStringLiteral("trade"));
        return Properties(*event);
    }
};

TEST_F(TradeOperationEvents, OrderClicksNameThePriceTypeOfTheCodeAndTheFraction)
{
    // The array is indexed by the order type code. Codes 0 and 14 at its ends have no name and
    // report an empty price_type.
    const char* const priceTypes[15] = {"",     "限价", "市价",     "市价",     "限价", "限价", "增强限价", "竞价限价",
                                        "市价", "市价", "限价",     "竞价限价", "限价", "限价", ""};
    const struct
    {
        int fraction;
        // Only 1 to 4 name a share of the maximum; 0, 5 and -1 all report the same text as a
        // quantity typed by hand.
        const char* text;
    } fractions[] = {{0, "手动填写"}, {1, "全仓"}, {2, "1/2"}, {3, "1/3"}, {4, "1/4"}, {5, "手动填写"}, {-1, "手动填写"}};
    for (int code = 0; code <= 14; ++code) {
        for (const auto& f : fractions) {
            SCOPED_TRACE(std::to_string(code) + " fraction " + std::to_string(f.fraction));
            // The side merely alternates with the code to vary the input; it must come back in
            // turnover_type unchanged.
            const QString side = code % 2 ? QStringLiteral("买入") : QStringLiteral("卖出");
            Manage::ReportOrderClick(QStringLiteral("00700"), code, f.fraction, side);
            const QJsonObject properties = OnlyTradeEvent();
            EXPECT_EQ(properties.value(QStringLiteral("contract")).toString(), QStringLiteral("00700"));
            EXPECT_EQ(properties.value(QStringLiteral("price_type")).toString(), QString::fromUtf8(priceTypes[code]));
            EXPECT_EQ(properties.value(QStringLiteral("hand_num")).toString(), QString::fromUtf8(f.text));
            EXPECT_EQ(properties.value(QStringLiteral("turnover_type")).toString(), side);
            EXPECT_FALSE(properties.contains(QStringLiteral("order_type")));
        }
    }
}

TEST_F(TradeOperationEvents, StopOrderClicksCarryTheCallersOrderType)
{
    Manage::ReportStopOrderClick(QStringLiteral("HSI2412"), QStringLiteral("止盈止损"), 2, QStringLiteral("卖出"));
    const QJsonObject properties = OnlyTradeEvent();
    EXPECT_EQ(properties.value(QStringLiteral("contract")).toString(), QStringLiteral("HSI2412"));
    EXPECT_EQ(properties.value(QStringLiteral("order_type")).toString(), QStringLiteral("止盈止损"));
    EXPECT_EQ(properties.value(QStringLiteral("hand_num")).toString(), QStringLiteral("1/2"));
    EXPECT_EQ(properties.value(QStringLiteral("turnover_type")).toString(), QStringLiteral("卖出"));
    // A stop order reports order_type and no price_type, the reverse of an ordinary order click.
    EXPECT_FALSE(properties.contains(QStringLiteral("price_type")));
}

} // namespace
