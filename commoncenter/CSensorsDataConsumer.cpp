#include "CSensorsDataConsumer.h"

#include "CThreadPool.h"
#include "SensorHttpClient.h"
#include "SensorsUploadBody.h"
#include "tcglobalvar.h"

#include <QMutexLocker>

CSensorsDataConsumer::CSensorsDataConsumer(tcglobalvar* queue)
    : m_queue(queue ? queue : tcglobalvar::GetInstance())
{
}

CSensorsDataConsumer::~CSensorsDataConsumer() = default;

void CSensorsDataConsumer::setQuitTrue()
{
    m_bQuit = true;
}

void CSensorsDataConsumer::slotofthread()
{
    QMutexLocker locker(&m_queue->m_mutex);
    // At least one pass: a quit that came before the thread got here still sends the queue.
    for (;;) {
        // Checked before sleeping as well, so a batch that filled up while a body was
        // being built does not wait for the next event.
        while (!m_bQuit && !m_queue->m_bFlush && m_queue->m_vecEvents.size() <= kBatchSize)
            m_queue->m_waitCondition.wait(&m_queue->m_mutex);
        if (m_queue->m_vecEvents.size() > kBatchSize || m_queue->m_bFlush)
            CreateDataAndToServer();
        m_queue->m_bFlush = false;
        if (m_bQuit)
            return;
    }
}

void CSensorsDataConsumer::CreateDataAndToServer()
{
    std::string body = CreateToServerString();
    m_queue->m_vecEvents.clear();
    PostDataToServer(std::move(body));
}

std::string CSensorsDataConsumer::CreateToServerString()
{
    return SensorsUploadBody::CreateToServerString(m_queue->m_vecEvents);
}

void CSensorsDataConsumer::PostDataToServer(std::string body)
{
    if (body.empty())
        return;
    auto* task = new SensorHttpClient;
    task->setMyData(std::move(body));
    task->setAutoDelete(true);
    CThreadPool::GetInstance()->start(task, 0);
}
