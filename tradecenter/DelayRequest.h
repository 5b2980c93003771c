#pragma once

#include "CHttpRequest.h"
#include "kesttradecenter_export.h"

#include <QPointer>
#include <QThread>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

// Paces requests: queued requests are released one at a time, oldest first, with a
// pause after each release. A release emits the request's signal_Request() in the
// thread that owns the request; the position requests answer it by sending
// themselves. Requests of other kinds are released without effect.
//
// The queue does not own the requests: one deleted while queued is skipped and takes no
// turn, and one queued again while still waiting keeps its first place. The sender's
// own thread only waits and keeps time; it never touches a request. The thread ends
// when the application object is destroyed.
class KESTTRADECENTER_EXPORT DelayRequest : public QThread
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kDefaultPause{1000};

    // The process-wide sender, created and started on first use.
    static DelayRequest* getInstance();

    // Queues request behind those already waiting. Call it in the thread that owns the
    // request, which must be the application's main thread.
    void registerReqObj(CHttpRequest* request);
    // Queues request ahead of the ordinary ones waiting, behind the urgent ones queued
    // before it: what a user waits on for a form goes with the next release, not behind
    // every list's refresh. The pace stays.
    void registerUrgentReqObj(CHttpRequest* request);

    // The pause that follows every release; kDefaultPause unless changed.
    void setPause(std::chrono::milliseconds pause);

    // Stops the thread; requests still queued are not released.
    ~DelayRequest() override;

private:
    explicit DelayRequest(QObject* parent = nullptr);

    void run() override;
    void sendRequest();
    // Emits the request's signal_Request(), in this object's thread, if it still exists.
    void release(const QPointer<CHttpRequest>& request);
    void enqueue(CHttpRequest* request, bool urgent);
    void stopSending();
    static void stopAtExit();

    static std::atomic<DelayRequest*> m_instance;
    static std::mutex m_Mutex;

    std::deque<QPointer<CHttpRequest>> m_reqQueue;
    // How many of the queue's first requests are urgent ones.
    std::size_t m_urgentCount = 0;
    std::mutex m_queueMutex;
    std::condition_variable m_queueCond;
    std::chrono::milliseconds m_pause = kDefaultPause;
    bool m_stopping = false;
};
