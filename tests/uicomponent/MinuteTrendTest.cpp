/*
 * Checks the minute chart's layout, price scale, multi-day slots, signals, instrument change and
 * layers, by reading the probe's fields and single pixels of grabbed pictures. A test builds a
 * source, shows a chart at a fixed size, hands it the source and paints, and reads the computed
 * fields or pixels after that paint. The chart works on its own copy of the source's minutes, so a
 * test that edits the source must call SetDataSource or UpdateUI(true) before the edit counts.
 * UpdateUI(false) asks for a redraw from the copy. Signal spies and connections are attached after
 * the first paint, so their counts start at zero from there.
 */
#include "MinuteTrendFixture.h"
#include "PixelProbe.h"
#include "VornQtGDIPainter.h"
#include "VornQtUIComponentMinuteTrendLayers.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using namespace MinuteFixture;

namespace {

// Absolute, not relative: it serves pixel positions in the hundreds as well as prices near 10, and
// leaves room only for floating-point rounding.
constexpr double Tolerance = 1e-9;

// Compares width and height instead of the right and bottom edges, so a wrong origin does not also
// show up as a wrong size. The checks do not stop the test, and the label tells which table row
// failed.
void ExpectRect(const VornQtGDIRect& r, double left, double top, double width, double height, const char* what)
{
    EXPECT_NEAR(r.GetLeft(), left, Tolerance) << what;
    EXPECT_NEAR(r.GetTop(), top, Tolerance) << what;
    EXPECT_NEAR(r.GetWidth(), width, Tolerance) << what;
    EXPECT_NEAR(r.GetHeight(), height, Tolerance) << what;
}

// A chart shown at a size, drawing the given source.
std::unique_ptr<MinuteTrendProbe> ChartOn(VornQtUIComponentMinuteTrendDataSource* source, int width = 620,
                                          int height = 370, bool useGraphics = false)
{
    // The chart is shown at its final size before it gets the source, and the closing paint lets a
    // caller read layout and scale at once. The source stays with the caller; the chart only
    // receives a pointer to it.
    auto chart = std::make_unique<MinuteTrendProbe>(4, VornQtGDIColor(13, 14, 20, 255), useGraphics);
    Show(*chart, width, height);
    chart->SetDataSource(source);
    Paint(*chart);
    return chart;
}

} // namespace

// In a 620 x 370 chart the frames run from x 65 to 565 and from y 30 to 350. With both panes the
// 320 pixels of height lose a gap of 20, and the remaining 300 are split 5 : 2 between price and
// volume.
TEST(MinuteTrendLayout, PanesOfTheDefaultAppearance)
{
    auto source = MakeSource(FlatMinutes(10, 10.0));
    struct Case
    {
        const char* name;
        bool price;
        bool volume;
    };
    for (const Case& c : {Case {"both panes", true, true}, Case {"price only", true, false},
                          Case {"volume only", false, true}}) {
        auto chart = std::make_unique<MinuteTrendProbe>();
        chart->appearance.showPriceArea = c.price;
        chart->appearance.showVolumeArea = c.volume;
        Show(*chart, 620, 370);
        chart->SetDataSource(source.get());
        Paint(*chart);
        if (c.price && c.volume) {
            // 300 * 5 / 7 is about 214.29, so the volume pane starts at 30 + 214.29 + 20 = 264.29.
            // With its height of 85.71 it ends at 350, the same bottom edge a single pane has.
            const double priceHeight = 300.0 * 5 / 7;
            ExpectRect(chart->priceFrame.outerRect, 65, 30, 500, priceHeight, c.name);
            ExpectRect(chart->volumeFrame.outerRect, 65, 30 + priceHeight + 20, 500, 300.0 * 2 / 7, c.name);
        } else if (c.price) {
            // A single pane takes the gap as well as the other pane's share, hence 320 and not
            // 300. The hidden pane must report an invalid rectangle, not an empty strip at some
            // position.
            ExpectRect(chart->priceFrame.outerRect, 65, 30, 500, 320, c.name);
            EXPECT_FALSE(chart->volumeFrame.outerRect.IsValid()) << c.name;
        } else {
            ExpectRect(chart->volumeFrame.outerRect, 65, 30, 500, 320, c.name);
            EXPECT_FALSE(chart->priceFrame.outerRect.IsValid()) << c.name;
        }
        // Frames inset by their one-pixel borders; slots span the inner width less the bar pen.
        const VornQtGDIFrameElement& frame = c.price ? chart->priceFrame : chart->volumeFrame;
        ExpectRect(frame.innerRect, 66, 31, 498, frame.outerRect.GetHeight() - 2, c.name);
        // A single day is divided into 10 columns, whereas the multi-day tests below expect two
        // columns per day.
        EXPECT_EQ(frame.appearance.columnCount, 10u) << c.name;
        EXPECT_EQ(chart->totalSlotCount, 240) << c.name;
        EXPECT_EQ(chart->shownSlotCount, 10) << c.name;
        // Both panes share one horizontal mapping, so a visible volume pane narrows the price
        // line's width too: 497 instead of 498.
        const double width = c.volume ? 497 : 498;
        EXPECT_NEAR(chart->drawWidth, width, Tolerance) << c.name;
        // The first and last of the 240 slots sit on the two ends of the draw width, which leaves
        // 239 steps between them: 497 / 239 is about 2.08 pixels.
        EXPECT_NEAR(chart->slotStep, width / 239, Tolerance) << c.name;
        // What the bar pen takes away is shared between both sides, so the first slot is at 66.5
        // with the volume pane and at 66 without it.
        EXPECT_NEAR(chart->firstSlotX, 66 + (498 - width) / 2, Tolerance) << c.name;
    }
}

