// The ST account's maximum quantity per product and market, and its margin-change
// estimate, against figures worked out by hand.
#include "StOrderCapacity.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using namespace StOrderCapacity;

// Checks the order-size arithmetic with a table of orders and funds, and the margin-change text
// with a table of positions and a few single calls. Every maximum is computed with the same
// commission sets, so the cases differ only in order and funds. Expected maxima are unrounded
// fractions, and input that gives no usable figure must yield 0. The margin-change checks compare
// the finished text, signs included, for buying and for selling against the position already held.
Commissions Sets()
{
    Commissions sets{};
    sets[Set_StockHKEX] = {0.0003, 3, 0};
    sets[Set_StockUS] = {0.005, 1, 0}; // per share
    sets[Set_StockCN] = {0.0003, 5, 0};
    sets[Set_CfdUS] = {0.01, 1, 0};
    sets[Set_CfdHKEX] = {0.00025, 50, 0};
    // The futures cases show what this set costs: 500000 / 101500 gives 4.926108 contracts without
    // commissions, while HSI gets 4.925138, which leaves 98.51 for charges.
    sets[Set_HSIndices] = {0, 30, 10};
    return sets;
}

struct MaximumCase
{
    const char* name;
    Order order;
    BuyingPower power;
    double expected;
};

TEST(StOrderCapacity, MaximumQuantityPerProductAndMarket)
{
    // EXPECT_NEAR fails when either side is NaN, so the last case passes only if NaN cash comes
    // out as 0.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Stocks with margin in use and CFDs are divided by the last price, the fifth order figure,
    // not by the order price. The HK CFD is (80000 − 2 × 50) / 375.2 = 212.953: 0.00025 of 80000
    // is only 20, so the minimum of 50 counts.
    const MaximumCase cases[] = {
        // (100000 − 107.7 − 30) / 10
        {"HK stock, no margin in use", {"HKEX", "股票", "", 10, 10}, {100000, 0, 0, 0, 0}, 9986.23},
        // margin side: (50000 − 107.7 − 30) / 10
        {"HK stock, margin in use", {"HKEX", "股票", "", 10, 10}, {100000, 50000, 0, 0, 1}, 4986.23},
        // (10000 − 0.13 − max(0.49997, 1)) / 100, commission per share
        {"US stock", {"US", "股票", "", 100, 101}, {10000, 0, 0, 0, 0}, 99.98870001689978},
        {"US stock, margin in use", {"US", "股票", "", 100, 101}, {10000, 5000, 0, 0, 1}, 49.48450495886128},
        {"mainland stock", {"SHA", "股票", "", 45.67, 45}, {200000, 0, 0, 0, 0}, 4377.452594701117},
        {"mainland stock, margin in use", {"SZA", "股票", "", 45.67, 45}, {200000, 100000, 0, 0, 5},
         2218.1835555555554},
        {"US CFD, at the last price", {"US", "差价合约", "", 1, 200}, {0, 0, 50000, 0, 0}, 249.97500124993755},
        {"HK CFD", {"HKEX", "差价合约", "", 370, 375.2}, {0, 0, 80000, 0, 0}, 212.95309168443498},
        {"HSI future", {"FU", "差价合约", "HSI", 16650, 16650}, {0, 500000, 0, 101500, 0}, 4.925137808257867},
        {"future without commissions", {"FU", "", "XX", 1, 1}, {0, 500000, 0, 101500, 0}, 4.926108374384237},
        // Nothing to compute from.
        {"mainland CFD", {"SHA", "差价合约", "", 45, 45}, {0, 0, 80000, 0, 0}, 0},
        {"no product", {"HKEX", "", "", 10, 10}, {100000, 0, 0, 0, 0}, 0},
        {"futures initial margin 0", {"FU", "", "HSI", 16650, 16650}, {0, 500000, 0, 0, 0}, 0},
        {"stock price 0", {"HKEX", "股票", "", 0, 10}, {100000, 0, 0, 0, 0}, 0},
        {"US stock price 0", {"US", "股票", "", 0, 10}, {100000, 0, 0, 0, 0}, 0},
        {"last price 0, margin in use", {"HKEX", "股票", "", 10, 0}, {100000, 50000, 0, 0, 1}, 0},
        {"CFD last price 0", {"US", "差价合约", "", 10, 0}, {0, 0, 80000, 0, 0}, 0},
        {"negative margin", {"FU", "", "HSI", 16650, 16650}, {0, -500000, 0, 101500, 0}, 0},
        {"negative cash", {"HKEX", "股票", "", 10, 10}, {-100000, 0, 0, 0, 0}, 0},
        {"cash not a number", {"HKEX", "股票", "", 10, 10}, {nan, 0, 0, 0, 0}, 0},
    };
    for (const MaximumCase& c : cases)
        EXPECT_NEAR(MaximumQuantity(c.order, Sets(), c.power), c.expected, 1e-9) << c.name;
}

TEST(StOrderCapacity, MarginChangeOfBuyingAndSelling)
{
    const struct
    {
        int quantity;
        // Negative is a short position. For 7 against a long 2, selling closes 2 (+2,000) and
        // opens 5 short (−5,000), which makes −3,000.
        int position;
        const char* expected;
    } futures[] = {
        {3, -2, "+1,000.00(买入)  -3,000.00(卖出)"}, // covers 2, opens 1 long
        {2, -5, "+2,000.00(买入)  -2,000.00(卖出)"},
        {7, 2, "-7,000.00(买入)  -3,000.00(卖出)"},
        {2, 5, "-2,000.00(买入)  +2,000.00(卖出)"},
        {0, 0, "-0.00(买入)  +0.00(卖出)"},
    };
    for (const auto& c : futures)
        EXPECT_EQ(FuturesMarginChange(c.quantity, c.position, 1000), QString::fromUtf8(c.expected))
            << c.quantity << " against " << c.position;

    EXPECT_EQ(CfdMarginChange(100, 0, 10000, 100, 5), QStringLiteral("-2,000.00(买入)  -2,000.00(卖出)"));
    EXPECT_EQ(CfdMarginChange(100, -300, 10000, 100, 10), QStringLiteral("+1,000.00(买入)  -1,000.00(卖出)"));
    // The full 100 need 10000 / 10 = 1,000. Selling them closes the long 60 (+600) and opens 40
    // short (−400), hence +200.
    EXPECT_EQ(CfdMarginChange(100, 60, 10000, 100, 10), QStringLiteral("-1,000.00(买入)  +200.00(卖出)"));
    EXPECT_EQ(CfdMarginChange(100, 0, 10000, 100, 0), std::nullopt) << "no leverage, no estimate";
}

} // namespace
