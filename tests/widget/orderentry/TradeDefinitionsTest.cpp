/*
 * Checks the price steps, band texts, map lookups, contract icons and panel resizing that
 * TradeDefinitions.h offers. The step tests compare GetSpreadTicks with the rules in
 * ExchangeTickRules at sampled prices, then pin single prices by hand. The icon and resize tests
 * work on singletons shared by the whole process, so the icon test puts back the values it
 * replaces.
 */
#include "TradeDefinitions.h"

#include "CGlobalSignal.h"
#include "CStyleConfig.h"
#include "ExchangeTickRules.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalSpy>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using namespace ExchangeTickRules;

// Every boundary of the rules, a price inside each band and a few prices near the ends.
std::vector<double> SamplePrices(const std::vector<TickRule>& rules)
{
    std::vector<double> prices = {0.001, 0.01};
    double lower = 0;
    for (const TickRule& rule : rules) {
        // The open last band has no finite middle, so it is sampled as if it ended at twice its
        // start: a band from 1 upwards gives 1.5 and one tick below 2. This needs a finite band
        // before it, as a start of 0 would give 0.
        const double upper = std::isinf(rule.upTo) ? lower * 2 : rule.upTo;
        prices.push_back((lower + upper) / 2);
        prices.push_back(upper - rule.tick);
        if (!std::isinf(rule.upTo))
            prices.push_back(rule.upTo);
        // A band starts where the one before it ends, so the rules have to be listed in ascending
        // order.
        lower = upper;
    }
    prices.push_back(9999);
    prices.push_back(99999.999);
    return prices;
}

} // namespace

TEST(PriceSpreadTable, HongKongAndUsBandsFollowTheExchangeRules)
{
    for (const auto& [market, rules] : {std::make_pair(QString("HKEX"), kHkexRules),
                                        std::make_pair(QString("US"), kUsRules)}) {
        for (double price : SamplePrices(rules)) {
            const QPair<double, double> expected = RuleTicks(rules, price);
            EXPECT_EQ(GetSpreadTicks(market, price), expected) << market.toStdString() << " " << price;
        }
    }
}

// The expected pair is the step down, then the step up. They differ on a boundary: from 0.25 on
// HKEX a step down is 0.001, a step up 0.005.
TEST(PriceSpreadTable, NamedCases)
{
    struct Case
    {
        const char* market;
        double price;
        double down;
        double up;
    };
    // Market codes are case-sensitive, so "hkex" gets 0.01 both ways, as do NaN and kOpen.
    const Case cases[] = {
        {"HKEX", 0.25, 0.001, 0.005},       // the band "0.25", not "-0.25" or "0.25-0.5"
        {"HKEX", 0.24 + 0.01, 0.001, 0.005}, // a boundary reached by stepping
        {"HKEX", 9.99 + 0.01, 0.01, 0.02},
        {"HKEX", 9999, 5.0, 5.0},
        {"HKEX", 5000, 2.0, 5.0},
        {"US", 1, 0.001, 0.01},
        {"US", 0.995, 0.001, 0.001},
        {"US", 1.01, 0.01, 0.01},
        {"SHA", 12.34, 0.01, 0.01},
        {"SZA", 0.5, 0.01, 0.01},
        {"FU", 21000, 0.01, 0.01}, // futures step by their quote, not this table
        {"hkex", 0.25, 0.01, 0.01},
        {"HKEX", std::nan(""), 0.01, 0.01},
        {"HKEX", kOpen, 0.01, 0.01},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetSpreadTicks(c.market, c.price), qMakePair(c.down, c.up)) << c.market << " " << c.price;
    }
}