// Ties the computed rectangles to real pixels, since the layout fields alone would not reveal a
// frame stroked in the wrong place.
TEST(MinuteTrendLayout, FramesAndHeadAreDrawnWhereLaidOut)
{
    auto source = MakeSource(FlatMinutes(10, 10.0));
    auto chart = std::make_unique<MinuteTrendProbe>();
    chart->appearance.showLatestInfo = false; // the head shows the name only
    Show(*chart, 620, 370);
    chart->SetDataSource(source.get());
    Paint(*chart);
    const QImage image = Grab(*chart);
    const QColor border(39, 39, 39);
    // Borders are stroked half a pixel inside the outer rectangle.
    EXPECT_EQ(PixelProbe::At(image, 300, 30), border);
    EXPECT_EQ(PixelProbe::At(image, 65, 100), border);
    // The frame covers x 65 up to but not including 565, so its last pixel column is 564. In the
    // same way the last row of the lower pane is 349.
    EXPECT_EQ(PixelProbe::At(image, 564, 100), border);
    // The pane starts at a fractional 264.29; the cast cuts this down to row 264, where the border
    // is expected.
    const int volumeTop = static_cast<int>(30 + 300.0 * 5 / 7 + 20);
    EXPECT_EQ(PixelProbe::At(image, 300, volumeTop), border);
    EXPECT_EQ(PixelProbe::At(image, 300, 349), border);
    // The gap between the panes stays background.
    EXPECT_EQ(PixelProbe::At(image, 300, volumeTop - 10), QColor(13, 14, 20));

    // The name lies in the head row from the frame's left edge; the owner's drawing
    // starts after it and the name gap.
    const double nameWidth =
        chart->appearance.head.nameText.font.GetStringWidth("浦发银行", VornQtGDITextEncodedUtf8);
    EXPECT_NEAR(chart->GetHeadCustomizedDrawLeft(), 65 + nameWidth + 10, Tolerance);
    int inked = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 65; x < 65 + static_cast<int>(nameWidth); ++x)
            inked += PixelProbe::At(image, x, y) != QColor(13, 14, 20);
    // Counts inked pixels instead of comparing a picture, because glyph shapes depend on the font.
    // The threshold only proves that a text was drawn in the head row.
    EXPECT_GT(inked, 50);
}

// The owner's drawing starts at 65 + name width + 10 without an additional text, and at 65 + name
// width + 2 + additional width + 10 with one. The name width is capped before the gaps are added.
TEST(MinuteTrendLayout, HeadNameAndAdditionalText)
{
    auto source = MakeSource(FlatMinutes(10, 10.0));
    struct Case
    {
        const char* name;
        std::string instrumentName;
        std::string additional;
        bool showAdditional;
    };
    const Case cases[] = {
        {"name only", "浦发银行", "", true},
        {"name and additional text", "浦发银行", "[盘前]", true},
        {"additional text hidden", "浦发银行", "[盘前]", false},
        {"long name capped at 150", "A very long instrument name that does not fit", "", true},
    };
    for (const Case& c : cases) {
        source->staticData.instrumentName = c.instrumentName;
        // Each case gets a new chart, while the source is shared and only its name changes, so no
        // head position can carry over from the case before.
        auto chart = std::make_unique<MinuteTrendProbe>();
        chart->appearance.showLatestInfo = false;
        chart->appearance.head.showAdditionalText = c.showAdditional;
        chart->SetAdditionalInstrumentNameText(c.additional);
        Show(*chart, 620, 370);
        chart->SetDataSource(source.get());
        Paint(*chart);
        const auto& head = chart->appearance.head;
        double expected = 65 + std::min(150.0, head.nameText.font.GetStringWidth(c.instrumentName, VornQtGDITextEncodedUtf8));
        // Needs both the switch and a text: an empty text must not leave its 2-pixel gap behind.
        // The additional text is measured as local 8-bit and the name as UTF-8, so the two calls
        // are not interchangeable where those encodings differ.
        if (c.showAdditional && !c.additional.empty())
            expected += 2 + head.additionalText.font.GetStringWidth(c.additional, VornQtGDITextEncodedLocal8Bit) + 10;
        else
            expected += 10;
        EXPECT_NEAR(chart->GetHeadCustomizedDrawLeft(), expected, Tolerance) << c.name;
    }
}

