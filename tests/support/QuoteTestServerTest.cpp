/*
 * Exercises the quote test server over real loopback sockets. A small blocking client writes
 * framed envelopes and reassembles what comes back, and the tests compare both the replies it
 * reads and the requests the server recorded. They cover frames merged and split in both
 * directions, undecodable input, and clearing the answers while one is running. Server work
 * happens on another thread, so each test waits for a recorded count, an open connection or a flag
 * before it checks server state.
 */
#include "QuoteTestServer.h"

#include "base.pb.h"
#include "msgid.pb.h"
#include "quote/service.pb.h"

#include <QTcpSocket>
#include <QTest>
#include <QThread>
#include <QtEndian>

#include <gtest/gtest.h>

#include <atomic>

using KestTest::FramedTestServer;
using KestTest::QuoteRequest;
using KestTest::QuoteTestServer;

namespace {

// A plain blocking client with its own reassembly, independent of the socket engine.
class Client
{
public:
    explicit Client(quint16 port)
    {
        m_socket.connectToHost(QuoteTestServer::host(), port);
        m_connected = m_socket.waitForConnected(10000);
    }
    bool connected() const { return m_connected; }

    void write(const QByteArray& bytes)
    {
        // This client runs no event loop, so the bytes are flushed and waited for here; otherwise
        // they could stay in the socket's buffer.
        m_socket.write(bytes);
        m_socket.flush();
        m_socket.waitForBytesWritten(10000);
    }

    // Collects messages until there are at least `count`, or until nothing arrives for ten
    // seconds. Every complete frame in the buffer is taken, so the list can be longer than asked,
    // and after a timeout shorter; callers check the size before indexing.
    QList<vexaproto::BaseMsg> read(int count)
    {
        QList<vexaproto::BaseMsg> messages;
        while (messages.size() < count) {
            while (m_buffer.size() >= 4) {
                const quint32 length = qFromBigEndian<quint32>(m_buffer.constData());
                // A frame is a four-byte big-endian length and then the payload: with a length of
                // 5, nine bytes must be buffered. An incomplete frame stays in m_buffer, also for
                // the next call.
                if (quint32(m_buffer.size() - 4) < length)
                    break;
                vexaproto::BaseMsg message;
                EXPECT_TRUE(message.ParseFromArray(m_buffer.constData() + 4, int(length)));
                messages.append(message);
                m_buffer.remove(0, 4 + int(length));
            }
            // Once enough messages are in, waiting for more would only run into the timeout.
            if (messages.size() >= count || !m_socket.waitForReadyRead(10000))
                break;
            m_buffer += m_socket.readAll();
        }
        return messages;
    }

private:
    QTcpSocket m_socket;
    QByteArray m_buffer;
    bool m_connected = false;
};

QByteArray dynaRequest(quint64 reqId, quote::SubType sub, const std::string& market, const std::string& code)
{
    quote::RequestDyna body;
    body.set_market(market);
    body.set_instrument(code);
    body.set_sub(sub);
    // Only market, instrument and sub type are set, so period and frequency read as absent at the
    // server.
    return QuoteTestServer::envelope(reqId, vexaproto::Msg_Quotation_ReqDyna, &body);
}

quote::ResponseDyna dynaBody(double lastPrice)
{
    quote::ResponseDyna body;
    body.add_dynadata()->set_lastprice(lastPrice);
    return body;
}

} // namespace

