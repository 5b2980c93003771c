/*
 * Checks how CScrollArea sizes its content widget and lays out what is added to it. Resize()
 * compares the requested height with the area's current height, so the area itself is resized
 * first.
 */
#include "CScrollArea.h"
#include "WidgetProbe.h"

#include <QLabel>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace {

TEST(ScrollArea, ResizeLeavesRoomForTheScrollBarOnlyWhenTheContentIsTaller)
{
    CScrollArea probe;
    const int bar = probe.verticalScrollBar()->sizeHint().width();
    ASSERT_GT(bar, 0);

    struct Case
    {
        int areaHeight;
        QSize request;
        QSize content;
    };
    // With the area 400 high, content of 500 needs the bar and loses its width; at 500 it just
    // fits and keeps all 300. A request narrower than the bar would give -3 and is held at 0.
    const Case cases[] = {
        {400, {300, 500}, {300 - bar, 500}},
        {600, {300, 500}, {300, 500}},
        {500, {300, 500}, {300, 500}},
        {100, {bar - 3, 500}, {0, 500}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.areaHeight);
        CScrollArea area;
        area.resize(320, c.areaHeight);
        area.Resize(c.request.width(), c.request.height());
        EXPECT_EQ(area.widget()->size(), c.content);
        EXPECT_EQ(area.widget()->objectName(), "scroll");
    }
}

TEST(ScrollArea, ContentBoxFollowsItsDirection)
{
    CScrollArea area(nullptr, QBoxLayout::LeftToRight);
    EXPECT_EQ(area.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QLabel* first = new QLabel("一");
    QLabel* second = new QLabel("二");
    area.AddWidget(first);
    area.AddWidget(second, Qt::AlignTop);
    area.AddWidget(nullptr);
    area.SetSpacing(7);
    EXPECT_EQ(area.GetSpacing(), 7);
    area.SetMargins(3, 0, 0, 0);
    area.resize(300, 100);
    area.Resize(200, 60);
    area.show();
    EXPECT_EQ(first->x(), 3);
    // right() is the last pixel of the first label, so 1 leads to the next free pixel and 7 is the
    // spacing.
    EXPECT_EQ(second->x(), first->geometry().right() + 1 + 7);
    EXPECT_EQ(second->y(), 0) << "aligned to the top";
}

} // namespace
