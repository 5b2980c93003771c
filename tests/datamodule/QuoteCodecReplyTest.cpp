// Server frames made by protoc from text, decoded by the quote codec: which reply comes out,
// what it reports, and exactly which records it holds.
#include "ProtocRunner.h"
#include "QuoteFrameTestUtil.h"
#include "QuoteReplySparseDump.h"
#include "VornQtDataModuleMarket.h"
#include "VornQtDataModuleQuoteResponseTick.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <optional>

using namespace Tavrel::DataModuleQt;
using QuoteFrameTestUtil::textLiteral;
using QuoteFrameTestUtil::withLength;

namespace {

// One row of the reply table: the input in the upper half and what the decoder must make of it in
// the lower half. An input is built from text by protoc unless rawHex is given.
struct ReplyCase
{
    // Becomes part of the test's name, so it may hold only letters, digits and underscores and
    // must not occur twice. DynaEveryField is also looked up by this name.
    const char* name;
    // The envelope: "Head { head }" plus, when bodyType is given, a Body whose MsgData is
    // bodyText encoded by protoc as bodyType ("" : bodyText is the MsgData literal itself;
    // "-" : a Body without MsgData). rawHex replaces all of it when given.
    const char* head;
    const char* bodyType;
    const char* bodyText;
    // Serves envelopes that protoc could not make from text, such as one whose message id is not
    // in the id list.
    const char* rawHex;
    // What the codec makes of it.
    bool ok;
    // The kind as QuoteReplySparseDump names it. "none" stands for a null reply, and the numbers
    // in such a row are then not compared. "plain" stands for a reply that has the head's ids but
    // belongs to no quote kind.
    const char* kind;
    uint64_t reqID;
    // Tells the trading sessions apart, which the kind does not: a snapshot is Dyna with 1026 in
    // regular hours, 1050 before and 1052 after them.
    int32_t msgID;
    // 0 when the body has no Sub field, 1 for SubNone and 2 for SubOn, so an absent value can be
    // told from SubNone. A body that fails to decode leaves 0 even where it carries SubOn.
    int32_t subType;
    // Taken from the body's Result, with 0 for both an absent one and ErrServiceOK.
    // ExpectDecodedAs also derives the expected HasError from it.
    int32_t serviceError;
    // The records in wire order, one line each, with a record's fields shown only where they carry
    // a value. In the K-line row, volumes of 100, 200 and 50 give totals of 100, 300 and 350: they
    // are added up in wire order although the times there run backwards, 300, 200, 100.
    const char* rows;
    // The whole of stdout during the decode, newline included. A null pointer would skip the
    // comparison.
    const char* printed;
};

// GoogleTest finds this by the argument's type and shows the row's name instead of a dump of its
// contents.
void PrintTo(const ReplyCase& c, std::ostream* os)
{
    *os << c.name;
}

// Builds the envelope without a length in front. The body is encoded first, as its own message
// type, and its bytes are then embedded in the text of the envelope, which takes a second protoc
// run. On failure the result is empty and *error holds what protoc reported.
std::optional<QByteArray> EnvelopeOf(const ReplyCase& c, std::string* error)
{
    // Comes first because a raw row has no head: c.head is null there.
    if (c.rawHex)
        return QByteArray::fromHex(c.rawHex);
    KestTest::ProtocRunner protoc;
    QString text = QStringLiteral("Head { %1 }").arg(QString::fromUtf8(c.head));
    if (c.bodyType) {
        const QString type = QString::fromLatin1(c.bodyType);
        if (type == QLatin1String("-")) {
            // An empty Body is not the same as no Body: the first is present on the wire with
            // length zero, the second is missing altogether, and the table has a row for each.
            text += QStringLiteral(" Body { }");
        } else if (type.isEmpty()) {
            // The text goes into the literal unchanged, so its escapes are read by protoc: the
            // table's \\377\\377 reaches it as the octal escape \377 twice, which makes two bytes
            // of 0xFF.
            text += QStringLiteral(" Body { MsgData: \"%1\" }").arg(QString::fromLatin1(c.bodyText));
        } else {
            const auto body = protoc.encode(type, QString::fromUtf8(c.bodyText), QStringLiteral("quote/service.proto"));
            if (!body) {
                *error = protoc.lastError().toStdString();
                return std::nullopt;
            }
            // No quotes around the placeholder here, unlike the line for literals above:
            // textLiteral brings its own. The encoded bytes can have any value and could not stand
            // in the text unescaped.
            text += QStringLiteral(" Body { MsgData: %1 }").arg(textLiteral(*body));
        }
    }
    const auto envelope = protoc.encode(QStringLiteral("vexaproto.BaseMsg"), text, QStringLiteral("base.proto"));
    if (!envelope)
        *error = protoc.lastError().toStdString();
    return envelope;
}

// Sets the scalar fields of a snapshot to values that differ from each other, so that two fields
// swapped by the decoder show up in the dump. The four order book lists have ten levels each.
// SectorSortData is set too, but has no counterpart in DYNA_ALL_ROWS.
#define DYNA_ALL_FIELDS                                                                                               \
    "TradingDay: 1001 Time: 2002 HighestPrice: 3.5 LowestPrice: 4.5 LastPrice: 5.5 Volume: 6006 Amount: 7.5 "         \
    "TickCount: 8008 BuyPrice: 9.5 BuyPrice: 9.25 BuyPrice: 9 BuyPrice: 8.75 BuyPrice: 8.5 BuyPrice: 8.25 "           \
    "BuyPrice: 8 BuyPrice: 7.75 BuyPrice: 7.5 BuyPrice: 7.25 BuyVolume: 100 BuyVolume: 200 BuyVolume: 300 "           \
    "BuyVolume: 400 BuyVolume: 500 BuyVolume: 600 BuyVolume: 700 BuyVolume: 800 BuyVolume: 900 BuyVolume: 1000 "      \
    "SellPrice: 10 SellPrice: 10.25 SellPrice: 10.5 SellPrice: 10.75 SellPrice: 11 SellPrice: 11.25 SellPrice: 11.5 " \
    "SellPrice: 11.75 SellPrice: 12 SellPrice: 12.25 SellVolume: 1100 SellVolume: 1200 SellVolume: 1300 "             \
    "SellVolume: 1400 SellVolume: 1500 SellVolume: 1600 SellVolume: 1700 SellVolume: 1800 SellVolume: 1900 "          \
    "SellVolume: 2000 AveragePrice: 29.5 Wk52High: 32.5 Wk52Low: 33.5 PERatio: 34.5 OrderDirection: Order_Neutral "   \
    "ClosePrice: 36.5 BidPrice: 37.5 AskPrice: 38.5 TurnoverRate: 39.5 SA: 40.5 LimitUp: 41.5 LimitDown: 42.5 "       \
    "CirStock: 43.5 TotStock: 44.5 CirVal: 45.5 TotVal: 46.5 NAV: 47.5 Ratio: 48.5 Committee: 49.5 PES: 50.5 "        \
    "WP: 51.5 NP: 52.5 Z: 53.5 D: 54.5 P: 55.5 TradeVol: 56056 LastTradeVol: 57057 "                                  \
    "SectorSortData { MaxUpInstru: \"00700\" MaxUpValue: 9.5 MemPrice { Inst: \"00005\" Price: 60 } } "               \
    "YearUpDown: 59.5 LstTrdDate: \"s60\" StrikePrc: 61.5 PutCall: 62 NumWtS: 63063 AmtIssue: 64064 WntRatio: 65.5 "  \
    "PRotPrc: 66.5 Delta: 67.5 ImpVolt: 68.5 ExpirDate: \"s69\" OpenInterest: 70.5 SettlementPrice: 71.5"

// What the dump must show for DYNA_ALL_FIELDS. A list is written in brackets with a bar after each
// element, the last one included, texts are in quotes, and an enum appears as its number,
// Order_Neutral as 3. The order of the fields is part of the comparison.
#define DYNA_ALL_ROWS                                                                                                 \
    "TradingDay=1001;Time=2002;HighestPrice=3.5;LowestPrice=4.5;LastPrice=5.5;Volume=6006;Amount=7.5;TickCount=8008;" \
    "BuyPriceList=[9.5|9.25|9|8.75|8.5|8.25|8|7.75|7.5|7.25|];BuyVolumeList=[100|200|300|400|500|600|700|800|900|"    \
    "1000|];SellPriceList=[10|10.25|10.5|10.75|11|11.25|11.5|11.75|12|12.25|];SellVolumeList=[1100|1200|1300|1400|"   \
    "1500|1600|1700|1800|1900|2000|];AveragePrice=29.5;Wk52High=32.5;Wk52Low=33.5;PERatio=34.5;OrderDirection=3;"     \
    "ClosePrice=36.5;BidPrice=37.5;AskPrice=38.5;TurnoverRate=39.5;SA=40.5;LimitUp=41.5;LimitDown=42.5;"              \
    "CirStock=43.5;TotStock=44.5;CirVal=45.5;TotVal=46.5;NAV=47.5;Ratio=48.5;Committee=49.5;PES=50.5;WP=51.5;"        \
    "NP=52.5;Z=53.5;D=54.5;P=55.5;TradeVol=56056;LastTradeVol=57057;YearUpDown=59.5;LstTrdDate=\"s60\";"              \
    "StrikePrc=61.5;PutCall=62;NumWtS=63063;AmtIssue=64064;WntRatio=65.5;PRotPrc=66.5;Delta=67.5;ImpVolt=68.5;"       \
    "ExpirDate=\"s69\";OpenInterest=70.5;SettlementPrice=71.5;"

// The number in a value is the place of its field in this text: ExchangeID is s1, and
// MinPriceChange, the eleventh, is 11.5. A field decoded into its neighbour of the same type would
// thus be noticed. Tradetime, the fifth, has numbers of its own.
#define STATIC_ALL_FIELDS                                                                                             \
    "ExchangeID: \"s1\" ExchangeName: \"s2\" InstrumentID: \"s3\" InstrumentName: \"s4\" "                            \
    "Tradetime { Timezone: 8 Pre: 570 Duration: 570 Duration: -30 Duration: -330 Tail: 960 } "                        \
    "TradingVariety: \"s6\" TradingStyle: \"s7\" PriceMoneyType: 8 WeightType: 9 TradingUnit: 10 "                    \
    "MinPriceChange: 11.5 MaxPriceLimitPerc: 12.5 MinNumSingleForm: 13.5 MaxNumSingleForm: 14.5 "                     \
    "MinTradingUnit: 15.5 MaxTradingUnit: 16.5 TradingMargin: 17.5 ClearStytle: \"s18\" DeliveryVariety: \"s19\" "    \
    "DeliveryStytle: \"s20\" DeliveryTime: \"s21\" DeliveryMonth: \"s22\" DeliveryPlace: \"s23\" "                    \
    "DeliveryPeriod: \"s24\" LastTradingDate: \"s25\" DeliveryDate: 26 QualityStandard: \"s27\" "                     \
    "TradingFeeExtremelyRatio: 28.5 DeliveryFee: 29.5 FoundTime: \"s30\" MarginPerc: 31.5 "                           \
    "BillingInformation: \"s32\" FetishPaymentPerc: 33.5 ContractPeriod: \"s34\" DelayPaymentDate: \"s35\" "          \
    "DelayPaymentExtremelyRatio: 36.5 DelayPaymentCalcStyle: 37 MinDeliveryApplyNum: 38 "                             \
    "DeliveryApplyTime: \"s39\" NeutralPositionApplyTime: \"s40\" PhysicalDeliveryMode: \"s41\" "                     \
    "PriceDecimalBitNum: 42 MinDeliveryUnit: 43.5 OvernightStorageFee: \"s44\""

// The durations lose their signs on the way: 570, -30 and -330 come out as 570, 30 and 330.
// Tradetime appears as a nested group in braces, with its own fields inside.
#define STATIC_ALL_ROWS                                                                                               \
    "ExchangeID=\"s1\";ExchangeName=\"s2\";InstrumentID=\"s3\";InstrumentName=\"s4\";"                                \
    "TradeTime={TimeZone=8;Pre=570;DurationList=[570|30|330|];Tail=960;};TradingVariety=\"s6\";"                      \
    "TradingStyle=\"s7\";PriceMoneyType=8;WeightType=9;TradingUnit=10;MinPriceChange=11.5;MaxPriceLimitPerc=12.5;"    \
    "MinNumSingleForm=13.5;MaxNumSingleForm=14.5;MinTradingUnit=15.5;MaxTradingUnit=16.5;TradingMargin=17.5;"         \
    "ClearStytle=\"s18\";DeliveryVariety=\"s19\";DeliveryStytle=\"s20\";DeliveryTime=\"s21\";"                        \
    "DeliveryMonth=\"s22\";DeliveryPlace=\"s23\";DeliveryPeriod=\"s24\";LastTradingDate=\"s25\";DeliveryDate=26;"     \
    "QualityStandard=\"s27\";TradingFeeExtremelyRatio=28.5;DeliveryFee=29.5;FoundTime=\"s30\";MarginPerc=31.5;"       \
    "BillingInformation=\"s32\";FetishPaymentPerc=33.5;ContractPeriod=\"s34\";DelayPaymentDate=\"s35\";"              \
    "DelayPaymentExtremelyRatio=36.5;DelayPaymentCalcStyle=37;MinDeliveryApplyNum=38;DeliveryApplyTime=\"s39\";"      \
    "NeutralPositionApplyTime=\"s40\";PhysicalDeliveryMode=\"s41\";PriceDecimalBitNum=42;MinDeliveryUnit=43.5;"       \
    "OvernightStorageFee=\"s44\";"

// Leaves out InstrumentName and Tradetime, without which decoding also fails, so that a row can
// add one and omit the other.
#define STATIC_REQUIRED_ONLY "ExchangeID: \"HK\" ExchangeName: \"HKEX\" InstrumentID: \"00700\" "

const char* const kStaticFailed = "行情数据接口（静态数据）具体内容解析失败！\n";

// Minutes carry running totals on the wire, and the decoder works out what each minute traded by
// subtracting the previous total. Totals of 1000, 1500, 1500 and 1200 give 1000, 500, nothing and
// -300: a repeated total leaves the field out of the dump, and a falling one gives a negative
// figure. A minute without a volume does not reset the total before it, so 1000, absent, 1800
// gives 800 for the last. One record without a required field fails the whole message and leaves
// no records.
const ReplyCase kReplyCases[] = {
    // Snapshots, regular, pre- and post-market.
    {"DynaEveryField", "ReqID: 10001 MsgID: Msg_Quotation_RspDyna", "quote.ResponseDyna",
     "DynaData { " DYNA_ALL_FIELDS " } Result: ErrServiceOK Sub: SubOn", nullptr,
     true, "Dyna", 10001, 1026, 2, 0, DYNA_ALL_ROWS, ""},
    {"DynaServiceErrorWithoutRows", "ReqID: 10002 MsgID: Msg_Quotation_RspDyna", "quote.ResponseDyna",
     "Result: ErrServiceAlreadySubscribe", nullptr,
     true, "Dyna", 10002, 1026, 0, 2002, "", ""},
    {"DynaPreTwoEqualRows", "ReqID: 10003 MsgID: Msg_Quotation_RspDynaPre", "quote.ResponseDyna",
     "DynaData { LastPrice: 10.5 } DynaData { LastPrice: 10.5 } Sub: SubNone", nullptr,
     true, "Dyna", 10003, 1050, 1, 0, "LastPrice=10.5;\nLastPrice=10.5;", ""},
    {"DynaPostListsOfTheirOwnLength", "ReqID: 10004 MsgID: Msg_Quotation_RspDynaPost", "quote.ResponseDyna",
     "DynaData { BuyPrice: 5 BuyPrice: 4 BuyPrice: 3 BuyPrice: 2 BuyPrice: 1 BuyVolume: 7 BuyVolume: 8 BuyVolume: 9 }"
     " DynaData { TradingDay: 20240103 }", nullptr,
     true, "Dyna", 10004, 1052, 0, 0, "BuyPriceList=[5|4|3|2|1|];BuyVolumeList=[7|8|9|];\nTradingDay=20240103;", ""},

    // Time series.
    {"KLineTotalsRunInWireOrder", "ReqID: 10005 MsgID: Msg_Quotation_RspKline", "quote.ResponseKline",
     "KlineData { TradingDay: 20240103 Time: 300 High: 3.5 Open: 3 Low: 2.5 Close: 3.25 Volume: 100 Amount: 1 TickCount: 9 }"
     " KlineData { Time: 200 Volume: 200 Amount: 2 } KlineData { Time: 100 Volume: 50 Amount: 0.5 } Sub: SubOn", nullptr,
     true, "KLine", 10005, 1028, 2, 0,
     "TradingDay=20240103;Time=300;HighestPrice=3.5;OpenPrice=3;LowestPrice=2.5;ClosePrice=3.25;Volume=100;Amount=1;"
     "TickCount=9;TotalVolume=100;TotalAmount=1;\n"
     "Time=200;Volume=200;Amount=2;TotalVolume=300;TotalAmount=3;\n"
     "Time=100;Volume=50;Amount=0.5;TotalVolume=350;TotalAmount=3.5;", ""},
    {"MinWhatEachMinuteTraded", "ReqID: 10006 MsgID: Msg_Quotation_RspMin", "quote.ResponseMin",
     "MinData { Volume: 1000 Amount: 10 } MinData { Volume: 1500 Amount: 16.5 } MinData { Volume: 1500 Amount: 16.5 }"
     " MinData { Volume: 1200 Amount: 12 }", nullptr,
     true, "Min", 10006, 1030, 0, 0,
     "Volume=1000;VolumeThisMinute=1000;Amount=10;AmountThisMinute=10;\n"
     "Volume=1500;VolumeThisMinute=500;Amount=16.5;AmountThisMinute=6.5;\n"
     "Volume=1500;Amount=16.5;\n"
     "Volume=1200;VolumeThisMinute=-300;Amount=12;AmountThisMinute=-4.5;", ""},
    {"MinPreRowWithoutVolume", "ReqID: 10007 MsgID: Msg_Quotation_RspMinPre", "quote.ResponseMin",
     "MinData { Volume: 1000 } MinData { Price: 1.5 Amount: 7 } MinData { Volume: 1800 }", nullptr,
     true, "Min", 10007, 1054, 0, 0,
     "Volume=1000;VolumeThisMinute=1000;\nPrice=1.5;Amount=7;AmountThisMinute=7;\nVolume=1800;VolumeThisMinute=800;", ""},
    {"MinPostSinglePushedMinute", "ReqID: 10008 MsgID: Msg_Quotation_RspMinPost", "quote.ResponseMin",
     "MinData { TradingDay: 20240103 Time: 960 Price: 3.25 Volume: 5000 Amount: 50 TickCount: 6 Inner: 7 Outter: 8 }"
     " Sub: SubOn", nullptr,
     true, "Min", 10008, 1056, 2, 0,
     "TradingDay=20240103;Time=960;Price=3.25;Volume=5000;VolumeThisMinute=5000;Amount=50;AmountThisMinute=50;"
     "TickCount=6;Inner=7;Outter=8;", ""},
    {"TickWithAndWithoutId", "ReqID: 10009 MsgID: Msg_Quotation_RspTick", "quote.ResponseTick",
     "TickData { TradingDay: 1 Time: 3 Price: 4.5 Volume: 5 Property: 6 } TickData { ID: 2 }", nullptr,
     true, "Tick", 10009, 1032, 0, 0, "TradingDay=1;Time=3;Price=4.5;Volume=5;Property=6;\nID=2;", ""},
    {"StatisticsEveryField", "ReqID: 10010 MsgID: Msg_Quotation_RspStatistics", "quote.ResponseStatistics",
     "StatisticsData { TradingDay: 1001 PreTradingDay: 2002 PreSettlementPrice: 3.5 PreClosePrice: 4.5"
     " PreOpenInterest: 5.5 PreDelta: 6.5 OpenPrice: 7.5 ClosePrice: 8.5 UpperLimitPrice: 9.5 LowerLimitPrice: 10.5"
     " SettlementPrice: 11.5 SplitDate: \"s12\" SplitFrom: 13.5 SplitTo: 14.5 SplitDirection: 15"
     " ExDividendsDate: \"s16\" ExDividendsValue: 17.5 }", nullptr,
     true, "Statistics", 10010, 1034, 0, 0,
     "TradingDay=1001;PreTradingDay=2002;PreSettlementPrice=3.5;PreClosePrice=4.5;PreOpenInterest=5.5;PreDelta=6.5;"
     "OpenPrice=7.5;ClosePrice=8.5;UpperLimitPrice=9.5;LowerLimitPrice=10.5;SettlementPrice=11.5;SplitDate=\"s12\";"
     "SplitFrom=13.5;SplitTo=14.5;SplitDirection=15;ExDividendsDate=\"s16\";ExDividendsValue=17.5;", ""},

    // Order books.
    {"MMPListsAreIndependent", "ReqID: 10011 MsgID: Msg_Quotation_RspMMP", "quote.ResponseMmp",
     "MmpData { TradingDay: 1 Time: 2 BuyPrice: 9.5 BuyPrice: 9.25 BuyVolume: 10 SellPrice: 10.5 SellVolume: 20"
     " SellVolume: 30 SellVolume: 40 }", nullptr,
     true, "MMP", 10011, 1036, 0, 0,
     "TradingDay=1;Time=2;BuyPriceList=[9.5|9.25|];BuyVolumeList=[10|];SellPriceList=[10.5|];SellVolumeList=[20|30|40|];",
     ""},
    {"Level2WithAndWithoutId", "ReqID: 10012 MsgID: Msg_Quotation_RspLevel2", "quote.ResponseLevel2",
     "Level2Data { Time: 2 BuyPrice: 1.5 BuyVolume: 4 SellPrice: 2.5 SellVolume: 6 TradingDay: 7 }"
     " Level2Data { ID: 18446744073709551615 }", nullptr,
     true, "Level2", 10012, 1046, 0, 0,
     "Time=2;BuyPriceList=[1.5|];BuyVolumeList=[4|];SellPriceList=[2.5|];SellVolumeList=[6|];TradingDay=7;\n"
     "ID=18446744073709551615;", ""},
    {"BrokerRowKeepsEmptyNames", "ReqID: 10013 MsgID: Msg_Quotation_RspBrokerRow", "quote.ResponseBrokerRow",
     "BrokerRowData { ID: 1 Time: 2 BidRowID: \"b1\" BidRowName: \"\" BidRowName: \"A\" AskRowID: \"a1\""
     " AskRowID: \"a2\" AskRowName: \"券商\" TradingDay: 7 }", nullptr,
     true, "BrokerRow", 10013, 1048, 0, 0,
     "ID=1;Time=2;BidRowIDList=[\"b1\"|];BidRowNameList=[\"\"|\"A\"|];AskRowIDList=[\"a1\"|\"a2\"|];"
     "AskRowNameList=[\"券商\"|];TradingDay=7;", ""},

    // Reference data, with rows that lack a required field failing the whole message.
    {"StaticEveryField", "ReqID: 10014 MsgID: Msg_Quotation_RspStatic", "quote.ResponseStatic",
     "StaticData { " STATIC_ALL_FIELDS " }", nullptr,
     true, "Static", 10014, 1038, 0, 0, STATIC_ALL_ROWS, ""},
    {"StaticWithoutInstrumentName", "ReqID: 10015 MsgID: Msg_Quotation_RspStatic", "quote.ResponseStatic",
     "StaticData { " STATIC_REQUIRED_ONLY "InstrumentName: \"T\" Tradetime { Timezone: 8 } }"
     " StaticData { " STATIC_REQUIRED_ONLY "Tradetime { Timezone: 8 } } Sub: SubOn", nullptr,
     false, "Static", 10015, 1038, 0, 0, "", kStaticFailed},
    {"StaticWithoutTimezone", "ReqID: 10016 MsgID: Msg_Quotation_RspStatic", "quote.ResponseStatic",
     "StaticData { " STATIC_REQUIRED_ONLY "InstrumentName: \"T\" Tradetime { Pre: 1 } }", nullptr,
     false, "Static", 10016, 1038, 0, 0, "", kStaticFailed},
    {"StaticWithoutTradetime", "ReqID: 10017 MsgID: Msg_Quotation_RspStatic", "quote.ResponseStatic",
     "StaticData { " STATIC_REQUIRED_ONLY "InstrumentName: \"T\" }", nullptr,
     false, "Static", 10017, 1038, 0, 0, "", kStaticFailed},
    {"InstStatusRows", "ReqID: 10018 MsgID: Msg_Quotation_RspInstrumentStatus", "quote.ResponseInstStatus",
     "InstStatusData { StatusType: TypeInst_Trade_Pause } InstStatusData { StatusType: TypeInst_Trade_Invalid }",
     nullptr, true, "InstStatus", 10018, 1042, 0, 0, "InstStatusType=21;\nInstStatusType=1;", ""},
    {"InstStatusWithoutStatusType", "ReqID: 10019 MsgID: Msg_Quotation_RspInstrumentStatus",
     "quote.ResponseInstStatus", "InstStatusData { }", nullptr,
     false, "InstStatus", 10019, 1042, 0, 0, "", "行情数据接口（合约状态数据）具体内容解析失败！\n"},
    {"InstrumentListPageAndHotList", "ReqID: 10020 MsgID: Msg_Quotation_RspInstrumentList",
     "quote.ResponseInstrumentList",
     "InstrumentData: \"HK|00700\" InstrumentData: \"\" InstrumentData: \"HK|00005\" LastUpdateTime: 1700000000"
     " EndID: 50 HotinstruData { InstrumentId: \"00700\" ExchangeId: \"HK\" Instrumentname: \"腾讯控股\" }"
     " HotinstruData { InstrumentId: \"AAPL\" }", nullptr,
     true, "InstrumentList", 10020, 1040, 0, 0,
     "Instrument=\"HK|00700\";\n\nInstrument=\"HK|00005\";\nbounds LastUpdateTime=1700000000;StartID=0;EndID=50;\n"
     "hot InstrumentID=\"00700\";ExchangeID=\"HK\";InstrumentName=\"腾讯控股\";\nhot InstrumentID=\"AAPL\";", ""},
    {"KLineIndicatAbsentEnumsReadZero", "ReqID: 10021 MsgID: Msg_Quotation_RspKlineIndicat",
     "quote.ResponseKlineIndicat",
     "IndicatData { Indicattype: Hexmar Time: 2 Direction: TrendUp BuySell: SellPoint Price: 5.5"
     " TargetProfitPrice: 6.5 StopLossPrice: 7.5 Id: 8 TrendValue: TrendInfoShock FormOper: ReduceForm }"
     " IndicatData { Indicattype: Marovel Id: 1 Direction: TrendDown }", nullptr,
     true, "KLineIndicat", 10021, 1044, 0, 0,
     "IndicatType=8;Time=2;Direction=1;BuySell=2;Price=5.5;TargetProfitPrice=6.5;StopLossPrice=7.5;ID=8;TrendValue=3;"
     "FormOper=2;\nIndicatType=1;Direction=2;ID=1;", ""},
    {"KLineIndicatWithoutId", "ReqID: 10022 MsgID: Msg_Quotation_RspKlineIndicat", "quote.ResponseKlineIndicat",
     "IndicatData { Indicattype: Marovel Direction: TrendDown }", nullptr,
     false, "KLineIndicat", 10022, 1044, 0, 0, "", "行情数据接口（K线指标状态数据）具体内容解析失败！\n"},

    // Bodies that are empty, absent or not a message at all.
    {"NoBody", "ReqID: 10023 MsgID: Msg_Quotation_RspTick", nullptr, nullptr, nullptr,
     true, "Tick", 10023, 1032, 0, 0, "", ""},
    {"BodyWithoutMsgData", "ReqID: 10024 MsgID: Msg_Quotation_RspKline", "-", nullptr, nullptr,
     true, "KLine", 10024, 1028, 0, 0, "", ""},
    {"EmptyMsgData", "ReqID: 10025 MsgID: Msg_Quotation_RspDyna", "", "", nullptr,
     true, "Dyna", 10025, 1026, 0, 0, "", ""},
    {"UndecodableMsgData", "ReqID: 10026 MsgID: Msg_Quotation_RspDyna", "", "\\377\\377", nullptr,
     false, "Dyna", 10026, 1026, 0, 0, "", "行情数据接口（动态行情）具体内容解析失败！\n"},

    // Message ids.
    {"Heartbeat", "ReqID: 2 MsgID: Msg_Heartbeat", "-", nullptr, nullptr,
     true, "Heartbeat", 2, 9, 0, 0, "", ""},
    {"HeartbeatIgnoresItsContent", "ReqID: 2 MsgID: Msg_Heartbeat", "", "\\377", nullptr,
     true, "Heartbeat", 2, 9, 0, 0, "", ""},
    {"ClientInfoAnswerHasNoReplyKind", "ReqID: 1 MsgID: Msg_ClientInfoSetRsp", "", "", nullptr,
     false, "plain", 1, 20, 0, 0, "", ""},
    {"QuoteRequestIdHasNoReplyKind", "ReqID: 10027 MsgID: Msg_Quotation_ReqDyna", "quote.ResponseDyna",
     "DynaData { LastPrice: 1 }", nullptr, false, "plain", 10027, 1025, 0, 0, "",
     "请在具体其他数据接口子类中实现内容解析方法！\n"},
    {"LastIdOfTheOtherRange", "ReqID: 3 MsgID: Msg_UserHaviorDataRsp", nullptr, nullptr, nullptr,
     false, "plain", 3, 22, 0, 0, "", ""},
    {"IdOutsideBothRanges", "ReqID: 3 MsgID: Msg_LoginReq", nullptr, nullptr, nullptr,
     false, "none", 0, 0, 0, 0, "", ""},
    {"IdJustAfterTheQuoteRange", "ReqID: 3 MsgID: Msg_Quotation_End", nullptr, nullptr, nullptr,
     false, "none", 0, 0, 0, 0, "", ""},
    // 1057 is no value of the id list: it reads as absent (1), which lies outside both ranges.
    {"UnlistedId", nullptr, nullptr, nullptr, "0a05080348a108", false, "none", 0, 0, 0, 0, "", ""},
};

// Has no state; it only ties ReplyCase to the two TEST_P bodies below, so both run on each row.
class QuoteCodecReplyTest : public testing::TestWithParam<ReplyCase>
{
};

// The checks both tests share, so a decode with a recycled reply is held to the same outcome as
// one without. The return value and the reply are separate: a decode can fail and still leave a
// reply that names its request.
void ExpectDecodedAs(const ReplyCase& c, bool ok, const VornQtDataModuleMarket::Reply& reply,
                     const std::string& printed)
{
    EXPECT_EQ(ok, c.ok);
    EXPECT_EQ(QuoteReplySparseDump::KindOf(reply.get()).toStdString(), c.kind);
    if (c.printed) {
        EXPECT_EQ(printed, c.printed);
    }
    if (!reply)
        return;
    EXPECT_EQ(reply->GetReqID(), c.reqID);
    EXPECT_EQ(reply->GetMsgID(), c.msgID);
    EXPECT_EQ(reply->GetSubType(), c.subType);
    EXPECT_EQ(reply->GetServiceError(), c.serviceError);
    // Holds because no row puts an Error into its head; a head error alone also makes HasError
    // true, which CarriesTheHeadErrorRecord tests.
    EXPECT_EQ(reply->HasError(), c.serviceError != 0);
    // Runs for failed decodes as well, where the expected text is empty: records read before the
    // bad one must not remain.
    EXPECT_EQ(QuoteReplySparseDump::Rows(*reply).toStdString(), c.rows);
}

TEST_P(QuoteCodecReplyTest, DecodesToExactlyTheExpectedRecords)
{
    const ReplyCase& c = GetParam();
    std::string error;
    const std::optional<QByteArray> envelope = EnvelopeOf(c, &error);
    ASSERT_TRUE(envelope) << error;
    // DeserializeQuoteResponse expects four bytes of length before the envelope; the content
    // variant used in the next test takes the envelope alone.
    const QByteArray frame = withLength(*envelope);

    VornQtDataModuleMarket codec;
    // Whatever the pointer held on entry is replaced.
    VornQtDataModuleMarket::Reply reply = std::make_unique<VornQtDataModuleQuoteResponseTick>();
    // Started only now, so that nothing from the protoc run lands in the captured text.
    testing::internal::CaptureStdout();
    const bool ok = codec.DeserializeQuoteResponse(frame.constData(), uint32_t(frame.size()), reply);
    // Ends the capture before the checks, since GoogleTest writes its failures to stdout and they
    // would otherwise be swallowed.
    const std::string printed = testing::internal::GetCapturedStdout();
    ExpectDecodedAs(c, ok, reply, printed);
}

// The records of a recycled reply, filled with every field of a snapshot and full order
// books, are overwritten where the kind matches and dropped where not: nothing of theirs
// shows in the outcome.
TEST_P(QuoteCodecReplyTest, ARecycledReplyLeavesNothingOfItsOwn)
{
    const ReplyCase& c = GetParam();
    std::string error;
    const std::optional<QByteArray> envelope = EnvelopeOf(c, &error);
    ASSERT_TRUE(envelope) << error;
    // The fullest snapshot row serves as the reply to recycle, because it has the most values that
    // could show through. The search relies on the row keeping its name.
    const ReplyCase& dense = *std::find_if(std::begin(kReplyCases), std::end(kReplyCases),
                                           [](const ReplyCase& r) { return std::string(r.name) == "DynaEveryField"; });
    const std::optional<QByteArray> denseEnvelope = EnvelopeOf(dense, &error);
    ASSERT_TRUE(denseEnvelope) << error;

    VornQtDataModuleMarket codec;
    VornQtDataModuleMarket::Reply recycled;
    ASSERT_TRUE(codec.DeserializeQuoteResponseContent(denseEnvelope->constData(), uint32_t(denseEnvelope->size()),
                                                      recycled));
    // A copy of the list, taken before recycled is moved from below and kept only for the
    // comparison at the end.
    const auto lent = recycled->GetResponseContentList();
    // One record is lent, so at most the first record of the new reply can be a reused one.
    ASSERT_EQ(lent.size(), 1u);
    // Has to be worked out here, while recycled still holds its reply.
    const bool sameKind = QuoteReplySparseDump::KindOf(recycled.get()).toStdString() == c.kind;

    VornQtDataModuleMarket::Reply reply;
    testing::internal::CaptureStdout();
    const bool ok = codec.DeserializeQuoteResponseContent(envelope->constData(), uint32_t(envelope->size()), reply,
                                                          std::move(recycled));
    const std::string printed = testing::internal::GetCapturedStdout();
    ExpectDecodedAs(c, ok, reply, printed);
    if (!reply || reply->GetResponseContentList().empty())
        return;

    // The same envelope decoded with nothing to reuse is the yardstick. ToString is compared as
    // well as the sparse dump, so a leftover that shows in only one of the two is found too.
    VornQtDataModuleMarket::Reply fresh;
    testing::internal::CaptureStdout();
    codec.DeserializeQuoteResponseContent(envelope->constData(), uint32_t(envelope->size()), fresh);
    // Ends the capture and throws the text away; GoogleTest allows only one capture of stdout to
    // be open at a time.
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(reply->ToString(), fresh->ToString());
    // Where the kinds match, the first record is the lent one, overwritten.
    if (sameKind) {
        // Pointer equality: the record is the same object, not merely an equal one.
        EXPECT_EQ(reply->GetResponseContentList().front(), lent.front());
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, QuoteCodecReplyTest, testing::ValuesIn(kReplyCases),
                         [](const testing::TestParamInfo<ReplyCase>& info) { return std::string(info.param.name); });

// For tests that write their envelope by hand. Unlike EnvelopeOf it records a failure itself with
// protoc's message, but EXPECT_TRUE does not stop the test, so callers assert the result before
// they use it.
std::optional<QByteArray> Encode(const char* type, const QString& text, const char* file)
{
    KestTest::ProtocRunner protoc;
    auto bytes = protoc.encode(QString::fromLatin1(type), text, QString::fromLatin1(file));
    EXPECT_TRUE(bytes) << protoc.lastError().toStdString();
    return bytes;
}

TEST(QuoteCodecReply, EveryKindNamesItsUndecodableBody)
{
    // Pre- and post-market ids print the text of the kind they belong to: RspDynaPost the same one
    // as RspDyna, RspMinPre the one for minutes.
    const struct
    {
        const char* msgID;
        const char* kind;
        const char* printed;
    } kinds[] = {
        {"Msg_Quotation_RspDyna", "Dyna", "行情数据接口（动态行情）具体内容解析失败！\n"},
        {"Msg_Quotation_RspDynaPost", "Dyna", "行情数据接口（动态行情）具体内容解析失败！\n"},
        {"Msg_Quotation_RspKline", "KLine", "行情数据接口（K线数据）具体内容解析失败！\n"},
        {"Msg_Quotation_RspMinPre", "Min", "行情数据接口（分时数据）具体内容解析失败！\n"},
        {"Msg_Quotation_RspTick", "Tick", "行情数据接口（逐笔成交数据）具体内容解析失败！\n"},
        {"Msg_Quotation_RspStatistics", "Statistics", "行情数据接口（统计信息）具体内容解析失败！\n"},
        {"Msg_Quotation_RspMMP", "MMP", "行情数据接口（买卖盘）具体内容解析失败！\n"},
        {"Msg_Quotation_RspStatic", "Static", "行情数据接口（静态数据）具体内容解析失败！\n"},
        {"Msg_Quotation_RspInstrumentList", "InstrumentList", "行情数据接口（合约列表）具体内容解析失败！\n"},
        {"Msg_Quotation_RspInstrumentStatus", "InstStatus", "行情数据接口（合约状态数据）具体内容解析失败！\n"},
        {"Msg_Quotation_RspKlineIndicat", "KLineIndicat", "行情数据接口（K线指标状态数据）具体内容解析失败！\n"},
        {"Msg_Quotation_RspLevel2", "Level2", "行情数据接口（Level2）具体内容解析失败！\n"},
        {"Msg_Quotation_RspBrokerRow", "BrokerRow", "行情数据接口（BrokerRow）具体内容解析失败！\n"},
    };
    // The body in the loop claims five bytes in its second byte and is followed by one, which
    // protobuf rejects whatever the message type, so the same bytes serve all the kinds.
    for (const auto& k : kinds) {
        // A length-delimited field that claims more bytes than follow.
        const auto envelope = Encode("vexaproto.BaseMsg",
            QStringLiteral("Head { ReqID: 5 MsgID: %1 Error { Code: 7 } } Body { MsgData: \"\\012\\005\\001\" }")
                .arg(QLatin1String(k.msgID)),
            "base.proto");
        ASSERT_TRUE(envelope);
        VornQtDataModuleMarket codec;
        VornQtDataModuleMarket::Reply reply;
        testing::internal::CaptureStdout();
        // The result is false, yet reply is set: only the body failed, and the ids and the error
        // come from the head.
        EXPECT_FALSE(codec.DeserializeQuoteResponseContent(envelope->constData(), uint32_t(envelope->size()), reply))
            << k.msgID;
        EXPECT_EQ(testing::internal::GetCapturedStdout(), k.printed) << k.msgID;
        // The reply still names its request, so the caller can tell whose answer failed.
        ASSERT_TRUE(reply) << k.msgID;
        EXPECT_EQ(QuoteReplySparseDump::KindOf(reply.get()).toStdString(), k.kind);
        EXPECT_EQ(reply->GetReqID(), 5u);
        EXPECT_EQ(reply->GetErrorCode(), 7);
        EXPECT_TRUE(reply->GetResponseContentList().empty()) << k.msgID;
    }
}

TEST(QuoteCodecReply, CarriesTheHeadErrorRecord)
{
    // Encoded apart because the envelope carries MsgData as plain bytes and does not know the type
    // of what is inside.
    const auto body = Encode("quote.ResponseStatistics", QStringLiteral("StatisticsData { TradingDay: 1 }"),
                             "quote/service.proto");
    ASSERT_TRUE(body);
    const auto envelope = Encode("vexaproto.BaseMsg",
        QStringLiteral("Head { ReqID: 18446744073709551615 MsgID: Msg_Quotation_RspStatistics Time: 5"
                       " Error { Code: -9000000000 Message: \"行情超时\" Source: \"quote-3\" } }"
                       " Body { MsgData: %1 }")
            .arg(textLiteral(*body)),
        "base.proto");
    ASSERT_TRUE(envelope);

    VornQtDataModuleMarket codec;
    VornQtDataModuleMarket::Reply reply;
    // An error reported by the server is not a decoding error, so the call still succeeds.
    ASSERT_TRUE(codec.DeserializeQuoteResponseContent(envelope->constData(), uint32_t(envelope->size()), reply));
    // The largest unsigned 64-bit number, and below it a code beyond the 32-bit range: a narrower
    // type anywhere on the way would change them.
    EXPECT_EQ(reply->GetReqID(), 18446744073709551615u);
    EXPECT_EQ(reply->GetErrorCode(), -9000000000);
    EXPECT_EQ(reply->GetErrorMsg(), "行情超时");
    EXPECT_EQ(reply->GetErrorSource(), "quote-3");
    EXPECT_TRUE(reply->HasError());
    EXPECT_EQ(QuoteReplySparseDump::Rows(*reply).toStdString(), "TradingDay=1;");
}

TEST(QuoteCodecReply, RejectsFramesItCannotRead)
{
    const auto good = Encode("vexaproto.BaseMsg", QStringLiteral("Head { ReqID: 2 MsgID: Msg_Heartbeat }"), "base.proto");
    ASSERT_TRUE(good);
    // protoc still encodes a head that lacks a required field; the decoder is the one to reject
    // it.
    const auto noReqID = Encode("vexaproto.BaseMsg", QStringLiteral("Head { MsgID: Msg_Heartbeat }"), "base.proto");
    ASSERT_TRUE(noReqID);
    // There are two ways to be rejected. A frame whose length does not fit fails without a word:
    // 0x64 announces 100 bytes where 20 follow, and a length of zero is refused even with an
    // envelope behind it. A frame of the right length whose content is not a readable envelope
    // prints a message. The length counts the bytes after the four length bytes, and more bytes
    // than announced are no error.
    const struct
    {
        const char* name;
        QByteArray frame;
        bool ok;
        const char* printed;
    } cases[] = {
        {"three bytes", QByteArray::fromHex("000000"), false, ""},
        {"zero length", QByteArray::fromHex("00000000"), false, ""},
        {"zero length before an envelope", QByteArray::fromHex("00000000") + *good, false, ""},
        {"length beyond the bytes", QByteArray::fromHex("00000064") + QByteArray(20, '\x08'), false, ""},
        {"one byte short", withLength(*good).chopped(1), false, ""},
        {"not an envelope", QByteArray::fromHex("00000004ffffffff"), false, "数据接口解析失败！\n"},
        {"head without its request id", withLength(*noReqID), false, "数据接口解析失败！\n"},
        {"bytes after the frame are not read", withLength(*good) + QByteArray::fromHex("ffff"), true, ""},
    };
    for (const auto& c : cases) {
        VornQtDataModuleMarket codec;
        // Starts out non-null so that the last check of the loop can tell whether a rejected frame
        // clears it.
        VornQtDataModuleMarket::Reply reply = std::make_unique<VornQtDataModuleQuoteResponseTick>();
        testing::internal::CaptureStdout();
        EXPECT_EQ(codec.DeserializeQuoteResponse(c.frame.constData(), uint32_t(c.frame.size()), reply), c.ok) << c.name;
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed) << c.name;
        EXPECT_EQ(reply != nullptr, c.ok) << c.name;
    }

    VornQtDataModuleMarket codec;
    VornQtDataModuleMarket::Reply reply = std::make_unique<VornQtDataModuleQuoteResponseTick>();
    // The length is not zero, so it is the null pointer alone that has to be caught.
    EXPECT_FALSE(codec.DeserializeQuoteResponse(nullptr, 12, reply));
    EXPECT_EQ(reply, nullptr);
    // Set again since the call before has emptied it; otherwise the next null check would prove
    // nothing.
    reply = std::make_unique<VornQtDataModuleQuoteResponseTick>();
    // The opposite case, readable data with a length of zero, through the entry point that takes
    // no length prefix.
    EXPECT_FALSE(codec.DeserializeQuoteResponseContent(good->constData(), 0, reply));
    EXPECT_EQ(reply, nullptr);
}

} // namespace
