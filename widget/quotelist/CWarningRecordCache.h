#pragma once

#include "GlobalSignalTypes.h"
#include "QuoteCenterTypes.h"
#include "kestwidget_export.h"

#include <QMap>

// The user's price alerts as the alert list last loaded them, by instrument key (the
// list's exchange and code, empty third text). The alert list replaces the whole content
// after every accepted list reply; the settings dialog and the stock header read it.
//
// One instance, made on first use and never destroyed. GUI thread only.
class KESTWIDGET_EXPORT CWarningRecordCache
{
public:
    static CWarningRecordCache* GetInstance();

    CWarningRecordCache(const CWarningRecordCache&) = delete;
    CWarningRecordCache& operator=(const CWarningRecordCache&) = delete;

    // Exact match of all three texts of the key.
    bool Contains(const instrument_key& key) const;
    // Copies the record of the key over out; a key without a record leaves out as it is.
    void GetRecord(const instrument_key& key, PriceWarningInfo& out) const;
    // Exchanges the content with records (the caller gets the old one), then emits
    // CGlobalSignal::Signal_WarningRefresh once, whether anything changed or not.
    void SwapRecords(QMap<instrument_key, PriceWarningInfo>& records);

private:
    CWarningRecordCache() = default;

    QMap<instrument_key, PriceWarningInfo> m_records;
};
