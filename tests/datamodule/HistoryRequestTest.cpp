/*
 * Checks the URLs the codec builds for history requests, the arguments it refuses and the
 * configuration that holds the service addresses. The builder functions wrap one serializer call
 * with its arguments in a Build, which still waits for a codec, so tables can list requests as
 * data and run each on a new codec. Addresses are set through static calls and shared by all
 * codecs, so a ServiceHosts object has to live as long as a test builds requests that need them. A
 * refusal shows as a null buffer plus one debug line caught by a LogRecorder.
 */
#include "HistoryTestSupport.h"

#include "VornQtDataModuleMarket.h"
#include "VornQtDataModuleMarketConfig.h"

#include <QUrlQuery>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

using namespace Tavrel::DataModule::Quote;
using HistoryTestSupport::ServiceHosts;

namespace {

using Build = std::function<VornQtDataModuleMarket::Buffer(VornQtDataModuleMarket&)>;

// Has no positive counterpart in int64_t, so a range check that negated the limit would overflow
// on it.
constexpr int64_t kInt64Min = INT64_MIN;
// It passes a whole-minute check itself, but adding a day of 86400 seconds wraps it to 86384, so
// it tests the overflow of the end time alone.
constexpr uint64_t kLastMinute = 18446744073709551600ULL; // the largest multiple of 60

// Returns the call, not its result. The lambda captures by value, so it outlives the parameters.
// Period and quote type come as integers and are cast inside, which lets cases pass values such as
// 0 or 16.
Build KLine(std::string market, std::string instrument, int32_t period, uint64_t start, uint64_t end, int64_t limit,
    int32_t quoteType, std::string serviceType = "KLINE")
{
    return [=](VornQtDataModuleMarket& codec) {
        return codec.SerializeQuoteRequestHistoryKLine(market, instrument, VexaDataModuleQuotePeriodType(period), start,
            end, limit, VornQtQuoteType(quoteType), serviceType);
    };
}

// Takes no period and no service type: the codec itself writes servicetype=MIN and leaves the
// period out of the query.
Build Min(std::string market, std::string instrument, uint64_t start, uint64_t end, int64_t limit, int32_t quoteType)
{
    return [=](VornQtDataModuleMarket& codec) {
        return codec.SerializeQuoteRequestHistoryMin(market, instrument, start, end, limit, VornQtQuoteType(quoteType));
    };
}

// Takes only the start. The codec adds 86400 for the end and sends limit -1, so time 0 gives
// starttime=0&endtime=86400&limit=-1.
Build OneDayMin(std::string market, std::string instrument, uint64_t time, int32_t quoteType)
{
    return [=](VornQtDataModuleMarket& codec) {
        return codec.SerializeQuoteRequestOneDayHistoryMin(market, instrument, time, VornQtQuoteType(quoteType));
    };
}

// The end is derived as for one day of minutes: 1514736000 + 86400 = 1514822400.
Build OneDayStatistic(std::string market, std::string instrument, uint64_t time, int32_t quoteType)
{
    return [=](VornQtDataModuleMarket& codec) {
        return codec.SerializeQuoteRequestOneDayHistoryStatistic(market, instrument, time, VornQtQuoteType(quoteType));
    };
}

// One accepted request. The name goes into the failure trace; the URL is compared whole, so
// parameter order and escaping are part of what is expected.
struct UrlCase
{
    const char* name;
    Build build;
    int32_t msgID;
    std::string url;
};

// These prefixes must match the hosts ServiceHosts sets plus the path the configuration appends to
// each.
const std::string kV1 = "http://hist.example:8080/v1/http?";
const std::string kV2 = "https://hist2.example/v2/http?";

} // namespace

