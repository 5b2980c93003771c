#include "BridgeFixture.h"

#include "PictureCheck.h"
#include "Screenshot.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace BridgeTesting;
using KestTest::HttpRequestRecord;

namespace {

// A day that wanders around the reference: up in the morning, down after lunch.
std::vector<ServerMinute> WanderingDay(qint64 day, qint64 firstMinute, int count, double reference)
{
    std::vector<ServerMinute> minutes;
    qint64 volume = 0;
    double amount = 0;
    for (int n = 0; n < count; ++n) {
        const double price = reference + 0.25 * std::sin(n / 25.0) + 0.1 * std::sin(n / 4.0);
        const qint64 traded = 2000 + (n * 7919) % 5000;
        volume += traded;
        amount += traded * price;
        minutes.push_back({day, firstMinute + 60 * n, std::round(price * 1000) / 1000, volume, amount});
    }
    return minutes;
}

QImage Save(ChartProbe& chart, const char* name)
{
    const QImage picture = chart.grab().toImage();
    EXPECT_FALSE(KestTest::SaveScreenshot(picture, "bridge", name).isEmpty()) << name;
    EXPECT_TRUE(KestTest::IsNotBlank(picture)) << name;
    return picture;
}

// Texts the chart drew that start with each prefix, and none that start with the others.
void ExpectTexts(const ChartProbe& chart, const std::vector<std::string>& present,
                 const std::vector<std::string>& absent = {})
{
    const std::vector<DrawnText> texts = Texts(chart);
    const auto drawn = [&](const std::string& prefix) {
        return std::any_of(texts.begin(), texts.end(),
                           [&](const DrawnText& text) { return text.text.compare(0, prefix.size(), prefix) == 0; });
    };
    for (const std::string& prefix : present)
        EXPECT_TRUE(drawn(prefix)) << prefix;
    for (const std::string& prefix : absent)
        EXPECT_FALSE(drawn(prefix)) << prefix;
}

// The price line's ink: the chart shows minutes up to the last one it was given.
void ExpectMinutesDrawn(const QImage& picture, const ChartProbe& chart)
{
    EXPECT_GT(chart.currentItems.size(), 100u);
    EXPECT_GT(KestTest::CountColour(picture, QRect(60, 30, 800, 250), QColor(66, 191, 254), 80), 200);
}

} // namespace

TEST_F(BridgeTest, ScreenshotsShowEachSessionsHeadAxesAndMinutes)
{
    // Wide enough for the longest head row.
    chart->resize(900, 420);
    connectCenter();

    // Intraday: the day so far under the chart's own head.
    bridge = makeBridge(VornQtBridgeMinuteType_Intraday);
    bridge->Subscribe();
    barrier();
    push(vexaproto::Msg_Quotation_ReqStatistics, "00700", vexaproto::Msg_Quotation_RspStatistics,
         StatisticsBody(kToday, 10));
    push(vexaproto::Msg_Quotation_ReqDyna, "00700", vexaproto::Msg_Quotation_RspDyna, DynaBody(10.12, 10.4, 9.7));
    push(vexaproto::Msg_Quotation_ReqMin, "00700", vexaproto::Msg_Quotation_RspMin,
         MinuteBody(WanderingDay(kToday, MinuteOf(kToday, 0), 200, 10)));
    barrier();
    const QImage intraday = Save(*chart, "bridge-intraday");
    ExpectMinutesDrawn(intraday, *chart);
    ExpectTexts(*chart, {"腾讯控股", "最新价:", "均价:", "09:30", "12:00/13:00", "16:00"}, {"[盘前]", "最高", "最低"});

    // Pre-market: "[盘前]" after the name, then the day high and low.
    bridge->ChangeMinuteType(VornQtBridgeMinuteType_PreMarket);
    barrier();
    push(vexaproto::Msg_Quotation_ReqDyna, "00700", vexaproto::Msg_Quotation_RspDyna, DynaBody(10));
    push(vexaproto::Msg_Quotation_ReqDynaPre, "00700", vexaproto::Msg_Quotation_RspDynaPre, DynaBody(10.08));
    push(vexaproto::Msg_Quotation_ReqMinPre, "00700", vexaproto::Msg_Quotation_RspMinPre,
         MinuteBody(WanderingDay(kToday, kToday + 4 * 3600, 250, 10)));
    barrier();
    const QImage preMarket = Save(*chart, "bridge-pre-market");
    ExpectMinutesDrawn(preMarket, *chart);
    ExpectTexts(*chart, {"腾讯控股", "[盘前]", "最高", "最低", "04:00", "09:30"}, {"16:00"});
    // The day high above the previous close in red, the low below it in green.
    const std::vector<DrawnText> texts = Texts(*chart);
    const DrawnText* high = FindText(texts, "最高");
    ASSERT_NE(high, nullptr);
    const DrawnText* highValue = &high[1];
    const DrawnText* low = FindText(texts, "最低");
    ASSERT_NE(low, nullptr);
    const DrawnText* lowValue = &low[1];
    EXPECT_GT(highValue->rect.GetLeft(), high->rect.GetLeft());
    EXPECT_GT(highValue->color.GetRed(), 200);
    EXPECT_GT(lowValue->color.GetGreen(), 150);
    EXPECT_LT(lowValue->color.GetRed(), 100);

    // One past day under its own head.
    bridge.reset();
    const qint64 day = kToday - 10 * kDay;
    http.route("GET", "/v1/http", [](const HttpRequestRecord& r) {
        const qint64 asked = QueryNumber(r, "starttime");
        if (QueryText(r, "servicetype") == "STATISTICS")
            return HistoryReply(StatisticsBody(asked, 10));
        return HistoryReply(MinuteBody(WanderingDay(asked, MinuteOf(asked, 0), 330, 10.05)));
    });
    bridge = std::make_unique<BridgeProbe>(chart.get(), center.get(), "HKSE", "00700", quint64(day));
    ASSERT_TRUE(waitFor([&] { return chart->GetDataSource() != nullptr; }));
    ASSERT_TRUE(waitFor([&] { return chart->currentItems.size() == 330; }));
    const QImage oneDay = Save(*chart, "bridge-one-day");
    ExpectMinutesDrawn(oneDay, *chart);
    const std::string date = QDateTime::fromSecsSinceEpoch(day).toString(QStringLiteral("yyyy-MM-dd")).toStdString();
    ExpectTexts(*chart, {date, "收盘:", "涨跌幅:", "最高:", "最低:", "成交:", "09:30", "16:00"}, {"腾讯控股", "[盘前]"});
}
