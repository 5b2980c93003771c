/*
 * Tests the indicator calculator by running it over lists of bars and reading back the values it
 * stores in them. CalculateAll runs one pass; Collect turns the stored values into named series
 * with one state per bar, which are compared with a Python reference run on the same CSV or with
 * expected numbers. A pass that starts at a changed bar must match a full pass exactly, running
 * state included, and ExpectSameIndicators checks that field by field. Further tests build their
 * own series: flat, zero, not finite, empty, or with periods too small or too large.
 */
#include "VornQtKLineIndexCalculator.h"
#include "VornQtKLineIndexConfiguration.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Item = VornQtUIComponentInstrumentKLineDataItem;
using Items = std::list<Item>;
using IndexValue = VornQtUIComponentKLineIndexValue;

// from_chars ignores the locale, so a decimal point reads the same whatever the machine's
// settings. The whole text has to be used up: "1.5x" records a failure, though 1.5 is still
// returned. Text with no number gives 0.
double ParseDouble(const std::string& text)
{
    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    EXPECT_TRUE(result.ec == std::errc() && result.ptr == text.data() + text.size()) << text;
    return value;
}

// The committed 252 daily bars: a random walk with a range-bound stretch of equal highs and
// lows (80-99), a flat stretch at one price (120-151), limit-locked bars whose high equals
// their low (152-159) and a run without volume (200-211).
Items ReadBars()
{
    // The path comes from a build definition. A missing file leaves the list empty and only
    // records a failure, since ASSERT_ cannot be used in a function that returns a value.
    std::ifstream file(KEST_KLINE_BARS_CSV);
    EXPECT_TRUE(file.good());
    Items items;
    std::string line;
    std::getline(file, line); // header
    while (std::getline(file, line)) {
        std::vector<std::string> fields;
        std::stringstream stream(line);
        for (std::string field; std::getline(stream, field, ',');)
            fields.push_back(field);
        // A malformed line is reported and skipped, after which later bars sit one index lower
        // than their line suggests.
        if (fields.size() != 7) {
            ADD_FAILURE() << line;
            continue;
        }
        Item bar;
        bar.time = bar.tradingDay = static_cast<long long>(ParseDouble(fields[0]));
        bar.openPrice = ParseDouble(fields[1]);
        bar.highestPrice = ParseDouble(fields[2]);
        bar.lowestPrice = ParseDouble(fields[3]);
        bar.closePrice = ParseDouble(fields[4]);
        bar.volume = static_cast<long long>(ParseDouble(fields[5]));
        bar.amount = ParseDouble(fields[6]);
        items.push_back(bar);
    }
    return items;
}

// Bars at one price, or from a list of closes (high and low a little around them).
Items Bars(const std::vector<double>& closes, double spread = 0)
{
    // A spread of 0 makes open, high, low and close equal, so each bar's range is exactly 0. The
    // volume is the same on each bar.
    Items items;
    for (double close : closes) {
        Item bar;
        bar.openPrice = bar.closePrice = close;
        bar.highestPrice = close + spread;
        bar.lowestPrice = close - spread;
        bar.volume = 1000;
        items.push_back(bar);
    }
    return items;
}

// Keeps the order of a and appends only what is new from b: {5, 10} and {10, 20} give {5, 10, 20}.
std::list<int> Union(const std::list<int>& a, const std::list<int>& b)
{
    std::list<int> all = a;
    for (int period : b) {
        if (std::find(all.begin(), all.end(), period) == all.end())
            all.push_back(period);
    }
    return all;
}

// Every indicator, in the order a chart's pass runs them.
void CalculateAll(Items& items, const VornQtKLineIndexConfiguration& c, long long firstChanged = 0)
{
    // The calculator writes into the items themselves. With firstChanged above 0 the bars before
    // it must still hold the results of an earlier pass with the same configuration, as the pass
    // continues from them.
    VornQtKLineIndexCalculator calculator(items, firstChanged);
    // One call fills the averages of closes and of volumes, so the two period lists are merged and
    // a period in both is handled once.
    calculator.CalculateMA(Union(c.maPeriods, c.volPeriods));
    calculator.CalculateBOLL(c.bollN, c.bollP);
    calculator.CalculateMACD(c.macdShortPeriod, c.macdLongPeriod, c.macdM);
    calculator.CalculateRSI(c.rsiPeriods);
    calculator.CalculateKDJ(c.kdjN, c.kdjM1, c.kdjM2);
    calculator.CalculateWR(c.wrPeriods);
    calculator.CalculateDMA(c.dmaShortPeriod, c.dmaLongPeriod, c.dmaM);
    calculator.CalculateDMI(c.dmiN, c.dmiM);
    calculator.CalculatePSY(c.psyN);
    calculator.CalculateCR(c.crN, c.crM1, c.crM2, c.crM3);
    calculator.CalculateARBR(c.arbrN);
    calculator.CalculateCCI(c.cciN);
    calculator.CalculateBIAS(c.biasPeriods);
    calculator.CalculateTRIX(c.trixN, c.trixM);
}

