// The fifteen K-line indicators (fourteen computations: MA and VOL share one) with their default
// periods, as a chart's pass runs them:
// - BM_PerBarCost: a full pass over 10,000 and over 100,000 fresh bars, in turns within every
//   iteration; the counters give the cost per bar of each and their ratio (flat cost: about 1),
//   and a table at the end gives them for every computation.
// - BM_LastBarUpdate: a full pass against recomputing from a changed newest bar, on the same bars.
#include "VornQtKLineIndexCalculator.h"
#include "VornQtKLineIndexConfiguration.h"
#include "ThreadCpuClock.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <list>
#include <random>
#include <string>
#include <time.h>

namespace {

using Clock = KestBench::ThreadCpuClock;
using Items = std::list<VornQtUIComponentInstrumentKLineDataItem>;

// A random walk of daily bars in cents.
Items MakeBars(long long count)
{
    std::mt19937_64 random(20240501);
    std::uniform_int_distribution<int> step(-40, 40);
    std::uniform_int_distribution<int> wick(0, 25);
    std::uniform_int_distribution<long long> volume(1000, 900000);
    Items items;
    long long close = 100000;
    for (long long i = 0; i < count; ++i) {
        VornQtUIComponentInstrumentKLineDataItem bar;
        const long long open = std::max(1000LL, close + step(random) / 3);
        close = std::max(1000LL, open + step(random));
        bar.time = bar.tradingDay = 946684800 + 86400 * i;
        bar.openPrice = open / 100.0;
        bar.closePrice = close / 100.0;
        bar.highestPrice = (std::max(open, close) + wick(random)) / 100.0;
        bar.lowestPrice = (std::min(open, close) - wick(random)) / 100.0;
        bar.volume = volume(random);
        bar.amount = bar.volume * bar.closePrice;
        items.push_back(bar);
    }
    return items;
}

using Step = std::function<void(VornQtKLineIndexCalculator&, const VornQtKLineIndexConfiguration&)>;

const std::array<std::pair<const char*, Step>, 14>& Steps()
{
    using C = VornQtKLineIndexCalculator;
    using K = VornQtKLineIndexConfiguration;
    static const std::array<std::pair<const char*, Step>, 14> steps = {{
        {"MA+VOL",
         [](C& c, const K& k) {
             std::list<int> periods = k.maPeriods;
             for (int p : k.volPeriods) {
                 if (std::find(periods.begin(), periods.end(), p) == periods.end())
                     periods.push_back(p);
             }
             c.CalculateMA(periods);
         }},
        {"BOLL", [](C& c, const K& k) { c.CalculateBOLL(k.bollN, k.bollP); }},
        {"MACD", [](C& c, const K& k) { c.CalculateMACD(k.macdShortPeriod, k.macdLongPeriod, k.macdM); }},
        {"RSI", [](C& c, const K& k) { c.CalculateRSI(k.rsiPeriods); }},
        {"KDJ", [](C& c, const K& k) { c.CalculateKDJ(k.kdjN, k.kdjM1, k.kdjM2); }},
        {"WR", [](C& c, const K& k) { c.CalculateWR(k.wrPeriods); }},
        {"DMA", [](C& c, const K& k) { c.CalculateDMA(k.dmaShortPeriod, k.dmaLongPeriod, k.dmaM); }},
        {"DMI", [](C& c, const K& k) { c.CalculateDMI(k.dmiN, k.dmiM); }},
        {"PSY", [](C& c, const K& k) { c.CalculatePSY(k.psyN); }},
        {"CR", [](C& c, const K& k) { c.CalculateCR(k.crN, k.crM1, k.crM2, k.crM3); }},
        {"ARBR", [](C& c, const K& k) { c.CalculateARBR(k.arbrN); }},
        {"CCI", [](C& c, const K& k) { c.CalculateCCI(k.cciN); }},
        {"BIAS", [](C& c, const K& k) { c.CalculateBIAS(k.biasPeriods); }},
        {"TRIX", [](C& c, const K& k) { c.CalculateTRIX(k.trixN, k.trixM); }},
    }};
    return steps;
}

using Durations = std::array<Clock::duration, 14>;

// Nanoseconds per bar of every computation over 10,000 and over 100,000 bars, printed at the end.
struct PerStepCost
{
    double small = 0;
    double large = 0;
};

std::array<PerStepCost, 14>& PerStep()
{
    static std::array<PerStepCost, 14> costs;
    return costs;
}

// One pass; returns its time and, given `perStep`, adds every computation's time there (each
// reading of the thread clock is a system call, so short passes are timed only as a whole).
Clock::duration Pass(Items& items, long long firstChanged, Durations* perStep)
{
    static const VornQtKLineIndexConfiguration configuration;
    const auto start = Clock::now();
    VornQtKLineIndexCalculator calculator(items, firstChanged);
    for (size_t s = 0; s < Steps().size(); ++s) {
        const auto stepStart = perStep ? Clock::now() : Clock::time_point();
        Steps()[s].second(calculator, configuration);
        if (perStep)
            (*perStep)[s] += Clock::now() - stepStart;
    }
    return Clock::now() - start;
}

double Seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

double Nanoseconds(Clock::duration d)
{
    return std::chrono::duration<double, std::nano>(d).count();
}

double Total(const Durations& spent)
{
    double total = 0;
    for (const auto& d : spent)
        total += Nanoseconds(d);
    return total;
}

// One untimed pass, so that the heap has grown to what a pass needs before anything is timed.
void WarmUp(const Items& bars)
{
    Items copy = bars;
    Pass(copy, 0, nullptr);
}

void BM_PerBarCost(benchmark::State& state)
{
    constexpr long long kSmall = 10000;
    constexpr long long kLarge = 100000;
    constexpr int kSmallPasses = 10; // the same number of bars as one large pass
    const Items small = MakeBars(kSmall);
    const Items large = MakeBars(kLarge);
    Durations smallSpent {};
    Durations largeSpent {};
    WarmUp(large);
    for (auto _ : state) {
        Clock::duration spent {};
        for (int p = 0; p < kSmallPasses; ++p) {
            Items bars = small; // a chart computes over fresh copies of its source's bars
            spent += Pass(bars, 0, &smallSpent);
        }
        Items bars = large;
        spent += Pass(bars, 0, &largeSpent);
        state.SetIterationTime(Seconds(spent));
    }
    const double smallBars = double(state.iterations()) * kSmallPasses * kSmall;
    const double largeBars = double(state.iterations()) * kLarge;
    state.counters["ns_per_bar_10k"] = Total(smallSpent) / smallBars;
    state.counters["ns_per_bar_100k"] = Total(largeSpent) / largeBars;
    state.counters["ratio"] = (Total(largeSpent) / largeBars) / (Total(smallSpent) / smallBars);
    for (size_t s = 0; s < Steps().size(); ++s) {
        PerStepCost& cost = PerStep()[s];
        cost.small = Nanoseconds(smallSpent[s]) / smallBars;
        cost.large = Nanoseconds(largeSpent[s]) / largeBars;
    }
}

void BM_LastBarUpdate(benchmark::State& state)
{
    const long long count = state.range(0);
    constexpr int kUpdates = 50;
    const Items fresh = MakeBars(count);
    Clock::duration fullSpent {};
    Clock::duration updateSpent {};
    WarmUp(fresh);
    for (auto _ : state) {
        Items bars = fresh;
        const Clock::duration full = Pass(bars, 0, nullptr);
        const auto start = Clock::now();
        for (int u = 0; u < kUpdates; ++u) {
            // The newest bar trades on: its close and high change.
            bars.back().closePrice += (u % 2 ? -0.01 : 0.01);
            bars.back().highestPrice = std::max(bars.back().highestPrice, bars.back().closePrice);
            Pass(bars, count - 1, nullptr);
        }
        const Clock::duration updates = Clock::now() - start;
        fullSpent += full;
        updateSpent += updates;
        state.SetIterationTime(Seconds(full + updates));
    }
    const double fullNs = Nanoseconds(fullSpent) / double(state.iterations());
    const double updateNs = Nanoseconds(updateSpent) / (double(state.iterations()) * kUpdates);
    state.counters["full_us"] = fullNs / 1000;
    state.counters["update_us"] = updateNs / 1000;
    state.counters["ratio"] = updateNs / fullNs;
}

} // namespace

BENCHMARK(BM_PerBarCost)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_LastBarUpdate)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Keep freed memory in the process: otherwise every pass's bars come from pages the kernel
    // must hand out again, and on a loaded virtual machine those page faults, not the
    // computations, decide the figures.
    mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max());
    mallopt(M_MMAP_THRESHOLD, std::numeric_limits<int>::max());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (PerStep()[0].small > 0) {
        std::printf("\n%-8s %16s %16s %8s\n", "step", "ns/bar 10,000", "ns/bar 100,000", "ratio");
        for (size_t s = 0; s < Steps().size(); ++s) {
            const PerStepCost& cost = PerStep()[s];
            std::printf("%-8s %16.1f %16.1f %8.2f\n", Steps()[s].first, cost.small, cost.large, cost.large / cost.small);
        }
    }
    return 0;
}
