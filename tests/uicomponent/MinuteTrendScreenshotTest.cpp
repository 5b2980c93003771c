#include "MinuteTrendFixture.h"
#include "Screenshot.h"

#include <QApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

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

void Save(VornQtUIComponentMinuteTrend& chart, const char* name)
{
    Show(chart, 620, 370);
    Paint(chart);
    EXPECT_FALSE(KestTest::SaveScreenshot(Grab(chart), QStringLiteral("uicomponent"), QString::fromLatin1(name)).isEmpty());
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

TEST(MinuteTrendScreens, IntradayAndMultiDay)
{
    auto source = ScreenSource();
    VornQtUIComponentMinuteTrend intraday;
    intraday.SetDataSource(source.get());
    Save(intraday, "minute-intraday");

    VornQtUIComponentMinuteTrend scene(4, VornQtGDIColor(13, 14, 20, 255), true);
    scene.SetDataSource(source.get());
    Save(scene, "minute-intraday-scene");

    VornQtUIComponentMinuteTrend multiDay;
    multiDay.SetDataSource(source.get());
    multiDay.SetMultiDayHistoryDayCount(2);
    Save(multiDay, "minute-multi-day");
}

TEST(MinuteTrendScreens, CrossLineAndPositionCost)
{
    auto source = ScreenSource();
    VornQtUIComponentMinuteTrend cross;
    cross.SetDataSource(source.get());
    Show(cross, 620, 370);
    // Fixed on a morning minute: the panel stands on the right.
    const QPointF morning(160, 120);
    Send(cross, QEvent::MouseMove, morning);
    Send(cross, QEvent::MouseButtonDblClick, morning);
    Save(cross, "minute-cross-line");

    VornQtUIComponentMinuteTrend afternoon;
    afternoon.SetDataSource(source.get());
    afternoon.SetMultiDayHistoryDayCount(1);
    Show(afternoon, 620, 370);
    Send(afternoon, QEvent::MouseMove, QPointF(470, 290));
    Save(afternoon, "minute-cross-line-multi-day");

    source->hasPositionCost = true;
    source->positionCost = 9.88;
    VornQtUIComponentMinuteTrend cost;
    cost.SetIsChineseSpecial(false);
    cost.SetDataSource(source.get());
    Save(cost, "minute-position-cost");
}
