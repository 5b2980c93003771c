// Pictures of the four-, six- and nine-chart grids on the fixture's live data.

#include "MultiChartFixture.h"

#include "Screenshot.h"
#include "VornQtGDIQtConvert.h"
#include "VornQtUIComponentKLineTrend.h"

#include <QImage>
#include <QSet>
#include <QTest>

namespace MultiChartTesting {
namespace {

const QColor kBackground(13, 14, 20);

// Every place is shown where the grid puts it and every chart drew its data: candles in
// both colours on the K-line charts, a plot of many colours on the minute charts.
void ExpectFilledGrid(VornQtMultiMinKLineComponent& component, int rows, int columns, int charts)
{
    const QList<VornQtMultiMinKLineComponentCell*> cells = component.GetCells();
    ASSERT_EQ(cells.size(), rows * columns);
    for (int i = 0; i < cells.size(); ++i) {
        SCOPED_TRACE(i);
        VornQtMultiMinKLineComponentCell* cell = cells[i];
        EXPECT_TRUE(cell->isVisible());
        EXPECT_NEAR(cell->x(), i % columns * component.width() / columns, 1);
        EXPECT_NEAR(cell->y(), i / columns * component.height() / rows, 1);
        EXPECT_EQ(cell->IsEmpty(), i >= charts);
        if (cell->IsEmpty())
            continue;
        QWidget* chart = cell->GetChart();
        EXPECT_TRUE(chart->isVisible());
        EXPECT_EQ(chart->geometry(), cell->rect().adjusted(2, 2, -2, -2));
        const QImage picture = chart->grab().toImage();
        QSet<QRgb> colours;
        for (int y = 0; y < picture.height(); y += 2)
            for (int x = 0; x < picture.width(); x += 2)
                colours << picture.pixel(x, y);
        EXPECT_GT(colours.size(), 12);
        if (auto* kLine = qobject_cast<VornQtUIComponentKLineTrend*>(chart)) {
            const auto& candle = kLine->appearance.kLineArea.candlestick;
            EXPECT_GT(CountColour(picture, VornQtGDIQtConvert::ToQColor(candle.riseBody.pathAppearance.lineColor)), 50);
            EXPECT_GT(CountColour(picture, VornQtGDIQtConvert::ToQColor(candle.fallBody.pathAppearance.lineColor)), 50);
        }
    }
}

void Save(VornQtMultiMinKLineComponent& component, const char* name)
{
    EXPECT_FALSE(KestTest::SaveScreenshot(&component, "multichart", name).isEmpty()) << name;
}

TEST_F(MultiChartTest, Screenshots)
{
    component->resize(1200, 760);

    // Four periods of one instrument, the day chart framed as the tool bar asks.
    component->ConstructMultiPeriods("HKSE", "00700", kHongKongPeriods, VornQtMultiMinKLineComponentDisplayStyle_Four);
    ASSERT_TRUE(waitForCharts());
    component->ChangeMultiPeriodsSelectedItem(VornQtMultiMinKLineComponentItemType_KLine, Quote::Min15);
    ASSERT_TRUE(waitFor([&] { return component->GetCells()[3]->IsSelected(); }));
    ExpectFilledGrid(*component, 2, 2, 4);
    const QImage four = component->grab().toImage();
    EXPECT_EQ(four.pixelColor(component->GetCells()[3]->geometry().topLeft()), kSelectionFrame);
    EXPECT_EQ(four.pixelColor(component->GetCells()[0]->geometry().topLeft()), kBackground);
    Save(*component, "multichart-four-periods");

    // Six instruments' minute charts, one chosen by a click.
    const std::vector<std::string>& codes = FixtureCodes();
    component->ConstructMultiInstruments(std::vector<std::string>(6, "HKSE"),
                                         std::vector<std::string>(codes.begin(), codes.begin() + 6),
                                         VornQtMultiMinKLineComponentDisplayStyle_Six);
    ASSERT_TRUE(waitForCharts());
    QWidget* chosen = component->GetCells()[4]->GetChart();
    QTest::mouseClick(chosen, Qt::LeftButton, Qt::NoModifier, chosen->rect().center());
    QTest::mouseMove(component.get(), QPoint(1, 1));
    ASSERT_TRUE(waitFor([&] { return component->GetCells()[4]->IsSelected(); }));
    ExpectFilledGrid(*component, 2, 3, 6);
    EXPECT_TRUE(component->GetCells()[4]->IsSelected());
    Save(*component, "multichart-six-instruments");

    // Nine places: the minute chart and the eight periods of a Hong Kong stock.
    component->ConstructMultiPeriods("HKSE", "09988", kHongKongPeriods, VornQtMultiMinKLineComponentDisplayStyle_Nine);
    ASSERT_TRUE(waitForCharts());
    KestTest::LayOutPending();
    ExpectFilledGrid(*component, 3, 3, 9);
    Save(*component, "multichart-nine-periods");

    // The same grid in the other colour mode.
    component->SetIsChineseSpecial(false);
    KestTest::LayOutPending();

    Save(*component, "multichart-nine-periods-green-up");
}

} // namespace
} // namespace MultiChartTesting
