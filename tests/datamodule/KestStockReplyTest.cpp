/*
 * Checks how the codec turns KestStock JSON replies into reply objects, and how history replies
 * convert to the ordinary K-line and minute classes. Each text goes through DecodeWith, which
 * captures what the decoder prints and returns it with the success flag and the reply. Records
 * then casts the contents to the expected record class. Decoding a code table also adds to a table
 * shared by the whole process, so entries from one test remain for later ones. Dates are read in
 * local time, so the tests that check them fix the zone with HongKongTime.
 */
#include "HistoryTestSupport.h"

#include "VornQtDataModuleMarket.h"
#include "VornQtDataModuleQuoteResponseKLine.h"
#include "VornQtDataModuleQuoteResponseMin.h"
#include "keststock/VornQtDataModuleKestStockResponse.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using namespace Tavrel::DataModule::Quote;
using namespace Tavrel::DataModuleQt;
using HistoryTestSupport::BodyText;
using HistoryTestSupport::HongKongTime;
using HistoryTestSupport::Records;
using HistoryTestSupport::ServiceHosts;

namespace {

// The three decoders share this signature and differ in the reply class, which DecodeWith deduces
// from the member pointer.
template <class Reply>
using Decoder = bool (VornQtDataModuleMarket::*)(const char*, uint32_t, std::unique_ptr<Reply>&);

// Everything one decoding gave. The reply is null when the decoder produced none, and the
// unique_ptr makes the whole struct move-only.
template <class Reply>
struct Decoded
{
    bool ok = false;
    std::unique_ptr<Reply> reply;
    std::string printed;
};

template <class Reply>
Decoded<Reply> DecodeWith(Decoder<Reply> decoder, const std::string& text)
{
    VornQtDataModuleMarket codec;
    Decoded<Reply> result;
    result.reply = std::make_unique<Reply>(); // whatever it held is dropped first
    // The capture covers the decoder call alone and has to be fetched before another starts, since
    // gtest allows one at a time.
    testing::internal::CaptureStdout();
    // Passes the full size, so a zero byte inside the text reaches the decoder together with the
    // bytes behind it.
    result.ok = (codec.*decoder)(text.data(), static_cast<uint32_t>(text.size()), result.reply);
    result.printed = testing::internal::GetCapturedStdout();
    return result;
}

Decoded<VornQtDataModuleKestStockResponseInstrumentList> DecodeCodeTable(const std::string& text)
{
    return DecodeWith(&VornQtDataModuleMarket::DeserializeQuoteKestStockInstrumentListResponse, text);
}

// For replies whose bars take their trading day and previous close from the shared Comm object.
Decoded<VornQtDataModuleKestStockResponseKLine> DecodeKLine(const std::string& text)
{
    return DecodeWith(&VornQtDataModuleMarket::DeserializeQuoteKestStockKLineResponse, text);
}

// For replies whose bars each carry their own trading day and previous close.
Decoded<VornQtDataModuleKestStockResponseHisKLine> DecodeHisKLine(const std::string& text)
{
    return DecodeWith(&VornQtDataModuleMarket::DeserializeQuoteKestStockHisKLineResponse, text);
}

// What a decoder gave: a success flag and the number of records, or -1 when it gave no reply.
struct Outcome
{
    bool ok;
    int records;
    bool operator==(const Outcome& other) const { return ok == other.ok && records == other.records; }
};

// Uses -1 for no reply, to keep it apart from a reply without records, which counts 0.
template <class Reply>
Outcome OutcomeOf(const Decoded<Reply>& decoded)
{
    return {decoded.ok, decoded.reply ? static_cast<int>(decoded.reply->GetResponseContentList().size()) : -1};
}

// gtest finds this by argument-dependent lookup and uses it in failure messages instead of dumping
// the bytes.
void PrintTo(const Outcome& outcome, std::ostream* os)
{
    *os << (outcome.ok ? "ok" : "failed") << " with " << outcome.records << " records";
}

// These are compared whole, newline included, so they have to change together with the texts the
// codec prints.
const std::string kCodeTableFailed = "KestStock数据接口（InstrumentList）内容解析失败！\n";
const std::string kKLineFailed = "KestStock数据接口（KLine）内容解析失败！\n";
const std::string kHisKLineFailed = "KestStock数据接口（HisKLine）内容解析失败！\n";

constexpr Outcome kNoReply{false, -1};

// Local midnight of 2018-01-02 in Hong Kong.
constexpr int64_t kMidnight20180102 = 1514822400;

} // namespace

