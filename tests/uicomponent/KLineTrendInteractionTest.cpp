/*
 * Drives the candle chart with synthetic key, wheel and mouse events and checks the state that
 * results: zoom level, scroll offset, cross position, selection and emitted signals. A test builds
 * a bar source, gets a shown and painted chart from the helper, sends events through the small
 * wrappers and reads the probe's fields. Painting is part of the protocol, because the view window
 * is worked out again and the pending key step is released when the chart repaints. The chart
 * reads from the source through a raw pointer, so the tests declare the source first and it is
 * destroyed last.
 */
#include "KLineTrendFixture.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace KLineFixture;

namespace {

// 620 x 370: 69 slots of 5 + 3 pixels at the default level, the first centred at 68.5.
std::unique_ptr<KLineTrendProbe> Chart(VornQtUIComponentKLineTrendDataSource* source, bool useGraphics = false)
{
    // The chart is returned already laid out: it gets its size, then its source, then a first
    // paint. Tests rely on that paint, since they read pane rectangles and bar positions straight
    // away. The source stays with the caller and must outlive the chart.
    auto chart = std::make_unique<KLineTrendProbe>(VornQtGDIColor(13, 14, 20, 255), false, useGraphics);
    Show(*chart, 620, 370);
    chart->SetDataSource(source);
    Paint(*chart);
    return chart;
}

// Sends one key click and normally repaints, because an arrow step stays pending until the next
// paint. Passing false for paint leaves the step pending, which is how the dropped second key is
// tested.
void Key(KLineTrendProbe& chart, Qt::Key key, bool paint = true)
{
    QTest::keyClick(&chart, key);
    if (paint)
        Paint(chart);
}

// Puts the delta in the vertical angle and leaves the pixel delta empty, so the chart has to work
// from angle units, where 120 is one notch. It does not paint; callers that read the repaint
// counter depend on that.
void Wheel(QWidget& widget, QPointF position, int delta)
{
    QWheelEvent event(position, QPointF(widget.mapToGlobal(position.toPoint())), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&widget, &event);
}

// Sends the press without a paint, so a test can look at the dragging or selecting flag exactly as
// the press left it.
void Press(KLineTrendProbe& chart, QPointF at)
{
    Mouse(chart, QEvent::MouseButtonPress, at);
}

// The left button is passed as held down, which is what tells a drag from a plain hover move. The
// paint afterwards brings the view window up to date before the checks.
void DragTo(KLineTrendProbe& chart, QPointF at)
{
    Mouse(chart, QEvent::MouseMove, at, Qt::LeftButton);
    Paint(chart);
}

void Release(KLineTrendProbe& chart, QPointF at)
{
    Mouse(chart, QEvent::MouseButtonRelease, at);
    Paint(chart);
}

// Keyboard focus needs an active window, so activation is awaited before the focus is set. The
// assertions return from this helper alone: the calling test goes on after a failure here,
// although the failure is recorded.
void Focus(KLineTrendProbe& chart)
{
    chart.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&chart));
    chart.setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(chart.hasFocus());
}

} // namespace

