#include "BridgeFixture.h"

#include "Screenshot.h"

#include <cmath>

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

void Save(ChartProbe& chart, const char* name)
{
    EXPECT_FALSE(KestTest::SaveScreenshot(&chart, "bridge", name).isEmpty()) << name;
}

} // namespace

TEST_F(BridgeTest, Screenshots)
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
    Save(*chart, "bridge-intraday");

    // Pre-market: "[盘前]" after the name, then the day high and low.
    bridge->ChangeMinuteType(VornQtBridgeMinuteType_PreMarket);
    barrier();
    push(vexaproto::Msg_Quotation_ReqDyna, "00700", vexaproto::Msg_Quotation_RspDyna, DynaBody(10));
    push(vexaproto::Msg_Quotation_ReqDynaPre, "00700", vexaproto::Msg_Quotation_RspDynaPre, DynaBody(10.08));
    push(vexaproto::Msg_Quotation_ReqMinPre, "00700", vexaproto::Msg_Quotation_RspMinPre,
         MinuteBody(WanderingDay(kToday, kToday + 4 * 3600, 250, 10)));
    barrier();
    Save(*chart, "bridge-pre-market");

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
    Save(*chart, "bridge-one-day");
}
