#include "DelayRequest.h"

#include "CHttpRequest.h"
#include "TradeLog.h"

#include <QCoreApplication>

#include <algorithm>

std::atomic<DelayRequest*> DelayRequest::m_instance{nullptr};
std::mutex DelayRequest::m_Mutex;

DelayRequest::DelayRequest(QObject* parent) : QThread(parent) {}

DelayRequest::~DelayRequest()
{
    stopSending();
    DelayRequest* self = this;
    m_instance.compare_exchange_strong(self, nullptr);
}

DelayRequest* DelayRequest::getInstance()
{
    if (DelayRequest* instance = m_instance.load(std::memory_order_acquire))
        return instance;
    std::lock_guard<std::mutex> lock(m_Mutex);
    DelayRequest* instance = m_instance.load(std::memory_order_relaxed);
    if (!instance) {
        instance = new DelayRequest;
        // Releases are delivered in the main thread, whoever asked first.
        if (QCoreApplication* app = QCoreApplication::instance())
            instance->moveToThread(app->thread());
        qAddPostRoutine(&DelayRequest::stopAtExit);
        instance->start(QThread::InheritPriority);
        m_instance.store(instance, std::memory_order_release);
    }
    return instance;
}

void DelayRequest::registerReqObj(CHttpRequest* request)
{
    enqueue(request, false);
}

void DelayRequest::registerUrgentReqObj(CHttpRequest* request)
{
    enqueue(request, true);
}

void DelayRequest::enqueue(CHttpRequest* request, bool urgent)
{
    if (!request) {
        qCWarning(lcKestTrade) << "DelayRequest: no request given; nothing queued";
        return;
    }
    // Whether a queued request still exists can only be told in the thread that deletes it.
    if (QThread::currentThread() != thread() || request->thread() != thread()) {
        qCWarning(lcKestTrade) << "DelayRequest: a request of" << request->metaObject()->className()
                               << "was queued outside the main thread; it is not queued";
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        if (m_stopping) {
            qCWarning(lcKestTrade) << "DelayRequest: the sender has stopped; nothing is queued";
            return;
        }
        const bool waiting = std::any_of(m_reqQueue.begin(), m_reqQueue.end(),
                                         [request](const QPointer<CHttpRequest>& queued) { return queued == request; });
        if (waiting)
            return;
        if (urgent)
            m_reqQueue.emplace(m_reqQueue.begin() + std::ptrdiff_t(m_urgentCount++), request);
        else
            m_reqQueue.emplace_back(request);
    }
    m_queueCond.notify_one();
}

void DelayRequest::setPause(std::chrono::milliseconds pause)
{
    std::lock_guard<std::mutex> lock(m_queueMutex);
    m_pause = std::max(pause, std::chrono::milliseconds(0));
}

void DelayRequest::run()
{
    sendRequest();
}

void DelayRequest::sendRequest()
{
    std::unique_lock<std::mutex> lock(m_queueMutex);
    for (;;) {
        m_queueCond.wait(lock, [this] { return m_stopping || !m_reqQueue.empty(); });
        if (m_stopping)
            return;
        const QPointer<CHttpRequest> next = std::move(m_reqQueue.front());
        m_reqQueue.pop_front();
        if (m_urgentCount > 0)
            --m_urgentCount;
        // Deleted while it waited: it takes no turn.
        if (next.isNull())
            continue;
        lock.unlock();
        QMetaObject::invokeMethod(this, [this, next] { release(next); }, Qt::QueuedConnection);
        lock.lock();
        m_queueCond.wait_for(lock, m_pause, [this] { return m_stopping; });
    }
}

void DelayRequest::release(const QPointer<CHttpRequest>& request)
{
    if (CHttpRequest* live = request.data())
        emit live->signal_Request();
}

void DelayRequest::stopSending()
{
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        m_stopping = true;
    }
    m_queueCond.notify_all();
    if (QThread::currentThread() != this)
        wait();
}

void DelayRequest::stopAtExit()
{
    if (DelayRequest* instance = m_instance.load(std::memory_order_acquire))
        instance->stopSending();
}
