// The demo book's work per second of 00700's trading (the crowd's move, the check against the
// waiting orders, the trade, the touch an order meets and the ten levels shown) beside 5,000
// customers' limit buys standing below the price, against the same book without them. Only
// that work is timed (thread CPU time). A book whose work follows the levels it shows, not the
// waiting orders, runs both at about the same rate.
#include "DemoBookLevels.h"
#include "DemoData.h"
#include "DemoMinutes.h"
#include "DemoPriceGrid.h"
#include "RatioRun.h"
#include "ThreadCpuClock.h"

#include "quote/service.pb.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <cstdio>
#include <random>

namespace {

constexpr int kWaiting = 5000;

const KestDemo::Instrument* g_tencent = nullptr;

void Run(benchmark::State& state, int waiting)
{
    const KestDemo::Instrument& instrument = *g_tencent;
    const KestDemo::DemoPriceGrid grid(instrument);
    KestDemo::DemoBookLevels book(KestDemo::DemoClock(), 7);
    double last = instrument.preClose;
    // Buys from 60 to 85 per cent of the price, on the grid: they stand, and no move reaches them.
    QVector<KestDemo::DemoBookLevels::Waiting> orders(waiting);
    for (int i = 0; i < waiting; ++i) {
        orders[i].price = grid.Nearest(last * (0.6 + 0.25 * i / kWaiting));
        orders[i].quantity = 100;
    }
    book.SetWaiting(0, orders);
    std::mt19937 random(11);
    const double floor = KestDemo::DemoMinutes::LimitDown(instrument);
    const double ceiling = KestDemo::DemoMinutes::LimitUp(instrument);
    for (auto _ : state) {
        const auto start = KestBench::ThreadCpuClock::now();
        const KestDemo::DemoBookLevels::Print print = book.Move(
            0, instrument, last, KestDemo::DemoBookLevels::MoveSpread(instrument, last), floor, ceiling, random);
        if (!book.Meet(0, instrument, last, print, false)) {
            book.Traded(0, instrument, last, print.price, 800, print.atAsk);
            last = print.price;
        }
        const KestDemo::DemoBookLevels::Shown shown{0, &instrument, last, false};
        benchmark::DoNotOptimize(book.Top(shown));
        quote::Level2 row;
        book.Fill(row, shown, KestDemo::DemoBookLevels::kLevelTwoLevels);
        benchmark::DoNotOptimize(row.buyvolume_size());
        state.SetIterationTime(KestBench::Seconds(KestBench::ThreadCpuClock::now() - start));
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_BookBesideWaitingOrders(benchmark::State& state)
{
    Run(state, kWaiting);
}

void BM_BookAlone(benchmark::State& state)
{
    Run(state, 0);
}

BENCHMARK(BM_BookBesideWaitingOrders)->UseManualTime()->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BookAlone)->UseManualTime()->Iterations(3000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QString error;
    const std::optional<KestDemo::DemoData> data = KestDemo::DemoData::Load(KEST_DEMO_DATA_DIR, &error);
    if (!data) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    for (const KestDemo::Instrument& instrument : data->instruments)
        if (instrument.exchange == QLatin1String("HKSE") && instrument.code == QLatin1String("0700"))
            g_tencent = &instrument;
    if (!g_tencent) {
        std::fprintf(stderr, "no 0700 in the demo data\n");
        return 1;
    }
    return KestBench::RunRatio(argc, argv, "BM_BookBesideWaitingOrders", "BM_BookAlone",
                               [](const std::string&, double subject, double reference) {
                                   std::printf("Book work per second of trading: %.0f seconds/s beside %d waiting "
                                               "buys, %.0f seconds/s without them, ratio %.3g (target >= 0.5)\n",
                                               subject, kWaiting, reference, subject / reference);
                               });
}
