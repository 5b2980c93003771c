#pragma once

#include "VornQtDataModuleQuoteResponseKind.h"
#include "VornQtDataModuleRecordFields.h"
#include "vornqtdatamodulemarket_export.h"

#include <cstdint>
#include <list>
#include <vector>

// Fields of a bid/ask queue record: type, name, label.
#define VORNQT_MMP_CONTENT_FIELDS(X)                   \
    X(int64_t, TradingDay, "交易日:")                  \
    X(int64_t, Time, "时间:")                          \
    X(std::vector<double>, BuyPriceList, "申买价:")    \
    X(std::vector<int64_t>, BuyVolumeList, "申买量:")  \
    X(std::vector<double>, SellPriceList, "申卖价:")   \
    X(std::vector<int64_t>, SellVolumeList, "申卖量:")

namespace Tavrel::DataModuleQt {

// The best bid and ask levels of an instrument with their volumes.
class VORNQTDATAMODULEMARKET_EXPORT VornQtDataModuleQuoteResponseMMPContent
    : public VornQtDataModuleResponseQuoteContentBase
{
public:
    VORNQT_RECORD_FIELDS(VORNQT_MMP_CONTENT_FIELDS)

    VORNQT_RECORD_SPECIAL_MEMBERS(VornQtDataModuleQuoteResponseMMPContent)

    QString ToString() const override;

    VORNQT_MMP_CONTENT_FIELDS(VORNQT_RECORD_GETTER)

private:
    Fields m_fields;
};

// Bid/ask queue reply: one record per row of the answer.
class VORNQTDATAMODULEMARKET_EXPORT VornQtDataModuleQuoteResponseMMP
    : public VornQtDataModuleQuoteResponseKind<VornQtDataModuleQuoteResponseMMPContent>
{
public:
    VORNQT_REPLY_SPECIAL_MEMBERS(VornQtDataModuleQuoteResponseMMP)

    void FillDataWithData(void* data) override;
};

} // namespace Tavrel::DataModuleQt
