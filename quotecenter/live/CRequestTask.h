#pragma once

#include "QuoteCenterTypes.h"
#include "kestquotecenter_export.h"

#include <QMetaObject>
#include <QPointer>
#include <QRunnable>

#include <functional>
#include <memory>

class CRequestObj;
class QTimer;

// Fetches the stock details of one instrument for a request object. run sends one
// stock-detail request through the owner's reference-data center and returns at once; the
// reply reaches the owner's SltStokDetail on the GUI thread, and never a destroyed owner.
//
// Everything runs on the GUI thread: run is called there directly (never on a pool, whose
// threads would share the owner's center), the request is answered there, and the task ends
// there on the request's reply, on its destruction (an invalid-token reply or a vanished
// registry emit no reply) or on a guard time-out, whichever comes first. It then deletes
// itself; the request's own transfer time-out still ends a request the guard gave up on.
class KESTQUOTECENTER_EXPORT CRequestTask : public QRunnable
{
public:
    static constexpr int kDefaultTimeoutMs = 30000;

    // key: exchange (without a "DELAY_" prefix) and code of the instrument.
    CRequestTask(CRequestObj* owner, const instrument_key& key, int timeoutMs = kDefaultTimeoutMs);
    ~CRequestTask() override;

    // Runs once when the task ends, however it ends. Set before run.
    void SetFinished(std::function<void()> finished);

    // Sends the request and returns; the task deletes itself when it ends. Call once.
    void run() override;

    // Tasks started and not yet ended, in this process.
    static int Outstanding();

    CRequestTask(const CRequestTask&) = delete;
    CRequestTask& operator=(const CRequestTask&) = delete;

private:
    void Finish();

    QPointer<CRequestObj> m_pOwner;
    instrument_key m_key;
    int m_timeoutMs;
    std::function<void()> m_finished;
    // Context of the task's own connections, and its guard timer.
    std::unique_ptr<QTimer> m_pGuard;
    QMetaObject::Connection m_replyConnection;
    QMetaObject::Connection m_destroyedConnection;
    bool m_started = false;
};
