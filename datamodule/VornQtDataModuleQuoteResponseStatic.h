/*
 * Declares the reference-data reply of an instrument, its record, and the trading-period record
 * nested in that. Each record class hands one field table both to the macro that makes its Fields
 * struct and to the getter macro, so a single row serves storage and access. Rows arrive through
 * the kind base, which fills a record's fields as a whole rather than one by one. The trade time
 * class has to come first, because the static table uses it as a field type.
 */
#pragma once

#include "VornQtDataModuleQuoteResponseKind.h"
#include "VornQtDataModuleRecordFields.h"
#include "vornqtdatamodulemarket_export.h"

#include <cstdint>
#include <list>
#include <string>

// Fields of a trade time record: type, name, label.
#define VORNQT_STATIC_TRADE_TIME_FIELDS(X)           \
    X(int64_t, TimeZone, "时区:")                    \
    X(int64_t, Pre, "集合竞价:")                     \
    X(std::list<int64_t>, DurationList, "交易时段:") \
    X(int64_t, Tail, "尾盘收市:")

namespace Tavrel::DataModuleQt {

// The trading periods of an instrument's day, owned by its static record.
class VORNQTDATAMODULEMARKET_EXPORT VornQtDataModuleQuoteResponseStaticContentTradeTimeInfo
{
public:
    // Unlike the reply records, this class has no base: its ToString is not virtual, and it cannot
    // be added to a reply's record list. It is reached through the TradeTime field of the static
    // record that owns it.
    VORNQT_RECORD_FIELDS(VORNQT_STATIC_TRADE_TIME_FIELDS)

    VORNQT_RECORD_SPECIAL_MEMBERS(VornQtDataModuleQuoteResponseStaticContentTradeTimeInfo)

    QString ToString() const;

    // A row's second argument names its getter, as TradeTime gives GetTradeTime, so renaming a row
    // renames a public method.
    VORNQT_STATIC_TRADE_TIME_FIELDS(VORNQT_RECORD_GETTER)

private:
    // Holding the fields in one struct lets the defaulted copy and move carry them all; a copied
    // record gets a DurationList of its own.
    Fields m_fields;
};

} // namespace Tavrel::DataModuleQt

// Fields of a static data record: type, name, label. The names "ClearStytle" and
// "DeliveryStytle" are those of the protocol.
#define VORNQT_STATIC_CONTENT_FIELDS(X)                                                                  \
    X(std::string, ExchangeID, "交易所代码:")                                                            \
    X(std::string, ExchangeName, "市场名称:")                                                            \
    X(std::string, InstrumentID, "合约标识:")                                                            \
    X(std::string, InstrumentName, "合约名称:")                                                          \
    X(::Tavrel::DataModuleQt::VornQtDataModuleOwnedRecord<                                               \
          ::Tavrel::DataModuleQt::VornQtDataModuleQuoteResponseStaticContentTradeTimeInfo>,              \
      TradeTime, "交易时间:")                                                                            \
    X(std::string, TradingVariety, "交易品种:")                                                          \
    X(std::string, TradingStyle, "交易方式:")                                                            \
    X(int32_t, PriceMoneyType, "计价货币(1:人民币，2:美元，3:港币，4:台币):")                            \
    X(int32_t, WeightType, "计量类型(1:克, 2:盎司, 3:千克, 4:吨):")                                      \
    X(int32_t, TradingUnit, "交易单位:")                                                                 \
    X(double, MinPriceChange, "最小变动价位:")                                                           \
    X(double, MaxPriceLimitPerc, "每日价格最大波动限制(百分比):")                                        \
    X(double, MinNumSingleForm, "最小单笔报价量:")                                                       \
    X(double, MaxNumSingleForm, "最大单笔报价量:")                                                       \
    X(double, MinTradingUnit, "最小交易单位:")                                                           \
    X(double, MaxTradingUnit, "最大交易单位:")                                                           \
    X(double, TradingMargin, "交易保证金:")                                                              \
    X(std::string, ClearStytle, "清算方式:")                                                             \
    X(std::string, DeliveryVariety, "交割品种:")                                                         \
    X(std::string, DeliveryStytle, "交割方式:")                                                          \
    X(std::string, DeliveryTime, "交割时间:")                                                            \
    X(std::string, DeliveryMonth, "合约交割月份:")                                                       \
    X(std::string, DeliveryPlace, "交割地点:")                                                           \
    X(std::string, DeliveryPeriod, "交割期:")                                                            \
    X(std::string, LastTradingDate, "最后交易日:")                                                       \
    X(int32_t, DeliveryDate, "交割日期:")                                                                \
    X(std::string, QualityStandard, "质量标准:")                                                         \
    X(double, TradingFeeExtremelyRatio, "交易手续费(万分比):")                                           \
    X(double, DeliveryFee, "交割费:")                                                                    \
    X(std::string, FoundTime, "上市时间:")                                                               \
    X(double, MarginPerc, "保证金比例(百分比):")                                                         \
    X(std::string, BillingInformation, "开票方式:")                                                      \
    X(double, FetishPaymentPerc, "违约金比例:")                                                          \
    X(std::string, ContractPeriod, "合约期限:")                                                          \
    X(std::string, DelayPaymentDate, "延期补偿费收付日:")                                                \
    X(double, DelayPaymentExtremelyRatio, "延期补偿费率(万分比):")                                       \
    X(int32_t, DelayPaymentCalcStyle, "延期补偿费计算方式(1: 按每日计算，2：按总量计算):")               \
    X(int32_t, MinDeliveryApplyNum, "最小交收申报量:")                                                   \
    X(std::string, DeliveryApplyTime, "交收申报时间:")                                                   \
    X(std::string, NeutralPositionApplyTime, "中立仓申报时间:")                                          \
    X(std::string, PhysicalDeliveryMode, "实物交收方式:")                                                \
    X(int32_t, PriceDecimalBitNum, "价格位数:")                                                          \
    X(double, MinDeliveryUnit, "最小交割单位:")                                                          \
    X(std::string, OvernightStorageFee, "过夜保管费:")

