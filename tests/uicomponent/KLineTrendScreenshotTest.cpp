#include "KLineTrendFixture.h"
#include "MinuteTrendFixture.h"
#include "PictureCheck.h"
#include "Screenshot.h"

#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>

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

const QColor RiseRed(252, 68, 48);
const QColor FallGreen(22, 168, 50);

// The charts draw into a scene here, so that the texts they drew can be read back; both
// drawing modes give the same pixels.
class ScreenChart : public KLineTrendProbe
{
public:
    ScreenChart()
        : KLineTrendProbe(VornQtGDIColor(13, 14, 20, 255), false, true)
    {
    }
};

QImage Save(KLineTrendProbe& chart, const char* name)
{
    chart.UpdateUI(false); // a scene is redrawn on request only
    Paint(chart);
    const QImage picture = Grab(chart);
    EXPECT_FALSE(KestTest::SaveScreenshot(picture, QStringLiteral("uicomponent"), QString::fromLatin1(name)).isEmpty());
    EXPECT_TRUE(KestTest::IsNotBlank(picture)) << name;
    return picture;
}

QRect ToQRect(const VornQtGDIRect& r)
{
    return QRect(int(r.GetLeft()), int(r.GetTop()), int(r.GetWidth()), int(r.GetHeight()));
}

// Texts the chart drew that start with each prefix, and none that start with the others.
void ExpectTexts(const KLineTrendProbe& chart, const std::vector<std::string>& present,
                 const std::vector<std::string>& absent = {})
{
    const std::vector<MinuteFixture::DrawnText> texts = MinuteFixture::Texts(chart.scene);
    for (const std::string& prefix : present)
        EXPECT_NE(MinuteFixture::FindText(texts, prefix), nullptr) << prefix;
    for (const std::string& prefix : absent)
        EXPECT_EQ(MinuteFixture::FindText(texts, prefix), nullptr) << prefix;
}

// Rising candles red and falling ones green in the price pane, and (when it shows volumes)
// in the lower pane.
void ExpectCandleColours(const QImage& picture, const KLineTrendProbe& chart, bool volumes)
{
    const QRect prices = ToQRect(chart.kLineFrame.GetInnerRect());
    EXPECT_GT(KestTest::CountColour(picture, prices, RiseRed, 10), 100);
    EXPECT_GT(KestTest::CountColour(picture, prices, FallGreen, 10), 100);
    if (volumes) {
        const QRect lower = ToQRect(chart.indexFrame.GetInnerRect());
        EXPECT_GT(KestTest::CountColour(picture, lower, RiseRed, 10), 300);
        EXPECT_GT(KestTest::CountColour(picture, lower, FallGreen, 10), 300);
    }
}

std::unique_ptr<VornQtUIComponentKLineTrendDataSource> ScreenSource(int count)
{
    auto source = MakeSource(MarketBars(count));
    source->staticData.preClosePrice = 300;
    return source;
}

} // namespace

TEST(KLineTrendScreens, IndicatorViewsShowTheirLegendsCandlesAndMarks)
{
    QTemporaryDir folder;
    auto source = ScreenSource(260);
    std::next(source->kLineData.items.begin(), 200)->hasDividend = true;
    std::next(source->kLineData.items.begin(), 235)->hasDividend = true;
    source->hasPositionCost = true;
    source->positionCost = 300;

    ScreenChart maVol;
    maVol.appearance.head.showPeriodTag = true;
    maVol.SetDividendImage(MarkImage(folder, "mark.png", QColor(232, 160, 40)), QSize(12, 12),
                           MarkImage(folder, "hover.png", QColor(255, 210, 90)), QSize(12, 12));
    Show(maVol, 800, 480);
    maVol.SetDataSource(source.get());
    const QImage ma = Save(maVol, "kline-ma-vol");
    ExpectCandleColours(ma, maVol, true);
    ExpectTexts(maVol, {"腾讯控股", "[日K]", "MA(5,10,20,30,60,120)", "MA5:", "MA30:", "VOL(5,10,20)", "MA20:", "300.00"},
                {"BOLL", "MACD"});
    // Both dividend marks, in the mark's orange, inside the price pane.
    EXPECT_GT(KestTest::CountColour(ma, ToQRect(maVol.kLineFrame.GetInnerRect()), QColor(232, 160, 40), 20), 100);
    EXPECT_EQ(maVol.dividendMarks.size(), 2u);

    ScreenChart bollMacd;
    bollMacd.ChangeCommonIndex(KLineCommonIndexBOLL);
    bollMacd.ChangeDecisionIndex(KLineDecisionIndexMACD);
    Show(bollMacd, 800, 480);
    bollMacd.SetDataSource(source.get());
    const QImage boll = Save(bollMacd, "kline-boll-macd");
    ExpectCandleColours(boll, bollMacd, false);
    ExpectTexts(bollMacd, {"BOLL(26,2)", "MID:", "UPPER:", "LOWER:", "MACD(12,26,9)", "DIFF:", "DEA:", "MACD:"},
                {"MA5:", "VOL("});
    // MACD's bars in both colours under the price pane.
    const QRect lower = ToQRect(bollMacd.indexFrame.GetInnerRect());
    EXPECT_GT(KestTest::CountColour(boll, lower, RiseRed, 10), 30);
    EXPECT_GT(KestTest::CountColour(boll, lower, FallGreen, 10), 30);

    ScreenChart kdj;
    kdj.ChangeDecisionIndex(KLineDecisionIndexKDJ);
    Show(kdj, 800, 480);
    kdj.SetDataSource(source.get());
    Save(kdj, "kline-kdj");
    ExpectTexts(kdj, {"KDJ(9,3,3)", "K:", "D:", "J:", "MA5:"}, {"VOL(", "MACD("});
}