// The decoders differ where data is missing or no array: the code table and K-line decoders fail
// with no reply, while the history decoder succeeds with an empty one. In the mixed array, {} and
// {"Ei":1} are the only objects among seven elements, so two records remain.
TEST(KestStockReply, MalformedMissingAndMistypedReplies)
{
    // The brackets are balanced, so the depth of 600 is the only thing wrong with the text.
    const std::string nested = std::string(600, '[') + std::string(600, ']');
    const struct
    {
        const char* name;
        std::string text;
        // What each decoder should give for the same text.
        Outcome codeTable, kline, hisKLine;
        // True where the text does not parse to a JSON object. Texts under 4 bytes and objects
        // without a data array print nothing.
        bool printsFailure;
    } cases[] = {
        {"no bytes", "", kNoReply, kNoReply, kNoReply, false},
        {"fewer than 4 bytes", "{}", kNoReply, kNoReply, kNoReply, false},
        {"not JSON", "{\"data\":[", kNoReply, kNoReply, kNoReply, true},
        {"text after the object", "{\"data\":[]} x", kNoReply, kNoReply, kNoReply, true},
        {"an array, not an object", "[{\"data\":[]}]", kNoReply, kNoReply, kNoReply, true},
        {"null", "null", kNoReply, kNoReply, kNoReply, true},
        {"nesting deeper than the parser allows", "{\"data\":" + nested + "}", kNoReply, kNoReply, kNoReply, true},
        {"no data", R"({"Ver":"1","Ei":3})", kNoReply, kNoReply, {true, 0}, false},
        {"data is no array", R"({"data":{"Ei":1}})", kNoReply, kNoReply, {true, 0}, false},
        {"empty data", R"({"data":[]})", {true, 0}, {true, 0}, {true, 0}, false},
        {"elements that are not objects are skipped", R"({"data":[1,"x",null,{},[],{"Ei":1},true]})", {true, 2},
            {true, 2}, {true, 2}, false},
        {"an error code decides nothing", R"({"errorCode":500,"errorMsg":"busy","data":[{}]})", {true, 1}, {true, 1},
            {true, 1}, false},
        {"byte-order mark", "\xEF\xBB\xBF{\"data\":[{}]}", {true, 1}, {true, 1}, {true, 1}, false},
        {"the text ends at a zero byte", std::string("{\"data\":[{}]}\0{", 15), {true, 1}, {true, 1}, {true, 1},
            false},
    };
    // The zero-byte case has an explicit length of 15: 13 bytes of JSON, the zero and a stray
    // brace. Reading past the zero would turn it into a parse failure.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto codeTable = DecodeCodeTable(c.text);
        const auto kline = DecodeKLine(c.text);
        const auto hisKLine = DecodeHisKLine(c.text);
        EXPECT_EQ(OutcomeOf(codeTable), c.codeTable);
        EXPECT_EQ(OutcomeOf(kline), c.kline);
        EXPECT_EQ(OutcomeOf(hisKLine), c.hisKLine);
        EXPECT_EQ(codeTable.printed, c.printsFailure ? kCodeTableFailed : "");
        EXPECT_EQ(kline.printed, c.printsFailure ? kKLineFailed : "");
        EXPECT_EQ(hisKLine.printed, c.printsFailure ? kHisKLineFailed : "");
    }
}