// The axis reaches equally far above and below the reference, by the largest deviation found.
// Prices from 9.90 to 10.30 around 10.00 deviate by 0.10 and 0.30, so the axis is 9.70 to 10.30.
TEST(MinuteTrendScale, SymmetricAboutTheReferencePrice)
{
    struct Case
    {
        const char* name;
        int instrumentType;
        double preSettlement;
        std::vector<MinuteSpec> minutes;
        double latest;
        double dayHigh;
        double dayLow;
        bool averages;
        bool dayHighLow;
        double reference;
        double axisMin;
        double axisMax;
    };
    // Averages of these minutes stay within their prices unless a heavy minute pulls them.
    const std::vector<MinuteSpec> ranged = {{10.00}, {10.30}, {9.90}, {10.20}};
    const std::vector<MinuteSpec> heavyAverage = {{10.05, 100}, {10.50, 100000}, {10.05, 100}};
    // For types 3 and 4 the settlement of 11.0 replaces the previous close as centre: a price of
    // 10.8 gives 10.8 to 11.2. A price of 10.004 is only 0.004 away from 10.0, so it counts as
    // flat and gets 1 % of the reference, 0.10, on each side. A day low of 9.4 deviates by 0.6 and
    // so also lifts the top to 10.60.
    const Case cases[] = {
        {"prices 9.90-10.30, latest 10.20", 2, 0, ranged, 10.20, 10.30, 9.90, true, true, 10.0, 9.70, 10.30},
        {"type 3 centres on the settlement", 3, 11.0, {{11.0}, {11.5}, {11.2}}, 11.2, 0, 0, true, true, 11.0, 10.5,
         11.5},
        {"type 4 likewise", 4, 11.0, {{11.0}, {10.8}}, 10.8, 0, 0, true, true, 11.0, 10.8, 11.2},
        {"flat day: 1 % either side", 2, 0, FlatMinutes(5, 10.0), 10.0, 10.0, 10.0, true, true, 10.0, 9.90, 10.10},
        {"deviation below a price unit is flat", 2, 0, {{10.004}}, 10.004, 0, 0, true, true, 10.0, 9.90, 10.10},
        {"averages widen the scale", 2, 0, heavyAverage, 10.05, 0, 0, true, true, 10.0, 9.50, 10.50},
        {"averages off", 2, 0, heavyAverage, 10.05, 0, 0, false, true, 10.0, 9.50, 10.50},
        {"day high widens the scale", 2, 0, {{10.1}, {10.2}}, 10.2, 10.8, 10.1, true, true, 10.0, 9.20, 10.80},
        {"day high and low off", 2, 0, {{10.1}, {10.2}}, 10.2, 10.8, 9.0, true, false, 10.0, 9.80, 10.20},
        {"day low widens downwards", 2, 0, {{10.1}, {10.2}}, 10.2, 10.2, 9.4, true, true, 10.0, 9.40, 10.60},
        {"unknown day high and low (0) ignored", 2, 0, {{10.1}, {10.2}}, 10.2, 0, 0, true, true, 10.0, 9.80, 10.20},
    };
    for (const Case& c : cases) {
        auto source = MakeSource(c.minutes);
        source->staticData.instrumentType = c.instrumentType;
        source->staticData.preSettlementPrice = c.preSettlement;
        // Never 0 in this table, because a latest price of 0 makes the source invalid, as the
        // signal tests use it.
        source->dynamicData.latestPrice = c.latest;
        source->dynamicData.highestPrice = c.dayHigh;
        source->dynamicData.lowestPrice = c.dayLow;
        auto chart = std::make_unique<MinuteTrendProbe>();
        // Both switches are set before the first paint, so the scale is computed once with the
        // case's settings.
        chart->appearance.infoArea.showAverageLine = c.averages;
        chart->includeDayHighLow = c.dayHighLow;
        Show(*chart, 620, 370);
        chart->SetDataSource(source.get());
        Paint(*chart);
        EXPECT_NEAR(chart->referencePrice, c.reference, Tolerance) << c.name;
        EXPECT_NEAR(chart->axisMinPrice, c.axisMin, Tolerance) << c.name;
        EXPECT_NEAR(chart->axisMaxPrice, c.axisMax, Tolerance) << c.name;
        // The deviation is half the axis height, so this also catches an axis that is no longer
        // centred on its reference.
        EXPECT_NEAR(chart->maxDeviation, c.axisMax - c.reference, Tolerance) << c.name;
        // Stays at 10.0 even where the axis is centred on the settlement of 11.0: the previous
        // close and the reference price are separate values.
        EXPECT_DOUBLE_EQ(chart->GetPreClosePrice(), 10.0) << c.name;
        EXPECT_DOUBLE_EQ(chart->GetLatestPrice(), c.latest) << c.name;
    }
}

