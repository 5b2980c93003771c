/*
 * Drives the minute chart's cross line with synthetic mouse, key, enter and leave events and
 * checks what follows. The usual path is that MakeSource builds a day of minutes, Chart shows,
 * feeds and paints a probe, AtSlot turns a slot number into a point, and Send delivers an event
 * there. The probe exposes the chart's state, such as crossIndex, hoverActive and crossFixed,
 * which the tests read directly; charts built with useGraphics also let them read back drawn
 * lines, paths and texts. AtSlot reads slot geometry that the chart works out itself, so a chart
 * needs its source and a layout before a point is asked for.
 */
#include "MinuteTrendFixture.h"

#include <QApplication>
#include <QGraphicsView>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace MinuteFixture;

namespace {

constexpr double Tolerance = 1e-6;
const QColor CrossBlue(63, 118, 203);

// A move carries no button; the other types carry the left one, both as the button that caused the
// event and as the buttons held. sendEvent runs the handler before it returns, so a test can read
// the chart's state on its next line. The widget gets the unrounded position, which lets a test
// aim at fractions of a pixel; just the global position is rounded.
void Send(QWidget& widget, QEvent::Type type, QPointF position)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, position, widget.mapToGlobal(position.toPoint()), button, button, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

void Move(QWidget& widget, QPointF position)
{
    Send(widget, QEvent::MouseMove, position);
}

void DoubleClick(QWidget& widget, QPointF position)
{
    Send(widget, QEvent::MouseButtonDblClick, position);
}

void Leave(QWidget& widget)
{
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(&widget, &event);
}

void Enter(QWidget& widget)
{
    QEnterEvent event(QPointF(300, 100), QPointF(300, 100), widget.mapToGlobal(QPoint(300, 100)));
    QApplication::sendEvent(&widget, &event);
}

// A point in the price pane (or the volume pane) at a slot.
QPointF AtSlot(const MinuteTrendProbe& chart, double slot, bool volumePane = false)
{
    // The point lies 60 px below the price pane's top or 10 px below the volume pane's. The slot
    // is not limited to the data, so a test can aim right of the last minute: slot 100 on a chart
    // that holds 60.
    const double y = volumePane ? chart.volumeFrame.innerRect.GetTop() + 10 : chart.priceFrame.innerRect.GetTop() + 60;
    return QPointF(chart.firstSlotX + slot * chart.slotStep, y);
}

// The source goes in before the paint, so the slot geometry and price scale that AtSlot and the
// checks read belong to this data when the chart is returned. The chart is handed a bare pointer
// and the caller keeps the source; the tests declare the source before the chart, so the chart is
// destroyed first.
std::unique_ptr<MinuteTrendProbe> Chart(VornQtUIComponentMinuteTrendDataSource* source, bool useGraphics = false)
{
    auto chart = std::make_unique<MinuteTrendProbe>(4, VornQtGDIColor(13, 14, 20, 255), useGraphics);
    Show(*chart, 620, 370);
    chart->SetDataSource(source);
    Paint(*chart);
    return chart;
}

// Price and volume both grow with the minute number, so a drawn text tells which minute it came
// from: minute 20 has price 10.04 and volume 120, minute 59 has 10.118 and 159.
std::vector<MinuteSpec> RisingMinutes(int count)
{
    std::vector<MinuteSpec> minutes;
    for (int n = 0; n < count; ++n)
        minutes.push_back({10.0 + 0.002 * n, 100 + n});
    return minutes;
}

} // namespace

