/*
 * Gives benchmarks a chart that repaints into an image on demand, and generated bars to feed it.
 * The caller owns the source, hands it to SetDataSource and keeps it alive while the chart may
 * read it; DrawInto comes after that. The view bounds and price range are made public so that a
 * benchmark can check what is shown or draw the same bars itself.
 */
#pragma once

#include "VornQtGDIPainter.h"
#include "VornQtUIComponentKLineTrend.h"
#include "VornQtUIComponentKLineTrendDataSource.h"

#include <QImage>

#include <algorithm>
#include <memory>
#include <random>

// The chart with its drawing entry reachable, so a benchmark can repaint it into an image.
class KLineTrendBenchChart : public VornQtUIComponentKLineTrend
{
public:
    using VornQtUIComponentKLineTrend::VornQtUIComponentKLineTrend;
    using VornQtUIComponentKLineTrend::_SetScaleParameterIndex;
    using VornQtUIComponentKLineTrend::end;
    using VornQtUIComponentKLineTrend::itemAt;
    using VornQtUIComponentKLineTrend::priceMax;
    using VornQtUIComponentKLineTrend::priceMin;
    using VornQtUIComponentKLineTrend::start;

    // One repaint into the image; the first one after SetDataSource reads the source.
    void DrawInto(QImage& image, bool full)
    {
        VornQtGDIPainter painter(&image);
        Redraw(painter, VornQtGDIRect(0, 0, image.width(), image.height()), full);
    }
};

// A random walk of daily bars in cents, with a valid instrument.
inline std::unique_ptr<VornQtUIComponentKLineTrendDataSource> MakeBenchSource(long long count)
{
    // The fixed seed and fixed order of draws make a shorter series the beginning of a longer one.
    std::mt19937_64 random(20240501);
    std::uniform_int_distribution<int> step(-40, 40);
    std::uniform_int_distribution<int> wick(0, 25);
    std::uniform_int_distribution<long long> volume(1000, 900000);
    auto source = std::make_unique<VornQtUIComponentKLineTrendDataSource>();
    source->staticData.instrumentCode = "00700";
    source->staticData.instrumentName = "Bench";
    source->staticData.instrumentType = 2;
    source->staticData.priceDecimalCount = 2;
    source->staticData.tradeTimeList = {930, 1200, 1300, 1600};
    long long close = 100000;
    for (long long i = 0; i < count; ++i) {
        VornQtUIComponentInstrumentKLineDataItem bar;
        // Whole cents until stored: from 100000, a step of -40 opens at 99987, as -40 / 3
        // truncates to -13. The floor of 1000 exceeds the largest wick, 25, so lows stay positive.
        const long long open = std::max(1000LL, close + step(random) / 3);
        close = std::max(1000LL, open + step(random));
        bar.time = bar.tradingDay = 946684800 + 86400 * i;
        bar.openPrice = open / 100.0;
        bar.closePrice = close / 100.0;
        // Wicks only widen the body, so open and close stay within low and high.
        bar.highestPrice = (std::max(open, close) + wick(random)) / 100.0;
        bar.lowestPrice = (std::min(open, close) - wick(random)) / 100.0;
        bar.volume = volume(random);
        bar.amount = bar.volume * bar.closePrice;
        source->kLineData.items.push_back(bar);
    }
    return source;
}
