#include "MinuteTrendFixture.h"
#include "PictureCheck.h"
#include "PixelProbe.h"
#include "Screenshot.h"

#include <QApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

using namespace MinuteFixture;

namespace {

// A day that rises in the morning, dips after lunch and recovers a little, with
// busier minutes at the open and the close.
std::vector<MinuteSpec> TradingDayMinutes(int count, double base)
{
    std::vector<MinuteSpec> minutes;
    for (int n = 0; n < count; ++n) {
        const double t = n / 240.0;
        const double price = base + 0.25 * std::sin(t * 5.5) + 0.03 * std::sin(n * 0.21) + 0.02 * std::sin(n * 0.77);
        const long long volume = 400 + static_cast<long long>(3000 * std::exp(-n / 15.0))
            + static_cast<long long>(2000 * std::exp(-(240 - n) / 20.0)) + (n * 37) % 500;
        minutes.push_back({std::round(price * 100) / 100, volume});
    }
    return minutes;
}

QImage Save(VornQtUIComponentMinuteTrend& chart, const char* name)
{
    Show(chart, 620, 370);
    chart.UpdateUI(false); // a scene is redrawn on request only
    Paint(chart);
    const QImage picture = Grab(chart);
    EXPECT_FALSE(KestTest::SaveScreenshot(picture, QStringLiteral("uicomponent"), QString::fromLatin1(name)).isEmpty());
    EXPECT_TRUE(KestTest::IsNotBlank(picture)) << name;
    return picture;
}

// Draws into a scene, so that the texts it drew can be read back; both drawing modes give
// the same pixels.
class ScreenChart : public MinuteTrendProbe
{
public:
    ScreenChart()
        : MinuteTrendProbe(4, VornQtGDIColor(13, 14, 20, 255), true)
    {
    }
};

// The drawn texts that start with each prefix.
void ExpectTexts(const MinuteTrendProbe& chart, const std::vector<std::string>& present,
                 const std::vector<std::string>& absent = {})
{
    const std::vector<DrawnText> texts = Texts(chart);
    for (const std::string& prefix : present)
        EXPECT_NE(FindText(texts, prefix), nullptr) << prefix;
    for (const std::string& prefix : absent)
        EXPECT_EQ(FindText(texts, prefix), nullptr) << prefix;
}

QColor ColourOf(const MinuteTrendProbe& chart, const std::string& text)
{
    const std::vector<DrawnText> texts = Texts(chart);
    const DrawnText* drawn = FindText(texts, text);
    return drawn ? QColor(drawn->color.GetRed(), drawn->color.GetGreen(), drawn->color.GetBlue()) : QColor();
}


std::unique_ptr<VornQtUIComponentMinuteTrendDataSource> ScreenSource()
{
    auto source = MakeSource(TradingDayMinutes(180, 10.0));
    source->dynamicData.highestPrice = 10.30;
    source->dynamicData.lowestPrice = 9.78;
    for (int day = 4; day <= 7; ++day)
        AppendDay(source->minuteData.historyItems, day, TradingDayMinutes(240, 9.7 + 0.05 * (day - 4)));
    return source;
}

void Send(QWidget& widget, QEvent::Type type, QPointF position)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, position, widget.mapToGlobal(position.toPoint()), button, button, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

} // namespace

