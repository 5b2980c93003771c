/*
 * Runs a small HTTP/1.1 server on a thread of its own and records the requests it receives. The
 * Worker lives on that thread, owns the sockets and cuts their bytes into requests; dispatch
 * records a request and runs its handler there, and answer and sendBody write the reply, with
 * timers for delays and pauses. The test's thread sets routes and reads records at the same time,
 * so m_mutex guards both. Starting and stopping are blocking calls into the Worker, which need the
 * thread's event loop to be running.
 */
#include "HttpTestServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QMutexLocker>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QUrl>

namespace KestTest {

namespace {

qint64 monotonicMs()
{
    // Started by the first call and shared by the whole process, so times recorded by different
    // servers can be compared with each other.
    static QElapsedTimer timer = [] { QElapsedTimer t; t.start(); return t; }();
    return timer.elapsed();
}

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

} // namespace

QList<QPair<QString, QString>> decodeForm(const QByteArray& encoded)
{
    QList<QPair<QString, QString>> items;
    // Splitting an empty array gives one empty part, which would come out as a pair of empty
    // strings.
    if (encoded.isEmpty())
        return items;
    for (QByteArray part : encoded.split('&')) {
        // This has to come before the percent decoding: "a+b" becomes "a b", while "a%2Bb" still
        // holds its escape here and ends as "a+b".
        part.replace('+', ' ');
        // Only the first '=' separates, so "k=a=b" gives the name "k" and the value "a=b". A part
        // without one becomes a name with an empty value.
        const int eq = part.indexOf('=');
        const QByteArray name = eq < 0 ? part : part.left(eq);
        const QByteArray value = eq < 0 ? QByteArray() : part.mid(eq + 1);
        // Sized: a decoded NUL byte is part of the text.
        const auto text = [](const QByteArray& encoded) {
            const QByteArray bytes = QByteArray::fromPercentEncoding(encoded);
            return QString::fromUtf8(bytes.constData(), bytes.size());
        };
        items.append({text(name), text(value)});
    }
    return items;
}

QList<QPair<QString, QString>> HttpRequestRecord::formItems() const
{
    // Methods other than GET are read from the body too. A body over the keep limit was not stored
    // and gives no items.
    return decodeForm(method == "GET" ? query : body);
}

QMap<QString, QString> HttpRequestRecord::form() const
{
    QMap<QString, QString> map;
    // For a repeated name the last value wins; formItems keeps them all, in order.
    for (const auto& item : formItems())
        map.insert(item.first, item.second);
    return map;
}

HttpReply HttpReply::json(const QByteArray& body, int status)
{
    HttpReply reply;
    reply.status = status;
    reply.body = body;
    reply.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json; charset=utf-8")));
    return reply;
}

HttpReply HttpReply::dropped()
{
    HttpReply reply;
    reply.drop = true;
    return reply;
}

HttpReply HttpReply::redirect(const QByteArray& location, int status)
{
    HttpReply reply;
    reply.status = status;
    reply.headers.append(qMakePair(QByteArray("Location"), location));
    return reply;
}

// Does the socket work for the server. After the move to the server thread its methods run only
// there, through queued calls, socket signals and timers, so the two maps need no lock. Settings
// and records are reached through the owner, whose methods take the mutex.
class HttpTestServer::Worker : public QObject
{
public:
    explicit Worker(HttpTestServer* owner) : m_owner(owner) {}

    quint16 listen()
    {
        m_server = new QTcpServer(this);
        QObject::connect(m_server, &QTcpServer::newConnection, this, [this] { acceptAll(); });
        // Port 0 lets the system pick a free port, which is read back below. A return of 0 tells
        // the owner that listening failed.
        if (!m_server->listen(QHostAddress::LocalHost, 0))
            return 0;
        return m_server->serverPort();
    }

    void stop()
    {
        if (m_server)
            m_server->close();
        // abort throws away unsent data and closes at once. The sockets delete themselves through
        // deleteLater, so the pointers in this list stay valid during the loop.
        for (QTcpSocket* socket : findChildren<QTcpSocket*>())
            socket->abort();
    }

private:
    void acceptAll()
    {
        while (QTcpSocket* socket = m_server->nextPendingConnection()) {
            socket->setParent(this);
            QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            // The pointer serves only as a key here. Without the removal, a later socket at the
            // same address would start with the old one's leftover bytes.
            QObject::connect(socket, &QObject::destroyed, this, [this, socket] {
                m_buffers.remove(socket);
                m_skipped.remove(socket);
            });
        }
    }