TEST(KestStockReply, CodeTableEntriesKeepTheirTypedMembers)
{
    // The second entry sends wrong types on purpose: Ei as text, ExchID as a number, GT as 1.0,
    // SecNm as null, and RZRQ as 2^32, beyond any 32-bit integer. Nothing is converted, and the
    // entry itself is kept with its remaining members.
    const auto decoded = DecodeCodeTable(R"({"errorCode":0,"Ver":"20240102.1","data":[)"
                                         R"({"Ei":1001,"ExchID":"SH","Inst":"600000","GT":1,"Py":"PFYH","RZRQ":-1,)"
                                         R"("SecNm":"浦发银行","Stat":1,"Type":"A"},)"
                                         R"({"Ei":"1002","ExchID":6,"Inst":"880001","GT":1.0,"RZRQ":4294967296,)"
                                         R"("SecNm":null,"Stat":3,"Type":"GNBK"}]})");
    ASSERT_TRUE(decoded.ok);
    EXPECT_EQ(decoded.reply->GetVer(), "20240102.1");
    EXPECT_EQ(decoded.reply->GetMsgID(), 1);
    EXPECT_FALSE(decoded.reply->HasError());
    const auto records = Records<VornQtDataModuleKestStockResponseInstrumentListContent>(*decoded.reply);
    ASSERT_EQ(records.size(), 2u);
    // The text has one line for each of the nine members, so this single comparison covers them
    // all.
    EXPECT_EQ(records[0]->ToString().toStdString(),
        "内码:1001\n市场:SH\n合约代码:600000\n是否沪深港通 0或1, -1为该内码无此属性:1\n股票拼音:PFYH\n"
        "是否融资融券 0或1, -1为该内码无此属性:-1\n股票或版块 中文名称:浦发银行\n"
        "状态，int【0-无该记录 1-上市正常交易 2-未上市 (新股申购中) 3-退市】:1\n"
        "股票类型（GNBK概念板块，HYBK行业板块, DYBK地域板块，A：A股，I：指数）:A\n");
    // Members of another type keep their defaults.
    EXPECT_EQ(records[1]->GetEI(), 0);
    EXPECT_EQ(records[1]->GetMarket(), "");
    EXPECT_EQ(records[1]->GetInstrumentID(), "880001");
    EXPECT_EQ(records[1]->GetGT(), 0);
    EXPECT_EQ(records[1]->GetPY(), "");
    EXPECT_EQ(records[1]->GetRZRQ(), 0);
    EXPECT_EQ(records[1]->GetInstrumentName(), "");
    EXPECT_EQ(records[1]->GetStat(), 3);
    EXPECT_EQ(records[1]->GetType(), "GNBK");
}

