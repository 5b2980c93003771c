/*
 * Serves framed TCP on the loopback address from a worker object that lives on its own thread.
 * Public calls that act on sockets hand closures to that thread and wait for them, so the
 * connection map is touched there alone, while handlers, counters and recorded frames are shared
 * with callers under m_mutex. Incoming bytes pass through readFrom, which cuts them into payloads
 * and records them, to the frame handler; outgoing chunks are queued by enqueue and drained by
 * pump. The mutex is not recursive, so it must be free whenever a handler runs, a socket is
 * aborted or a task is handed over.
 */
#include "FramedTestServer.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QMap>
#include <QMutexLocker>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QtEndian>

#include <chrono>
#include <deque>

namespace KestTest {

namespace {

// Clients of this fixture are ours; anything larger is a fault worth failing loudly on.
constexpr quint32 kMaxClientFrame = 64u * 1024u * 1024u;

// One step of a connection's output queue. Closing and aborting are queued like writes, which is
// what keeps them behind the bytes asked for earlier.
struct Outgoing
{
    enum Kind { Write, Close, Abort } kind = Write;
    QByteArray bytes;
    bool gapBefore = false;
};

struct Connection
{
    int id = 0;
    QPointer<QTcpSocket> socket;
    // Bytes received but not yet cut into frames; between reads it holds at most the start of an
    // unfinished one.
    QByteArray input;
    std::deque<Outgoing> output;
    bool waiting = false; // a gap timer is pending
};

} // namespace

class FramedTestServer::Worker : public QObject
{
public:
    explicit Worker(FramedTestServer* owner) : m_owner(owner) {}

    bool listen(quint16 port)
    {
        if (!m_server) {
            // Created on the first listen call, which runs on the server thread, so that the
            // QTcpServer and its sockets belong to that thread and not to the one constructing the
            // fixture.
            m_server = new QTcpServer(this);
            QObject::connect(m_server, &QTcpServer::newConnection, this, [this] { acceptAll(); });
        }
        return m_server->listen(QHostAddress::LocalHost, port);
    }

    quint16 listeningPort() const { return m_server ? m_server->serverPort() : 0; }

    void stopListening()
    {
        if (m_server)
            m_server->close();
    }

    void shutdown()
    {
        stopListening();
        // Aborting emits disconnected at once, which forgets the connection: walk ids.
        for (const int id : m_connections.keys()) {
            auto it = m_connections.find(id);
            if (it != m_connections.end() && it->socket)
                it->socket->abort();
        }
    }

    void enqueue(int connectionId, const QList<Outgoing>& items)
    {
        // The ids are copied because pump can make a connection vanish from the map during the
        // loop. An explicit id gives a list of one even when it is unknown, so the warning below
        // concerns only id 0 with nobody connected.
        const QList<int> ids = connectionId == 0 ? m_connections.keys() : QList<int>{connectionId};
        for (const int id : ids) {
            auto it = m_connections.find(id);
            if (it == m_connections.end())
                continue; // the client has gone meanwhile
            for (const Outgoing& item : items)
                it->output.push_back(item);
            pump(id);
        }
        if (ids.isEmpty())
            qWarning("FramedTestServer: no open connection to write to; was it accepted yet?");
    }

    void setGapMs(int ms) { m_gapMs = ms; }
    void setCloseOnAccept(bool close) { m_closeOnAccept = close; }

    void setReadingPaused(bool paused)
    {
        m_readingPaused = paused;
        for (const int id : m_connections.keys()) {
            auto it = m_connections.find(id);
            if (it == m_connections.end() || !it->socket)
                continue;
            // A one-byte buffer makes Qt stop draining the kernel, so the client's send
            // buffer fills up behind it.
            it->socket->setReadBufferSize(paused ? 1 : 0);
            // Bytes that arrived during the pause may not raise readyRead again, so they are
            // fetched here.
            if (!paused)
                readFrom(id);
        }
    }

private:
    void acceptAll()
    {
        while (QTcpSocket* socket = m_server->nextPendingConnection()) {
            const int id = ++m_lastId;
            socket->setParent(this);
            // Turns off the coalescing of small writes in the kernel, which could otherwise join
            // chunks meant to arrive apart.
            socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
            if (m_readingPaused)
                socket->setReadBufferSize(1);
            Connection& c = m_connections[id];
            c.id = id;
            c.socket = socket;
            QObject::connect(socket, &QTcpSocket::readyRead, this, [this, id] { readFrom(id); });
            QObject::connect(socket, &QTcpSocket::disconnected, this, [this, id] { forget(id); });
            ConnectionHandler handler;
            {
                QMutexLocker lock(&m_owner->m_mutex);
                m_owner->m_acceptTimes.append(nowMs());
                ++m_owner->m_openConnections;
                // Copied under the lock and called after it is released, since a handler may
                // itself use calls that take the mutex, such as frames(). The counters are already
                // updated by then, so the handler sees its own connection counted.
                handler = m_owner->m_connectionHandler;
            }
            if (m_closeOnAccept) {
                socket->disconnectFromHost();
                continue;
            }
            if (handler)
                handler(id);
        }
    }