TEST(KLineTrendScreens, CrossLineWithItsPanelAndMergedView)
{
    auto source = ScreenSource(260);
    ScreenChart cross;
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
    const QImage crossed = Save(cross, "kline-cross-line");
    // The panel's rows ("结算" for the close in Hong Kong), on the side away from the cross.
    ExpectTexts(cross, {"开盘", "结算", "最高", "最低", "涨跌幅", "涨跌额", "成交量"}, {"收盘"});
    const std::vector<MinuteFixture::DrawnText> texts = MinuteFixture::Texts(cross.scene);
    const MinuteFixture::DrawnText* open = MinuteFixture::FindText(texts, "开盘");
    ASSERT_NE(open, nullptr);
    EXPECT_GT(open->rect.GetLeft(), cross.crossPoint.GetX() + 100);
    // The cross's dashed vertical line runs through both panes at the crossed bar.
    const int x = int(cross.crossPoint.GetX());
    for (const VornQtGDIFrameElement* pane : {&cross.kLineFrame, &cross.indexFrame}) {
        const QRect column(x, int(pane->GetInnerRect().GetTop()), 1, int(pane->GetInnerRect().GetHeight()));
        EXPECT_LT(KestTest::CountColour(crossed, column, QColor(13, 14, 20)), column.height() * 3 / 4);
    }

    auto many = ScreenSource(4000); // more than the view holds at five bars a slot
    ScreenChart merged;
    Show(merged, 800, 480);
    merged.SetDataSource(many.get());
    merged._SetScaleParameterIndex(2); // five bars a slot
    const QImage five = Save(merged, "kline-merged");
    EXPECT_EQ(merged.appearance.kLineArea.mergeCount, 5);
    EXPECT_EQ(merged.end, 3999);
    EXPECT_GT(merged.end - merged.start + 1, 5 * 60);
    ExpectCandleColours(five, merged, true);
}

TEST(KLineTrendScreens, AreaSelectionItsZoomBoxAndTheZoomedInView)
{
    auto source = ScreenSource(260);
    ScreenChart chart;
    Show(chart, 800, 480);
    chart.SetDataSource(source.get());
    Paint(chart);
    const QPointF from = AtBar(chart, 200, 30);
    const QPointF to = AtBar(chart, 225, 160);
    Mouse(chart, QEvent::MouseButtonPress, from);
    Mouse(chart, QEvent::MouseMove, to, Qt::LeftButton);
    const QImage selecting = Save(chart, "kline-selecting");
    EXPECT_TRUE(chart.selecting);
    // The selection's dashed white frame, from bar 200 to bar 225.
    const int height = int(to.y() - from.y());
    for (const double x : {from.x(), to.x()})
        EXPECT_GT(KestTest::CountColour(selecting, QRect(int(x) - 2, int(from.y()), 5, height), Qt::white, 40), height / 3) << x;
    Mouse(chart, QEvent::MouseButtonRelease, to);
    ASSERT_TRUE(chart.selectionFinished);
    const QPointF box(chart.zoomBoxRect.GetLeft() + 50, chart.zoomBoxRect.GetTop() + 13);
    Mouse(chart, QEvent::MouseMove, box);
    Save(chart, "kline-selection-box");
    ExpectTexts(chart, {"区域放大"});
    EXPECT_TRUE(chart.zoomBoxHovered);
    EXPECT_TRUE(QRect(0, 0, 800, 480).contains(ToQRect(chart.zoomBoxRect)));
    Mouse(chart, QEvent::MouseButtonPress, box);
    Mouse(chart, QEvent::MouseButtonRelease, box);
    Mouse(chart, QEvent::MouseMove, AtBar(chart, 212, 90));
    const QImage zoomed = Save(chart, "kline-zoomed-in");
    // The chosen bars fill most of the view, wider than before.
    EXPECT_LE(chart.start, 200);
    EXPECT_GE(chart.end, 225);
    EXPECT_LT(chart.end - chart.start + 1, 2 * 26);
    EXPECT_GT(chart.appearance.kLineArea.candleWidth, 5);
    ExpectTexts(chart, {"MA5:"}, {"区域放大"});
    ExpectCandleColours(zoomed, chart, true);
}
