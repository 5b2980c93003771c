/*
 * Breaks the link between data center and server in several ways and checks that subscriptions and
 * connection reports come through it. A test ends the connection or starts without a listening
 * server, waits for the matching report, and then waits until the center is connected again. A
 * barrier on the new connection comes before requests are counted, so that everything sent ahead
 * of it has arrived. Connections are numbered from 1 on the server, which lets the state before
 * and after a drop be compared.
 */
#include "QuoteDataCenterFixture.h"

using namespace QuoteDataCenterTesting;

TEST_F(QuoteDataCenterTest, AfterTheServerDropsTheConnectionEveryLiveSubscriptionGoesOutAgain)
{
    server.answerWith(vexaproto::Msg_Quotation_ReqDyna, dynaBody(5));
    connectCenter();
    center->SubscribeDyna("DELAY_HKSE", "00700", Quote::DynaReqRegular, Quote::FreqDefault);
    // The repeat adds a second use of the same subscription, which the two unsubscribes at the end
    // have to release.
    center->SubscribeDyna("DELAY_HKSE", "00700", Quote::DynaReqRegular, Quote::FreqDefault);
    center->SubscribeStatic("NASDAQ", "AAPL");
    center->SubscribeKLine("HKSE", "00005", Quote::Day, kUnset, kUnset, -300, Quote::OnceIn5Second);
    center->SubscribeStatistics("HKSE", "00001");
    center->UnsubscribeStatistics("HKSE", "00001");
    barrier();
    const QMap<QString, int> live = server.liveSubscriptions(1);
    // Both Dyna calls share one entry and Statistics has been cancelled, which leaves Dyna, Static
    // and KLine.
    ASSERT_EQ(live.size(), 3);
    // With the first answer in before the drop, reaching a total of 2 later takes a new one.
    ASSERT_TRUE(recorder->waitFor("SubscribeDyna", 1));
    const QList<QuoteRequest> firstKLine = seen(vexaproto::Msg_Quotation_ReqKline, quote::SubOn);

    server.framed().abortConnections();
    ASSERT_TRUE(QTest::qWaitFor([this] { return recorder->reports.contains("Disconnected"); }, 5000));
    EXPECT_FALSE(center->IsSocketConnected());
    // While away: one more subscription, and one that ends before the connection is back.
    center->SubscribeMMP("HKSE", "00700", Quote::FreqDefault);
    center->SubscribeStatic("HKSE", "00388");
    center->UnsubscribeStatic("HKSE", "00388");

    ASSERT_TRUE(server.framed().waitForConnections(2));
    ASSERT_TRUE(QTest::qWaitFor([this] { return center->IsSocketConnected(); }, 5000));
    barrier();
    // Starts from the state before the drop and adds the MMP subscription made while away.
    // Comparing whole maps also shows that 00388, cancelled before the reconnect, was not sent.
    QMap<QString, int> expected = live;
    expected.insert(QStringLiteral("%1:HKSE:00700:0").arg(vexaproto::Msg_Quotation_ReqMMP), 1);
    EXPECT_EQ(server.liveSubscriptions(2), expected);
    EXPECT_EQ(recorder->reports.count("ConnectToServer"), 2);

    // Sent again as the first subscriber asked, under the id the server knew it by.
    const QList<QuoteRequest> klines = seen(vexaproto::Msg_Quotation_ReqKline, quote::SubOn);
    // One request from each connection.
    ASSERT_EQ(klines.size(), 2);
    EXPECT_EQ(klines[1].reqId, firstKLine.value(0).reqId);
    EXPECT_EQ(klines[1].number("Limits"), -300);
    EXPECT_EQ(klines[1].number("Frequency"), quote::OnceIn5Second);

    // The answer to the new subscribe, then a push on the new connection, reach subscribers.
    ASSERT_TRUE(recorder->waitFor("SubscribeDyna", 2));
    const quint64 reqId = recorder->of("SubscribeDyna").last().info.reqID;
    const quote::ResponseDyna push = dynaBody(6);
    server.send(QuoteTestServer::envelope(reqId, vexaproto::Msg_Quotation_RspDyna, &push), 2);
    ASSERT_TRUE(recorder->waitFor("SubscribeDyna", 3));
    const Received pushed = recorder->of("SubscribeDyna").last();
    EXPECT_EQ(pushed.rows, QStringList{"6"});
    // The pushed body holds a last price and nothing else, so the exchange comes from the
    // subscription found by request id.
    EXPECT_EQ(pushed.info.exchange, "DELAY_HKSE");

    // Both uses taken before the drop still count.
    center->UnsubscribeDyna("DELAY_HKSE", "00700", Quote::DynaReqRegular, Quote::FreqDefault);
    // Without the barrier, an unsubscribe still on its way would go unnoticed by the check for
    // none.
    barrier();
    EXPECT_TRUE(seen(vexaproto::Msg_Quotation_ReqDyna, quote::SubOff).isEmpty());
    center->UnsubscribeDyna("DELAY_HKSE", "00700", Quote::DynaReqRegular, Quote::FreqDefault);
    barrier();
    EXPECT_EQ(seen(vexaproto::Msg_Quotation_ReqDyna, quote::SubOff).size(), 1);
}