TEST(KLineTrendInteraction, ZoomKeysWalkTheLevelTable)
{
    // Each row starts on a new chart at level 12 and presses its keys in order, with a paint after
    // each key. The key counts exceed the distance to the limit where a limit is tested: ten ups
    // for the eight levels from 12 to 20, fourteen downs for the twelve levels to 0.
    struct Case
    {
        const char* name;
        int bars;
        std::vector<Qt::Key> keys;
        int level;
    };
    const Case cases[] = {
        {"up to the widest level and no further", 300, std::vector<Qt::Key>(10, Qt::Key_Up), 20},
        {"down to the narrowest level", 5000, std::vector<Qt::Key>(14, Qt::Key_Down), 0},
        // Level 6 (one pixel, no gap) shows all 300 bars: below the default, zooming out stops there.
        {"down stops once every bar shows", 300, std::vector<Qt::Key>(12, Qt::Key_Down), 6},
        {"all bars fit at the default: down stays", 30, {Qt::Key_Down}, 12},
        {"above the default down zooms out though all fit", 30, {Qt::Key_Up, Qt::Key_Up, Qt::Key_Down}, 13},
    };
    for (const Case& c : cases) {
        auto source = MakeSource(WaveBars(c.bars));
        auto chart = Chart(source.get());
        for (Qt::Key key : c.keys)
            Key(*chart, key);
        EXPECT_EQ(chart->scaleLevel, c.level) << c.name;
        // The level number alone is not enough: the width and merge count the chart draws with
        // must be those of the table row for that level.
        const auto parameter = chart->_GetScaleParamenter(c.level);
        EXPECT_EQ(chart->appearance.kLineArea.candleWidth, parameter.candleWidth) << c.name;
        EXPECT_EQ(chart->appearance.kLineArea.mergeCount, parameter.mergeCount) << c.name;
    }

    auto source = MakeSource(WaveBars(300));
    auto chart = Chart(source.get());
    // With zooming switched off, the same key that moved the level in the table above must leave
    // it at 12.
    chart->zoomEnabled = false;
    Key(*chart, Qt::Key_Up);
    EXPECT_EQ(chart->scaleLevel, 12) << "zoom disabled";
    // An index past either end of the table yields the default width 5 and gap 3, so a bad level
    // cannot read outside the table.
    EXPECT_EQ(chart->_GetScaleParamenter(21).candleWidth, 5) << "out of the table";
    EXPECT_EQ(chart->_GetScaleParamenter(-1).candleGap, 3) << "out of the table";
}

TEST(KLineTrendInteraction, FreeWidthZoomMovesTwoPixelsWithinItsBounds)
{
    auto source = MakeSource(WaveBars(300));
    auto chart = Chart(source.get());
    // In this mode a key changes the width itself by 2 pixels: one press takes 5 to 7, and 37
    // presses in all reach 79. The remaining presses of the 41 must change nothing.
    chart->freeWidthMode = true;
    Key(*chart, Qt::Key_Up);
    EXPECT_EQ(chart->appearance.kLineArea.candleWidth, 7);
    for (int i = 0; i < 40; ++i)
        Key(*chart, Qt::Key_Up);
    EXPECT_EQ(chart->appearance.kLineArea.candleWidth, 79);
    // Going from 79 down to 1 takes 39 steps of 2, so 45 presses run into the lower bound and the
    // width must stay at 1 instead of reaching zero or below.
    for (int i = 0; i < 45; ++i)
        Key(*chart, Qt::Key_Down);
    EXPECT_EQ(chart->appearance.kLineArea.candleWidth, 1);
    EXPECT_EQ(chart->scaleLevel, 12) << "the level table is not used";
    // Zooming keeps the newest bar at the right edge: with a scroll offset of 0, the last of 300
    // bars is still index 299.
    EXPECT_EQ(chart->end, 299);
}

TEST(KLineTrendInteraction, WheelZoomsBySteppedNotchesOnlyWithFocus)
{
    auto source = MakeSource(WaveBars(300));
    auto chart = Chart(source.get());
    const QPointF over = AtBar(*chart, 280);
    // Showing the chart may have given it the focus, so it is taken away explicitly before the
    // wheel is tried without it.
    chart->clearFocus();
    Wheel(*chart, over, 120);
    Paint(*chart);
    EXPECT_EQ(chart->scaleLevel, 12) << "without focus";

    Focus(*chart);
    // The steps run on one chart, so each level builds on the one before. The order also checks
    // the remainder: 60 forward is half a notch, and the following -360 must give three whole
    // levels, 15 to 12. Had the 60 been kept, -300 would give two.
    struct Step
    {
        int delta;
        int level;
    };
    // Two notches at once are two levels; less than a notch is none.
    for (const Step& step : {Step {120, 13}, Step {240, 15}, Step {60, 15}, Step {-360, 12}}) {
        Wheel(*chart, over, step.delta);
        Paint(*chart);
        EXPECT_EQ(chart->scaleLevel, step.level) << step.delta;
    }
    EXPECT_EQ(chart->crossPoint.GetX(), over.x()) << "the cross follows the wheel";

    // The focus is still held here, so the flag alone must stop the zoom.
    chart->wheelZoomEnabled = false;
    Wheel(*chart, over, 120);
    EXPECT_EQ(chart->scaleLevel, 12);
}

