#include "BridgeFixture.h"

using namespace BridgeTesting;
using KestTest::HttpRequestRecord;

TEST_F(BridgeTest, ChartAndBridgeMayGoInEitherOrderWhileAnswersAreUnderway)
{
    // One-day answers come late, so that they find one of the two gone.
    http.route("GET", "/v1/http", [](const HttpRequestRecord& r) {
        const qint64 asked = QueryNumber(r, "starttime");
        if (QueryText(r, "servicetype") == "STATISTICS")
            return HistoryReply(StatisticsBody(asked, 10), 100);
        return HistoryReply(MinuteBody(DayMinutes(asked, 30)), 100);
    });
    connectCenter();
    for (const bool oneDay : {false, true}) {
        for (const bool chartFirst : {false, true}) {
            SCOPED_TRACE(std::string(oneDay ? "one day" : "live") + (chartFirst ? ", chart first" : ", bridge first"));
            if (!chart) {
                chart = std::make_unique<ChartProbe>(false); // painting itself this time
                chart->resize(620, 370);
                chart->show();
            }
            if (oneDay) {
                bridge = std::make_unique<BridgeProbe>(chart.get(), center.get(), "HKSE", "00700",
                                                       quint64(kToday - 3 * kDay));
                ASSERT_TRUE(http.waitForRequests(1));
            } else {
                bridge = makeBridge(VornQtBridgeMinuteType_Intraday);
                bridge->Subscribe();
                feedIntradayDay("00700", 20);
                ASSERT_EQ(chart->GetDataSource(), bridge->dataSource.get());
                chart->SetMultiDayHistoryDayCount(2); // an earlier-days fetch underway
                chart->grab();
            }
            if (chartFirst) {
                chart.reset();
            } else {
                bridge.reset();
                // The chart is left without a source, never with a dangling one, and paints on.
                EXPECT_EQ(chart->GetDataSource(), nullptr);
                chart->grab();
            }
            // Whatever is still on its way arrives.
            if (!oneDay && bridge)
                push(vexaproto::Msg_Quotation_ReqMin, "00700", vexaproto::Msg_Quotation_RspMin,
                     MinuteBody(DayMinutes(kToday, 21)));
            QTest::qWait(300); // and finds nothing to crash into
            bridge.reset();
            barrier();
            if (chart)
                chart->grab();
            // Nothing the bridge held is left at the server.
            const int connection = server.requests().last().connectionId;
            EXPECT_TRUE(server.liveSubscriptions(connection).isEmpty())
                << QStringList(server.liveSubscriptions(connection).keys()).join(", ").toStdString();
        }
    }
}