TEST(MinuteTrendCrossLine, SlotUnderTheMouseIsTruncatedAndLimitedToTheData)
{
    auto source = MakeSource(RisingMinutes(60));
    auto chart = std::make_unique<MinuteTrendProbe>();
    // Slots from x 100 in steps of 2: 478 px of drawing width over 240 minutes.
    chart->appearance.leftAxisWidth = 98.5;
    chart->appearance.rightAxisWidth = 55.5;
    Show(*chart, 635, 370);
    chart->SetDataSource(source.get());
    Paint(*chart);
    ASSERT_NEAR(chart->firstSlotX, 100, Tolerance);
    // 240 minutes have 239 gaps between them, and 478 / 239 = 2.
    ASSERT_NEAR(chart->slotStep, 2, Tolerance);

    struct Case
    {
        double x;
        int slot;
    };
    // The expected slots fit (x - 100) / 2 + 0.5 cut toward zero. 100.99 gives 0.995 and so 0,
    // while 101 gives exactly 1. Left of the first slot the cut shows: 96.9 gives -1.05 and so -1,
    // where rounding down would give -2. 217 gives 59, the last of the 60 minutes, and 560 would
    // give 230 but is held at 59.
    for (const Case& c : {Case {104.9, 2}, Case {100, 0}, Case {100.99, 0}, Case {101, 1}, Case {99, 0}, Case {96.9, -1},
                          Case {217, 59}, Case {560, 59}}) {
        Move(*chart, QPointF(c.x, 100));
        EXPECT_EQ(chart->crossIndex, c.slot) << c.x;
    }
}

TEST(MinuteTrendCrossLine, MouseAndDoubleClickStates)
{
    // One event and the three flags expected right after it. The steps of a sequence run on the
    // same chart, so a row's expectation depends on the rows above it.
    struct Step
    {
        const char* what;
        std::function<void(MinuteTrendProbe&)> act;
        bool hover;
        bool click;
        bool fixed;
    };
    // The returned closure captures slot and pane by copy, because it runs long after this call
    // has ended. The point itself is worked out when the step runs, from the chart passed in,
    // since no chart exists while the table is being built.
    auto move = [](double slot, bool volumePane = false) {
        return [=](MinuteTrendProbe& c) { Move(c, AtSlot(c, slot, volumePane)); };
    };
    auto doubleClick = [](double slot) { return [=](MinuteTrendProbe& c) { DoubleClick(c, AtSlot(c, slot)); }; };
    // x 30 lies in the left axis column, so the point is outside both panes although its height is
    // within the price pane.
    const auto outside = [](MinuteTrendProbe& c) { Move(c, QPointF(30, 100)); };
    const auto leave = [](MinuteTrendProbe& c) { Leave(c); };

    struct Sequence
    {
        const char* name;
        int horizontalMode;
        std::vector<Step> steps;
        // Sequences that leave out this last member get show mode 1; the third one sets 0
        // explicitly.
        int showMode = 1;
    };
    // 60 minutes held: slot 100 lies right of the last one.
    const Sequence sequences[] = {
        {"cross follows the mouse",
         1,
         {{"hover the price pane", move(10), true, true, false},
          {"hover the volume pane", move(12, true), true, true, false},
          {"into the axis column", outside, false, false, false},
          {"back over the day", move(10), true, true, false},
          {"double-click on the day fixes", doubleClick(10), true, false, true},
          {"double-click on the day frees", doubleClick(10), true, false, false},
          {"right of the last minute", move(100), true, true, false},
          {"double-click right of it", doubleClick(100), true, false, true},
          {"and again", doubleClick(100), true, true, false},
          {"double-click outside the panes", [](MinuteTrendProbe& c) { DoubleClick(c, QPointF(30, 100)); }, true,
           true, false},
          {"leave", leave, false, false, false}}},
        {"cross on the minutes only",
         0,
         {{"hover the day", move(10), true, true, false},
          {"right of the last minute", move(100), false, false, false},
          {"double-click right of it shows the last minute", doubleClick(100), false, true, true},
          {"and again hides it", doubleClick(100), false, false, false},
          {"double-click on the day", doubleClick(10), false, false, true},
          {"leave keeps the fixing", leave, false, false, true}}},
        {"show mode 0 has no caller and behaves as 1",
         1,
         {{"hover", move(10), true, true, false},
          {"double-click fixes", doubleClick(10), true, false, true},
          {"moving keeps it fixed", move(11), true, true, true}},
         0},
    };
    // Each sequence starts on a new source and chart, so no hover or fixing carries over from the
    // one before. The modes are set after Chart has painted and before the first event, which is
    // when the handlers first need them.
    for (const Sequence& sequence : sequences) {
        auto source = MakeSource(RisingMinutes(60));
        auto chart = Chart(source.get());
        chart->appearance.crossLine.horizontalMode = sequence.horizontalMode;
        chart->appearance.crossLine.showMode = sequence.showMode;
        for (const Step& step : sequence.steps) {
            step.act(*chart);
            EXPECT_EQ(chart->hoverActive, step.hover) << sequence.name << ": " << step.what;
            EXPECT_EQ(chart->clickActive, step.click) << sequence.name << ": " << step.what;
            EXPECT_EQ(chart->crossFixed, step.fixed) << sequence.name << ": " << step.what;
        }
    }
}

