#pragma once

#include "FrameBatch.h"
#include "FrameReader.h"
#include "ReconnectBackoff.h"
#include "SocketConfig.h"
#include "SocketEngine.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>

#include <QByteArray>
#include <QString>

#include <atomic>
#include <chrono>
#include <deque>
#include <thread>

namespace VornQtNetworkModule {

// The I/O half of SocketEngine: one Asio context on its own thread, one connection at a
// time. Every member except start(), stop(), send() and isConnected() runs on that thread.
class SocketWorker
{
public:
    // Told everything on the worker thread; implementations hand it on to their own thread.
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void onConnected() = 0;
        // Takes what it keeps of `frames`; whatever it leaves is dropped.
        virtual void onFrames(FrameBatch& frames) = 0;
        virtual void onHeartbeatDue() = 0;
        virtual void onRemoteClosed() = 0;
        virtual void onConnectFailed(const QString& error) = 0;
        virtual void onCommunicationFailed(const QString& error) = 0;
        virtual void onTimedOut(SocketEngine::Timeout which) = 0;
        virtual void onNetworkAbnormal(const QString& error) = 0;
        virtual void onDisconnected() = 0;
        virtual void onReconnectScheduled(int delayMs) = 0;
    };

    SocketWorker(const SocketConfig& config, Listener& listener);
    ~SocketWorker();
    SocketWorker(const SocketWorker&) = delete;
    SocketWorker& operator=(const SocketWorker&) = delete;

    void start();
    // Joins the thread; handlers not yet run are dropped.
    void stop();
    bool isConnected() const { return m_connected.load(std::memory_order_acquire); }
    // Queues an encoded frame for the connection that is current now.
    bool send(QByteArray frame);

private:
    using Clock = std::chrono::steady_clock;
    enum class Loss { RemoteClosed, Failed, ReceiveTimeout, SendTimeout };

    void connectToPeer();
    void onEstablished();
    void startRead();
    bool takeRead(const boost::system::error_code& ec, std::size_t size);
    void handOverFrames();
    void startWrite();
    void watchReceive(quint64 link);
    void watchSend(quint64 link);
    void scheduleHeartbeat(quint64 link);
    void failAttempt(bool resolving, const QString& error);
    void onConnectTimeout();
    void loseConnection(Loss loss, const QString& error = QString());
    void closeConnection();
    void scheduleReconnect();
    bool isCurrent(quint64 link) const { return link == m_link.load(std::memory_order_relaxed); }
    QString peerText() const;

    const SocketConfig m_config;
    Listener& m_listener;

    // Declared first so that it outlives every I/O object below.
    boost::asio::io_context m_io;
    boost::asio::executor_work_guard<boost::asio::io_context::executor_type> m_work;
    boost::asio::ip::tcp::resolver m_resolver;
    boost::asio::ip::tcp::socket m_socket;
    boost::asio::steady_timer m_connectTimer;
    boost::asio::steady_timer m_receiveTimer;
    boost::asio::steady_timer m_sendTimer;
    boost::asio::steady_timer m_heartbeatTimer;
    boost::asio::steady_timer m_retryTimer;

    FrameReader m_reader; // what was read and not yet handed over
    FrameBatch m_handOver; // an emptied batch, whose buffer the reader fills next
    ReconnectBackoff m_backoff;
    bool m_drainable = false; // the socket reads without blocking
    std::deque<QByteArray> m_writeQueue;
    bool m_writing = false;
    bool m_sendWatched = false;
    Clock::time_point m_sendDeadline;
    Clock::time_point m_lastReceive;

    // Bumped whenever a connection attempt starts or ends, so that late handlers of an
    // earlier one see they are stale.
    std::atomic<quint64> m_link{0};
    std::atomic<bool> m_connected{false};
    std::thread m_thread;
};

} // namespace VornQtNetworkModule
