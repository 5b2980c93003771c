/*
 * Runs the quote client against a test server that sends it heartbeats, faulty answers and answers
 * meant for other requests, and checks which of them reach the receivers. A subscription's request
 * id ties the tests together: the server crafts envelopes around it, the client matches them to
 * the pending subscription, and the recorder keeps what came out as signals. Two further tests
 * need no server: one feeds the client unusable addresses, the other looks up signals and
 * registered types by name in Qt's meta-object system. Absence is tested by sending something good
 * after the bad and counting what arrived.
 */
#include "QuoteDataCenterFixture.h"

#include "base.pb.h"

#include <QElapsedTimer>

using namespace QuoteDataCenterTesting;

TEST_F(QuoteDataCenterTest, AnswersTheServersHeartbeatButNotItsEchoOfOurs)
{
    connectCenter();
    // Counts what the server has recorded so far, so the result keeps growing until
    // clearRequests() starts it over.
    auto heartbeats = [this] { return server.requests([](const QuoteRequest& r) { return r.isHeartbeat(); }).size(); };
    // The server's thread may not have taken the connection yet; a heartbeat sent before
    // would reach nobody.
    ASSERT_TRUE(server.framed().waitForOpenConnections(1));
    // This is the server's own heartbeat, so the client owes it one answer; that answer is the one
    // request expected below.
    server.sendHeartbeat();
    ASSERT_TRUE(server.waitFor([](const QuoteRequest& r) { return r.isHeartbeat(); }));
    EXPECT_EQ(heartbeats(), 1);
    recorder.reset();
    center.reset();

    // A server that answers every heartbeat, with a client sending its own every 50 ms: the
    // two must not bounce one heartbeat back and forth.
    VornQtQuoteDataCenterConfig fast = config();
    fast.heartbeatIntervalMs = 50;
    center = std::make_unique<VornQtQuoteDataCenter>(fast);
    // The first client is already gone here, so whatever is counted from now on comes from the
    // fast one.
    server.clearRequests();
    QElapsedTimer clock;
    clock.start();
    connectCenter();
    // A loaded machine may fire the timer late, so wait for five rather than a fixed span; a
    // bounce would send hundreds in that span, far above one per interval.
    ASSERT_TRUE(QTest::qWaitFor([&] { return heartbeats() >= 5; }, 20000));
    QTest::qWait(200); // no burst follows
    // Elapsed time divided by the interval is what the timer alone can account for, plus a slack
    // of five. After 450 ms that is 450 / 50 + 5 = 14 heartbeats, which a bounce would pass at
    // once.
    EXPECT_LE(static_cast<qint64>(heartbeats()), clock.elapsed() / 50 + 5);
}

TEST_F(QuoteDataCenterTest, AnswersThatDoNotFitTheirRequestAreDroppedAndTheFeedGoesOn)
{
    // Leaves one answered subscription with row 1 behind. Its id goes into the crafted frames
    // below, so that most of them differ from a proper answer in a single respect.
    const quint64 reqId = subscribeSnapshot(1);
    ASSERT_NE(reqId, 0u);

    // The value 2 tells this answer from the 1 that the subscription already received, so the rows
    // show which of them was delivered last.
    const quote::ResponseDyna two = dynaBody(2);
    const quote::ResponseMin minutes = minuteBody(20240102, {60});
    quote::ResponseDyna refused;
    refused.set_result(quote::ErrServiceSubOnUpperBound);
    // Envelope and head are valid here and only the inner message fails to decode, one layer
    // deeper than in the first entry of the list. Every bit of 0xff is set, including the one that
    // announces a further byte, so the decoder runs off the end of the data.
    vexaproto::BaseMsg broken;
    broken.mutable_head()->set_reqid(reqId);
    broken.mutable_head()->set_msgid(vexaproto::Msg_Quotation_RspDyna);
    broken.mutable_body()->set_msgdata(two.SerializeAsString() + '\xff'); // a field key with no end
    const QByteArray undecodable = QByteArray::fromStdString(broken.SerializeAsString());
    // Several entries carry the same good body as the final answer, so accepting one of them would
    // show up as an extra delivery. The one with the shifted id checks that a well-formed body is
    // not enough without a matching request.
    const QList<QByteArray> bad = {
        QByteArray("\x0a\xff junk", 7),                                                   // no envelope
        QuoteTestServer::envelope(reqId, vexaproto::Msg_Quotation_RspMin, &minutes),       // another kind's answer
        QuoteTestServer::envelope(reqId, vexaproto::Msg_Quotation_RspDynaPre, &two),       // another session's
        QuoteTestServer::envelope(reqId + 1000, vexaproto::Msg_Quotation_RspDyna, &two),   // nobody's request
        QuoteTestServer::envelope(reqId, vexaproto::Msg_Quotation_RspDyna, &refused),      // a service error
        QuoteTestServer::envelope(reqId, vexaproto::Msg_Quotation_RspDyna, nullptr, 2001, "busy"), // a head error
        undecodable,
        QuoteTestServer::envelope(reqId, vexaproto::Msg_ClientInfoSetRsp),                 // no answer kind
    };
    for (const QByteArray& payload : bad)
        server.send(payload);
    // The good answer goes out last on the same connection, so once it is delivered the eight
    // frames before it have been read too. No fixed wait is needed to show that they were dropped.
    server.send(QuoteTestServer::envelope(reqId, vexaproto::Msg_Quotation_RspDyna, &two));
    ASSERT_TRUE(recorder->waitFor("SubscribeDyna", 2));
    // One delivery from the subscription itself and one for the good answer; a third would be a
    // bad frame that got through.
    EXPECT_EQ(recorder->received.size(), 2);
    EXPECT_EQ(recorder->received.last().rows, QStringList{"2"});
    // A faulty answer costs only itself: the client must not hang up and connect again because of
    // it.
    EXPECT_EQ(server.framed().connectionCount(), 1);

    // What is kept is the last good answer.
    center->SubscribeDyna("HKSE", "00700", Quote::DynaReqRegular, Quote::FreqDefault);
    // Read right after the call, without waiting, so this is the kept answer. A 1, or no rows,
    // would mean that a dropped frame had disturbed what is kept.
    EXPECT_EQ(recorder->received.last().rows, QStringList{"2"});
}