TEST(MinuteTrendCrossLine, MovesDoNothingWithoutSourceOrWithTheCrossOff)
{
    // With no source there are no slots to find, so crossIndex keeps -1.
    MinuteTrendProbe empty;
    Show(empty, 620, 370);
    Move(empty, QPointF(300, 100));
    EXPECT_FALSE(empty.hoverActive);
    EXPECT_EQ(empty.crossIndex, -1);

    auto source = MakeSource(RisingMinutes(60));
    auto chart = Chart(source.get());
    chart->appearance.showCrossLine = false;
    Move(*chart, AtSlot(*chart, 10));
    EXPECT_FALSE(chart->hoverActive);
    EXPECT_EQ(chart->crossIndex, 10) << "the slot is followed all the same";
}

TEST(MinuteTrendCrossLine, ArrowKeysStepOneSlotPerRedrawAndStopAtTheEnds)
{
    auto source = MakeSource(RisingMinutes(60));
    auto chart = Chart(source.get());
    // Hovering selects slot 5 without fixing the cross, which is the state in which the Left key
    // must have no effect.
    Move(*chart, AtSlot(*chart, 5));
    QTest::keyClick(chart.get(), Qt::Key_Left);
    EXPECT_EQ(chart->crossIndex, 5) << "no steps before the cross is fixed";

    DoubleClick(*chart, AtSlot(*chart, 5));
    ASSERT_TRUE(chart->crossFixed);
    QTest::keyClick(chart.get(), Qt::Key_Left);
    EXPECT_EQ(chart->crossIndex, 4);
    EXPECT_TRUE(chart->keyStepLeftPending);
    EXPECT_TRUE(chart->snapToPrice);
    // The first Left went from 5 to 4 and left its step pending. Until a paint clears that flag, a
    // further Left and a Right are both dropped, so the index is still 4 rather than 3 or 5.
    QTest::keyClick(chart.get(), Qt::Key_Left);
    QTest::keyClick(chart.get(), Qt::Key_Right);
    EXPECT_EQ(chart->crossIndex, 4) << "one step until the chart has redrawn";
    Paint(*chart);
    EXPECT_FALSE(chart->keyStepLeftPending);

    // Each key press is followed by a paint, or the next step would be dropped. From 4 the cross
    // walks to 3, 2, 1 and 0 and then stays at 0.
    for (int expected : {3, 2, 1, 0, 0, 0}) {
        QTest::keyClick(chart.get(), Qt::Key_Left);
        Paint(*chart);
        EXPECT_EQ(chart->crossIndex, expected);
    }
    // The move keeps the cross fixed, so the Right keys below still step: 58 goes to 59, the last
    // of 60 minutes, and stays there.
    Move(*chart, AtSlot(*chart, 58));
    EXPECT_FALSE(chart->snapToPrice) << "the mouse takes the cross back";
    for (int expected : {59, 59}) {
        QTest::keyClick(chart.get(), Qt::Key_Right);
        Paint(*chart);
        EXPECT_EQ(chart->crossIndex, expected);
    }

    // Held past the last minute, the first Left leaves the last minute.
    chart->crossIndex = 200;
    // The index 200 is first brought back to the last slot, 59, and the step then leaves 58.
    QTest::keyClick(chart.get(), Qt::Key_Left);
    EXPECT_EQ(chart->crossIndex, 58);
    // Clears the pending step, so that the next Left can be ignored just because the keyboard is
    // switched off.
    Paint(*chart);

    chart->keyboardEnabled = false;
    QTest::keyClick(chart.get(), Qt::Key_Left);
    Paint(*chart);
    EXPECT_EQ(chart->crossIndex, 58);
}