// Both ends of a range are excluded, which leaves a boundary price to a band of its own: 0.25 is
// not in "0.25-0.5", while "10" holds exactly 10. A lone "-" acts as "below 0", and a text with
// three parts holds nothing.
TEST(PriceSpreadTable, BandTextForms)
{
    struct Case
    {
        const char* band;
        double price;
        bool holds;
    };
    const Case cases[] = {
        {"0.25-0.5", 0.25, false}, {"0.25-0.5", 0.3, true},  {"0.25-0.5", 0.5, false},
        {"-1", 0.999, true},       {"-1", 1, false},         {"1-", 1, false},
        {"1-", 1.001, true},       {"10", 10, true},         {"10", 10.001, false},
        {"-", -0.01, true},        {"-", 0, false},          {"-", 5, false},
        {"1-2-3", 1.5, false},     {"1-2-3", 2.5, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ((SpreadBand{c.band, 0, 0}.Contains(c.price)), c.holds) << c.band << " " << c.price;
}

TEST(TradeDefinitions, LookupsOfMissingKeysGiveDefaults)
{
    EXPECT_EQ(GetMapValue(StopConditionOffsets, QString("I_S_XX")), 0.0);
    EXPECT_EQ(GetMapValue(StopConditionOffsets, QString("GC_B_LT")), 2.8);
    EXPECT_EQ(GetMapValue(ProductTypeNames, 3), QString());
    EXPECT_TRUE(GetMapValue(StopOrderLabelRows, 3).isEmpty());
    EXPECT_TRUE(GetMapValue(PriceSpreadTable, QString("FU")).isEmpty());
}

TEST(TradeDefinitions, StopOrderConfirmationRowsAllHaveCaptions)
{
    // The loop below sees only kinds that have rows, so a kind without them would go unnoticed but
    // for this size check.
    ASSERT_EQ(StopOrderLabelRows.size(), StopOrderKeys.size());
    for (const auto& [kind, rows] : StopOrderLabelRows) {
        for (int row : rows)
            EXPECT_FALSE(GetMapValue(StopOrderLabels, row).isEmpty()) << "kind " << kind << ", row " << row;
    }
    // Only the kind with both orders shows the note that one cancels the other.
    EXPECT_EQ(StopOrderLabelRows.at(2).back(), 12);
    EXPECT_FALSE(StopOrderLabelRows.at(0).contains(12));
    EXPECT_FALSE(StopOrderLabelRows.at(1).contains(12));
}

TEST(TradeDefinitions, ContractIconsComeFromTheStyleSheet)
{
    CStyleConfig* style = CStyleConfig::GetInstance();
    const QString saved[] = {style->IconContractUS(), style->IconContractHK(), style->IconContractSH(),
                             style->IconContractSZ(), style->IconContractFU(), style->IconContractCFD()};
    style->SetIconContractUS(":/us.png");
    style->SetIconContractHK(":/hk.png");
    style->SetIconContractSH(":/sh.png");
    style->SetIconContractSZ(":/sz.png");
    style->SetIconContractFU(":/fu.png");
    style->SetIconContractCFD(":/cfd.png");

    // The CFD icon is set above, so the empty result for "CFD" shows that this code is not mapped,
    // not that its icon is unset.
    const std::pair<const char*, const char*> cases[] = {
        {"US", ":/us.png"}, {"HKEX", ":/hk.png"}, {"SHA", ":/sh.png"}, {"SZA", ":/sz.png"}, {"FU", ":/fu.png"},
        {"us", ""},         {"HKSE", ""},         {"CFD", ""},         {"", ""},
    };
    for (const auto& [market, icon] : cases)
        EXPECT_EQ(GetContractIcon(market), QString(icon)) << market;

    // A failed EXPECT does not leave the test, so the restore is still reached. The indexes follow
    // the order in which the values were saved.
    style->SetIconContractUS(saved[0]);
    style->SetIconContractHK(saved[1]);
    style->SetIconContractSH(saved[2]);
    style->SetIconContractSZ(saved[3]);
    style->SetIconContractFU(saved[4]);
    style->SetIconContractCFD(saved[5]);
}

TEST(TradeDefinitions, ResizeTradeOperationFixesTheSizeHintAndTellsTheHubOnce)
{
    QWidget panel;
    auto* layout = new QHBoxLayout(&panel);
    layout->addWidget(new QLabel("买入数量：1,000,000"));
    // Starting from a size unlike the hint makes sure that the sizes checked below come from the
    // call.
    panel.resize(5, 5);
    QSignalSpy resized(CGlobalSignal::GetInstance(), &CGlobalSignal::Signal_TradeOperationResize);

    ResizeTradeOperation(&panel);
    EXPECT_EQ(panel.minimumSize(), panel.sizeHint());
    EXPECT_EQ(panel.maximumSize(), panel.sizeHint());
    EXPECT_EQ(panel.size(), panel.sizeHint());
    EXPECT_EQ(resized.count(), 1);

    // A null panel is accepted and sends no signal: the spy counts from its creation, so the count
    // stays at 1.
    ResizeTradeOperation(nullptr);
    EXPECT_EQ(resized.count(), 1);
}
