/*
 * Declares the indicator signal record and its reply from one list of rows, each giving a field's
 * type, name and text label. The list is expanded once for the storage and once for the getters,
 * so a new row reaches both without further edits. The reply's fill produces the records, and
 * readers then go through the getters.
 */
#pragma once

#include "VexaDataModuleQuoteDefine.h"
#include "VexaDataModuleQuoteReplyEnums.h"
#include "VornQtDataModuleQuoteResponseKind.h"
#include "VornQtDataModuleRecordFields.h"
#include "vornqtdatamodulemarket_export.h"

#include <cstdint>

// Fields of a K-line indicator record: type, name, label.
#define VORNQT_KLINE_INDICAT_CONTENT_FIELDS(X)                                                           \
    X(::Tavrel::DataModule::Quote::VexaDataModuleQuoteKLineIndicatType, IndicatType, "K线指标类型:")     \
    X(int64_t, Time, "时间:")                                                                            \
    X(::Tavrel::DataModule::Quote::VexaDataModuleQuoteKLineIndicatTrendDirection, Direction, "多空方向:") \
    X(::Tavrel::DataModule::Quote::VexaDataModuleQuoteKLineIndicatBuySellType, BuySell, "买卖操作:")     \
    X(double, Price, "价格:")                                                                            \
    X(double, TargetProfitPrice, "止盈价格:")                                                            \
    X(double, StopLossPrice, "止损价格:")                                                                \
    X(int64_t, ID, "编号，用于去重:")                                                                    \
    X(::Tavrel::DataModule::Quote::VexaDataModuleQuoteKLineIndicatTrendInfo, TrendValue, "趋势信息:")    \
    X(::Tavrel::DataModule::Quote::VexaDataModuleQuoteKLineIndicatChangeFormType, FormOper, "加减仓:")

namespace Tavrel::DataModuleQt {

// One buy or sell signal of an indicator product on a K-line.
class VORNQTDATAMODULEMARKET_EXPORT VornQtDataModuleQuoteResponseKLineIndicatContent
    : public VornQtDataModuleResponseQuoteContentBase
{
public:
    // The enum fields are held by value, so the headers that define the enums must stay included
    // above.
    VORNQT_RECORD_FIELDS(VORNQT_KLINE_INDICAT_CONTENT_FIELDS)

    VORNQT_RECORD_SPECIAL_MEMBERS(VornQtDataModuleQuoteResponseKLineIndicatContent)

    QString ToString() const override;

    // GetID returns the number that its label marks as meant for removing duplicates, so a
    // receiver can recognise a signal it already has.
    VORNQT_KLINE_INDICAT_CONTENT_FIELDS(VORNQT_RECORD_GETTER)

private:
    Fields m_fields;
};

// K-line indicator reply: one record per signal.
class VORNQTDATAMODULEMARKET_EXPORT VornQtDataModuleQuoteResponseKLineIndicat
    : public VornQtDataModuleQuoteResponseKind<VornQtDataModuleQuoteResponseKLineIndicatContent>
{
public:
    // The class name given here must be the one passed to VORNQT_DEFINE_REPLY in the .cpp.
    VORNQT_REPLY_SPECIAL_MEMBERS(VornQtDataModuleQuoteResponseKLineIndicat)

    void FillDataWithData(void* data) override;
};

} // namespace Tavrel::DataModuleQt
