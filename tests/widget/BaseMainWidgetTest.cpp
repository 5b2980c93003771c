#include "FrameTestSupport.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

namespace {

using WidgetTest::DoubleClick;
using WidgetTest::Drag;
using WidgetTest::MoveCursor;
using WidgetTest::Press;
using WidgetTest::Release;
using WidgetTest::TestFrame;

const QRect kNormal(100, 100, 400, 300);

// A shown frame at kNormal, minimum size 200 x 150.
class BaseMainWidgetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame.setGeometry(kNormal);
        frame.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
        ASSERT_EQ(frame.geometry(), kNormal);
    }

    // A point of the window in global coordinates.
    QPoint At(int x, int y) const { return frame.geometry().topLeft() + QPoint(x, y); }

    static QRect Available() { return QGuiApplication::primaryScreen()->availableGeometry(); }

    TestFrame frame;
};

TEST_F(BaseMainWidgetTest, IsAFramelessWindowThatTracksTheMouse)
{
    EXPECT_TRUE(frame.isWindow());
    EXPECT_EQ(frame.windowFlags() & ~Qt::WindowType_Mask,
              Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(frame.hasMouseTracking());
    EXPECT_FALSE(frame.IsMaximized());
    EXPECT_EQ(frame.GetResizeRegion(), ResizeRegion_None);
}

struct HoverCase
{
    QPoint pos;
    int region;
    Qt::CursorShape cursor;
};

TEST_F(BaseMainWidgetTest, HoveringNamesTheEdgeOrCornerAndSetsItsCursor)
{
    const HoverCase cases[] = {
        {{200, 150}, ResizeRegion_None, Qt::ArrowCursor},
        {{1, 150}, ResizeRegion_Left, Qt::SizeHorCursor},
        {{3, 150}, ResizeRegion_Left, Qt::SizeHorCursor},
        {{4, 150}, ResizeRegion_None, Qt::ArrowCursor},
        {{397, 150}, ResizeRegion_Right, Qt::SizeHorCursor},
        {{396, 150}, ResizeRegion_None, Qt::ArrowCursor},
        {{200, 2}, ResizeRegion_Top, Qt::SizeVerCursor},
        {{200, 298}, ResizeRegion_Bottom, Qt::SizeVerCursor},
        {{1, 1}, ResizeRegion_TopLeft, Qt::SizeFDiagCursor},
        {{398, 298}, ResizeRegion_BottomRight, Qt::SizeFDiagCursor},
        {{398, 1}, ResizeRegion_TopRight, Qt::SizeBDiagCursor},
        {{1, 298}, ResizeRegion_BottomLeft, Qt::SizeBDiagCursor},
        {{200, 15}, ResizeRegion_None, Qt::ArrowCursor},
    };
    for (const HoverCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.pos));
        MoveCursor(&frame, At(c.pos.x(), c.pos.y()));
        EXPECT_EQ(frame.GetResizeRegion(), c.region);
        EXPECT_EQ(frame.cursor().shape(), c.cursor);
    }
}

TEST_F(BaseMainWidgetTest, LeftButtonDragsByTheTitleStripAsFarAsTheCursorTravels)
{
    // Within the drag distance the window stays; beyond it, it follows the cursor.
    const int slack = QApplication::startDragDistance();
    MoveCursor(&frame, At(200, 10));
    Press(&frame, At(200, 10));
    MoveCursor(&frame, At(200 + slack, 10));
    EXPECT_EQ(frame.pos(), kNormal.topLeft());
    MoveCursor(&frame, At(200 + slack, 10) + QPoint(30, 15));
    EXPECT_EQ(frame.pos(), kNormal.topLeft() + QPoint(slack + 30, 15));
    Release(&frame, At(200, 10));
    const QPoint dropped = frame.pos();

    // After the release the cursor moves alone.
    MoveCursor(&frame, At(250, 12));
    EXPECT_EQ(frame.pos(), dropped);

    // The right button, or a press below the title strip, moves nothing.
    Drag(&frame, At(200, 10), {{30, 30}}, Qt::RightButton);
    Drag(&frame, At(200, 100), {{30, 30}});
    EXPECT_EQ(frame.pos(), dropped);
}

TEST_F(BaseMainWidgetTest, AWindowAtTheScreensOriginDragsAFewPixels)
{
    frame.move(0, 0);
    MoveCursor(&frame, At(200, 10));
    Press(&frame, At(200, 10));
    MoveCursor(&frame, At(200, 10) + QPoint(30, 0));
    EXPECT_EQ(frame.pos(), QPoint(30, 0));
    // Back to 4 px from where the drag started: the window follows, although its
    // top-left is now closer to the origin than the drag distance.
    MoveCursor(&frame, QPoint(204, 10));
    EXPECT_EQ(frame.pos(), QPoint(4, 0));
    Release(&frame, QPoint(204, 10));
}

struct ResizeCase
{
    const char* name;
    QPoint press;  // window coordinates, within the edge band
    QPoint travel;
    QRect expected;
};

