/*
 * Declares the level-2 depth reply and its record, whose storage and getters both come from one
 * field table. The reply itself adds only the choice of internal kind to fill from; copying,
 * record reuse and ownership of the records lie in its bases.
 */
#pragma once

#include "VornQtDataModuleQuoteResponseKind.h"
#include "VornQtDataModuleRecordFields.h"
#include "vornqtdatamodulemarket_export.h"

#include <cstdint>
#include <list>
#include <vector>

// Fields of a level-2 depth record: type, name, label.
#define VORNQT_LEVEL2_CONTENT_FIELDS(X)                \
    X(uint64_t, ID, "序号:")                           \
    X(int64_t, Time, "时间:")                          \
    X(std::vector<double>, BuyPriceList, "申买价:")    \
    X(std::vector<int64_t>, BuyVolumeList, "申买量:")  \
    X(std::vector<double>, SellPriceList, "申卖价:")   \
    X(std::vector<int64_t>, SellVolumeList, "申卖量:") \
    X(int64_t, TradingDay, "交易日:")

namespace Tavrel::DataModuleQt {

// One level-2 order-book update.
class VORNQTDATAMODULEMARKET_EXPORT VornQtDataModuleQuoteResponseLevel2Content
    : public VornQtDataModuleResponseQuoteContentBase
{
public:
    VORNQT_RECORD_FIELDS(VORNQT_LEVEL2_CONTENT_FIELDS)

    VORNQT_RECORD_SPECIAL_MEMBERS(VornQtDataModuleQuoteResponseLevel2Content)

    QString ToString() const override;

    // Prices and volumes are separate vectors, and nothing here compares their lengths, so check
    // both sizes before pairing entries by index.
    VORNQT_LEVEL2_CONTENT_FIELDS(VORNQT_RECORD_GETTER)

private:
    Fields m_fields;
};

// Level-2 depth reply: one record per row of the answer.
class VORNQTDATAMODULEMARKET_EXPORT VornQtDataModuleQuoteResponseLevel2
    : public VornQtDataModuleQuoteResponseKind<VornQtDataModuleQuoteResponseLevel2Content>
{
public:
    VORNQT_REPLY_SPECIAL_MEMBERS(VornQtDataModuleQuoteResponseLevel2)

    void FillDataWithData(void* data) override;
};

} // namespace Tavrel::DataModuleQt
