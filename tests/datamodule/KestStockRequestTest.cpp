/*
 * Checks the requests sent to the Kest stock provider: the JSON body, address, message id and
 * request id that the codec produces, and the text and body of the request objects. A build
 * function is made first from its arguments and later run on a codec, whose buffer is then
 * compared. Instrument numbers come from a code table that LoadCodeTable reads through a codec of
 * its own. Other codecs see it too, so it is shared state that a test expecting the numbers 5 or 7
 * has to load first.
 */
#include "HistoryTestSupport.h"

#include "VornQtDataModuleMarket.h"
#include "keststock/VexaDataModuleKestStockRequest.h"
#include "keststock/VornQtDataModuleKestStockResponse.h"
#include "utils/VexaDataModuleByteBuffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

using namespace Tavrel::DataModule::Quote;
using Tavrel::DataModuleQt::VornQtDataModuleKestStockResponseInstrumentList;
using HistoryTestSupport::BodyText;
using HistoryTestSupport::HongKongTime;
using HistoryTestSupport::ServiceHosts;

namespace {

// Gives (SZ, 000001) the number 5 and (SH, 600000) the number 7.
void LoadCodeTable()
{
    const std::string table = R"({"Ver":"v1","data":[{"Ei":5,"ExchID":"SZ","Inst":"000001"},)"
                              R"({"Ei":7,"ExchID":"SH","Inst":"600000"}]})";
    VornQtDataModuleMarket codec;
    std::unique_ptr<VornQtDataModuleKestStockResponseInstrumentList> reply;
    ASSERT_TRUE(codec.DeserializeQuoteKestStockInstrumentListResponse(
        table.data(), static_cast<uint32_t>(table.size()), reply));
}

using Build = std::function<VornQtDataModuleMarket::Buffer(VornQtDataModuleMarket&)>;

struct BodyCase
{
    const char* name;
    Build build;
    int32_t msgID;
    std::string url;
    std::string body;
};

// The lambda copies the arguments, so the strings are still alive when the build runs later. The
// cast lets a test pass a plain number such as 16.
Build KLine(std::string market, std::string instrument, int32_t period, uint64_t start, uint64_t end, int64_t limit)
{
    return [=](VornQtDataModuleMarket& codec) {
        return codec.SerializeQuoteRequestHistoryKLine(market, instrument, VexaDataModuleQuotePeriodType(period), start,
            end, limit, VornQtQuoteTypeHistory, "KLINE");
    };
}

} // namespace

TEST(KestStockRequest, BodiesAreCompactJsonWithMembersInFixedOrder)
{
    const HongKongTime zone;
    const ServiceHosts hosts;
    // Must come before the builds: an instrument that is not in the table gets Ei 0, as the case
    // of 600001 shows.
    LoadCodeTable();
    const std::string kKLineUrl = "http://kline.example/hishq/queryHisKline";
    // The end time becomes QryTm and the start is dropped; the limit loses its sign. Both are cut
    // to 32 bits: 4294967356 is 2^32 + 60 and gives 60, -4294967297 is -(2^32 + 1) and gives 1,
    // 2147483648 turns into -2147483648, and the low half of INT64_MIN is 0. A week is 7 * 1440 =
    // 10080 minutes, and a month counts as 30 days, 43200.
    const BodyCase cases[] = {
        {"code table", [](VornQtDataModuleMarket& c) { return c.SerializeKestStockRequestInstrumentList(); }, 1039,
            "http://code.example/stockbase/queryInstCode", R"({"Ver":""})"},
        {"K-lines of a week, lower-case market, start off the minute", KLine("sz", "000001", Week, 30, 1514764800, -500),
            1027, kKLineUrl, R"({"Ei":5,"QryTm":1514764800,"Period":10080,"Lmt":500,"Sort":"lt"})"},
        {"a period the provider does not know", KLine("SH", "600000", Min3, 0, 60, 100), 1027, kKLineUrl,
            R"({"Ei":7,"QryTm":60,"Lmt":100,"Sort":"lt"})"},
        {"an instrument missing from the table", KLine("SH", "600001", Day, 0, 0, 0), 1027, kKLineUrl,
            R"({"Ei":0,"QryTm":0,"Period":1440,"Lmt":0,"Sort":"lt"})"},
        {"the provider reads the low 32 bits", KLine("SZ", "000001", Min1, 0, 4294967356ULL, -4294967297LL), 1027,
            kKLineUrl, R"({"Ei":5,"QryTm":60,"Period":1,"Lmt":1,"Sort":"lt"})"},
        {"past 2038 and the smallest limit", KLine("SZ", "000001", Month, 0, 2147483648ULL, INT64_MIN), 1027,
            kKLineUrl, R"({"Ei":5,"QryTm":-2147483648,"Period":43200,"Lmt":0,"Sort":"lt"})"},
        {"minutes of N days",
            [](VornQtDataModuleMarket& c) {
                // Of the three numbers only the last reaches the body, without its sign: -5 gives
                // DayNum 5, while 0 and 60 leave no trace.
                return c.SerializeQuoteRequestHistoryMin("SZ", "000001", 0, 60, -5, VornQtQuoteTypeHistory);
            },
            1027, "http://nday.example/hishq/queryHisNDayKline", R"({"Ei":5,"DayNum":5})"},
        {"minutes of one day, by its date on the mainland's clock",
            [](VornQtDataModuleMarket& c) {
                // 1514736000 is 16:00 UTC on 31 December 2017, which is midnight of 1 January 2018
                // eight hours ahead, so a date taken in UTC would be a day early.
                return c.SerializeQuoteRequestOneDayHistoryMin("sh", "600000", 1514736000, VornQtQuoteTypeHistory);
            },
            1027, "http://day.example/hishq/queryHisDayKline", R"({"Ei":7,"QryDay":20180101})"},
        {"minutes of the day of time 0",
            [](VornQtDataModuleMarket& c) {
                return c.SerializeQuoteRequestOneDayHistoryMin("SH", "600000", 0, VornQtQuoteType(0));
            },
            1027, "http://day.example/hishq/queryHisDayKline", R"({"Ei":7,"QryDay":19700101})"},
    };
    for (const BodyCase& c : cases) {
        SCOPED_TRACE(c.name);
        VornQtDataModuleMarket codec;
        const VornQtDataModuleMarket::Buffer buffer = c.build(codec);
        ASSERT_NE(buffer, nullptr);
        EXPECT_EQ(BodyText(*buffer), c.body);
        // The length counts the closing NUL. It is asserted because the next check reads the byte
        // at length - 1.
        ASSERT_EQ(buffer->length, c.body.size() + 1);
        EXPECT_EQ(buffer->data[buffer->length - 1], '\0');
        EXPECT_EQ(buffer->url, c.url);
        EXPECT_EQ(buffer->msgID, c.msgID);
        EXPECT_EQ(buffer->reqID, 3u);
        EXPECT_TRUE(buffer->isHttpBody);
    }
}

