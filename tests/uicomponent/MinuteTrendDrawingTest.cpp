/*
 * Checks what the minute chart draws, in its axes, plot, head and multi-day view, against
 * positions worked out from the chart's own frames and price scale. In scene mode the drawing is
 * read back item by item through Texts, Lines and Paths; several tests then paint a plain widget
 * from the same source and look for the colours in its pixels. SceneChart does the usual setup,
 * and PriceY turns a price into the height at which it should appear. Both scales and frames
 * follow from the source, so the chart must hold its data before an expected position is computed.
 */
#include "MachineZone.h"
#include "MinuteTrendFixture.h"
#include "PixelProbe.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace MinuteFixture;

namespace {

constexpr double Tolerance = 1e-6;
// Drawn items are told apart by these colours, and the comparisons are exact, so a change of a
// default colour in the chart has to be repeated here.
const QColor PriceBlue(128, 202, 255);
const QColor AverageYellow(249, 191, 90);
const QColor Red(252, 68, 48);
const QColor Green(0, 255, 0);
const QColor FlatWhite(247, 251, 255);
const QColor Grid(39, 39, 39);
const QColor LatestGrey(68, 72, 77);
const QColor CostPink(232, 113, 219);

// A scene-mode chart (its drawing can be read back item by item) on the source.
std::unique_ptr<MinuteTrendProbe> SceneChart(VornQtUIComponentMinuteTrendDataSource* source, int width = 620,
                                             int height = 370, int maxDays = 4)
{
    // Unlike a plain widget, a scene-mode chart is read back without an explicit paint: showing it
    // and setting the source is enough. maxDays is the upper limit for the history days a test may
    // then ask for.
    auto chart = std::make_unique<MinuteTrendProbe>(maxDays, VornQtGDIColor(13, 14, 20, 255), true);
    Show(*chart, width, height);
    chart->SetDataSource(source);
    return chart;
}

double CentreX(const DrawnText& text)
{
    return text.rect.GetLeft() + text.rect.GetWidth() / 2;
}

// Uses the chart's current axis limits, so it has to be called again after a change of data or
// layout.
double PriceY(const MinuteTrendProbe& chart, double price)
{
    return chart.priceFrame.CalculatePositionY(price, chart.axisMaxPrice, chart.axisMinPrice);
}

// Whether a pixel of the colour lies within one pixel of the point.
bool InkNear(const QImage& image, double x, double y, const QColor& color)
{
    // Nine pixels are tried, so a one-pixel line that was rounded to the neighbouring row or
    // column is still found. floor keeps the rounding the same on both sides of zero, where a bare
    // cast would cut toward it.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (PixelProbe::At(image, static_cast<int>(std::floor(x)) + dx, static_cast<int>(std::floor(y)) + dy)
                == color)
                return true;
    return false;
}

// The vertical lines drawn at an x (a volume bar or a separator).
std::vector<DrawnLine> VerticalLinesAt(const std::vector<DrawnLine>& lines, double x)
{
    std::vector<DrawnLine> found;
    // Both ends must share the x, which leaves out slanted lines, and differing heights leave out
    // a line of no length.
    for (const DrawnLine& line : lines)
        if (std::abs(line.line.x1() - x) < Tolerance && std::abs(line.line.x2() - x) < Tolerance
            && line.line.y1() != line.line.y2())
            found.push_back(line);
    return found;
}

} // namespace

TEST(MinuteTrendTimeAxis, PeriodBoundariesSitAtTheirCumulativeMinutes)
{
    struct Label
    {
        const char* text;
        double centre; // from the frame's inner left
    };
    struct Case
    {
        const char* name;
        std::vector<long long> sessions;
        int width; // inner width = width - 122
        std::vector<Label> boundaries;
        const char* first;
        const char* last;
    };
    // A boundary's centre is the minutes traded before it times the pixels per minute. 500 px over
    // 240 minutes puts 120 minutes at 250. 450 px over 225 minutes is 2 px each, so 75 and 135
    // minutes fall at 150 and 270. In the night case 330 + 75 = 405 minutes fill 405 px, so the
    // boundary is at 330, and the session end 2630 is shown as 02:30.
    const Case cases[] = {
        {"two sessions, inner width 500", {930, 1130, 1300, 1500}, 622, {{"11:30/13:00", 250}}, "09:30", "15:00"},
        {"three sessions, inner width 450", {900, 1015, 1030, 1130, 1330, 1500}, 572,
         {{"10:15/10:30", 150}, {"11:30/13:30", 270}}, "09:00", "15:00"},
        {"night session across midnight", {2100, 2630, 900, 1015}, 527, {{"02:30/09:00", 330 * 405.0 / 405}},
         "21:00", "10:15"},
    };
    for (const Case& c : cases) {
        auto source = MakeSource(FlatMinutes(10, 10.0));
        source->staticData.tradeTimeList = c.sessions;
        auto chart = SceneChart(source.get(), c.width, 370);
        const std::vector<DrawnText> texts = Texts(*chart);
        const VornQtGDIFrameElement& base = chart->volumeFrame;
        const double innerLeft = base.innerRect.GetLeft();
        for (const Label& label : c.boundaries) {
            const DrawnText* text = FindText(texts, label.text);
            ASSERT_NE(text, nullptr) << c.name << " " << label.text;
            EXPECT_NEAR(CentreX(*text), innerLeft + label.centre, Tolerance) << c.name << " " << label.text;
            EXPECT_NEAR(text->rect.GetTop(), base.outerRect.GetBottom(), Tolerance) << c.name;
            EXPECT_NEAR(text->rect.GetHeight(), 20, Tolerance) << c.name;
        }
        const DrawnText* first = FindText(texts, c.first);
        const DrawnText* last = FindText(texts, c.last);
        ASSERT_TRUE(first && last) << c.name;
        // The outer labels are centred on the edges of the frame's rect, while the boundaries
        // above are measured from its inner rect.
        EXPECT_NEAR(CentreX(*first), base.rect.GetLeft(), Tolerance) << c.name;
        EXPECT_NEAR(CentreX(*last), base.rect.GetRight(), Tolerance) << c.name;
    }
}

