/*
 * Declares the tick reply and its one-trade record, built from a field table that supplies both
 * storage and getters. FillDataWithData copies the rows when called directly, and may move them
 * when called through TakeDataFromData.
 */
#pragma once

#include "VornQtDataModuleQuoteResponseKind.h"
#include "VornQtDataModuleRecordFields.h"
#include "vornqtdatamodulemarket_export.h"

#include <cstdint>

// Fields of a tick record: type, name, label.
#define VORNQT_TICK_CONTENT_FIELDS(X)   \
    X(int64_t, TradingDay, "交易日:")   \
    X(int64_t, ID, "序号:")             \
    X(int64_t, Time, "时间:")           \
    X(double, Price, "成交价:")         \
    X(int64_t, Volume, "现量:")         \
    X(int64_t, Property, "性质:")

namespace Tavrel::DataModuleQt {

// One trade.
class VORNQTDATAMODULEMARKET_EXPORT VornQtDataModuleQuoteResponseTickContent
    : public VornQtDataModuleResponseQuoteContentBase
{
public:
    VORNQT_RECORD_FIELDS(VORNQT_TICK_CONTENT_FIELDS)

    VORNQT_RECORD_SPECIAL_MEMBERS(VornQtDataModuleQuoteResponseTickContent)

    QString ToString() const override;

    VORNQT_TICK_CONTENT_FIELDS(VORNQT_RECORD_GETTER)

private:
    // A spare record lent for reuse has this struct overwritten whole or reset before a row is
    // read into it, so no value of an earlier trade remains.
    Fields m_fields;
};

// Tick reply: one record per trade, in the server's order.
class VORNQTDATAMODULEMARKET_EXPORT VornQtDataModuleQuoteResponseTick
    : public VornQtDataModuleQuoteResponseKind<VornQtDataModuleQuoteResponseTickContent>
{
public:
    VORNQT_REPLY_SPECIAL_MEMBERS(VornQtDataModuleQuoteResponseTick)

    void FillDataWithData(void* data) override;
};

} // namespace Tavrel::DataModuleQt
