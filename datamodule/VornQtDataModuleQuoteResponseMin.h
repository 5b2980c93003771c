#pragma once

#include "VornQtDataModuleQuoteResponseKLine.h"
#include "VornQtDataModuleQuoteResponseKind.h"
#include "VornQtDataModuleRecordFields.h"
#include "vornqtdatamodulemarket_export.h"

#include <cstdint>

// Fields of a minute record: type, name, label.
#define VORNQT_MIN_CONTENT_FIELDS(X)                              \
    X(int64_t, TradingDay, "交易日:")                             \
    X(int64_t, Time, "时间:")                                     \
    X(double, Price, "成交价:")                                   \
    X(int64_t, Volume, "成交量:")                                 \
    X(int64_t, VolumeThisMinute, "当前这一分钟的成交量:")         \
    X(double, Amount, "成交额:")                                  \
    X(double, AmountThisMinute, "当前这一分钟的成交额:")          \
    X(int64_t, TickCount, "成交笔数:")                            \
    X(int64_t, Inner, "内盘:")                                    \
    X(int64_t, Outter, "外盘:")

namespace Tavrel::DataModuleQt {

// One minute of the minute line: the day's cumulative volume and turnover at that minute
// and what was traded within it.
class VORNQTDATAMODULEMARKET_EXPORT VornQtDataModuleQuoteResponseMinContent
    : public VornQtDataModuleResponseQuoteContentBase
{
public:
    VORNQT_RECORD_FIELDS(VORNQT_MIN_CONTENT_FIELDS)

    VORNQT_RECORD_SPECIAL_MEMBERS(VornQtDataModuleQuoteResponseMinContent)
    // The minute of a one-minute bar; a null bar gives a record of zeros.
    explicit VornQtDataModuleQuoteResponseMinContent(const VornQtDataModuleQuoteResponseKLineContent* kline);

    QString ToString() const override;

    VORNQT_MIN_CONTENT_FIELDS(VORNQT_RECORD_GETTER)

private:
    Fields m_fields;
};

// Minute-line reply: one record per minute, in the server's order.
class VORNQTDATAMODULEMARKET_EXPORT VornQtDataModuleQuoteResponseMin
    : public VornQtDataModuleQuoteResponseKind<VornQtDataModuleQuoteResponseMinContent>
{
public:
    VORNQT_REPLY_SPECIAL_MEMBERS(VornQtDataModuleQuoteResponseMin)
    // The minutes of the last trading day of a K-line reply: the trailing run of bars that
    // share the last bar's trading day, earliest first, with the K-line reply's header.
    explicit VornQtDataModuleQuoteResponseMin(const VornQtDataModuleQuoteResponseKLine* kline);

    void FillDataWithData(void* data) override;
    bool ParseContentBuffer(VornQtDataModuleDataBuffer* buffer) override;
};

} // namespace Tavrel::DataModuleQt
