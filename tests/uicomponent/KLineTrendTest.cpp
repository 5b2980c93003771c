/*
 * Checks the candle chart through a probe that exposes its internals: which bars are shown, how
 * index and x position convert, the price and indicator ranges, the indicator paths, and how much
 * work a repaint causes. Data goes from a source object, by hand-over or forced update, into the
 * chart's own copy, is run through the indicator computation and is then drawn. Tests therefore
 * change the source or a setting, paint, and read the fields. The counters for copies and compute
 * passes show which stage ran again.
 */
#include "KLineTrendFixture.h"
#include "VornQtKLineIndexCalculator.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <memory>

using namespace KLineFixture;

namespace {

// 865 pixels leave 797 for the bars: 100 slots of the default width 5 and gap 3.
constexpr int HundredSlotsWidth = 865;

// Returns a chart that has been shown, given its source and painted once, so the copy, the
// indicators and the layout exist. The source is not owned and must outlive the chart. Scene mode,
// chosen by the last argument, redraws as soon as a change is requested.
std::unique_ptr<KLineTrendProbe> ChartOn(VornQtUIComponentKLineTrendDataSource* source, int width = 620,
                                         int height = 370, bool useGraphics = false)
{
    auto chart = std::make_unique<KLineTrendProbe>(VornQtGDIColor(13, 14, 20, 255), false, useGraphics);
    Show(*chart, width, height);
    chart->SetDataSource(source);
    Paint(*chart);
    return chart;
}

// The bars are a linked list, so this walks n nodes. There is no bounds check: n must be smaller
// than the list's size. The reference lives as long as the list element.
const VornQtUIComponentInstrumentKLineDataItem& NthBar(const Bars& bars, size_t n)
{
    return *std::next(bars.begin(), static_cast<std::ptrdiff_t>(n));
}

} // namespace

TEST(KLineTrendInterface, Defaults)
{
    // Never shown and without a source, so these are the values a caller meets right after
    // construction, including an invalid cross-line record.
    KLineTrendProbe chart;
    EXPECT_EQ(chart.GetCurrentCommonIndex(), KLineCommonIndexMA);
    EXPECT_EQ(chart.GetCurrentDecisionIndex(), KLineDecisionIndexVOL);
    EXPECT_EQ(chart.GetCurrentPeriod(), KLinePeriodDay);
    EXPECT_TRUE(chart.GetIsChineseSpecial());
    EXPECT_EQ(chart.GetCurrentInstrumentMarket(), "");
    EXPECT_EQ(chart.scaleLevel, 12);
    EXPECT_EQ(chart.appearance.kLineArea.candleWidth, 5);
    EXPECT_EQ(chart.appearance.kLineArea.candleGap, 3);
    EXPECT_EQ(chart.focusPolicy(), Qt::StrongFocus);
    EXPECT_TRUE(chart.hasMouseTracking());
    EXPECT_FALSE(chart.GetCrossLineKLineDataItemInfo().valid);
}

TEST(KLineTrendWindow, ScrollOffsetsMergeModeAndShortLists)
{
    // 620 x 370: inner pane width 552, so 69 slots at the default level.
    struct Case
    {
        const char* name;
        int bars;
        int level;
        int scrollOffset;
        long long maxShowCount;
        long long start;
        long long end;
    };
    // At level 12, (552 + 3) / 8 gives 69 slots. With 200 bars and offset 10 the last bar is 199 -
    // 10 = 189 and the first 121. Offset 150 would end at bar 49 and leave slots empty, so the
    // view is held at 0 .. 68. An offset that is negative or beyond the list counts as 0. Merging
    // multiplies the capacity: 552 * 4 = 2208 bars.
    const Case cases[] = {
        {"newest bars", 200, 12, 0, 69, 131, 199},
        {"scrolled back", 200, 12, 10, 69, 121, 189},
        {"scrolled to the oldest bar", 200, 12, 131, 69, 0, 68},
        {"scrolled past the oldest bar", 200, 12, 150, 69, 0, 68},
        {"offset beyond the list", 200, 12, 500, 69, 131, 199},
        {"negative offset", 200, 12, -5, 69, 131, 199},
        {"fewer bars than slots", 30, 12, 0, 69, 0, 29},
        {"fewer bars than slots, scrolled", 30, 12, 10, 69, 0, 29},
        {"one bar", 1, 12, 0, 69, 0, 0},
        {"widest level", 200, 20, 0, 6, 194, 199},
        {"one pixel, no merging", 5000, 6, 0, 552, 4448, 4999},
        {"four bars a slot", 5000, 3, 0, 2208, 2792, 4999},
        {"four bars a slot, scrolled", 5000, 3, 100, 2208, 2692, 4899},
        {"seven bars a slot, short list", 1000, 0, 0, 3864, 0, 999},
    };
    for (const Case& c : cases) {
        auto source = MakeSource(WaveBars(c.bars));
        auto chart = ChartOn(source.get());
        chart->_SetScaleParameterIndex(c.level);
        // Both fields are only inputs; the window is worked out by the paint that follows, which
        // is why it comes before the checks.
        chart->scrollOffset = c.scrollOffset;
        Paint(*chart);
        EXPECT_EQ(chart->maxShowCount, c.maxShowCount) << c.name;
        EXPECT_EQ(chart->start, c.start) << c.name;
        EXPECT_EQ(chart->end, c.end) << c.name;
        // Both ends are inclusive, hence the + 1. The capacity above may be larger than this when
        // the list is short.
        EXPECT_EQ(chart->shownCount, c.end - c.start + 1) << c.name;
        EXPECT_EQ(chart->kLineData.startShowIndex, c.start) << c.name;
        EXPECT_EQ(chart->kLineData.maxShowCount, c.maxShowCount) << c.name;
    }
}

TEST(KLineTrendWindow, FreeWidthModeNeverMerges)
{
    auto source = MakeSource(WaveBars(5000));
    auto chart = ChartOn(source.get());
    // Level 3 would put four bars into each one-pixel slot, 2208 in total. The free width mode set
    // next must ignore that merge count and show one bar a slot, 552.
    chart->_SetScaleParameterIndex(3);
    chart->freeWidthMode = true;
    Paint(*chart);
    EXPECT_EQ(chart->maxShowCount, 552);
}