namespace Tavrel::DataModuleQt {

// The reference data of an instrument. It owns its trade time record (absent until a
// decoder creates it); GetTradeTime hands out a pointer that stays valid while the record
// lives and is not assigned to.
class VORNQTDATAMODULEMARKET_EXPORT VornQtDataModuleQuoteResponseStaticContent
    : public VornQtDataModuleResponseQuoteContentBase
{
public:
    // Each row passes its type as a macro argument, so a type with a comma outside parentheses,
    // such as std::map<int, int>, would be split in two and needs an alias. The owned trade time
    // type has no such comma and passes as it stands.
    VORNQT_RECORD_FIELDS(VORNQT_STATIC_CONTENT_FIELDS)

    VORNQT_RECORD_SPECIAL_MEMBERS(VornQtDataModuleQuoteResponseStaticContent)

    QString ToString() const override;

    // Units differ between rows and are told only by the labels. MaxPriceLimitPerc and MarginPerc
    // are percentages, while TradingFeeExtremelyRatio and DelayPaymentExtremelyRatio are parts per
    // ten thousand: a value of 2 means 2% in the first pair and 0.02% in the second.
    VORNQT_STATIC_CONTENT_FIELDS(VORNQT_RECORD_GETTER)

private:
    // The kind base reaches this member by name, so it must stay m_fields. It builds a new record
    // from the internal record's fields but assigns over a spare one, so a pointer taken earlier
    // from that record's GetTradeTime must not be used after the record is reused.
    Fields m_fields;
};

// Static data reply: one record per row of the answer.
class VORNQTDATAMODULEMARKET_EXPORT VornQtDataModuleQuoteResponseStatic
    : public VornQtDataModuleQuoteResponseKind<VornQtDataModuleQuoteResponseStaticContent>
{
public:
    // Declaring the copy operations and the destructor leaves the reply without move operations,
    // so std::move on it still makes a deep copy of every static record. Pass large replies by
    // reference or pointer where a copy is not wanted.
    VORNQT_REPLY_SPECIAL_MEMBERS(VornQtDataModuleQuoteResponseStatic)

    void FillDataWithData(void* data) override;
};

} // namespace Tavrel::DataModuleQt