TEST(KestStockReply, CodeTablesAddToTheProcessWideNumbersAndNeverRemove)
{
    // Needed because the requests built by eiOf are refused when their host is not set.
    const ServiceHosts hosts;
    // Reads the shared table indirectly: a minute request for an SZ instrument carries its number
    // in the JSON body, as in {"Ei":21,"DayNum":1}. A refused request gives an empty text.
    auto eiOf = [](const char* instrument) {
        VornQtDataModuleMarket codec;
        const auto buffer =
            codec.SerializeQuoteRequestHistoryMin("SZ", instrument, 0, 60, 1, VornQtQuoteTypeHistory);
        return buffer ? BodyText(*buffer) : std::string();
    };

    // Another test in this process may already have filled the table, so the state is remembered,
    // not assumed.
    const bool validBefore = VornQtDataModuleMarket::IsKestStockCodeTableValid();
    // An empty code table decodes successfully but does not make the shared table valid.
    ASSERT_TRUE(DecodeCodeTable(R"({"Ver":"empty","data":[]})").ok);
    EXPECT_EQ(VornQtDataModuleMarket::IsKestStockCodeTableValid(), validBefore);

    ASSERT_TRUE(DecodeCodeTable(R"({"Ver":"1","data":[{"Ei":11,"ExchID":"SZ","Inst":"300001"},)"
                                R"({"Ei":12,"ExchID":"SZ","Inst":"300002"}]})")
                    .ok);
    EXPECT_TRUE(VornQtDataModuleMarket::IsKestStockCodeTableValid());
    // Replaces 11 by 21 for 300001 and leaves out 300002, which must keep its 12 from the first
    // table.
    ASSERT_TRUE(DecodeCodeTable(R"({"Ver":"2","data":[{"Ei":21,"ExchID":"SZ","Inst":"300001"}]})").ok);
    // A table that fails changes nothing.
    EXPECT_FALSE(DecodeCodeTable(R"({"Ver":"3","data":{"Ei":31,"ExchID":"SZ","Inst":"300001"}})").ok);

    EXPECT_EQ(eiOf("300001"), R"({"Ei":21,"DayNum":1})");
    EXPECT_EQ(eiOf("300002"), R"({"Ei":12,"DayNum":1})");
    EXPECT_TRUE(VornQtDataModuleMarket::IsKestStockCodeTableValid());
}

TEST(KestStockReply, HistoryBarsReadIntegersAsNumbersAndSkipMistypedMembers)
{
    // Trading days become seconds at local midnight, so 20180102 gives 1514822400 only in this
    // zone.
    const HongKongTime zone;
    // Whole numbers are accepted for prices, so 12 reads as 12.0 and 1e1 as 10.0. The reverse is
    // not: a volume of 1.5 is skipped and stays 0, as does the close sent as text.
    const auto decoded = DecodeHisKLine(R"({"Ei":1001,"Period":15,"Comm":{"PreClPri":1.0,"TrdDys":["20180101"]},)"
                                        R"("data":[{"TrdDy":"20180102","KlTm":201801021000,"HiPri":12,"OpPri":10.5,)"
                                        R"("LoPri":1e1,"ClPri":"11.5","Vol":1.5,"Tuov":1000,"AvPri":-0.25,)"
                                        R"("PreClPri":10,"DayVol":9007199254740993,"DayTuov":50000.5},)"
                                        R"({"KlTm":-1}]})");
    ASSERT_TRUE(decoded.ok);
    EXPECT_EQ(decoded.reply->GetEI(), 1001);
    EXPECT_EQ(decoded.reply->GetPeriodType(), Min15);
    const auto bars = Records<VornQtDataModuleKestStockResponseHisKLineContent>(*decoded.reply);
    ASSERT_EQ(bars.size(), 2u);
    const auto& bar = *bars[0];
    EXPECT_EQ(bar.GetTradingDay(), kMidnight20180102);
    // The time is kept as the number sent, not converted to seconds; it needs more than 32 bits.
    EXPECT_EQ(bar.GetTime(), 201801021000);
    EXPECT_EQ(bar.GetHighestPrice(), 12.0);
    EXPECT_EQ(bar.GetOpenPrice(), 10.5);
    EXPECT_EQ(bar.GetLowestPrice(), 10.0);
    EXPECT_EQ(bar.GetClosePrice(), 0.0);
    EXPECT_EQ(bar.GetVolume(), 0);
    EXPECT_EQ(bar.GetAmount(), 1000.0);
    EXPECT_EQ(bar.GetAvgPrice(), -0.25);
    EXPECT_EQ(bar.GetPreClosePrice(), 10.0);
    // This is 2^53 + 1, which a double cannot hold: read through one, it would come out as
    // 9007199254740992.
    EXPECT_EQ(bar.GetDayVolume(), 9007199254740993);
    EXPECT_EQ(bar.GetDayAmount(), 50000.5);
    EXPECT_EQ(bar.ToString().toStdString(),
        "交易日:1514822400\n时间:201801021000\n最高价:12\n开盘价:10.5\n最低价:10\n收盘价:0\n成交量:0\n"
        "成交额:1000\n均价:-0.25\n昨收价:10\n日成交量:9007199254740993\n日成交额:50000.5\n");
    // A bar without a trading day gets what the date reader gives for no date.
    EXPECT_EQ(bars[1]->GetTradingDay(), -1);
    // This -1 is the KlTm value from the text, unlike the trading day's -1, which stands for the
    // missing date.
    EXPECT_EQ(bars[1]->GetTime(), -1);
}