TEST(MinuteTrendCrossLine, UpAndDownChangeTheDayCountWithinItsRange)
{
    struct Case
    {
        const char* name;
        bool multiDay;
        bool dayCountKeys;
        std::vector<int> keys;
        int expected;
    };
    // The limit of 4 is the day maximum that Chart passes to the probe, so the fifth Up changes
    // nothing. At the other end Up, Down, Down goes 1, 0, 0. No paint stands between the keys:
    // unlike the slot steps, day-count steps do not wait for a redraw.
    const Case cases[] = {
        {"up to the maximum", true, true, {Qt::Key_Up, Qt::Key_Up, Qt::Key_Up, Qt::Key_Up, Qt::Key_Up}, 4},
        {"up and down", true, true, {Qt::Key_Up, Qt::Key_Up, Qt::Key_Down}, 1},
        {"down below zero", true, true, {Qt::Key_Up, Qt::Key_Down, Qt::Key_Down}, 0},
        {"day-count keys off", true, false, {Qt::Key_Up, Qt::Key_Up}, 0},
        {"multi-day off", false, true, {Qt::Key_Up}, 0},
    };
    for (const Case& c : cases) {
        auto source = MakeSource(RisingMinutes(60));
        auto chart = Chart(source.get());
        chart->multiDayEnabled = c.multiDay;
        chart->dayCountKeysEnabled = c.dayCountKeys;
        for (int key : c.keys)
            QTest::keyClick(chart.get(), static_cast<Qt::Key>(key));
        EXPECT_EQ(chart->historyDayCount, c.expected) << c.name;
    }
}

TEST(MinuteTrendCrossLine, EnteringTakesTheFocusAndLeavingDropsIt)
{
    auto source = MakeSource(RisingMinutes(60));
    auto chart = Chart(source.get());
    chart->activateWindow();
    // A widget has the focus only while its window is the active one, so the focus checks mean
    // nothing until the window system has activated it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(chart.get()));
    // Activating the window may already have given the chart the focus; clearing it makes sure
    // that the enter event is what brings it.
    chart->clearFocus();
    Enter(*chart);
    EXPECT_TRUE(chart->hasFocus());
    Move(*chart, AtSlot(*chart, 10));
    ASSERT_TRUE(chart->hoverActive);
    Leave(*chart);
    EXPECT_FALSE(chart->hasFocus());
    EXPECT_FALSE(chart->hoverActive);

    chart->focusOnHover = false;
    Enter(*chart);
    EXPECT_FALSE(chart->hasFocus());
}

