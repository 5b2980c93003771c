#pragma once

#include "VexaDataModuleQuoteDefine.h"
#include "VornQtDataModuleMarket.h"
#include "VornQtQuoteDataCenterHistoryCache.h"
#include "VornQtQuoteDataCenterHistoryFetcher.h"
#include "VornQtQuoteDataCenterHistoryInfo.h"

#include <QTimeZone>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

class VornQtQuoteDataCenter;
struct VornQtQuoteDataCenterConfig;

// The data center's history: K-line pages, the earlier days of minutes and single past
// days, answered from the local cache where it holds them and otherwise over HTTP, then
// stored. Every answer is emitted on the data center's signals from the event loop, never
// inside the call that asked (charts ask again from their redraw). Only what can no longer
// change is stored: no bar or day that may still be trading.
//
// The earlier-history calls keep per-key state: one request in flight at a time (further
// calls are dropped meanwhile) and nothing asked once the server has no more. Earlier days
// of minutes stop at the configured most; after that a call is answered with the days held.
class VornQtQuoteDataCenterHistory
{
public:
    using PeriodType = Tavrel::DataModule::Quote::VexaDataModuleQuotePeriodType;
    // The start of the instrument's current trading day as the data center knows it, if it does.
    using TradingDayLookup = std::function<std::optional<int64_t>(const std::string& market, const std::string& code)>;

    // Gives the codec the history hosts of `config`.
    VornQtQuoteDataCenterHistory(VornQtQuoteDataCenter& center, const VornQtQuoteDataCenterConfig& config,
                                 TradingDayLookup tradingDay);
    ~VornQtQuoteDataCenterHistory();

    // Both return the generation of the paging asked, 0 when nothing was asked.
    uint64_t GetHistoryKLine(const std::string& market, const std::string& code, PeriodType period, uint64_t start,
                         uint64_t end, int64_t count, VornQtQuoteType type, const std::string& serviceType);
    uint64_t GetEarlierHistoryKLine(const std::string& market, const std::string& code, PeriodType period,
                                VornQtQuoteType type, const std::string& serviceType);
    void GetEarlierHistoryMin(const std::string& market, const std::string& code, VornQtQuoteType type);
    void GetOneDayHistoryMin(const std::string& market, const std::string& code, uint64_t tradingDay,
                             VornQtQuoteType type);
    void GetOneDayHistoryStatistic(const std::string& market, const std::string& code, uint64_t tradingDay,
                                   VornQtQuoteType type);
    bool ClearLocalDiskCache();

    // Seconds since 1970 now; replaceable so that what counts as settled history can be pinned.
    void SetClock(std::function<int64_t()> clock) { m_clock = std::move(clock); }

private:
    using KLineFields = VornQtQuoteDataCenterHistoryCache::KLine::Fields;
    using MinuteFields = VornQtQuoteDataCenterHistoryCache::Minute::Fields;
    using StatisticsFields = VornQtQuoteDataCenterHistoryCache::Statistics::Fields;
    using Result = VornQtQuoteDataCenterHistoryFetcher::Result;

    // The failure signals of one kind of request.
    template <class Info>
    struct FailureSignals
    {
        const char* what;
        void (VornQtQuoteDataCenter::*timedOut)(Info);
        void (VornQtQuoteDataCenter::*failed)(Info, std::string);
    };
    template <class Fields>
    using Decoder = std::pair<std::string, std::vector<Fields>> (*)(const QByteArray& body, bool secondProvider);

    struct KLinePaging
    {
        uint64_t generation = 0; // bumped by each GetHistoryKLine of the key
        int64_t pageSize = 500;
        std::optional<int64_t> oldest; // stamp of the oldest bar handed out
        bool busy = false;
        bool exhausted = false;
    };
    struct MinuteDays
    {
        uint64_t generation = 0; // bumped when the current trading day moves on
        int64_t before = 0;      // start of the current trading day the days lie before
        std::vector<MinuteFields> minutes;
        int dayCount = 0;
        bool busy = false;
        bool exhausted = false;
    };
    using KLineKey = std::tuple<std::string, std::string, int, int, std::string>;
    using MinuteKey = std::tuple<std::string, std::string, int>;

    void RequestKLinePage(const VornQtQuoteDataCenterDataCacheHisKLineInfo& info, uint64_t generation, uint64_t start,
                          uint64_t end, int64_t count, std::optional<int64_t> earlierThan);
    void DeliverKLinePage(const VornQtQuoteDataCenterDataCacheHisKLineInfo& info, uint64_t generation, int64_t pageSize,
                          std::vector<KLineFields> newestFirst, std::optional<int64_t> earlierThan);
    // The state of the key `info` names, while it is still the one a request of `generation` was for.
    KLinePaging* FindPaging(const VornQtQuoteDataCenterDataCacheHisKLineInfo& info, uint64_t generation);
    MinuteDays* FindMinuteDays(const VornQtQuoteDataCenterDataCacheHisMinInfo& info, uint64_t generation);
    void DeliverMinuteDays(const VornQtQuoteDataCenterDataCacheHisMinInfo& info, uint64_t generation, int wanted,
                           std::vector<MinuteFields> oldestFirst);
    void DeliverHeldMinuteDays(const VornQtQuoteDataCenterDataCacheHisMinInfo& info,
                               const std::vector<MinuteFields>& oldestFirst);

    // Sends the request `build` makes and hands the decoded records to `then`; a failure or
    // time-out is logged, `failed` runs and the kind's failure signal goes out.
    template <class Fields, class Info>
    void FetchRecords(std::function<VornQtDataModuleMarket::Buffer()> build, Decoder<Fields> decode, const Info& info,
                      FailureSignals<Info> failure, std::function<void(std::vector<Fields>)> then,
                      std::function<void()> failed = {});

    // Builds a request with the codec and fetches it; a request of the second history
    // provider first waits for that provider's code table. `build` runs again after the wait.
    void Send(std::function<VornQtDataModuleMarket::Buffer()> build, std::function<void(const Result&, bool)> done,
              bool afterCodeTable = false);
    void WithCodeTable(std::function<void(bool)> then);
    // Runs `task` from the event loop, unless the history is gone by then.
    void Later(std::function<void()> task);

    int64_t Now() const;
    // Settled: the day ended long enough ago that no trading session of it can still run.
    bool IsSettledDay(int64_t day) const;
    int64_t CurrentTradingDay(const std::string& market, const std::string& code) const;

    VornQtQuoteDataCenter& m_center;
    TradingDayLookup m_tradingDay;
    std::function<QTimeZone(const std::string& exchange)> m_timeZoneOf;
    int m_maxEarlierMinuteDays;
    std::function<int64_t()> m_clock;
    VornQtQuoteDataCenterHistoryCache m_cache;
    VornQtQuoteDataCenterHistoryFetcher m_fetcher;
    std::unique_ptr<QObject> m_context;
    std::vector<std::function<void(bool)>> m_codeTableWaiters;
    std::map<KLineKey, KLinePaging> m_kLinePaging;
    std::map<MinuteKey, MinuteDays> m_minuteDays;
};
