/*
 * Draws a small candle chart in four states, saves a screenshot of each and checks chosen pixels,
 * colour counts and drawn texts. SaveChart shows a chart and returns the grabbed picture, which
 * the checks then read. The widget mode picture is also the reference that the scene mode and the
 * selected chart are compared with.
 */
#include "MinuteTrendFixture.h"
#include "PictureCheck.h"
#include "PixelProbe.h"
#include "Screenshot.h"
#include "TestChart.h"

#include <QGraphicsView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QColor Background(13, 14, 20);
const QColor RiseRed(252, 68, 48);
const QColor FallGreen(22, 168, 50);
const QColor Selection(66, 191, 254);

QImage SaveChart(TestChart& chart, const char* name)
{
    // The test's coordinates rest on this size: x 359 and y 219 are the last column and row, and
    // the inside rectangle leaves 11 pixels free at the left, right and bottom.
    chart.resize(360, 220);
    chart.show();
    // EXPECT and not ASSERT, because gtest's ASSERT macros need a function that returns void.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&chart));
    QCoreApplication::processEvents();
    const QImage picture = chart.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_FALSE(KestTest::SaveScreenshot(picture, QStringLiteral("uicomponent"), QString::fromLatin1(name)).isEmpty());
    EXPECT_TRUE(KestTest::IsNotBlank(picture)) << name;
    return picture;
}

} // namespace

// The test chart's frame with its title, and with data its candles: rising hollow red,
// falling solid green.
TEST(ComponentScreens, ChartStatesShowFrameTitleCandlesAndSelection)
{
    TestSource source;
    source.closes = {10, 10.8, 10.4, 11.6, 12.2, 11.9, 11.1, 11.5, 12.8, 12.6, 12.6, 13.4, 13.1, 12.2};
    const QRect inside(11, 31, 338, 178);

    TestChart widgetMode(false);
    widgetMode.SetDataSource(&source);
    const QImage widget = SaveChart(widgetMode, "component-widget-mode");
    EXPECT_GT(KestTest::CountColour(widget, inside, RiseRed), 50);
    EXPECT_GT(KestTest::CountColour(widget, inside, FallGreen), 200);
    EXPECT_TRUE(KestTest::HasColourAt(widget, QPoint(2, 215), Background));
    EXPECT_TRUE(KestTest::HasColourAt(widget, QPoint(10, 100), QColor(60, 64, 78)));

    TestChart sceneMode(true);
    sceneMode.SetDataSource(&source);
    const QImage scene = SaveChart(sceneMode, "component-scene-mode");
    // Up to 30 differences pass, so the two modes need not render identically.
    EXPECT_LE(PixelProbe::CountDifferent(widget, scene, 48), 30);
    const std::vector<MinuteFixture::DrawnText> texts = MinuteFixture::Texts(sceneMode.findChild<QGraphicsView*>()->scene());
    // The 14 in the title is the number of closes in the source.
    EXPECT_NE(MinuteFixture::FindText(texts, "测试 14 根"), nullptr);

    TestChart selected(false);
    selected.showSelectionFrame = true;
    selected.SetDataSource(&source);
    selected.SetIsSelected(true);
    const QImage frame = SaveChart(selected, "component-selected");
    // Two pixels of the selection's blue all round, the chart unchanged inside.
    for (const QPoint point : {QPoint(0, 100), QPoint(1, 100), QPoint(359, 100), QPoint(180, 0), QPoint(180, 219)})
        EXPECT_TRUE(KestTest::HasColourAt(frame, point, Selection)) << point.x() << "," << point.y();
    // Both charts use the same mode, so here the pixels must match exactly.
    EXPECT_EQ(frame.copy(inside), widget.copy(inside));

    TestChart detached(true);
    // The source is set and then taken away, so that candles surviving its removal would show up
    // in the counts below.
    detached.SetDataSource(&source);
    detached.SetDataSource(nullptr);
    detached.UpdateUI(false);
    const QImage empty = SaveChart(detached, "component-without-source");
    // The frame and "no data", no candle left over.
    EXPECT_EQ(KestTest::CountColour(empty, inside, RiseRed, 30) + KestTest::CountColour(empty, inside, FallGreen, 30), 0);
    const auto detachedTexts = MinuteFixture::Texts(detached.findChild<QGraphicsView*>()->scene());
    EXPECT_NE(MinuteFixture::FindText(detachedTexts, "无数据"), nullptr);
}