// Touchpads and fine wheels send parts of a notch: they add up, one level per 120, and a
// part that makes no whole notch neither zooms nor asks for a repaint.
TEST(KLineTrendInteraction, SmallWheelDeltasAddUpToWholeNotches)
{
    auto source = MakeSource(WaveBars(300));
    auto chart = Chart(source.get());
    const QPointF over = AtBar(*chart, 280);
    Focus(*chart);
    // One row is a burst of deltas, the level after the burst, and whether the chart was repainted
    // during it. The rows share one chart and its stored remainder, so they cannot be reordered.
    struct Turn
    {
        std::vector<int> deltas;
        int level;
        bool repainted;
    };
    // Traced in order: 105 is short of a notch, 15 more makes 120 and level 13. Six times 40 is
    // 240, two levels to 15. Then 16 is stored and dropped by the first -30; three more make -120
    // and level 14. Finally -119 waits, and -1 completes the notch to level 13.
    const Turn turns[] = {
        {{15, 15, 15, 15, 15, 15, 15}, 12, false}, // 105 of 120
        {{15}, 13, true},
        {{40, 40, 40, 40, 40, 40}, 15, true},      // two notches
        {{8, 8}, 15, false},
        {{-30}, 15, false},                        // a turn back drops what was turned forward
        {{-30, -30, -30}, 14, true},
        {{-119}, 14, false},
        {{-1}, 13, true},
    };
    for (const Turn& turn : turns) {
        SCOPED_TRACE(testing::PrintToString(turn.deltas));
        // Taken before the burst so that the comparison below sees repaints caused by this row
        // alone.
        const int redraws = chart->redraws;
        for (int delta : turn.deltas)
            Wheel(*chart, over, delta);
        // Qt posts the repaint a widget asks for through update() to the event queue. Running the
        // queue here lets such a repaint happen before the counter is compared.
        QCoreApplication::processEvents();
        EXPECT_EQ(chart->scaleLevel, turn.level);
        EXPECT_EQ(chart->redraws > redraws, turn.repainted);
    }
}