TEST(MinuteTrendTimeAxis, MultiDayShowsDatesDayLabelsAndSeparators)
{
    auto source = MakeSource(FlatMinutes(60, 10.0));
    AddHistoryDays(*source, 4);
    auto chart = SceneChart(source.get());
    // Four history days are held but two are asked for, so with the current day there are three
    // columns, and the older two days must not appear.
    chart->SetMultiDayHistoryDayCount(2);
    const std::vector<DrawnText> texts = Texts(*chart);

    const VornQtGDIFrameElement& volume = chart->volumeFrame;
    const double column = volume.rect.GetWidth() / 3;
    const char* dates[] = {"2024-03-06", "2024-03-07", "2024-03-08"};
    for (int i = 0; i < 3; ++i) {
        const DrawnText* date = FindText(texts, dates[i]);
        ASSERT_NE(date, nullptr) << dates[i];
        EXPECT_NEAR(date->rect.GetLeft(), volume.rect.GetLeft() + i * column, Tolerance) << dates[i];
        EXPECT_NEAR(date->rect.GetTop(), volume.outerRect.GetBottom(), Tolerance) << dates[i];
    }
    // The day's first session time stands for the whole set of them.
    EXPECT_EQ(FindText(texts, "09:30"), nullptr) << "no session times in multi-day";

    const VornQtGDIFrameElement& price = chart->priceFrame;
    const DrawnText* older = FindText(texts, "前二天");
    const DrawnText* newer = FindText(texts, "前一天");
    ASSERT_TRUE(older && newer);
    EXPECT_NEAR(older->rect.GetLeft(), price.rect.GetLeft(), Tolerance);
    EXPECT_NEAR(newer->rect.GetLeft(), price.rect.GetLeft() + price.rect.GetWidth() / 3, Tolerance);
    EXPECT_NEAR(older->rect.GetTop(), price.innerRect.GetTop(), Tolerance);
    EXPECT_EQ(older->alignment, Qt::AlignLeft | Qt::AlignTop);

    // Six columns per frame: dotted halves, and three solid separators from the inner left.
    const std::vector<DrawnLine> lines = Lines(*chart);
    for (const VornQtGDIFrameElement* frame : {&price, &volume}) {
        const VornQtGDIRect& inner = frame->innerRect;
        const double day = inner.GetWidth() / 3;
        for (int i = 0; i < 3; ++i) {
            int solid = 0;
            // Dotted grid lines and volume bars can stand at the same x, so style and colour pick
            // the separator. It is expected to run from the pane's bottom up to its top, in that
            // order of its ends.
            for (const DrawnLine& line : VerticalLinesAt(lines, inner.GetLeft() + i * day))
                solid += line.style == Qt::SolidLine && line.color == Grid
                    && std::abs(line.line.y1() - inner.GetBottom()) < Tolerance
                    && std::abs(line.line.y2() - inner.GetTop()) < Tolerance;
            EXPECT_EQ(solid, 1) << "separator " << i;
        }
        EXPECT_EQ(frame->appearance.columnCount, 6u);
    }
    // Six columns have five inner borders, in two frames: 10. Dotted lines of any direction are
    // counted, so a dotted horizontal line would fail this too.
    int dotted = 0;
    for (const DrawnLine& line : lines)
        dotted += line.style == Qt::DotLine;
    EXPECT_EQ(dotted, 2 * 5);
}

// The fixture's days (local midnights) moved to the same dates and clock times in `zone`.
void MoveDaysTo(VornQtUIComponentMinuteTrendDataSource& source, const QTimeZone& zone)
{
    // The old midnight is read in the machine's current zone, which is where the fixture's days
    // were made. This therefore has to run before a test switches the machine to another zone, or
    // the date could come out a day off.
    const auto moved = [&zone](long long day) {
        return QDateTime(QDateTime::fromSecsSinceEpoch(day).date(), QTime(0, 0), zone).toSecsSinceEpoch();
    };
    for (auto* items : {&source.minuteData.currentItems, &source.minuteData.historyItems})
        for (VornQtUIComponentInstrumentMinuteDataItem& item : *items) {
            // Taken before tradingDay is replaced, because it is the distance from the old
            // midnight. Added to the new midnight it gives the same clock time in the market's
            // zone.
            const long long clock = item.time - item.tradingDay;
            item.tradingDay = moved(item.tradingDay);
            item.time = item.tradingDay + clock;
        }
    source.dynamicData.tradingDay = moved(source.dynamicData.tradingDay);
    source.staticData.timeZone = zone;
}

