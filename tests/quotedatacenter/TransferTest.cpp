/*
 * Puts two relays on one quote client and checks that each keeps its own account of subscriptions.
 * A relay passes calls on to the client and remembers what it holds; it lets through only answers
 * for those keys, and gives its holdings back when destroyed. The client still counts uses across
 * both relays, so the server hears of an unsubscription only when neither holds the key any
 * longer.
 */
#include "QuoteDataCenterFixture.h"
#include "VornQtQuoteDataCenterTransfer.h"

using namespace QuoteDataCenterTesting;

namespace {

using T = VornQtQuoteDataCenterTransfer;

// What one relay handed on.
struct Relayed
{
    // The slots capture this, so the object has to stay where it was built. The relay is their
    // context, which ends both connections when it is destroyed.
    explicit Relayed(T* transfer)
    {
        QObject::connect(transfer, &T::Signal_Vorn_QuoteDataCenter_ReceiveSubscribeDyna, transfer,
                         [this](VornQtDataModuleQuoteResponseDyna* reply, const Info& info) {
                             // An entry reads code=rows, for example 00700=3.
                             answers << QString::fromStdString(info.code) + "=" + rowsOf(reply).join(',');
                         });
        QObject::connect(transfer, &T::Signal_Vorn_QuoteDataCenter_ReceiveIncrementalSubscribeKLine, transfer,
                         [this](VornQtDataModuleQuoteResponseKLine*, const Info& info) {
                             answers << QStringLiteral("kline%1").arg(info.period);
                         });
    }
    QStringList answers;
};

} // namespace

TEST_F(QuoteDataCenterTest, ARelayDropsOnlyWhatItHoldsAndHandsOnOnlyItsOwnAnswers)
{
    server.answerWith(vexaproto::Msg_Quotation_ReqDyna, dynaBody(3));
    server.answerWith(vexaproto::Msg_Quotation_ReqKline, klineBody({100}));
    connectCenter();
    auto chart = std::make_unique<T>(center.get());
    T handicap(center.get());
    Relayed chartSaw(chart.get());
    Relayed handicapSaw(&handicap);

    handicap.SubscribeDyna("HKSE", "00700", Quote::DynaReqRegular, Quote::FreqDefault);
    handicap.SubscribeDyna("HKSE", "00005", Quote::DynaReqRegular, Quote::FreqDefault);
    ASSERT_TRUE(recorder->waitFor("SubscribeDyna", 2));
    chart->SubscribeDyna("HKSE", "00700", Quote::DynaReqRegular, Quote::FreqDefault); // answered from the cache
    chart->SubscribeKLine("HKSE", "00700", Quote::Day, kUnset, kUnset, kUnset, Quote::FreqDefault);
    ASSERT_TRUE(recorder->waitFor("SubscribeKLine", 1));
    // The snapshot comes first because it is delivered from the cache inside the call, whereas the
    // K-lines have to travel through the server.
    EXPECT_EQ(chartSaw.answers, (QStringList{"00700=3", "kline10"}));
    EXPECT_EQ(chart->GetSubscriptionCount(), 2);

    // Unsubscribing what the chart never held changes nothing for the handicap.
    chart->UnsubscribeDyna("HKSE", "00005", Quote::DynaReqRegular, Quote::FreqDefault);
    // The instrument is one the chart does hold, but in another session; the next line does the
    // same with another period.
    chart->UnsubscribeDyna("HKSE", "00700", Quote::DynaReqPreMarket, Quote::FreqDefault);
    chart->UnsubscribeKLine("HKSE", "00700", Quote::Week, kUnset, kUnset, kUnset, Quote::FreqDefault);
    barrier();
    EXPECT_TRUE(seen(vexaproto::Msg_Quotation_ReqDyna, quote::SubOff).isEmpty());
    EXPECT_EQ(chart->GetSubscriptionCount(), 2);

    // Gone, the chart gives back what it held: the K-lines end, the shared snapshot stays.
    chart.reset();
    barrier();
    EXPECT_EQ(seen(vexaproto::Msg_Quotation_ReqKline, quote::SubOff).size(), 1);
    EXPECT_TRUE(seen(vexaproto::Msg_Quotation_ReqDyna, quote::SubOff).isEmpty());

    const quint64 reqId = seen(vexaproto::Msg_Quotation_ReqDyna, quote::SubOn).value(0).reqId;
    const quote::ResponseDyna push = dynaBody(4);
    server.send(QuoteTestServer::envelope(reqId, vexaproto::Msg_Quotation_RspDyna, &push));
    ASSERT_TRUE(QTest::qWaitFor([&] { return handicapSaw.answers.contains("00700=4"); }, 5000));
    // The handicap's own two answers come first, in the order of its calls.
    EXPECT_EQ(handicapSaw.answers.mid(0, 2), (QStringList{"00700=3", "00005=3"}));
    // Answers are broadcasts: the cached snapshot handed to the chart reached the handicap,
    // which holds that key too; the chart's K-lines did not.
    EXPECT_EQ(handicapSaw.answers.count("00700=3"), 2);
    EXPECT_FALSE(handicapSaw.answers.contains("kline10"));

    handicap.UnsubscribeAll();
    barrier();
    // The chart's use of 00700 is already gone, so both codes drop to zero here.
    EXPECT_EQ(seen(vexaproto::Msg_Quotation_ReqDyna, quote::SubOff).size(), 2);
    EXPECT_EQ(handicap.GetSubscriptionCount(), 0);
}