// The quote type picks the prefix: 1 takes kV1, 2 and 3 take kV2, while 0 and 4 give the bare
// query with no address.
TEST(HistoryRequest, UrlsCarryTheServiceAddressAndTheQueryInFixedOrder)
{
    const ServiceHosts hosts;
    // Minute requests pass on a limit of 7 or the smallest int64_t unchanged, where K-line
    // requests would refuse both. Times must print unsigned: kLastMinute printed as a signed
    // number would read -16. An unknown period still builds a URL, with an empty period value.
    const UrlCase cases[] = {
        {"no service address for quote type 0", KLine("HK", "00700", Day, 0, 1514764800, -500, 0), 1027,
            "market=HK&inst=00700&servicetype=KLINE&period=DAY&starttime=0&endtime=1514764800&limit=-500&resptype=PB"},
        {"quote type 1", KLine("US", "AAPL", Min1, 60, 120, 0, 1), 1027,
            kV1 + "market=US&inst=AAPL&servicetype=KLINE&period=MIN1&starttime=60&endtime=120&limit=0&resptype=PB"},
        {"quote type 2", KLine("HK", "00700", Year, 0, 600, 500, 2, "KLINEB"), 1027,
            kV2 + "market=HK&inst=00700&servicetype=KLINEB&period=YEAR&starttime=0&endtime=600&limit=500&resptype=PB"},
        {"quote type 3", KLine("HK", "00700", Season, 120, 0, 100, 3, "KLINEA"), 1027,
            kV2 + "market=HK&inst=00700&servicetype=KLINEA&period=SEASON&starttime=120&endtime=0&limit=100&resptype=PB"},
        {"unknown period", KLine("HK", "00700", 16, 0, 60, -100, 0), 1027,
            "market=HK&inst=00700&servicetype=KLINE&period=&starttime=0&endtime=60&limit=-100&resptype=PB"},
        {"other periods", KLine("HK", "00700", Min240, 0, 60, 0, 4), 1027,
            "market=HK&inst=00700&servicetype=KLINE&period=MIN240&starttime=0&endtime=60&limit=0&resptype=PB"},
        {"unsigned times", KLine("HK", "00700", HalfYear, kLastMinute, kLastMinute, 0, 0), 1027,
            "market=HK&inst=00700&servicetype=KLINE&period=HALFYEAR&starttime=18446744073709551600"
            "&endtime=18446744073709551600&limit=0&resptype=PB"},
        {"texts are percent-encoded", KLine("HK&x=1", "0 7/0#", Min15, 0, 60, 0, 0, "KL+N%E"), 1027,
            "market=HK%26x%3D1&inst=0%207%2F0%23&servicetype=KL%2BN%25E&period=MIN15&starttime=0&endtime=60&limit=0"
            "&resptype=PB"},
        {"non-ASCII and unreserved", KLine("港股", "a-b.c_d~e", Week, 0, 60, 0, 0), 1027,
            "market=%E6%B8%AF%E8%82%A1&inst=a-b.c_d~e&servicetype=KLINE&period=WEEK&starttime=0&endtime=60&limit=0"
            "&resptype=PB"},
        {"minutes, any limit", Min("HK", "00700", 0, 1514764800, 7, 1), 1029,
            kV1 + "market=HK&inst=00700&servicetype=MIN&starttime=0&endtime=1514764800&limit=7&resptype=PB"},
        {"minutes, smallest limit", Min("US", "BRK.B", 60, 0, kInt64Min, 2), 1029,
            kV2 + "market=US&inst=BRK.B&servicetype=MIN&starttime=60&endtime=0&limit=-9223372036854775808&resptype=PB"},
        {"one day of minutes from 0", OneDayMin("HK", "00700", 0, 0), 1029,
            "market=HK&inst=00700&servicetype=MIN&starttime=0&endtime=86400&limit=-1&resptype=PB"},
        {"one day of statistics", OneDayStatistic("HK", "00700", 1514736000, 1), 1033,
            kV1 + "market=HK&inst=00700&servicetype=STATISTICS&starttime=1514736000&endtime=1514822400&limit=-1"
                  "&resptype=PB"},
        {"statistics of SH stay with the protobuf service", OneDayStatistic("SH", "600000", 0, 2), 1033,
            kV2 + "market=SH&inst=600000&servicetype=STATISTICS&starttime=0&endtime=86400&limit=-1&resptype=PB"},
    };
    for (const UrlCase& c : cases) {
        SCOPED_TRACE(c.name);
        VornQtDataModuleMarket codec;
        // New for each case, like the codec, so a line logged by one case cannot count against the
        // next.
        KestTest::LogRecorder lines;
        const VornQtDataModuleMarket::Buffer buffer = c.build(codec);
        // A refusal logs its reason, so those lines are added to the failure message.
        ASSERT_NE(buffer, nullptr) << lines.Messages(QtDebugMsg).join('\n').toStdString();
        EXPECT_EQ(buffer->url, c.url);
        EXPECT_EQ(buffer->msgID, c.msgID);
        EXPECT_EQ(buffer->reqID, 0u);
        // The whole request is in the URL, so there is no body.
        EXPECT_EQ(buffer->data, nullptr);
        EXPECT_EQ(buffer->length, 0u);
        EXPECT_FALSE(buffer->isHttpBody);
        EXPECT_TRUE(lines.Messages(QtDebugMsg).isEmpty());
    }
}