// A market's days are labelled with its own dates, and its minutes with its own clock, on a
// machine in any zone: New York's 8 March is not the 7th in Los Angeles nor Hong Kong's the 7th.
TEST(MinuteTrendTimeAxis, DatesAndTimesAreTheMarketsWhateverTheMachinesZone)
{
    for (const char* market : {"America/New_York", "Asia/Hong_Kong"}) {
        auto source = MakeSource(FlatMinutes(60, 10.0));
        AddHistoryDays(*source, 4);
        // Done once for each market and outside the machine loop, while the machine still has the
        // zone the fixture used.
        MoveDaysTo(*source, QTimeZone(market));
        for (const char* machine : {"America/Los_Angeles", "UTC", "Asia/Hong_Kong"}) {
            SCOPED_TRACE(std::string(market) + " on " + machine);
            // Set before the chart is built, so that layout, labels and cross line are all made
            // under this zone. The object lives for one pass of the loop.
            MachineZone zone(machine);
            auto chart = SceneChart(source.get());
            chart->SetMultiDayHistoryDayCount(2);
            const std::vector<DrawnText> texts = Texts(*chart);
            for (const char* date : {"2024-03-06", "2024-03-07", "2024-03-08"})
                EXPECT_NE(FindText(texts, date), nullptr) << date;
            // Of the four history days the two newest are in view, so the 5th would show up only
            // if a date had slipped back by a day.
            EXPECT_EQ(FindText(texts, "2024-03-05"), nullptr);

            // The cross line over the day's 21st minute shows 09:50 on its label and panel.
            auto oneDay = SceneChart(source.get());
            const QPointF at(oneDay->firstSlotX + 20 * oneDay->slotStep, oneDay->priceFrame.innerRect.GetTop() + 60);
            QMouseEvent move(QEvent::MouseMove, at, oneDay->mapToGlobal(at.toPoint()), Qt::NoButton, Qt::NoButton,
                             Qt::NoModifier);
            QCoreApplication::sendEvent(oneDay.get(), &move);
            const std::vector<DrawnText> crossed = Texts(*oneDay);
            EXPECT_NE(FindText(crossed, "09:50"), nullptr) << "time label";
            EXPECT_NE(FindText(crossed, "2024-03-08 09:50"), nullptr) << "detail panel";
        }
    }
}

TEST(MinuteTrendTimeAxis, DayCountsBeyondNineHaveNoNumeral)
{
    auto source = MakeSource(FlatMinutes(60, 10.0));
    AddHistoryDays(*source, 10);
    // The default limit of 4 days would not let ten be shown, so the limit is raised to 10.
    auto chart = SceneChart(source.get(), 900, 370, 10);
    chart->SetMultiDayHistoryDayCount(10);
    const std::vector<DrawnText> texts = Texts(*chart);
    // The tenth day back has no numeral, so its label is the bare pair of characters without one
    // in between, while the ninth and the first keep theirs.
    const DrawnText* oldest = FindText(texts, "前");
    ASSERT_NE(oldest, nullptr);
    EXPECT_EQ(oldest->text, "前天");
    EXPECT_NE(FindText(texts, "前九天"), nullptr);
    EXPECT_NE(FindText(texts, "前一天"), nullptr);
}

TEST(MinuteTrendPlot, PriceAndAverageLinesPassThroughTheSlots)
{
    std::vector<MinuteSpec> minutes;
    // (n * 7) % 23 jumps between 0 and 22, so the prices lie between 9.90 and 10.12 and no two
    // neighbours are equal: a point drawn at the wrong slot also gets the wrong height. Minute 17,
    // for example, gives 119 % 23 = 4 and so 9.94.
    for (int n = 0; n < 50; ++n)
        minutes.push_back({10.0 + 0.01 * ((n * 7) % 23) - 0.1, 100 + n * 10});
    auto source = MakeSource(minutes);
    auto chart = SceneChart(source.get());
    const std::vector<DrawnPath> paths = Paths(*chart);
    const DrawnPath* price = nullptr;
    const DrawnPath* average = nullptr;
    for (const DrawnPath& path : paths) {
        if (path.stroke == PriceBlue)
            price = &path;
        if (path.stroke == AverageYellow)
            average = &path;
    }
    ASSERT_TRUE(price && average);
    // One path element for each minute: the starting point and 49 line ends. Element n is
    // therefore minute n.
    ASSERT_EQ(price->path.elementCount(), 50);
    std::vector<VornQtUIComponentInstrumentMinuteDataItem> items(source->minuteData.currentItems.begin(),
                                                                 source->minuteData.currentItems.end());
    for (int n : {0, 17, 49}) {
        const double x = chart->firstSlotX + n * chart->slotStep;
        EXPECT_NEAR(price->path.elementAt(n).x, x, Tolerance) << n;
        EXPECT_NEAR(price->path.elementAt(n).y, PriceY(*chart, items[n].price), Tolerance) << n;
        // The average is the item's own, from its amount and volume; the 10.0 would matter only
        // for a minute without them.
        EXPECT_NEAR(average->path.elementAt(n).y, PriceY(*chart, items[n].GetAveragePrice(10.0)), Tolerance) << n;
    }

    // The same points on the painted widget (area fill off, so the line keeps its colour).
    MinuteTrendProbe widget;
    widget.appearance.infoArea.showAreaFill = false;
    Show(widget, 620, 370);
    widget.SetDataSource(source.get());
    Paint(widget);
    const QImage image = Grab(widget);
    // Inner minutes: at the ends the average line and the latest-price line cover the price line.
    for (int n : {10, 17, 30, 40}) {
        const double x = widget.firstSlotX + n * widget.slotStep;
        EXPECT_TRUE(InkNear(image, x, PriceY(widget, items[n].price), PriceBlue)) << n;
    }
}

