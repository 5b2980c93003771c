// A chart repaint showing 20,000 one-pixel candles (price pane only, no indicator lines), against
// a plain QPainter loop drawing the same candles into the same image: the cost of the chart's
// drawing layer and its repaint steps over drawing the candles by hand.
#include "KLineTrendBenchChart.h"
#include "RatioReporter.h"
#include "ThreadCpuClock.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int kCandles = 20000;
// 20,000 pixels between the 65-pixel axis column, the right margin and the pane borders.
constexpr int kWidth = kCandles + 65 + 1 + 2;
constexpr int kHeight = 400;

struct Setup
{
    Setup() : source(MakeBenchSource(kCandles)), image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied)
    {
        chart.appearance.showIndexPane = false;
        chart.appearance.showIndexLines = false;
        chart._SetScaleParameterIndex(6); // one pixel a candle, no gap, no merging
        chart.resize(kWidth, kHeight);
        chart.SetDataSource(source.get());
        chart.DrawInto(image, true);
    }
    std::unique_ptr<VornQtUIComponentKLineTrendDataSource> source;
    KLineTrendBenchChart chart;
    QImage image;
};
Setup* g_setup = nullptr;

void BM_ChartRepaint(benchmark::State& state)
{
    Setup& s = *g_setup;
    if (s.chart.end - s.chart.start + 1 != kCandles) {
        state.SkipWithError("the chart does not show every candle");
        return;
    }
    for (auto _ : state) {
        const auto begin = KestBench::ThreadCpuClock::now();
        s.image.fill(QColor(13, 14, 20));
        s.chart.DrawInto(s.image, false);
        state.SetIterationTime(KestBench::Seconds(KestBench::ThreadCpuClock::now() - begin));
    }
    state.SetItemsProcessed(state.iterations() * kCandles);
}

// The candles as the chart draws them (shadows and a one-pixel body line in the rise or fall
// colour, at the same places), straight onto a QPainter.
void BM_PlainCandles(benchmark::State& state)
{
    Setup& s = *g_setup;
    const double top = 30 + 1;
    const double height = kHeight - 30 - 20 - 2;
    const double max = s.chart.priceMax;
    const double min = s.chart.priceMin;
    const double scale = height / (max - min);
    auto y = [&](double price) { return top + height - (price - min) * scale; };
    const QPen rise(QColor(252, 68, 48), 1);
    const QPen fall(QColor(22, 168, 50), 1);
    for (auto _ : state) {
        const auto begin = KestBench::ThreadCpuClock::now();
        s.image.fill(QColor(13, 14, 20));
        QPainter painter(&s.image);
        double previousClose = 0;
        for (int i = 0; i < kCandles; ++i) {
            const auto& bar = *s.chart.itemAt[static_cast<size_t>(i)];
            const bool up = bar.closePrice > bar.openPrice
                || (bar.closePrice == bar.openPrice && bar.closePrice > previousClose);
            previousClose = bar.closePrice;
            const double x = 66 + i;
            painter.setPen(up ? rise : fall);
            const double bodyTop = y(std::max(bar.openPrice, bar.closePrice));
            const double bodyBottom = y(std::min(bar.openPrice, bar.closePrice));
            painter.drawLine(QLineF(x + 0.5, bodyTop, x + 0.5, y(bar.highestPrice)));
            painter.drawLine(QLineF(x, bodyBottom, x, bodyTop));
            painter.drawLine(QLineF(x + 0.5, y(bar.lowestPrice), x + 0.5, bodyBottom));
        }
        painter.end();
        state.SetIterationTime(KestBench::Seconds(KestBench::ThreadCpuClock::now() - begin));
    }
    state.SetItemsProcessed(state.iterations() * kCandles);
}

} // namespace

BENCHMARK(BM_PlainCandles)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ChartRepaint)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    benchmark::Initialize(&argc, argv);
    Setup setup;
    g_setup = &setup;
    KestBench::RatioReporter reporter("BM_ChartRepaint", "BM_PlainCandles",
        [](const std::string&, double chart, double plain) {
            std::printf("%d candles: chart repaint %.0f candles/s, plain QPainter %.0f candles/s, "
                        "time ratio %.2f (target <= 1.5)\n",
                        kCandles, chart, plain, plain / chart);
        });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    g_setup = nullptr;
    return 0;
}
