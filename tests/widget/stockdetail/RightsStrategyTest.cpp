/*
 * Checks CRightsStrategy::Calculate, which rewrites a set of four prices according to the rights
 * events handed to it. The first test runs the result through a separately written forward formula
 * and expects the starting prices back. The second compares it with prices worked out by hand,
 * including inputs that must leave the prices alone. Small builders fill just the text fields
 * their kind of event needs, and the tables key the events by their RIGHTS_ constant in an
 * EventMap.
 */
#include "CRightsStrategy.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Event = CRspDividends::StDividend;
using EventMap = CRightsStrategy::EventMap;

// The amount stays text, because parsing is part of what is tested: the second test passes "" and
// "abc" here.
Event Dividend(const std::string& amount)
{
    Event e;
    e.Amount = amount;
    return e;
}

// Present("10", "5") means five extra shares for ten held, a share change of 5 / 10 = 0.5.
Event Present(const std::string& from, const std::string& to)
{
    Event e;
    e.PresentFrom = from;
    e.PresentTo = to;
    return e;
}

// Supply("10", "2", "8") offers two new shares at 8 for ten held, so 0.2 rights per share.
Event Supply(const std::string& from, const std::string& to, const std::string& value)
{
    Event e;
    e.SupplyFrom = from;
    e.SupplyTo = to;
    e.SupplyValue = value;
    return e;
}

// The ratio reads old-new: "1-2" gives a share change of 2 / 1 - 1 = 1, "10-1" gives 1 / 10 - 1 =
// -0.9.
Event Split(const std::string& ratio)
{
    Event e;
    e.Ratio = ratio;
    return e;
}

// The exchanges' published ex-rights reference price, written from the trading rules rather
// than from the code: [(P − cash) + rights price × rights per share] ÷ (1 + share change).
struct Published
{
    double cash = 0;
    double rightsPrice = 0;
    // Kept apart from shareChange because bonus shares add to the count without bringing money in:
    // the row numbered 20 has 0.3 here and 0.4 there.
    double rightsPerShare = 0;
    double shareChange = 0;

    // For two rights per ten at 8, a traded 10 becomes 10.4 going backward, and (10.4 + 8 * 0.2) /
    // 1.2 gives 10 again.
    double Forward(double p) const { return (p - cash + rightsPrice * rightsPerShare) / (1 + shareChange); }
};

struct Binding
{
    // The number that opens a name is the sum of its events' numbers: 20 is the rights issue 16
    // plus the bonus 4.
    const char* name;
    EventMap events;
    Published published;
};

// Every bound combination: Calculate (backward) followed by the published forward price
// gives the traded price back.
TEST(RightsStrategy, EveryBindingInvertsThePublishedExRightsPrice)
{
    // The last two rights rows differ in the base of the bonus: one tenth of the held shares adds
    // 0.1, while one for two on 0.4 rights shares adds 0.4 * 1 / 2 = 0.2.
    const std::vector<Binding> bindings = {
        {"1 normal dividend", {{RIGHTS_NORM_DIVIDEND, Dividend("0.5")}}, {0.5, 0, 0, 0}},
        {"2 special dividend", {{RIGHTS_SPEC_DIVIDEND, Dividend("1.2")}}, {1.2, 0, 0, 0}},
        {"3 both dividends",
         {{RIGHTS_NORM_DIVIDEND, Dividend("0.5")}, {RIGHTS_SPEC_DIVIDEND, Dividend("0.3")}},
         {0.8, 0, 0, 0}},
        {"4 bonus shares", {{RIGHTS_PRESENT_STOCK, Present("10", "5")}}, {0, 0, 0, 0.5}},
        {"5 bonus and dividend",
         {{RIGHTS_PRESENT_STOCK, Present("10", "3")}, {RIGHTS_NORM_DIVIDEND, Dividend("0.4")}},
         {0.4, 0, 0, 0.3}},
        {"7 bonus and both dividends",
         {{RIGHTS_PRESENT_STOCK, Present("10", "2")},
          {RIGHTS_NORM_DIVIDEND, Dividend("0.3")},
          {RIGHTS_SPEC_DIVIDEND, Dividend("0.2")}},
         {0.5, 0, 0, 0.2}},
        {"16 rights issue", {{RIGHTS_SUPPLY_STOCK, Supply("10", "2", "8")}}, {0, 8, 0.2, 0.2}},
        {"20 rights issue and bonus on the base shares",
         {{RIGHTS_SUPPLY_STOCK, Supply("10", "3", "6")}, {RIGHTS_PRESENT_STOCK, Present("10", "1")}},
         {0, 6, 0.3, 0.3 + 0.1}},
        {"48 rights issue and bonus on the rights shares",
         {{RIGHTS_SUPPLY_STOCK, Supply("10", "4", "5")}, {RIGHTS_SUPPLY_PRESENT, Present("2", "1")}},
         {0, 5, 0.4, 0.4 + 0.4 * 1.0 / 2.0}},
        {"64 split one into two", {{RIGHTS_SPLIT, Split("1-2")}}, {0, 0, 0, 1}},
        {"64 consolidation ten into one", {{RIGHTS_SPLIT, Split("10-1")}}, {0, 0, 0, -0.9}},
    };
    for (const Binding& binding : bindings) {
        SCOPED_TRACE(binding.name);
        // Calculate writes into its argument, so a row must start from a new record; four
        // different values also expose a mix-up of fields.
        SRightsPrice price{10, 11, 9, 10.5};
        CRightsStrategy::GetInstance()->Calculate(price, binding.events);
        // A combination that Calculate does not handle leaves the prices unchanged; this check
        // names that cause beside the failing inversions.
        EXPECT_NE(price.close, 10.5) << "the binding changed nothing";
        EXPECT_NEAR(binding.published.Forward(price.open), 10, 1e-9);
        EXPECT_NEAR(binding.published.Forward(price.high), 11, 1e-9);
        EXPECT_NEAR(binding.published.Forward(price.low), 9, 1e-9);
        EXPECT_NEAR(binding.published.Forward(price.close), 10.5, 1e-9);
    }
}

