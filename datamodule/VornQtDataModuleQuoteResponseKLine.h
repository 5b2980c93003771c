#pragma once

#include "VornQtDataModuleQuoteResponseKind.h"
#include "VornQtDataModuleRecordFields.h"
#include "vornqtdatamodulemarket_export.h"

#include <cstdint>

// Fields of a K-line record: type, name, label. The two running totals are not part of
// the record's text.
#define VORNQT_KLINE_CONTENT_FIELDS(X)       \
    X(int64_t, TradingDay, "交易日:")        \
    X(int64_t, Time, "时间:")                \
    X(double, HighestPrice, "最高价:")       \
    X(double, OpenPrice, "开盘价:")          \
    X(double, LowestPrice, "最低价:")        \
    X(double, ClosePrice, "收盘价:")         \
    X(int64_t, Volume, "成交量:")            \
    X(double, Amount, "成交额:")             \
    X(int64_t, TickCount, "成交笔数:")       \
    X(int64_t, TotalVolume, nullptr)         \
    X(double, TotalAmount, nullptr)

namespace Tavrel::DataModuleQt {

// One bar of a K-line, with the cumulative volume and turnover up to and including it.
class VORNQTDATAMODULEMARKET_EXPORT VornQtDataModuleQuoteResponseKLineContent
    : public VornQtDataModuleResponseQuoteContentBase
{
public:
    VORNQT_RECORD_FIELDS(VORNQT_KLINE_CONTENT_FIELDS)

    VORNQT_RECORD_SPECIAL_MEMBERS(VornQtDataModuleQuoteResponseKLineContent)

    QString ToString() const override;

    VORNQT_KLINE_CONTENT_FIELDS(VORNQT_RECORD_GETTER)
    VORNQT_KLINE_CONTENT_FIELDS(VORNQT_RECORD_SETTER)

private:
    Fields m_fields;
};

// K-line reply: one record per bar, in the server's order.
class VORNQTDATAMODULEMARKET_EXPORT VornQtDataModuleQuoteResponseKLine
    : public VornQtDataModuleQuoteResponseKind<VornQtDataModuleQuoteResponseKLineContent>
{
public:
    VORNQT_REPLY_SPECIAL_MEMBERS(VornQtDataModuleQuoteResponseKLine)

    // Each record's totals run over the records before it and itself, in list order.
    void FillDataWithData(void* data) override;
    bool ParseContentBuffer(VornQtDataModuleDataBuffer* buffer) override;
    // Adds the given totals (those of the bars this reply continues) to every record's totals.
    void ProcessTotalVolumeAndTotalAmountInfo(int64_t totalVolume, double totalAmount);
};

} // namespace Tavrel::DataModuleQt
