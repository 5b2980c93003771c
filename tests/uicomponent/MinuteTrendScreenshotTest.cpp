#include "MinuteTrendFixture.h"
#include "Screenshot.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace MinuteFixture;

namespace {

// A day that rises in the morning, dips after lunch and recovers, with busier
// minutes at the open and the close.
std::vector<MinuteSpec> TradingDayMinutes(int count, double base)
{
    std::vector<MinuteSpec> minutes;
    for (int n = 0; n < count; ++n) {
        const double t = n / 240.0;
        const double price = base + 0.25 * std::sin(t * 6.3) + 0.08 * std::sin(n * 0.9) + 0.1 * t;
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

} // namespace

TEST(MinuteTrendScreens, IntradayAndMultiDay)
{
    auto source = MakeSource(TradingDayMinutes(180, 10.0));
    source->dynamicData.highestPrice = 10.40;
    source->dynamicData.lowestPrice = 9.70;
    for (int day = 4; day <= 7; ++day)
        AppendDay(source->minuteData.historyItems, day, TradingDayMinutes(240, 9.6 + 0.1 * day - 0.4));

    VornQtUIComponentMinuteTrend intraday;
    intraday.SetDataSource(source.get());
    Save(intraday, "minute-intraday");

    VornQtUIComponentMinuteTrend multiDay;
    multiDay.SetDataSource(source.get());
    multiDay.SetMultiDayHistoryDayCount(2);
    Save(multiDay, "minute-multi-day");
}