    void forget(int id)
    {
        auto it = m_connections.find(id);
        if (it == m_connections.end())
            return;
        // This runs inside a signal of the same socket, so the socket must outlive the call;
        // deleteLater frees it once control is back in the event loop.
        if (it->socket)
            it->socket->deleteLater();
        m_connections.erase(it);
        QMutexLocker lock(&m_owner->m_mutex);
        --m_owner->m_openConnections;
    }

    void readFrom(int id)
    {
        auto it = m_connections.find(id);
        if (it == m_connections.end() || !it->socket || m_readingPaused)
            return;
        it->input += it->socket->readAll();
        QList<QByteArray> frames;
        QByteArray& in = it->input;
        int offset = 0;
        // Takes out each complete frame and stops at the first partial one. With 6 bytes buffered
        // and a header announcing 5, only 2 payload bytes are there, so the loop breaks and all 6
        // stay until more arrive. The size limit is checked before the length is cast to int, so
        // the cast and the sum cannot overflow.
        while (in.size() - offset >= 4) {
            const quint32 length = qFromBigEndian<quint32>(in.constData() + offset);
            if (length > kMaxClientFrame) {
                QMutexLocker lock(&m_owner->m_mutex);
                m_owner->m_lastError = QStringLiteral("client %1 announced a frame of %2 bytes").arg(id).arg(length);
                // abort emits disconnected at once, and forget then locks this same mutex; keeping
                // it locked here would deadlock. The map entry is gone afterwards, hence the
                // immediate return.
                lock.unlock();
                it->socket->abort();
                return;
            }
            if (quint32(in.size() - offset - 4) < length)
                break;
            frames.append(in.mid(offset + 4, int(length)));
            offset += 4 + int(length);
        }
        in.remove(0, offset);
        if (frames.isEmpty())
            return;
        FrameHandler handler;
        {
            QMutexLocker lock(&m_owner->m_mutex);
            m_owner->m_frames += frames;
            if (!m_owner->m_silent)
                handler = m_owner->m_frameHandler;
        }
        // Only local copies are used from here on, because a handler may close this connection and
        // so invalidate the iterator and the input buffer.
        if (handler)
            for (const QByteArray& payload : frames)
                handler(id, payload);
    }

    // Sends queued items until the queue is empty or a gap is due. While a gap timer is pending,
    // further calls return at once, so items queued meanwhile cannot overtake the delayed one.
    void pump(int id)
    {
        // A failing write forgets the connection at once, so look it up on every turn.
        for (;;) {
            auto it = m_connections.find(id);
            if (it == m_connections.end() || it->waiting || it->output.empty() || !it->socket)
                return;
            Outgoing& next = it->output.front();
            if (next.gapBefore) {
                // Cleared before waiting, so that the timer's call to pump sends the item instead
                // of starting another gap.
                next.gapBefore = false;
                it->waiting = true;
                QTimer::singleShot(m_gapMs, this, [this, id] {
                    auto again = m_connections.find(id);
                    if (again == m_connections.end())
                        return;
                    again->waiting = false;
                    pump(id);
                });
                return;
            }
            // Copied before pop_front destroys the original.
            const Outgoing item = next;
            it->output.pop_front();
            QTcpSocket* socket = it->socket;
            switch (item.kind) {
            case Outgoing::Write:
                socket->write(item.bytes);
                socket->flush();
                break;
            case Outgoing::Close:
                // Items queued behind a close or abort are dropped. The queue is cleared first
                // because the socket call may erase this connection and its queue.
                it->output.clear();
                socket->disconnectFromHost();
                return;
            case Outgoing::Abort:
                it->output.clear();
                socket->abort();
                return;
            }
        }
    }