TEST(KLineTrendWindow, SlotsAndIndicesRoundTrip)
{
    auto source = MakeSource(WaveBars(5000));
    auto chart = ChartOn(source.get());
    for (int level : {12, 20, 6, 3, 0}) {
        chart->_SetScaleParameterIndex(level);
        Paint(*chart);
        // The lower bound of 1 keeps the slot arithmetic below valid if a level carries a merge
        // count of 0.
        const long long merge = std::max(1, chart->appearance.kLineArea.mergeCount);
        const double step = chart->appearance.kLineArea.candleWidth + chart->appearance.kLineArea.candleGap;
        // Both ends of the view and bars in between, merged slots by their newest bar.
        for (long long index : {chart->start + merge - 1, std::min(chart->start + 3 * merge - 1, chart->end), chart->end}) {
            const double x = chart->_GetKLineXPosFromKLineIndex(index);
            EXPECT_EQ(chart->_GetKLineDataIndexFromXPos(x), index) << "level " << level << " bar " << index;
        }
        // Positions are slot centres: the first is half a candle width right of the origin, 2.5
        // pixels at the default level.
        EXPECT_DOUBLE_EQ(chart->_GetKLineXPosFromKLineIndex(chart->start),
                         chart->xOrigin + chart->appearance.kLineArea.candleWidth / 2);
        // Left of the first slot is the first slot; right of the last slot is the last bar.
        EXPECT_EQ(chart->_GetKLineDataIndexFromXPos(chart->xOrigin - 30), chart->start + merge - 1);
        EXPECT_EQ(chart->_GetKLineDataIndexFromXPos(chart->xOrigin + 1e6), chart->end);
        // Bars of one slot share its x.
        if (merge > 1) {
            // The second slot runs from start + merge to start + 2 * merge - 1; its oldest and
            // newest bar must land on the same x.
            EXPECT_EQ(chart->_GetKLineXPosFromKLineIndex(chart->start + merge),
                      chart->_GetKLineXPosFromKLineIndex(chart->start + 2 * merge - 1));
        }
        // Moving on by one full slot moves x by exactly one candle and one gap, with no rounding
        // that would build up across the view.
        EXPECT_DOUBLE_EQ(chart->_GetKLineXPosFromKLineIndex(chart->start + merge)
                             - chart->_GetKLineXPosFromKLineIndex(chart->start),
                         step);
    }
}

TEST(KLineTrendZoomIn, WidensToTheRangeAndSnapsToALevel)
{
    struct Case
    {
        const char* name;
        long long first;
        long long last;
        bool freeWidth;
        double width;
        double gap;
        int level;
        int scrollOffset;
    };
    // 200 bars, 100 slots of width 5 before the zoom.
    const Case cases[] = {
        {"ten bars: 50 widened to 51 (45 is odd), snapped to 49", 190, 199, false, 49, 3, 18, 0},
        {"twenty bars: 25, 20 is even", 150, 169, false, 19, 3, 15, 30},
        {"eight bars: 62.5 widened to 63.5", 100, 107, false, 61, 3, 19, 92},
        {"two bars: capped at 79", 10, 11, false, 79, 3, 20, 188},
        {"seventy bars: 7.1 snaps back to 5", 0, 69, false, 5, 3, 12, 130},
        {"eighty bars: less than 2 wider, unchanged", 0, 79, false, 5, 3, 12, 120},
        {"as many bars as fit: scrolls only", 50, 149, false, 5, 3, 12, 50},
        {"more bars than fit: scrolls only", 0, 149, false, 5, 3, 12, 50},
        {"reversed range", 199, 190, false, 49, 3, 18, 0},
        {"free width: 51, no level", 190, 199, true, 51, 3, 12, 0},
    };
    for (const Case& c : cases) {
        auto source = MakeSource(WaveBars(200));
        auto chart = ChartOn(source.get(), HundredSlotsWidth);
        // The expected widths in the table are worked out from 100 slots, so the case is
        // meaningless if the layout gives another number.
        ASSERT_EQ(chart->maxShowCount, 100);
        chart->freeWidthMode = c.freeWidth;
        // Both flags are raised by hand so that the checks below can show that the zoom clears
        // them, even when it only scrolls.
        chart->selecting = true;
        chart->selectionFinished = true;
        QSignalSpy zoomed(chart.get(), &VornQtUIComponentKLineTrend::Signal_Vorn_UIComponent_KLineTrend_ZoomIn);
        chart->ZoomIn(c.first, c.last);
        EXPECT_EQ(chart->appearance.kLineArea.candleWidth, c.width) << c.name;
        EXPECT_EQ(chart->appearance.kLineArea.candleGap, c.gap) << c.name;
        EXPECT_EQ(chart->scaleLevel, c.level) << c.name;
        EXPECT_EQ(chart->scrollOffset, c.scrollOffset) << c.name;
        EXPECT_EQ(zoomed.count(), 1) << c.name;
        EXPECT_FALSE(chart->selecting) << c.name;
        EXPECT_FALSE(chart->selectionFinished) << c.name;
        // The range's end is the newest bar in view after the repaint, unless the view
        // reaches back to the first bar and shows more.
        Paint(*chart);
        // A range may be given in reverse, so the larger index is the one that must end up at the
        // right edge.
        const long long last = std::max(c.first, c.last);
        // For the range 0 .. 69 the width stays 5 and 100 bars fit. Ending at 69 would leave 30
        // slots empty, so the view starts at 0 and ends at 99 instead.
        if (chart->start > 0)
            EXPECT_EQ(chart->end, last) << c.name;
        else
            EXPECT_EQ(chart->end, std::min<long long>(chart->maxShowCount, 200) - 1) << c.name;
    }
}

TEST(KLineTrendZoomIn, MergedLevelsWidenToOneBarPerSlot)
{
    auto source = MakeSource(WaveBars(5000));
    auto chart = ChartOn(source.get(), HundredSlotsWidth);
    chart->_SetScaleParameterIndex(3); // width 1, gap 0, four bars a slot: 3188 bars shown
    Paint(*chart);
    // 797 one-pixel slots of four bars each. The zoom divides this bar count by the size of the
    // range, so merged bars count individually.
    ASSERT_EQ(chart->maxShowCount, 3188);
    chart->ZoomIn(4900, 4999);
    // 3188 / 100 = 31.88 (30 whole pixels wider, even): level 16 (27, 3, 1).
    EXPECT_EQ(chart->scaleLevel, 16);
    // From a merged level the zoom must also return to one bar a slot; a wide candle that still
    // stood for four bars would not show the chosen range in detail.
    EXPECT_EQ(chart->appearance.kLineArea.candleWidth, 27);
    EXPECT_EQ(chart->appearance.kLineArea.mergeCount, 1);
}