TEST(QuoteDataCenterConfig, StartRefusesAnAddressItCannotUse)
{
    struct Case
    {
        std::string host;
        std::string port;
    };
    // Ports run from 1 to 65535, so 0 and 70000 fall outside at either end. The last two would
    // pass a lenient number parser that skips leading blanks or stops at the first letter; the
    // whole text has to be the number.
    const QList<Case> cases = {{"", "9000"}, {"127.0.0.1", ""}, {"127.0.0.1", "abc"}, {"127.0.0.1", "0"},
                               {"127.0.0.1", "70000"}, {"127.0.0.1", " 9000"}, {"127.0.0.1", "9000x"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host + ":" + c.port);
        VornQtQuoteDataCenterConfig config;
        config.host = c.host;
        config.port = c.port;
        VornQtQuoteDataCenter center(config);
        // The refusal comes from the call itself, with the reason in GetLastError(), so a caller
        // learns of a bad address without waiting for a signal.
        EXPECT_FALSE(center.Start());
        EXPECT_FALSE(center.GetLastError().empty());
        EXPECT_FALSE(center.IsSocketConnected());
    }
}

TEST(QuoteDataCenterInterface, SignalsAndRecordsGoByTheNamesCallersConnectWith)
{
    // Callers that connect by signature text are checked only at run time, so a renamed signal or
    // argument type would still compile and then fail to connect. The spellings are part of the
    // interface, odd ones included, and have to stay as they are.
    const char* const signatures[] = {
        "Signal_Vorn_QuoteDataCenter_ReceiveSubscribeStatic(VornQtDataModuleQuoteResponseStatic*, VornQtQutoteDataCenterResponseInfo)",
        "Signal_Vorn_QuoteDataCenter_ReceiveSubscribeStatistics(VornQtDataModuleQuoteResponseStatistics*, VornQtQutoteDataCenterResponseInfo)",
        "Signal_Vorn_QuoteDataCenter_ReceiveSubscribeInstStatus(VornQtDataModuleQuoteResponseInstStatus*, VornQtQutoteDataCenterResponseInfo)",
        "Signal_Vorn_QuoteDataCenter_ReceiveSubscribeDyna(VornQtDataModuleQuoteResponseDyna*, VornQtQutoteDataCenterResponseInfo)",
        "Signal_Vorn_QuoteDataCenter_ReceiveSubscribeMMP(VornQtDataModuleQuoteResponseMMP*, VornQtQutoteDataCenterResponseInfo)",
        "Signal_Vorn_QuoteDataCenter_ReceiveSubscribeLevel2(VornQtDataModuleQuoteResponseLevel2*, VornQtQutoteDataCenterResponseInfo)",
        "Signal_Vorn_QuoteDataCenter_ReceiveSubscribeKLine(VornQtDataModuleQuoteResponseKLine*, VornQtQutoteDataCenterResponseInfo)",
        "Signal_Vorn_QuoteDataCenter_ReceiveIncrementalSubscribeKLine(VornQtDataModuleQuoteResponseKLine*, VornQtQutoteDataCenterResponseInfo)",
        "Signal_Vorn_QuoteDataCenter_ReceiveIncrementalSubscribeMin(VornQtDataModuleQuoteResponseMin*, VornQtQutoteDataCenterResponseInfo)",
        "Signal_Vorn_QuoteDataCenter_ReceiveIncrementalSubscribeTick(VornQtDataModuleQuoteResponseTick*, VornQtQutoteDataCenterResponseInfo)",
        "Signal_Vorn_QuoteDataCenter_ReceiveTick(VornQtDataModuleQuoteResponseTick*, VornQtQutoteDataCenterResponseInfo)",
        "Signal_Vorn_QuoteDataCenter_ReceiveStatic(VornQtDataModuleQuoteResponseStatic*, VornQtQutoteDataCenterResponseInfo)",
        "Signal_Vorn_QuoteDataCenter_ReceiveInstrumentList(VornQtDataModuleQuoteResponseInstrumentList*, VornQtQutoteDataCenterResponseInfo)",
        "Signal_Vorn_QuoteDataCenter_ReceiveUnsubscribeStatic(VornQtDataModuleQuoteResponseStatic*, VornQtQutoteDataCenterResponseInfo)",
        "Signal_Vorn_QuoteDataCenter_ReceiveUnsubscribeStatistics(VornQtDataModuleQuoteResponseStatistics*, VornQtQutoteDataCenterResponseInfo)",
        "Signal_Vorn_QuoteDataCenter_ReceiveUnsubscribeDyna(VornQtDataModuleQuoteResponseDyna*, VornQtQutoteDataCenterResponseInfo)",
        "Signal_Vorn_QuoteDataCenter_ReceiveUnsubscribeMin(VornQtDataModuleQuoteResponseMin*, VornQtQutoteDataCenterResponseInfo)",
        "Signal_Vorn_QuoteDataCenter_ConnectToServer(std::string, std::string)",
        "Signal_Vorn_QuoteDataCenter_RemoteServerClosed(std::string, std::string)",
        "Signal_Vorn_QuoteDataCenter_ConnectFailed(std::string, std::string)",
        "Signal_Vorn_QuoteDataCenter_CommunicateFailed(std::string, std::string)",
        "Signal_Vorn_QuoteDataCenter_TimeoutConnect()",
        "Signal_Vorn_QuoteDataCenter_TimeoutSend()",
        "Signal_Vorn_QuoteDataCenter_TimeoutReceive()",
        "Signal_Vorn_QuoteDataCenter_NetworkAbnormal()",
    };
    const QMetaObject& meta = VornQtQuoteDataCenter::staticMetaObject;
    for (const char* signature : signatures) {
        // Qt stores signatures in normalized form, so "(std::string, std::string)" must become
        // "(std::string,std::string)" before the lookup can match.
        const QByteArray normalized = QMetaObject::normalizedSignature(signature);
        // The lookup gives -1 for a name it does not find, and method() below needs a valid index,
        // hence the ASSERT.
        const int index = meta.indexOfSignal(normalized);
        ASSERT_GE(index, 0) << signature;
        // Every argument type is known by the name it is spelled with, for queued delivery.
        const QMetaMethod method = meta.method(index);
        // A signal without arguments skips this loop. For the others the lookup uses the name as
        // declared in the signal, so registering a type under another alias would not satisfy it.
        for (int i = 0; i < method.parameterCount(); ++i)
            EXPECT_NE(QMetaType::type(method.parameterTypes().at(i)), QMetaType::UnknownType) << signature;
    }

    // Three names have to lead to one type id. This first check gives the two after it their
    // meaning, because three unregistered names would all yield UnknownType and compare equal as
    // well.
    const int common = QMetaType::type("VornQtQuoteDataCenterCommonInfo");
    EXPECT_NE(common, QMetaType::UnknownType);
    EXPECT_EQ(QMetaType::type("VornQtQutoteDataCenterResponseInfo"), common);
    EXPECT_EQ(QMetaType::type("VornQtQutoteDataCenterRequestInfo"), common);

    // The documented defaults: id 0, message id 1, empty texts, zero ints, the smallest 64-bit value.
    const VornQtQutoteDataCenterResponseInfo info;
    EXPECT_EQ(info.reqID, 0u);
    EXPECT_EQ(info.msgID, 1);
    EXPECT_TRUE(info.exchange.empty() && info.code.empty() && info.detail.empty());
    EXPECT_EQ(info.period, 0);
    EXPECT_EQ(info.subType, 0);
    // The default lies far from 0 and from negative counts such as -100, which callers do pass, so
    // an unset count cannot be confused with a requested one.
    EXPECT_EQ(info.count, std::numeric_limits<int64_t>::min());
}
