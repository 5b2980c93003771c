#pragma once

#include "VornQtDataModuleMarketInstrumentKey.h"
#include "vornqtdatamodulemarket_export.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

// The instrument numbers (EI) of the second history provider by instrument, with the version
// of the code table they came from. The codec keeps one for the whole process; codec objects
// live on more than one thread, so every operation takes the table's lock.
class VORNQTDATAMODULEMARKET_EXPORT VornQtDataModuleMarketInstrumentEITable
{
public:
    VornQtDataModuleMarketInstrumentEITable();
    ~VornQtDataModuleMarketInstrumentEITable();
    VornQtDataModuleMarketInstrumentEITable(const VornQtDataModuleMarketInstrumentEITable&) = delete;
    VornQtDataModuleMarketInstrumentEITable& operator=(const VornQtDataModuleMarketInstrumentEITable&) = delete;

    // Inserts or replaces the key's number.
    void Add(const VornQtDataModuleMarketInstrumentKey& key, int32_t ei);
    // 0 when the key has no number.
    int32_t Get(const VornQtDataModuleMarketInstrumentKey& key) const;
    bool Exists(const VornQtDataModuleMarketInstrumentKey& key) const;
    void Remove(const VornQtDataModuleMarketInstrumentKey& key);
    bool IsEmpty() const;

    std::string GetVersion() const;
    void SetVersion(const std::string& version);

private:
    mutable std::mutex m_mutex;
    std::map<VornQtDataModuleMarketInstrumentKey, int32_t> m_numbers;
    std::string m_version;
};