TEST(KLineTrendZoomIn, BeforeTheFirstDrawingOnlyScrolls)
{
    auto source = MakeSource(WaveBars(200));
    // This chart is never shown or painted, so it does not yet know how many bars fit and has
    // nothing to derive a width from. The scroll offset depends on the list alone: 199 - 149 = 50.
    KLineTrendProbe chart;
    chart.SetDataSource(source.get());
    chart.ZoomIn(190, 199);
    EXPECT_EQ(chart.appearance.kLineArea.candleWidth, 5);
    EXPECT_EQ(chart.scaleLevel, 12);
    EXPECT_EQ(chart.scrollOffset, 0);
    chart.ZoomIn(100, 149);
    EXPECT_EQ(chart.scrollOffset, 50);
}

TEST(KLineTrendSource, ChangeTestComparesInstrumentCountAndTheOuterBars)
{
    struct Case
    {
        const char* name;
        // Applied to the source in place, after the chart has taken its copy. The test then asks
        // whether the chart would notice the difference.
        std::function<void(VornQtUIComponentKLineTrendDataSource&)> edit;
        bool changed;
    };
    // The comparison looks at the instrument, the number of bars, and the first and last bar. It
    // stays cheap on long lists, at the price of not seeing an edit in the middle. Indicator
    // values are results and not input, so a difference there is no change.
    const Case cases[] = {
        {"unchanged", [](VornQtUIComponentKLineTrendDataSource&) {}, false},
        {"code", [](VornQtUIComponentKLineTrendDataSource& s) { s.staticData.instrumentCode = "00005"; }, true},
        {"name", [](VornQtUIComponentKLineTrendDataSource& s) { s.staticData.instrumentName = "汇丰控股"; }, true},
        {"appended bar", [](VornQtUIComponentKLineTrendDataSource& s) { s.kLineData.items.push_back(Bar(80, 10, 11, 9, 10)); }, true},
        {"newest close", [](VornQtUIComponentKLineTrendDataSource& s) { s.kLineData.items.back().closePrice += 0.01; }, true},
        {"newest volume", [](VornQtUIComponentKLineTrendDataSource& s) { s.kLineData.items.back().volume += 1; }, true},
        {"oldest open", [](VornQtUIComponentKLineTrendDataSource& s) { s.kLineData.items.front().openPrice += 0.01; }, true},
        {"middle close", [](VornQtUIComponentKLineTrendDataSource& s) { std::next(s.kLineData.items.begin(), 40)->closePrice += 0.5; }, false},
        {"indicator value only", [](VornQtUIComponentKLineTrendDataSource& s) { s.kLineData.items.back().macd.value = 3; }, false},
    };
    for (const Case& c : cases) {
        auto source = MakeSource(WaveBars(80));
        auto chart = ChartOn(source.get());
        c.edit(*source);
        EXPECT_EQ(chart->IsDataSourceChange(), c.changed) << c.name;
    }
    // With no source attached there is nothing to compare with, and the answer is that the data
    // changed.
    KLineTrendProbe detached;
    EXPECT_TRUE(detached.IsDataSourceChange());
}

TEST(KLineTrendSource, MiddleEditIsReadAfterAFullUpdate)
{
    auto source = MakeSource(WaveBars(80));
    auto chart = ChartOn(source.get());
    // A reference into the source's list and not into the chart's copy; the two differ until the
    // chart reads the source again.
    auto& edited = *std::next(source->kLineData.items.begin(), 70);
    edited.closePrice = 14.0;
    // Raised above the other bars, so that the highest-price search has to find this bar once it
    // has been read.
    edited.highestPrice = 14.5;
    // The change test does not see it: a repeated hand-over keeps the old bar.
    chart->SetDataSource(source.get());
    Paint(*chart);
    EXPECT_NE(chart->itemAt[70]->closePrice, 14.0);

    // The forced update skips the change test and copies the bars again. Code that edits bars
    // between the first and the last one has to take this route.
    chart->UpdateUI(true);
    Paint(*chart);
    EXPECT_EQ(chart->itemAt[70]->closePrice, 14.0);
    EXPECT_EQ(chart->highestIndex, 70);
    EXPECT_EQ(chart->highestPrice, 14.5);
    // The averages over the edited bar follow it: MA5 of bar 72 holds bars 68 .. 72.
    double sum = 0;
    // A five-bar average at bar 72 covers 68 .. 72, so bar 70 is in it. This shows that the
    // indicators were computed again along with the copy.
    for (size_t i = 68; i <= 72; ++i)
        sum += NthBar(source->kLineData.items, i).closePrice;
    EXPECT_NEAR(chart->itemAt[72]->maValues.at(5).value, sum / 5, 1e-12);
}

TEST(KLineTrendSource, AnInvalidSourceDropsTheCopy)
{
    auto source = MakeSource(WaveBars(80));
    auto chart = ChartOn(source.get());
    ASSERT_EQ(chart->count, 80);
    // A source without an instrument name counts as invalid. The forced update must then empty the
    // chart's copy and not go on showing the old bars.
    source->staticData.instrumentName.clear();
    chart->UpdateUI(true);
    Paint(*chart);
    EXPECT_EQ(chart->count, 0);
    // The static data of the copy stays, so an emptied list of the same instrument is no change.
    source->staticData.instrumentName = "腾讯控股";
    // The copy holds no bars at this point, so an empty list for the same instrument matches it: 0
    // bars against 0. Putting 80 bars back makes the counts differ.
    source->kLineData.items.clear();
    EXPECT_FALSE(chart->IsDataSourceChange());
    source->kLineData.items = WaveBars(80);
    EXPECT_TRUE(chart->IsDataSourceChange());
}

