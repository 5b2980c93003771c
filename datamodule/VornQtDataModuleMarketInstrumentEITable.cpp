/*
 * Maps an instrument to its number under one mutex, together with a version text that only
 * SetVersion changes. Each operation locks for its whole body and hands its result back by value,
 * so no reference into the map or the text outlives the lock. Two calls in a row are not one step:
 * another thread may remove a key between Exists and Get.
 */
#include "VornQtDataModuleMarketInstrumentEITable.h"

VornQtDataModuleMarketInstrumentEITable::VornQtDataModuleMarketInstrumentEITable() = default;

VornQtDataModuleMarketInstrumentEITable::~VornQtDataModuleMarketInstrumentEITable() = default;

void VornQtDataModuleMarketInstrumentEITable::Add(const VornQtDataModuleMarketInstrumentKey& key, int32_t ei)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_numbers[key] = ei;
}

int32_t VornQtDataModuleMarketInstrumentEITable::Get(const VornQtDataModuleMarketInstrumentKey& key) const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_numbers.find(key);
    // A key stored with 0 looks the same as a missing one here; Exists tells them apart.
    return it == m_numbers.end() ? 0 : it->second;
}

bool VornQtDataModuleMarketInstrumentEITable::Exists(const VornQtDataModuleMarketInstrumentKey& key) const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_numbers.count(key) != 0;
}

void VornQtDataModuleMarketInstrumentEITable::Remove(const VornQtDataModuleMarketInstrumentKey& key)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_numbers.erase(key);
}

bool VornQtDataModuleMarketInstrumentEITable::IsEmpty() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_numbers.empty();
}

std::string VornQtDataModuleMarketInstrumentEITable::GetVersion() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_version;
}

void VornQtDataModuleMarketInstrumentEITable::SetVersion(const std::string& version)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_version = version;
}