    void onReadyRead(QTcpSocket* socket)
    {
        // The rest of a body being dropped comes first on the wire, so it must be consumed before
        // anything may go into the buffer as a new request.
        if (!skipBody(socket))
            return;
        QByteArray& buffer = m_buffers[socket];
        buffer += socket->readAll();
        // One read may bring several requests or a piece of one. Complete requests are answered in
        // turn, and an incomplete rest waits in the buffer for the next readyRead.
        for (;;) {
            const int headerEnd = buffer.indexOf("\r\n\r\n");
            if (headerEnd < 0)
                return;
            HttpRequestRecord request;
            // Splitting at '\n' leaves a '\r' on the lines, which the trimmed calls take off.
            // value() gives an empty array where a part of the request line is absent.
            const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
            const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
            request.method = requestLine.value(0);
            const QByteArray target = requestLine.value(1);
            const int q = target.indexOf('?');
            request.path = q < 0 ? target : target.left(q);
            request.query = q < 0 ? QByteArray() : target.mid(q + 1);
            for (int i = 1; i < lines.size(); ++i) {
                const int colon = lines[i].indexOf(':');
                if (colon > 0)
                    request.headers.insert(lines[i].left(colon).trimmed().toLower(),
                                           lines[i].mid(colon + 1).trimmed());
            }
            const qint64 length = request.headers.value("content-length", "0").toLongLong();
            request.bodySize = length;
            const qint64 keepLimit = m_owner->bodyKeepLimit();
            if (keepLimit >= 0 && length > keepLimit) {
                // Part of the body may have come with the headers. With headerEnd 100, a length of
                // 5000 and 2104 bytes buffered, held is 2000: all 2104 bytes go and 3000 are left
                // to skip. If the whole body is there, held is the length and the bytes after it
                // stay as the next request.
                const qint64 held = qMin(length, qint64(buffer.size()) - headerEnd - 4);
                buffer.remove(0, int(headerEnd + 4 + held));
                m_skipped.insert(socket, {request, length - held});
                // With nothing left to skip this answers at once, and the loop goes on with what
                // follows the body in the buffer.
                if (!skipBody(socket))
                    return;
                continue;
            }
            // Nothing has been removed yet, so the next readyRead parses the same headers again,
            // with more of the body behind them.
            if (buffer.size() < headerEnd + 4 + length)
                return;
            request.body = buffer.mid(headerEnd + 4, int(length));
            buffer.remove(0, int(headerEnd + 4 + length));
            request.receivedMs = monotonicMs();
            answer(socket, request);
        }
    }

    // Drops what has arrived of a body over the keep limit; true when no such body is
    // pending any more (the request is then answered).
    bool skipBody(QTcpSocket* socket)
    {
        const auto it = m_skipped.find(socket);
        if (it == m_skipped.end())
            return true;
        char chunk[64 * 1024];
        while (it->left > 0) {
            const qint64 got = socket->read(chunk, qMin(qint64(sizeof chunk), it->left));
            // No more bytes for now. The entry keeps its reduced count, and the next readyRead
            // carries on from there.
            if (got <= 0)
                return false;
            it->left -= got;
        }
        // Copied because erase destroys the entry, and erased before the answer so that the same
        // body cannot be answered again.
        HttpRequestRecord request = it->request;
        m_skipped.erase(it);
        request.receivedMs = monotonicMs();
        answer(socket, request);
        return true;
    }

    void answer(QTcpSocket* socket, const HttpRequestRecord& request)
    {
        // The handler runs inside this call, on the server thread, so a slow one holds up the
        // other connections as well.
        const HttpReply reply = m_owner->dispatch(request);
        const bool close = reply.closeDelimited || reply.cutAfter >= 0
                           || request.header("connection").toLower() == "close";
        // The client may go away during a delay or between two chunks; the guarded pointer then
        // turns null and the rest of the reply is given up. The lambda holds the reply by value
        // because this function has returned by the time a timer fires.
        QPointer<QTcpSocket> guard(socket);
        auto send = [this, guard, reply, close] {
            if (!guard)
                return;
            if (reply.drop) {
                guard->abort();
                return;
            }
            QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + ' '
                              + reasonPhrase(reply.status) + "\r\n";
            for (const auto& h : reply.headers)
                head += h.first + ": " + h.second + "\r\n";
            // The length is that of the whole body even when cutAfter shortens what is sent, which
            // lets the client notice the early end.
            if (!reply.closeDelimited)
                head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
            head += close ? "Connection: close\r\n" : "Connection: keep-alive\r\n";
            head += "\r\n";
            guard->write(head);
            const QByteArray body = reply.cutAfter >= 0 ? reply.body.left(int(reply.cutAfter)) : reply.body;
            sendBody(guard, body, 0, reply.chunkSize, reply.chunkPauseMs, close);
        };
        if (reply.delayMs > 0)
            QTimer::singleShot(reply.delayMs, this, send);
        else
            send();
    }

    // Writes the body from `offset` on, a chunk at a time when asked, and closes the
    // connection after the last byte when the answer says so.
    void sendBody(QPointer<QTcpSocket> socket, const QByteArray& body, int offset, int chunkSize, int pauseMs,
                  bool close)
    {
        if (!socket)
            return;
        // A body of 1000 with chunkSize 250 goes out at offsets 0, 250, 500 and 750, with three
        // pauses between. mid shortens the last piece where needed. An empty body writes nothing
        // and goes straight on to the close.
        const int size = chunkSize > 0 ? chunkSize : body.size();
        socket->write(body.mid(offset, size));
        const int next = offset + size;
        if (next < body.size()) {
            QTimer::singleShot(pauseMs, this, [=] { sendBody(socket, body, next, chunkSize, pauseMs, close); });
            return;
        }
        // disconnectFromHost lets the written bytes go out first, where abort would lose them.
        if (close)
            socket->disconnectFromHost();
    }

