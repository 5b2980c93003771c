#pragma once

#include "CHttpRequest.h"
#include "kesttradecenter_export.h"

#include <QPointer>
#include <QStringList>
#include <QThread>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>

// Paces requests: queued requests are released one at a time, with a pause after each
// release. A release emits the request's signal_Request() in the thread that owns the
// request; the position requests answer it by sending themselves. Requests of other kinds
// are released without effect.
//
// Requests wait in lanes (Lane): a release takes the oldest request of the first lane that
// holds one. A request queued under a key waits once: while one of its class waits under an
// equal key, a later one joins it instead of queueing behind it, so that a burst of refreshes
// asks each question once and everybody who asked hears the one answer.
//
// The queue does not own the requests: one deleted while queued is skipped and takes no
// turn, and one queued again while still waiting keeps its place (or moves up to the earlier
// lane it is queued in now). The sender's own thread only waits and keeps time; it never
// touches a request. The thread ends when the application object is destroyed.
class KESTTRADECENTER_EXPORT DelayRequest : public QThread
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kDefaultPause{1000};

    // What a request is waited on for, in the order the lanes are released.
    enum class Lane {
        // The account's cash, margins and positions: every order and cancel changes them, and
        // the trade page shows them beside the order's row.
        Account,
        // One instrument's figures, which an order or stop panel's form waits on.
        Instrument,
        // Everything else, such as the lists' refreshes.
        Ordinary,
    };

    // The process-wide sender, created and started on first use.
    static DelayRequest* getInstance();

    // Queues request at the back of the ordinary lane. Call it, as every queueing call, in
    // the thread that owns the request, which must be the application's main thread.
    void registerReqObj(CHttpRequest* request);
    // Queues request in lane under key (the values its form is made of), unless a request of
    // its class waits under an equal key: that one is then released for both, in the earlier
    // of the two lanes. Returns the request that will be released for it: request itself, the
    // one it joined (request is then not queued: the caller disposes of it and listens to the
    // one returned), or null when nothing can be queued.
    CHttpRequest* registerReqObj(CHttpRequest* request, Lane lane, const QStringList& key);
    // As above, but the request is made (by make(), which returns a filled TReq&) only when
    // none of its class waits under key. The caller listens to the request returned, which it
    // may have listened to already.
    template <class TReq, class Make>
    TReq& queueOnce(Lane lane, const QStringList& key, Make make);

    // The key of an account-wide request: the login token and the trade token of now.
    static QStringList accountKey(const std::string& loginToken);

    // The pause that follows every release; kDefaultPause unless changed.
    void setPause(std::chrono::milliseconds pause);

    // Stops the thread; requests still queued are not released.
    ~DelayRequest() override;

private:
    struct Waiting
    {
        QPointer<CHttpRequest> request;
        // Null for a request queued without a key, which no other joins.
        const QMetaObject* kind = nullptr;
        QStringList key;
    };

    explicit DelayRequest(QObject* parent = nullptr);

    void run() override;
    void sendRequest();
    // Emits the request's signal_Request(), in this object's thread, if it still exists.
    void release(const QPointer<CHttpRequest>& request);
    bool mayQueue(const CHttpRequest* request) const;
    CHttpRequest* enqueue(CHttpRequest* request, Lane lane, const QMetaObject* kind, const QStringList& key);
    // The live request waiting that request (or, with a kind, any of that kind under key)
    // would join, moved up to lane if it waits in a later one; null when none. Under the lock.
    CHttpRequest* joinLocked(const CHttpRequest* request, Lane lane, const QMetaObject* kind, const QStringList& key);
    CHttpRequest* joinWaiting(const QMetaObject& kind, Lane lane, const QStringList& key);
    void stopSending();
    static void stopAtExit();

    static std::atomic<DelayRequest*> m_instance;
    static std::mutex m_Mutex;

    std::array<std::deque<Waiting>, 3> m_lanes;
    std::mutex m_queueMutex;
    std::condition_variable m_queueCond;
    std::chrono::milliseconds m_pause = kDefaultPause;
    bool m_stopping = false;
};

template <class TReq, class Make>
TReq& DelayRequest::queueOnce(Lane lane, const QStringList& key, Make make)
{
    if (CHttpRequest* waiting = joinWaiting(TReq::staticMetaObject, lane, key))
        return *static_cast<TReq*>(waiting);
    TReq& request = make();
    enqueue(&request, lane, &TReq::staticMetaObject, key);
    return request;
}
