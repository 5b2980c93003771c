#pragma once

#include "VornQtDataModuleOwnedRecord.h"
#include "VornQtDataModuleQuoteResponseKind.h"
#include "VornQtDataModuleRecordFields.h"
#include "vornqtdatamodulemarket_export.h"

#include <cstdint>
#include <list>
#include <string>

// Fields of an instrument list record: type, name, label.
#define VORNQT_INSTRUMENT_LIST_CONTENT_FIELDS(X) \
    X(std::string, Instrument, "合约:")

// Fields of a hot-instrument record: type, name, label.
#define VORNQT_INSTRUMENT_LIST_HOT_ITEM_FIELDS(X) \
    X(std::string, InstrumentID, "合约代码:")     \
    X(std::string, ExchangeID, "市场名:")         \
    X(std::string, InstrumentName, "合约名:")

namespace Tavrel::DataModuleQt {

// One instrument of a market's or industry's list, as the server writes it.
class VORNQTDATAMODULEMARKET_EXPORT VornQtDataModuleQuoteResponseInstrumentListContent
    : public VornQtDataModuleResponseQuoteContentBase
{
public:
    VORNQT_RECORD_FIELDS(VORNQT_INSTRUMENT_LIST_CONTENT_FIELDS)

    VORNQT_RECORD_SPECIAL_MEMBERS(VornQtDataModuleQuoteResponseInstrumentListContent)

    QString ToString() const override;

    VORNQT_INSTRUMENT_LIST_CONTENT_FIELDS(VORNQT_RECORD_GETTER)

private:
    Fields m_fields;
};

// One of a market's hot instruments.
class VORNQTDATAMODULEMARKET_EXPORT VornQtDataModuleQuoteResponseInstrumentListHotInstruContentItem
{
public:
    VORNQT_RECORD_FIELDS(VORNQT_INSTRUMENT_LIST_HOT_ITEM_FIELDS)

    VORNQT_RECORD_SPECIAL_MEMBERS(VornQtDataModuleQuoteResponseInstrumentListHotInstruContentItem)

    QString ToString() const;

    VORNQT_INSTRUMENT_LIST_HOT_ITEM_FIELDS(VORNQT_RECORD_GETTER)

private:
    Fields m_fields;
};

// Instrument list reply: the instruments of the requested window of the list, the window's
// bounds, and the market's hot instruments, which the reply owns as it owns its records.
class VORNQTDATAMODULEMARKET_EXPORT VornQtDataModuleQuoteResponseInstrumentList
    : public VornQtDataModuleQuoteResponseKind<VornQtDataModuleQuoteResponseInstrumentListContent>
{
public:
    using HotInstruContentItem = VornQtDataModuleQuoteResponseInstrumentListHotInstruContentItem;
    using HotInstruContentList = std::list<HotInstruContentItem*>;

    VORNQT_REPLY_SPECIAL_MEMBERS(VornQtDataModuleQuoteResponseInstrumentList)

    // Also takes the window's bounds and replaces the hot records.
    void FillDataWithData(void* data) override;

    QString ToString() const override;

    int64_t GetLastUpdateTime() const;
    int64_t GetStartID() const;
    int64_t GetEndID() const;
    // The hot records in list order; they stay owned by the reply.
    HotInstruContentList GetResponseHotInstruContentList() const;

protected:
    // For the filling of the reply from a decoded answer.
    void SetLastUpdateTime(int64_t lastUpdateTime);
    void SetStartID(int64_t startID);
    void SetEndID(int64_t endID);
    void AddHotInstruContentItem(HotInstruContentItem* item);
    void ClearHotInstruContent();

private:
    int64_t m_lastUpdateTime = 0;
    int64_t m_startID = 0;
    int64_t m_endID = 0;
    std::list<VornQtDataModuleOwnedRecord<HotInstruContentItem>> m_hotInstruContent;
};

} // namespace Tavrel::DataModuleQt