// The latest price may lie outside the stored minutes. Here 10.35 beats the highest minute of
// 10.2, and its deviation of 0.35 puts the axis minimum at 9.65.
TEST(MinuteTrendScale, HighestAndLowestIncludeTheLatestPrice)
{
    auto source = MakeSource({{10.1}, {10.2}});
    source->dynamicData.latestPrice = 10.35;
    auto chart = ChartOn(source.get());
    EXPECT_DOUBLE_EQ(chart->GetHighestPrice(), 10.35);
    EXPECT_DOUBLE_EQ(chart->GetLowestPrice(), 10.1);
    EXPECT_NEAR(chart->axisMinPrice, 9.65, Tolerance);
}

// With a reference of 0 the usual 1 % band would have no height, so the deviation falls back to
// 0.01. The price of 0.004 is small enough to count as flat but is not 0, which keeps the source
// valid.
TEST(MinuteTrendScale, FlatDayWithoutReferenceTakesOnePriceUnit)
{
    auto source = MakeSource({{0.004}});
    source->staticData.preClosePrice = 0;
    source->dynamicData.latestPrice = 0.004;
    auto chart = ChartOn(source.get());
    EXPECT_NEAR(chart->maxDeviation, 0.01, Tolerance);
    EXPECT_NEAR(chart->axisMaxPrice, 0.01, Tolerance);
}

// The minutes 300, 50, 700 and 0 make running totals of 300, 350, 1050 and 1050. The chart must
// get the single minutes back by subtraction, and a total that stands still gives 0.
TEST(MinuteTrendScale, MinuteVolumesAreDifferencesOfTheRunningTotals)
{
    auto source = MakeSource({{10.0, 300}, {10.1, 50}, {10.2, 700}, {10.1, 0}});
    auto chart = ChartOn(source.get());
    // Stops the test on a wrong size, since the loop below indexes four items.
    ASSERT_EQ(chart->currentItems.size(), 4u);
    const long long expected[] = {300, 50, 700, 0};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(chart->currentItems[i].minuteVolume, expected[i]) << i;
    // The amount comes from subtracting running totals, which loses a few digits, so the tolerance
    // is wider than for prices.
    EXPECT_NEAR(chart->currentItems[1].minuteAmount, 10.1 * 50, 1e-6);
    EXPECT_EQ(chart->maxMinuteVolume, 700);
    // The source's own items are left as the owner wrote them.
    EXPECT_EQ(source->minuteData.currentItems.back().minuteVolume, 0);
}

TEST(MinuteTrendScale, PaintOnlyRepaintsKeepTheCopyOfTheSource)
{
    for (bool useGraphics : {false, true}) {
        SCOPED_TRACE(useGraphics ? "scene mode" : "widget mode");
        // Declared before the chart, so the chart is destroyed first and does not outlive the
        // source it points to.
        auto source = MakeSource({{10.1}, {10.2}});
        auto chart = ChartOn(source.get(), 620, 370, useGraphics);
        ASSERT_NEAR(chart->axisMaxPrice, 10.2, Tolerance);

        // Changed behind the chart's back: a repaint alone does not read it...
        MinuteFixture::AppendDay(source->minuteData.currentItems, 8, {{10.9, 5000}});
        chart->UpdateUI(false);
        Paint(*chart);
        // A new size forces a new layout, which must also be computed from the copy.
        chart->resize(640, 380);
        Paint(*chart);
        EXPECT_NEAR(chart->axisMaxPrice, 10.2, Tolerance);
        EXPECT_EQ(chart->currentItems.size(), 2u);

        // ...a data change does.
        chart->SetDataSource(source.get());
        Paint(*chart);
        EXPECT_NEAR(chart->axisMaxPrice, 10.9, Tolerance);
        EXPECT_EQ(chart->currentItems.size(), 3u);
    }
}