TEST(HistoryRequest, AStandardFormDecoderReadsBackTheTextsAsGiven)
{
    const std::string market = "HK&servicetype=STATISTICS";
    // The literal %20 has to travel as %2520; sent as it stands, it would be decoded to a space.
    const std::string instrument = "a=b+c%20 d/é";
    VornQtDataModuleMarket codec;
    // Quote type 0 puts no address in front, so the URL is a bare query that QUrlQuery can parse
    // directly.
    const auto buffer = codec.SerializeQuoteRequestHistoryKLine(
        market, instrument, Day, 0, 60, 0, VornQtQuoteType(0), "KLINE&limit=1");
    ASSERT_NE(buffer, nullptr);
    const QUrlQuery query(QString::fromStdString(buffer->url));
    // The eight are market, inst, servicetype, period, starttime, endtime, limit and resptype. A
    // larger number would mean that an & inside a text had split off a parameter.
    EXPECT_EQ(query.queryItems(QUrl::FullyDecoded).size(), 8);
    EXPECT_EQ(query.queryItemValue("market", QUrl::FullyDecoded).toStdString(), market);
    EXPECT_EQ(query.queryItemValue("inst", QUrl::FullyDecoded).toStdString(), instrument);
    // Asks for all values, because queryItemValue returns just the first match and would hide a
    // second servicetype.
    EXPECT_EQ(query.allQueryItemValues("servicetype", QUrl::FullyDecoded), QStringList{"KLINE&limit=1"});
    EXPECT_EQ(query.allQueryItemValues("limit"), QStringList{"0"});
}

namespace {

// One refused request with the single debug line expected for it.
struct RejectCase
{
    const char* name;
    Build build;
    const char* line;
};

// Comparing whole lists also fails on a second line, so the codec has to stop at the first problem
// it reports.
void ExpectRejected(const RejectCase& c)
{
    SCOPED_TRACE(c.name);
    VornQtDataModuleMarket codec;
    KestTest::LogRecorder lines;
    EXPECT_EQ(c.build(codec), nullptr);
    EXPECT_EQ(lines.Messages(QtDebugMsg), QStringList{c.line});
}

} // namespace

