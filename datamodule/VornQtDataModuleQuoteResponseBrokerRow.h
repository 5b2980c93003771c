#pragma once

#include "VornQtDataModuleQuoteResponseKind.h"
#include "VornQtDataModuleRecordFields.h"
#include "vornqtdatamodulemarket_export.h"

#include <cstdint>
#include <list>
#include <string>

// Fields of a broker queue record: type, name, label.
#define VORNQT_BROKERROW_CONTENT_FIELDS(X)                     \
    X(uint64_t, ID, "序号:")                                   \
    X(int64_t, Time, "时间:")                                  \
    X(std::list<std::string>, BidRowIDList, "买盘经济ID:")     \
    X(std::list<std::string>, BidRowNameList, "买盘经济Name:") \
    X(std::list<std::string>, AskRowIDList, "卖盘经济ID:")     \
    X(std::list<std::string>, AskRowNameList, "卖盘经济Name:") \
    X(int64_t, TradingDay, "交易日:")

namespace Tavrel::DataModuleQt {

// The brokers queued at the bid and at the ask, by id and name.
class VORNQTDATAMODULEMARKET_EXPORT VornQtDataModuleQuoteResponseBrokerRowContent
    : public VornQtDataModuleResponseQuoteContentBase
{
public:
    VORNQT_RECORD_FIELDS(VORNQT_BROKERROW_CONTENT_FIELDS)

    VORNQT_RECORD_SPECIAL_MEMBERS(VornQtDataModuleQuoteResponseBrokerRowContent)

    QString ToString() const override;

    VORNQT_BROKERROW_CONTENT_FIELDS(VORNQT_RECORD_GETTER)

private:
    Fields m_fields;
};

// Broker queue reply: one record per row of the answer.
class VORNQTDATAMODULEMARKET_EXPORT VornQtDataModuleQuoteResponseBrokerRow
    : public VornQtDataModuleQuoteResponseKind<VornQtDataModuleQuoteResponseBrokerRowContent>
{
public:
    VORNQT_REPLY_SPECIAL_MEMBERS(VornQtDataModuleQuoteResponseBrokerRow)

    void FillDataWithData(void* data) override;
};

} // namespace Tavrel::DataModuleQt