TEST(KLineTrendInteraction, ArrowKeysStepTheCrossAndScrollAtTheEdges)
{
    // A case gives the bar the cross starts on and the scroll offset, then the bar and offset
    // expected after one key. A step inside the view moves the cross; a step past an edge scrolls
    // by one bar, so the cross stays visible.
    struct Case
    {
        const char* name;
        int bars;
        int scrollOffset;
        long long from;
        Qt::Key key;
        long long crossAfter;
        int scrollAfter;
    };
    // 300 bars: the newest view shows 231 .. 299.
    const Case cases[] = {
        {"left inside the view", 300, 0, 250, Qt::Key_Left, 249, 0},
        {"right inside the view", 300, 0, 250, Qt::Key_Right, 251, 0},
        {"left at the view's first bar scrolls", 300, 0, 231, Qt::Key_Left, 230, 1},
        {"right at the view's last bar scrolls", 300, 5, 294, Qt::Key_Right, 295, 4},
        {"right at the newest bar stays", 300, 0, 299, Qt::Key_Right, 299, 0},
        {"left at the first bar stays", 30, 0, 0, Qt::Key_Left, 0, 0},
    };
    for (const Case& c : cases) {
        auto source = MakeSource(WaveBars(c.bars));
        auto chart = Chart(source.get());
        // Set directly and then painted, so that the view has moved before a bar position is
        // looked up. An offset of 5 puts the last shown bar at 294.
        chart->scrollOffset = c.scrollOffset;
        Paint(*chart);
        // A double click on a candle shows the cross's lines; the pointer then stands on the bar.
        Mouse(*chart, QEvent::MouseButtonDblClick, AtBar(*chart, c.from));
        Mouse(*chart, QEvent::MouseMove, AtBar(*chart, c.from));
        Paint(*chart);
        ASSERT_TRUE(chart->crossLinesVisible) << c.name;
        ASSERT_EQ(chart->crossIndex, c.from) << c.name;
        Key(*chart, c.key);
        EXPECT_EQ(chart->crossIndex, c.crossAfter) << c.name;
        EXPECT_EQ(chart->scrollOffset, c.scrollAfter) << c.name;
        // A step from 231 to the left gives offset 1 and a view of 230 .. 298, so bar 230 has
        // become its first bar.
        EXPECT_TRUE(c.crossAfter >= chart->start && c.crossAfter <= chart->end) << c.name << ": cross in view";
        EXPECT_FALSE(chart->steppedLeft || chart->steppedRight) << c.name << ": cleared by the repaint";
    }

    // A second key before the repaint is dropped; without the cross's lines keys do nothing.
    auto source = MakeSource(WaveBars(300));
    auto chart = Chart(source.get());
    Mouse(*chart, QEvent::MouseButtonDblClick, AtBar(*chart, 260));
    Mouse(*chart, QEvent::MouseMove, AtBar(*chart, 260));
    Paint(*chart);
    // Neither key paints. The first moves the cross from 260 to 259 and marks the step as pending;
    // the second finds it pending and is ignored, otherwise the cross would be on 258.
    Key(*chart, Qt::Key_Left, false);
    Key(*chart, Qt::Key_Left, false);
    EXPECT_EQ(chart->crossIndex, 259);
    Paint(*chart);
    // A second double click switches the lines off again. It lands on bar 260, so a left key that
    // still worked would show up as 259.
    Mouse(*chart, QEvent::MouseButtonDblClick, AtBar(*chart, 260));
    ASSERT_FALSE(chart->crossLinesVisible);
    Key(*chart, Qt::Key_Left);
    EXPECT_EQ(chart->crossIndex, 260);
}

TEST(KLineTrendInteraction, DragScrollsTwoBarsPerCandleWidthAndStopsAtBothEnds)
{
    // 200 bars, 69 in view: the offset runs from 0 to 131.
    auto source = MakeSource(WaveBars(200));
    auto chart = Chart(source.get());
    // Press and move either scroll the chart or select an area, depending on this mode, so it must
    // be set before the press.
    chart->SetMouseOperationMode(KLineMouseOperationMove);
    QSignalSpy earlier(chart.get(), &VornQtUIComponentKLineTrend::Signal_Vorn_UIComponent_KLineTrend_GetEarlierHisKLine);
    // A height well inside the price pane. It stays the same for the whole drag, because leaving
    // the pane ends it.
    const double y = chart->kLineFrame.innerRect.GetTop() + 80;
    struct Step
    {
        double x;
        int offset;
    };
    Press(*chart, QPointF(100, y));
    ASSERT_TRUE(chart->dragging);
    // Each move counts from the position before it, and the fraction of a bar is carried along.
    // From 110 to 113 the parts 0.4, 0.8 and 1.2 add up to one bar, offset 5. From 113 to 500 the
    // move is worth about 154 bars, which is cut at 131, the 200 bars less the 69 in view.
    const Step steps[] = {
        {120, 8},  // 20 px right: 2 * 20 / 5 = 8 bars toward earlier ones
        {110, 4},  // back 10 px: 4 bars toward newer ones
        {111, 4},  // a pixel is less than a bar ...
        {112, 4},
        {113, 5},  // ... but three of them make one (2 * 3 / 5 = 1.2, the rest kept)
        {500, 131}, // far right: the oldest view and no further
        {600, 131},
    };
    for (const Step& step : steps) {
        DragTo(*chart, QPointF(step.x, y));
        EXPECT_EQ(chart->scrollOffset, step.offset) << step.x;
    }
    EXPECT_EQ(chart->start, 0);
    EXPECT_GT(earlier.count(), 0) << "asked for earlier bars while dragging at the start";
    EXPECT_EQ(chart->crossLineOn, false) << "no cross while dragging";
    // Worth 2 * 530 / 5 = 212 bars toward newer ones, more than the 131 available, so the offset
    // must stop at 0 and not turn negative.
    DragTo(*chart, QPointF(70, y)); // 530 px left: back to the newest view
    EXPECT_EQ(chart->scrollOffset, 0);
    DragTo(*chart, QPointF(68, y));
    EXPECT_EQ(chart->scrollOffset, 0);
    Release(*chart, QPointF(68, y));
    EXPECT_FALSE(chart->dragging);

    // Leaving the price pane ends the drag.
    Press(*chart, QPointF(300, y));
    DragTo(*chart, QPointF(300, chart->indexFrame.innerRect.GetTop() + 10));
    EXPECT_FALSE(chart->dragging);

    // In the selection mode a press does not drag.
    chart->SetMouseOperationMode(KLineMouseOperationZoom);
    Press(*chart, QPointF(300, y));
    EXPECT_FALSE(chart->dragging);
}

