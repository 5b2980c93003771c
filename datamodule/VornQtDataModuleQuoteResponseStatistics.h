#pragma once

#include "VornQtDataModuleQuoteResponseKind.h"
#include "VornQtDataModuleRecordFields.h"
#include "vornqtdatamodulemarket_export.h"

#include <cstdint>
#include <string>

// Fields of a day-statistics record: type, name, label.
#define VORNQT_STATISTICS_CONTENT_FIELDS(X)          \
    X(int64_t, TradingDay, "交易日:")                \
    X(int64_t, PreTradingDay, "前一交易日:")         \
    X(double, PreSettlementPrice, "昨结算价:")       \
    X(double, PreClosePrice, "昨收盘价:")            \
    X(double, PreOpenInterest, "昨持仓量:")          \
    X(double, PreDelta, "昨虚实度:")                 \
    X(double, OpenPrice, "今开盘价:")                \
    X(double, ClosePrice, "今收盘价:")               \
    X(double, UpperLimitPrice, "涨停板价:")          \
    X(double, LowerLimitPrice, "跌停板价:")          \
    X(double, SettlementPrice, "本次结算价:")        \
    X(std::string, SplitDate, "拆合股日期:")         \
    X(double, SplitFrom, "原始比率:")                \
    X(double, SplitTo, "目标比率:")                  \
    X(int32_t, SplitDirection, "-1拆,1合:")          \
    X(std::string, ExDividendsDate, "除息日期:")     \
    X(double, ExDividendsValue, "除息价格:")

namespace Tavrel::DataModuleQt {

// The day figures of an instrument: previous close and settlement, limits, splits and
// dividends.
class VORNQTDATAMODULEMARKET_EXPORT VornQtDataModuleQuoteResponseStatisticsContent
    : public VornQtDataModuleResponseQuoteContentBase
{
public:
    VORNQT_RECORD_FIELDS(VORNQT_STATISTICS_CONTENT_FIELDS)

    VORNQT_RECORD_SPECIAL_MEMBERS(VornQtDataModuleQuoteResponseStatisticsContent)

    QString ToString() const override;

    VORNQT_STATISTICS_CONTENT_FIELDS(VORNQT_RECORD_GETTER)

private:
    Fields m_fields;
};

// Day-statistics reply. The quote data center marks an answer whose trading day changed
// against the one it kept for the instrument.
class VORNQTDATAMODULEMARKET_EXPORT VornQtDataModuleQuoteResponseStatistics
    : public VornQtDataModuleQuoteResponseKind<VornQtDataModuleQuoteResponseStatisticsContent>
{
public:
    VORNQT_REPLY_SPECIAL_MEMBERS(VornQtDataModuleQuoteResponseStatistics)

    // Filling leaves the trading-day-changed flag alone.
    void FillDataWithData(void* data) override;
    bool ParseContentBuffer(VornQtDataModuleDataBuffer* buffer) override;

    bool IsTradingDayChanged() const;
    void SetTradingDayChanged(bool changed);

private:
    bool m_tradingDayChanged = false;
};

} // namespace Tavrel::DataModuleQt