// An empty market or instrument is reported before anything else: the case with both empty, period
// 0, times of 1 and limit 7 breaks several rules and still logs only the emptiness line.
TEST(HistoryRequest, InvalidArgumentsGiveNoBufferAndOneLine)
{
    // With the addresses set, a null buffer cannot come from a missing host.
    const ServiceHosts hosts;
    const char* kKLineEmpty = "VornQtError: History KLine market is empty or instrument is empty!";
    const char* kKLinePeriod = "VornQtError: Wrong History KLine periodType!";
    const char* kKLine = "VornQtError: Wrong History KLine Parameter!";
    const char* kMinEmpty = "VornQtError: History Min market is empty or instrument is empty!";
    const char* kMin = "VornQtError: Wrong History Min Parameter!";
    const char* kDayMinEmpty = "VornQtError: OneDayHistory Min market is empty or instrument is empty!";
    const char* kDayMin = "VornQtError: Wrong OneDayHistory Min Parameter!";
    const char* kStatEmpty = "VornQtError: OneDayHistory Statistic market is empty or instrument is empty!";
    const char* kStat = "VornQtError: Wrong OneDayHistory Statistic Parameter!";
    // The limit cases separate two rules: 150 is within range but no multiple of 100, and -600 is
    // a multiple but out of range. One time may be 0, but not both. SH and SZ requests, which can
    // go to other hosts, must give the same lines as HK ones.
    const RejectCase cases[] = {
        {"K-line without market", KLine("", "00700", Day, 0, 60, 0, 1), kKLineEmpty},
        {"K-line without instrument", KLine("HK", "", Day, 0, 60, 0, 1), kKLineEmpty},
        {"emptiness is checked first", KLine("", "", 0, 1, 1, 7, 1), kKLineEmpty},
        {"K-line without period", KLine("HK", "00700", 0, 0, 60, 0, 1), kKLinePeriod},
        {"SH K-line without period", KLine("SH", "600000", 0, 0, 60, 0, 1), kKLinePeriod},
        {"limit above 500", KLine("HK", "00700", Day, 0, 60, 550, 1), kKLine},
        {"limit off the hundreds", KLine("HK", "00700", Day, 0, 60, 150, 1), kKLine},
        {"limit below -500", KLine("HK", "00700", Day, 0, 60, -600, 1), kKLine},
        {"smallest limit", KLine("HK", "00700", Day, 0, 60, kInt64Min, 1), kKLine},
        {"both times 0", KLine("HK", "00700", Day, 0, 0, 0, 1), kKLine},
        {"start off the minute", KLine("HK", "00700", Day, 30, 60, 0, 1), kKLine},
        {"end off the minute", KLine("HK", "00700", Day, 0, 90, 0, 1), kKLine},
        {"minutes without market", Min("", "00700", 0, 60, 0, 1), kMinEmpty},
        {"minutes without instrument", Min("SZ", "", 0, 60, 0, 1), kMinEmpty},
        {"minutes start off the minute", Min("HK", "00700", 61, 120, 0, 1), kMin},
        {"minutes both times 0", Min("HK", "00700", 0, 0, 0, 1), kMin},
        {"SZ minutes both times 0", Min("SZ", "000001", 0, 0, 0, 1), kMin},
        {"one day without market", OneDayMin("", "00700", 0, 1), kDayMinEmpty},
        {"one day off the minute", OneDayMin("HK", "00700", 59, 1), kDayMin},
        {"SH one day off the minute", OneDayMin("SH", "600000", 59, 1), kDayMin},
        {"one day whose end wraps", OneDayMin("HK", "00700", kLastMinute, 1), kDayMin},
        {"SH one day beyond any date", OneDayMin("SH", "600000", kLastMinute, 1), kDayMin},
        {"statistics without instrument", OneDayStatistic("HK", "", 0, 1), kStatEmpty},
        {"statistics off the minute", OneDayStatistic("HK", "00700", 61, 1), kStat},
        {"statistics whose end wraps", OneDayStatistic("HK", "00700", kLastMinute, 1), kStat},
    };
    for (const RejectCase& c : cases)
        ExpectRejected(c);
}

// K-line limits are multiples of 100 from -500 to 500, both ends included. Quote type 0 needs no
// address, so no ServiceHosts is set up here.
TEST(HistoryRequest, LimitsOnTheHundredsUpTo500AreAccepted)
{
    VornQtDataModuleMarket codec;
    for (const int64_t limit : {-500, -100, 0, 200, 500})
        EXPECT_NE(codec.SerializeQuoteRequestHistoryKLine("HK", "00700", Day, 0, 60, limit, VornQtQuoteType(0), "KLINE"),
            nullptr)
            << limit;
}