TEST(KLineTrendInteraction, AreaSelectionOffersTheZoomBoxWhichZoomsToTheBars)
{
    auto source = MakeSource(WaveBars(300));
    auto chart = Chart(source.get(), true);
    // The three spies are created before the first press and live through the whole test, so their
    // counts are running totals across the selections that follow.
    QSignalSpy finished(chart.get(), &VornQtUIComponentKLineTrend::Signal_Vorn_UIComponent_KLineTrend_Frame_Selection_Finish);
    QSignalSpy cancelled(chart.get(), &VornQtUIComponentKLineTrend::Signal_Vorn_UIComponent_KLineTrend_Frame_Selection_Cancle);
    QSignalSpy zoomed(chart.get(), &VornQtUIComponentKLineTrend::Signal_Vorn_UIComponent_KLineTrend_ZoomIn);

    // Right to left: the indices come out ordered. Corners snap to slot centres.
    const QPointF from = AtBar(*chart, 260, 100) + QPointF(1.5, 0);
    const QPointF to = AtBar(*chart, 240, 40);
    Press(*chart, from);
    ASSERT_TRUE(chart->selecting);
    DragTo(*chart, to);
    EXPECT_EQ(chart->selectionEndPoint.GetX(), to.x());
    Release(*chart, to);
    ASSERT_EQ(finished.count(), 1);
    const auto info = finished.at(0).at(0).value<VornQtUIComponentKLineTrendFrameSelectionInfo>();
    EXPECT_EQ(info.startIndex, 240);
    EXPECT_EQ(info.endIndex, 260);
    EXPECT_EQ(info.valid, 1);
    EXPECT_EQ(info.rect.GetLeft(), to.x());
    EXPECT_EQ(info.rect.GetRight(), from.x() - 1.5);
    EXPECT_TRUE(chart->selectionFinished);
    // The box hangs 5 pixels right of and below the selection's lower right corner, here the press
    // point, although the drag ended at the upper left.
    EXPECT_EQ(chart->zoomBoxRect.GetLeft(), from.x() - 1.5 + 5);
    EXPECT_EQ(chart->zoomBoxRect.GetTop(), from.y() + 5);
    EXPECT_EQ(chart->zoomBoxRect.GetWidth(), 100);
    EXPECT_EQ(chart->zoomBoxRect.GetHeight(), 26);

    // Hovering lights the box.
    const QPointF box(chart->zoomBoxRect.GetLeft() + 50, chart->zoomBoxRect.GetTop() + 13);
    Mouse(*chart, QEvent::MouseMove, box);
    EXPECT_TRUE(chart->zoomBoxHovered);

    // 21 bars widen the candles to the widest level not wider than 69 * 5 / 21 (+1): 13 pixels.
    Press(*chart, box);
    Release(*chart, box);
    EXPECT_EQ(zoomed.count(), 1);
    EXPECT_FALSE(chart->selectionFinished);
    // 69 * 5 / 21 is 16.4, which is 11 whole pixels wider than 5. That is odd, so one more is
    // added, giving 17.4. Level 15 is 19 pixels wide and too wide, which leaves level 14.
    EXPECT_EQ(chart->scaleLevel, 14);
    EXPECT_EQ(chart->end, 260);
    EXPECT_LE(chart->start, 240);
    EXPECT_EQ(cancelled.count(), 0);

    // Another selection; a press away from its box cancels it.
    Press(*chart, AtBar(*chart, 235, 30));
    DragTo(*chart, AtBar(*chart, 245, 90));
    Release(*chart, AtBar(*chart, 245, 90));
    ASSERT_EQ(finished.count(), 2);
    // Bar 230 lies left of the selection, while its box stands to the right, so this press misses
    // the box. It must count as a cancel and not as a zoom.
    Press(*chart, AtBar(*chart, 230, 150));
    Release(*chart, AtBar(*chart, 230, 150));
    EXPECT_EQ(cancelled.count(), 1);
    EXPECT_FALSE(chart->selectionFinished);
    EXPECT_EQ(zoomed.count(), 1);

    // A release at the press point (no area) and one in the same row are dropped silently.
    for (const QPointF& end : {AtBar(*chart, 240, 50), AtBar(*chart, 250, 50)}) {
        Press(*chart, AtBar(*chart, 240, 50));
        Release(*chart, end);
        EXPECT_FALSE(chart->selecting);
        EXPECT_FALSE(chart->selectionFinished);
    }
    EXPECT_EQ(finished.count(), 2);
    EXPECT_EQ(cancelled.count(), 1);

    // Leaving the price pane while selecting drops the selection.
    Press(*chart, AtBar(*chart, 240, 50));
    DragTo(*chart, QPointF(AtBar(*chart, 250).x(), chart->indexFrame.innerRect.GetTop() + 5));
    EXPECT_FALSE(chart->selecting);
    // The release comes back inside the price pane. It must not complete the selection that was
    // dropped on the way, so the finish count stays at 2.
    Release(*chart, AtBar(*chart, 250, 50));
    EXPECT_EQ(finished.count(), 2);
}

