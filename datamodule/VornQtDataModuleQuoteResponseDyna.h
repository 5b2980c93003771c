/*
 * Declares the snapshot record and its reply around one macro list, so that storage, getters and
 * text follow the same rows. The list is handed to VORNQT_RECORD_FIELDS for the storage and again
 * to VORNQT_RECORD_GETTER for the accessors, and the reply's FillDataWithData produces the
 * records. A row's name becomes part of its getter's name and its position decides its place in
 * the text, so renaming or moving a row changes what callers see. A two-slash comment cannot go
 * inside the list, because the backslash at the line's end would carry it on over the next rows.
 */
#pragma once

#include "VexaDataModuleQuoteReplyEnums.h"
#include "VornQtDataModuleQuoteResponseKind.h"
#include "VornQtDataModuleRecordFields.h"
#include "vornqtdatamodulemarket_export.h"

#include <cstdint>
#include <list>
#include <string>
#include <vector>

// Fields of a snapshot record, in text order: type, name, label.
#define VORNQT_DYNA_CONTENT_FIELDS(X)                                                          \
    X(int64_t, TradingDay, "交易日:")                                                          \
    X(int64_t, Time, "时间:")                                                                  \
    X(double, HighestPrice, "最高价:")                                                         \
    X(double, LowestPrice, "最低价:")                                                          \
    X(double, LastPrice, "最新价:")                                                            \
    X(int64_t, Volume, "成交量:")                                                              \
    X(double, Amount, "成交额:")                                                               \
    X(int64_t, TickCount, "成交笔数:")                                                         \
    X(std::vector<double>, BuyPriceList, "申买价:")                                            \
    X(std::vector<int64_t>, BuyVolumeList, "申买量:")                                          \
    X(std::vector<double>, SellPriceList, "申卖价:")                                           \
    X(std::vector<int64_t>, SellVolumeList, "申卖量:")                                         \
    X(double, AveragePrice, "当日均价:")                                                       \
    X(double, Wk52High, "52周最高:")                                                           \
    X(double, Wk52Low, "52周最低:")                                                            \
    X(double, PERatio, "动态市盈率:")                                                          \
    X(::Tavrel::DataModule::Quote::VexaDataModuleQuoteTypeOrderDirection, OrderDirection,      \
      "订单标识,内、外、中性盘:")                                                              \
    X(double, ClosePrice, "收盘价:")                                                           \
    X(double, BidPrice, "买价:")                                                               \
    X(double, AskPrice, "卖价:")                                                               \
    X(double, TurnoverRate, "换手率  最成交量/流通股本:")                                      \
    X(double, SA, "振幅 （最高价 -最低价）/昨收价:")                                          \
    X(double, LimitUp, "涨停价 昨收价 *（1 + 10%）:")                                          \
    X(double, LimitDown, "跌停价 昨收价 *（1 - 10%）:")                                        \
    X(double, CirStock, "流通股本 (单位：万股):")                                              \
    X(double, TotStock, "总股本(单位：万股):")                                                 \
    X(double, CirVal, "流通市值:")                                                             \
    X(double, TotVal, "总市值:")                                                               \
    X(double, NAV, "市净率:")                                                                  \
    X(double, Ratio, "量比:")                                                                  \
    X(double, Committee, "委比:")                                                              \
    X(double, PES, "静态市盈率:")                                                              \
    X(double, WP, "外盘 成交量:")                                                              \
    X(double, NP, "内盘 成交量:")                                                              \
    X(double, Z, "涨:")                                                                        \
    X(double, D, "跌:")                                                                        \
    X(double, P, "平:")                                                                        \
    X(int64_t, TradeVol, "当前成交量(用于明细):")                                              \
    X(int64_t, LastTradeVol, "现手:")                                                          \
    X(double, YearUpDown, "年涨跌幅:")                                                         \
    X(std::string, LstTrdDate, "最后交易日:")                                                  \
    X(double, StrikePrc, "行权价:")                                                            \
    X(int32_t, PutCall, "合约方向:")                                                           \
    X(int64_t, NumWtS, "街货量:")                                                              \
    X(int64_t, AmtIssue, "发行量:")                                                            \
    X(double, WntRatio, "换股比例:")                                                           \
    X(double, PRotPrc, "收回价:")                                                              \
    X(double, Delta, "对冲值:")                                                                \
    X(double, ImpVolt, "引申波幅:")                                                            \
    X(std::string, ExpirDate, "合约到期日:")                                                   \
    X(double, OpenInterest, "持仓量:")                                                         \
    X(double, SettlementPrice, "本次结算价:")

namespace Tavrel::DataModuleQt {

// One real-time snapshot of an instrument (also the pre- and post-market snapshots).
class VORNQTDATAMODULEMARKET_EXPORT VornQtDataModuleQuoteResponseDynaContent
    : public VornQtDataModuleResponseQuoteContentBase
{
public:
    // Each row's type is one macro argument, so a type with a comma between its angle brackets,
    // such as a map of two types, would be split in two and needs an alias first. The comma in the
    // OrderDirection label does not split its row because it stands inside a string literal. The
    // enum is spelt from the global namespace, so the row means the same wherever the list is
    // expanded.
    VORNQT_RECORD_FIELDS(VORNQT_DYNA_CONTENT_FIELDS)

    VORNQT_RECORD_SPECIAL_MEMBERS(VornQtDataModuleQuoteResponseDynaContent)

    QString ToString() const override;

    // Only getters are expanded, without the setters of the K-line record, whose fill has to write
    // totals into finished bars. Prices and volumes of the book come in separate lists, so code
    // that pairs BuyPriceList with BuyVolumeList by index has to check both sizes. CirStock and
    // TotStock are labelled in units of ten thousand shares: 1.5 stands for 15,000 shares.
    // LstTrdDate and ExpirDate are texts while TradingDay is an integer, so they cannot be
    // compared directly.
    VORNQT_DYNA_CONTENT_FIELDS(VORNQT_RECORD_GETTER)

private:
    // Holds the values of the record, the four price and volume lists included, so a copy gets
    // vectors of its own and pays an allocation for each non-empty one.
    Fields m_fields;
};

// Snapshot reply: one record per row of the answer.
class VORNQTDATAMODULEMARKET_EXPORT VornQtDataModuleQuoteResponseDyna
    : public VornQtDataModuleQuoteResponseKind<VornQtDataModuleQuoteResponseDynaContent>
{
public:
    // Pairs with VORNQT_DEFINE_REPLY in the .cpp, which is given this same class name; a new reply
    // class needs both.
    VORNQT_REPLY_SPECIAL_MEMBERS(VornQtDataModuleQuoteResponseDyna)

    void FillDataWithData(void* data) override;
};

} // namespace Tavrel::DataModuleQt
