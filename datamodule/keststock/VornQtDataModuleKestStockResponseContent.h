#pragma once

#include "VornQtDataModuleRecordFields.h"
#include "VornQtDataModuleResponseQuoteContentBase.h"
#include "vornqtdatamodulemarket_export.h"

#include <cstdint>
#include <string>

// Fields of one bar of the second history provider: type, name, label.
#define VORNQT_KEST_STOCK_BAR_FIELDS(X)   \
    X(int64_t, TradingDay, "交易日:")     \
    X(int64_t, Time, "时间:")             \
    X(double, HighestPrice, "最高价:")    \
    X(double, OpenPrice, "开盘价:")       \
    X(double, LowestPrice, "最低价:")     \
    X(double, ClosePrice, "收盘价:")      \
    X(int64_t, Volume, "成交量:")         \
    X(double, Amount, "成交额:")          \
    X(double, AvgPrice, "均价:")          \
    X(double, PreClosePrice, "昨收价:")   \
    X(int64_t, DayVolume, "日成交量:")    \
    X(double, DayAmount, "日成交额:")

// Fields of one entry of its code table.
#define VORNQT_KEST_STOCK_INSTRUMENT_FIELDS(X)                                                              \
    X(int32_t, EI, "内码:")                                                                                 \
    X(std::string, Market, "市场:")                                                                         \
    X(std::string, InstrumentID, "合约代码:")                                                               \
    X(int32_t, GT, "是否沪深港通 0或1, -1为该内码无此属性:")                                                \
    X(std::string, PY, "股票拼音:")                                                                         \
    X(int32_t, RZRQ, "是否融资融券 0或1, -1为该内码无此属性:")                                              \
    X(std::string, InstrumentName, "股票或版块 中文名称:")                                                  \
    X(int32_t, Stat, "状态，int【0-无该记录 1-上市正常交易 2-未上市 (新股申购中) 3-退市】:")                \
    X(std::string, Type, "股票类型（GNBK概念板块，HYBK行业板块, DYBK地域板块，A：A股，I：指数）:")

namespace Tavrel::DataModuleQt {

// The field sets, shared by the provider's internal replies and the records below.
struct VornQtDataModuleKestStockBar
{
    VORNQT_RECORD_FIELDS(VORNQT_KEST_STOCK_BAR_FIELDS)
};

struct VornQtDataModuleKestStockInstrument
{
    VORNQT_RECORD_FIELDS(VORNQT_KEST_STOCK_INSTRUMENT_FIELDS)
};

// One bar of a K-line reply of the second history provider.
class VORNQTDATAMODULEMARKET_EXPORT VornQtDataModuleKestStockResponseKLineContent
    : public VornQtDataModuleResponseQuoteContentBase
{
public:
    using Fields = VornQtDataModuleKestStockBar::Fields;

    VORNQT_RECORD_SPECIAL_MEMBERS(VornQtDataModuleKestStockResponseKLineContent)

    QString ToString() const override;

    VORNQT_KEST_STOCK_BAR_FIELDS(VORNQT_RECORD_GETTER)

private:
    Fields m_fields;
};

// One bar of a history K-line reply of the second history provider.
class VORNQTDATAMODULEMARKET_EXPORT VornQtDataModuleKestStockResponseHisKLineContent
    : public VornQtDataModuleResponseQuoteContentBase
{
public:
    using Fields = VornQtDataModuleKestStockBar::Fields;

    VORNQT_RECORD_SPECIAL_MEMBERS(VornQtDataModuleKestStockResponseHisKLineContent)

    QString ToString() const override;

    VORNQT_KEST_STOCK_BAR_FIELDS(VORNQT_RECORD_GETTER)

private:
    Fields m_fields;
};

// One instrument of the code table: its instrument number (EI) and description.
class VORNQTDATAMODULEMARKET_EXPORT VornQtDataModuleKestStockResponseInstrumentListContent
    : public VornQtDataModuleResponseQuoteContentBase
{
public:
    using Fields = VornQtDataModuleKestStockInstrument::Fields;

    VORNQT_RECORD_SPECIAL_MEMBERS(VornQtDataModuleKestStockResponseInstrumentListContent)

    QString ToString() const override;

    VORNQT_KEST_STOCK_INSTRUMENT_FIELDS(VORNQT_RECORD_GETTER)

private:
    Fields m_fields;
};

} // namespace Tavrel::DataModuleQt