// Periods of one and below, windows longer than the series, and RSI's period 0.
VornQtKLineIndexConfiguration ChangedConfiguration()
{
    VornQtKLineIndexConfiguration c;
    // With 252 bars a period of 250 fills only at bars 249 to 251, while 300 never fills and 0 is
    // below the smallest window.
    c.maPeriods = {3, 7, 0, 250};
    c.volPeriods = {1, 2, 300};
    c.bollN = 10;
    c.bollP = 3;
    c.macdShortPeriod = 5;
    c.macdLongPeriod = 13;
    c.macdM = 4;
    c.kdjN = 5;
    c.kdjM1 = 2;
    c.kdjM2 = 4;
    // A moving average with period 0 computes nothing, but RSI gives that period a defined value,
    // so it belongs among the compared series.
    c.rsiPeriods = {1, 0, 14};
    c.wrPeriods = {1, 6, 30};
    c.dmaShortPeriod = 5;
    c.dmaLongPeriod = 20;
    c.dmaM = 7;
    c.dmiN = 7;
    c.dmiM = 3;
    c.psyN = 5;
    c.crN = 10;
    c.crM1 = 3;
    c.crM2 = 6;
    c.crM3 = 12;
    c.arbrN = 9;
    c.cciN = 5;
    c.biasPeriods = {1, 3, 40};
    c.trixN = 6;
    c.trixM = 9;
    return c;
}

// One value of one bar: absent from its map, present but not valid, or valid.
struct State
{
    // One of "none", "invalid" or "valid", compared as text with the word the reference script
    // prints.
    std::string kind;
    double value = 0;
};
using Series = std::map<std::string, std::vector<State>>;

State FromIndexValue(const IndexValue& v)
{
    return v.valid ? State {"valid", v.value} : State {"invalid", v.value};
}

void AddMap(Series& series, const char* prefix, const Items& items,
            std::map<int, IndexValue> Item::*member)
{
    // The keys are gathered over all bars first. A bar without a key then still gets a "none"
    // state, and a state's position in its vector stays equal to the bar number.
    std::set<int> keys;
    for (const Item& bar : items) {
        for (const auto& entry : bar.*member)
            keys.insert(entry.first);
    }
    for (int key : keys) {
        std::vector<State>& states = series[std::string(prefix) + "." + std::to_string(key)];
        for (const Item& bar : items) {
            const auto it = (bar.*member).find(key);
            states.push_back(it == (bar.*member).end() ? State {"none"} : FromIndexValue(it->second));
        }
    }
}

Series Collect(const Items& items)
{
    Series series;
    AddMap(series, "ma", items, &Item::maValues);
    AddMap(series, "vol", items, &Item::volumeMaValues);
    AddMap(series, "rsi", items, &Item::rsiValues);
    AddMap(series, "wr", items, &Item::wrValues);
    AddMap(series, "bias", items, &Item::biasValues);
    // Values carrying a valid flag are listed here; plain numbers kept between passes, such as
    // macdShortEma, are compared in ExpectSameIndicators instead.
    const std::pair<const char*, IndexValue Item::*> scalars[] = {
        {"boll.average", &Item::bollAverage}, {"boll.mid", &Item::bollMid}, {"boll.upper", &Item::bollUpper},
        {"boll.lower", &Item::bollLower},     {"macd.diff", &Item::macdDiff}, {"macd.dea", &Item::macdDea},
        {"macd", &Item::macd},                {"kdj.k", &Item::kdjK},         {"kdj.d", &Item::kdjD},
        {"kdj.j", &Item::kdjJ},               {"dma.dif", &Item::dmaDif},     {"dma.difma", &Item::dmaDifMa},
        {"dmi.pdi", &Item::dmiPdi},           {"dmi.mdi", &Item::dmiMdi},     {"dmi.dx", &Item::dmiDx},
        {"dmi.adx", &Item::dmiAdx},           {"dmi.adxr", &Item::dmiAdxr},   {"psy", &Item::psy},
        {"cr", &Item::cr},                    {"cr.ma1", &Item::crMa1},       {"cr.ma2", &Item::crMa2},
        {"cr.ma3", &Item::crMa3},             {"ar", &Item::ar},              {"br", &Item::br},
        {"cci.average", &Item::cciTypicalPriceMa}, {"cci", &Item::cci},       {"trix", &Item::trix},
        {"trma", &Item::trma}};
    for (const auto& [name, member] : scalars) {
        std::vector<State>& states = series[name];
        for (const Item& bar : items)
            states.push_back(FromIndexValue(bar.*member));
    }
    return series;
}

QString Join(const std::list<int>& values)
{
    QStringList texts;
    for (int value : values)
        texts << QString::number(value);
    return texts.join(',');
}