struct Example
{
    const char* name;
    EventMap events;
    SRightsPrice expected;
};

TEST(RightsStrategy, WorkedExamplesAndPricesLeftAlone)
{
    const SRightsPrice same{10, 11, 9, 10.5};
    // Rights of 10 for 2 at 8 turn the open into 10 * 1.2 - 1.6 = 10.4. In the last row the rights
    // issue is valid, yet the zero divisor of its bonus leaves the whole price untouched.
    const std::vector<Example> examples = {
        {"dividend 0.5", {{RIGHTS_NORM_DIVIDEND, Dividend("0.5")}}, {10.5, 11.5, 9.5, 11}},
        {"bonus 10 for 5", {{RIGHTS_PRESENT_STOCK, Present("10", "5")}}, {15, 16.5, 13.5, 15.75}},
        {"rights 10 for 2 at 8", {{RIGHTS_SUPPLY_STOCK, Supply("10", "2", "8")}}, {10.4, 11.6, 9.2, 11}},
        {"split 1-2 doubles", {{RIGHTS_SPLIT, Split("1-2")}}, {20, 22, 18, 21}},
        {"consolidation 10-1 divides by ten", {{RIGHTS_SPLIT, Split("10-1")}}, {1, 1.1, 0.9, 1.05}},
        // Left as they are: unbound combinations, empty or foreign texts, zero divisors.
        {"65 split with a dividend", {{RIGHTS_SPLIT, Split("1-2")}, {RIGHTS_NORM_DIVIDEND, Dividend("0.5")}}, same},
        {"32 alone", {{RIGHTS_SUPPLY_PRESENT, Present("10", "1")}}, same},
        {"no events", {}, same},
        {"empty amount adds 0", {{RIGHTS_NORM_DIVIDEND, Dividend("")}}, same},
        {"amount that is no number adds 0", {{RIGHTS_NORM_DIVIDEND, Dividend("abc")}}, same},
        {"ratio of one part", {{RIGHTS_SPLIT, Split("5")}}, same},
        {"ratio from zero", {{RIGHTS_SPLIT, Split("0-5")}}, same},
        {"ratio with an empty part", {{RIGHTS_SPLIT, Split("-5")}}, same},
        {"bonus from zero", {{RIGHTS_PRESENT_STOCK, Present("0", "5")}}, same},
        {"bonus from nothing", {{RIGHTS_PRESENT_STOCK, Present("", "")}}, same},
        {"rights from zero", {{RIGHTS_SUPPLY_STOCK, Supply("0", "2", "8")}}, same},
        {"rights with a bonus from zero",
         {{RIGHTS_SUPPLY_STOCK, Supply("10", "2", "8")}, {RIGHTS_PRESENT_STOCK, Present("0", "1")}},
         same},
    };
    // Texts are read in the C locale whatever the user's is.
    const QLocale saved;
    // German writes the decimal point as a comma, so reading "0.5" through the default locale
    // would go wrong here.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    for (const Example& example : examples) {
        SCOPED_TRACE(example.name);
        SRightsPrice price{10, 11, 9, 10.5};
        CRightsStrategy::GetInstance()->Calculate(price, example.events);
        EXPECT_NEAR(price.open, example.expected.open, 1e-9);
        EXPECT_NEAR(price.high, example.expected.high, 1e-9);
        EXPECT_NEAR(price.low, example.expected.low, 1e-9);
        EXPECT_NEAR(price.close, example.expected.close, 1e-9);
    }
    // The loop uses EXPECT, not ASSERT, so this line is reached after failing rows too; otherwise
    // later tests in the process would run with the German default.
    QLocale::setDefault(saved);
}

} // namespace
