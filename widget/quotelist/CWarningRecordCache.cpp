/*
 * Keeps one process-wide map of alert records, which readers query by key and SwapRecords replaces
 * as a whole.
 */
#include "CWarningRecordCache.h"

#include "CGlobalSignal.h"

CWarningRecordCache* CWarningRecordCache::GetInstance()
{
    static CWarningRecordCache* const instance = new CWarningRecordCache;
    return instance;
}

bool CWarningRecordCache::Contains(const instrument_key& key) const
{
    return m_records.contains(key);
}

void CWarningRecordCache::GetRecord(const instrument_key& key, PriceWarningInfo& out) const
{
    const auto found = m_records.constFind(key);
    if (found != m_records.constEnd())
        out = found.value();
}

void CWarningRecordCache::SwapRecords(QMap<instrument_key, PriceWarningInfo>& records)
{
    // Swapped before the signal goes out, so a slot called directly by it already reads the new
    // records.
    m_records.swap(records);
    emit CGlobalSignal::GetInstance()->Signal_WarningRefresh();
}