// A day takes 240 slots whether or not it is full. With one earlier day the total is 240 + 240 =
// 480, while the shown slots are 240 + 120 = 360 because today has only 120 minutes so far. The
// columns are two per day, today included.
TEST(MinuteTrendMultiDay, SlotArithmeticOfWholeDays)
{
    auto source = MakeSource(FlatMinutes(120, 10.0));
    AddHistoryDays(*source, 4);
    auto chart = ChartOn(source.get());
    EXPECT_FALSE(chart->IsMultiDay());
    // Four days are held, but with a day count of 0 they take no slots.
    EXPECT_EQ(chart->historySlotCount, 0);
    EXPECT_EQ(chart->totalSlotCount, 240);

    chart->SetMultiDayHistoryDayCount(1);
    Paint(*chart);
    EXPECT_TRUE(chart->IsMultiDay());
    EXPECT_EQ(chart->historySlotCount, 240);
    EXPECT_EQ(chart->totalSlotCount, 480);
    EXPECT_EQ(chart->shownSlotCount, 360);
    EXPECT_EQ(chart->priceFrame.appearance.columnCount, 4u);
    EXPECT_EQ(chart->volumeFrame.appearance.columnCount, 4u);
    // Starts and keys cover all four held days although only one is shown; the day count chooses
    // from them and does not shorten them.
    EXPECT_EQ(chart->historyDayStarts, (std::vector<int> {0, 240, 480, 720}));
    EXPECT_EQ(chart->historyDayKeys,
              (std::vector<long long> {TradingDay(4), TradingDay(5), TradingDay(6), TradingDay(7)}));

    chart->SetMultiDayHistoryDayCount(4);
    Paint(*chart);
    EXPECT_EQ(chart->historySlotCount, 960);
    EXPECT_EQ(chart->totalSlotCount, 1200);
    EXPECT_EQ(chart->priceFrame.appearance.columnCount, 10u);
}

// The day count keeps what was asked for, while the slots follow what is held: 3 asked and 2 held
// give 2 * 240 = 480 history slots. Code that needs the visible days must therefore not derive
// them from the day count.
TEST(MinuteTrendMultiDay, FewerDaysThanAskedShowsTheDaysHeld)
{
    auto source = MakeSource(FlatMinutes(240, 10.0));
    AddHistoryDays(*source, 2);
    auto chart = ChartOn(source.get());
    QSignalSpy earlier(chart.get(), &VornQtUIComponentMinuteTrend::Signal_Vorn_UIComponent_MinuteTrend_GetEarlierHisMin);
    chart->SetMultiDayHistoryDayCount(3);
    Paint(*chart);
    EXPECT_EQ(chart->historyDayCount, 3);
    EXPECT_EQ(chart->historySlotCount, 480);
    EXPECT_EQ(chart->totalSlotCount, 720);
    EXPECT_EQ(chart->shownSlotCount, 720);
    EXPECT_EQ(chart->priceFrame.appearance.columnCount, 6u);
    EXPECT_EQ(earlier.count(), 0) << "history is held, so nothing is asked for";

    // One day held and one asked for: that day.
    chart->SetMultiDayHistoryDayCount(1);
    Paint(*chart);
    // Two days are still held here, but only one is asked for, so one day's 240 slots remain.
    EXPECT_EQ(chart->historySlotCount, 240);
    EXPECT_EQ(chart->priceFrame.appearance.columnCount, 4u);
}

TEST(MinuteTrendMultiDay, OnlyTheShownDaysTakePartInTheScale)
{
    auto source = MakeSource(FlatMinutes(240, 10.0));
    // The oldest of four days holds a spike to 12.00 with a large volume.
    std::vector<MinuteSpec> spiky = FlatMinutes(240, 10.0);
    // The spike sits in the oldest day, which is the first to drop out when fewer than four days
    // are shown.
    spiky[100] = MinuteSpec {12.0, 90000};
    AppendDay(source->minuteData.historyItems, 4, spiky);
    for (int day = 5; day <= 7; ++day)
        AppendDay(source->minuteData.historyItems, day, FlatMinutes(240, 10.1));
    // Today's high and low are set to the flat price so that they cannot widen the scale
    // themselves.
    source->dynamicData.highestPrice = 10.0;
    source->dynamicData.lowestPrice = 10.0;
    auto chart = ChartOn(source.get());

    struct Case
    {
        unsigned days;
        double axisMax;
        long long maxVolume;
    };
    // Going from 4 days back to 0 shows that the maxima are computed anew and do not stick at 12.0
    // and 90000. The axis top of 10.1 has two sources: with 3 days it comes from history prices,
    // with none from the flat band.
    for (const Case& c : {Case {3, 10.1, 100}, Case {4, 12.0, 90000}, Case {0, 10.1, 100}}) {
        chart->SetMultiDayHistoryDayCount(c.days);
        Paint(*chart);
        // Without history the flat current day takes its 1 % band.
        EXPECT_NEAR(chart->axisMaxPrice, c.axisMax, Tolerance) << c.days;
        EXPECT_EQ(chart->maxMinuteVolume, c.maxVolume) << c.days;
    }
    // Each day's first minute keeps its own running totals.
    EXPECT_EQ(chart->historyItems[240].minuteVolume, 100);
    EXPECT_EQ(chart->historyItems[100].minuteVolume, 90000);
}