TEST_F(BaseMainWidgetTest, EdgesAndCornersResizeWithinTheMinimumSize)
{
    // The dragged edge lands on the cursor; the other edges stay. Below the minimum size
    // (200 x 150) the dragged edge stops there and the opposite edge does not move.
    const ResizeCase cases[] = {
        {"right", {398, 150}, {50, 20}, QRect(100, 100, 449, 300)},
        {"left", {1, 150}, {-30, 0}, QRect(71, 100, 429, 300)},
        {"top", {200, 1}, {0, -40}, QRect(100, 61, 400, 339)},
        {"bottom", {200, 298}, {0, 30}, QRect(100, 100, 400, 329)},
        {"top-left", {1, 1}, {-10, -20}, QRect(91, 81, 409, 319)},
        {"bottom-right", {398, 298}, {10, 10}, QRect(100, 100, 409, 309)},
        {"top-right", {398, 1}, {10, -10}, QRect(100, 91, 409, 309)},
        {"bottom-left", {1, 298}, {-10, 10}, QRect(91, 100, 409, 309)},
        {"left below minimum", {1, 150}, {300, 0}, QRect(300, 100, 200, 300)},
        {"right below minimum", {398, 150}, {-300, 0}, QRect(100, 100, 200, 300)},
        {"top below minimum", {200, 1}, {0, 250}, QRect(100, 250, 400, 150)},
        {"bottom below minimum", {200, 298}, {0, -250}, QRect(100, 100, 400, 150)},
        {"top-left across the window", {1, 1}, {600, 600}, QRect(300, 250, 200, 150)},
        {"inside", {200, 150}, {50, 50}, kNormal},
    };
    for (const ResizeCase& c : cases) {
        SCOPED_TRACE(c.name);
        frame.setGeometry(kNormal);
        QGuiApplication::sync();
        Drag(&frame, At(c.press.x(), c.press.y()), {c.travel / 2, c.travel - c.travel / 2});
        QGuiApplication::sync();
        EXPECT_EQ(frame.geometry(), c.expected);
    }
}

TEST_F(BaseMainWidgetTest, TheTitleStripFollowsTheWindowsWidth)
{
    // Widen by 99 px, then drag by a point of the title strip that the window did not
    // have before.
    Drag(&frame, At(398, 150), {{100, 0}});
    ASSERT_EQ(frame.width(), 499);
    EXPECT_TRUE(frame.IsInDragArea(QPoint(480, 10)));
    Drag(&frame, At(480, 10), {{20, 20}});
    EXPECT_EQ(frame.pos(), kNormal.topLeft() + QPoint(20, 20));
    EXPECT_FALSE(frame.IsInDragArea(QPoint(480, 30)));
    EXPECT_FALSE(frame.IsInDragArea(QPoint(0, 10)));
}

TEST_F(BaseMainWidgetTest, DoubleClickOnTheTitleStripMaximizesAndRestoresExactly)
{
    DoubleClick(&frame, At(200, 10));
    EXPECT_TRUE(frame.IsMaximized());
    EXPECT_EQ(frame.geometry(), Available());

    DoubleClick(&frame, At(200, 10));
    EXPECT_FALSE(frame.IsMaximized());
    EXPECT_EQ(frame.geometry(), kNormal);

    // Below the title strip, or on the top edge's band, a double click does nothing.
    MoveCursor(&frame, At(200, 100));
    DoubleClick(&frame, At(200, 100));
    MoveCursor(&frame, At(200, 1));
    DoubleClick(&frame, At(200, 1));
    EXPECT_FALSE(frame.IsMaximized());
    EXPECT_EQ(frame.geometry(), kNormal);

    // The slot toggles the same way.
    frame.OnShowMaximized();
    EXPECT_EQ(frame.geometry(), Available());
    frame.OnShowMaximized();
    EXPECT_EQ(frame.geometry(), kNormal);
}

TEST_F(BaseMainWidgetTest, AMaximizedWindowHasNoResizeEdges)
{
    frame.OnShowMaximized();
    const QRect maximized = frame.geometry();
    const QPoint edges[] = {{1, 300}, {maximized.width() - 2, 300}, {400, maximized.height() - 2}};
    for (const QPoint& edge : edges) {
        SCOPED_TRACE(testing::PrintToString(edge));
        MoveCursor(&frame, At(edge.x(), edge.y()));
        EXPECT_EQ(frame.GetResizeRegion(), ResizeRegion_None);
        EXPECT_EQ(frame.cursor().shape(), Qt::ArrowCursor);
        Drag(&frame, At(edge.x(), edge.y()), {{-40, -40}});
        EXPECT_EQ(frame.geometry(), maximized);
        EXPECT_TRUE(frame.IsMaximized());
    }
}

TEST_F(BaseMainWidgetTest, DraggingAMaximizedWindowRestoresItUnderTheCursor)
{
    frame.OnShowMaximized();
    const QRect maximized = frame.geometry();
    // Pressed at 7/8 of the title strip's width: the restored window keeps that share,
    // so it comes back under the cursor instead of far to its left.
    const QPoint press = maximized.topLeft() + QPoint(maximized.width() * 7 / 8, 10);
    MoveCursor(&frame, press);
    Press(&frame, press);
    const QPoint cursor = press + QPoint(30, 20);
    MoveCursor(&frame, cursor);
    EXPECT_FALSE(frame.IsMaximized());
    EXPECT_EQ(frame.size(), kNormal.size());
    EXPECT_EQ(frame.pos(), cursor - QPoint(kNormal.width() * 7 / 8, 10));
    EXPECT_TRUE(frame.IsInDragArea(frame.mapFromGlobal(cursor)));

    // The drag goes on as a move.
    MoveCursor(&frame, cursor + QPoint(10, 5));
    EXPECT_EQ(frame.pos(), cursor + QPoint(10, 5) - QPoint(kNormal.width() * 7 / 8, 10));
    Release(&frame, cursor + QPoint(10, 5));

    // Maximizing again keeps the geometry it left.
    const QRect moved = frame.geometry();
    frame.OnShowMaximized();
    frame.OnShowMaximized();
    EXPECT_EQ(frame.geometry(), moved);
}

} // namespace
