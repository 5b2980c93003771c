#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QPair>
#include <QString>

#include <functional>
#include <memory>

class QThread;

namespace KestTest {

// One request as the server received it.
struct HttpRequestRecord
{
    QByteArray method;
    QByteArray path;                      // without the query
    QByteArray query;                     // raw, without '?'
    QMap<QByteArray, QByteArray> headers; // names lower-cased
    QByteArray body;
    qint64 bodySize = 0;                  // Content-Length, also of a body not kept
    qint64 receivedMs = 0;                // monotonic milliseconds

    QByteArray header(const QByteArray& name) const { return headers.value(name.toLower()); }
    // application/x-www-form-urlencoded decoding of the body (POST) or the query (GET),
    // exactly as a standard server-side form decoder reads it.
    QList<QPair<QString, QString>> formItems() const;
    QMap<QString, QString> form() const;
};

// Decodes "a=1&b=%20x+y" the way a standard form decoder does.
QList<QPair<QString, QString>> decodeForm(const QByteArray& encoded);

struct HttpReply
{
    int status = 200;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    int delayMs = 0;   // answer after this delay
    bool drop = false; // close the connection without answering

    // Streaming: the body goes out in pieces of chunkSize bytes, chunkPauseMs apart
    // (0: all at once). A long pause makes a transfer that stalls.
    int chunkSize = 0;
    int chunkPauseMs = 0;
    // Only this many body bytes are sent (the Content-Length still announces the whole
    // body), then the connection is closed; -1 sends everything.
    qint64 cutAfter = -1;
    // No Content-Length: the body ends when the server closes the connection.
    bool closeDelimited = false;

    static HttpReply json(const QByteArray& body, int status = 200);
    static HttpReply dropped();
    // An answer that sends the client to `location`.
    static HttpReply redirect(const QByteArray& location, int status = 302);
};

using HttpHandler = std::function<HttpReply(const HttpRequestRecord&)>;

// A loopback HTTP/1.1 server on its own thread, so that tests whose code under test
// blocks the main thread are still answered. Handlers run on the server thread.
class HttpTestServer
{
public:
    HttpTestServer();
    ~HttpTestServer();
    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

    quint16 port() const;
    QString baseUrl() const;                 // "http://127.0.0.1:<port>"
    QString url(const QString& path) const;  // baseUrl() + path

    void route(const QByteArray& method, const QByteArray& path, HttpHandler handler);
    void route(const QByteArray& method, const QByteArray& path, const HttpReply& reply);
    // Used when no route matches; the default answers 404.
    void setFallback(HttpHandler handler);
    // Bodies longer than this are read and dropped as they arrive: their records keep an
    // empty body and the length in bodySize, so a test can post more than it could hold.
    // Negative (the default) keeps every body.
    void setBodyKeepLimit(qint64 bytes);

    QList<HttpRequestRecord> requests() const;
    int requestCount() const;
    HttpRequestRecord lastRequest() const;
    void clearRequests();
    // Spins the caller's event loop until n requests arrived in all, or the time-out.
    bool waitForRequests(int n, int timeoutMs = 15000) const;
    // Whether the server thread runs: from construction until the server or the application
    // object, whichever goes first, is destroyed.
    bool isServing() const;

    class Worker;

private:
    friend class Worker;
    HttpReply dispatch(const HttpRequestRecord& request);
    void stop();
    qint64 bodyKeepLimit() const;

    mutable QMutex m_mutex;
    QMap<QPair<QByteArray, QByteArray>, HttpHandler> m_routes;
    HttpHandler m_fallback;
    qint64 m_bodyKeepLimit = -1;
    QList<HttpRequestRecord> m_requests;
    quint16 m_port = 0;
    std::unique_ptr<QThread> m_thread;
    Worker* m_worker = nullptr; // lives on m_thread
    QMetaObject::Connection m_stopWithApplication;
};

} // namespace KestTest