// The day's first minute is drawn while it forms: it has traded, so its volume bar stands and
// its price runs across its slot, in the scene and on the painted widget.
TEST(MinuteTrendPlot, TheFormingFirstMinuteIsDrawn)
{
    auto source = MakeSource({{10.05, 25500}});
    auto chart = SceneChart(source.get());
    ASSERT_EQ(chart->shownSlotCount, 1);
    // Only the first slot holds data, so one vertical line is expected there. It is red because
    // 10.05 is above the reference of 10.00.
    const std::vector<DrawnLine> bars = VerticalLinesAt(Lines(*chart), chart->firstSlotX);
    ASSERT_EQ(bars.size(), 1u) << "the minute's volume bar";
    EXPECT_EQ(bars[0].color, Red);
    const DrawnPath* price = nullptr;
    const std::vector<DrawnPath> paths = Paths(*chart);
    for (const DrawnPath& path : paths)
        if (path.stroke == PriceBlue)
            price = &path;
    ASSERT_NE(price, nullptr) << "the minute's price";
    // One point alone would draw nothing, so the line has two at the same height, one slot step
    // apart.
    ASSERT_EQ(price->path.elementCount(), 2);
    EXPECT_NEAR(price->path.elementAt(0).x, chart->firstSlotX, Tolerance);
    EXPECT_NEAR(price->path.elementAt(1).x, chart->firstSlotX + chart->slotStep, Tolerance);
    for (int k = 0; k < 2; ++k)
        EXPECT_NEAR(price->path.elementAt(k).y, PriceY(*chart, 10.05), Tolerance);

    MinuteTrendProbe widget;
    Show(widget, 620, 370);
    widget.SetDataSource(source.get());
    Paint(widget);
    // 3 px above the pane's bottom lies inside the bar and clear of the frame's edge, even with
    // the one pixel that InkNear allows.
    EXPECT_TRUE(InkNear(Grab(widget), widget.firstSlotX, widget.volumeFrame.innerRect.GetBottom() - 3, Red));
}

TEST(MinuteTrendPlot, AreaIsClosedAlongThePaneBottomWithTheGradientUpToTheDayHigh)
{
    auto source = MakeSource({{10.1}, {10.2}, {10.05}});
    // Higher than the highest minute, 10.2, so the gradient's end shows whether the day's high or
    // the highest plotted price was used.
    source->dynamicData.highestPrice = 10.3;
    auto chart = SceneChart(source.get());
    const DrawnPath* area = nullptr;
    // area points into this list, which is why the list is kept in a variable.
    const std::vector<DrawnPath> paths = Paths(*chart);
    for (const DrawnPath& path : paths)
        if (path.fill.gradient())
            area = &path;
    ASSERT_NE(area, nullptr);
    const double bottom = chart->priceFrame.innerRect.GetBottom();
    const int n = area->path.elementCount();
    // Three points along the prices, then the pane's bottom under the last minute and under the
    // first. Without those two corners the fill would be cut off along a straight line between the
    // first and last price.
    ASSERT_EQ(n, 5);
    EXPECT_NEAR(area->path.elementAt(3).x, chart->firstSlotX + 2 * chart->slotStep, Tolerance);
    EXPECT_NEAR(area->path.elementAt(3).y, bottom, Tolerance);
    EXPECT_NEAR(area->path.elementAt(4).x, chart->firstSlotX, Tolerance);
    EXPECT_NEAR(area->path.elementAt(4).y, bottom, Tolerance);
    const auto* gradient = static_cast<const QLinearGradient*>(area->fill.gradient());
    EXPECT_NEAR(gradient->start().y(), bottom, Tolerance);
    EXPECT_NEAR(gradient->finalStop().y(), PriceY(*chart, 10.3), Tolerance);
}

