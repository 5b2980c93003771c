#pragma once

#include "FramedTestServer.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QString>
#include <QWaitCondition>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>

namespace quote {
class Static;
}

namespace google::protobuf {
class Message;
}

namespace KestTest {

// One frame a client sent to the quote server, decoded as the server would read it.
struct QuoteRequest
{
    static constexpr qint64 kAbsent = std::numeric_limits<qint64>::min();

    int connectionId = 0;
    QByteArray payload;  // the frame's payload (the envelope)
    bool decoded = false; // the envelope decoded and, when the message id names a request, its body too
    quint64 reqId = 0;
    int msgId = 0;
    std::shared_ptr<const google::protobuf::Message> body; // null without a known request body

    bool isHeartbeat() const;
    // The body's SubType (1 one-shot, 2 subscribe, 3 unsubscribe); 0 without one.
    int sub() const;
    // A string field of the body by its schema name ("Market", "Instrument", "SortField" …);
    // empty when absent.
    std::string text(const char* field) const;
    // An integer or enum field of the body by its schema name; kAbsent when not set.
    qint64 number(const char* field) const;
    std::string market() const { return text("Market"); }
    std::string instrument() const { return text("Instrument"); }
    // Message id, market, instrument and period: what names one subscription at the server.
    QString subscriptionKey() const;
};

// A loopback quote server over FramedTestServer: it decodes and records every request a
// client sends, answers client heartbeats, answers requests with canned or computed replies,
// and leaves pushes, scripted disconnects and malformed bytes to the framed server underneath
// (framed()). Handlers run on the server thread; every other call may come from any thread.
class QuoteTestServer
{
public:
    // Envelope payloads to send back for one request; an empty list answers nothing.
    using Answer = std::function<QList<QByteArray>(const QuoteRequest&)>;

    QuoteTestServer();
    ~QuoteTestServer();
    QuoteTestServer(const QuoteTestServer&) = delete;
    QuoteTestServer& operator=(const QuoteTestServer&) = delete;

    FramedTestServer& framed() { return m_framed; }
    quint16 port() const { return m_framed.port(); }
    static QString host() { return FramedTestServer::host(); }

    // The envelope of a message: head with the ids and, when non-zero, an error record; the
    // body's bytes when a body is given.
    static QByteArray envelope(quint64 reqId, int msgId, const google::protobuf::Message* body = nullptr,
                               qint64 errorCode = 0, const std::string& errorMessage = {});
    // The reply to `request`: its request id, the reply message id (request id + 1) and a copy
    // of `body` whose Sub field, when it has one, repeats the request's.
    static QByteArray reply(const QuoteRequest& request, const google::protobuf::Message& body);
    // A static row of the instrument in its market, on Beijing time and named by its code;
    // a test sets on it what it needs besides.
    static void fillStatic(quote::Static* row, const std::string& market, const std::string& instrument);
    static QByteArray heartbeat();

    // Requests with this message id get `answer`'s payloads as frames, in order, in one write.
    void setAnswer(int requestMsgId, Answer answer);
    // Shorthand: every request with this message id gets reply(request, body). An unsubscribe
    // gets the confirmation, an empty body of the same type.
    void answerWith(int requestMsgId, const google::protobuf::Message& body);
    // Removes every answer and returns once none is still running on the server's thread, so
    // that what the answers use may go.
    void clearAnswers();
    // Client heartbeats are answered with a heartbeat unless switched off.
    void setAnswerHeartbeats(bool answer);

    // Writes to one connection (0: every open one).
    void send(const QByteArray& envelopePayload, int connectionId = 0) { m_framed.sendFrame(envelopePayload, connectionId); }
    void sendHeartbeat(int connectionId = 0) { send(heartbeat(), connectionId); }

    // Records, heartbeats included, in arrival order.
    QList<QuoteRequest> requests() const;
    QList<QuoteRequest> requests(const std::function<bool(const QuoteRequest&)>& filter) const;
    // Requests other than heartbeats with this sub type, on one connection (0: any).
    QList<QuoteRequest> requestsWithSub(int sub, int connectionId = 0) const;
    int requestCount() const;
    void clearRequests();
    // Subscriptions the client holds on one connection as the server sees them: subscription
    // key to the number of subscribes not yet matched by an unsubscribe.
    QMap<QString, int> liveSubscriptions(int connectionId) const;

    bool waitForRequests(int total, int timeoutMs = 15000) const;
    bool waitFor(const std::function<bool(const QuoteRequest&)>& filter, int count = 1, int timeoutMs = 15000) const;

private:
    void handleFrame(int connectionId, const QByteArray& payload);

    FramedTestServer m_framed;
    mutable QMutex m_mutex;
    QList<QuoteRequest> m_requests;
    QMap<int, Answer> m_answers;
    int m_answering = 0;
    QWaitCondition m_answered;
    bool m_answerHeartbeats = true;
};

} // namespace KestTest
