// The visible row range of a market list's table with 20,000 rows against the same table
// with 20 rows, in the same run: the range comes from the header's geometry, so the ratio
// of the two rates should stay near 1 whatever the row count.
#include "FrozenTabView.h"
#include "RatioReporter.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QStandardItemModel>

#include <cstdio>

namespace {

void RangeOf(benchmark::State& state, int rows)
{
    QStandardItemModel model(rows, 12);
    FrozenTabView view(&model, Market::HK_MAIN_BOARD);
    view.verticalHeader()->setDefaultSectionSize(24);
    view.SetFrozenColumnCount(4);
    view.resize(800, 600);
    view.show();
    QApplication::processEvents();
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum() / 2);
    QApplication::processEvents();
    for (auto _ : state) {
        int start = -1;
        int end = -1;
        view.GetVisualRange(start, end);
        benchmark::DoNotOptimize(start);
        benchmark::DoNotOptimize(end);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_Range20000Rows(benchmark::State& state)
{
    RangeOf(state, 20000);
}

void BM_Range20Rows(benchmark::State& state)
{
    RangeOf(state, 20);
}

BENCHMARK(BM_Range20000Rows)->Repetitions(5)->ReportAggregatesOnly(false);
BENCHMARK(BM_Range20Rows)->Repetitions(5)->ReportAggregatesOnly(false);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    KestBench::RatioReporter reporter("BM_Range20000Rows", "BM_Range20Rows",
        [](const std::string&, double large, double small) {
            std::printf("visible range: 20,000 rows %.0f/s, 20 rows %.0f/s, ratio %.2f\n", large, small, large / small);
        });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