TEST(MinuteTrendCrossLine, FixedCrossDrawsItsLinesAndTheCrossedMinuteInTheHead)
{
    auto source = MakeSource(RisingMinutes(60));
    auto chart = Chart(source.get(), true);
    Move(*chart, AtSlot(*chart, 20));
    // Hovering only: markers, labels, time, volume text and panel; no lines; the head
    // keeps the last minute.
    std::vector<DrawnLine> cross = LinesOf(Lines(*chart), CrossBlue);
    EXPECT_TRUE(cross.empty());
    int markers = 0;
    // The two stroke colours are those of the price line and the average line at alpha 64. One
    // marker is expected on each line at the crossed minute, which makes 2.
    for (const DrawnPath& path : Paths(*chart))
        markers += path.stroke == QColor(128, 202, 255, 64) || path.stroke == QColor(249, 191, 90, 64);
    EXPECT_EQ(markers, 2);
    std::vector<DrawnText> texts = Texts(*chart);
    // The last minute's 10.118 is shown as 10.12, while the volume text already belongs to the
    // crossed minute: 100 + 20 = 120.
    EXPECT_EQ(FindText(texts, "最新价:")->text, "最新价:10.12");
    EXPECT_EQ(FindText(texts, "成交量：")->text, "成交量：120");
    // Slot 20 is 20 minutes after the 09:30 open.
    EXPECT_NE(FindText(texts, "09:50"), nullptr) << "time label of slot 20";
    EXPECT_NE(FindText(texts, "2024-03-08 09:50"), nullptr) << "detail panel";

    DoubleClick(*chart, AtSlot(*chart, 20));
    ASSERT_TRUE(chart->crossFixed);
    cross = LinesOf(Lines(*chart), CrossBlue);
    ASSERT_EQ(cross.size(), 2u);
    const double x = chart->firstSlotX + 20 * chart->slotStep;
    // The order in which the two lines were added is not relied on: the one whose ends share a y
    // is taken as the horizontal.
    const DrawnLine& horizontal = cross[0].line.y1() == cross[0].line.y2() ? cross[0] : cross[1];
    const DrawnLine& vertical = cross[0].line.y1() == cross[0].line.y2() ? cross[1] : cross[0];
    EXPECT_NEAR(horizontal.line.y1(), AtSlot(*chart, 20).y(), 1e-6) << "the horizontal line follows the mouse";
    // The vertical line stands on the slot's own x, not the mouse's, and runs through both panes
    // from the price pane's top to the volume pane's bottom.
    EXPECT_NEAR(vertical.line.x1(), x, Tolerance);
    EXPECT_NEAR(vertical.line.y1(), chart->priceFrame.innerRect.GetTop(), Tolerance);
    EXPECT_NEAR(vertical.line.y2(), chart->volumeFrame.innerRect.GetBottom(), Tolerance);
    texts = Texts(*chart);
    EXPECT_EQ(FindText(texts, "最新价:")->text, "最新价:10.04");
    EXPECT_EQ(FindText(texts, "成交量：")->text, "成交量：120");

    // A key step puts the horizontal line on the minute's price.
    QTest::keyClick(chart.get(), Qt::Key_Left);
    cross = LinesOf(Lines(*chart), CrossBlue);
    const DrawnLine& snapped = cross[0].line.y1() == cross[0].line.y2() ? cross[0] : cross[1];
    // The step goes from slot 20 to 19, whose price is 10.0 + 0.002 * 19 = 10.038. The y therefore
    // comes from the price scale and no longer from the mouse, which is still 60 px below the
    // pane's top. The head shows this price as 10.04.
    EXPECT_NEAR(snapped.line.y1(),
                chart->priceFrame.CalculatePositionY(10.0 + 0.002 * 19, chart->axisMaxPrice, chart->axisMinPrice),
                Tolerance);
    // FindText returns a pointer into the list it searches, so the list is held in a variable for
    // as long as the pointer is read.
    const auto redrawn = Texts(*chart);
    const DrawnText* latest = FindText(redrawn, "最新价:");
    ASSERT_NE(latest, nullptr);
    EXPECT_EQ(latest->text, "最新价:10.04");
}

TEST(MinuteTrendCrossLine, MouseInTheVolumePaneOmitsTheHorizontalLineAndItsLabels)
{
    auto source = MakeSource(RisingMinutes(60));
    auto chart = Chart(source.get(), true);
    DoubleClick(*chart, AtSlot(*chart, 20, true));
    // The double-click fixes the cross, and the move after it makes the hover active while keeping
    // the fixing; the assertion below needs both.
    Move(*chart, AtSlot(*chart, 20, true));
    ASSERT_TRUE(chart->crossFixed && chart->hoverActive);
    const std::vector<DrawnLine> cross = LinesOf(Lines(*chart), CrossBlue);
    ASSERT_EQ(cross.size(), 1u);
    EXPECT_EQ(cross[0].line.x1(), cross[0].line.x2()) << "only the vertical line";
    int boxedPriceLabels = 0;
    // Boxes drawn in the cross colour are counted whatever they hold. A price label would add to
    // the count, so 1 leaves room for the time label alone.
    for (const DrawnPath& path : Paths(*chart))
        boxedPriceLabels += path.stroke == CrossBlue;
    EXPECT_EQ(boxedPriceLabels, 1) << "only the time label's box";
    const std::vector<DrawnText> texts = Texts(*chart);
    EXPECT_NE(FindText(texts, "09:50"), nullptr);
    EXPECT_NE(FindText(texts, "2024-03-08 09:50"), nullptr);
}

