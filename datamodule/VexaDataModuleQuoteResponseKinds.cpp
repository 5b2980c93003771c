/*
 * Turns the bytes of a quote reply into records. ParseContentBytes decodes into a message leased
 * for the call, takes over the service result and subscription state, clears what an earlier reply
 * left, then calls the ReadRows overload for its message type. That overload asks append() for one
 * record per row and copies the fields across; a row sink provides the record if there is one,
 * otherwise AppendContent does. ReadExtraContent runs last, which lets the instrument list collect
 * its update time, id range and hot items. Records hold copies because the leased message is used
 * again.
 */
#include "VexaDataModuleQuoteResponseKinds.h"

#include "VexaDataModuleCommonByteBufferBytes.h"
#include "VexaDataModuleCommonConsole.h"
#include "VexaDataModuleMessageLease.h"

#include "quote/service.pb.h"


#include <cstddef>
#include <cstdint>
#include <limits>

namespace Tavrel::DataModule::Quote {

namespace {

// Differences and sums of hostile 64-bit values wrap instead of overflowing.
int64_t WrappingDifference(int64_t a, int64_t b)
{
    // Signed overflow is undefined in C++, while unsigned arithmetic works modulo 2^64. The lowest
    // int64_t minus 1 thus gives the highest one, and ordinary values are unaffected: 250 minus
    // 100 is 150.
    return static_cast<int64_t>(static_cast<uint64_t>(a) - static_cast<uint64_t>(b));
}

// The absolute value of the most negative number does not exist; it saturates.
int64_t AbsoluteDuration(int64_t value)
{
    if (value >= 0)
        return value;
    // The minimum must be tested before the negation, because negating it would overflow. So -90
    // becomes 90, and the lowest value becomes the highest, one short of its true size.
    return value == std::numeric_limits<int64_t>::min() ? std::numeric_limits<int64_t>::max() : -value;
}

// Replaces the whole list and keeps the order of the wire. Going through iterators lets one helper
// serve repeated numbers and repeated texts and convert the element type where the record's
// differs.
template <class List, class Source>
void Assign(List& list, const Source& values)
{
    list.assign(values.begin(), values.end());
}

// An absent enum field reads as the enum's first value in proto2; the records want 0 instead.
template <class Target, class Value>
Target EnumOrZero(bool present, Value value)
{
    // No enumerator of the reply enumerations is 0, so 0 cannot be mistaken for a real value. A
    // number the schema does not list ends up here too: proto2 parsing puts it among the unknown
    // fields and the field reads as absent.
    return static_cast<Target>(present ? static_cast<int32_t>(value) : 0);
}

// The row fields of every kind below have no declared defaults, so a scalar the row does not
// carry reads as 0 or the empty text, which is what the record keeps for it: only enum fields
// need their presence tested.

const char* FailureText(const quote::ResponseDyna*) { return "行情数据接口（动态行情）具体内容解析失败！"; }
// The pointer parameter only selects the overload by message type; it is not dereferenced, so the
// caller passes a typed null pointer and needs no message object.
const char* FailureText(const quote::ResponseKline*) { return "行情数据接口（K线数据）具体内容解析失败！"; }
const char* FailureText(const quote::ResponseMin*) { return "行情数据接口（分时数据）具体内容解析失败！"; }
const char* FailureText(const quote::ResponseTick*) { return "行情数据接口（逐笔成交数据）具体内容解析失败！"; }
const char* FailureText(const quote::ResponseStatistics*) { return "行情数据接口（统计信息）具体内容解析失败！"; }
const char* FailureText(const quote::ResponseMmp*) { return "行情数据接口（买卖盘）具体内容解析失败！"; }
const char* FailureText(const quote::ResponseStatic*) { return "行情数据接口（静态数据）具体内容解析失败！"; }
const char* FailureText(const quote::ResponseInstrumentList*) { return "行情数据接口（合约列表）具体内容解析失败！"; }
const char* FailureText(const quote::ResponseInstStatus*) { return "行情数据接口（合约状态数据）具体内容解析失败！"; }
const char* FailureText(const quote::ResponseKlineIndicat*) { return "行情数据接口（K线指标状态数据）具体内容解析失败！"; }
const char* FailureText(const quote::ResponseLevel2*) { return "行情数据接口（Level2）具体内容解析失败！"; }
const char* FailureText(const quote::ResponseBrokerRow*) { return "行情数据接口（BrokerRow）具体内容解析失败！"; }

// One overload per kind: append(), called once per row in wire order, returns the new
// record's fields to fill.

template <class Append>
void ReadRows(const quote::ResponseDyna& message, Append append)
{
    for (const quote::Dyna& row : message.dynadata()) {
        // The reference is used only until the next append() call, so a source of records need not
        // keep it valid for longer.
        auto& f = append();
        f.TradingDay = row.tradingday();
        f.Time = row.time();
        f.HighestPrice = row.highestprice();
        f.LowestPrice = row.lowestprice();
        f.LastPrice = row.lastprice();
        f.Volume = row.volume();
        f.Amount = row.amount();
        f.TickCount = row.tickcount();
        // The four lists are copied independently and keep the lengths the server sent. A price
        // and a volume belong together by index, so a reader should check both lengths before
        // pairing them.
        Assign(f.BuyPriceList, row.buyprice());
        Assign(f.BuyVolumeList, row.buyvolume());
        Assign(f.SellPriceList, row.sellprice());
        Assign(f.SellVolumeList, row.sellvolume());
        f.AveragePrice = row.averageprice();
        f.Wk52High = row.wk52high();
        f.Wk52Low = row.wk52low();
        f.PERatio = row.peratio();
        // Without the presence test a row that carries no direction would show one of the real
        // directions; with it the record holds 0.
        f.OrderDirection =
            EnumOrZero<VexaDataModuleQuoteTypeOrderDirection>(row.has_orderdirection(), row.orderdirection());
        f.ClosePrice = row.closeprice();
        f.BidPrice = row.bidprice();
        f.AskPrice = row.askprice();
        f.TurnoverRate = row.turnoverrate();
        f.SA = row.sa();
        f.LimitUp = row.limitup();
        f.LimitDown = row.limitdown();
        f.CirStock = row.cirstock();
        f.TotStock = row.totstock();
        f.CirVal = row.cirval();
        f.TotVal = row.totval();
        f.NAV = row.nav();
        f.Ratio = row.ratio();
        f.Committee = row.committee();
        f.PES = row.pes();
        f.WP = row.wp();
        f.NP = row.np();
        f.Z = row.z();
        f.D = row.d();
        f.P = row.p();
        f.TradeVol = row.tradevol();
        f.LastTradeVol = row.lasttradevol();
        // SectorSortData (58) has no place in the record.
        f.YearUpDown = row.yearupdown();
        f.LstTrdDate = row.lsttrddate();
        f.StrikePrc = row.strikeprc();
        f.PutCall = row.putcall();
        f.NumWtS = row.numwts();
        f.AmtIssue = row.amtissue();
        f.WntRatio = row.wntratio();
        f.PRotPrc = row.protprc();
        f.Delta = row.delta();
        f.ImpVolt = row.impvolt();
        f.ExpirDate = row.expirdate();
        f.OpenInterest = row.openinterest();
        f.SettlementPrice = row.settlementprice();
    }
}

template <class Append>
void ReadRows(const quote::ResponseKline& message, Append append)
{
    for (const quote::Kline& row : message.klinedata()) {
        auto& f = append();
        f.TradingDay = row.tradingday();
        f.Time = row.time();
        f.HighestPrice = row.high();
        f.OpenPrice = row.open();
        f.LowestPrice = row.low();
        f.ClosePrice = row.close();
        // Volume and amount are stored as received; unlike the minute rows, no difference to the
        // previous row is worked out.
        f.Volume = row.volume();
        f.Amount = row.amount();
        f.TickCount = row.tickcount();
    }
}

template <class Append>
void ReadRows(const quote::ResponseMin& message, Append append)
{
    // Every reply starts again from 0: a pushed single minute reports its own figures.
    int64_t previousVolume = 0;
    // Volume and amount each keep their own previous value, since a row may carry one without the
    // other.
    double previousAmount = 0.0;
    for (const quote::Min& row : message.mindata()) {
        auto& f = append();
        f.TradingDay = row.tradingday();
        f.Time = row.time();
        f.Price = row.price();
        // The wire figures are running totals, and the minute's share is the step from the last
        // total seen. Totals of 100, 250 and 240 give 100, 150 and -10. A row without a volume
        // keeps the record's initial values and leaves the previous total in place, so 100,
        // absent, 250 gives the third row 150, covering both minutes.
        if (row.has_volume()) {
            f.Volume = row.volume();
            f.VolumeThisMinute = WrappingDifference(f.Volume, previousVolume);
            previousVolume = f.Volume;
        }
        if (row.has_amount()) {
            f.Amount = row.amount();
            // A double cannot overflow in the undefined way integers do, so a plain subtraction is
            // enough: 1000.5 followed by 1500.0 gives 499.5. Rounding can leave a tiny remainder
            // for other values.
            f.AmountThisMinute = f.Amount - previousAmount;
            previousAmount = f.Amount;
        }
        f.TickCount = row.tickcount();
        f.Inner = row.inner();
        f.Outter = row.outter();
    }
}

template <class Append>
void ReadRows(const quote::ResponseTick& message, Append append)
{
    for (const quote::Tick& row : message.tickdata()) {
        auto& f = append();
        f.TradingDay = row.tradingday();
        f.ID = row.id();
        f.Time = row.time();
        f.Price = row.price();
        f.Volume = row.volume();
        f.Property = row.property();
    }
}

template <class Append>
void ReadRows(const quote::ResponseStatistics& message, Append append)
{
    for (const quote::Statistics& row : message.statisticsdata()) {
        auto& f = append();
        f.TradingDay = row.tradingday();
        f.PreTradingDay = row.pretradingday();
        f.PreSettlementPrice = row.presettlementprice();
        f.PreClosePrice = row.precloseprice();
        f.PreOpenInterest = row.preopeninterest();
        f.PreDelta = row.predelta();
        f.OpenPrice = row.openprice();
        f.ClosePrice = row.closeprice();
        f.UpperLimitPrice = row.upperlimitprice();
        f.LowerLimitPrice = row.lowerlimitprice();
        f.SettlementPrice = row.settlementprice();
        // An absent split or dividend field and one sent with its empty value look the same in the
        // record, so a reader cannot tell them apart.
        f.SplitDate = row.splitdate();
        f.SplitFrom = row.splitfrom();
        f.SplitTo = row.splitto();
        f.SplitDirection = row.splitdirection();
        f.ExDividendsDate = row.exdividendsdate();
        f.ExDividendsValue = row.exdividendsvalue();
    }
}

template <class Append>
void ReadRows(const quote::ResponseMmp& message, Append append)
{
    for (const quote::Mmp& row : message.mmpdata()) {
        auto& f = append();
        f.TradingDay = row.tradingday();
        f.Time = row.time();
        Assign(f.BuyPriceList, row.buyprice());
        Assign(f.BuyVolumeList, row.buyvolume());
        Assign(f.SellPriceList, row.sellprice());
        Assign(f.SellVolumeList, row.sellvolume());
    }
}

// Builds the nested trading-time record of one static row. Only the durations lose their sign, so
// 120 and -90 are stored as 120 and 90, in wire order; Pre and Tail are copied as they came.
std::unique_ptr<DataModuleQt::VornQtDataModuleQuoteResponseStaticContentTradeTimeInfo> ReadTradeTime(
    const quote::TradeTime& wire)
{
    DataModuleQt::VornQtDataModuleQuoteResponseStaticContentTradeTimeInfo::Fields f;
    f.TimeZone = wire.timezone();
    f.Pre = wire.pre();
    for (const int64_t duration : wire.duration())
        f.DurationList.push_back(AbsoluteDuration(duration));
    f.Tail = wire.tail();
    // The fields are moved because the duration list is not needed here afterwards; f must not be
    // read after this point.
    return std::make_unique<DataModuleQt::VornQtDataModuleQuoteResponseStaticContentTradeTimeInfo>(std::move(f));
}

// Each row gets a trading-time record of its own, made anew and owned by that row's fields, so no
// two rows share one.
template <class Append>
void ReadRows(const quote::ResponseStatic& message, Append append)
{
    for (const quote::Static& row : message.staticdata()) {
        auto& f = append();
        f.ExchangeID = row.exchangeid();
        f.ExchangeName = row.exchangename();
        f.InstrumentID = row.instrumentid();
        f.InstrumentName = row.instrumentname();
        // Required: a message that decodes has it in every row.
        f.TradeTime = DataModuleQt::VornQtDataModuleOwnedRecord<
            DataModuleQt::VornQtDataModuleQuoteResponseStaticContentTradeTimeInfo>(ReadTradeTime(row.tradetime()));
        f.TradingVariety = row.tradingvariety();
        f.TradingStyle = row.tradingstyle();
        f.PriceMoneyType = row.pricemoneytype();
        f.WeightType = row.weighttype();
        f.TradingUnit = row.tradingunit();
        f.MinPriceChange = row.minpricechange();
        f.MaxPriceLimitPerc = row.maxpricelimitperc();
        f.MinNumSingleForm = row.minnumsingleform();
        f.MaxNumSingleForm = row.maxnumsingleform();
        f.MinTradingUnit = row.mintradingunit();
        f.MaxTradingUnit = row.maxtradingunit();
        f.TradingMargin = row.tradingmargin();
        f.ClearStytle = row.clearstytle();
        f.DeliveryVariety = row.deliveryvariety();
        f.DeliveryStytle = row.deliverystytle();
        f.DeliveryTime = row.deliverytime();
        f.DeliveryMonth = row.deliverymonth();
        f.DeliveryPlace = row.deliveryplace();
        f.DeliveryPeriod = row.deliveryperiod();
        f.LastTradingDate = row.lasttradingdate();
        f.DeliveryDate = row.deliverydate();
        f.QualityStandard = row.qualitystandard();
        f.TradingFeeExtremelyRatio = row.tradingfeeextremelyratio();
        f.DeliveryFee = row.deliveryfee();
        f.FoundTime = row.foundtime();
        f.MarginPerc = row.marginperc();
        f.BillingInformation = row.billinginformation();
        f.FetishPaymentPerc = row.fetishpaymentperc();
        f.ContractPeriod = row.contractperiod();
        f.DelayPaymentDate = row.delaypaymentdate();
        f.DelayPaymentExtremelyRatio = row.delaypaymentextremelyratio();
        f.DelayPaymentCalcStyle = row.delaypaymentcalcstyle();
        f.MinDeliveryApplyNum = row.mindeliveryapplynum();
        f.DeliveryApplyTime = row.deliveryapplytime();
        f.NeutralPositionApplyTime = row.neutralpositionapplytime();
        f.PhysicalDeliveryMode = row.physicaldeliverymode();
        // Only copied: no price is scaled by it here.
        f.PriceDecimalBitNum = row.pricedecimalbitnum();
        f.MinDeliveryUnit = row.mindeliveryunit();
        f.OvernightStorageFee = row.overnightstoragefee();
    }
}

template <class Append>
void ReadRows(const quote::ResponseInstrumentList& message, Append append)
{
    // The code stays as the server wrote it; it is not split into market and instrument.
    for (const std::string& instrument : message.instrumentdata())
        append().Instrument = instrument;
}

template <class Append>
void ReadRows(const quote::ResponseInstStatus& message, Append append)
{
    // The cast goes by number, so a received 6 becomes TypeInst_Trade_Halted. The assertions in
    // VexaDataModuleQuoteReplyEnums.cpp keep the two lists in step; without them a renumbered
    // schema would silently mislabel states.
    for (const quote::InstStatus& row : message.inststatusdata())
        append().InstStatusType = static_cast<VexaDataModuleQuoteInstStatusType>(row.statustype());
}

template <class Append>
void ReadRows(const quote::ResponseKlineIndicat& message, Append append)
{
    for (const quote::KlineIndicat& row : message.indicatdata()) {
        auto& f = append();
        f.IndicatType = static_cast<VexaDataModuleQuoteKLineIndicatType>(row.indicattype());
        f.Time = row.time();
        // Direction, BuySell, TrendValue and FormOper are each tested on their own, so a signal
        // that carries only some of them shows 0 for the others.
        f.Direction = EnumOrZero<VexaDataModuleQuoteKLineIndicatTrendDirection>(row.has_direction(), row.direction());
        f.BuySell = EnumOrZero<VexaDataModuleQuoteKLineIndicatBuySellType>(row.has_buysell(), row.buysell());
        f.Price = row.price();
        f.TargetProfitPrice = row.targetprofitprice();
        f.StopLossPrice = row.stoplossprice();
        f.ID = row.id();
        f.TrendValue = EnumOrZero<VexaDataModuleQuoteKLineIndicatTrendInfo>(row.has_trendvalue(), row.trendvalue());
        f.FormOper = EnumOrZero<VexaDataModuleQuoteKLineIndicatChangeFormType>(row.has_formoper(), row.formoper());
    }
}

template <class Append>
void ReadRows(const quote::ResponseLevel2& message, Append append)
{
    for (const quote::Level2& row : message.level2data()) {
        auto& f = append();
        f.ID = row.id();
        f.Time = row.time();
        // As with the snapshot, each list keeps its own length, and the number of price levels is
        // whatever the server sent.
        Assign(f.BuyPriceList, row.buyprice());
        Assign(f.BuyVolumeList, row.buyvolume());
        Assign(f.SellPriceList, row.sellprice());
        Assign(f.SellVolumeList, row.sellvolume());
        f.TradingDay = row.tradingday();
    }
}

template <class Append>
void ReadRows(const quote::ResponseBrokerRow& message, Append append)
{
    for (const quote::BrokerRow& row : message.brokerrowdata()) {
        auto& f = append();
        f.ID = row.id();
        f.Time = row.time();
        // Ids and names are separate lists matched by index. Both are copied into the record,
        // since the message they come from is parsed into again for a later reply.
        Assign(f.BidRowIDList, row.bidrowid());
        Assign(f.BidRowNameList, row.bidrowname());
        Assign(f.AskRowIDList, row.askrowid());
        Assign(f.AskRowNameList, row.askrowname());
        f.TradingDay = row.tradingday();
    }
}

} // namespace

// Returns false before touching the object when the bytes do not decode, so records, service error
// and subscription type of an earlier reply survive a failure. The ReadRows and FailureText
// overloads must be declared above this template, because name lookup from here does not find
// later ones in the unnamed namespace.
template <class Message, class Record>
bool VexaDataModuleQuoteResponseKind<Message, Record>::ParseContentBytes(const char* data, std::size_t size)
{
    // Every live quote passes here: the thread's kept message is parsed into, so its rows and
    // repeated fields are not allocated anew for every reply.
    const Common::VexaDataModuleMessageLease<Message> lease(size);
    // The reference is good only while the lease lives, to the end of this call. The size is
    // compared with the int limit before parsing because ParsePartialFromArray takes an int:
    // 3000000000 would not survive the cast. The tests stop at the first failure, so null data is
    // not parsed and IsInitialized sees only a decoded message.
    Message& message = *lease;

    // A row that lacks a required field fails the whole message. Checked here rather than by
    // ParseFromArray, which would also write a log line of its own for every such reply.
    if (!data || size > static_cast<std::size_t>(std::numeric_limits<int>::max())
        || !message.ParsePartialFromArray(data, static_cast<int>(size)) || !message.IsInitialized()) {
        Common::WriteConsoleLine(FailureText(static_cast<const Message*>(nullptr)));
        return false;
    }

    // The schema's declared defaults are not applied: an absent field keeps the stored value.
    if (message.has_result())
        SetServiceError(message.result());
    if (message.has_sub())
        SetSubType(message.sub());

    // Must come after the decoding, so that a bad reply does not wipe good records, and before the
    // rows and extra content are read, since both only append. A second successful parse therefore
    // replaces the first one's records.
    ClearContent();
    // With a sink the rows go straight to it and AppendContent is not called. The explicit
    // reference return type of both lambdas matters: without it they would return a copy, and
    // ReadRows would fill that copy instead of the stored record.
    if (auto* sink = this->RowSink())
        ReadRows(message, [sink]() -> typename Content::Fields& { return sink->AppendRow(); });
    else
        ReadRows(message, [this]() -> typename Content::Fields& { return AppendContent().MutableFields(); });
    // Runs whether or not a sink took the rows, so hot instruments are always kept in the reply
    // itself.
    ReadExtraContent(message);
    return true;
}

// The index must be below GetContentCount(), as the list is read without a range check. The reply
// keeps ownership, and the pointer ends with the next ClearContent or successful parse.
template <class Message, class Record>
typename VexaDataModuleQuoteResponseKind<Message, Record>::Content*
VexaDataModuleQuoteResponseKind<Message, Record>::GetContent(std::size_t index) const
{
    // Every record of this reply was made by AppendContent, so the cast is exact.
    return static_cast<Content*>(GetContentAt(index));
}

// Default for kinds whose message holds nothing to keep beyond its rows, result and subscription
// state.
template <class Message, class Record>
void VexaDataModuleQuoteResponseKind<Message, Record>::ReadExtraContent(const Message&)
{
}

template <class Message, class Record>
typename VexaDataModuleQuoteResponseKind<Message, Record>::Content&
VexaDataModuleQuoteResponseKind<Message, Record>::AppendContent()
{
    auto content = std::make_unique<Content>();
    // Taken before the move, which leaves content null. The record lives on the heap, so the
    // reference stays good when the list of owners grows and reallocates.
    Content& added = *content;
    AddContent(std::move(content));
    return added;
}

VexaDataModuleQuoteResponseInstrumentList::VexaDataModuleQuoteResponseInstrumentList() = default;

VexaDataModuleQuoteResponseInstrumentList::~VexaDataModuleQuoteResponseInstrumentList() = default;

// Reached through ClearContent. Only the hot items go; update time and id range stay until a reply
// carries new ones.
void VexaDataModuleQuoteResponseInstrumentList::ClearExtraContent()
{
    m_hotItems.clear();
}

// Builds a new vector on each call, in wire order. The reply still owns the items, so the pointers
// must not be deleted and end when the hot items are next cleared.
std::vector<VexaDataModuleQuoteResponseInstrumentList::HotItem*>
VexaDataModuleQuoteResponseInstrumentList::GetResponseHotInstruContentList() const
{
    std::vector<HotItem*> items;
    items.reserve(m_hotItems.size());
    for (const auto& item : m_hotItems)
        items.push_back(item.get());
    return items;
}

// Appends to the hot items without emptying them first, relying on the ClearContent call earlier
// in ParseContentBytes. The three header values are overwritten only when present, so a reply
// without an end id leaves the earlier one readable.
void VexaDataModuleQuoteResponseInstrumentList::ReadExtraContent(const quote::ResponseInstrumentList& message)
{
    if (message.has_lastupdatetime())
        m_lastUpdateTime = message.lastupdatetime();
    if (message.has_startid())
        m_startID = message.startid();
    if (message.has_endid())
        m_endID = message.endid();
    for (const quote::HotInstru& hot : message.hotinstrudata()) {
        auto item = std::make_unique<HotItem>();
        auto& f = item->MutableFields();
        f.InstrumentID = hot.instrumentid();
        f.ExchangeID = hot.exchangeid();
        f.InstrumentName = hot.instrumentname();
        // Only the owning pointer moves; the item filled through f stays where it is.
        m_hotItems.push_back(std::move(item));
    }
}

// These lines emit the member functions defined above for each message type. A new reply kind
// needs a FailureText and a ReadRows overload, an instantiation here and a row in the factory's
// table; without either overload the build stops here.
template class VexaDataModuleQuoteResponseKind<quote::ResponseDyna, DataModuleQt::VornQtDataModuleQuoteResponseDynaContent>;
template class VexaDataModuleQuoteResponseKind<quote::ResponseKline, DataModuleQt::VornQtDataModuleQuoteResponseKLineContent>;
template class VexaDataModuleQuoteResponseKind<quote::ResponseMin, DataModuleQt::VornQtDataModuleQuoteResponseMinContent>;
template class VexaDataModuleQuoteResponseKind<quote::ResponseTick, DataModuleQt::VornQtDataModuleQuoteResponseTickContent>;
template class VexaDataModuleQuoteResponseKind<quote::ResponseStatistics,
    DataModuleQt::VornQtDataModuleQuoteResponseStatisticsContent>;
template class VexaDataModuleQuoteResponseKind<quote::ResponseMmp, DataModuleQt::VornQtDataModuleQuoteResponseMMPContent>;
template class VexaDataModuleQuoteResponseKind<quote::ResponseStatic,
    DataModuleQt::VornQtDataModuleQuoteResponseStaticContent>;
template class VexaDataModuleQuoteResponseKind<quote::ResponseInstrumentList,
    DataModuleQt::VornQtDataModuleQuoteResponseInstrumentListContent>;
template class VexaDataModuleQuoteResponseKind<quote::ResponseInstStatus,
    DataModuleQt::VornQtDataModuleQuoteResponseInstStatusContent>;
template class VexaDataModuleQuoteResponseKind<quote::ResponseKlineIndicat,
    DataModuleQt::VornQtDataModuleQuoteResponseKLineIndicatContent>;
template class VexaDataModuleQuoteResponseKind<quote::ResponseLevel2,
    DataModuleQt::VornQtDataModuleQuoteResponseLevel2Content>;
template class VexaDataModuleQuoteResponseKind<quote::ResponseBrokerRow,
    DataModuleQt::VornQtDataModuleQuoteResponseBrokerRowContent>;

} // namespace Tavrel::DataModule::Quote
