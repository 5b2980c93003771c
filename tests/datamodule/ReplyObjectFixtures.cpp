/*
 * Builds records with fixed, recognisable values and prints records back as text, so that two of
 * them can be compared as strings. The Dump functions, generated from the field tables, send each
 * listed getter through the DumpValue overload for its type. The Filled functions return Fields
 * values, which a test can still change before it builds a record from them. SetHeader and
 * DumpReplyHeader do the same two jobs for what a reply carries outside its records.
 */
#include "ReplyObjectFixtures.h"

namespace ReplyFixtures {

QString DumpValue(double value)
{
    // Seventeen significant digits give different doubles different texts, so 0.1 prints as
    // 0.10000000000000001. Whole values print without a decimal point: 18.0 becomes 18.
    return QString::number(value, 'g', 17);
}

QString DumpValue(const std::string& value)
{
    // The quotes keep an empty string visible as "". Quotes or semicolons inside the value are not
    // escaped, so the dump is meant for comparing, not for parsing back.
    return QLatin1Char('"') + QString::fromStdString(value) + QLatin1Char('"');
}

QString DumpValue(const VornQtDataModuleQuoteResponseStaticContentTradeTimeInfo* value)
{
    // Null means that the record has no trade time, which must stay distinct from a trade time
    // whose fields are all 0; that one still prints its names inside braces.
    return value == nullptr ? QStringLiteral("null") : QLatin1Char('{') + Dump(*value) + QLatin1Char('}');
}

// Writes the field whatever its value, unlike the sparse dump. The type and label arguments are
// part of the table format and are ignored here.
#define REPLY_FIXTURES_DUMP_FIELD(type, name, label) \
    text += QStringLiteral(#name "=") + DumpValue(record.Get##name()) + QLatin1Char(';');

// The field macro refers to record and text by name, so the generated function has to use exactly
// these names.
#define REPLY_FIXTURES_DEFINE_DUMP(Class, TABLE) \
    QString Dump(const Class& record)            \
    {                                            \
        QString text;                            \
        TABLE(REPLY_FIXTURES_DUMP_FIELD)         \
        return text;                             \
    }

// Each line here defines an overload declared by hand in the header, so a new record class needs
// both. The static record reaches the trade time overload through DumpValue for its pointer.
REPLY_FIXTURES_DEFINE_DUMP(VornQtDataModuleQuoteResponseDynaContent, VORNQT_DYNA_CONTENT_FIELDS)
REPLY_FIXTURES_DEFINE_DUMP(VornQtDataModuleQuoteResponseKLineContent, VORNQT_KLINE_CONTENT_FIELDS)
REPLY_FIXTURES_DEFINE_DUMP(VornQtDataModuleQuoteResponseMinContent, VORNQT_MIN_CONTENT_FIELDS)
REPLY_FIXTURES_DEFINE_DUMP(VornQtDataModuleQuoteResponseTickContent, VORNQT_TICK_CONTENT_FIELDS)
REPLY_FIXTURES_DEFINE_DUMP(VornQtDataModuleQuoteResponseStatisticsContent, VORNQT_STATISTICS_CONTENT_FIELDS)
REPLY_FIXTURES_DEFINE_DUMP(VornQtDataModuleQuoteResponseMMPContent, VORNQT_MMP_CONTENT_FIELDS)
REPLY_FIXTURES_DEFINE_DUMP(VornQtDataModuleQuoteResponseLevel2Content, VORNQT_LEVEL2_CONTENT_FIELDS)
REPLY_FIXTURES_DEFINE_DUMP(VornQtDataModuleQuoteResponseBrokerRowContent, VORNQT_BROKERROW_CONTENT_FIELDS)
REPLY_FIXTURES_DEFINE_DUMP(VornQtDataModuleQuoteResponseStaticContentTradeTimeInfo, VORNQT_STATIC_TRADE_TIME_FIELDS)
REPLY_FIXTURES_DEFINE_DUMP(VornQtDataModuleQuoteResponseStaticContent, VORNQT_STATIC_CONTENT_FIELDS)
REPLY_FIXTURES_DEFINE_DUMP(VornQtDataModuleQuoteResponseInstrumentListContent, VORNQT_INSTRUMENT_LIST_CONTENT_FIELDS)
REPLY_FIXTURES_DEFINE_DUMP(VornQtDataModuleQuoteResponseInstrumentListHotInstruContentItem,
                           VORNQT_INSTRUMENT_LIST_HOT_ITEM_FIELDS)
REPLY_FIXTURES_DEFINE_DUMP(VornQtDataModuleQuoteResponseInstStatusContent, VORNQT_INST_STATUS_CONTENT_FIELDS)
REPLY_FIXTURES_DEFINE_DUMP(VornQtDataModuleQuoteResponseKLineIndicatContent, VORNQT_KLINE_INDICAT_CONTENT_FIELDS)

QString Dump(const VornQtDataModuleQuoteResponseHeartbeatContent&)
{
    // The argument is not read, so any two heartbeat records dump alike.
    return QStringLiteral("heartbeat");
}

VornQtDataModuleQuoteResponseDynaContent::Fields FilledDyna(int seed)
{
    VornQtDataModuleQuoteResponseDynaContent::Fields f;
    // The seed is added to the number, not to a calendar date: seed 1 gives 20240103, but seed 30
    // gives 20240132. Keep seeds small where the day must be a real one.
    f.TradingDay = 20240102 + seed;
    f.Time = 1704162600;
    f.HighestPrice = 12.88;
    f.LowestPrice = 12.1;
    f.LastPrice = 12.5;
    f.Volume = 1200;
    f.Amount = 15234.5;
    f.TickCount = 37;
    // The four lists have 2, 3, 0 and 1 entries, so swapped lists, or lists padded to a common
    // length, change the dump.
    f.BuyPriceList = {12.4, 12.3};
    f.BuyVolumeList = {300, 500, 800};
    f.SellPriceList = {};
    f.SellVolumeList = {100};
    f.AveragePrice = 12.345678;
    f.Wk52High = 18.0;
    f.Wk52Low = 9.75;
    // Negative here, as are Committee and YearUpDown, so a lost sign is noticed.
    f.PERatio = -3.5;
    f.OrderDirection = Quote::Order_Out;
    f.ClosePrice = 12.2;
    f.BidPrice = 12.4;
    f.AskPrice = 12.6;
    // Below 0.0001, where the 'g' format changes to exponent notation.
    f.TurnoverRate = 0.000012345;
    f.SA = 0.0642;
    f.LimitUp = 13.42;
    f.LimitDown = 10.98;
    f.CirStock = 1234567.89;
    f.TotStock = 2500000;
    f.CirVal = 1.5e10;
    f.TotVal = 123456;
    f.NAV = 1.1;
    f.Ratio = 0.98;
    f.Committee = -12.5;
    f.PES = 15.2;
    f.WP = 600;
    f.NP = 550.5;
    f.Z = 12;
    f.D = 7;
    f.P = 3;
    f.TradeVol = 200;
    f.LastTradeVol = 100;
    f.YearUpDown = -0.125;
    f.LstTrdDate = "20241231";
    f.StrikePrc = 14;
    f.PutCall = 2;
    // This value and the next exceed 4294967295, so cutting either to 32 bits would change it.
    f.NumWtS = 9000000000;
    f.AmtIssue = 10000000000;
    f.WntRatio = 0.1;
    f.PRotPrc = 11.5;
    f.Delta = 0.45;
    f.ImpVolt = 35.2;
    f.ExpirDate = "2025-06-30";
    // Equal to the empty value of its type: a full dump can show the 0, while a sparse dump drops
    // it.
    f.OpenInterest = 0;
    f.SettlementPrice = 12.45;
    return f;
}

VornQtDataModuleQuoteResponseKLineContent::Fields FilledKLine(int seed)
{
    VornQtDataModuleQuoteResponseKLineContent::Fields f;
    f.TradingDay = 20240102 + seed;
    f.Time = 1704159000;
    f.HighestPrice = 101.25;
    f.OpenPrice = 99.5;
    f.LowestPrice = 98.125;
    f.ClosePrice = 100.75;
    f.Volume = 35000;
    f.Amount = 3512345.678;
    f.TickCount = 812;
    // The totals differ from the bar's own figures, 135000 against 35000 for the volume, so a
    // getter that returns the wrong one of the pair is caught.
    f.TotalVolume = 135000;
    f.TotalAmount = 13512345.5;
    return f;
}

VornQtDataModuleQuoteResponseMinContent::Fields FilledMin(int seed)
{
    VornQtDataModuleQuoteResponseMinContent::Fields f;
    f.TradingDay = 20240102 + seed;
    f.Time = 1704159060;
    f.Price = 320.4;
    f.Volume = 1500000;
    // The numbers of this record are not meant to add up: this one is negative, and Inner plus
    // Outter is 1500 while Volume is 1500000. Do not derive one from another in a test.
    f.VolumeThisMinute = -200;
    f.Amount = 480600000.0;
    f.AmountThisMinute = 64080.26;
    f.TickCount = 45;
    f.Inner = 700;
    f.Outter = 800;
    return f;
}

VornQtDataModuleQuoteResponseTickContent::Fields FilledTick(int seed)
{
    VornQtDataModuleQuoteResponseTickContent::Fields f;
    f.TradingDay = 20240102 + seed;
    f.ID = 77001;
    f.Time = 1704159123;
    f.Price = 0.355;
    f.Volume = 4000;
    f.Property = -1;
    return f;
}

VornQtDataModuleQuoteResponseStatisticsContent::Fields FilledStatistics(int seed)
{
    VornQtDataModuleQuoteResponseStatisticsContent::Fields f;
    f.TradingDay = 20240102 + seed;
    // Stays fixed while the seed moves TradingDay, so the two days do not keep a constant
    // distance.
    f.PreTradingDay = 20231229;
    f.PreSettlementPrice = 4.5;
    f.PreClosePrice = 4.48;
    f.PreOpenInterest = 120000;
    f.PreDelta = 0.25;
    f.OpenPrice = 4.5;
    f.ClosePrice = 4.61;
    f.UpperLimitPrice = 4.93;
    f.LowerLimitPrice = 4.03;
    f.SettlementPrice = 4.6;
    f.SplitDate = "2024-03-01";
    f.SplitFrom = 1;
    f.SplitTo = 10;
    f.SplitDirection = -1;
    f.ExDividendsDate = "2024-05-20";
    f.ExDividendsValue = 0.088;
    return f;
}

VornQtDataModuleQuoteResponseMMPContent::Fields FilledMMP(int seed)
{
    VornQtDataModuleQuoteResponseMMPContent::Fields f;
    f.TradingDay = 20240102 + seed;
    f.Time = 1704159200;
    f.BuyPriceList = {10.02, 10.01, 10, 9.99, 9.98};
    // The whole number 10 among the fractions prints without a decimal point.
    f.BuyVolumeList = {1000, 2000, 3000, 4000, 5000};
    return f;
}

VornQtDataModuleQuoteResponseLevel2Content::Fields FilledLevel2(int seed)
{
    VornQtDataModuleQuoteResponseLevel2Content::Fields f;
    // Five below the largest unsigned 64-bit value. Treated as signed it would read as -6, and a
    // double could not hold it exactly.
    f.ID = 18446744073709551610ULL;
    f.Time = 1704159201;
    f.BuyPriceList = {5.5};
    // One price with two volumes, then two prices with one volume: the lists are filled
    // independently and must not be paired up by index.
    f.BuyVolumeList = {100, 200};
    f.SellPriceList = {5.51, 5.52};
    f.SellVolumeList = {300};
    f.TradingDay = 20240102 + seed;
    return f;
}

VornQtDataModuleQuoteResponseBrokerRowContent::Fields FilledBrokerRow(int seed)
{
    VornQtDataModuleQuoteResponseBrokerRowContent::Fields f;
    f.ID = 42;
    f.Time = 1704159202;
    f.BidRowIDList = {"1234", "5678", "9012"};
    // Two names for three IDs, the first of them empty. The empty entry dumps as ""| and so keeps
    // the second name in its place.
    f.BidRowNameList = {"", "高盛"};
    f.AskRowIDList = {};
    // The name contains a comma, so joining and splitting the list on commas would yield two
    // entries instead of one. It also stands without any ID.
    f.AskRowNameList = {"Morgan, Stanley"};
    f.TradingDay = 20240102 + seed;
    return f;
}

VornQtDataModuleQuoteResponseStaticContentTradeTimeInfo::Fields FilledTradeTime()
{
    // There is no seed, so static records made with different seeds carry equal trade times.
    VornQtDataModuleQuoteResponseStaticContentTradeTimeInfo::Fields f;
    f.TimeZone = 8;
    f.Pre = 915;
    f.DurationList = {930, 1200, 1300, 1600};
    f.Tail = 1610;
    return f;
}

VornQtDataModuleQuoteResponseStaticContent::Fields FilledStatic(int seed)
{
    VornQtDataModuleQuoteResponseStaticContent::Fields f;
    f.ExchangeID = "HKSE";
    f.ExchangeName = "香港联交所";
    // Only zero and non-zero are told apart: seeds 1 and 2 give identical records. The name below
    // does not follow the seed, so the ID alone distinguishes them.
    f.InstrumentID = seed == 0 ? "00700" : "00005";
    f.InstrumentName = "腾讯控股";
    // A new trade time is built from the fields on each call and handed to the owning wrapper, so
    // no two results share one.
    f.TradeTime = VornQtDataModuleOwnedRecord<VornQtDataModuleQuoteResponseStaticContentTradeTimeInfo>(
        std::make_unique<VornQtDataModuleQuoteResponseStaticContentTradeTimeInfo>(FilledTradeTime()));
    f.TradingVariety = "股票";
    f.TradingStyle = "T+0";
    f.PriceMoneyType = 3;
    f.WeightType = 0;
    f.TradingUnit = 100;
    f.MinPriceChange = 0.2;
    f.MaxPriceLimitPerc = 0;
    f.MinNumSingleForm = 100;
    f.MaxNumSingleForm = 3000000;
    f.MinTradingUnit = 100;
    f.MaxTradingUnit = 1e7;
    f.TradingMargin = 0.15;
    f.ClearStytle = "CCASS";
    // The fields set to "" or 0 in this record equal their type's empty value, so they can appear
    // in a full dump but not in a sparse one.
    f.DeliveryVariety = "";
    f.DeliveryStytle = "T+2";
    f.DeliveryTime = "16:00";
    f.DeliveryMonth = "";
    f.DeliveryPlace = "香港";
    f.DeliveryPeriod = "2";
    f.LastTradingDate = "";
    f.DeliveryDate = 20240104;
    f.QualityStandard = "";
    f.TradingFeeExtremelyRatio = 2.5;
    f.DeliveryFee = 0;
    f.FoundTime = "2004-06-16";
    f.MarginPerc = 50;
    f.BillingInformation = "";
    f.FetishPaymentPerc = 0.0005;
    f.ContractPeriod = "";
    f.DelayPaymentDate = "";
    f.DelayPaymentExtremelyRatio = 1.5;
    f.DelayPaymentCalcStyle = 1;
    f.MinDeliveryApplyNum = 0;
    f.DeliveryApplyTime = "";
    f.NeutralPositionApplyTime = "";
    f.PhysicalDeliveryMode = "";
    f.PriceDecimalBitNum = 3;
    f.MinDeliveryUnit = 0;
    // A text field despite its numeric look, so it is dumped in quotes.
    f.OvernightStorageFee = "0.1";
    return f;
}

VornQtDataModuleQuoteResponseInstrumentListContent::Fields FilledInstrumentList(int seed)
{
    VornQtDataModuleQuoteResponseInstrumentListContent::Fields f;
    // Two variants exist, for seed 0 and for any other seed; a list of three distinct instruments
    // cannot be made from seeds alone.
    f.Instrument = seed == 0 ? "00700.HKSE" : "AAPL.NASDAQ";
    return f;
}

VornQtDataModuleQuoteResponseInstrumentListHotInstruContentItem::Fields FilledHotInstru(int seed)
{
    VornQtDataModuleQuoteResponseInstrumentListHotInstruContentItem::Fields f;
    // ID and name switch together on the same test, so each seed gives a matching pair.
    f.InstrumentID = seed == 0 ? "09988" : "03690";
    f.ExchangeID = "HKSE";
    f.InstrumentName = seed == 0 ? "阿里巴巴-SW" : "美团-W";
    return f;
}

VornQtDataModuleQuoteResponseInstStatusContent::Fields FilledInstStatus(int seed)
{
    VornQtDataModuleQuoteResponseInstStatusContent::Fields f;
    // This is the only field set, so the seed has to change the status itself to make records
    // differ.
    f.InstStatusType = seed == 0 ? Quote::TypeInst_Trade_Halted : Quote::TypeInst_Trade_Ing;
    return f;
}

VornQtDataModuleQuoteResponseKLineIndicatContent::Fields FilledKLineIndicat(int seed)
{
    VornQtDataModuleQuoteResponseKLineIndicatContent::Fields f;
    f.IndicatType = Quote::Olmsar;
    // No trading day is set here; the seed moves the time instead, so seed 1 gives 1704159001.
    f.Time = 1704159000 + seed;
    f.Direction = Quote::TrendDown;
    f.BuySell = Quote::SellPoint;
    f.Price = 25.6;
    f.TargetProfitPrice = 23.0;
    f.StopLossPrice = 26.35;
    // This is 2 to the power 53 plus 1, the first whole number a double cannot hold. On a detour
    // through double it would come back as 9007199254740992.
    f.ID = 9007199254740993;
    f.TrendValue = Quote::TrendInfoShock;
    f.FormOper = Quote::ReduceForm;
    return f;
}

void SetHeader(VornQtDataModuleResponseQuoteBase& reply)
{
    reply.SetReqID(10042);
    reply.SetMsgID(Share::Msg_Quotation_RspDyna);
    // The message ID is the dyna one whatever kind of reply is passed in, so it says nothing about
    // the reply's class.
    reply.SetErrorCode(-7);
    reply.SetErrorMsg("无数据");
    reply.SetErrorSource("quote");
    reply.SetSubType(Quote::SubOn);
    reply.SetServiceError(Quote::ErrServiceAlreadySubscribe);
}

QString DumpReplyHeader(const VornQtDataModuleResponseQuoteBase& reply)
{
    // Each arg call fills the lowest marker still left, so the calls must stay in the order %1 to
    // %8. Records enter only as a count; comparing their contents takes a Dump call for each.
    return QStringLiteral("req=%1;msg=%2;err=%3;msgText=%4;source=%5;sub=%6;service=%7;count=%8")
        .arg(reply.GetReqID())
        .arg(reply.GetMsgID())
        .arg(reply.GetErrorCode())
        .arg(QString::fromStdString(reply.GetErrorMsg()), QString::fromStdString(reply.GetErrorSource()))
        .arg(reply.GetSubType())
        .arg(reply.GetServiceError())
        .arg(reply.GetResponseContentList().size());
}

} // namespace ReplyFixtures
