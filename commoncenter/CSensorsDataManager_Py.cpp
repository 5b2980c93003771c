/*
 * Builds the upload text of usage events in memory and offers it through a plain C function, with
 * no timer, upload thread or sending. get_func_name_wrap refreshes the recorder's settings,
 * appends one event and serialises the whole list, so each body repeats the events recorded before
 * it. The mutex in that function orders only the calls that go through it.
 */
#include "CSensorsDataManager_Py.h"

#include "CDeployCfg.h"
#include "CPCSystemInfo.h"
#include "CSensorsFixedInfo.h"
#include "CommonCenterLog.h"
#include "SensorsEvent.h"
#include "SensorsUploadBody.h"

#include <QDebug>

#include <mutex>

CSensorsDataManager_Py* CSensorsDataManager_Py::GetInstance()
{
    static CSensorsDataManager_Py* const instance = createInstance();
    return instance;
}

CSensorsDataManager_Py* CSensorsDataManager_Py::createInstance()
{
    return new CSensorsDataManager_Py;
}

CSensorsDataManager_Py::CSensorsDataManager_Py()
    : m_pPCSysInfo(std::make_shared<CPCSystemInfo>())
    , m_pFixedInfo(std::make_shared<CSensorsFixedInfo>())
{
}

// Memberwise copying duplicates the list and the texts but shares what the two pointers refer to,
// so a public address set through one copy shows in the other.
CSensorsDataManager_Py::CSensorsDataManager_Py(const CSensorsDataManager_Py& other) = default;
CSensorsDataManager_Py& CSensorsDataManager_Py::operator=(const CSensorsDataManager_Py& other) = default;
CSensorsDataManager_Py::~CSensorsDataManager_Py() = default;

void CSensorsDataManager_Py::AddEvent_py(const std::string& eventName, CSerializeDataToJson& data)
{
    SensorsEvent::AddDefaultProperties(data, *m_pPCSysInfo, *m_pFixedInfo, m_pPCSysInfo->GetPublicIp(), QJsonObject());
    SensorsEvent::AddEnvelope(data, *m_pPCSysInfo, *m_pFixedInfo, m_distinctId, m_project);
    // Set after the defaults, so eventName replaces any "event" member already in the bag.
    data.AddData("event", eventName);
    m_vecEvents.push_back(data);
}

std::string CSensorsDataManager_Py::CreateToServerString_py()
{
    return SensorsUploadBody::CreateToServerString(m_vecEvents);
}

CPCSystemInfo* CSensorsDataManager_Py::getM_m_pPCSysInfo() const
{
    return m_pPCSysInfo.get();
}

void CSensorsDataManager_Py::set_distinct_id(std::string distinctId)
{
    m_distinctId = std::move(distinctId);
}

void CSensorsDataManager_Py::set_project(std::string project)
{
    m_project = std::move(project);
}

const char* get_func_name_wrap(const char* eventName, const char* publicIp)
{
    // Each thread's text stays valid until that thread's next call.
    thread_local std::string body;
    // The recorder is shared by all threads.
    static std::mutex recorderMutex;
    // Held until the return, so setting the address, adding the event and building the body form
    // one step; otherwise another thread's address could end up in this event.
    const std::lock_guard<std::mutex> lock(recorderMutex);

    // A std::string must not be built from a null pointer, hence the test here and for the
    // address.
    const std::string name = eventName ? eventName : "";
    CSensorsDataManager_Py* recorder = CSensorsDataManager_Py::GetInstance();
    recorder->set_distinct_id(CDeployCfg::GetInstance()->GetAnalyticsDistinctId());
    recorder->set_project("kestapp");
    recorder->getM_m_pPCSysInfo()->SetPublicIp(publicIp ? publicIp : "");
    qCDebug(lcKestCommon).noquote() << "mstr2:" + QString::fromStdString(name);

    CSerializeDataToJson data;
    recorder->AddEvent_py(name, data);
    // Copied into the calling thread's own string, so another thread's call cannot change it once
    // the lock is released.
    body = recorder->CreateToServerString_py();
    // The body carries the token and the device's addresses: only its size is logged.
    qCDebug(lcKestCommon).noquote() << QStringLiteral("resstr_py: %1 bytes").arg(body.size());
    return body.c_str();
}