// The day count stays within 0 and the chart's maximum, and each operation is ignored while
// multi-day is disabled. No window or source is needed, as the count is plain state.
TEST(MinuteTrendMultiDay, DayCountOperations)
{
    struct Case
    {
        const char* name;
        bool enabled;
        int start;
        void (*operation)(VornQtUIComponentMinuteTrend&);
        int expected;
    };
    // The huge count is the largest 32-bit unsigned value. Converted to int before the limit is
    // applied it would typically become -1, so the limit has to come first.
    const Case cases[] = {
        {"increase", true, 1, [](VornQtUIComponentMinuteTrend& c) { c.IncreaseMultiDayHistoryDayCount(); }, 2},
        {"increase at the maximum", true, 4, [](VornQtUIComponentMinuteTrend& c) { c.IncreaseMultiDayHistoryDayCount(); }, 4},
        {"decrease", true, 2, [](VornQtUIComponentMinuteTrend& c) { c.DecreaseMultiDayHistoryDayCount(); }, 1},
        {"decrease at 0", true, 0, [](VornQtUIComponentMinuteTrend& c) { c.DecreaseMultiDayHistoryDayCount(); }, 0},
        {"set", true, 0, [](VornQtUIComponentMinuteTrend& c) { c.SetMultiDayHistoryDayCount(3); }, 3},
        {"set above the maximum", true, 1, [](VornQtUIComponentMinuteTrend& c) { c.SetMultiDayHistoryDayCount(9); }, 4},
        {"set a huge count", true, 1, [](VornQtUIComponentMinuteTrend& c) { c.SetMultiDayHistoryDayCount(4294967295u); }, 4},
        {"increase when disabled", false, 1, [](VornQtUIComponentMinuteTrend& c) { c.IncreaseMultiDayHistoryDayCount(); }, 1},
        {"decrease when disabled", false, 1, [](VornQtUIComponentMinuteTrend& c) { c.DecreaseMultiDayHistoryDayCount(); }, 1},
        {"set when disabled", false, 1, [](VornQtUIComponentMinuteTrend& c) { c.SetMultiDayHistoryDayCount(3); }, 1},
    };
    for (const Case& c : cases) {
        MinuteTrendProbe chart;
        // The start count is set while multi-day is still enabled; after the switch is off the
        // call would be ignored and the case would start from 0.
        chart.SetMultiDayHistoryDayCount(static_cast<unsigned>(c.start));
        chart.multiDayEnabled = c.enabled;
        c.operation(chart);
        EXPECT_EQ(chart.historyDayCount, c.expected) << c.name;
        // A disabled chart keeps its count of 1 but does not report multi-day, so both the switch
        // and the count have to be checked.
        EXPECT_EQ(chart.IsMultiDay(), c.enabled && c.expected > 0) << c.name;
    }
    MinuteTrendProbe none(0);
    none.IncreaseMultiDayHistoryDayCount();
    none.SetMultiDayHistoryDayCount(2);
    EXPECT_EQ(none.historyDayCount, 0) << "a chart of no earlier days";
}

// The request repeats with each redraw as long as days are wanted and none are held, so an owner
// must expect it more than once before the data arrives.
TEST(MinuteTrendSignals, EarlierHistoryIsAskedOncePerRedrawWhileMissing)
{
    for (bool useGraphics : {false, true}) {
        SCOPED_TRACE(useGraphics ? "scene mode" : "widget mode");
        auto source = MakeSource(FlatMinutes(30, 10.0));
        auto chart = ChartOn(source.get(), 620, 370, useGraphics);
        QSignalSpy earlier(chart.get(), &VornQtUIComponentMinuteTrend::Signal_Vorn_UIComponent_MinuteTrend_GetEarlierHisMin);
        Paint(*chart);
        EXPECT_EQ(earlier.count(), 0) << "no day count";

        chart->SetMultiDayHistoryDayCount(2);
        Paint(*chart);
        EXPECT_EQ(earlier.count(), 1);
        // Asks for a redraw explicitly, because in scene mode a paint alone does not draw the
        // scene again.
        chart->UpdateUI(false);
        Paint(*chart);
        EXPECT_EQ(earlier.count(), 2);

        // History arrives: the asking stops.
        AddHistoryDays(*source, 4);
        // Passing the same pointer again is a data change: the chart reads the source anew and
        // finds the history.
        chart->SetDataSource(source.get());
        Paint(*chart);
        EXPECT_EQ(earlier.count(), 2);

        // An invalid source never asks.
        source->Clear();
        // The history is gone and the day count is still 2, so the invalid source is the only
        // thing that keeps the chart from asking.
        source->dynamicData.latestPrice = 0;
        chart->UpdateUI(true);
        Paint(*chart);
        chart->UpdateUI(false);
        Paint(*chart);
        EXPECT_EQ(earlier.count(), 2);
    }
}

