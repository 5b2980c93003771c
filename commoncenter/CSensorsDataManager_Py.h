#pragma once

#include "CSerializeDataToJson.h"
#include "kestcommoncenter_export.h"

#include <memory>
#include <string>
#include <vector>

class CPCSystemInfo;
class CSensorsFixedInfo;

// A recorder that builds the upload body as text instead of sending it. Its list only
// grows. It takes no locks: one thread at a time.
class KESTCOMMONCENTER_EXPORT CSensorsDataManager_Py
{
public:
    static CSensorsDataManager_Py* GetInstance();

    // A copy has its own list and texts and shares the device information and the
    // fixed record with its source.
    CSensorsDataManager_Py(const CSensorsDataManager_Py& other);
    CSensorsDataManager_Py& operator=(const CSensorsDataManager_Py& other);
    ~CSensorsDataManager_Py();

    // Completes the bag like CSensorsDataManager::AddEvent, without "trade_id" and
    // "account_type", the public-address lookup or the screen size, and appends a copy.
    void AddEvent_py(const std::string& eventName, CSerializeDataToJson& data);
    // The upload body of the whole list (empty for an empty list); the list stays.
    std::string CreateToServerString_py();
    CPCSystemInfo* getM_m_pPCSysInfo() const;

    void set_distinct_id(std::string distinctId);
    void set_project(std::string project);

private:
    CSensorsDataManager_Py();
    static CSensorsDataManager_Py* createInstance();


    std::shared_ptr<CPCSystemInfo> m_pPCSysInfo;
    std::shared_ptr<CSensorsFixedInfo> m_pFixedInfo;
    std::vector<CSerializeDataToJson> m_vecEvents;
    std::string m_distinctId;
    std::string m_project;
};

// Records the event eventName with the public address publicIp through the variant's
// recorder (distinct id from the deployment settings, project "kestapp") and returns
// the upload body of every event recorded this way so far. The text belongs to the
// calling thread and stays valid until that thread's next call; calls from several
// threads are serialised. A null argument counts as the empty text.
extern "C" KESTCOMMONCENTER_EXPORT const char* get_func_name_wrap(const char* eventName, const char* publicIp);