TEST(MinuteTrendPlot, VolumeBarsTakeTheColourOfTheMoveFromThePreviousMinute)
{
    // Against the reference 10.00 first, then against the minute before.
    auto source = MakeSource({{10.10}, {10.05}, {10.05}, {10.20}, {10.199}, {9.90}, {9.90, 0}});
    auto chart = SceneChart(source.get());
    const std::vector<DrawnLine> lines = Lines(*chart);
    // 10.10 is above the reference, 10.05 falls, the second 10.05 is level and 10.20 rises. 10.199
    // is 0.001 below the minute before and still counts as level, so the comparison has a small
    // tolerance. 9.90 falls. The seventh minute has volume 0 and is checked separately below.
    const QColor expected[] = {Red, Green, FlatWhite, Red, FlatWhite, Green};
    const double bottom = chart->volumeFrame.innerRect.GetBottom();
    for (int n = 0; n < 6; ++n) {
        std::vector<DrawnLine> bars = VerticalLinesAt(lines, chart->firstSlotX + n * chart->slotStep);
        ASSERT_EQ(bars.size(), 1u) << n;
        EXPECT_EQ(bars[0].color, expected[n]) << n;
        EXPECT_NEAR(bars[0].line.y1(), bottom, Tolerance) << n;
        EXPECT_NEAR(bars[0].line.y2(), chart->volumeFrame.innerRect.GetTop(), Tolerance) << "all bars are the maximum";
    }
    EXPECT_TRUE(VerticalLinesAt(lines, chart->firstSlotX + 6 * chart->slotStep).empty()) << "no volume, no bar";

    // The painted bar of the first minute is red down to the pane's bottom.
    MinuteTrendProbe widget;
    Show(widget, 620, 370);
    widget.SetDataSource(source.get());
    Paint(widget);
    // bottom was taken from the scene chart; it fits here because both charts have the same size,
    // appearance and data.
    EXPECT_TRUE(InkNear(Grab(widget), widget.firstSlotX, bottom - 3, Red));
}

TEST(MinuteTrendPlot, ThinBarsKeepOnePixelAndTheFirstCurrentBarFollowsTheLastHistoryMinute)
{
    auto source = MakeSource({{10.30, 100000}, {10.40, 1}});
    // The history day has just two minutes and takes slots 0 and 1. Against the reference of 10.00
    // the first current minute, at 10.30, would be red; green shows that it was compared with
    // 10.50.
    AppendDay(source->minuteData.historyItems, 7, {{10.6}, {10.5}});
    auto chart = SceneChart(source.get(), 620, 370, 1);
    chart->SetMultiDayHistoryDayCount(1);
    const std::vector<DrawnLine> lines = Lines(*chart);
    const double bottom = chart->volumeFrame.innerRect.GetBottom();
    // Slot 2 is the first current minute: 10.30 after the last history minute's 10.50.
    std::vector<DrawnLine> first = VerticalLinesAt(lines, chart->firstSlotX + 2 * chart->slotStep);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].color, Green);
    std::vector<DrawnLine> thin = VerticalLinesAt(lines, chart->firstSlotX + 3 * chart->slotStep);
    ASSERT_EQ(thin.size(), 1u);
    EXPECT_EQ(thin[0].color, Red);
    // A volume of 1 against a maximum of 100000 comes to far less than a pixel, yet the bar ends
    // one pixel above the bottom.
    EXPECT_NEAR(thin[0].line.y2(), bottom - 1, Tolerance);
}

TEST(MinuteTrendPlot, LatestPriceLineAndItsBoxedLabels)
{
    auto source = MakeSource({{10.1}, {10.3}, {10.2}});
    auto chart = SceneChart(source.get());
    const double y = PriceY(*chart, 10.2);
    const std::vector<DrawnLine> latest = LinesOf(Lines(*chart), LatestGrey);
    ASSERT_EQ(latest.size(), 1u);
    EXPECT_NEAR(latest[0].line.y1(), y, Tolerance);
    EXPECT_NEAR(latest[0].line.y2(), y, Tolerance);
    EXPECT_NEAR(latest[0].line.x1(), chart->priceFrame.innerRect.GetLeft(), Tolerance);
    EXPECT_NEAR(latest[0].line.x2(), chart->priceFrame.innerRect.GetRight(), Tolerance);
    EXPECT_EQ(latest[0].style, Qt::DashLine);

    const std::vector<DrawnText> texts = Texts(*chart);
    // The axis shows 10.20 once as a label and once in the latest-price box.
    const DrawnText* boxed = nullptr;
    // The axis values are right-aligned and the box's text is centred, so the alignment tells them
    // apart.
    for (const DrawnText& text : texts)
        if (text.text == "10.20" && text.alignment == Qt::AlignCenter)
            boxed = &text;
    ASSERT_NE(boxed, nullptr);
    EXPECT_NEAR(boxed->rect.GetTop() + boxed->rect.GetHeight() / 2, y, Tolerance);
    EXPECT_NEAR(boxed->rect.GetLeft(), 0, Tolerance);
    EXPECT_NEAR(boxed->rect.GetWidth(), 65, Tolerance);
    // 10.2 on the reference of 10.00.
    const DrawnText* percent = FindText(texts, "2.00%");
    ASSERT_NE(percent, nullptr);

    // Painted: the dashed line's row carries its grey.
    MinuteTrendProbe widget;
    Show(widget, 620, 370);
    widget.SetDataSource(source.get());
    Paint(widget);
    const QImage image = Grab(widget);
    int grey = 0;
    // The line is dashed, so only part of the 490 columns is grey; more than 200 is enough to tell
    // it from single grey pixels.
    for (int x = 70; x < 560; ++x)
        grey += InkNear(image, x, y, LatestGrey);
    EXPECT_GT(grey, 200);
}

