#include "Screenshot.h"
#include "TestChart.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

void SaveChart(TestChart& chart, const char* name)
{
    chart.resize(360, 220);
    chart.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
    QCoreApplication::processEvents();
    EXPECT_FALSE(KestTest::SaveScreenshot(&chart, QStringLiteral("uicomponent"), QString::fromLatin1(name)).isEmpty());
}

} // namespace

TEST(ComponentScreens, ChartStatesInBothDrawingModes)
{
    TestSource source;
    source.closes = {10, 10.8, 10.4, 11.6, 12.2, 11.9, 11.1, 11.5, 12.8, 12.6, 12.6, 13.4, 13.1, 12.2};

    TestChart widgetMode(false);
    widgetMode.SetDataSource(&source);
    SaveChart(widgetMode, "component-widget-mode");

    TestChart sceneMode(true);
    sceneMode.SetDataSource(&source);
    SaveChart(sceneMode, "component-scene-mode");

    TestChart selected(false);
    selected.showSelectionFrame = true;
    selected.SetDataSource(&source);
    selected.SetIsSelected(true);
    SaveChart(selected, "component-selected");

    TestChart detached(true);
    detached.SetDataSource(&source);
    detached.SetDataSource(nullptr);
    detached.UpdateUI(false);
    SaveChart(detached, "component-without-source");
}