TEST(HistoryRequest, AServiceWithoutAddressBuildsNothing)
{
    // A default configuration has no addresses. It replaces the current one until `unset` is
    // destroyed at the end of the test.
    const ServiceHosts unset{VornQtDataModuleMarketConfig()};
    // The host named in each line shows where a request is routed. With quote type 1, SH and SZ
    // requests leave the history host: K-lines, several days of minutes and one day each have a
    // host of their own, and the market is matched in lower case too.
    const RejectCase cases[] = {
        {"quote type 1", KLine("HK", "00700", Day, 0, 60, 0, 1), "VornQtError: History host is not set!"},
        {"quote type 2", Min("HK", "00700", 0, 60, 0, 2), "VornQtError: History V2 host is not set!"},
        {"quote type 3", OneDayStatistic("HK", "00700", 0, 3), "VornQtError: History V2 host is not set!"},
        {"second provider K-lines", KLine("SH", "600000", Day, 0, 60, 0, 1), "VornQtError: HisKLine host is not set!"},
        {"second provider N days", Min("SZ", "000001", 0, 60, 5, 1), "VornQtError: HisNDayKLine host is not set!"},
        {"second provider one day", OneDayMin("sh", "600000", 0, 1), "VornQtError: HisDayKLine host is not set!"},
        {"code table",
            [](VornQtDataModuleMarket& codec) { return codec.SerializeKestStockRequestInstrumentList(); },
            "VornQtError: InstCode host is not set!"},
    };
    for (const RejectCase& c : cases)
        ExpectRejected(c);
    // Quote type 0 needs no address.
    VornQtDataModuleMarket codec;
    EXPECT_NE(KLine("HK", "00700", Day, 0, 60, 0, 0)(codec), nullptr);
}

// A setter stores the full service URL, not the host it was given. A trailing slash is not
// doubled, scheme and host become lower case, and an IPv6 address keeps its brackets. The two
// history URLs end in ? because the codec appends its query to them directly.
TEST(HistoryServiceConfig, EachHostGetsItsServicePath)
{
    VornQtDataModuleMarketConfig config;
    EXPECT_TRUE(config.SetHistoryHost("http://h.example:81"));
    EXPECT_TRUE(config.SetHistoryV2Host("https://h.example:82/"));
    EXPECT_TRUE(config.SetInstCodeHost("HTTP://H.Example"));
    EXPECT_TRUE(config.SetHisKLineHost("http://127.0.0.1:9"));
    EXPECT_TRUE(config.SetHisNDayKLineHost("http://[::1]:8080"));
    EXPECT_TRUE(config.SetHisDayKLineHost("https://h.example"));
    EXPECT_EQ(config.historyUrl, "http://h.example:81/v1/http?");
    EXPECT_EQ(config.historyV2Url, "https://h.example:82/v2/http?");
    EXPECT_EQ(config.instCodeUrl, "http://h.example/stockbase/queryInstCode");
    EXPECT_EQ(config.hisKLineUrl, "http://127.0.0.1:9/hishq/queryHisKline");
    EXPECT_EQ(config.hisNDayKLineUrl, "http://[::1]:8080/hishq/queryHisNDayKline");
    EXPECT_EQ(config.hisDayKLineUrl, "https://h.example/hishq/queryHisDayKline");
}

TEST(HistoryServiceConfig, AnythingButSchemeHostAndPortIsRefused)
{
    for (const char* host : {"", "h.example", "h.example:80", "ftp://h.example", "http://", "http://h.example/v1",
             "http://user:pw@h.example", "http://h.example?x=1", "http://h.example#f", "http://h example",
             "javascript:alert(1)", " http://h.example"}) {
        SCOPED_TRACE(host);
        VornQtDataModuleMarketConfig config;
        // Set first so that the test can see a refused host clear the old address instead of
        // leaving it in use.
        ASSERT_TRUE(config.SetHistoryHost("http://before.example"));
        // Starts after the accepted call, so it records the refusal alone.
        KestTest::LogRecorder lines;
        EXPECT_FALSE(config.SetHistoryHost(host));
        EXPECT_EQ(config.historyUrl, "");
        EXPECT_EQ(lines.Messages(QtDebugMsg), QStringList{"VornQtError: historyHost is not a http(s)://host[:port] address!"});
    }
}