TEST(MinuteTrendPlot, LabelBoxThatWouldLeaveTheChartMovesToThePaneTop)
{
    auto source = MakeSource({{10.1}, {10.3}});
    source->dynamicData.latestPrice = 10.3; // the top of the scale
    auto chart = std::make_unique<MinuteTrendProbe>(4, VornQtGDIColor(13, 14, 20, 255), true);
    // With no head the price pane starts at the top of the chart. A box centred on the top of the
    // scale would then reach above the chart, which is the case wanted here. It is set before
    // Show, so the first layout already uses it.
    chart->appearance.headHeight = 0;
    Show(*chart, 620, 370);
    chart->SetDataSource(source.get());
    const std::vector<DrawnText> texts = Texts(*chart);
    int boxed = 0;
    for (const DrawnText& text : texts) {
        // Centred alignment leaves out the axis values, which may show the same numbers; the price
        // box and the percent box remain.
        if (text.alignment == Qt::AlignCenter && (text.text == "10.30" || text.text == "3.00%")) {
            EXPECT_NEAR(text.rect.GetTop(), chart->priceFrame.outerRect.GetTop(), Tolerance) << text.text;
            ++boxed;
        }
    }
    EXPECT_EQ(boxed, 2);
}

TEST(MinuteTrendPlot, PositionCostLineOnlyWhenHeldAndInView)
{
    struct Case
    {
        const char* name;
        bool has;
        double cost;
        bool drawn;
    };
    // The highest price, 10.2, puts the scale at 9.8 to 10.2 around the reference. The top itself
    // still counts as in view, while 10.25 does not.
    const Case cases[] = {
        {"no position", false, 10.05, false},
        {"cost in view", true, 10.05, true},
        {"cost at the scale's top", true, 10.2, true},
        {"cost above the scale", true, 10.25, false},
        {"cost not a number", true, std::nan(""), false},
    };
    for (const Case& c : cases) {
        auto source = MakeSource({{10.1}, {10.2}});
        source->hasPositionCost = c.has;
        source->positionCost = c.cost;
        auto chart = SceneChart(source.get());
        const std::vector<DrawnLine> cost = LinesOf(Lines(*chart), CostPink);
        ASSERT_EQ(cost.size(), c.drawn ? 1u : 0u) << c.name;
        if (c.drawn) {
            EXPECT_NEAR(cost[0].line.y1(), PriceY(*chart, c.cost), Tolerance) << c.name;
            bool labelled = false;
            for (const DrawnText& text : Texts(*chart))
                labelled |= text.color == VornQtGDIColor(232, 113, 219, 255);
            EXPECT_TRUE(labelled) << c.name;
        }

        // Painted, the cost's row is pink across the pane only when the line is drawn.
        MinuteTrendProbe widget;
        Show(widget, 620, 370);
        widget.SetDataSource(source.get());
        Paint(widget);
        const QImage image = Grab(widget);
        // A NaN has no height, so the row of 10.05, where the other cases would have their line,
        // is searched instead.
        const double y = std::isnan(c.cost) ? PriceY(widget, 10.05) : PriceY(widget, c.cost);
        int pink = 0;
        for (int x = 100; x < 500; ++x)
            pink += InkNear(image, x, y, CostPink);
        // Of the 400 columns tried, more than 300 must be pink for the line to count as drawn, so
        // a label or a stray pixel is not mistaken for it.
        EXPECT_EQ(pink > 300, c.drawn) << c.name << " " << pink;
    }
}

TEST(MinuteTrendAxes, PriceAndPercentRowsAroundTheReference)
{
    auto source = MakeSource({{10.1}, {10.4}, {9.8}});
    source->dynamicData.latestPrice = 9.8;
    auto chart = SceneChart(source.get());
    // The rows alone: the latest price's tags, which leave out the rows under them, are
    // TheLatestPriceTagsLeaveOutTheValuesTheyCover's.
    chart->appearance.infoArea.showLatestPriceLabel = false;
    chart->appearance.infoArea.showLatestPercentLabel = false;
    chart->UpdateUI(false);
    // 10.4 is the farthest from the reference, at 0.4, while 9.8 is just 0.2 away. The scale is
    // even about the reference, so it runs from 9.6 to 10.4, and its nine rows are 0.1 or 1%
    // apart.
    ASSERT_NEAR(chart->axisMaxPrice, 10.4, Tolerance);
    const std::vector<DrawnText> texts = Texts(*chart);
    struct Row
    {
        const char* price;
        const char* percent;
        VornQtGDIColor color;
    };
    const VornQtGDIColor rise(252, 68, 48, 255), flat(165, 166, 166, 255), fall(0, 255, 0, 255);
    const Row rows[] = {{"10.40", "4.00%", rise}, {"10.30", "3.00%", rise}, {"10.20", "2.00%", rise},
                        {"10.10", "1.00%", rise}, {"10.00", "0.00%", flat}, {"9.90", "-1.00%", fall},
                        {"9.80", "-2.00%", fall}, {"9.70", "-3.00%", fall}, {"9.60", "-4.00%", fall}};
    const VornQtGDIRect& inner = chart->priceFrame.innerRect;
    for (int i = 0; i < 9; ++i) {
        const DrawnText* price = FindText(texts, rows[i].price);
        const DrawnText* percent = FindText(texts, rows[i].percent);
        ASSERT_TRUE(price && percent) << rows[i].price;
        EXPECT_EQ(price->color, rows[i].color) << rows[i].price;
        EXPECT_EQ(percent->color, rows[i].color) << rows[i].percent;
        EXPECT_NEAR(price->rect.GetLeft(), 0, Tolerance);
        EXPECT_NEAR(percent->rect.GetLeft(), chart->priceFrame.outerRect.GetRight(), Tolerance);
        // The first and last rows are checked for text, colour and side but not for height; the
        // seven between them are centred on eighths of the pane.
        if (i > 0 && i < 8) {
            const double y = inner.GetTop() + i * inner.GetHeight() / 8;
            EXPECT_NEAR(price->rect.GetTop() + price->rect.GetHeight() / 2, y, Tolerance) << rows[i].price;
            EXPECT_EQ(price->alignment, Qt::AlignRight | Qt::AlignVCenter);
        }
    }
}

