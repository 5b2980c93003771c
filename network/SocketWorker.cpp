/*
 * Runs one TCP connection at a time on a private thread and replaces it whenever it ends. An
 * attempt goes through resolving, connecting and onEstablished(), which starts the read loop, the
 * receive watch and the heartbeat. Failures end in closeConnection(), a report to the listener and
 * scheduleReconnect(), which leads back to connectToPeer(). Handlers run one after another on the
 * thread in m_io.run(), so the queue, reader and timers need no lock. Each handler carries the
 * link number it was started under and gives up when that is no longer current.
 */
#include "SocketWorker.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>

#include <QLoggingCategory>

#include <memory>
#include <string>

Q_LOGGING_CATEGORY(lcSocket, "vorn.network.socket", QtInfoMsg)

namespace VornQtNetworkModule {

namespace asio = boost::asio;
using asio::ip::tcp;
using boost::system::error_code;

namespace {

// What one read takes, unless a frame announced as larger is still arriving; as much as a
// blocking reader would ask for.
constexpr std::size_t kReadChunk = 64 * 1024;
// More than this waits for the next hand-over, so that a flood cannot grow a batch without end.
constexpr std::size_t kHandOverBytes = 256 * 1024;

QString errorText(const error_code& ec)
{
    return QString::fromStdString(ec.message());
}

} // namespace

// The work guard keeps run() from returning while no operation is pending.
SocketWorker::SocketWorker(const SocketConfig& config, Listener& listener)
    : m_config(config)
    , m_listener(listener)
    , m_work(asio::make_work_guard(m_io))
    , m_resolver(m_io)
    , m_socket(m_io)
    , m_connectTimer(m_io)
    , m_receiveTimer(m_io)
    , m_sendTimer(m_io)
    , m_heartbeatTimer(m_io)
    , m_retryTimer(m_io)
    , m_reader(config.maxFrameSize)
    , m_backoff(config.reconnectBaseDelayMs, config.reconnectMaxDelayMs)
{
}

SocketWorker::~SocketWorker()
{
    stop();
}

// Does nothing while the thread exists. The first attempt is posted rather than called, so that it
// runs on the worker thread like all later steps.
void SocketWorker::start()
{
    if (m_thread.joinable())
        return;
    asio::post(m_io, [this] { connectToPeer(); });
    m_thread = std::thread([this] { m_io.run(); });
}

// Stopping m_io lets a running handler finish but starts no further one. The socket is closed only
// after the join, when the worker thread can no longer be using it. Calling this again is
// harmless, as the destructor does after an explicit stop.
void SocketWorker::stop()
{
    m_io.stop();
    if (m_thread.joinable())
        m_thread.join();
    m_connected.store(false, std::memory_order_release);
    error_code ignored;
    m_socket.close(ignored);
}

// May run on any thread, so it only checks the connection and posts the frame. True means the
// frame was handed to the worker, not that it was written.
bool SocketWorker::send(QByteArray frame)
{
    if (!isConnected())
        return false;
    const quint64 link = m_link.load(std::memory_order_relaxed);
    asio::post(m_io, [this, link, frame = std::move(frame)]() mutable {
        // The connection may have dropped, or even been replaced, since the caller's check; the
        // frame is then discarded rather than sent on a different link.
        if (!isCurrent(link) || !isConnected())
            return;
        // While a write is in flight the frame just waits here; the write's handler picks it up.
        m_writeQueue.push_back(std::move(frame));
        if (!m_writing)
            startWrite();
    });
    return true;
}

QString SocketWorker::peerText() const
{
    return QStringLiteral("%1:%2").arg(m_config.host).arg(m_config.port);
}

void SocketWorker::connectToPeer()
{
    const quint64 link = ++m_link;
    m_reader.reset();
    // One timer covers resolving and connecting together.
    if (m_config.connectTimeoutMs > 0) {
        m_connectTimer.expires_after(std::chrono::milliseconds(m_config.connectTimeoutMs));
        m_connectTimer.async_wait([this, link](const error_code& ec) {
            // A connection made just before the timer fired cancels it too late.
            if (!ec && isCurrent(link) && !isConnected())
                onConnectTimeout();
        });
    }
    m_resolver.async_resolve(
        m_config.host.toStdString(), std::to_string(m_config.port), tcp::resolver::numeric_service,
        [this, link](const error_code& ec, const tcp::resolver::results_type& endpoints) {
            // After a connect time-out the cancelled operation still calls back. Without this
            // check it would report a second failure and schedule a second retry.
            if (!isCurrent(link))
                return;
            if (ec) {
                failAttempt(true, QStringLiteral("cannot resolve %1: %2").arg(m_config.host, errorText(ec)));
                return;
            }
            asio::async_connect(m_socket, endpoints, [this, link](const error_code& ec, const tcp::endpoint&) {
                if (!isCurrent(link))
                    return;
                if (ec) {
                    failAttempt(false, QStringLiteral("cannot connect to %1: %2").arg(peerText(), errorText(ec)));
                    return;
                }
                onEstablished();
            });
        });
}

void SocketWorker::onEstablished()
{
    const quint64 link = m_link.load(std::memory_order_relaxed);
    // Cancelled first, so the time-out cannot cut off an attempt that has succeeded.
    m_connectTimer.cancel();
    error_code ignored;
    m_socket.set_option(tcp::no_delay(true), ignored);
    // Lets the reader take what else has arrived without a wait and without asking first.
    error_code blocking;
    m_socket.non_blocking(true, blocking);
    // If the socket stayed blocking, the extra read_some() calls in startRead() could hang the
    // worker thread, so they are then skipped.
    m_drainable = !blocking;
    m_lastReceive = Clock::now();
    // Set before the listener hears of it, so a send() made in answer to the report finds the
    // connection up.
    m_connected.store(true, std::memory_order_release);
    qCInfo(lcSocket) << "connected to" << peerText();
    m_listener.onConnected();
    startRead();
    watchReceive(link);
    scheduleHeartbeat(link);
}

// Keeps exactly one asynchronous read pending, started again by its own handler.
void SocketWorker::startRead()
{
    const quint64 link = m_link.load(std::memory_order_relaxed);
    std::size_t room = 0;
    char* const space = m_reader.readSpace(kReadChunk, &room);
    m_socket.async_read_some(asio::buffer(space, room), [this, link](const error_code& ec, std::size_t size) {
        if (!isCurrent(link) || !takeRead(ec, size))
            return;
        // What else has arrived meanwhile joins this hand-over, so that a burst wakes the
        // owner once rather than once per read.
        while (m_drainable && m_reader.frameBytes() < kHandOverBytes) {
            // Space is asked for anew each round, because commit() moved the end of the content
            // and may have learned the length of a larger frame.
            std::size_t room = 0;
            char* const space = m_reader.readSpace(kReadChunk, &room);
            error_code status;
            const std::size_t got = m_socket.read_some(asio::buffer(space, room), status);
            // Nothing more has arrived, which is no error; the asynchronous read takes over the
            // waiting.
            if (status == asio::error::would_block || status == asio::error::try_again)
                break;
            if (!takeRead(status, got))
                return;
        }
        handOverFrames();
        // Only after the hand-over, since takeFrames() swaps away the buffer that a pending read
        // would be writing into.
        startRead();
    });
}

// False when the connection is gone; the frames read before go out first.
bool SocketWorker::takeRead(const error_code& ec, std::size_t size)
{
    // Frames must go out before loseConnection(), whose closeConnection() resets the reader and
    // would discard them.
    if (ec == asio::error::eof) {
        handOverFrames();
        loseConnection(Loss::RemoteClosed);
        return false;
    }
    if (ec) {
        handOverFrames();
        loseConnection(Loss::Failed, QStringLiteral("receive failed: %1").arg(errorText(ec)));
        return false;
    }
    m_lastReceive = Clock::now();
    if (!m_reader.commit(size)) {
        // Frames ahead of the oversized length are still whole and are delivered.
        handOverFrames();
        loseConnection(Loss::Failed, m_reader.errorString());
        return false;
    }
    return true;
}

// Does nothing when only part of a frame has arrived, so the listener is never given an empty
// batch.
void SocketWorker::handOverFrames()
{
    if (m_reader.frameBytes() == 0)
        return;
    // A peer that talks is healthy: the next outage starts from the base delay.
    m_backoff.reset();
    m_reader.takeFrames(m_handOver);
    // The listener may keep the batch and leave another in its place; whatever is left is emptied
    // and becomes the reader's next buffer.
    m_listener.onFrames(m_handOver);
    m_handOver.clear();
}

// Sends everything queued so far as one gathered write. Must not be called while m_writing is set,
// as two overlapping async_write calls could interleave their frames.
void SocketWorker::startWrite()
{
    const quint64 link = m_link.load(std::memory_order_relaxed);
    // The batch outlives the socket's use of it even when the connection is dropped.
    auto batch = std::make_shared<std::vector<QByteArray>>(std::make_move_iterator(m_writeQueue.begin()),
                                                           std::make_move_iterator(m_writeQueue.end()));
    m_writeQueue.clear();
    std::vector<asio::const_buffer> buffers;
    buffers.reserve(batch->size());
    for (const QByteArray& frame : *batch)
        buffers.emplace_back(frame.constData(), static_cast<std::size_t>(frame.size()));
    m_writing = true;
    if (m_config.sendTimeoutMs > 0) {
        // Each write moves the deadline but leaves a timer that is already waiting alone;
        // watchSend() reads the new deadline when it fires.
        m_sendDeadline = Clock::now() + std::chrono::milliseconds(m_config.sendTimeoutMs);
        if (!m_sendWatched)
            watchSend(link);
    }
    asio::async_write(m_socket, buffers, [this, link, batch](const error_code& ec, std::size_t) {
        // A stale completion must not touch m_writing, which by now may belong to a write on the
        // next connection.
        if (!isCurrent(link))
            return;
        m_writing = false;
        if (ec) {
            loseConnection(Loss::Failed, QStringLiteral("send failed: %1").arg(errorText(ec)));
            return;
        }
        if (!m_writeQueue.empty())
            startWrite();
    });
}

void SocketWorker::watchReceive(quint64 link)
{
    if (m_config.receiveTimeoutMs <= 0)
        return;
    const auto timeout = std::chrono::milliseconds(m_config.receiveTimeoutMs);
    // Re-armed from the last arrival rather than on every read, which keeps reads cheap.
    m_receiveTimer.expires_at(m_lastReceive + timeout);
    m_receiveTimer.async_wait([this, link, timeout](const error_code& ec) {
        if (ec || !isCurrent(link))
            return;
        // With a 45 s limit and data last seen at 30 s, the timer fires at 45 s, finds 15 s of
        // silence and waits again until 75 s.
        if (Clock::now() - m_lastReceive >= timeout)
            loseConnection(Loss::ReceiveTimeout);
        else
            watchReceive(link);
    });
}

// One timer serves successive writes. With a 15 s limit, a write begun at 0 s sets it for 15 s; if
// another began at 10 s and is still going, it is set again for 25 s.
void SocketWorker::watchSend(quint64 link)
{
    m_sendWatched = true;
    m_sendTimer.expires_at(m_sendDeadline);
    m_sendTimer.async_wait([this, link](const error_code& ec) {
        if (ec || !isCurrent(link))
            return;
        // Idle, so the watch ends; the next startWrite() arms it again.
        if (!m_writing) {
            m_sendWatched = false;
            return;
        }
        if (Clock::now() >= m_sendDeadline)
            loseConnection(Loss::SendTimeout);
        else
            watchSend(link);
    });
}

// Beats at a fixed interval whether or not other traffic flows, until the link changes.
void SocketWorker::scheduleHeartbeat(quint64 link)
{
    if (m_config.heartbeatIntervalMs <= 0)
        return;
    m_heartbeatTimer.expires_after(std::chrono::milliseconds(m_config.heartbeatIntervalMs));
    m_heartbeatTimer.async_wait([this, link](const error_code& ec) {
        if (ec || !isCurrent(link))
            return;
        m_listener.onHeartbeatDue();
        scheduleHeartbeat(link);
    });
}

// Closing comes first because it changes the link number; the retry timer must be armed under the
// new one or its handler would be ignored.
void SocketWorker::failAttempt(bool resolving, const QString& error)
{
    qCWarning(lcSocket).noquote() << error;
    closeConnection();
    if (resolving)
        m_listener.onNetworkAbnormal(error);
    else
        m_listener.onConnectFailed(error);
    scheduleReconnect();
}

void SocketWorker::onConnectTimeout()
{
    qCWarning(lcSocket) << "connecting to" << peerText() << "timed out";
    closeConnection();
    m_listener.onTimedOut(SocketEngine::Timeout::Connect);
    scheduleReconnect();
}

void SocketWorker::loseConnection(Loss loss, const QString& error)
{
    // Read before closeConnection() clears the flag. It decides whether onDisconnected() follows
    // the cause.
    const bool wasConnected = isConnected();
    closeConnection();
    switch (loss) {
    case Loss::RemoteClosed:
        qCInfo(lcSocket) << peerText() << "closed the connection";
        m_listener.onRemoteClosed();
        break;
    case Loss::Failed:
        qCWarning(lcSocket).noquote() << peerText() << error;
        m_listener.onCommunicationFailed(error);
        break;
    case Loss::ReceiveTimeout:
        qCWarning(lcSocket) << peerText() << "sent nothing for" << m_config.receiveTimeoutMs << "ms";
        m_listener.onTimedOut(SocketEngine::Timeout::Receive);
        break;
    case Loss::SendTimeout:
        qCWarning(lcSocket) << "sending to" << peerText() << "took longer than" << m_config.sendTimeoutMs << "ms";
        m_listener.onTimedOut(SocketEngine::Timeout::Send);
        break;
    }
    if (wasConnected)
        m_listener.onDisconnected();
    scheduleReconnect();
}

void SocketWorker::closeConnection()
{
    // Cancelling cannot recall a handler that is already queued with success, so the number
    // changes as well and such a handler then drops out.
    ++m_link;
    m_connected.store(false, std::memory_order_release);
    error_code ignored;
    m_socket.close(ignored);
    m_resolver.cancel();
    m_connectTimer.cancel();
    m_receiveTimer.cancel();
    m_sendTimer.cancel();
    m_heartbeatTimer.cancel();
    // Unsent frames are not carried over to the next connection.
    m_writeQueue.clear();
    m_writing = false;
    m_sendWatched = false;
    // The next connection starts at a frame boundary, so a half-received frame must not be joined
    // to its first bytes.
    m_reader.reset();
}

// Callers close the connection first. The listener hears the delay before the timer is armed, and
// the attempt itself starts on the worker thread.
void SocketWorker::scheduleReconnect()
{
    const quint64 link = m_link.load(std::memory_order_relaxed);
    const int delayMs = m_backoff.nextDelayMs();
    qCInfo(lcSocket) << "reconnecting to" << peerText() << "in" << delayMs << "ms";
    m_listener.onReconnectScheduled(delayMs);
    m_retryTimer.expires_after(std::chrono::milliseconds(delayMs));
    m_retryTimer.async_wait([this, link](const error_code& ec) {
        if (!ec && isCurrent(link))
            connectToPeer();
    });
}

} // namespace VornQtNetworkModule