TEST(KLineTrendRanges, PriceRangeCases)
{
    // The flags switch on the extra room for the highest and lowest price labels. With them off,
    // the limits checked are the plain price range.
    struct Case
    {
        const char* name;
        Bars bars;
        int instrumentType;
        bool labels;
        double max;
        double min;
    };
    // Prices of 0 mean that there is no price. The range then runs from 0 to a reference price:
    // the previous close for type 2 and the previous settlement for type 3.
    Bars zeroPrices = FlatBars(20, 0.0);
    Bars missingLow = FlatBars(20, 10.0);
    missingLow.back().lowestPrice = 0; // a low the server did not give
    // The other bars are flat at 10, so the raised high of 10.4 keeps the range from being flat.
    // The lower limit then shows how the zero low is treated: 10.0 if the close stands in, 0 if it
    // were taken literally.
    missingLow.back().highestPrice = 10.4;
    Bars notANumber = FlatBars(20, 10.0);
    // One value of each kind. If they were taken in, an infinite low would pull the minimum to
    // minus infinity and no price could be placed in the pane.
    std::next(notANumber.begin(), 5)->highestPrice = std::nan("");
    std::next(notANumber.begin(), 6)->lowestPrice = -INFINITY;
    const Case cases[] = {
        {"flat prices: 0.3 below", FlatBars(20, 10.0), 2, false, 10.0, 9.7},
        {"no price: the previous close", std::move(zeroPrices), 2, false, 10.0, 0.0},
        {"no price, settlement type: the previous settlement", FlatBars(20, 0.0), 3, false, 12.0, 0.0},
        {"a zero low counts as the close", std::move(missingLow), 2, false, 10.4, 10.0},
        {"prices that are not numbers are left out", std::move(notANumber), 2, false, 10.0, 9.7},
        // 370 high: (10.3 - 9.7) / 305 per pixel, 15 above and 50 below.
        {"label room", FlatBars(20, 10.0), 2, true, 10.0 + 15 * 0.3 / 305, 9.7 - 50 * 0.3 / 305},
    };
    for (const Case& c : cases) {
        auto source = MakeSource(c.bars);
        source->staticData.instrumentType = c.instrumentType;
        auto chart = std::make_unique<KLineTrendProbe>();
        chart->appearance.kLineArea.showHighestPriceLabel = c.labels;
        chart->appearance.kLineArea.showLowestPriceLabel = c.labels;
        Show(*chart, 620, 370);
        chart->SetDataSource(source.get());
        Paint(*chart);
        // For the label case a pixel is worth 0.3 / 305, about 0.00098. Fifteen of them above give
        // 10.0148 and fifty below give 9.6508.
        EXPECT_NEAR(chart->priceMax, c.max, 1e-12) << c.name;
        EXPECT_NEAR(chart->priceMin, c.min, 1e-12) << c.name;
    }
}

// The room kept under the lowest bar for its mark never takes the axis below zero for a
// series without negative prices; a small chart of a wide range (a split) showed negative
// prices. A series below zero keeps its room.
TEST(KLineTrendRanges, TheMarksRoomStopsAtZeroForPricesAboveIt)
{
    struct Case
    {
        const char* name;
        double low;
        double high;
        bool atZero;
    };
    const Case cases[] = {
        {"a split in a small chart", 330, 2800, true},
        {"a narrow range", 330, 340, false},
        {"prices below zero", -5, 5, false},
    };
    for (const Case& c : cases) {
        // Flat bars at the low, with only the last bar reaching the high. The range is then known
        // exactly, and the lowest price is the one its mark needs room under.
        Bars bars = FlatBars(20, c.low);
        bars.back().highestPrice = c.high;
        bars.back().closePrice = c.high;
        auto source = MakeSource(bars);
        auto chart = std::make_unique<KLineTrendProbe>();
        // In a pane this small each pixel stands for a large price step. For 330 to 2800 the room
        // below the lowest bar is worth more than 330, so the axis would pass zero without the
        // limit.
        Show(*chart, 360, 160);
        chart->SetDataSource(source.get());
        Paint(*chart);
        // The limit applies in the first case alone. The other two must still have room below
        // their lowest price, and for the series from -5 to 5 that means a minimum below -5.
        if (c.atZero)
            EXPECT_EQ(chart->priceMin, 0) << c.name;
        else
            EXPECT_LT(chart->priceMin, c.low) << c.name;
        EXPECT_GT(chart->priceMax, c.high) << c.name;
    }
}

// With fitShortSeries a series shorter than the view takes the widest zoom level that shows
// all of it, falls back to the default once it outgrows the view, and a zoom by the user
// stays until the view is reset.
TEST(KLineTrendZoom, AShortSeriesSpreadsOverTheViewUntilTheUserZooms)
{
    // Pixels between the centres of the first and last shown bar, a measure of how much of the
    // pane the series covers.
    auto spread = [](const KLineTrendProbe& chart) {
        return chart._GetKLineXPosFromKLineIndex(chart.end) - chart._GetKLineXPosFromKLineIndex(chart.start);
    };
    for (const bool fit : {false, true}) {
        SCOPED_TRACE(fit ? "fitted" : "default");
        auto years = MakeSource(WaveBars(31));
        auto chart = std::make_unique<KLineTrendProbe>();
        chart->appearance.kLineArea.fitShortSeries = fit;
        Show(*chart, 620, 370);
        chart->SetDataSource(years.get());
        Paint(*chart);
        EXPECT_EQ(chart->start, 0);
        EXPECT_EQ(chart->end, 30);
        if (!fit) {
            EXPECT_EQ(chart->scaleLevel, 12);
            // At the default level 31 bars cover 30 steps of 8 pixels, 240 of 552, which is about
            // 0.43 of the width.
            EXPECT_LT(spread(*chart), 0.45 * chart->drawWidth);
            continue;
        }
        EXPECT_GT(chart->scaleLevel, 12);
        EXPECT_GT(spread(*chart), 0.6 * chart->drawWidth);
        // Remembered as the reference for the rest of the test. Level 15, with slots of 19 + 3
        // pixels, would need 679 pixels for 31 bars, so the fitted level is below that and one
        // more step up is possible.
        const int fitted = chart->scaleLevel;

        auto days = MakeSource(WaveBars(300));
        chart->SetDataSource(days.get());
        Paint(*chart);
        EXPECT_EQ(chart->scaleLevel, 12) << "more bars than the default view holds";
        chart->SetDataSource(years.get());
        Paint(*chart);
        EXPECT_EQ(chart->scaleLevel, fitted);

        // This is the user's zoom. From here on the fitting must keep its hands off the level,
        // unlike the two hand-overs before, which moved it to 12 and back.
        chart->_ScaleChangeCandleWidth(1);
        const int chosen = chart->scaleLevel;
        EXPECT_NE(chosen, fitted);
        // The same long and short lists as before are handed over again. The level must survive
        // both changes, where the fitting alone would have returned to the fitted one.
        chart->SetDataSource(days.get());
        Paint(*chart);
        chart->SetDataSource(years.get());
        Paint(*chart);
        EXPECT_EQ(chart->scaleLevel, chosen) << "the user's zoom stays";
        // Another instrument starts a new view.
        chart->ChangeInstrument("HKEX", "00005");
        // The instrument change has reset the view, and with it the memory of the user's zoom, so
        // a list of 31 bars is fitted as it was at first.
        auto other = MakeSource(WaveBars(31));
        chart->SetDataSource(other.get());
        Paint(*chart);
        EXPECT_EQ(chart->scaleLevel, fitted);
    }
}