// The latest price's tags stand over the axis values they would cover: those are left out
// rather than shown half under the tags.
TEST(MinuteTrendAxes, TheLatestPriceTagsLeaveOutTheValuesTheyCover)
{
    auto source = MakeSource({{10.1}, {10.4}, {9.8}});
    source->dynamicData.latestPrice = 9.8;
    auto chart = SceneChart(source.get());
    const std::vector<DrawnText> texts = Texts(*chart);
    // Without the omission each of these would be drawn twice, as the axis row and as the tag of
    // the latest price, which here falls exactly on a row.
    for (const char* covered : {"9.80", "-2.00%"}) {
        int n = 0;
        for (const DrawnText& t : texts)
            n += t.text == covered;
        EXPECT_EQ(n, 1) << covered << ": the tag alone";
    }
    for (const char* uncovered : {"10.00", "0.00%", "9.60", "-4.00%"})
        EXPECT_TRUE(FindText(texts, uncovered)) << uncovered;
}

TEST(MinuteTrendAxes, VolumeRowsStepInWholeUnits)
{
    struct Case
    {
        const char* name;
        long long maxVolume;
        std::vector<std::string> labels; // top, then rows 1..3
    };
    // The step is a whole quarter of the maximum, taken away from the top row by row. 3400 gives
    // steps of 850. 10003 / 4 is cut to 2500, so the rows are 7503, 5003 and 2503, and the
    // remainder of 3 stays in the lowest. The top of 10003 is shown in units of ten thousand.
    const Case cases[] = {
        {"divisible", 3400, {"3400", "2550", "1700", "850"}},
        {"integer step", 10003, {"1.00万", "7503", "5003", "2503"}},
        {"no volume", 0, {"0", "0", "0", "0"}},
    };
    for (const Case& c : cases) {
        auto source = MakeSource({{10.0, c.maxVolume}, {10.1, 0}});
        auto chart = SceneChart(source.get());
        EXPECT_EQ(chart->maxMinuteVolume, c.maxVolume) << c.name;
        const VornQtGDIRect& outer = chart->volumeFrame.outerRect;
        std::vector<std::string> seen;
        // The axis column starts at x 0 and its values have this grey. The 10 px of slack admit
        // the top value, whose rect may begin above the frame.
        for (const DrawnText& text : Texts(*chart))
            if (text.rect.GetLeft() == 0 && text.rect.GetTop() >= outer.GetTop() - 10
                && text.rect.GetTop() < outer.GetBottom() && text.color == VornQtGDIColor(165, 166, 166, 255))
                seen.push_back(text.text);
        EXPECT_EQ(seen, c.labels) << c.name;
        if (c.maxVolume == 0) {
            EXPECT_TRUE(LinesOf(Lines(*chart), Red).empty() && LinesOf(Lines(*chart), FlatWhite).empty()) << c.name;
        }
    }
}