// The owner draws on top of the finished chart, with a painter that is still active and the whole
// widget as its area. An invalid source gives no signal, so owner code may rely on data being
// there.
TEST(MinuteTrendSignals, AdditionalDrawComesAtTheEndOfAValidRedraw)
{
    auto source = MakeSource(FlatMinutes(30, 10.0));
    auto chart = ChartOn(source.get());
    std::vector<VornQtGDIRect> rects;
    QObject::connect(chart.get(), &VornQtUIComponentBase::Signal_Vorn_UIComponent_Customized_Additional_Draw,
                     [&](VornQtGDIPainter& painter, VornQtGDIRect rect) {
                         EXPECT_TRUE(painter.CanPaint());
                         rects.push_back(rect);
                     });
    Paint(*chart);
    ASSERT_EQ(rects.size(), 1u);
    ExpectRect(rects[0], 0, 0, 620, 370, "redraw area");

    source->dynamicData.latestPrice = 0;
    chart->UpdateUI(true);
    Paint(*chart);
    EXPECT_EQ(rects.size(), 1u) << "not for an invalid source";
}

// The market and code count as a new instrument only if neither is empty and at least one differs.
// A change empties the minute lists in the owner's source itself, not just the chart's copy, and
// resets the day count.
TEST(MinuteTrendInstrument, ChangeInstrumentEmptiesTheSourceOnlyForANewInstrument)
{
    struct Case
    {
        const char* name;
        std::string market;
        std::string code;
        bool changes;
    };
    const Case cases[] = {
        {"same pair", "SH", "600000", false},
        {"empty code", "SH", "", false},
        {"empty market", "", "600036", false},
        {"new code", "SH", "600036", true},
        {"new market", "SZ", "600000", true},
    };
    for (const Case& c : cases) {
        auto source = MakeSource(FlatMinutes(30, 10.0));
        AddHistoryDays(*source, 4);
        source->hasPositionCost = true;
        auto chart = std::make_unique<MinuteTrendProbe>();
        // Set before the source is attached; done afterwards, this first change would empty the
        // minutes the case needs.
        chart->ChangeInstrument("SH", "600000");
        Show(*chart, 620, 370);
        chart->SetDataSource(source.get());
        chart->SetMultiDayHistoryDayCount(2);
        Paint(*chart);
        // Makes sure history is on screen first, as otherwise the reset of the day count and lists
        // would prove nothing.
        ASSERT_EQ(chart->historySlotCount, 480) << c.name;

        chart->ChangeInstrument(c.market, c.code);
        Paint(*chart);
        EXPECT_EQ(chart->GetCurrentInstrumentMarket(), c.changes ? c.market : "SH") << c.name;
        EXPECT_EQ(chart->GetCurrentInstrumentCode(), c.changes ? c.code : "600000") << c.name;
        EXPECT_EQ(chart->historyDayCount, c.changes ? 0 : 2) << c.name;
        EXPECT_EQ(source->minuteData.currentItems.empty(), c.changes) << c.name;
        EXPECT_EQ(source->minuteData.historyItems.empty(), c.changes) << c.name;
        // The chart drops its copy with the source's lists.
        EXPECT_EQ(chart->currentItems.empty(), c.changes) << c.name;
        // The position cost survives a change of instrument, so the owner has to update it
        // separately.
        EXPECT_TRUE(source->hasPositionCost) << c.name;
    }

    // Without a source there are no lists to empty, but the code and the day count must still
    // change.
    MinuteTrendProbe withoutSource;
    withoutSource.SetMultiDayHistoryDayCount(2);
    withoutSource.ChangeInstrument("HK", "00700");
    EXPECT_EQ(withoutSource.GetCurrentInstrumentCode(), "00700");
    EXPECT_EQ(withoutSource.historyDayCount, 0);
}