TEST(KestStockRequest, EveryPeriodIsAskedForAndOnlyKnownOnesNameTheirMinutes)
{
    const ServiceHosts hosts;
    const struct
    {
        int32_t period;
        // Holds its own trailing comma, so an empty text drops the member and leaves the JSON
        // around it intact.
        const char* member;
    } periods[] = {{Min1, R"("Period":1,)"}, {Min3, ""}, {Min5, R"("Period":5,)"}, {Min15, R"("Period":15,)"},
        {Min30, ""}, {Min60, R"("Period":60,)"}, {Min120, ""}, {Min180, ""}, {Min240, ""}, {Day, R"("Period":1440,)"},
        {Week, R"("Period":10080,)"}, {Month, R"("Period":43200,)"}, {Season, ""}, {HalfYear, ""}, {Year, ""},
        {16, ""}};
    for (const auto& p : periods) {
        SCOPED_TRACE(p.period);
        // Being supported does not mean that the body names the period: Min3 passes here although
        // its body carries no Period.
        EXPECT_TRUE(VornQtDataModuleMarket::IsKestHisKLinePeriodSupported(VexaDataModuleQuotePeriodType(p.period)));
        VornQtDataModuleMarket codec;
        // 999999 is not in the table LoadCodeTable reads, so Ei is 0 whether or not another test
        // loaded it earlier in the same process.
        const auto buffer = KLine("SZ", "999999", p.period, 0, 60, 0)(codec);
        ASSERT_NE(buffer, nullptr);
        EXPECT_EQ(BodyText(*buffer), std::string(R"({"Ei":0,"QryTm":60,)") + p.member + R"("Lmt":0,"Sort":"lt"})");
    }
}

TEST(KestStockRequest, ParticularRequestIdsDoNotApply)
{
    const ServiceHosts hosts;
    VornQtDataModuleMarket codec(true);
    codec.SetParticularReqID(77);
    KestTest::LogRecorder lines;
    const auto buffer = KLine("SH", "600000", Day, 0, 60, 0)(codec);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->reqID, 3u);
    EXPECT_TRUE(lines.Messages(QtDebugMsg).isEmpty());
}

TEST(KestStockRequest, TextsNameTheKindAndItsParameters)
{
    auto list = std::make_unique<VexaDataModuleKestStockInstrumentListParam>();
    list->ver = "20240102";
    auto kline = std::make_unique<VexaDataModuleKestStockHisKLineParam>();
    kline->ei = 5;
    kline->period = Week;
    // The same parameter type serves both day requests: dayValue is a number of days here and a
    // yyyymmdd date for the single day below.
    auto nday = std::make_unique<VexaDataModuleKestStockDayParam>();
    nday->ei = 5;
    nday->dayValue = 3;
    auto day = std::make_unique<VexaDataModuleKestStockDayParam>();
    day->ei = -1;
    day->dayValue = 20180101;

    VexaDataModuleKestStockRequestInstrumentList listRequest(std::move(list));
    VexaDataModuleKestStockRequestHisKLine klineRequest(std::move(kline));
    VexaDataModuleKestStockRequestHisNDayKLine ndayRequest(std::move(nday));
    VexaDataModuleKestStockRequestHisDayKLine dayRequest(std::move(day));
    EXPECT_EQ(listRequest.ToString(), "KestStockRequest: InstrumentList-Ver=20240102");
    EXPECT_EQ(klineRequest.ToString(), "KestStockRequest: HisKLine EI=5Period=11");
    EXPECT_EQ(ndayRequest.ToString(), "KestStockRequest: HisNDayKLine EI=5DayNum=3");
    EXPECT_EQ(dayRequest.ToString(), "KestStockRequest: HisDayKLine EI=-1QryDay=20180101");

    // The version a client holds goes out as it is.
    const auto* body = listRequest.Pack();
    ASSERT_NE(body, nullptr);
    // Unlike buffer->length above, this length leaves out a closing NUL, so the text compares
    // equal as it is.
    EXPECT_EQ(std::string(body->GetData(), body->GetLength()), R"({"Ver":"20240102"})");
}

TEST(KestStockRequest, WithoutParametersThereIsNeitherTextNorBody)
{
    VexaDataModuleKestStockRequestHisKLine request(nullptr);
    EXPECT_EQ(request.ToString(), "");
    EXPECT_EQ(request.Pack(), nullptr);
    EXPECT_EQ(request.GetReqID(), 3u);
    EXPECT_EQ(request.GetMsgID(), 1027);
}