TEST_F(QuoteDataCenterTest, ReportsEachConnectionAndItsEnd)
{
    connectCenter();
    EXPECT_EQ(recorder->reports, QStringList{"ConnectToServer"});

    server.framed().closeConnections();
    // The reconnect may already have added a fourth report, hence the open-ended count here and
    // the cut to three below.
    ASSERT_TRUE(QTest::qWaitFor([this] { return recorder->reports.size() >= 3; }, 5000));
    EXPECT_EQ(recorder->reports.mid(0, 3), (QStringList{"ConnectToServer", "RemoteServerClosed", "Disconnected"}));
    ASSERT_TRUE(QTest::qWaitFor([this] { return center->IsSocketConnected(); }, 5000));

    // An oversized frame ends the connection as a communication failure, then it comes back.
    server.framed().sendRaw(KestTest::FramedTestServer::header(64u * 1024u * 1024u));
    // The third connection: the first one, the one after the close and the one after this frame.
    ASSERT_TRUE(QTest::qWaitFor([this] { return recorder->reports.count("ConnectToServer") == 3; }, 5000));
    EXPECT_TRUE(recorder->reports.contains("CommunicateFailed"));
    EXPECT_EQ(recorder->reports.count("Disconnected"), 2);

    center->Stop();
    EXPECT_FALSE(center->IsSocketConnected());
    // Checked without a wait, so the report has to be delivered before `Stop()` returns.
    EXPECT_EQ(recorder->reports.last(), "Disconnected");
}

TEST_F(QuoteDataCenterTest, AServerThatIsAwayGetsTheSubscriptionsOnceItIsBack)
{
    const quint16 port = server.port();
    server.framed().stopListening();
    // Built by hand because `connectCenter()` would wait for a connection that cannot come yet.
    center = std::make_unique<VornQtQuoteDataCenter>(config());
    recorder = std::make_unique<Recorder>(center.get());
    center->SubscribeDyna("HKSE", "00700", Quote::DynaReqRegular, Quote::FreqDefault);
    // Start succeeds with nobody listening; the failure arrives as a report instead.
    ASSERT_TRUE(center->Start());
    // A second failure shows that the center goes on trying after the first.
    ASSERT_TRUE(QTest::qWaitFor([this] { return recorder->reports.count("ConnectFailed") >= 2; }, 5000));
    EXPECT_FALSE(center->IsSocketConnected());

    ASSERT_TRUE(server.framed().resumeListening());
    // The center was configured with the old port, so the server has to come back on the same one.
    ASSERT_EQ(server.port(), port);
    ASSERT_TRUE(QTest::qWaitFor([this] { return center->IsSocketConnected(); }, 5000));
    barrier();
    EXPECT_EQ(seen(vexaproto::Msg_Quotation_ReqDyna, quote::SubOn).size(), 1);
}