TEST(KLineTrendInteraction, ZoomBoxNearTheBottomRightCornerStaysInside)
{
    auto source = MakeSource(WaveBars(300));
    auto chart = Chart(source.get());
    chart->appearance.showIndexPane = false; // the price pane reaches down to the bottom margin
    // The layout follows the changed pane setting when the chart paints, so this has to come
    // before the inner rectangle is used.
    Paint(*chart);
    const VornQtGDIRect& inner = chart->kLineFrame.innerRect;
    Press(*chart, QPointF(inner.GetRight() - 60, inner.GetBottom() - 60));
    // Two pixels inside the corner. The usual offset of 5 plus the box's 100 by 26 pixels would
    // run past the widget, so the box is moved back until it touches the right and bottom edges,
    // with its width unchanged.
    const QPointF corner(inner.GetRight() - 2, inner.GetBottom() - 2);
    DragTo(*chart, corner);
    Release(*chart, corner);
    ASSERT_TRUE(chart->selectionFinished);
    EXPECT_EQ(chart->zoomBoxRect.GetRight(), 620);
    EXPECT_EQ(chart->zoomBoxRect.GetBottom(), 370);
    EXPECT_EQ(chart->zoomBoxRect.GetWidth(), 100);
}

TEST(KLineTrendInteraction, HoveringADividendMarkTellsItsDayOnce)
{
    auto source = MakeSource(WaveBars(300));
    // The flag is set before the source is handed over, because the chart draws from its own copy
    // of the bars.
    std::next(source->kLineData.items.begin(), 280)->hasDividend = true;
    auto chart = std::make_unique<KLineTrendProbe>();
    QPixmap mark(10, 10);
    mark.fill(Qt::yellow);
    // Image and size go in before the first paint, since the paint is what records the mark's
    // rectangle in the map, keyed by trading day.
    chart->dividendImage = mark;
    chart->dividendImageWidth = 10;
    Show(*chart, 620, 370);
    chart->SetDataSource(source.get());
    Paint(*chart);
    ASSERT_EQ(chart->dividendMarks.size(), 1u);
    const VornQtGDIRect rect = chart->dividendMarks.at(Day(280)).rect;

    QSignalSpy rights(chart.get(), &VornQtUIComponentKLineTrend::Signal_Vorn_UIComponent_KLineTrend_ShowRightsEvent);
    // Both moves fall inside the 10 pixel mark. The signal is sent on entering it, so the second
    // move must add nothing.
    Mouse(*chart, QEvent::MouseMove, QPointF(rect.GetLeft() + 3, rect.GetTop() + 3));
    Mouse(*chart, QEvent::MouseMove, QPointF(rect.GetLeft() + 6, rect.GetTop() + 5));
    ASSERT_EQ(rights.count(), 1);
    EXPECT_EQ(rights.at(0).at(0).toPoint(), QPoint(static_cast<int>(rect.GetLeft()), static_cast<int>(rect.GetTop())));
    EXPECT_EQ(rights.at(0).at(1).toLongLong(), Day(280));
    EXPECT_EQ(chart->hoveredDividendKey, Day(280));

    // Leaving the mark sends one signal with the point (0, 0) and the key -1; a further move
    // outside is silent again.
    Mouse(*chart, QEvent::MouseMove, QPointF(rect.GetLeft() - 30, rect.GetTop() - 30));
    Mouse(*chart, QEvent::MouseMove, QPointF(rect.GetLeft() - 40, rect.GetTop() - 30));
    ASSERT_EQ(rights.count(), 2);
    EXPECT_EQ(rights.at(1).at(0).toPoint(), QPoint(0, 0));
    EXPECT_EQ(rights.at(1).at(1).toLongLong(), -1);
}

