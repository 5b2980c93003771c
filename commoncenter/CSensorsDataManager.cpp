/*
 * Completes usage events on the caller's thread and hands them to a consumer that runs on a thread
 * of its own. The two sides share the queue object: its mutex guards the event list and the flush
 * flag, and its wait condition wakes the consumer after an event, a timer tick or the quit
 * request. The texts given to the setters are merged in while an event is being completed, so they
 * affect only events recorded afterwards.
 */
#include "CSensorsDataManager.h"

#include "CPCSystemInfo.h"
#include "CSensorsDataConsumer.h"
#include "CSensorsFixedInfo.h"
#include "CThreadPool.h"
#include "CommonCenterLog.h"
#include "SensorsEvent.h"
#include "tcglobalvar.h"

#include <QDebug>
#include <QMutexLocker>
#include <QThread>
#include <QTimer>

namespace {

constexpr int kQuitUploadWaitMs = 5000;

} // namespace

CSensorsDataManager* CSensorsDataManager::GetInstance()
{
    // Nothing here deletes the instance, so its destructor does not run at exit; the last upload
    // depends on a call of setquitflag.
    static CSensorsDataManager* const instance = createInstance();
    return instance;
}

CSensorsDataManager* CSensorsDataManager::createInstance()
{
    return new CSensorsDataManager;
}

CSensorsDataManager::CSensorsDataManager()
    : CSensorsDataManager(tcglobalvar::GetInstance(), kFlushInterval)
{
}

CSensorsDataManager::CSensorsDataManager(tcglobalvar* queue, std::chrono::milliseconds flushInterval)
    : m_pPCSysInfo(std::make_unique<CPCSystemInfo>())
    , m_pFixedInfo(std::make_unique<CSensorsFixedInfo>())
    , m_queue(queue)
    , m_pTimer(std::make_unique<QTimer>())
    , m_pThread(std::make_unique<QThread>())
    , m_pConsumer(std::make_unique<CSensorsDataConsumer>(queue))
{
    // The consumer has to belong to the new thread before that thread starts, so that slotofthread
    // runs there and not in the constructing thread.
    m_pConsumer->moveToThread(m_pThread.get());
    connect(m_pThread.get(), &QThread::started, m_pConsumer.get(), &CSensorsDataConsumer::slotofthread);
    m_pThread->start(QThread::InheritPriority);

    connect(m_pTimer.get(), &QTimer::timeout, this, &CSensorsDataManager::slotTimerOut);
    m_pTimer->start(flushInterval);
}

CSensorsDataManager::~CSensorsDataManager()
{
    qCDebug(lcKestCommon, "delete CSensorsDataManager");
    setquitflag();
}

void CSensorsDataManager::AddEvent(const std::string& eventName, CSerializeDataToJson& data)
{
    // Asked for again on later events for as long as the value is still missing.
    if (m_pPCSysInfo->GetPublicIp().empty())
        m_pPCSysInfo->QueryPublicIp();
    if (m_pPCSysInfo->GetScreenWidth() == 0)
        m_pPCSysInfo->UpdateScreenWidth();
    if (m_pPCSysInfo->GetScreenHeight() == 0)
        m_pPCSysInfo->UpdateScreenHeight();

    SetDefaultPropertiesData(data);
    SetDefaultSerializeData(data);
    // Set last, so it replaces an "event" member the caller may have put into the bag.
    data.AddData("event", eventName);

    // Locked only now: the address lookup above may run a local event loop, and slotTimerOut,
    // which can fire inside it, takes the same mutex.
    QMutexLocker locker(&m_queue->m_mutex);
    m_queue->m_vecEvents.push_back(data);
    m_queue->m_waitCondition.wakeAll();
}

void CSensorsDataManager::SetDefaultPropertiesData(CSerializeDataToJson& data)
{
    std::string publicIp = m_pPCSysInfo->GetPublicIp();
    // Recorded from inside the first event's lookup: the address is not known yet.
    if (publicIp.empty() && m_pPCSysInfo->IsQueryingPublicIp())
        publicIp = "0.0.0.0";
    QJsonObject extraDefaults;
    extraDefaults.insert(QStringLiteral("trade_id"), QString::fromStdString(m_tradeId));
    extraDefaults.insert(QStringLiteral("account_type"), QString::fromStdString(m_accountType));
    SensorsEvent::AddDefaultProperties(data, *m_pPCSysInfo, *m_pFixedInfo, publicIp, extraDefaults);
}

void CSensorsDataManager::SetDefaultSerializeData(CSerializeDataToJson& data)
{
    SensorsEvent::AddEnvelope(data, *m_pPCSysInfo, *m_pFixedInfo, m_distinctId, m_project);
}

void CSensorsDataManager::set_distinct_id(std::string distinctId)
{
    m_distinctId = std::move(distinctId);
}

void CSensorsDataManager::set_project(std::string project)
{
    m_project = std::move(project);
}

void CSensorsDataManager::set_trade_id(std::string tradeId)
{
    m_tradeId = std::move(tradeId);
}

void CSensorsDataManager::set_account_type(std::string accountType)
{
    m_accountType = std::move(accountType);
}

void CSensorsDataManager::slotTimerOut()
{
    QMutexLocker locker(&m_queue->m_mutex);
    // Makes the consumer send a batch that is still below its size limit.
    m_queue->m_bFlush = true;
    m_queue->m_waitCondition.wakeAll();
}

void CSensorsDataManager::setquitflag()
{
    if (m_bQuit)
        return;
    m_bQuit = true;
    // A flush request left behind would make a later consumer of the queue send at once.
    m_pTimer->stop();
    {
        QMutexLocker locker(&m_queue->m_mutex);
        // Quit and flush are set under one lock, so the consumer's last pass sees both. With 5
        // events queued, too few for a batch, it is the flush flag that still gets them sent.
        m_pConsumer->setQuitTrue();
        m_queue->m_bFlush = true;
        m_queue->m_waitCondition.wakeAll();
    }
    // The return of slotofthread does not end the thread; its event loop has to be told to quit as
    // well.
    m_pThread->quit();
    m_pThread->wait();
    // Comes after the join, because the consumer's last pass may still start an upload task in the
    // pool.
    CThreadPool::GetInstance()->waitForDone(kQuitUploadWaitMs);
}