TEST(QuoteTestServer, AnswersHeartbeatsRecordsSubscriptionsAndRepliesWithTheirIds)
{
    QuoteTestServer server;
    // The canned body leaves its sub type unset; the values checked below are therefore the ones
    // reply() copied from each request.
    server.answerWith(vexaproto::Msg_Quotation_ReqDyna, dynaBody(101.5));
    Client client(server.port());
    ASSERT_TRUE(client.connected());

    // A heartbeat and a subscribe merged into one write, then the unsubscribe split in two.
    client.write(FramedTestServer::frame(QuoteTestServer::heartbeat())
                 + FramedTestServer::frame(dynaRequest(10001, quote::SubOn, "DELAY_HKSE", "00700")));
    ASSERT_TRUE(server.waitForRequests(2));
    // This is the server's first connection, numbered 1. The key ends in 0 because the request
    // carries no period.
    EXPECT_EQ(server.liveSubscriptions(1), (QMap<QString, int>{{"1025:DELAY_HKSE:00700:0", 1}}));

    // Replies come in the order of the requests, so the heartbeat is first although both arrived
    // in one write.
    const QList<vexaproto::BaseMsg> answers = client.read(2);
    ASSERT_EQ(answers.size(), 2);
    EXPECT_EQ(answers[0].head().msgid(), vexaproto::Msg_Heartbeat);
    EXPECT_EQ(answers[1].head().reqid(), 10001u);
    EXPECT_EQ(answers[1].head().msgid(), vexaproto::Msg_Quotation_RspDyna);
    quote::ResponseDyna dyna;
    ASSERT_TRUE(dyna.ParseFromString(answers[1].body().msgdata()));
    EXPECT_EQ(dyna.sub(), quote::SubOn);
    ASSERT_EQ(dyna.dynadata_size(), 1);
    EXPECT_EQ(dyna.dynadata(0).lastprice(), 101.5);

    const QByteArray unsubscribe = FramedTestServer::frame(dynaRequest(10001, quote::SubOff, "DELAY_HKSE", "00700"));
    // Seven bytes are the length prefix and the first three bytes of the payload, so the server
    // has to hold back a frame it knows to be unfinished.
    client.write(unsubscribe.left(7));
    client.write(unsubscribe.mid(7));
    // The count goes on from the heartbeat and the subscribe, which makes the unsubscribe the
    // third record.
    ASSERT_TRUE(server.waitForRequests(3));
    const QuoteRequest recorded = server.requests().last();
    EXPECT_TRUE(recorded.decoded);
    EXPECT_EQ(recorded.reqId, 10001u);
    EXPECT_EQ(recorded.sub(), quote::SubOff);
    EXPECT_EQ(recorded.market(), "DELAY_HKSE");
    EXPECT_EQ(recorded.number("Frequency"), QuoteRequest::kAbsent);
    EXPECT_TRUE(server.liveSubscriptions(1).isEmpty());

    const QList<vexaproto::BaseMsg> confirmation = client.read(1);
    ASSERT_EQ(confirmation.size(), 1);
    ASSERT_TRUE(dyna.ParseFromString(confirmation[0].body().msgdata()));
    EXPECT_EQ(dyna.sub(), quote::SubOff);
    // The message is reused, but ParseFromString clears it first, so the row from the subscribe
    // cannot linger here.
    EXPECT_EQ(dyna.dynadata_size(), 0);
}

TEST(QuoteTestServer, PushesSplitAndMergedEnvelopesThatDecodeWhole)
{
    QuoteTestServer server;
    Client client(server.port());
    ASSERT_TRUE(client.connected());
    // The client's connect can complete before the server has taken the connection on, and a push
    // to all open connections would then miss it.
    ASSERT_TRUE(server.framed().waitForOpenConnections(1));

    const quote::ResponseDyna body = dynaBody(7.25);
    const QByteArray push = QuoteTestServer::envelope(42, vexaproto::Msg_Quotation_RspDyna, &body);
    const QByteArray failed = QuoteTestServer::envelope(43, vexaproto::Msg_Quotation_RspStatic, nullptr, 2109, "none");
    server.framed().sendMerged({push, failed, QuoteTestServer::heartbeat()});
    for (const int offset : {1, 4, 5, push.size()})
        server.framed().sendSplit(push, offset);

    // Three merged envelopes and four split ones make seven; the data push sits at index 0 and at
    // 3 to 6.
    const QList<vexaproto::BaseMsg> received = client.read(7);
    ASSERT_EQ(received.size(), 7);
    EXPECT_EQ(received[1].head().error().code(), 2109);
    EXPECT_EQ(received[1].head().error().message(), "none");
    // A null body leaves the record out altogether, so an error reply can be told from one with
    // empty data.
    EXPECT_FALSE(received[1].has_body());
    EXPECT_EQ(received[2].head().msgid(), vexaproto::Msg_Heartbeat);
    for (const int i : {0, 3, 4, 5, 6}) {
        EXPECT_EQ(received[i].head().reqid(), 42u) << i;
        quote::ResponseDyna dyna;
        ASSERT_TRUE(dyna.ParseFromString(received[i].body().msgdata())) << i;
        EXPECT_EQ(dyna.dynadata(0).lastprice(), 7.25) << i;
    }
}