TEST(MinuteTrendCrossLine, TimeLabelStaysInsideTheLowerPane)
{
    auto source = MakeSource(RisingMinutes(240));
    auto chart = Chart(source.get(), true);
    const VornQtGDIRect& base = chart->volumeFrame.innerRect;
    struct Case
    {
        int slot;
        const char* time;
        double left; // < 0: centred on the slot
    };
    // The label is 65 px wide and centred on its slot, so it starts 32.5 px to the left of it. At
    // slot 0 and slot 239 that would reach past the pane, so the label is held against the pane's
    // left or right edge. Slot 239 is 119 minutes after the 13:00 reopening, hence 14:59.
    for (const Case& c : {Case {0, "09:30", base.GetLeft()}, Case {100, "11:10", -1},
                          Case {239, "14:59", base.GetRight() - 65}}) {
        Move(*chart, AtSlot(*chart, c.slot));
        const std::vector<DrawnText> texts = Texts(*chart);
        const DrawnText* label = nullptr;
        // 09:30 is also drawn as the first label of the time axis under the pane. Requiring the
        // text's bottom to be the pane's bottom picks the cross line's label.
        for (const DrawnText& text : texts)
            if (text.text == c.time && text.rect.GetBottom() == base.GetBottom())
                label = &text;
        ASSERT_NE(label, nullptr) << c.slot;
        EXPECT_NEAR(label->rect.GetWidth(), 65, Tolerance) << "as wide as the wider axis column";
        const double x = chart->firstSlotX + c.slot * chart->slotStep;
        EXPECT_NEAR(label->rect.GetLeft(), c.left >= 0 ? c.left : x - 32.5, Tolerance) << c.slot;
    }
}

TEST(MinuteTrendCrossLine, DetailPanelStandsAwayFromTheCross)
{
    struct Case
    {
        const char* name;
        int historyDays;
        int slot;
        bool left;
    };
    // The side depends on the slot's place among all slots in view. One day has 240, so 120 is
    // exactly half and 121 is past it. With a history day there are 480 and half is 240: slot 200
    // still counts as the left half, and slot 300 is minute 60 of the current day.
    const Case cases[] = {
        {"first half", 0, 30, false},
        {"exactly half counts as the left half", 0, 120, false},
        {"just past half", 0, 121, true},
        {"multi-day: history slots count", 1, 200, false},
        {"multi-day: current day", 1, 300, true},
    };
    for (const Case& c : cases) {
        auto source = MakeSource(RisingMinutes(200));
        source->staticData.priceDecimalCount = 3;
        AddHistoryDays(*source, 4);
        auto chart = Chart(source.get(), true);
        chart->SetMultiDayHistoryDayCount(static_cast<unsigned>(c.historyDays));
        Move(*chart, AtSlot(*chart, c.slot));
        // Checked first, so that a wrong slot is reported as such and not as a misplaced panel.
        ASSERT_EQ(chart->crossIndex, c.slot) << c.name;
        const std::vector<DrawnText> texts = Texts(*chart);
        const DrawnText* time = nullptr;
        // The panel's time has 16 characters, as in "2024-03-08 09:50"; the dates on the multi-day
        // axis begin alike but have 10.
        for (const DrawnText& text : texts)
            if (text.text.size() == 16 && text.text.compare(0, 5, "2024-") == 0)
                time = &text;
        ASSERT_NE(time, nullptr) << c.name;
        const VornQtGDIRect& inner = chart->priceFrame.innerRect;
        const double expectedLeft = c.left ? inner.GetLeft() + 5 : inner.GetRight() - 5 - time->rect.GetWidth();
        EXPECT_NEAR(time->rect.GetLeft(), expectedLeft, Tolerance) << c.name;
        EXPECT_NEAR(time->rect.GetTop(), inner.GetTop() + 8, Tolerance) << c.name;
    }
}