TEST(KestStockReply, KLineBarsTakeTheirDayAndPreviousCloseFromComm)
{
    const HongKongTime zone;
    // The first bar has a date and previous close of its own, 20990101 and 1.0, which this decoder
    // must ignore in favour of Comm.
    const std::string bars = R"("data":[{"TrdDy":"20990101","PreClPri":1.0,"KlTm":1,"ClPri":9.75},{"KlTm":2}])";
    const struct
    {
        const char* name;
        std::string text;
        int64_t tradingDay;
        double preClose;
    } cases[] = {
        {"common values", R"({"Comm":{"TrdDy":"20180102","PreClPri":9.5},)" + bars + "}", kMidnight20180102, 9.5},
        {"integer previous close", R"({"Comm":{"TrdDy":"20180102","PreClPri":9},)" + bars + "}", kMidnight20180102,
            9.0},
        {"no Comm", "{" + bars + "}", 0, 0.0},
        {"Comm that is no object", R"({"Comm":["20180102"],)" + bars + "}", 0, 0.0},
        {"Comm without a date", R"({"Comm":{"PreClPri":9.5},)" + bars + "}", -1, 9.5},
    };
    // Without a usable Comm object both members stay 0. A Comm that lacks only the date gives -1,
    // because the date reader still runs.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto decoded = DecodeKLine(c.text);
        ASSERT_TRUE(decoded.ok);
        const auto records = Records<VornQtDataModuleKestStockResponseKLineContent>(*decoded.reply);
        ASSERT_EQ(records.size(), 2u);
        for (const auto* record : records) {
            EXPECT_EQ(record->GetTradingDay(), c.tradingDay);
            EXPECT_EQ(record->GetPreClosePrice(), c.preClose);
        }
        // Members other than the two from Comm still come from the bar itself.
        EXPECT_EQ(records[0]->GetClosePrice(), 9.75);
        EXPECT_EQ(records[1]->GetTime(), 2);
    }
}

// Longer periods are counted in minutes too: 1440 is 24 * 60 for a day, 10080 is 7 days and 43200
// is 30 days. Other numbers give PeriodNotGiven without failing the reply, and so do 15.0 and the
// text "15", since only a plain integer counts.
TEST(KestStockReply, PeriodsInMinutesMapBackToPeriodTypes)
{
    const struct
    {
        const char* period;
        VexaDataModuleQuotePeriodType type;
    } cases[] = {{"1", Min1}, {"5", Min5}, {"15", Min15}, {"60", Min60}, {"1440", Day}, {"10080", Week},
        {"43200", Month}, {"3", PeriodNotGiven}, {"0", PeriodNotGiven}, {"-1", PeriodNotGiven},
        {"15.0", PeriodNotGiven}, {"\"15\"", PeriodNotGiven}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.period);
        // The period is inserted as raw JSON, so the quotes in the last case make it a string.
        const std::string text = std::string(R"({"Ei":7,"Period":)") + c.period + R"(,"data":[]})";
        const auto kline = DecodeKLine(text);
        const auto hisKLine = DecodeHisKLine(text);
        ASSERT_TRUE(kline.ok && hisKLine.ok);
        EXPECT_EQ(kline.reply->GetPeriodType(), c.type);
        EXPECT_EQ(hisKLine.reply->GetPeriodType(), c.type);
        EXPECT_EQ(kline.reply->GetEI(), 7);
    }
}

