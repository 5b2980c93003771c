#include "SocketEngine.h"

#include "SocketWorker.h"

#include <QMetaObject>
#include <QMutexLocker>
#include <QPointer>

#include <iterator>
#include <utility>

namespace VornQtNetworkModule {

// Carries the worker's reports over to the engine's thread. Each report is tagged with the
// run it belongs to, so that nothing queued before stop() reaches the owner afterwards.
class SocketEngine::Listener final : public SocketWorker::Listener
{
public:
    Listener(SocketEngine* engine, quint64 generation) : m_engine(engine), m_generation(generation) {}

    void onConnected() override { deliver([](SocketEngine* e) { Q_EMIT e->connected(); }); }
    void onFrames(std::vector<QByteArray>&& frames) override
    {
        // Frames join those the owner has not picked up yet; only the first of a run of
        // reads wakes the owner's thread, which then takes them all.
        bool wake = false;
        {
            QMutexLocker lock(&m_framesMutex);
            wake = m_frames.empty();
            if (wake)
                m_frames = std::move(frames);
            else
                m_frames.insert(m_frames.end(), std::make_move_iterator(frames.begin()),
                                std::make_move_iterator(frames.end()));
        }
        if (!wake)
            return;
        deliver([](SocketEngine* e) {
            const std::vector<QByteArray> taken = e->m_listener->takeFrames();
            const QPointer<SocketEngine> guard(e);
            const quint64 generation = e->m_generation;
            for (const QByteArray& frame : taken) {
                Q_EMIT e->frameReceived(frame);
                if (!guard || e->m_generation != generation)
                    return;
            }
        });
    }
    void onHeartbeatDue() override { deliver([](SocketEngine* e) { Q_EMIT e->heartbeatDue(); }); }
    void onRemoteClosed() override { deliver([](SocketEngine* e) { Q_EMIT e->remoteClosed(); }); }
    void onConnectFailed(const QString& error) override
    {
        deliver([error](SocketEngine* e) { Q_EMIT e->connectFailed(error); });
    }
    void onCommunicationFailed(const QString& error) override
    {
        deliver([error](SocketEngine* e) { Q_EMIT e->communicationFailed(error); });
    }
    void onTimedOut(Timeout which) override { deliver([which](SocketEngine* e) { Q_EMIT e->timedOut(which); }); }
    void onNetworkAbnormal(const QString& error) override
    {
        deliver([error](SocketEngine* e) { Q_EMIT e->networkAbnormal(error); });
    }
    void onDisconnected() override { deliver([](SocketEngine* e) { Q_EMIT e->disconnected(); }); }
    void onReconnectScheduled(int delayMs) override
    {
        deliver([delayMs](SocketEngine* e) { Q_EMIT e->reconnectScheduled(delayMs); });
    }

    std::vector<QByteArray> takeFrames()
    {
        QMutexLocker lock(&m_framesMutex);
        return std::exchange(m_frames, {});
    }

private:
    template <typename F>
    void deliver(F&& report)
    {
        SocketEngine* engine = m_engine;
        const quint64 generation = m_generation;
        QMetaObject::invokeMethod(
            engine,
            [engine, generation, report = std::forward<F>(report)]() {
                if (engine->m_generation == generation)
                    report(engine);
            },
            Qt::QueuedConnection);
    }

    SocketEngine* const m_engine;
    const quint64 m_generation;
    QMutex m_framesMutex;
    std::vector<QByteArray> m_frames;
};

SocketEngine::SocketEngine(QObject* parent) : SocketEngine(SocketConfig(), parent) {}

SocketEngine::SocketEngine(const SocketConfig& config, QObject* parent) : QObject(parent), m_config(config)
{
    qRegisterMetaType<VornQtNetworkModule::SocketEngine::Timeout>();
}

SocketEngine::~SocketEngine()
{
    // The worker must be joined before QObject's destructor discards what it queued.
    stop();
}

bool SocketEngine::start()
{
    if (isRunning())
        return true;
    if (m_config.host.trimmed().isEmpty()) {
        m_error = QStringLiteral("no host configured");
        return false;
    }
    if (m_config.port == 0) {
        m_error = QStringLiteral("no port configured for %1").arg(m_config.host);
        return false;
    }
    m_error.clear();
    m_listener = std::make_unique<Listener>(this, ++m_generation);
    auto worker = std::make_unique<SocketWorker>(m_config, *m_listener);
    worker->start();
    QMutexLocker lock(&m_workerMutex);
    m_worker = std::move(worker);
    return true;
}

void SocketEngine::stop()
{
    std::unique_ptr<SocketWorker> worker;
    {
        QMutexLocker lock(&m_workerMutex);
        worker = std::move(m_worker);
    }
    if (!worker)
        return;
    ++m_generation;
    worker->stop();
    worker.reset();
    m_listener.reset();
}

bool SocketEngine::isRunning() const
{
    QMutexLocker lock(&m_workerMutex);
    return m_worker != nullptr;
}

bool SocketEngine::isConnected() const
{
    QMutexLocker lock(&m_workerMutex);
    return m_worker && m_worker->isConnected();
}

bool SocketEngine::send(const QByteArray& payload)
{
    const QByteArray frame = FrameDecoder::encode(payload);
    QMutexLocker lock(&m_workerMutex);
    return m_worker && m_worker->send(frame);
}

} // namespace VornQtNetworkModule