TEST(KLineTrendRanges, HighestAndLowestBarsTheLaterWinsTies)
{
    Bars bars = FlatBars(30, 10.0);
    // Two equal highs and two equal lows, with the two kinds at different bars. Scanning from old
    // to new, a strict comparison would stop at bars 3 and 4; the chart must report 9 and 20.
    std::next(bars.begin(), 3)->highestPrice = 11;
    std::next(bars.begin(), 9)->highestPrice = 11;
    std::next(bars.begin(), 4)->lowestPrice = 9;
    std::next(bars.begin(), 20)->lowestPrice = 9;
    auto source = MakeSource(bars);
    auto chart = ChartOn(source.get());
    EXPECT_EQ(chart->highestIndex, 9);
    EXPECT_EQ(chart->highestPrice, 11);
    EXPECT_EQ(chart->lowestIndex, 20);
    EXPECT_EQ(chart->lowestPrice, 9);
}

TEST(KLineTrendRanges, IndicatorRangesTakeValidValuesOnly)
{
    // A steady rise: DMA's DIF is well above 0 once valid (bar 49), while the bars of its
    // warm-up hold 0 and are not valid.
    Bars rising;
    // Each bar closes 0.1 above the one before, so a short average runs ahead of a long one by a
    // steady amount. Sixty bars fit into the 69 slots, which puts the warm-up bars in view as
    // well.
    for (int n = 0; n < 60; ++n)
        rising.push_back(Bar(n, 10 + 0.1 * n, 10.05 + 0.1 * n, 9.95 + 0.1 * n, 10 + 0.1 * n));
    auto source = MakeSource(rising);
    auto chart = ChartOn(source.get());
    chart->ChangeDecisionIndex(KLineDecisionIndexDMA);
    Paint(*chart);
    ASSERT_TRUE(chart->decisionActive);
    ASSERT_EQ(chart->start, 0);
    ASSERT_FALSE(chart->itemAt[10]->dmaDif.valid);
    // The expected limits are collected from the chart's own values, skipping the invalid ones,
    // over the same bars the chart shows.
    double low = INFINITY;
    double high = -INFINITY;
    for (long long i = chart->start; i <= chart->end; ++i)
        for (const VornQtUIComponentKLineIndexValue& v : {chart->itemAt[i]->dmaDif, chart->itemAt[i]->dmaDifMa})
            if (v.valid) {
                low = std::min(low, v.value);
                high = std::max(high, v.value);
            }
    // A guard for the test itself: had a warm-up zero slipped in, the minimum would be 0 and the
    // comparison below would prove nothing.
    EXPECT_GT(low, 1.9);
    EXPECT_EQ(chart->indexMin, low);
    EXPECT_EQ(chart->indexMax, high);

    // RSI is fixed; VOL starts from 0.
    chart->ChangeDecisionIndex(KLineDecisionIndexRSI);
    Paint(*chart);
    EXPECT_EQ(chart->indexMax, 100);
    EXPECT_EQ(chart->indexMin, 0);
    chart->ChangeDecisionIndex(KLineDecisionIndexVOL);
    Paint(*chart);
    EXPECT_EQ(chart->indexMin, 0);
    EXPECT_EQ(chart->indexMax, 1000);
}

TEST(KLineTrendRanges, BollingerBandsWidenThePriceRangeFromBar53)
{
    // Flat at 10 with one spike at bar 27: the bands, there from bar 50, are wide up to bar 52;
    // from bar 53 on the spike has left the window and they narrow again.
    Bars bars = FlatBars(60, 10.0);
    auto spike = std::next(bars.begin(), 27);
    // The close feeds the bands and the high feeds the price range, so both are raised. The range
    // must reach 13 even where the bands are narrower.
    spike->closePrice = spike->highestPrice = 13;
    auto source = MakeSource(bars);
    auto chart = std::make_unique<KLineTrendProbe>();
    // Without the label room the limits are the bare prices and bands, which allows an almost
    // exact comparison.
    chart->appearance.kLineArea.showHighestPriceLabel = false;
    chart->appearance.kLineArea.showLowestPriceLabel = false;
    chart->ChangeCommonIndex(KLineCommonIndexBOLL);
    Show(*chart, 620, 370);
    chart->SetDataSource(source.get());
    Paint(*chart);
    ASSERT_TRUE(chart->bollActive);
    double upper = -INFINITY;
    double lower = INFINITY;
    // With a period of 26, the window ending at bar 52 still starts at bar 27 and holds the spike,
    // while the one ending at bar 53 starts at 28 and does not.
    for (int i = 53; i < 60; ++i) {
        upper = std::max(upper, chart->itemAt[i]->bollUpper.value);
        lower = std::min(lower, chart->itemAt[i]->bollLower.value);
    }
    // Bars 50 .. 52 carry wider bands that are left out.
    ASSERT_TRUE(chart->itemAt[51]->bollLower.valid);
    // Shows that leaving out the early bands matters: bar 51 is valid and reaches more than 0.5
    // lower, so taking it in would visibly lower the minimum checked next.
    ASSERT_LT(chart->itemAt[51]->bollLower.value, lower - 0.5);
    EXPECT_DOUBLE_EQ(chart->priceMax, std::max(13.0, upper));
    EXPECT_DOUBLE_EQ(chart->priceMin, std::min(10.0, lower));
}

TEST(KLineTrendPaths, OnlyValidValuesInsideTheRangeMakePoints)
{
    auto source = MakeSource(WaveBars(40));
    auto chart = ChartOn(source.get());
    ASSERT_TRUE(chart->maActive);
    ASSERT_EQ(chart->start, 0);
    ASSERT_EQ(chart->commonLines.size(), 6u);
    EXPECT_EQ(chart->commonLines[0].label, "MA5:");
    EXPECT_EQ(chart->commonLines[5].label, "MA120:");
    ASSERT_EQ(chart->decisionLines.size(), 3u);
    EXPECT_EQ(chart->decisionLines[2].label, "MA20:");

    // The drawing pass released its paths; the lines stay for the legends.
    KLineTrendProbe::IndexLine& ma5 = chart->commonLines[0];
    ASSERT_TRUE(ma5.hasPath);
    ASSERT_TRUE(ma5.path.IsEmpty());
    // Bar 3 is the fourth bar and a five-bar average needs five, so no point may be added. Bar 4
    // is the first that can start the path.
    chart->_FillIndexPath(*chart->itemAt[3], 100); // inside MA5's warm-up
    EXPECT_TRUE(ma5.path.IsEmpty());
    chart->_FillIndexPath(*chart->itemAt[4], 110);
    chart->_FillIndexPath(*chart->itemAt[5], 118);
    // Two valid bars make a move and a line. The first point has to be a move, because a line
    // would start from the path's default origin.
    ASSERT_EQ(ma5.path.ElementCount(), 2);
    const QPainterPath::Element second = ma5.path.path.elementAt(1);
    EXPECT_TRUE(ma5.path.path.elementAt(0).isMoveTo());
    EXPECT_TRUE(second.isLineTo());
    EXPECT_EQ(second.x, 118);
    EXPECT_DOUBLE_EQ(second.y, chart->kLineFrame.CalculatePositionY(chart->itemAt[5]->maValues.at(5).value,
                                                                    chart->priceMax, chart->priceMin));
    // A value above the range, or a point outside the pane, is left out.
    VornQtUIComponentInstrumentKLineDataItem high = *chart->itemAt[6];
    high.maValues[5].value = chart->priceMax + 1;
    chart->_FillIndexPath(high, 126);
    // This bar's value is in range but its x is 5 pixels right of the pane. The count must still
    // be 2, which shows that price and position are tested separately.
    chart->_FillIndexPath(*chart->itemAt[6], chart->kLineFrame.innerRect.GetRight() + 5);
    EXPECT_EQ(ma5.path.ElementCount(), 2);
    // MA120 is never valid on 40 bars.
    for (int i = 0; i < 40; ++i)
        chart->_FillIndexPath(*chart->itemAt[i], 100 + i);
    EXPECT_TRUE(chart->commonLines[5].path.IsEmpty());
}

