#include "SocketEngine.h"

#include "SocketWorker.h"

#include <QMetaObject>
#include <QMutexLocker>
#include <QPointer>

#include <algorithm>
#include <utility>
#include <vector>

namespace VornQtNetworkModule {

namespace {
// The array reused for delivering frames is not kept past a frame larger than this.
constexpr int kKeptFrameCapacity = 64 * 1024;
// Emptied batches kept for the reader to fill again, unless a large frame grew them.
constexpr std::size_t kSpareBatches = 4;
constexpr std::size_t kKeptBatchCapacity = 4 * 1024 * 1024;
} // namespace

// Carries the worker's reports over to the engine's thread. Each report is tagged with the
// run it belongs to, so that nothing queued before stop() reaches the owner afterwards.
class SocketEngine::Listener final : public SocketWorker::Listener
{
public:
    Listener(SocketEngine* engine, quint64 generation) : m_engine(engine), m_generation(generation) {}

    void onConnected() override { deliver([](SocketEngine* e) { Q_EMIT e->connected(); }); }
    void onFrames(FrameBatch& frames) override
    {
        // Batches join those the owner has not picked up yet; only the first of a run of
        // reads wakes the owner's thread, which then takes them all. The reader goes on
        // with an emptied batch given back earlier.
        bool wake = false;
        {
            QMutexLocker lock(&m_framesMutex);
            wake = m_ready.empty();
            m_ready.push_back(std::move(frames));
            if (!m_spares.empty()) {
                frames = std::move(m_spares.back());
                m_spares.pop_back();
            }
        }
        if (wake)
            deliver([](SocketEngine* e) { e->deliverFrames(); });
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

    // Swaps the batches waiting into `batches`, which should be empty.
    void takeFrames(std::vector<FrameBatch>& batches)
    {
        QMutexLocker lock(&m_framesMutex);
        m_ready.swap(batches);
    }
    // Delivered batches, emptied and kept for their capacity.
    void giveBack(std::vector<FrameBatch>& batches)
    {
        for (FrameBatch& batch : batches)
            batch.clear();
        QMutexLocker lock(&m_framesMutex);
        for (FrameBatch& batch : batches) {
            // A backlog once grown is not kept for ever.
            if (m_spares.size() < kSpareBatches && batch.capacity() <= kKeptBatchCapacity)
                m_spares.push_back(std::move(batch));
        }
        batches.clear();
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
    std::vector<FrameBatch> m_ready;
    std::vector<FrameBatch> m_spares;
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

void SocketEngine::deliverFrames()
{
    std::vector<FrameBatch> batches = std::exchange(m_batches, {});
    m_listener->takeFrames(batches);
    // Each frame is copied into the same array, which costs no allocation unless a receiver
    // kept the previous one (then that copy stays as it was, and a new array is made).
    QByteArray frame = std::exchange(m_frame, QByteArray());
    const QPointer<SocketEngine> guard(this);
    const quint64 generation = m_generation;
    const auto emitFrame = [&](const char* payload, std::size_t size) {
        if (!frame.isDetached() || frame.capacity() < int(size)) {
            frame = QByteArray();
            frame.reserve(int(size)); // kept, even through an empty frame
        }
        if (frame.size() != int(size))
            frame.resize(int(size));
        std::copy(payload, payload + size, frame.data());
        Q_EMIT frameReceived(frame);
        return guard && m_generation == generation;
    };
    for (const FrameBatch& batch : batches) {
        // A receiver stopped or destroyed the engine: the rest is dropped.
        if (!batch.forEach(emitFrame))
            return;
    }
    m_listener->giveBack(batches);
    m_batches = std::move(batches);
    if (frame.capacity() <= kKeptFrameCapacity)
        m_frame = std::move(frame);
    Q_EMIT framesDelivered();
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
