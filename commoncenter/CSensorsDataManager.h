#pragma once

#include "CSerializeDataToJson.h"
#include "kestcommoncenter_export.h"

#include <QObject>

#include <chrono>
#include <memory>
#include <string>

class CPCSystemInfo;
class CSensorsDataConsumer;
class CSensorsFixedInfo;
class QThread;
class QTimer;
class tcglobalvar;

// The process's usage-analytics recorder. AddEvent completes a caller's properties
// into one event and queues it; a thread of its own uploads the queue in batches
// (more than 60 events, every flush interval, and once at setquitflag).
class KESTCOMMONCENTER_EXPORT CSensorsDataManager : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kFlushInterval{60000};

    // The process's recorder, created on first use; its timer needs the creating
    // thread's event loop.
    static CSensorsDataManager* GetInstance();

    // A recorder of its own (tests, tools) over the given queue, flushing every
    // flushInterval; the process's events go through GetInstance.
    CSensorsDataManager(tcglobalvar* queue, std::chrono::milliseconds flushInterval);
    // Stops the upload thread first if setquitflag has not.
    ~CSensorsDataManager() override;

    // Completes the bag into the finished event (left in the bag on return) and
    // queues a copy. The first event of the process may wait for the public-address
    // lookup (at most 1000 ms) in a local event loop.
    void AddEvent(const std::string& eventName, CSerializeDataToJson& data);

    void set_distinct_id(std::string distinctId);
    void set_project(std::string project);
    void set_trade_id(std::string tradeId);
    void set_account_type(std::string accountType);

    // Uploads what is queued, stops and joins the upload thread, then waits up to
    // 5000 ms for the shared pool's uploads. Events recorded later are not sent.
    void setquitflag();

private slots:
    void slotTimerOut();

private:
    CSensorsDataManager();
    static CSensorsDataManager* createInstance();

    void SetDefaultPropertiesData(CSerializeDataToJson& data);
    void SetDefaultSerializeData(CSerializeDataToJson& data);

    std::unique_ptr<CPCSystemInfo> m_pPCSysInfo;
    std::unique_ptr<CSensorsFixedInfo> m_pFixedInfo;
    std::string m_distinctId;
    std::string m_project;
    std::string m_tradeId;
    std::string m_accountType;
    tcglobalvar* m_queue;
    std::unique_ptr<QTimer> m_pTimer;
    std::unique_ptr<QThread> m_pThread;
    std::unique_ptr<CSensorsDataConsumer> m_pConsumer;
    bool m_bQuit = false;
};