    struct SkippedBody
    {
        HttpRequestRecord request;
        qint64 left = 0;
    };

    HttpTestServer* m_owner;
    QTcpServer* m_server = nullptr;
    QMap<QTcpSocket*, QByteArray> m_buffers;
    QMap<QTcpSocket*, SkippedBody> m_skipped;
};

HttpTestServer::HttpTestServer()
    : m_fallback([](const HttpRequestRecord&) { return HttpReply::json("{\"error\":\"no route\"}", 404); })
    , m_thread(std::make_unique<QThread>())
{
    // Created without a parent, because an object that has one cannot be moved to another thread.
    m_worker = new Worker(this);
    m_worker->moveToThread(m_thread.get());
    QObject::connect(m_thread.get(), &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread->start();
    // Blocks until the Worker is listening, so port() is valid as soon as the constructor returns.
    // The thread must have been started before, or this would wait for ever.
    QMetaObject::invokeMethod(m_worker, [this] { m_port = m_worker->listen(); }, Qt::BlockingQueuedConnection);
    // A server kept for the whole process (never destroyed) stops with the application: its
    // thread would otherwise still serve, a client's last connection closing say, while the
    // process destroys its statics, Qt's among them.
    if (QCoreApplication* app = QCoreApplication::instance())
        m_stopWithApplication = QObject::connect(app, &QObject::destroyed, [this] { stop(); });
}

HttpTestServer::~HttpTestServer()
{
    // The connection's lambda holds this pointer, so it must not outlive the server.
    QObject::disconnect(m_stopWithApplication);
    stop();
}

void HttpTestServer::stop()
{
    // The application's end and the destructor may both come here. The second call has to return
    // early, since a blocking call to a thread without an event loop would never come back.
    if (!m_thread->isRunning())
        return;
    // The sockets belong to the server thread and are closed there while its loop still runs. Only
    // then is the loop ended, and wait makes sure the thread is over before its QThread object is
    // destroyed.
    QMetaObject::invokeMethod(m_worker, [this] { m_worker->stop(); }, Qt::BlockingQueuedConnection);
    m_thread->quit();
    m_thread->wait();
}

bool HttpTestServer::isServing() const
{
    return m_thread->isRunning();
}

quint16 HttpTestServer::port() const { return m_port; }

QString HttpTestServer::baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }

QString HttpTestServer::url(const QString& path) const { return baseUrl() + path; }

void HttpTestServer::route(const QByteArray& method, const QByteArray& path, HttpHandler handler)
{
    QMutexLocker lock(&m_mutex);
    // A second route for the same method and path replaces the first. Both must match exactly,
    // case included, and the path is compared without its query.
    m_routes.insert({method, path}, std::move(handler));
}

void HttpTestServer::route(const QByteArray& method, const QByteArray& path, const HttpReply& reply)
{
    // The lock is taken by the other overload; taking it here too would deadlock, as the mutex is
    // not recursive.
    route(method, path, [reply](const HttpRequestRecord&) { return reply; });
}

void HttpTestServer::setFallback(HttpHandler handler)
{
    QMutexLocker lock(&m_mutex);
    m_fallback = std::move(handler);
}

void HttpTestServer::setBodyKeepLimit(qint64 bytes)
{
    QMutexLocker lock(&m_mutex);
    m_bodyKeepLimit = bytes;
}

qint64 HttpTestServer::bodyKeepLimit() const
{
    QMutexLocker lock(&m_mutex);
    return m_bodyKeepLimit;
}

QList<HttpRequestRecord> HttpTestServer::requests() const
{
    QMutexLocker lock(&m_mutex);
    return m_requests;
}

int HttpTestServer::requestCount() const
{
    QMutexLocker lock(&m_mutex);
    return m_requests.size();
}

HttpRequestRecord HttpTestServer::lastRequest() const
{
    QMutexLocker lock(&m_mutex);
    return m_requests.isEmpty() ? HttpRequestRecord() : m_requests.last();
}

void HttpTestServer::clearRequests()
{
    QMutexLocker lock(&m_mutex);
    m_requests.clear();
}

bool HttpTestServer::waitForRequests(int n, int timeoutMs) const
{
    // A request counts once it is recorded, which is before its handler runs, so the client may
    // not have its answer yet. clearRequests sets the count back to zero.
    return QTest::qWaitFor([this, n] { return requestCount() >= n; }, timeoutMs);
}

HttpReply HttpTestServer::dispatch(const HttpRequestRecord& request)
{
    // The handler is copied under the lock and called without it, so it may itself use route or
    // requests, which take the same mutex. The request is recorded first and is already
    // lastRequest() when its handler asks.
    HttpHandler handler;
    {
        QMutexLocker lock(&m_mutex);
        m_requests.append(request);
        handler = m_routes.value({request.method, request.path}, m_fallback);
    }
    return handler(request);
}

} // namespace KestTest