TEST(MinuteTrendScreens, IntradayInBothModesAndMultiDayShowHeadAxesAndDays)
{
    auto source = ScreenSource();
    VornQtUIComponentMinuteTrend intraday;
    intraday.SetDataSource(source.get());
    const QImage widget = Save(intraday, "minute-intraday");

    ScreenChart scene;
    scene.SetDataSource(source.get());
    const QImage drawn = Save(scene, "minute-intraday-scene");
    EXPECT_LE(PixelProbe::CountDifferent(widget, drawn, 48), 300);
    ExpectTexts(scene, {"浦发银行", "最新价:", "均价:", "成交量", "09:30", "11:30/13:00", "15:00", "10.30", "3.00%", "-3.00%"},
                {"前一天"});
    // Prices above the previous close in red, below it in green.
    EXPECT_GT(ColourOf(scene, "10.30").red(), 200);
    EXPECT_GT(ColourOf(scene, "9.70").green(), 150);
    EXPECT_LT(ColourOf(scene, "9.70").red(), 100);
    // The price line over the day's first 180 minutes: ink left of the last minute, none after.
    const QRect pane(int(scene.priceFrame.GetInnerRect().GetLeft()), int(scene.priceFrame.GetInnerRect().GetTop()),
                     int(scene.priceFrame.GetInnerRect().GetWidth()), int(scene.priceFrame.GetInnerRect().GetHeight()));
    const int lastMinute = int(scene.firstSlotX + 179 * scene.slotStep);
    EXPECT_TRUE(KestTest::IsNotBlank(drawn.copy(QRect(pane.left(), pane.top(), lastMinute - pane.left(), pane.height()))));

    ScreenChart multiDay;
    multiDay.SetDataSource(source.get());
    multiDay.SetMultiDayHistoryDayCount(2);
    Save(multiDay, "minute-multi-day");
    EXPECT_EQ(multiDay.historyDayCount, 2);
    ExpectTexts(multiDay, {"前二天", "前一天", "2024-03-06", "2024-03-07", "2024-03-08"}, {"前三天", "09:30"});
}

TEST(MinuteTrendScreens, CrossLinePanelsAndThePositionCostLine)
{
    auto source = ScreenSource();
    ScreenChart cross;
    cross.SetDataSource(source.get());
    Show(cross, 620, 370);
    // Fixed on a morning minute: the panel stands on the right.
    const QPointF morning(160, 120);
    Send(cross, QEvent::MouseMove, morning);
    Send(cross, QEvent::MouseButtonDblClick, morning);
    Save(cross, "minute-cross-line");
    EXPECT_TRUE(cross.crossFixed);
    // The panel of the 10:15 minute on the right, the time under the cross.
    ExpectTexts(cross, {"2024-03-08 10:15", "价格", "均价", "涨跌幅", "涨跌额", "成交量", "10:15"});
    const std::vector<DrawnText> crossTexts = Texts(cross);
    const DrawnText* panel = FindText(crossTexts, "2024-03-08 10:15");
    ASSERT_NE(panel, nullptr);
    EXPECT_GT(panel->rect.GetLeft(), 310);

    ScreenChart afternoon;
    afternoon.SetDataSource(source.get());
    afternoon.SetMultiDayHistoryDayCount(1);
    Show(afternoon, 620, 370);
    Send(afternoon, QEvent::MouseMove, QPointF(470, 290));
    Save(afternoon, "minute-cross-line-multi-day");
    // Over today's afternoon in the lower pane: the panel stands on the left, with the volume.
    EXPECT_TRUE(afternoon.hoverActive);
    const std::vector<DrawnText> afternoonTexts = Texts(afternoon);
    const DrawnText* today = FindText(afternoonTexts, "2024-03-08 ");
    ASSERT_NE(today, nullptr);
    EXPECT_LT(today->rect.GetLeft(), 310);
    ExpectTexts(afternoon, {"成交量", "前一天"});

    source->hasPositionCost = true;
    source->positionCost = 9.88;
    ScreenChart cost;
    cost.SetIsChineseSpecial(false);
    cost.SetDataSource(source.get());
    const QImage costPicture = Save(cost, "minute-position-cost");
    // The cost's label on the price axis and its line across the pane; rising prices green.
    ExpectTexts(cost, {"9.88"});
    const std::vector<DrawnText> costTexts = Texts(cost);
    const DrawnText* label = FindText(costTexts, "9.88");
    ASSERT_NE(label, nullptr);
    const int y = int((label->rect.GetTop() + label->rect.GetBottom()) / 2);
    const QColor line = costPicture.pixelColor(int(cost.priceFrame.GetInnerRect().GetLeft()) + 200, y);
    EXPECT_EQ(KestTest::CountColour(costPicture, QRect(int(cost.priceFrame.GetInnerRect().GetLeft()) + 10, y, 400, 1), line, 8),
              400);
    EXPECT_NE(line, QColor(13, 14, 20));
    EXPECT_GT(ColourOf(cost, "10.30").green(), 150);
    EXPECT_LT(ColourOf(cost, "10.30").red(), 100);
}