    FramedTestServer* m_owner;
    QTcpServer* m_server = nullptr;
    QMap<int, Connection> m_connections;
    int m_lastId = 0;
    int m_gapMs = 3;
    bool m_closeOnAccept = false;
    bool m_readingPaused = false;
};

FramedTestServer::FramedTestServer() : m_thread(std::make_unique<QThread>())
{
    m_worker = new Worker(this);
    m_worker->moveToThread(m_thread.get());
    QObject::connect(m_thread.get(), &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread->start();
    // Port 0 lets the system pick a free port. It is kept in m_port so that resumeListening can
    // return to the same one.
    runOnServer([this] {
        m_listening = m_worker->listen(0);
        m_port = m_worker->listeningPort();
    });
    // A server kept for the whole process (never destroyed) stops with the application: its
    // thread would otherwise still serve, a client's connection closing say, while the
    // process destroys its statics, Qt's among them.
    if (QCoreApplication* app = QCoreApplication::instance())
        m_stopWithApplication = QObject::connect(app, &QObject::destroyed, [this] { stop(); });
}

FramedTestServer::~FramedTestServer()
{
    // Disconnected first, so that the application's end cannot call stop on an object already
    // destroyed.
    QObject::disconnect(m_stopWithApplication);
    stop();
}

// Harmless to repeat: a second call finds the thread stopped and returns. Sockets are aborted on
// their own thread while its event loop still runs, and waiting for the thread ensures that the
// worker no longer uses its owner afterwards.
void FramedTestServer::stop()
{
    if (!m_thread->isRunning())
        return;
    runOnServer([this] { m_worker->shutdown(); });
    m_thread->quit();
    m_thread->wait();
}

bool FramedTestServer::isServing() const
{
    return m_thread->isRunning();
}

// Runs the task on the server thread and returns when it is done, which is why tasks may capture
// the caller's locals by reference. A call from a handler is already on that thread and runs
// directly, as a blocking queued call to itself would deadlock. Once the thread has stopped, the
// task is skipped, so resumeListening then returns false.
void FramedTestServer::runOnServer(const std::function<void()>& task) const
{
    if (QThread::currentThread() == m_thread.get())
        task();
    else if (m_thread->isRunning()) // stopped, nothing runs there any more
        QMetaObject::invokeMethod(m_worker, task, Qt::BlockingQueuedConnection);
}

qint64 FramedTestServer::nowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

QByteArray FramedTestServer::header(quint32 length)
{
    QByteArray bytes(4, Qt::Uninitialized);
    qToBigEndian<quint32>(length, bytes.data());
    return bytes;
}

QByteArray FramedTestServer::frame(const QByteArray& payload)
{
    // A payload of 3 bytes gives 7 on the wire: 00 00 00 03 and then the payload.
    return header(quint32(payload.size())) + payload;
}

void FramedTestServer::setFrameHandler(FrameHandler handler)
{
    {
        QMutexLocker lock(&m_mutex);
        m_frameHandler = std::move(handler);
    }
    // A handler runs outside the lock: the call it may be in goes on until the server
    // thread is done with it, and its owner must not go before.
    runOnServer([] {});
}

void FramedTestServer::setConnectionHandler(ConnectionHandler handler)
{
    {
        QMutexLocker lock(&m_mutex);
        m_connectionHandler = std::move(handler);
    }
    // Waits out a call of the old handler, as in setFrameHandler.
    runOnServer([] {});
}

void FramedTestServer::sendFrame(const QByteArray& payload, int connectionId)
{
    sendRaw(frame(payload), connectionId);
}

void FramedTestServer::sendMerged(const QList<QByteArray>& payloads, int connectionId)
{
    QByteArray bytes;
    for (const QByteArray& payload : payloads)
        bytes += frame(payload);
    sendRaw(bytes, connectionId);
}

// The offset counts from the start of the header. With a 5-byte payload and offset 2, the 9
// encoded bytes go out as 2 and 7, which cuts the header itself; offsets above 4 cut the payload.
void FramedTestServer::sendSplit(const QByteArray& payload, int offset, int connectionId)
{
    const QByteArray bytes = frame(payload);
    sendChunks({bytes.left(offset), bytes.mid(offset)}, connectionId);
}

void FramedTestServer::sendBytewise(const QByteArray& payload, int connectionId)
{
    QList<QByteArray> chunks;
    for (const char byte : frame(payload))
        chunks.append(QByteArray(1, byte));
    sendChunks(chunks, connectionId);
}

void FramedTestServer::sendRaw(const QByteArray& bytes, int connectionId)
{
    sendChunks({bytes}, connectionId);
}

// Every chunk but the first waits for the gap, so n chunks take n - 1 gaps. The call returns once
// they are queued; chunks behind a gap are written later by the timer.
void FramedTestServer::sendChunks(const QList<QByteArray>& chunks, int connectionId)
{
    QList<Outgoing> items;
    for (int i = 0; i < chunks.size(); ++i)
        items.append({Outgoing::Write, chunks[i], i > 0});
    runOnServer([this, items, connectionId] { m_worker->enqueue(connectionId, items); });
}

void FramedTestServer::setChunkGapMs(int ms)
{
    runOnServer([this, ms] { m_worker->setGapMs(ms); });
}

void FramedTestServer::closeConnections(int connectionId)
{
    runOnServer([this, connectionId] { m_worker->enqueue(connectionId, {{Outgoing::Close, {}, false}}); });
}

void FramedTestServer::abortConnections(int connectionId)
{
    runOnServer([this, connectionId] { m_worker->enqueue(connectionId, {{Outgoing::Abort, {}, false}}); });
}

void FramedTestServer::setCloseOnAccept(bool close)
{
    runOnServer([this, close] { m_worker->setCloseOnAccept(close); });
}

void FramedTestServer::setSilent(bool silent)
{
    // The lock is enough here, as readFrom reads the flag under it. Frames recorded while silent
    // are not handed on later.
    QMutexLocker lock(&m_mutex);
    m_silent = silent;
}

void FramedTestServer::setReadingPaused(bool paused)
{
    runOnServer([this, paused] { m_worker->setReadingPaused(paused); });
}

void FramedTestServer::stopListening()
{
    runOnServer([this] {
        m_worker->stopListening();
        QMutexLocker lock(&m_mutex);
        m_listening = false;
    });
}

bool FramedTestServer::resumeListening()
{
    bool ok = false;
    runOnServer([this, &ok] {
        ok = m_worker->listen(m_port);
        QMutexLocker lock(&m_mutex);
        m_listening = ok;
    });
    return ok;
}

bool FramedTestServer::isListening() const
{
    QMutexLocker lock(&m_mutex);
    return m_listening;
}

int FramedTestServer::connectionCount() const
{
    QMutexLocker lock(&m_mutex);
    return m_acceptTimes.size();
}

int FramedTestServer::openConnectionCount() const
{
    QMutexLocker lock(&m_mutex);
    return m_openConnections;
}

QList<qint64> FramedTestServer::acceptTimesMs() const
{
    QMutexLocker lock(&m_mutex);
    return m_acceptTimes;
}

QList<QByteArray> FramedTestServer::frames() const
{
    QMutexLocker lock(&m_mutex);
    return m_frames;
}

int FramedTestServer::frameCount() const
{
    QMutexLocker lock(&m_mutex);
    return m_frames.size();
}

void FramedTestServer::clearFrames()
{
    QMutexLocker lock(&m_mutex);
    m_frames.clear();
}

QString FramedTestServer::lastError() const
{
    QMutexLocker lock(&m_mutex);
    return m_lastError;
}

// The total counts from construction and never falls, so reaching it is enough, even if those
// clients have left again.
bool FramedTestServer::waitForConnections(int total, int timeoutMs) const
{
    return QTest::qWaitFor([this, total] { return connectionCount() >= total; }, timeoutMs);
}

bool FramedTestServer::waitForOpenConnections(int open, int timeoutMs) const
{
    // Compared for equality, because this count also falls; waiting for 0 means waiting until all
    // clients have gone.
    return QTest::qWaitFor([this, open] { return openConnectionCount() == open; }, timeoutMs);
}

// Counts the frames recorded since the last clearFrames, not since this call.
bool FramedTestServer::waitForFrames(int total, int timeoutMs) const
{
    return QTest::qWaitFor([this, total] { return frameCount() >= total; }, timeoutMs);
}

} // namespace KestTest
