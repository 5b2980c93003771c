// A paint-only repaint (the pointer moved, nothing changed in the data) with 500,000 bars held,
// against the same repaint with 5,000 bars held: the same 1280 x 800 chart, MA and VOL, the same
// 151 newest bars in view. Whole-series work is done once, before timing; the ratio shows that a
// repaint's cost does not grow with the number of bars held.
#include "KLineTrendBenchChart.h"
#include "RatioReporter.h"
#include "ThreadCpuClock.h"

#include <QApplication>
#include <QLoggingCategory>
#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

struct Held
{
    explicit Held(long long count) : source(MakeBenchSource(count)), image(1280, 800, QImage::Format_ARGB32_Premultiplied)
    {
        chart.resize(image.size());
        chart.SetDataSource(source.get());
        chart.DrawInto(image, true); // copies the bars and computes MA and VOL over them
    }
    std::unique_ptr<VornQtUIComponentKLineTrendDataSource> source;
    KLineTrendBenchChart chart;
    QImage image;
};

void Repaint(benchmark::State& state, long long count)
{
    static Held small(5000);
    static Held large(500000);
    Held& held = count == 5000 ? small : large;
    for (auto _ : state) {
        const auto begin = KestBench::ThreadCpuClock::now();
        held.image.fill(QColor(13, 14, 20));
        held.chart.DrawInto(held.image, false);
        state.SetIterationTime(KestBench::Seconds(KestBench::ThreadCpuClock::now() - begin));
    }
    state.counters["shown"] = double(held.chart.end - held.chart.start + 1);
    state.SetItemsProcessed(state.iterations());
}

void BM_PaintOnly5k(benchmark::State& state)
{
    Repaint(state, 5000);
}

void BM_PaintOnly500k(benchmark::State& state)
{
    Repaint(state, 500000);
}

} // namespace

BENCHMARK(BM_PaintOnly5k)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PaintOnly500k)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    benchmark::Initialize(&argc, argv);
    KestBench::RatioReporter reporter("BM_PaintOnly500k", "BM_PaintOnly5k",
        [](const std::string&, double large, double small) {
            std::printf("paint-only repaint: 500,000 bars %.0f repaints/s, 5,000 bars %.0f repaints/s, "
                        "time ratio %.2f (target <= 1.2)\n",
                        large, small, small / large);
        });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