// What the reference script, written from the formulas, prints for the committed bars.
Series RunReference(const VornQtKLineIndexConfiguration& c)
{
    const QStringList arguments = {
        QStringLiteral(KEST_KLINE_REFERENCE_SCRIPT),
        QStringLiteral(KEST_KLINE_BARS_CSV),
        "--ma", Join(c.maPeriods), "--vol", Join(c.volPeriods),
        "--boll", Join({c.bollN, c.bollP}), "--macd", Join({c.macdShortPeriod, c.macdLongPeriod, c.macdM}),
        "--kdj", Join({c.kdjN, c.kdjM1, c.kdjM2}), "--rsi", Join(c.rsiPeriods), "--wr", Join(c.wrPeriods),
        "--dma", Join({c.dmaShortPeriod, c.dmaLongPeriod, c.dmaM}), "--dmi", Join({c.dmiN, c.dmiM}),
        "--psy", Join({c.psyN}), "--cr", Join({c.crN, c.crM1, c.crM2, c.crM3}), "--arbr", Join({c.arbrN}),
        "--cci", Join({c.cciN}), "--bias", Join(c.biasPeriods), "--trix", Join({c.trixN, c.trixM})};
    QProcess process;
    process.start(QStringLiteral(KEST_PYTHON3), arguments);
    EXPECT_TRUE(process.waitForFinished(120000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    Series series;
    std::stringstream lines(process.readAllStandardOutput().toStdString());
    std::string name, kind, value;
    size_t index = 0;
    // Each line has four fields: series name, bar index, kind and value. The value has to be there
    // even for a kind that is not valid, because four tokens are read per round. Reading stops at
    // the first line that does not fit.
    while (lines >> name >> index >> kind >> value) {
        std::vector<State>& states = series[name];
        // The index must equal the number of states read so far, so a gap or a swapped line is
        // caught rather than silently shifting the later bars.
        EXPECT_EQ(states.size(), index) << name;
        states.push_back({kind, kind == "valid" ? ParseDouble(value) : 0.0});
    }
    return series;
}

// Names of the series that have at least one entry (a period longer than the series has none).
std::vector<std::string> Names(const Series& series)
{
    std::vector<std::string> names;
    for (const auto& [name, states] : series) {
        // Dropping series without a single entry lets one side list a period that never filled and
        // the other omit it, without counting as a difference.
        if (std::any_of(states.begin(), states.end(), [](const State& s) { return s.kind != "none"; }))
            names.push_back(name);
    }
    return names;
}

void ExpectSeriesMatch(const Series& computed, const Series& reference)
{
    const std::vector<std::string> computedNames = Names(computed);
    const std::vector<std::string> referenceNames = Names(reference);
    // Equal name lists guarantee that at() finds each name below. ASSERT_ leaves only this helper;
    // the calling test goes on.
    ASSERT_EQ(computedNames, referenceNames);
    int mismatches = 0;
    for (const std::string& name : referenceNames) {
        const std::vector<State>& expected = reference.at(name);
        const std::vector<State>& actual = computed.at(name);
        ASSERT_EQ(actual.size(), expected.size()) << name;
        for (size_t i = 0; i < expected.size() && mismatches < 20; ++i) {
            const State& want = expected[i];
            const State& got = actual[i];
            bool same = got.kind == want.kind;
            // The tolerance is relative above 1 and absolute below: 5000 allows 5e-6, while 0.01
            // allows 1e-9. A computed NaN fails, as its comparison is false.
            if (same && want.kind == "valid")
                same = std::fabs(got.value - want.value) <= 1e-9 * std::max(1.0, std::fabs(want.value));
            if (same && want.kind != "valid")
                same = got.value == 0; // values that are not valid hold 0
            if (!same) {
                ++mismatches;
                ADD_FAILURE() << name << " at bar " << i << ": " << got.kind << " " << got.value << ", reference "
                              << want.kind << " " << want.value;
            }
        }
    }
}

TEST(KLineIndexCalculator, MatchesTheReferenceScriptBarByBar)
{
    const std::pair<const char*, VornQtKLineIndexConfiguration> configurations[] = {
        {"default periods", VornQtKLineIndexConfiguration()}, {"changed periods", ChangedConfiguration()}};
    for (const auto& [label, configuration] : configurations) {
        SCOPED_TRACE(label);
        Items items = ReadBars();
        ASSERT_EQ(items.size(), 252u);
        CalculateAll(items, configuration);
        ExpectSeriesMatch(Collect(items), RunReference(configuration));
    }
}

// The first bar at which each value is valid with the default periods.
TEST(KLineIndexCalculator, FirstValidBarsWithDefaultPeriods)
{
    Items items = ReadBars();
    CalculateAll(items, VornQtKLineIndexConfiguration());
    const Series series = Collect(items);
    // A window of N closes first fills at bar N - 1, so ma.5 starts at 4. Stacked windows add up:
    // BOLL's bands need 26 residuals, the first at bar 25, so they start at 50, and the 10 values
    // behind dma.difma run from bar 49 to 58. DMA stores averages over 10 and 50 in the same maps,
    // hence ma.50 and vol.50.
    const std::map<std::string, long long> firstValid = {
        {"ma.5", 4},        {"ma.10", 9},      {"ma.20", 19},       {"ma.30", 29},       {"ma.60", 59},
        {"ma.120", 119},    {"ma.50", 49},     {"vol.5", 4},        {"vol.10", 9},       {"vol.20", 19},
        {"vol.30", 29},     {"vol.60", 59},    {"vol.120", 119},    {"vol.50", 49},
        {"boll.mid", 25},   {"boll.upper", 50}, {"boll.lower", 50}, {"boll.average", 25}, {"macd.diff", 0},
        {"macd.dea", 0},    {"macd", 0},       {"rsi.6", 5},        {"rsi.12", 11},      {"rsi.24", 23},
        {"kdj.k", 0},       {"kdj.d", 0},      {"kdj.j", 0},        {"wr.14", 13},       {"dma.dif", 49},
        {"dma.difma", 58},  {"dmi.pdi", 14},   {"dmi.mdi", 14},     {"dmi.dx", 14},      {"dmi.adx", 19},
        {"dmi.adxr", 25},   {"psy", 12},       {"cr", 26},          {"cr.ma1", 34},      {"cr.ma2", 41},
        {"cr.ma3", 55},     {"ar", 25},        {"br", 26},          {"cci.average", 0},  {"cci", 13},
        {"bias.6", 5},      {"bias.12", 11},   {"bias.24", 23},     {"trix", 12},        {"trma", 31}};
    for (const auto& [name, expected] : firstValid) {
        ASSERT_EQ(series.count(name), 1u) << name;
        const std::vector<State>& states = series.at(name);
        const auto first = std::find_if(states.begin(), states.end(), [](const State& s) { return s.kind == "valid"; });
        EXPECT_EQ(first - states.begin(), expected) << name;
    }
    EXPECT_EQ(series.size(), firstValid.size()); // every value is listed
}

// Compares exactly, but lets NaN match NaN: two passes that both leave NaN in their running state
// agree, though == says they do not.
bool Same(double a, double b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}

bool Same(const IndexValue& a, const IndexValue& b)
{
    return a.valid == b.valid && Same(a.value, b.value);
}

// Has to follow the two overloads above, since a Same for double declared later would not be found
// from inside the template. The size test comes first because std::equal reads as many entries
// from b as a holds.
template <class Value>
bool Same(const std::map<int, Value>& a, const std::map<int, Value>& b)
{
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(),
                      [](const auto& x, const auto& y) { return x.first == y.first && Same(x.second, y.second); });
}

// Every indicator field of two bars, exactly.
void ExpectSameIndicators(const Item& a, const Item& b, size_t index)
{
#define KEST_EXPECT_SAME(field) EXPECT_TRUE(Same(a.field, b.field)) << #field << " at bar " << index
    // An indicator field added to the bar has to be added to this list too, or a difference in it
    // goes unnoticed.
    KEST_EXPECT_SAME(maValues);
    KEST_EXPECT_SAME(volumeMaValues);
    KEST_EXPECT_SAME(bollStandardDeviation);
    KEST_EXPECT_SAME(bollAverage);
    KEST_EXPECT_SAME(bollUpper);
    KEST_EXPECT_SAME(bollMid);
    KEST_EXPECT_SAME(bollLower);
    // Fields without a valid flag are compared as well: a pass from a later bar continues from
    // these averages, so an error in one might surface only at bars still to come.
    KEST_EXPECT_SAME(macdShortEma);
    KEST_EXPECT_SAME(macdLongEma);
    KEST_EXPECT_SAME(macdDiff);
    KEST_EXPECT_SAME(macdDea);
    KEST_EXPECT_SAME(macd);
    KEST_EXPECT_SAME(kdjK);
    KEST_EXPECT_SAME(kdjD);
    KEST_EXPECT_SAME(kdjJ);
    KEST_EXPECT_SAME(rsiUpAverages);
    KEST_EXPECT_SAME(rsiAbsoluteAverages);
    KEST_EXPECT_SAME(rsiValues);
    KEST_EXPECT_SAME(wrValues);
    KEST_EXPECT_SAME(dmaDif);
    KEST_EXPECT_SAME(dmaDifMa);
    KEST_EXPECT_SAME(dmiTrueRange);
    KEST_EXPECT_SAME(dmiPlusDm);
    KEST_EXPECT_SAME(dmiMinusDm);
    KEST_EXPECT_SAME(dmiPdi);
    KEST_EXPECT_SAME(dmiMdi);
    KEST_EXPECT_SAME(dmiDx);
    KEST_EXPECT_SAME(dmiAdx);
    KEST_EXPECT_SAME(dmiAdxr);
    KEST_EXPECT_SAME(psy);
    KEST_EXPECT_SAME(cr);
    KEST_EXPECT_SAME(crMa1);
    KEST_EXPECT_SAME(crMa2);
    KEST_EXPECT_SAME(crMa3);
    KEST_EXPECT_SAME(ar);
    KEST_EXPECT_SAME(br);
    KEST_EXPECT_SAME(cciTypicalPriceMa);
    KEST_EXPECT_SAME(cci);
    KEST_EXPECT_SAME(biasValues);
    KEST_EXPECT_SAME(trix);
    KEST_EXPECT_SAME(trma);
    KEST_EXPECT_SAME(trixEma1);
    KEST_EXPECT_SAME(trixEma2);
    KEST_EXPECT_SAME(trixEma3);
#undef KEST_EXPECT_SAME
}

// Bars from `first` on move: the close and high rise by 0.05.
void Move(Items& items, long long first)
{
    long long i = 0;
    for (Item& bar : items) {
        // The index is compared before it is increased, so bar number first itself moves. The high
        // rises with the close and so does not fall below it; open and low stay.
        if (i++ >= first) {
            bar.closePrice += 0.05;
            bar.highestPrice += 0.05;
        }
    }
}

// Copies only the time, prices and volume into a fresh bar, whose indicator fields keep their
// initial state. Trading day and amount are left out, so the result suits the calculator and
// ExpectSameIndicators but not a comparison with ==.
Items WithoutIndicators(const Items& items)
{
    Items bars;
    for (const Item& bar : items) {
        Item copy;
        copy.time = bar.time;
        copy.openPrice = bar.openPrice;
        copy.highestPrice = bar.highestPrice;
        copy.lowestPrice = bar.lowestPrice;
        copy.closePrice = bar.closePrice;
        copy.volume = bar.volume;
        bars.push_back(copy);
    }
    return bars;
}

// A pass from the first changed bar, over bars that still hold the previous pass's values,
// gives exactly what a pass over the whole series gives.
TEST(KLineIndexCalculator, RecomputingFromTheFirstChangedBarEqualsAFullPass)
{
    const Items bars = ReadBars();
    const long long n = static_cast<long long>(bars.size());
    // The newest bar changed, a new bar, and changes reaching back to window anchors, into the
    // flat stretch and to the first bars.
    const long long firstChanged[] = {n - 1, n - 5, 0, 1, 13, 14, 26, 60, 128, 200};
    for (const auto& configuration : {VornQtKLineIndexConfiguration(), ChangedConfiguration()}) {
        // 251 changes only the newest bar, while 0 makes the second pass a complete one that must
        // overwrite all earlier results.
        for (long long first : firstChanged) {
            SCOPED_TRACE("first changed bar " + std::to_string(first));
            Items updated = bars;
            // The order matters: a full pass first fills the bars, then the prices change under
            // those results, and only then does the partial pass run. Without the first pass the
            // second would have nothing to continue from.
            CalculateAll(updated, configuration);
            Move(updated, first);
            CalculateAll(updated, configuration, first);

            Items fresh = WithoutIndicators(updated);
            CalculateAll(fresh, configuration);
            size_t i = 0;
            for (auto a = updated.begin(), b = fresh.begin(); a != updated.end(); ++a, ++b)
                ExpectSameIndicators(*a, *b, i++);
        }
        SCOPED_TRACE("appended bar");
        // All bars but the last get a full pass. The last is then appended without indicators, and
        // the next pass starts at it, index n - 1 = 251.
        Items updated(bars.begin(), std::prev(bars.end()));
        CalculateAll(updated, configuration);
        updated.push_back(bars.back());
        CalculateAll(updated, configuration, n - 1);
        Items fresh = bars;
        CalculateAll(fresh, configuration);
        size_t i = 0;
        for (auto a = updated.begin(), b = fresh.begin(); a != updated.end(); ++a, ++b)
            ExpectSameIndicators(*a, *b, i++);
    }
}

struct FlatCase
{
    const char* name;
    IndexValue Item::*member;
    long long firstValid; // -1: never valid
    double value;         // exact, from that bar on
};

// Sixty bars at one price: every zero denominator is met exactly, not as rounding residue.
TEST(KLineIndexCalculator, FlatSeriesGivesExactValuesAndNoDividedByZero)
{
    Items items = Bars(std::vector<double>(60, 12.34));
    CalculateAll(items, VornQtKLineIndexConfiguration());
    // With no movement the ranges are 0 and so are the denominators of DMI, CR, AR, BR and CCI,
    // which stay invalid. PSY is valid at 0, as is TRIX, whose average is not 0. The CCI average
    // is written as a sum divided by 3 because the comparison is exact and that rounding may
    // differ from 12.34.
    const FlatCase cases[] = {
        {"BOLL mid", &Item::bollMid, 25, 12.34},     {"BOLL upper", &Item::bollUpper, 50, 12.34},
        {"BOLL lower", &Item::bollLower, 50, 12.34}, {"MACD DIF", &Item::macdDiff, 0, 0},
        {"MACD DEA", &Item::macdDea, 0, 0},          {"MACD bar", &Item::macd, 0, 0},
        {"DMA DIF", &Item::dmaDif, 49, 0},           {"DMA DIFMA", &Item::dmaDifMa, 58, 0},
        {"PDI", &Item::dmiPdi, -1, 0},               {"MDI", &Item::dmiMdi, -1, 0},
        {"DX", &Item::dmiDx, -1, 0},                 {"ADX", &Item::dmiAdx, -1, 0},
        {"ADXR", &Item::dmiAdxr, -1, 0},             {"PSY", &Item::psy, 12, 0},
        {"CR", &Item::cr, -1, 0},                    {"CR MA1", &Item::crMa1, -1, 0},
        {"AR", &Item::ar, -1, 0},                    {"BR", &Item::br, -1, 0},
        {"CCI average", &Item::cciTypicalPriceMa, 0, (12.34 + 12.34 + 12.34) / 3}, {"CCI", &Item::cci, -1, 0},
        {"TRIX", &Item::trix, 12, 0},                {"TRMA", &Item::trma, 31, 0}};
    for (const FlatCase& c : cases) {
        long long i = 0;
        for (const Item& bar : items) {
            const IndexValue& v = bar.*c.member;
            const bool expectValid = c.firstValid >= 0 && i >= c.firstValid;
            EXPECT_EQ(v.valid, expectValid) << c.name << " at bar " << i;
            if (expectValid) {
                EXPECT_EQ(v.value, c.value) << c.name << " at bar " << i;
            }
            ++i;
        }
    }
    const Item& last = items.back();
    EXPECT_EQ(last.bollStandardDeviation, 0.0);
    EXPECT_EQ(last.maValues.at(20).value, 12.34);
    EXPECT_EQ(last.wrValues.at(14).value, 0.0);
    EXPECT_EQ(last.biasValues.at(6).value, 0.0);
    EXPECT_EQ(last.rsiValues.at(6).value, 100.0); // no change at all, not even against the first open
    // A window without range gives an RSV of exactly 1.
    EXPECT_DOUBLE_EQ(items.front().kdjK.value, 2.0 / 3 * 50 + 1.0 / 3);
}

// Movement, then a flat stretch: once a window holds only flat bars, running sums of the
// ranges and deviations must be exactly 0, not what is left of subtracting the earlier terms.
TEST(KLineIndexCalculator, FlatStretchAfterMovementMeetsItsZeroDenominatorsExactly)
{
    // Prices with every bit in use, on both sides of 8 (where their spacing changes), so that
    // running sums round; then bars at one price from bar 23.
    Items items;
    for (int i = 0; i < 100; ++i) {
        Item bar;
        // Bars 0 to 22 swing around 8 and the rest stand at 12.34, so bar 23 brings one large jump
        // and nothing moves afterwards.
        const double price = i < 23 ? 8 + 1.3 * std::sin(i * 1.7) : 12.34;
        bar.openPrice = bar.closePrice = bar.highestPrice = bar.lowestPrice = price;
        if (i < 23) {
            bar.highestPrice += 0.21 * std::fabs(std::cos(i * 0.9));
            // The extra 0.01 keeps the low under the open where the sine is 0, as at bar 0, so
            // each moving bar has a range.
            bar.lowestPrice -= 0.17 * std::fabs(std::sin(i * 2.3)) + 0.01;
        }
        items.push_back(bar);
    }
    CalculateAll(items, VornQtKLineIndexConfiguration());
    long long i = 0;
    for (const Item& bar : items) {
        // True ranges are 0 from bar 24 (bar 23 still moved from bar 22's close) and opens
        // equal lows from bar 23; typical prices are flat from bar 23, so their averages are from
        // bar 36 and the deviations from them from bar 49.
        EXPECT_EQ(bar.dmiPdi.valid, i >= 14 && i < 24 + 13) << "PDI at bar " << i;
        // AR looks at 26 bars: the window of bar 47 starts at 22 and still holds a moving bar,
        // that of bar 48 starts at 23 and sums to 0.
        EXPECT_EQ(bar.ar.valid, i >= 25 && i < 23 + 25) << "AR at bar " << i;
        // CCI's window is 14 bars: at bar 48 it still reaches the deviation of bar 35, at bar 49
        // it starts at 36.
        EXPECT_EQ(bar.cci.valid, i >= 13 && i < 36 + 13) << "CCI at bar " << i;
        if (i >= 23 + 25 + 25) { // the closes' averages are flat from bar 48, their residuals from 73
            EXPECT_EQ(bar.bollStandardDeviation, 0.0) << "BOLL at bar " << i;
        }
        ++i;
    }
}

// Zero closes: the averages BIAS and TRIX divide by are 0.
TEST(KLineIndexCalculator, ZeroAveragesMakeBiasAndTrixInvalid)
{
    Items items = Bars(std::vector<double>(40, 0.0));
    CalculateAll(items, VornQtKLineIndexConfiguration());
    for (const Item& bar : items) {
        EXPECT_FALSE(bar.trix.valid);
        EXPECT_FALSE(bar.trma.valid);
        for (const auto& [period, value] : bar.biasValues)
            EXPECT_FALSE(value.valid) << period;
    }
    EXPECT_TRUE(items.back().maValues.at(5).valid);
    // Each period keeps its entry in the map, marked as not valid, instead of being left out.
    EXPECT_EQ(items.back().biasValues.size(), 3u);
}

// A bar with a price that is not a number: values whose windows hold it are not valid, nothing
// non-finite is ever valid, and windows recover once the bar has left them.
TEST(KLineIndexCalculator, NonFinitePriceSpoilsOnlyTheWindowsHoldingIt)
{
    std::vector<double> closes;
    for (int i = 0; i < 120; ++i)
        closes.push_back(10 + 0.37 * std::sin(i * 0.7) + 0.01 * i);
    Items items = Bars(closes, 0.2);
    // One bar carries both kinds of bad number: NaN reaches the averages of closes and infinity
    // the ranges.
    auto bad = std::next(items.begin(), 60);
    bad->closePrice = std::numeric_limits<double>::quiet_NaN();
    bad->highestPrice = std::numeric_limits<double>::infinity();
    CalculateAll(items, VornQtKLineIndexConfiguration());

    for (const auto& [name, states] : Collect(items)) {
        for (size_t i = 0; i < states.size(); ++i) {
            if (states[i].kind == "valid") {
                EXPECT_TRUE(std::isfinite(states[i].value)) << name << " at bar " << i;
            }
        }
    }
    std::vector<const Item*> bars;
    for (const Item& bar : items)
        bars.push_back(&bar);
    // The five-bar windows ending at bars 60 to 64 contain bar 60. The one ending at 65 covers 61
    // to 65 and is the first without it.
    for (int i = 60; i < 65; ++i)
        EXPECT_FALSE(bars[i]->maValues.at(5).valid) << i;
    for (int i : {65, 90, 119}) {
        // Worked out anew from the closes: a running sum that once took in NaN cannot lose it by
        // subtraction, so a correct mean here shows that the bad term left no trace.
        const double mean = (closes[i - 4] + closes[i - 3] + closes[i - 2] + closes[i - 1] + closes[i]) / 5;
        ASSERT_TRUE(bars[i]->maValues.at(5).valid) << i;
        EXPECT_NEAR(bars[i]->maValues.at(5).value, mean, 1e-12) << i;
    }
    EXPECT_TRUE(bars[119]->bollMid.valid);
    EXPECT_TRUE(bars[119]->cci.valid);
    EXPECT_TRUE(bars[119]->dmiAdx.valid);
}

// The bands need a deviation over N residuals, each close against its own average: with
// the defaults (26, 2) MID is valid from bar 25 and the bands from bar 50, as plain sums say.
TEST(KLineIndexCalculator, BollBandsWaitForAFullWindowOfResiduals)
{
    std::vector<double> closes;
    for (int i = 0; i < 600; ++i)
        closes.push_back(20 + 1.7 * std::sin(i * 0.21) + 0.6 * std::cos(i * 1.3) + 0.004 * i);
    Items items = Bars(closes, 0.1);
    const VornQtKLineIndexConfiguration c;
    // The numbers 25, 26 and 50 below are written for this period.
    ASSERT_EQ(c.bollN, 26);
    VornQtKLineIndexCalculator(items, 0).CalculateBOLL(c.bollN, c.bollP);

    const auto average = [&](int i) {
        double sum = 0;
        for (int j = i - 25; j <= i; ++j)
            sum += closes[j];
        return sum / 26;
    };
    int i = 0;
    for (const Item& bar : items) {
        SCOPED_TRACE(i);
        EXPECT_EQ(bar.bollMid.valid, i >= 25);
        if (i >= 25) {
            EXPECT_NEAR(bar.bollMid.value, average(i), 1e-12);
        }
        EXPECT_EQ(bar.bollUpper.valid, i >= 50);
        EXPECT_EQ(bar.bollLower.valid, i >= 50);
        if (i < 50) {
            EXPECT_EQ(bar.bollUpper.value, 0.0);
            EXPECT_EQ(bar.bollLower.value, 0.0);
        } else {
            double squares = 0;
            // Each close is measured against the average of its own bar j, not that of bar i. At
            // bar 50 the sum starts at j = 25, whose average reaches back to close 0, which is why
            // no band exists earlier.
            for (int j = i - 25; j <= i; ++j)
                squares += (closes[j] - average(j)) * (closes[j] - average(j));
            // Divides by the full 26, not by 25. The bands lie two such deviations to either side
            // of the middle.
            const double deviation = std::sqrt(squares / 26);
            EXPECT_NEAR(bar.bollUpper.value, average(i) + 2 * deviation, 1e-9);
            EXPECT_NEAR(bar.bollLower.value, average(i) - 2 * deviation, 1e-9);
        }
        ++i;
    }
}

TEST(KLineIndexCalculator, PeriodsBelowOneComputeNothingExceptRsi)
{
    Items items = Bars(std::vector<double> {10, 11, 12, 11, 10, 12, 13}, 0.5);
    {
        VornQtKLineIndexCalculator calculator(items);
        // Each call has at least one period below 1, some next to usable ones, as in MACD's 12, 0,
        // 9. A single such period has to stop the whole calculation, so not even the parts that
        // could be computed are written.
        calculator.CalculateMA({0, -3});
        calculator.CalculateBOLL(0, 2);
        calculator.CalculateMACD(12, 0, 9);
        calculator.CalculateKDJ(9, 0, 3);
        calculator.CalculateWR({0});
        calculator.CalculateDMA(10, 50, 0);
        calculator.CalculateDMI(0, 6);
        calculator.CalculatePSY(0);
        calculator.CalculateCR(26, 5, 0, 20);
        calculator.CalculateARBR(-1);
        calculator.CalculateCCI(0);
        calculator.CalculateBIAS({-6});
        calculator.CalculateTRIX(12, 0);
        calculator.CalculateRSI({0});
    }
    const Items untouched = WithoutIndicators(items);
    size_t i = 0;
    for (auto bar = items.cbegin(), plain = untouched.cbegin(); bar != items.cend(); ++bar, ++plain) {
        // RSI alone defines period 0: averages 0 and a value of 100 on every bar.
        EXPECT_EQ(bar->rsiValues.at(0).value, 100.0);
        EXPECT_TRUE(bar->rsiValues.at(0).valid);
        EXPECT_EQ(bar->rsiUpAverages.at(0), 0.0);
        Item withoutRsi = *bar;
        withoutRsi.rsiValues.clear();
        withoutRsi.rsiUpAverages.clear();
        withoutRsi.rsiAbsoluteAverages.clear();
        ExpectSameIndicators(withoutRsi, *plain, i++);
    }
}

// Windows longer than any series: no window fills, and no period overflows its arithmetic.
TEST(KLineIndexCalculator, HugePeriodsFillNoWindow)
{
    // At the largest int even N + 1 overflows when calculated as int.
    const int huge = std::numeric_limits<int>::max();
    VornQtKLineIndexConfiguration c;
    c.maPeriods = c.volPeriods = c.rsiPeriods = c.wrPeriods = c.biasPeriods = {huge};
    c.bollN = c.bollP = c.macdShortPeriod = c.macdLongPeriod = c.macdM = c.kdjN = c.kdjM1 = c.kdjM2 = huge;
    c.dmaShortPeriod = c.dmaLongPeriod = c.dmaM = c.dmiN = c.dmiM = c.psyN = c.crN = c.crM1 = c.crM2 = c.crM3 = huge;
    c.arbrN = c.cciN = c.trixN = c.trixM = huge;
    Items items = Bars({10, 11, 12, 11, 10, 12, 13}, 0.5);
    CalculateAll(items, c);
    // rfind with position 0 tests for a prefix, so "macd" stands for the series macd, macd.diff
    // and macd.dea. For the other series "none" and "invalid" are both accepted as not valid.
    for (const auto& [name, states] : Collect(items)) {
        // Only the lines that are valid from the first bar are.
        const bool fromFirstBar = name.rfind("macd", 0) == 0 || name.rfind("kdj", 0) == 0 || name == "cci.average";
        for (size_t i = 0; i < states.size(); ++i)
            EXPECT_EQ(states[i].kind == "valid", fromFirstBar) << name << " at bar " << i;
    }
}

TEST(KLineIndexCalculator, EmptySeriesAndEmptyListsWriteNothing)
{
    Items none;
    CalculateAll(none, VornQtKLineIndexConfiguration());
    EXPECT_TRUE(none.empty());

    VornQtKLineIndexConfiguration noLists;
    noLists.maPeriods.clear();
    noLists.volPeriods.clear();
    noLists.rsiPeriods.clear();
    noLists.wrPeriods.clear();
    noLists.biasPeriods.clear();
    Items items = Bars(std::vector<double>(30, 5.0), 0.1);
    CalculateAll(items, noLists);
    for (const Item& bar : items) {
        // CalculateDMA stores its short and long averages in the same map as CalculateMA, so
        // entries can appear even without configured periods.
        for (const auto& [period, value] : bar.maValues)
            EXPECT_TRUE(period == 10 || period == 50) << period; // DMA's own averages
        EXPECT_TRUE(bar.rsiValues.empty() && bar.rsiUpAverages.empty() && bar.wrValues.empty());
        EXPECT_TRUE(bar.biasValues.empty());
    }

    // Nothing changed: a first changed bar past the end writes nothing.
    Items bars = Bars({1, 2, 3});
    // Three bars have indexes 0 to 2, so 3 lies just past the end. MACD is otherwise valid from
    // bar 0, which makes it a sharp test for a stray write.
    VornQtKLineIndexCalculator(bars, 3).CalculateMACD(12, 26, 9);
    EXPECT_FALSE(bars.back().macd.valid);
}

TEST(KLineIndexCalculator, HighestAndLowestOfAWindowCutAtTheStart)
{
    Items items;
    const double highs[] = {3, 5, 4, 9, 2};
    const double lows[] = {1, 2, 0.5, 3, 1};
    for (int i = 0; i < 5; ++i) {
        Item bar;
        bar.highestPrice = highs[i];
        bar.lowestPrice = lows[i];
        items.push_back(bar);
    }
    VornQtKLineIndexCalculator calculator(items);
    // The window is the period's bars ending at index, cut at bar 0: index 1 with period 5 sees
    // bars 0 and 1 and gives 5 and 1. Period 0 still looks at the bar itself, and an index outside
    // the series gives 0 and 0.
    const struct
    {
        long long index;
        int period;
        double highest, lowest;
    } cases[] = {{2, 3, 5, 0.5}, {1, 5, 5, 1}, {4, 1, 2, 1}, {4, 5, 9, 0.5}, {3, 0, 9, 3}, {5, 3, 0, 0}, {-1, 3, 0, 0}};
    for (const auto& c : cases) {
        const auto [highest, lowest] = calculator.GetHighestLowest(c.index, c.period);
        EXPECT_EQ(highest, c.highest) << c.index << "/" << c.period;
        EXPECT_EQ(lowest, c.lowest) << c.index << "/" << c.period;
    }
}

} // namespace