TEST(KLineTrendInteraction, EnterTakesTheFocusAndLeaveDropsFocusCrossAndHover)
{
    auto source = MakeSource(WaveBars(300));
    auto chart = Chart(source.get());
    chart->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(chart.get()));
    chart->clearFocus();
    // The enter event is built by hand, so the result does not depend on where the real pointer
    // is.
    QEnterEvent enter(QPointF(300, 100), QPointF(300, 100), chart->mapToGlobal(QPoint(300, 100)));
    QApplication::sendEvent(chart.get(), &enter);
    EXPECT_TRUE(chart->hasFocus());
    Mouse(*chart, QEvent::MouseMove, AtBar(*chart, 270));
    EXPECT_TRUE(chart->pointerOnPane);
    EXPECT_TRUE(chart->crossLineOn);

    QSignalSpy rights(chart.get(), &VornQtUIComponentKLineTrend::Signal_Vorn_UIComponent_KLineTrend_ShowRightsEvent);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(chart.get(), &leave);
    EXPECT_FALSE(chart->hasFocus());
    EXPECT_FALSE(chart->pointerOnPane);
    EXPECT_FALSE(chart->crossLineOn);
    // Leaving the widget tells listeners that no mark is hovered, using the key -1, so that
    // anything they show for a mark can be closed.
    ASSERT_EQ(rights.count(), 1);
    EXPECT_EQ(rights.at(0).at(1).toLongLong(), -1);
}

TEST(KLineTrendInteraction, PointerRepaintsReadNoBars)
{
    auto source = MakeSource(WaveBars(300));
    auto chart = Chart(source.get());
    // Counters read after the first paint, which has already copied the bars and computed the
    // indicators. Dragging, hovering and zooming must work from that copy, so neither counter may
    // move.
    const int unpackings = chart->unpackings;
    const int passes = chart->computePasses;
    chart->SetMouseOperationMode(KLineMouseOperationMove);
    Press(*chart, AtBar(*chart, 250));
    DragTo(*chart, AtBar(*chart, 260));
    Release(*chart, AtBar(*chart, 260));
    Mouse(*chart, QEvent::MouseMove, AtBar(*chart, 270));
    Paint(*chart);
    Key(*chart, Qt::Key_Up);
    Key(*chart, Qt::Key_Down);
    EXPECT_EQ(chart->unpackings, unpackings);
    EXPECT_EQ(chart->computePasses, passes);
}