TEST(KestStockReply, CopiesShareNothingWithTheirSource)
{
    auto decoded = DecodeHisKLine(R"({"Ei":3,"Period":1440,"data":[{"KlTm":1,"ClPri":1.5},{"KlTm":2}]})");
    ASSERT_TRUE(decoded.ok);
    // Taken before the source is destroyed, to compare the copies with later.
    const std::string firstText = Records<VornQtDataModuleKestStockResponseHisKLineContent>(*decoded.reply)[0]
                                      ->ToString()
                                      .toStdString();
    VornQtDataModuleKestStockResponseHisKLine byPointer(decoded.reply.get());
    VornQtDataModuleKestStockResponseHisKLine byCopy(*decoded.reply);
    VornQtDataModuleKestStockResponseHisKLine assigned;
    assigned = *decoded.reply;
    // With the source gone, a copy that shared its records would read freed memory.
    decoded.reply.reset();
    for (const auto* copy : {&byPointer, &byCopy, &assigned}) {
        EXPECT_EQ(copy->GetEI(), 3);
        EXPECT_EQ(copy->GetPeriodType(), Day);
        const auto records = Records<VornQtDataModuleKestStockResponseHisKLineContent>(*copy);
        ASSERT_EQ(records.size(), 2u);
        EXPECT_EQ(records[0]->ToString().toStdString(), firstText);
    }
    // A null source gives the same as a default reply; the cast gives the null the type the
    // pointer constructor takes.
    const VornQtDataModuleKestStockResponseHisKLine fromNull(
        static_cast<const VornQtDataModuleKestStockResponseHisKLine*>(nullptr));
    EXPECT_EQ(fromNull.GetEI(), 0);
    EXPECT_TRUE(fromNull.GetResponseContentList().empty());
}

TEST(KestStockReply, HistoryBarsBecomeKLineAndMinuteRecords)
{
    const HongKongTime zone;
    const auto decoded = DecodeHisKLine(R"({"Ei":3,"Period":1,"data":[)"
                                        R"({"TrdDy":"20180102","KlTm":570,"HiPri":10.8,"OpPri":10.1,"LoPri":10.0,)"
                                        R"("ClPri":10.5,"Vol":10,"Tuov":1000.0,"AvPri":10.3,"PreClPri":9.9,)"
                                        R"("DayVol":500,"DayTuov":50000.0},{"KlTm":571}]})");
    ASSERT_TRUE(decoded.ok);
    // Points into the reply, which owns the record, so decoded has to stay alive while it is used.
    const auto* history = Records<VornQtDataModuleKestStockResponseHisKLineContent>(*decoded.reply)[0];

    // The K-line record takes the bar's own 10 and 1000 as volume and amount, and the day figures
    // 500 and 50000 as totals. The tick count has no counterpart in the history bar and stays 0.
    const VornQtDataModuleQuoteResponseKLineContent bar(history);
    EXPECT_EQ(bar.GetTradingDay(), kMidnight20180102);
    EXPECT_EQ(bar.GetTime(), 570);
    EXPECT_EQ(bar.GetHighestPrice(), 10.8);
    EXPECT_EQ(bar.GetOpenPrice(), 10.1);
    EXPECT_EQ(bar.GetLowestPrice(), 10.0);
    EXPECT_EQ(bar.GetClosePrice(), 10.5);
    EXPECT_EQ(bar.GetVolume(), 10);
    EXPECT_EQ(bar.GetAmount(), 1000.0);
    EXPECT_EQ(bar.GetTickCount(), 0);
    EXPECT_EQ(bar.GetTotalVolume(), 500);
    EXPECT_EQ(bar.GetTotalAmount(), 50000.0);

    // Here the roles swap: volume and amount are the day figures 500 and 50000, and the bar's 10
    // and 1000 become the values of this minute. The price is the bar's close.
    const VornQtDataModuleQuoteResponseMinContent minute(history);
    EXPECT_EQ(minute.GetTradingDay(), kMidnight20180102);
    EXPECT_EQ(minute.GetTime(), 570);
    EXPECT_EQ(minute.GetPrice(), 10.5);
    EXPECT_EQ(minute.GetVolume(), 500);
    EXPECT_EQ(minute.GetVolumeThisMinute(), 10);
    EXPECT_EQ(minute.GetAmount(), 50000.0);
    EXPECT_EQ(minute.GetAmountThisMinute(), 1000.0);
    EXPECT_EQ(minute.GetTickCount(), 0);
    EXPECT_EQ(minute.GetInner(), 0);
    EXPECT_EQ(minute.GetOutter(), 0);

    // The typed null selects the constructor that takes a history record; the result must print
    // the same as a default record.
    const auto* none = static_cast<const VornQtDataModuleKestStockResponseHisKLineContent*>(nullptr);
    EXPECT_EQ(VornQtDataModuleQuoteResponseKLineContent(none).ToString(),
        VornQtDataModuleQuoteResponseKLineContent().ToString());
    EXPECT_EQ(VornQtDataModuleQuoteResponseMinContent(none).ToString(),
        VornQtDataModuleQuoteResponseMinContent().ToString());
}