TEST(MinuteTrendHead, LatestMinuteTextsFollowTheName)
{
    auto source = MakeSource({{10.1, 100}, {10.3, 300}});
    auto chart = SceneChart(source.get());
    const std::vector<DrawnText> texts = Texts(*chart);
    const DrawnText* price = FindText(texts, "最新价:");
    const DrawnText* average = FindText(texts, "均价:");
    ASSERT_TRUE(price && average);
    EXPECT_EQ(price->text, "最新价:10.30");
    // The average is weighted by volume: (10.1 * 100 + 10.3 * 300) / 400 = 10.25. The plain mean
    // of the two prices would be 10.20.
    EXPECT_EQ(average->text, "均价:10.25");
    const auto& head = chart->appearance.head;
    // The name starts after the 65 px axis column, and its width comes from the head's own font,
    // so the expected positions hold whatever font the machine provides.
    const double nameEnd = 65 + head.nameText.font.GetStringWidth("浦发银行", VornQtGDITextEncodedUtf8) + 10;
    EXPECT_NEAR(price->rect.GetLeft(), nameEnd + 20, Tolerance);
    EXPECT_NEAR(average->rect.GetLeft(), price->rect.GetRight() + 15, Tolerance);
    // The end of the last built-in head text is where a caller's own head drawing may begin.
    EXPECT_NEAR(chart->GetHeadCustomizedDrawLeft(), average->rect.GetRight(), Tolerance);
    const DrawnText* volume = FindText(texts, "成交量：");
    ASSERT_NE(volume, nullptr);
    EXPECT_EQ(volume->text, "成交量：300");
    EXPECT_NEAR(volume->rect.GetTop(), chart->volumeFrame.outerRect.GetTop() - 20, Tolerance);

    // Redrawn again and again, the texts stay where they are.
    chart->UpdateUI(false);
    chart->UpdateUI(false);
    const auto redrawn = Texts(*chart);
    const DrawnText* latest = FindText(redrawn, "最新价:");
    ASSERT_NE(latest, nullptr);
    EXPECT_NEAR(latest->rect.GetLeft(), nameEnd + 20, Tolerance);

    chart->appearance.showHead = false;
    chart->UpdateUI(false);
    const auto hidden = Texts(*chart);
    EXPECT_EQ(FindText(hidden, "最新价:"), nullptr) << "a hidden head shows none of its texts";
}

TEST(MinuteTrendPlot, VolumePaneAloneStillShowsItsBars)
{
    auto source = MakeSource({{10.1}, {10.0}, {10.2}});
    auto chart = std::make_unique<MinuteTrendProbe>(4, VornQtGDIColor(13, 14, 20, 255), true);
    // Set before the chart is shown and fed, so the price pane is absent from the first layout on.
    chart->appearance.showPriceArea = false;
    Show(*chart, 620, 370);
    chart->SetDataSource(source.get());
    const std::vector<DrawnLine> lines = Lines(*chart);
    // The bars keep the colours of the price moves although the prices are not drawn: 10.1 is
    // above the reference, 10.0 below 10.1, and 10.2 above 10.0.
    EXPECT_EQ(LinesOf(lines, Red).size(), 2u);
    EXPECT_EQ(LinesOf(lines, Green).size(), 1u);
    for (const DrawnPath& path : Paths(*chart))
        EXPECT_NE(path.stroke, PriceBlue);
}

// Before the open the day has no minute yet: the chart still stands on the snapshot, with
// its price and percent axes about the previous close, the session times and the latest
// price's line at the previous close; the multi-day view asks for and shows earlier days.
TEST(MinuteTrendPlot, ADayWithoutMinutesShowsItsAxesReferenceLineAndEarlierDays)
{
    auto source = MakeSource({});
    ASSERT_TRUE(source->IsValid());
    auto chart = SceneChart(source.get());
    {
        const std::vector<DrawnText> texts = Texts(*chart);
        // With no price to stretch it, the scale spans 1% to either side of the previous close of
        // 10.00, hence 9.90 and 10.10.
        for (const char* text : {"10.10", "9.90", "1.00%", "-1.00%", "09:30", "15:00", "11:30/13:00"})
            EXPECT_NE(FindText(texts, text), nullptr) << text;
        const std::vector<DrawnLine> latest = LinesOf(Lines(*chart), LatestGrey);
        ASSERT_EQ(latest.size(), 1u);
        EXPECT_NEAR(latest[0].line.y1(), PriceY(*chart, 10.0), Tolerance);
        EXPECT_NEAR(PriceY(*chart, 10.0), chart->priceFrame.innerRect.GetTop() + chart->priceFrame.innerRect.GetHeight() / 2,
                    Tolerance)
            << "the previous close in the middle";
    }

    // The spy is connected before the day count is raised, or a request sent at once would be
    // missed. The events are then processed in case the request is queued, and more than one
    // request is accepted.
    QSignalSpy earlier(chart.get(), &VornQtUIComponentMinuteTrend::Signal_Vorn_UIComponent_MinuteTrend_GetEarlierHisMin);
    chart->IncreaseMultiDayHistoryDayCount();
    QCoreApplication::processEvents();
    EXPECT_GE(earlier.count(), 1) << "earlier days are asked for";
    AddHistoryDays(*source, 1, 10.05);
    // The source was changed from outside, so it is set again to make the chart derive its days
    // anew.
    chart->SetDataSource(source.get());
    QCoreApplication::processEvents();
    const std::vector<DrawnText> texts = Texts(*chart);
    // The label counts the days held and not the calendar: the 4th is the day before the 8th here,
    // because no day between them is in the data.
    EXPECT_NE(FindText(texts, "前一天"), nullptr);
    EXPECT_NE(FindText(texts, "2024-03-04"), nullptr);
    EXPECT_NE(FindText(texts, "2024-03-08"), nullptr);
    // The current day is empty, so the 240 slots are the earlier day's alone.
    EXPECT_EQ(chart->shownSlotCount, 240) << "the earlier day's minutes are drawn";
    int priceLines = 0;
    // Paths of a single element draw no line and are not counted.
    for (const DrawnPath& path : Paths(*chart))
        priceLines += path.stroke == PriceBlue && path.path.elementCount() > 1;
    EXPECT_EQ(priceLines, 1) << "the earlier day's price line";
}
