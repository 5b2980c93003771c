// What the charts subscribe at the quote server, and that they give it all back.

#include "MultiChartFixture.h"

#include "msgid.pb.h"

#include <QPointer>

#include <climits>

namespace MultiChartTesting {
namespace {

using KestTest::QuoteRequest;

// The minute chart's subscriptions are always included, and the K-line ones are added per period:
// {1, 3} gives MinuteSet joined with KLineSet for 1 and for 3. Being a set, it holds a
// subscription shared by several charts once.
QSet<QString> PeriodsSet(const std::string& code, const std::vector<int>& periods)
{
    QSet<QString> set = MinuteSet(code);
    for (const int period : periods)
        set |= KLineSet(code, period);
    return set;
}

TEST_F(MultiChartTest, EveryChartSubscribesWhatItShowsAndAGrownGridKeepsTheChartsItHad)
{
    component->ConstructMultiPeriods("HKSE", "00700", kHongKongPeriods, VornQtMultiMinKLineComponentDisplayStyle_Four);
    barrier();
    // Four places show the minute chart and the first three K-line periods, hence 1, 3 and 4.
    EXPECT_EQ(liveSubscriptions(), PeriodsSet("00700", {1, 3, 4}));
    // A QPointer becomes null when its widget is deleted, so a chart that was destroyed and made
    // anew fails the comparison below even if the new one got the old address.
    QList<QPointer<QWidget>> charts;
    for (VornQtMultiMinKLineComponentCell* cell : component->GetCells())
        charts << QPointer<QWidget>(cell->GetChart());

    // The same instrument in nine places: the first four charts stay, nothing is given back.
    server.clearRequests();
    component->ConstructMultiPeriods("HKSE", "00700", kHongKongPeriods, VornQtMultiMinKLineComponentDisplayStyle_Nine);
    barrier();
    EXPECT_TRUE(server.requestsWithSub(quote::SubOff).isEmpty());
    for (int i = 0; i < charts.size(); ++i)
        EXPECT_EQ(component->GetCells()[i]->GetChart(), charts[i].data()) << i;
    server.clearRequests();
    // The grid is emptied and filled again with no barrier between, so giving back and subscribing
    // follow each other closely. All eight K-line periods must still be live at the end.
    component->ConstructMultiPeriods("HKSE", "00700", {}, VornQtMultiMinKLineComponentDisplayStyle_None);
    component->ConstructMultiPeriods("HKSE", "00700", kHongKongPeriods, VornQtMultiMinKLineComponentDisplayStyle_Nine);
    barrier();
    EXPECT_EQ(liveSubscriptions(), PeriodsSet("00700", {1, 3, 4, 5, 6, 10, 11, 12}));

    // 09988 is asked for twice and appears once in the expected set, and nothing of 00700 may
    // remain.
    component->ConstructMultiInstruments({"HKSE", "HKSE", "HKSE"}, {"09988", "03690", "09988"},
                                         VornQtMultiMinKLineComponentDisplayStyle_Six);
    barrier();
    EXPECT_EQ(liveSubscriptions(), MinuteSet("09988") | MinuteSet("03690"));
}

TEST_F(MultiChartTest, ConstructAndReleaseGiveBackOnlyTheirOwnUsesOnce)
{
    // Another subscriber of the instrument: its snapshot and its five-minute bars.
    int pushes = 0;
    // As context object of the connection it is declared after the counter. It is therefore
    // destroyed first, which ends the connection before the counter that the lambda refers to goes
    // away.
    QObject other;
    QObject::connect(center.get(), &VornQtQuoteDataCenter::Signal_Vorn_QuoteDataCenter_ReceiveSubscribeDyna, &other,
                     [&](VornQtDataModuleQuoteResponseDyna*, const VornQtQutoteDataCenterResponseInfo& info) {
                         pushes += info.code == "00700" ? 1 : 0;
                     });
    center->SubscribeDyna("HKSE", "00700", Quote::DynaReqRegular, Quote::FreqDefault);
    center->SubscribeKLine("HKSE", "00700", Quote::Min5, LLONG_MIN, LLONG_MIN, LLONG_MIN, Quote::FreqDefault);
    const QSet<QString> others = {"dyna 00700", "kline 00700 3"};
    auto pushSnapshot = [&] {
        const QList<QuoteRequest> subscribes = server.requests([](const QuoteRequest& r) {
            return r.msgId == vexaproto::Msg_Quotation_ReqDyna && r.sub() == quote::SubOn && r.instrument() == "00700";
        });
        // An ASSERT in a lambda leaves the lambda alone, not the test. The count of 1 must also
        // hold in the last call, which shows that the snapshot was never subscribed a second time.
        // The push answers that one request by its id.
        ASSERT_EQ(subscribes.size(), 1); // the component's uses never reached the server
        const int before = pushes;
        const quote::ResponseDyna body = BridgeTesting::DynaBody(401.2);
        server.send(KestTest::QuoteTestServer::envelope(subscribes.last().reqId, vexaproto::Msg_Quotation_RspDyna,
                                                        &body));
        EXPECT_TRUE(waitFor([&] { return pushes > before; }));
    };

    component->ConstructMultiPeriods("HKSE", "00700", kHongKongPeriods, VornQtMultiMinKLineComponentDisplayStyle_Four);
    barrier();
    // The other subscriber's snapshot and five-minute bars are already among these, so its uses
    // add nothing to the set.
    EXPECT_EQ(liveSubscriptions(), PeriodsSet("00700", {1, 3, 4}));

    component->ConstructMultiInstruments({"HKSE", "HKSE"}, {"09988", "03690"},
                                         VornQtMultiMinKLineComponentDisplayStyle_Four);
    barrier();
    // The component has left 00700, yet these two uses remain because somebody else still holds
    // them.
    EXPECT_EQ(liveSubscriptions(), others | MinuteSet("09988") | MinuteSet("03690"));
    pushSnapshot();

    component->Release(false);
    barrier();
    EXPECT_EQ(liveSubscriptions(), others);
    EXPECT_TRUE(component->GetCells().isEmpty());
    // The uses were given back by the first Release. If this call or the destructor gave them back
    // again, the other subscriber's entries would vanish from the set.
    component->Release(true);
    component.reset();
    barrier();
    EXPECT_EQ(liveSubscriptions(), others);
    pushSnapshot();
}

} // namespace
} // namespace MultiChartTesting