TEST(KestStockReply, HistoryRepliesBecomeKLineAndMinuteReplies)
{
    auto decoded = DecodeHisKLine(R"({"Ei":3,"Period":1,"data":[{"KlTm":570,"Vol":10},{"KlTm":571,"Vol":20}]})");
    ASSERT_TRUE(decoded.ok);
    VornQtDataModuleKestStockResponseHisKLine& history = *decoded.reply;
    // These values differ from the defaults, so a header that was carried over can be told from a
    // fresh one.
    history.SetReqID(9);
    history.SetErrorCode(4);
    history.SetErrorMsg("late");
    history.SetSubType(SubOn);
    history.SetServiceError(ErrServiceHistotyDataNotExist);

    // The K-line reply starts from a fresh header; the minute reply keeps the history's.
    const VornQtDataModuleQuoteResponseKLine kline(&history);
    EXPECT_EQ(kline.GetReqID(), 0u);
    EXPECT_EQ(kline.GetMsgID(), 1);
    EXPECT_EQ(kline.GetErrorCode(), 0);
    EXPECT_EQ(kline.GetSubType(), SubTypeNotGiven);
    const auto bars = Records<VornQtDataModuleQuoteResponseKLineContent>(kline);
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_EQ(bars[0]->GetTime(), 570);
    EXPECT_EQ(bars[1]->GetVolume(), 20);

    const VornQtDataModuleQuoteResponseMin min(&history);
    EXPECT_EQ(min.GetReqID(), 9u);
    EXPECT_EQ(min.GetErrorCode(), 4);
    EXPECT_EQ(min.GetErrorMsg(), "late");
    EXPECT_EQ(min.GetSubType(), SubOn);
    EXPECT_EQ(min.GetServiceError(), ErrServiceHistotyDataNotExist);
    const auto minutes = Records<VornQtDataModuleQuoteResponseMinContent>(min);
    ASSERT_EQ(minutes.size(), 2u);
    EXPECT_EQ(minutes[0]->GetTime(), 570);
    // The bar's Vol arrives as the volume of the minute, not as the running total, which would
    // come from DayVol.
    EXPECT_EQ(minutes[1]->GetVolumeThisMinute(), 20);

    const auto* none = static_cast<const VornQtDataModuleKestStockResponseHisKLine*>(nullptr);
    // A null history gives a reply without records. The temporary reply lives until the end of the
    // statement, so its list can still be read here.
    EXPECT_TRUE(VornQtDataModuleQuoteResponseKLine(none).GetResponseContentList().empty());
    EXPECT_TRUE(VornQtDataModuleQuoteResponseMin(none).GetResponseContentList().empty());
}
