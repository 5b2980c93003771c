/*
 * Maps exchange and code to separately allocated records, so a pointer handed out by Create or
 * Find keeps its address while the map grows.
 */
#include "CInstrumentCache.h"

CInstrumentCache* CInstrumentCache::GetInstance()
{
    // Never destroyed: records handed out with quote signals must outlive every view.
    static CInstrumentCache* const instance = new CInstrumentCache;
    return instance;
}

CInstrumentCache::CInstrumentCache() = default;
CInstrumentCache::~CInstrumentCache() = default;

CInstrumentInfo* CInstrumentCache::Create(const instrument_key& key)
{
    // A new key gets a null pointer here, which the test below fills. Asking again with the same
    // exchange and code returns the same record with its data intact.
    std::unique_ptr<CInstrumentInfo>& entry = m_entries[{key.exchange, key.code}];
    if (!entry)
        entry = std::make_unique<CInstrumentInfo>();
    return entry.get();
}

CInstrumentInfo* CInstrumentCache::Find(const QString& exchange, const QString& code) const
{
    const auto it = m_entries.find({exchange, code});
    return it == m_entries.end() ? nullptr : it->second.get();
}

std::vector<std::pair<QString, QString>> CInstrumentCache::Keys() const
{
    std::vector<std::pair<QString, QString>> keys;
    keys.reserve(m_entries.size());
    for (const auto& entry : m_entries)
        keys.push_back(entry.first);
    return keys;
}
