/*
 * Passes queued requests from callers in the main thread to a timing thread and back. A queueing
 * call goes through mayQueue's thread check, then, under m_queueMutex, either joins a request
 * still waiting or appends to a lane and wakes the sender. sendRequest takes the front of the
 * first lane that holds anything and posts release to the thread this object lives in, where the
 * signal is emitted. That mutex guards the lanes, the pause and the stop flag; m_Mutex guards only
 * the creation of the instance. Nothing clears the stop flag, so a stopped sender takes no more
 * requests.
 */
#include "DelayRequest.h"

#include "CGetTradeClientToken.h"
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
    // Checked again under the lock: another thread may have created the sender between the first
    // load and the lock.
    if (!instance) {
        instance = new DelayRequest;
        // Releases are delivered in the main thread, whoever asked first.
        if (QCoreApplication* app = QCoreApplication::instance())
            instance->moveToThread(app->thread());
        qAddPostRoutine(&DelayRequest::stopAtExit);
        instance->start(QThread::InheritPriority);
        // Published last, so a caller on the lock-free path above gets a sender already moved to
        // its thread and started.
        m_instance.store(instance, std::memory_order_release);
    }
    return instance;
}

void DelayRequest::registerReqObj(CHttpRequest* request)
{
    enqueue(request, Lane::Ordinary, nullptr, {});
}

CHttpRequest* DelayRequest::registerReqObj(CHttpRequest* request, Lane lane, const QStringList& key)
{
    // The kind is the request's own class at run time; a null request passes a null kind and is
    // turned away by mayQueue.
    return enqueue(request, lane, request ? request->metaObject() : nullptr, key);
}

// Both tokens are in the key, so a request made after either has changed does not join one waiting
// under the old pair.
QStringList DelayRequest::accountKey(const std::string& loginToken)
{
    return {QString::fromStdString(loginToken),
            QString::fromStdString(CGetTradeClientToken::GetInstance()->GetTradeClientToken())};
}

bool DelayRequest::mayQueue(const CHttpRequest* request) const
{
    if (!request) {
        qCWarning(lcKestTrade) << "DelayRequest: no request given; nothing queued";
        return false;
    }
    // Whether a queued request still exists can only be told in the thread that deletes it.
    if (QThread::currentThread() != thread() || request->thread() != thread()) {
        qCWarning(lcKestTrade) << "DelayRequest: a request of" << request->metaObject()->className()
                               << "was queued outside the main thread; it is not queued";
        return false;
    }
    return true;
}

CHttpRequest* DelayRequest::enqueue(CHttpRequest* request, Lane lane, const QMetaObject* kind, const QStringList& key)
{
    if (!mayQueue(request))
        return nullptr;
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        if (m_stopping) {
            qCWarning(lcKestTrade) << "DelayRequest: the sender has stopped; nothing is queued";
            return nullptr;
        }
        if (CHttpRequest* waiting = joinLocked(request, lane, kind, key))
            return waiting;
        m_lanes[std::size_t(lane)].push_back({request, kind, key});
    }
    m_queueCond.notify_one();
    return request;
}

CHttpRequest* DelayRequest::joinWaiting(const QMetaObject& kind, Lane lane, const QStringList& key)
{
    // Elsewhere the request found might be released and answered before the caller listens.
    if (QThread::currentThread() != thread())
        return nullptr;
    std::lock_guard<std::mutex> lock(m_queueMutex);
    return joinLocked(nullptr, lane, &kind, key);
}

CHttpRequest* DelayRequest::joinLocked(const CHttpRequest* request, Lane lane, const QMetaObject* kind,
                                       const QStringList& key)
{
    for (std::size_t at = 0; at < m_lanes.size(); ++at) {
        std::deque<Waiting>& waiting = m_lanes[at];
        const auto found = std::find_if(waiting.begin(), waiting.end(), [&](const Waiting& queued) {
            // A deleted request never matches, which also keeps the null request that joinWaiting
            // passes from matching a cleared entry; kind and key then decide alone.
            return !queued.request.isNull()
                   && (queued.request == request || (kind && queued.kind == kind && queued.key == key));
        });
        if (found == waiting.end())
            continue;
        CHttpRequest* joined = found->request.data();
        // Queued for Account (0) while waiting in Instrument (1), an entry moves to the back of
        // lane 0; the other way round it stays in lane 0.
        if (at > std::size_t(lane)) {
            m_lanes[std::size_t(lane)].push_back(std::move(*found));
            waiting.erase(found);
        }
        return joined;
    }
    return nullptr;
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
    const auto firstHeld = [this] {
        return std::find_if(m_lanes.begin(), m_lanes.end(), [](const std::deque<Waiting>& lane) { return !lane.empty(); });
    };
    std::unique_lock<std::mutex> lock(m_queueMutex);
    for (;;) {
        m_queueCond.wait(lock, [&] { return m_stopping || firstHeld() != m_lanes.end(); });
        if (m_stopping)
            return;
        std::deque<Waiting>& lane = *firstHeld();
        const QPointer<CHttpRequest> next = std::move(lane.front().request);
        lane.pop_front();
        // Deleted while it waited: it takes no turn.
        if (next.isNull())
            continue;
        lock.unlock();
        QMetaObject::invokeMethod(this, [this, next] { release(next); }, Qt::QueuedConnection);
        lock.lock();
        // Only stopping ends the pause early: a request queued meanwhile wakes the thread, but the
        // condition sends it back to wait out the rest.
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
        // Set under the mutex, or the sender could test the flag, miss the notification and sleep
        // on.
        m_stopping = true;
    }
    m_queueCond.notify_all();
    // A thread cannot wait for its own end.
    if (QThread::currentThread() != this)
        wait();
}

void DelayRequest::stopAtExit()
{
    if (DelayRequest* instance = m_instance.load(std::memory_order_acquire))
        instance->stopSending();
}
