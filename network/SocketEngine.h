#pragma once

#include "FrameBatch.h"
#include "SocketConfig.h"
#include "vornqtnetworkmodule_export.h"

#include <QByteArray>
#include <QMutex>
#include <QObject>
#include <QString>

#include <memory>
#include <vector>

namespace VornQtNetworkModule {

class SocketWorker;

// A framed TCP connection whose I/O runs on a worker thread of its own. It connects at
// start(), keeps reconnecting with back-off until stop(), and reports everything as
// signals in the thread the engine lives in. Frames are opaque payloads. The back-off
// grows with every failed or fruitless attempt and starts over once a connection has
// delivered a frame, so a server that accepts and then says nothing is not hammered.
//
// Configure, start and stop it from the thread it lives in; send() and isConnected() may
// be called from any thread. Nothing is emitted after stop() or destruction. An owner that
// wants to decode frames off its own thread moves the engine to a decoding thread.
class VORNQTNETWORKMODULE_EXPORT SocketEngine : public QObject
{
    Q_OBJECT
public:
    enum class Timeout { Connect, Send, Receive };
    Q_ENUM(Timeout)

    explicit SocketEngine(QObject* parent = nullptr);
    explicit SocketEngine(const SocketConfig& config, QObject* parent = nullptr);
    ~SocketEngine() override;

    SocketConfig config() const { return m_config; }
    // Takes effect at the next start().
    void setConfig(const SocketConfig& config) { m_config = config; }

    // Starts connecting. False, with errorString(), when the configuration names no host
    // or no port. A running engine is left as it is.
    bool start();
    // Closes the connection and joins the worker thread; queued reports are dropped.
    void stop();
    bool isRunning() const;
    bool isConnected() const;
    QString errorString() const { return m_error; }

    // Queues one frame on the current connection. False when there is none; a frame never
    // waits for a later connection, since the peer's state starts afresh there.
    bool send(const QByteArray& payload);

Q_SIGNALS:
    // Every successful connection, reconnections included.
    void connected();
    void frameReceived(const QByteArray& payload);
    // After the frames that arrived in one wake-up of the reader have all been delivered:
    // a receiver that gathers work per frame can hand it on here in one go.
    void framesDelivered();
    // Time to send a heartbeat frame, whose content is the owner's business.
    void heartbeatDue();

    // Why a connection attempt or an established connection ended.
    void remoteClosed();
    void connectFailed(const QString& error);
    void communicationFailed(const QString& error); // also a length over maxFrameSize
    void timedOut(VornQtNetworkModule::SocketEngine::Timeout which);
    void networkAbnormal(const QString& error); // the host name did not resolve

    // An established connection is gone, whatever the cause reported just before.
    void disconnected();
    void reconnectScheduled(int delayMs);

private:
    class Listener;
    void deliverFrames();

    SocketConfig m_config;
    QString m_error;
    quint64 m_generation = 0;
    std::unique_ptr<Listener> m_listener;
    mutable QMutex m_workerMutex; // guards m_worker against send() from other threads
    std::unique_ptr<SocketWorker> m_worker;
    // Reused for every delivery, so that steady traffic allocates nothing here.
    QByteArray m_frame;
    std::vector<FrameBatch> m_batches;
};

} // namespace VornQtNetworkModule
