#pragma once

#include "CInstrumentInfo.h"
#include "QuoteCenterTypes.h"
#include "kestquotecenter_export.h"

#include <QString>

#include <map>
#include <memory>
#include <utility>
#include <vector>

// The process-wide per-instrument cache, keyed by exchange and code (the key's third
// text is not part of it). Entries are created by the first static data of an instrument
// and never removed, so the records they hold stay valid for the life of the process.
// GUI thread only.
class KESTQUOTECENTER_EXPORT CInstrumentCache
{
public:
    static CInstrumentCache* GetInstance();

    // The entry of the key's exchange and code, made empty when there is none yet.
    CInstrumentInfo* Create(const instrument_key& key);
    // The entry, or null.
    CInstrumentInfo* Find(const QString& exchange, const QString& code) const;
    // The (exchange, code) of every entry, in key order.
    std::vector<std::pair<QString, QString>> Keys() const;

    CInstrumentCache(const CInstrumentCache&) = delete;
    CInstrumentCache& operator=(const CInstrumentCache&) = delete;

private:
    CInstrumentCache();
    ~CInstrumentCache();

    std::map<std::pair<QString, QString>, std::unique_ptr<CInstrumentInfo>> m_entries;
};
