// The codec's history operations: protobuf history requests as URLs with a query, their
// bodies decoded into the quote replies, and the addresses of the history services.

#include "VornQtDataModuleMarket.h"

#include "VexaDataModuleCommonHelpers.h"
#include "VexaDataModuleShareMsgID.h"
#include "VornQtDataModuleQuoteResponseKLine.h"
#include "VornQtDataModuleQuoteResponseMin.h"
#include "VornQtDataModuleQuoteResponseStatistics.h"
#include "history/VexaDataModuleHistoryQuery.h"
#include "keststock/VexaDataModuleKestStockRequest.h"

#include <QtGlobal>

#include <cstring>
#include <ctime>
#include <limits>
#include <mutex>
#include <optional>

using namespace Tavrel::DataModule;
using namespace Tavrel::DataModuleQt;

namespace {

constexpr uint64_t kSecondsPerDay = 86400;

// The configuration is shared by the whole process; its mutex must be held for each read or write
// of config.
struct ConfigHolder
{
    std::mutex mutex;
    VornQtDataModuleMarketConfig config;
};

ConfigHolder& Config()
{
    // A function-local static is built on first use, and the language makes that construction
    // thread-safe.
    static ConfigHolder holder;
    return holder;
}

// Logs the reason and returns the null buffer, so a request builder can reject its input in one
// statement.
VornQtDataModuleMarket::Buffer Fail(const char* line)
{
    qDebug("%s", line);
    return nullptr;
}

bool OnMinute(uint64_t seconds)
{
    return seconds % 60 == 0;
}

// A one-day request starts on a minute, and its day's end must not wrap around.
bool IsDayStart(uint64_t time)
{
    return OnMinute(time) && time <= std::numeric_limits<uint64_t>::max() - kSecondsPerDay;
}

Quote::VexaDataModuleHistoryQuery OneDayQuery(
    std::string market, std::string instrument, const char* serviceType, uint64_t time)
{
    // The range runs from time to exactly one day later, for example 1700006400 to 1700092800. The
    // sum cannot wrap because callers check IsDayStart first.
    return {std::move(market), std::move(instrument), serviceType, std::nullopt, time, time + kSecondsPerDay, -1};
}

// |value| without overflow: the magnitude of INT64_MIN wraps to itself.
int64_t Magnitude(int64_t value)
{
    // Negating in unsigned arithmetic is defined for every value: -300 becomes 300.
    return value < 0 ? static_cast<int64_t>(0 - static_cast<uint64_t>(value)) : value;
}

// The calendar date of `time` on the mainland's clock (the second provider serves the
// mainland's markets only), written yyyymmdd, or nothing when it has none.
std::optional<int32_t> MainlandDate(uint64_t time)
{
    // Comparing against the limit less the offset keeps the addition below from exceeding what
    // time_t can hold.
    if (time > static_cast<uint64_t>(std::numeric_limits<std::time_t>::max() - Common::kMainlandUtcOffsetSeconds))
        return std::nullopt;
    // Shifting the time first lets gmtime_r, which works in UTC, yield the mainland's calendar
    // fields without depending on the machine's time zone.
    const auto seconds = static_cast<std::time_t>(time + Common::kMainlandUtcOffsetSeconds);
    std::tm local{};
    if (gmtime_r(&seconds, &local) == nullptr)
        return std::nullopt;
    // tm_year counts from 1900 and tm_mon from 0, so 124, 0 and 15 give 2024 * 10000 + 1 * 100 +
    // 15 = 20240115. The 64-bit type leaves room for far-off years.
    const int64_t date = (int64_t{local.tm_year} + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
    // An int32_t runs out during the year 214748, so later dates are refused rather than cut off.
    if (date <= 0 || date > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(date);
}

// Whether the request goes to the second history provider instead.
bool ForKestStock(bool enabled, const std::string& market)
{
    return enabled && Common::IsShOrSzMarket(market);
}

VornQtDataModuleMarketInstrumentKey KestStockKey(const std::string& market, const std::string& instrument)
{
    // Only the market is brought to upper case; the instrument goes into the key as given.
    return {Common::ToUpperText(market), instrument};
}

// A request of the protobuf history services: the service's address (none for quote types
// other than 1, 2 and 3) followed by the query.
VornQtDataModuleMarket::Buffer QueryBuffer(
    VornQtQuoteType quoteType, Share::VexaDataModuleShareMsgID msgID, const Quote::VexaDataModuleHistoryQuery& query)
{
    // Working on one copy means the address that is tested is also the one used, even if another
    // thread replaces the configuration meanwhile.
    const VornQtDataModuleMarketConfig config = VornQtDataModuleMarket::GetDataModuleMarketConfig();
    std::string base;
    // A quote type matching no case leaves base empty, which yields the query alone and is not an
    // error.
    switch (quoteType) {
    case VornQtQuoteTypeHistory:
        if (config.historyUrl.empty())
            return Fail("VornQtError: History host is not set!");
        base = config.historyUrl;
        break;
    case VornQtQuoteTypeHistoryV2:
    case VornQtQuoteTypeHistoryV2B:
        if (config.historyV2Url.empty())
            return Fail("VornQtError: History V2 host is not set!");
        base = config.historyV2Url;
        break;
    }
    auto buffer = std::make_unique<VornQtDataModuleDataBuffer>();
    // No separator is inserted, so the configured address must already end in whatever has to
    // precede the query.
    buffer->url = base + query.ToString();
    buffer->msgID = msgID;
    return buffer;
}

// The history body handed to a new reply of class `Reply` with message id `msgID`.
template <class Reply>
bool DecodeHistory(
    const char* data, uint32_t size, std::unique_ptr<Reply>& response, Share::VexaDataModuleShareMsgID msgID)
{
    // Dropping the old reply first means null or empty input leaves the caller with a null
    // pointer, never a stale reply.
    response.reset();
    if (data == nullptr || size == 0)
        return false;
    VornQtDataModuleDataBuffer body;
    // Parsing works on a copy held by body, which lives until this function returns; the caller's
    // bytes are not modified.
    std::memcpy(body.AllocateData(size), data, size);
    response = std::make_unique<Reply>();
    // The head values are set here before parsing, with request id 0, so a caller that matches
    // replies by id must assign its own afterwards.
    response->SetReqID(0);
    response->SetMsgID(msgID);
    response->SetErrorCode(0);
    response->SetErrorMsg(std::string());
    response->SetErrorSource(std::string());
    // When parsing fails the reply object stays in response, so callers must test the returned
    // flag and not just the pointer.
    return response->ParseContentBuffer(&body);
}

} // namespace

void VornQtDataModuleMarket::SetDataModuleMarketConfig(const VornQtDataModuleMarketConfig& config)
{
    ConfigHolder& holder = Config();
    // The lock covers the whole assignment, so a reader cannot see a half-written set of
    // addresses.
    const std::lock_guard<std::mutex> lock(holder.mutex);
    holder.config = config;
}

VornQtDataModuleMarketConfig VornQtDataModuleMarket::GetDataModuleMarketConfig()
{
    ConfigHolder& holder = Config();
    const std::lock_guard<std::mutex> lock(holder.mutex);
    // The returned copy is made before the lock is released, and later configuration changes do
    // not affect it.
    return holder.config;
}

VornQtDataModuleMarket::Buffer VornQtDataModuleMarket::SerializeQuoteRequestHistoryKLine(std::string market,
    std::string instrument, PeriodType period, uint64_t startTime, uint64_t endTime, int64_t limit,
    VornQtQuoteType quoteType, const std::string& serviceType)
{
    if (market.empty() || instrument.empty())
        return Fail("VornQtError: History KLine market is empty or instrument is empty!");
    if (period == Quote::PeriodNotGiven)
        return Fail("VornQtError: Wrong History KLine periodType!");

    // This branch comes before the minute and limit checks, which therefore apply to the query
    // route alone. The request built here carries the end time and the limit, but not startTime.
    if (ForKestStock(kestStockEnabled, market)) {
        auto param = std::make_unique<Quote::VexaDataModuleKestStockHisKLineParam>();
        param->ei = GetInsturmentEI(KestStockKey(market, instrument));
        param->period = period;
        param->queryTime = static_cast<int64_t>(endTime);
        // The sign of the limit is dropped for this provider: -300 and 300 both ask for 300.
        param->limit = Magnitude(limit);
        return SerializeKestStockRequest(std::make_unique<Quote::VexaDataModuleKestStockRequestHisKLine>(std::move(param)),
            GetDataModuleMarketConfig().hisKLineUrl, "HisKLine");
    }

    // Limits must be multiples of 100 from -500 to 500, zero included: -300 passes, 250 and 600
    // fail. One of the two times may be 0, but not both.
    if (!OnMinute(startTime) || !OnMinute(endTime) || limit < -500 || limit > 500 || limit % 100 != 0
        || (startTime == 0 && endTime == 0))
        return Fail("VornQtError: Wrong History KLine Parameter!");

    // Moving the strings is fine at this point, as the provider branch that also reads them has
    // already returned.
    return QueryBuffer(quoteType, Share::Msg_Quotation_ReqKline,
        {std::move(market), std::move(instrument), serviceType, period, startTime, endTime, limit});
}

VornQtDataModuleMarket::Buffer VornQtDataModuleMarket::SerializeQuoteRequestHistoryMin(std::string market,
    std::string instrument, uint64_t startTime, uint64_t endTime, int64_t limit, VornQtQuoteType quoteType)
{
    if (market.empty() || instrument.empty())
        return Fail("VornQtError: History Min market is empty or instrument is empty!");
    // Unlike the K-line request, these checks run before the provider is chosen and so bind both
    // routes.
    if (!OnMinute(startTime) || !OnMinute(endTime) || (startTime == 0 && endTime == 0))
        return Fail("VornQtError: Wrong History Min Parameter!");

    if (ForKestStock(kestStockEnabled, market)) {
        auto param = std::make_unique<Quote::VexaDataModuleKestStockDayParam>();
        param->ei = GetInsturmentEI(KestStockKey(market, instrument));
        // The day value comes from the magnitude of limit; the start and end times are not passed
        // to this provider.
        param->dayValue = Quote::VexaDataModuleKestStockLow32(Magnitude(limit));
        return SerializeKestStockRequest(
            std::make_unique<Quote::VexaDataModuleKestStockRequestHisNDayKLine>(std::move(param)),
            GetDataModuleMarketConfig().hisNDayKLineUrl, "HisNDayKLine");
    }

    // The limit goes into the query unchecked and with its sign, and the absent period leaves that
    // part out of the query.
    return QueryBuffer(quoteType, Share::Msg_Quotation_ReqMin,
        {std::move(market), std::move(instrument), "MIN", std::nullopt, startTime, endTime, limit});
}

VornQtDataModuleMarket::Buffer VornQtDataModuleMarket::SerializeQuoteRequestOneDayHistoryMin(
    std::string market, std::string instrument, uint64_t time, VornQtQuoteType quoteType)
{
    if (market.empty() || instrument.empty())
        return Fail("VornQtError: OneDayHistory Min market is empty or instrument is empty!");
    if (!IsDayStart(time))
        return Fail("VornQtError: Wrong OneDayHistory Min Parameter!");

    if (ForKestStock(kestStockEnabled, market)) {
        // This provider takes a calendar date instead of a time range, so a time without a
        // representable date is rejected.
        const std::optional<int32_t> date = MainlandDate(time);
        if (!date)
            return Fail("VornQtError: Wrong OneDayHistory Min Parameter!");
        auto param = std::make_unique<Quote::VexaDataModuleKestStockDayParam>();
        param->ei = GetInsturmentEI(KestStockKey(market, instrument));
        // Here the day value is a date such as 20240115, whereas the multi-day request above puts
        // a value derived from its limit in the same field.
        param->dayValue = *date;
        return SerializeKestStockRequest(
            std::make_unique<Quote::VexaDataModuleKestStockRequestHisDayKLine>(std::move(param)),
            GetDataModuleMarketConfig().hisDayKLineUrl, "HisDayKLine");
    }

    return QueryBuffer(
        quoteType, Share::Msg_Quotation_ReqMin, OneDayQuery(std::move(market), std::move(instrument), "MIN", time));
}

VornQtDataModuleMarket::Buffer VornQtDataModuleMarket::SerializeQuoteRequestOneDayHistoryStatistic(
    std::string market, std::string instrument, uint64_t time, VornQtQuoteType quoteType)
{
    if (market.empty() || instrument.empty())
        return Fail("VornQtError: OneDayHistory Statistic market is empty or instrument is empty!");
    if (!IsDayStart(time))
        return Fail("VornQtError: Wrong OneDayHistory Statistic Parameter!");

    // Statistics have no branch for the second provider, so this request takes the query route
    // whatever kestStockEnabled says.
    return QueryBuffer(quoteType, Share::Msg_Quotation_ReqStatistics,
        OneDayQuery(std::move(market), std::move(instrument), "STATISTICS", time));
}

bool VornQtDataModuleMarket::DeserializeQuoteResponseHistoryKLine(
    const char* data, uint32_t size, std::unique_ptr<VornQtDataModuleQuoteResponseKLine>& response)
{
    // The type of response selects the reply class to create, while the message id marks it as a
    // K-line answer; the two must be kept matching.
    return DecodeHistory(data, size, response, Share::Msg_Quotation_RspKline);
}

bool VornQtDataModuleMarket::DeserializeQuoteResponseHistoryMin(
    const char* data, uint32_t size, std::unique_ptr<VornQtDataModuleQuoteResponseMin>& response)
{
    return DecodeHistory(data, size, response, Share::Msg_Quotation_RspMin);
}

bool VornQtDataModuleMarket::DeserializeQuoteResponseHistoryStatistic(
    const char* data, uint32_t size, std::unique_ptr<VornQtDataModuleQuoteResponseStatistics>& response)
{
    // As with the other two decoders, a reply passed in is destroyed even when decoding fails, so
    // pointers to its records must not be kept across the call.
    return DecodeHistory(data, size, response, Share::Msg_Quotation_RspStatistics);
}