TEST(MinuteTrendLayers, LayeredChartDrawsTheSameFramesAndHeadThroughItsLayers)
{
    auto source = MakeSource(FlatMinutes(30, 10.0));
    AddHistoryDays(*source, 4);
    MinuteTrendProbe plain;
    MinuteTrendProbe layered(4, VornQtGDIColor(13, 14, 20, 255), false, true);
    ASSERT_EQ(plain.frameLayer, nullptr);
    ASSERT_NE(layered.frameLayer, nullptr);
    EXPECT_NE(qobject_cast<VornQtUIComponentMinuteTrendFrameLayer*>(layered.frameLayer), nullptr);
    EXPECT_NE(qobject_cast<VornQtUIComponentMinuteTrendContentLayer*>(layered.contentLayer), nullptr);
    EXPECT_NE(qobject_cast<VornQtUIComponentMinuteTrendCrossLineLayer*>(layered.crossLineLayer), nullptr);
    // Stacked in creation order: the cross line on top.
    const QObjectList children = layered.children();
    // Qt draws later siblings above earlier ones, so a smaller index means lower in the stack.
    EXPECT_LT(children.indexOf(layered.frameLayer), children.indexOf(layered.crossLineLayer));

    for (MinuteTrendProbe* chart : {&plain, &layered}) {
        Show(*chart, 620, 370);
        chart->SetDataSource(source.get());
        chart->SetMultiDayHistoryDayCount(2);
        Paint(*chart);
    }
    EXPECT_EQ(layered.frameLayer->geometry(), QRect(0, 0, 620, 370));
    EXPECT_EQ(layered.contentLayer->geometry(), QRect(0, 0, 620, 370));
    EXPECT_EQ(layered.crossLineLayer->geometry(), QRect(0, 0, 620, 370));
    EXPECT_EQ(PixelProbe::CountDifferent(Grab(plain), Grab(layered), 0), 0);

    // The cross line and its panel come from the top layer.
    for (MinuteTrendProbe* chart : {&plain, &layered}) {
        // With two history days shown, slot 200 lies in the first of them, and y 100 is inside the
        // price pane.
        const QPointF point(chart->firstSlotX + 200 * chart->slotStep, 100);
        QMouseEvent move(QEvent::MouseMove, point, chart->mapToGlobal(point.toPoint()), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(chart, &move);
        Paint(*chart);
        // Without this check two pictures that both lack the cross line would match and the
        // comparison below would pass.
        ASSERT_TRUE(chart->hoverActive);
    }
    EXPECT_EQ(PixelProbe::CountDifferent(Grab(plain), Grab(layered), 0), 0);

    // The owner's head drawing starts after the minute's head texts in both.
    for (MinuteTrendProbe* chart : {&plain, &layered}) {
        // Read inside the signal, because that is the moment an owner uses the position; it must
        // already include the head texts drawn by then.
        double ownerLeft = 0;
        const QMetaObject::Connection connection = QObject::connect(
            chart, &VornQtUIComponentBase::Signal_Vorn_UIComponent_Customized_Additional_Draw,
            [&](VornQtGDIPainter&, VornQtGDIRect) { ownerLeft = chart->GetHeadCustomizedDrawLeft(); });
        Paint(*chart);
        // The lambda holds references to locals of this loop pass, and the layered chart is
        // painted again later, so the connection must end here.
        QObject::disconnect(connection);
        const double nameEnd = 65 + chart->appearance.head.nameText.font.GetStringWidth("浦发银行", VornQtGDITextEncodedUtf8) + 10;
        EXPECT_GT(ownerLeft, nameEnd + 100) << (chart == &layered ? "layered" : "plain");
    }

    // A resize reaches every layer.
    layered.resize(500, 300);
    Paint(layered);
    EXPECT_EQ(layered.contentLayer->geometry(), QRect(0, 0, 500, 300));
}

// Allows no differing pixel between drawing straight to the widget and drawing through a scene,
// with history shown in both.
TEST(MinuteTrendLayout, SceneModeDrawsLikeWidgetMode)
{
    auto source = MakeSource(FlatMinutes(30, 10.0));
    AddHistoryDays(*source, 4);
    auto widget = ChartOn(source.get(), 620, 370, false);
    auto scene = ChartOn(source.get(), 620, 370, true);
    widget->SetMultiDayHistoryDayCount(2);
    scene->SetMultiDayHistoryDayCount(2);
    Paint(*widget);
    EXPECT_LE(PixelProbe::CountDifferent(Grab(*widget), Grab(*scene), 0), 0);
}

TEST(MinuteTrendLayout, WithoutSourceOnlyFrames)
{
    MinuteTrendProbe chart;
    Show(chart, 620, 370);
    Paint(chart);
    const QImage image = Grab(chart);
    EXPECT_EQ(PixelProbe::At(image, 300, 30), QColor(39, 39, 39));
    int headInk = 0;
    // Stops just above the frame's top border at row 30, so that only head texts could add to the
    // count.
    for (int y = 0; y < 29; ++y)
        for (int x = 0; x < 620; ++x)
            headInk += PixelProbe::At(image, x, y) != QColor(13, 14, 20);
    EXPECT_EQ(headInk, 0);

    // A source that goes away leaves frames only, and no stale minutes.
    auto source = MakeSource(FlatMinutes(30, 10.0));
    chart.SetDataSource(source.get());
    Paint(chart);
    ASSERT_EQ(chart.currentItems.size(), 30u);
    // Destroys the source while the chart is still attached, with no call to tell it. The next
    // paint has to notice this and drop its copy of the 30 minutes.
    source.reset();
    Paint(chart);
    EXPECT_TRUE(chart.currentItems.empty());
}
