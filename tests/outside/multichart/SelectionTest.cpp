// Selecting charts by call, click and double click, and the colour switch.

#include "MultiChartFixture.h"

#include "VornQtGDIQtConvert.h"
#include "VornQtUIComponentKLineTrend.h"
#include "VornQtUIComponentMinuteTrend.h"

#include <QImage>
#include <QSignalSpy>
#include <QTest>

namespace MultiChartTesting {
namespace {

using Info = VornQtMultiMinKLineComponentItemInfo;

// Indexes of the places that are framed, by flag and by the frame's colour in their corner.
QList<int> Framed(VornQtMultiMinKLineComponent& component)
{
    // The result holds the places whose IsSelected flag is set. The picture is checked beside it,
    // so a frame drawn without the flag, or a flag without a frame, fails the test at that index
    // while the loop goes on.
    QList<int> framed;
    const QList<VornQtMultiMinKLineComponentCell*> cells = component.GetCells();
    for (int i = 0; i < cells.size(); ++i) {
        const QImage picture = cells[i]->grab().toImage();
        // Two points are probed: the top left corner and the middle of the right edge. In a
        // picture of 100 by 60 these are (0, 0) and (99, 30), so a frame along the left side alone
        // does not count as drawn.
        const bool drawn = picture.pixelColor(0, 0) == kSelectionFrame
            && picture.pixelColor(picture.width() - 1, picture.height() / 2) == kSelectionFrame;
        EXPECT_EQ(drawn, cells[i]->IsSelected()) << i;
        if (cells[i]->IsSelected())
            framed << i;
    }
    return framed;
}

TEST_F(MultiChartTest, ChangingTheSelectedPeriodFramesTheMatchingChartOnly)
{
    struct Case
    {
        std::vector<Period> periods;
        VornQtMultiMinKLineComponentItemType type;
        Period period;
        QList<int> framed;
    };
    // Min1 is in the Hong Kong list twice, as minute chart in place 0 and as K-line in place 1, so
    // the type must take part in the match and not just the period. Where no chart matches, the
    // expected list is empty: the request still takes the earlier frame away.
    const std::vector<Case> cases = {
        {kHongKongPeriods, VornQtMultiMinKLineComponentItemType_KLine, Quote::Day, {6}},
        {kHongKongPeriods, VornQtMultiMinKLineComponentItemType_Minute, Quote::Min1, {0}},
        {kHongKongPeriods, VornQtMultiMinKLineComponentItemType_KLine, Quote::Min1, {1}},
        {kHongKongPeriods, VornQtMultiMinKLineComponentItemType_KLine, Quote::Year, {}},
        {kShanghaiPeriods, VornQtMultiMinKLineComponentItemType_KLine, Quote::Min30, {}},
        {kShanghaiPeriods, VornQtMultiMinKLineComponentItemType_KLine, Quote::Month, {7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1/%2").arg(c.type).arg(c.period).toStdString());
        component->ConstructMultiPeriods("SH", "600000", c.periods, VornQtMultiMinKLineComponentDisplayStyle_Nine);
        // A frame set before is moved, never added to.
        component->ChangeMultiPeriodsSelectedItem(VornQtMultiMinKLineComponentItemType_KLine, Quote::Min5);
        // In the first case the frame set for Min5 has to be gone once Day is chosen, leaving
        // place 6 alone.
        component->ChangeMultiPeriodsSelectedItem(c.type, c.period);
        EXPECT_EQ(Framed(*component), c.framed);
    }

    // Multi-instrument charts are not framed by period.
    component->ConstructMultiInstruments({"HKSE"}, {"00700"}, VornQtMultiMinKLineComponentDisplayStyle_Four);
    // The same type and period framed place 0 in the second case above, so an empty result here
    // comes from the kind of grid and not from the arguments.
    component->ChangeMultiPeriodsSelectedItem(VornQtMultiMinKLineComponentItemType_Minute, Quote::Min1);
    EXPECT_TRUE(Framed(*component).isEmpty());
}

TEST_F(MultiChartTest, ClicksFrameTheChartAndReportItsItemWithRowAndColumn)
{
    component->ConstructMultiPeriods("HKSE", "00700", kHongKongPeriods, VornQtMultiMinKLineComponentDisplayStyle_Six);
    ASSERT_TRUE(waitForCharts());
    // A spy keeps the arguments as QVariant values, which is why the item info is read back with
    // value<Info>() further down.
    QSignalSpy selected(component.get(),
                        &VornQtMultiMinKLineComponent::Signal_VornQtMultiMinKLineComponent_ItemSelected);
    QSignalSpy doubleClicked(component.get(),
                             &VornQtMultiMinKLineComponent::Signal_VornQtMultiMinKLineComponent_ItemMouseDoubleClicked);
    const QList<VornQtMultiMinKLineComponentCell*> cells = component->GetCells();

    struct Case
    {
        int index;
        Info info;
        int row;
        int column;
    };
    // Six places lie in two rows of three, so row is index / 3 and column is index % 3: index 4
    // gives 1 and 1, index 5 gives 1 and 2. The order 4, 0, 5 moves the frame back to the first
    // row and forward again, and each move must leave a single frame.
    for (const Case& c : {Case{4, {2, "HKSE", "00700", 5}, 1, 1}, Case{0, {1, "HKSE", "00700", 1}, 0, 0},
                          Case{5, {2, "HKSE", "00700", 6}, 1, 2}}) {
        SCOPED_TRACE(c.index);
        // Both spies start empty for each chart, so a count of 1 below belongs to this click
        // alone.
        selected.clear();
        doubleClicked.clear();
        QWidget* chart = cells[c.index]->GetChart();
        QTest::mouseClick(chart, Qt::LeftButton, Qt::NoModifier, chart->rect().center());
        ASSERT_EQ(selected.size(), 1);
        EXPECT_EQ(selected[0][0].value<Info>(), c.info);
        EXPECT_EQ(selected[0][1].toInt(), c.row);
        EXPECT_EQ(selected[0][2].toInt(), c.column);
        EXPECT_EQ(Framed(*component), QList<int>{c.index});
        // A single click must not be taken for a double click; this has to be checked before the
        // double click below is sent.
        EXPECT_TRUE(doubleClicked.isEmpty());

        QTest::mouseDClick(chart, Qt::LeftButton, Qt::NoModifier, chart->rect().center());
        ASSERT_EQ(doubleClicked.size(), 1);
        EXPECT_EQ(doubleClicked[0][0].value<Info>(), c.info);
        EXPECT_EQ(doubleClicked[0][1].toInt(), c.row);
        EXPECT_EQ(doubleClicked[0][2].toInt(), c.column);
    }

    // A press and a release apart are no click; an empty place reports nothing.
    selected.clear();
    // The release is 50 pixels to the right of the press and 20 below it, still on the same chart.
    QWidget* chart = cells[1]->GetChart();
    QTest::mousePress(chart, Qt::LeftButton, Qt::NoModifier, QPoint(40, 40));
    QTest::mouseRelease(chart, Qt::LeftButton, Qt::NoModifier, QPoint(90, 60));
    component->ConstructMultiPeriods("HKSE", "00700", {}, VornQtMultiMinKLineComponentDisplayStyle_Four);
    // With no periods the four places hold no chart, so the mouse events go to the place itself.
    // GetCells is asked again because the grid has been rebuilt; the list taken at the start
    // describes the six-place grid.
    QTest::mouseClick(component->GetCells()[3], Qt::LeftButton);
    QTest::mouseDClick(component->GetCells()[3], Qt::LeftButton);
    EXPECT_TRUE(selected.isEmpty());
}

TEST_F(MultiChartTest, ReceiversMayReplaceOrDropTheChartTheyWereToldAbout)
{
    component->ConstructMultiPeriods("HKSE", "00700", kHongKongPeriods, VornQtMultiMinKLineComponentDisplayStyle_Four);
    ASSERT_TRUE(waitForCharts());
    // The receiver lives in the same thread, so it runs inside the emit, while the clicked chart
    // may still be handling its mouse event. A component that deleted the replaced chart at once
    // would then return into a destroyed widget.
    QObject::connect(component.get(), &VornQtMultiMinKLineComponent::Signal_VornQtMultiMinKLineComponent_ItemSelected,
                     component.get(), [this](const Info& info, int, int) {
                         component->ConstructMultiInstruments({info.exchange}, {"09988"},
                                                              VornQtMultiMinKLineComponentDisplayStyle_Four);
                     });
    QObject::connect(component.get(),
                     &VornQtMultiMinKLineComponent::Signal_VornQtMultiMinKLineComponent_ItemMouseDoubleClicked,
                     component.get(), [this](const Info&, int, int) { component->Release(false); });

    QWidget* chart = component->GetCells()[2]->GetChart();
    QTest::mouseClick(chart, Qt::LeftButton, Qt::NoModifier, chart->rect().center());
    // The new grid must be in place as soon as the click returns. The code 09988 tells it from the
    // old one, which showed 00700 in all of its places.
    EXPECT_EQ(component->GetCells()[0]->GetItemInfo(), (Info{1, "HKSE", "09988", 1}));
    // The chart clicked before has been replaced, so its pointer must not be used again; the
    // double click needs the chart of the new grid.
    chart = component->GetCells()[0]->GetChart();
    QTest::mouseDClick(chart, Qt::LeftButton, Qt::NoModifier, chart->rect().center());
    EXPECT_TRUE(component->GetCells().isEmpty());
    waitFor([&] { return liveSubscriptions().isEmpty(); }); // the dropped charts go
    barrier();

    // Asked once more after the barrier, so that a subscription turning up after the list was
    // first empty is noticed too. The message names what is still subscribed.
    EXPECT_TRUE(liveSubscriptions().isEmpty()) << liveSubscriptions().values().join(", ").toStdString();
}

TEST_F(MultiChartTest, TheColourSwitchSwapsRiseAndFallColoursOfEveryChart)
{
    component->ConstructMultiPeriods("HKSE", "00700", kHongKongPeriods, VornQtMultiMinKLineComponentDisplayStyle_Four);
    ASSERT_TRUE(waitForCharts());
    VornQtUIComponentKLineTrend* chart = KLineChartOf(component->GetCells()[1]);
    ASSERT_TRUE(chart);
    EXPECT_TRUE(component->GetIsChineseSpecial());
    EXPECT_TRUE(chart->GetIsChineseSpecial());
    // This is a reference into the live chart, whose colours the switch changes. The two QColor
    // values below are copies and keep the colours from before it.
    const auto& candle = chart->appearance.kLineArea.candlestick;
    const QColor red = VornQtGDIQtConvert::ToQColor(candle.riseBody.pathAppearance.lineColor);
    const QColor green = VornQtGDIQtConvert::ToQColor(candle.fallBody.pathAppearance.lineColor);
    // Rising candles must be red and falling ones green at the start; otherwise the exchange
    // checked below would say nothing about its direction.
    ASSERT_GT(red.red(), red.green());
    ASSERT_GT(green.green(), green.red());
    // This picture has to be taken before the switch, since the comparison needs the old drawing
    // of the same bars.
    const QImage before = chart->grab().toImage();

    component->SetIsChineseSpecial(false);
    for (VornQtMultiMinKLineComponentCell* cell : component->GetCells()) {
        auto* trend = qobject_cast<VornQtUIComponentKLineTrend*>(cell->GetChart());
        auto* minute = qobject_cast<VornQtUIComponentMinuteTrend*>(cell->GetChart());
        // qobject_cast gives null for the other chart type. One of the two pointers must be set,
        // or the next line would call through a null pointer.
        ASSERT_TRUE(trend || minute);
        EXPECT_FALSE(trend ? trend->GetIsChineseSpecial() : minute->GetIsChineseSpecial());
    }
    const QImage after = chart->grab().toImage();
    // More than 100 pixels of both colours are required first, because the two equalities below
    // would also hold for a chart without candles, as 0 equals 0.
    EXPECT_GT(CountColour(before, red), 100);
    EXPECT_GT(CountColour(before, green), 100);
    // With 900 red and 700 green pixels before, there must be 900 green and 700 red after. Exact
    // counts work because the bars and the size of the chart stay the same between the two
    // pictures.
    EXPECT_EQ(CountColour(after, green), CountColour(before, red));
    EXPECT_EQ(CountColour(after, red), CountColour(before, green));

    // Charts made later take the setting too.
    component->ConstructMultiInstruments({"HKSE"}, {"09988"}, VornQtMultiMinKLineComponentDisplayStyle_Four);
    // A new multi-instrument grid starts with minute charts, so it is changed to daily K-lines
    // before a K-line chart is asked for its setting.
    component->ChangeMultiInstrumentsItems(VornQtMultiMinKLineComponentItemType_KLine, Quote::Day);
    EXPECT_FALSE(KLineChartOf(component->GetCells()[0])->GetIsChineseSpecial());
}

} // namespace
} // namespace MultiChartTesting
