#include "KLineTrendFixture.h"
#include "Screenshot.h"

#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>

using namespace KLineFixture;

namespace {

// A year and more of daily bars: a random walk around 300 with busier days on big moves.
Bars MarketBars(int count, int first = 0)
{
    std::mt19937 random(20240102);
    std::normal_distribution<double> move(0.0, 1.0);
    Bars bars;
    double close = 300;
    for (int n = first; n < first + count; ++n) {
        const double open = std::round((close + move(random) * 1.2) * 100) / 100;
        close = std::round((open + move(random) * 4.0 + 0.15 * std::sin(n / 25.0)) * 100) / 100;
        const double high = std::round((std::max(open, close) + std::abs(move(random)) * 2.5) * 100) / 100;
        const double low = std::round((std::min(open, close) - std::abs(move(random)) * 2.5) * 100) / 100;
        const long long volume = 8000000 + static_cast<long long>(std::abs(close - open) * 2500000)
            + static_cast<long long>(std::abs(move(random)) * 3000000);
        bars.push_back(Bar(n, open, high, low, close, volume));
    }
    return bars;
}

QString MarkImage(const QTemporaryDir& folder, const char* name, const QColor& color)
{
    QImage image(24, 24, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(color);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(2, 2, 20, 20);
    painter.end();
    const QString path = folder.filePath(QString::fromLatin1(name));
    image.save(path);
    return path;
}

void Save(KLineTrendProbe& chart, const char* name)
{
    Paint(chart);
    EXPECT_FALSE(KestTest::SaveScreenshot(Grab(chart), QStringLiteral("uicomponent"), QString::fromLatin1(name)).isEmpty());
}

std::unique_ptr<VornQtUIComponentKLineTrendDataSource> ScreenSource(int count)
{
    auto source = MakeSource(MarketBars(count));
    source->staticData.preClosePrice = 300;
    return source;
}

} // namespace

TEST(KLineTrendScreens, IndicatorViews)
{
    QTemporaryDir folder;
    auto source = ScreenSource(260);
    std::next(source->kLineData.items.begin(), 200)->hasDividend = true;
    std::next(source->kLineData.items.begin(), 235)->hasDividend = true;
    source->hasPositionCost = true;
    source->positionCost = 300;

    KLineTrendProbe maVol;
    maVol.appearance.head.showPeriodTag = true;
    maVol.SetDividendImage(MarkImage(folder, "mark.png", QColor(232, 160, 40)), QSize(12, 12),
                           MarkImage(folder, "hover.png", QColor(255, 210, 90)), QSize(12, 12));
    Show(maVol, 800, 480);
    maVol.SetDataSource(source.get());
    Save(maVol, "kline-ma-vol");

    KLineTrendProbe bollMacd;
    bollMacd.ChangeCommonIndex(KLineCommonIndexBOLL);
    bollMacd.ChangeDecisionIndex(KLineDecisionIndexMACD);
    Show(bollMacd, 800, 480);
    bollMacd.SetDataSource(source.get());
    Save(bollMacd, "kline-boll-macd");

    KLineTrendProbe kdj;
    kdj.ChangeDecisionIndex(KLineDecisionIndexKDJ);
    Show(kdj, 800, 480);
    kdj.SetDataSource(source.get());
    Save(kdj, "kline-kdj");
}

TEST(KLineTrendScreens, CrossLineAndMergedView)
{
    auto source = ScreenSource(260);
    KLineTrendProbe cross;
    cross.ChangeInstrument("HKEX", "00700");
    source->kLineData.items = MarketBars(260);
    Show(cross, 800, 480);
    cross.SetDataSource(source.get());
    Paint(cross);
    // A fixed cross on a bar in the left half of the view: the panel stands on the right.
    cross.crossLineOn = true;
    cross.crossLinesVisible = true;
    cross.crossIndex = cross.start + 20;
    cross.crossPoint = VornQtGDIPointF(cross._GetKLineXPosFromKLineIndex(cross.crossIndex),
                                       cross.kLineFrame.innerRect.GetTop() + 120);
    Save(cross, "kline-cross-line");

    auto many = ScreenSource(4000); // more than the view holds at five bars a slot
    KLineTrendProbe merged;
    Show(merged, 800, 480);
    merged.SetDataSource(many.get());
    merged._SetScaleParameterIndex(2); // five bars a slot
    Save(merged, "kline-merged");
}

TEST(KLineTrendScreens, AreaSelectionAndZoomedInView)
{
    auto source = ScreenSource(260);
    KLineTrendProbe chart;
    Show(chart, 800, 480);
    chart.SetDataSource(source.get());
    Paint(chart);
    const QPointF from = AtBar(chart, 200, 30);
    const QPointF to = AtBar(chart, 225, 160);
    Mouse(chart, QEvent::MouseButtonPress, from);
    Mouse(chart, QEvent::MouseMove, to, Qt::LeftButton);
    Save(chart, "kline-selecting");
    Mouse(chart, QEvent::MouseButtonRelease, to);
    ASSERT_TRUE(chart.selectionFinished);
    const QPointF box(chart.zoomBoxRect.GetLeft() + 50, chart.zoomBoxRect.GetTop() + 13);
    Mouse(chart, QEvent::MouseMove, box);
    Save(chart, "kline-selection-box");
    Mouse(chart, QEvent::MouseButtonPress, box);
    Mouse(chart, QEvent::MouseButtonRelease, box);
    Mouse(chart, QEvent::MouseMove, AtBar(chart, 212, 90));
    Save(chart, "kline-zoomed-in");
}