TEST(QuoteTestServer, RecordsGarbageWithoutAnsweringAndKeepsServing)
{
    QuoteTestServer server;
    server.answerWith(vexaproto::Msg_Quotation_ReqDyna, dynaBody(1));
    Client client(server.port());
    ASSERT_TRUE(client.connected());

    quote::RequestDyna body;
    body.set_sub(quote::SubOn);
    std::string badBody = body.SerializeAsString();
    badBody.push_back('\xff'); // a field key with no end
    vexaproto::BaseMsg badEnvelope;
    badEnvelope.mutable_head()->set_reqid(7);
    badEnvelope.mutable_head()->set_msgid(vexaproto::Msg_Quotation_ReqDyna);
    // The envelope carries the body as opaque bytes, so it parses well and only the inner message
    // fails: the server learns the ids but still marks the request undecoded.
    badEnvelope.mutable_body()->set_msgdata(badBody);
    const std::string badBytes = badEnvelope.SerializeAsString();
    // 0a announces a length-delimited field, and ff 20 reads as the length 127 + 32 * 128 = 4223,
    // far more than the seven bytes left, so the envelope itself cannot be parsed.
    client.write(FramedTestServer::frame("\x0a\xff garbage")
                 + FramedTestServer::frame(QByteArray(badBytes.data(), int(badBytes.size())))
                 + FramedTestServer::frame(dynaRequest(8, quote::SubNone, "NASDAQ", "AAPL")));
    ASSERT_TRUE(server.waitForRequests(3));

    const QList<QuoteRequest> requests = server.requests();
    EXPECT_FALSE(requests[0].decoded);
    EXPECT_FALSE(requests[1].decoded);
    // A body that failed to parse is not kept, so the sub type reads 0 although it was set before
    // the stray byte.
    EXPECT_EQ(requests[1].sub(), 0);
    EXPECT_TRUE(requests[2].decoded);
    EXPECT_EQ(requests[2].sub(), quote::SubNone);
    // Replies keep the order of the requests, so a first reply with id 8 shows that neither of the
    // bad frames was answered.
    const QList<vexaproto::BaseMsg> answers = client.read(1);
    ASSERT_EQ(answers.size(), 1);
    EXPECT_EQ(answers[0].head().reqid(), 8u);
}

// An answer runs on the server's thread: clearing the answers waits for one in flight, so
// that the object it reads may go right after (a demo feed destroyed mid-answer read freed
// memory).
TEST(QuoteTestServer, ClearingTheAnswersWaitsForOneStillRunning)
{
    QuoteTestServer server;
    std::atomic<bool> started{false};
    std::atomic<bool> finished{false};
    server.setAnswer(vexaproto::Msg_Quotation_ReqDyna, [&](const QuoteRequest&) {
        started = true;
        // The pause keeps the answer running long enough for the main thread to reach
        // clearAnswers() in the meantime.
        QThread::msleep(300);
        finished = true;
        return QList<QByteArray>();
    });
    Client client(server.port());
    ASSERT_TRUE(client.connected());
    client.write(FramedTestServer::frame(dynaRequest(7, quote::SubNone, "HKSE", "00700")));
    // Without this wait the answers could be cleared before the request arrived, and the answer
    // would never run.
    ASSERT_TRUE(QTest::qWaitFor([&] { return started.load(); }, 10000));
    server.clearAnswers();
    // Checked at once, without waiting: the flag can be relied on only because clearAnswers()
    // blocked until the answer was through.
    EXPECT_TRUE(finished);
}