// A repaint of part of the chart (a tooltip or a window over it going away) draws the same
// chart clipped to that part: the panes, the slots and the bars shown stay where they were.
TEST(KLineTrendLayout, PartialRepaintKeepsTheLayoutOfTheWholeWidget)
{
    auto source = MakeSource(WaveBars(300));
    auto chart = ChartOn(source.get());
    // Writes both pane rectangles, the origin, the width and the shown bars into one text, so a
    // failed comparison shows which part moved.
    const auto layout = [&] {
        QStringList parts;
        for (const VornQtGDIFrameElement* frame : {&chart->kLineFrame, &chart->indexFrame}) {
            const VornQtGDIRect r = frame->GetRect();
            parts << QStringLiteral("%1,%2 %3x%4").arg(r.GetLeft()).arg(r.GetTop()).arg(r.GetWidth()).arg(r.GetHeight());
        }
        parts << QStringLiteral("x %1 w %2 bars %3..%4").arg(chart->xOrigin).arg(chart->drawWidth).arg(chart->start).arg(chart->end);
        return parts.join(QLatin1String(" | ")).toStdString();
    };
    const std::string whole = layout();
    // What stands on the screen, not a fresh rendering of the whole widget.
    const auto onScreen = [&] {
        // The conversion gives both pictures the same format, so that they can be compared pixel
        // by pixel.
        return QGuiApplication::primaryScreen()->grabWindow(chart->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    };
    const QImage before = onScreen();
    ASSERT_EQ(before.size(), QSize(620, 370));
    ASSERT_EQ(chart->GetRect().GetWidth(), 620);

    const int redraws = chart->redraws;
    // Repaints this part at once, without going through the event queue. A chart that took the
    // size of the painted area for its own would lay itself out in 120 x 80 pixels.
    chart->repaint(QRect(400, 250, 120, 80));
    // Makes sure that the partial repaint reached the chart's drawing; otherwise the unchanged
    // layout would be no evidence.
    ASSERT_GT(chart->redraws, redraws);
    EXPECT_EQ(layout(), whole);
    EXPECT_EQ(chart->GetRect().GetWidth(), 620);
    EXPECT_EQ(chart->GetRect().GetHeight(), 370);
    EXPECT_EQ(onScreen(), before);
}

TEST(KLineTrendCost, PaintOnlyRepaintsNeitherCopyNorCompute)
{
    auto source = MakeSource(WaveBars(300));
    auto chart = ChartOn(source.get());
    // The first paint accounts for one copy and one computation. The later expectations count on
    // from these two values.
    EXPECT_EQ(chart->unpackings, 1);
    EXPECT_EQ(chart->computePasses, 1);

    // Repaints, a scroll and a zoom work on the copy.
    Paint(*chart);
    chart->scrollOffset = 40;
    // The argument false asks for a repaint without reading the source again, the counterpart of
    // the forced update.
    chart->UpdateUI(false);
    Paint(*chart);
    chart->ZoomIn(200, 229);
    Paint(*chart);
    chart->SetDataSource(source.get()); // unchanged: no redraw asked
    Paint(*chart);
    EXPECT_EQ(chart->unpackings, 1);
    EXPECT_EQ(chart->computePasses, 1);

    // Another indicator or other periods are computed, without copying the bars again.
    chart->ChangeDecisionIndex(KLineDecisionIndexKDJ);
    Paint(*chart);
    // A new indicator needs values the copy does not hold yet, so it costs a compute pass, but the
    // bars themselves are still good.
    EXPECT_EQ(chart->computePasses, 2);
    // Two periods replace the default six, so both the number of lines and the computed averages
    // have to follow. Bar 20 is past the warm-up of the 14-bar average.
    VornQtKLineIndexConfiguration::SettingInfos settings(2);
    settings.front().period = 7;
    settings.back().period = 14;
    chart->ConfigIndexMASettings(settings);
    Paint(*chart);
    EXPECT_EQ(chart->computePasses, 3);
    EXPECT_EQ(chart->commonLines.size(), 2u);
    EXPECT_TRUE(chart->itemAt[20]->maValues.at(14).valid);
    EXPECT_EQ(chart->unpackings, 1);

    // A new newest bar is a data change.
    source->kLineData.items.push_back(Bar(300, 10, 10.2, 9.9, 10.1));
    // The list now has 301 bars against 300 in the copy. The change test sees that, and the bars
    // are copied and computed once more.
    chart->SetDataSource(source.get());
    Paint(*chart);
    EXPECT_EQ(chart->unpackings, 2);
    EXPECT_EQ(chart->computePasses, 4);
    EXPECT_EQ(chart->count, 301);
}

TEST(KLineTrendCost, RecomputingFromTheChangedBarMatchesAFreshChart)
{
    auto source = MakeSource(WaveBars(300));
    auto chart = ChartOn(source.get());
    chart->ChangeDecisionIndex(KLineDecisionIndexMACD);
    Paint(*chart);
    // The bar that was newest changes as well, so computing the appended bar alone is not enough:
    // bar 299 is the first whose results differ.
    source->kLineData.items.back().closePrice = 9.5;
    source->kLineData.items.push_back(Bar(300, 9.5, 9.7, 9.3, 9.6));
    chart->SetDataSource(source.get());
    Paint(*chart);

    // The reference chart has never seen the earlier data and computes the whole list in one go.
    auto fresh = std::make_unique<KLineTrendProbe>();
    fresh->ChangeDecisionIndex(KLineDecisionIndexMACD);
    Show(*fresh, 620, 370);
    fresh->SetDataSource(source.get());
    Paint(*fresh);
    ASSERT_EQ(fresh->count, chart->count);
    for (long long i = 0; i < chart->count; ++i) {
        const auto& a = *chart->itemAt[i];
        const auto& b = *fresh->itemAt[i];
        // Compared for exact equality on purpose. MACD builds on the previous bar's averages, so a
        // wrong restart point or stale state would carry on into the following bars.
        ASSERT_EQ(a.macd.value, b.macd.value) << i;
        ASSERT_EQ(a.macdDea.value, b.macdDea.value) << i;
        // Both must agree on whether an entry exists before it is read. The values are compared
        // from bar 19 on, where a 20-bar average has its twenty bars.
        ASSERT_EQ(a.maValues.count(20), b.maValues.count(20)) << i;
        if (i >= 19) {
            ASSERT_EQ(a.maValues.at(20).value, b.maValues.at(20).value) << i;
        }
    }
}

TEST(KLineTrendCost, PeriodAndInstrumentChangesStartAfresh)
{
    auto source = MakeSource(WaveBars(120));
    auto chart = ChartOn(source.get());
    // The call writes through to the source: it stores the new period and empties the bar list but
    // keeps the instrument. The caller is then expected to fill in bars for the new period.
    chart->ChangePeriod(KLinePeriodWeek);
    EXPECT_EQ(source->periodType, KLinePeriodWeek);
    EXPECT_TRUE(source->kLineData.items.empty());
    EXPECT_EQ(source->staticData.instrumentCode, "00700");
    Paint(*chart);
    EXPECT_EQ(chart->count, 0);
    // The new bars start at day 500, so the first trading day shows that the chart holds these and
    // not leftovers of the earlier 120.
    source->kLineData.items = WaveBars(50, 500);
    chart->SetDataSource(source.get());
    Paint(*chart);
    EXPECT_EQ(chart->count, 50);
    EXPECT_EQ(chart->itemAt[0]->tradingDay, Day(500));
    // The paint with the emptied list counts as neither a copy nor a computation; just the two
    // real lists do.
    EXPECT_EQ(chart->unpackings, 2);
    EXPECT_EQ(chart->computePasses, 2);
}

TEST(KLineTrendCrossLine, StaysOnItsBarWhenEarlierBarsArePutInFront)
{
    auto source = MakeSource(WaveBars(200, 100));
    auto chart = ChartOn(source.get());
    // Set directly, with no pointer involved. The trading day is noted because the index of that
    // bar is about to change.
    chart->crossIndex = 150;
    const long long crossedDay = chart->itemAt[150]->tradingDay;
    Bars earlier = WaveBars(100, 0);
    // Moves the hundred earlier bars in front without copying them; the list they came from is
    // empty afterwards.
    source->kLineData.items.splice(source->kLineData.items.begin(), earlier);
    chart->SetDataSource(source.get());
    Paint(*chart);
    ASSERT_EQ(chart->count, 300);
    // The cross follows its trading day: 100 bars were put in front, so 150 becomes 250. Keeping
    // the old number would silently move the cross to another day.
    EXPECT_EQ(chart->crossIndex, 250);
    EXPECT_EQ(chart->itemAt[250]->tradingDay, crossedDay);
    // The view stays on the newest bars.
    EXPECT_EQ(chart->end, 299);
}

TEST(KLineTrendCrossLine, BarUnderTheCrossLine)
{
    auto source = MakeSource(WaveBars(200));
    auto chart = ChartOn(source.get());
    const VornQtGDIRect inner = chart->kLineFrame.innerRect;
    chart->crossIndex = 190;
    // The point is at the far left while bar 190 is near the right edge. The bar is taken from the
    // index; the point serves to tell whether the cross is over the price pane.
    chart->crossPoint = VornQtGDIPointF(inner.GetLeft() + 10, inner.GetTop() + 10);
    VornQtUIComponentKLineDataItemInfo info = chart->GetCrossLineKLineDataItemInfo();
    ASSERT_TRUE(info.valid);
    const auto& bar = NthBar(source->kLineData.items, 190);
    EXPECT_EQ(info.tradingDay, bar.tradingDay);
    EXPECT_EQ(info.closePrice, bar.closePrice);
    EXPECT_EQ(info.volume, bar.volume);
    // Past the view: the newest shown bar.
    chart->crossIndex = 5000;
    EXPECT_EQ(chart->GetCrossLineKLineDataItemInfo().tradingDay, NthBar(source->kLineData.items, 199).tradingDay);
    // Over the lower pane, or without a bar: nothing.
    chart->crossPoint = VornQtGDIPointF(inner.GetLeft() + 10, chart->indexFrame.innerRect.GetTop() + 5);
    EXPECT_FALSE(chart->GetCrossLineKLineDataItemInfo().valid);
    chart->crossPoint = VornQtGDIPointF(inner.GetLeft() + 10, inner.GetTop() + 10);
    chart->crossIndex = -1;
    EXPECT_FALSE(chart->GetCrossLineKLineDataItemInfo().valid);
}

TEST(KLineTrendInterface, SelectionOperationsRequestOneRepaintEach)
{
    auto source = MakeSource(WaveBars(100));
    auto chart = ChartOn(source.get(), 620, 370, true); // scene mode redraws at once
    // Scene mode redraws within the call, so the counter can be compared after each operation
    // without a paint. The running expected value goes up once for each call that should redraw.
    int redraws = chart->redraws;
    chart->ChangeCommonIndex(KLineCommonIndexBOLL);
    EXPECT_EQ(chart->GetCurrentCommonIndex(), KLineCommonIndexBOLL);
    EXPECT_EQ(chart->redraws, ++redraws);
    // Choosing the indicator that is already set must not cost a redraw.
    chart->ChangeCommonIndex(KLineCommonIndexBOLL);
    EXPECT_EQ(chart->redraws, redraws);
    chart->ChangeDecisionIndex(KLineDecisionIndexTRIX);
    EXPECT_EQ(chart->redraws, ++redraws);
    chart->ChangeDecisionIndex(KLineDecisionIndexTRIX);
    chart->SetMouseOperationMode(KLineMouseOperationMove);
    // Zero is not a usable period and the day period is already set. Both calls must be ignored
    // completely: a period change would have emptied the bar list, which still holds its 100 bars.
    chart->ChangePeriod(static_cast<VornQtUIComponentKLinePeriodType>(0));
    chart->ChangePeriod(KLinePeriodDay);
    EXPECT_EQ(chart->redraws, redraws);
    EXPECT_EQ(source->kLineData.items.size(), 100u);

    // Instrument: empty texts are ignored, the same pair clears only once.
    chart->ChangeInstrument("", "00005");
    chart->ChangeInstrument("HKEX", "");
    EXPECT_EQ(chart->redraws, redraws);
    chart->ChangeInstrument("HKEX", "00005");
    EXPECT_EQ(chart->redraws, ++redraws);
    EXPECT_TRUE(source->kLineData.items.empty());
    // New bars arrive for the instrument chosen above. Naming the same instrument again must not
    // throw them away, so all ten are still there afterwards.
    source->kLineData.items = WaveBars(10);
    chart->ChangeInstrument("HKEX", "00005");
    EXPECT_EQ(source->kLineData.items.size(), 10u);
    EXPECT_EQ(chart->GetCurrentInstrumentMarket(), "HKEX");
    EXPECT_EQ(chart->GetCurrentInstrumentCode(), "00005");
    EXPECT_EQ(chart->redraws, redraws);
}

TEST(KLineTrendInterface, InstrumentAndPeriodChangesResetTheView)
{
    KLineTrendProbe chart; // without a source the values are kept and nothing is asked
    // The view is moved away from its defaults first, so the checks after the instrument change
    // show a real reset of zoom and scroll.
    chart._SetScaleParameterIndex(18);
    chart.scrollOffset = 30;
    chart.ChangeInstrument("HKEX", "00700");
    EXPECT_EQ(chart.appearance.kLineArea.candleWidth, 5);
    EXPECT_EQ(chart.scrollOffset, 0);
    chart.ChangeDecisionIndex(KLineDecisionIndexKDJ);
    // This time a merging level with four bars a slot is used, so the period change has to bring
    // back the merge count too.
    chart._SetScaleParameterIndex(3);
    chart.scrollOffset = 12;
    chart.ChangePeriod(KLinePeriodMin5);
    EXPECT_EQ(chart.GetCurrentPeriod(), KLinePeriodMin5);
    EXPECT_EQ(chart.appearance.kLineArea.mergeCount, 1);
    EXPECT_EQ(chart.scrollOffset, 0);
    // The chosen indicators stay.
    EXPECT_EQ(chart.GetCurrentDecisionIndex(), KLineDecisionIndexKDJ);
}

TEST(KLineTrendInterface, ColourConventionSwapsRiseAndFall)
{
    KLineTrendProbe chart;
    const VornQtGDIColor red(252, 68, 48, 255);
    const VornQtGDIColor green(22, 168, 50, 255);
    chart.SetIsChineseSpecial(false);
    // A reference to the live settings, so the checks after the later calls read the current
    // colours and not an old copy.
    const auto& candle = chart.appearance.kLineArea.candlestick;
    EXPECT_EQ(candle.riseBody.pathAppearance.lineColor, green);
    EXPECT_EQ(candle.riseBody.pathAppearance.fillColor.GetAlpha(), 0); // still hollow
    EXPECT_EQ(candle.fallBody.pathAppearance.fillColor, red);
    EXPECT_EQ(candle.riseUpperShadow.lineColor, green);
    EXPECT_EQ(chart.appearance.index.volumeRiseBar.pathAppearance.fillColor, green);
    EXPECT_EQ(chart.appearance.index.macdFallBar.lineColor, red);
    EXPECT_EQ(chart.appearance.crossLine.detailRiseText.textColor, VornQtGDIColor(0, 255, 0, 255));
    // Setting the same convention twice must change nothing. An implementation that swapped the
    // colours on each call would be back at red here.
    chart.SetIsChineseSpecial(false);
    EXPECT_EQ(candle.riseBody.pathAppearance.lineColor, green);
    chart.SetIsChineseSpecial(true);
    EXPECT_EQ(candle.riseBody.pathAppearance.lineColor, red);
    EXPECT_EQ(candle.fallBody.pathAppearance.fillColor, green);
}

TEST(KLineTrendInterface, DividendImagesAreScaledOrLeftEmpty)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QImage picture(40, 20, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    const QString path = folder.filePath("mark.png");
    ASSERT_TRUE(picture.save(path));
    KLineTrendProbe chart;
    // The first path holds a 40 x 20 picture for a 10 x 10 mark; the second names a file that does
    // not exist, so loading it yields no picture.
    chart.SetDividendImage(path, QSize(10, 10), folder.filePath("missing.png"), QSize(12, 12));
    // Not reachable from outside; a repaint must not fail over an empty image.
    auto source = MakeSource(WaveBars(20));
    // With a dividend on a shown bar the paint has to deal with the marks; without one the images
    // would not be touched.
    source->kLineData.items.back().hasDividend = true;
    Show(chart, 620, 370);
    chart.SetDataSource(source.get());
    Paint(chart);
    EXPECT_EQ(chart.count, 20);
}

TEST(KLineTrendInterface, SettingsReplacePeriodsAndLooks)
{
    KLineTrendProbe chart;
    // One entry replaces the whole default set, so a single line must remain in the appearance
    // and, after a paint, in the drawn lines.
    VornQtKLineIndexConfiguration::SettingInfos settings(1);
    settings.front().period = 9;
    settings.front().lineAppearance.lineColor = VornQtGDIColor(1, 2, 3, 255);
    settings.front().textAppearance.textColor = VornQtGDIColor(4, 5, 6, 255);
    chart.ConfigIndexRSISettings(settings);
    ASSERT_EQ(chart.appearance.index.rsiLines.size(), 1u);
    EXPECT_EQ(chart.appearance.index.rsiLines[0].line.lineColor, VornQtGDIColor(1, 2, 3, 255));
    EXPECT_EQ(chart.appearance.index.rsiLines[0].valueText.textColor, VornQtGDIColor(4, 5, 6, 255));
    // A dot in the line's colour, translucent inside.
    EXPECT_EQ(chart.appearance.index.rsiLines[0].dot.pathAppearance.fillColor, VornQtGDIColor(1, 2, 3, 64));
    auto source = MakeSource(WaveBars(40));
    // The indicator is chosen after its settings and before the first paint, so the first
    // computation must already use period 9.
    chart.ChangeDecisionIndex(KLineDecisionIndexRSI);
    Show(chart, 620, 370);
    chart.SetDataSource(source.get());
    Paint(chart);
    // The same period has to arrive in three places: the number of lines, the legend label, and
    // the key under which the bar's values are stored.
    ASSERT_EQ(chart.decisionLines.size(), 1u);
    EXPECT_EQ(chart.decisionLines[0].label, "RSI9:");
    EXPECT_TRUE(chart.itemAt[30]->rsiValues.at(9).valid);
}