TEST(MinuteTrendCrossLine, DetailPanelRows)
{
    // Minute 3 of the day: 10.45 on a 10.00 reference, 12340 traded in it.
    auto source = MakeSource({{10.0, 100}, {10.2, 100}, {10.3, 100}, {10.45, 12340}, {10.4, 100}});
    source->staticData.priceDecimalCount = 3;
    auto chart = Chart(source.get(), true);
    Move(*chart, AtSlot(*chart, 3));
    std::vector<DrawnText> texts = Texts(*chart);
    const DrawnText* time = FindText(texts, "2024-03-08 09:33");
    ASSERT_NE(time, nullptr);
    // The panel's names and values share the left edge of its time line, so that edge and a lower
    // top select them, in drawing order. The average expected for minute 3 covers the day up to
    // it: (1000 + 1020 + 1030 + 128953) / 12640 = 10.443.
    std::vector<std::string> panel;
    for (const DrawnText& text : texts)
        if (text.rect.GetLeft() == time->rect.GetLeft() && text.rect.GetTop() > time->rect.GetTop())
            panel.push_back(text.text);
    const std::vector<std::string> expected = {"价格", "10.450", "均价", "10.443", "涨跌幅", "+4.50%",
                                               "涨跌额", "+0.450", "成交量", "1.234万"};
    EXPECT_EQ(panel, expected);
    EXPECT_EQ(FindText(texts, "10.450")->color, VornQtGDIColor(252, 68, 48, 255));
    EXPECT_EQ(FindText(texts, "1.234万")->color, VornQtGDIColor(244, 244, 245, 255));

    chart->appearance.infoArea.showAverageLine = false;
    chart->UpdateUI(false);
    texts = Texts(*chart);
    // The search covers the head's average text as well as the panel's row, so both must be gone.
    EXPECT_EQ(FindText(texts, "均价"), nullptr);
    EXPECT_NE(FindText(texts, "涨跌幅"), nullptr);
}

TEST(MinuteTrendCrossLine, MouseRepaintsReuseTheDerivedDay)
{
    auto source = MakeSource(RisingMinutes(60));
    auto chart = Chart(source.get());
    // The rising prices end at 10.118, so a chart that read the source again would have to raise
    // this for the appended 12.0, and would hold 61 minutes instead of 60.
    const double top = chart->axisMaxPrice;
    // Changed without telling the chart: a mouse repaint draws the day it derived.
    AppendDay(source->minuteData.currentItems, 8, {{12.0, 1}});
    Move(*chart, AtSlot(*chart, 10));
    Paint(*chart);
    EXPECT_EQ(chart->currentItems.size(), 60u);
    EXPECT_DOUBLE_EQ(chart->axisMaxPrice, top);
}

TEST(MinuteTrendCrossLine, SceneModeAnswersTheMouseOverItsView)
{
    auto source = MakeSource(RisingMinutes(60));
    auto chart = Chart(source.get(), true);
    QList<QGraphicsView*> views = chart->findChildren<QGraphicsView*>();
    ASSERT_EQ(views.size(), 1);
    QWidget* viewport = views[0]->viewport();
    const QPoint point = AtSlot(*chart, 20).toPoint();
    // The chart's own coordinates are sent to the viewport unchanged, which fits only while the
    // view covers the chart from its top left corner. Rounding to whole pixels moves the point by
    // at most half a pixel, less than half of the roughly 2 px slot step, so slot 20 is still hit.
    Send(*viewport, QEvent::MouseMove, point);
    QCoreApplication::processEvents();
    EXPECT_TRUE(chart->hoverActive);
    EXPECT_EQ(chart->crossIndex, 20);
    QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, point);
    QCoreApplication::processEvents();
    EXPECT_TRUE(chart->crossFixed);
    EXPECT_EQ(LinesOf(Lines(*chart), CrossBlue).size(), 2u);
}
