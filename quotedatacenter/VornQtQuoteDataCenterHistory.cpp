/*
 * Answers requests for past K-lines, minutes and statistics, from the local cache where possible
 * and otherwise over HTTP. A request that misses the cache goes through FetchRecords and Send,
 * which fetch the body, decode it and hand the records on to be sorted, stored and emitted as a
 * signal of the data center. Cached answers are queued on the event loop, so that no signal fires
 * inside the call that asked. K-line pages and earlier minute days keep a state per key with a
 * generation number; an answer changes that state only while its generation is still the current
 * one.
 */
#include "VornQtQuoteDataCenterHistory.h"

#include "VexaDataModuleShareMsgID.h"
#include "keststock/VornQtDataModuleKestStockResponse.h"
#include "VornQtDataModuleMarketConfig.h"
#include "VornQtQuoteDataCenter.h"
#include "VornQtQuoteDataCenterConfig.h"

#include <QDate>
#include <QDateTime>
#include <QMetaObject>
#include <QStandardPaths>
#include <QtDebug>

#include <algorithm>
#include <set>
#include <type_traits>
#include <utility>

namespace {

namespace Quote = Tavrel::DataModule::Quote;
namespace Share = Tavrel::DataModule::Share;
namespace Replies = Tavrel::DataModuleQt;
using Cache = VornQtQuoteDataCenterHistoryCache;
using Status = VornQtQuoteDataCenterHistoryFetcher::Result::Status;
using KLineInfo = VornQtQuoteDataCenterDataCacheHisKLineInfo;
using MinInfo = VornQtQuoteDataCenterDataCacheHisMinInfo;
using OneDayInfo = VornQtQuoteDataCenterDataCacheOneDayHisInfo;

constexpr int64_t kDay = 86400;
// A trading day is over, in every market and for every way of stamping it, this long
// after its stamp.
constexpr int64_t kSettledAfter = 2 * kDay;
// Also the size of later pages when the first request of a paging gave no negative count.
constexpr int64_t kDefaultPageSize = 500;

// Calendar periods get a fixed approximate length, 31 days for a month and 92 for a season, and a
// period not listed counts as 366 days. RequestKLinePage uses the result only to judge whether a
// page comes near the present, so an exact length is not needed.
int64_t PeriodSeconds(int period)
{
    switch (period) {
    case Quote::Min1: return 60;
    case Quote::Min3: return 180;
    case Quote::Min5: return 300;
    case Quote::Min15: return 900;
    case Quote::Min30: return 1800;
    case Quote::Min60: return 3600;
    case Quote::Min120: return 7200;
    case Quote::Min180: return 10800;
    case Quote::Min240: return 14400;
    case Quote::Day: return kDay;
    case Quote::Week: return 7 * kDay;
    case Quote::Month: return 31 * kDay;
    case Quote::Season: return 92 * kDay;
    case Quote::HalfYear: return 183 * kDay;
    default: return 366 * kDay;
    }
}

// Takes the setter as a member pointer so that all hosts share one check. An empty host is no
// error and skips the setter; a refused one is logged, and the constructor carries on with the
// remaining hosts.
bool SetHost(bool (VornQtDataModuleMarketConfig::*setter)(const std::string&), VornQtDataModuleMarketConfig& codec,
             const std::string& host, const char* name)
{
    if (host.empty())
        return true;
    if ((codec.*setter)(host))
        return true;
    qWarning("VornQtQuoteDataCenter: the %s host is not an http(s) address; that history service is off", name);
    return false;
}

template <class Record>
std::vector<typename Record::Fields> FieldsOf(const Replies::VornQtDataModuleResponseQuoteBase& reply)
{
    using Content = typename Record::Record;
    // The cast gives null for an item of another type, so such content is left out instead of
    // failing the whole reply.
    std::vector<typename Record::Fields> records;
    for (const auto* item : reply.GetResponseContentList())
        if (const auto* record = dynamic_cast<const Content*>(item))
            records.push_back(Record::FieldsOf(*record));
    return records;
}

// The records of a decoded reply. A service error other than "no such data" is a failure;
// that one is an answer without records.
template <class Record, class Fields = typename Record::Fields>
std::pair<std::string, std::vector<Fields>> RecordsOf(const Replies::VornQtDataModuleResponseQuoteBase* reply,
                                                      bool decoded)
{
    // The first half of the result is the error text, and an empty one means success. A missing or
    // undecoded reply has to be caught here, before the lines below read from it.
    if (!reply || !decoded)
        return {"the history answer does not decode", {}};
    // Tested ahead of HasError so that this one code cannot end as a failure: both halves stay
    // empty, and the caller goes on with zero records.
    if (reply->GetServiceError() == Quote::ErrServiceHistotyDataNotExist)
        return {{}, {}};
    if (reply->HasError())
        return {"the history service answered with error " + std::to_string(int(reply->GetServiceError())), {}};
    return {{}, FieldsOf<Record>(*reply)};
}

// Builds a fresh reply from plain field records, whether they came from the cache or the network.
// The callers hold it in a local pointer during the emit, so it is gone once the emit returns, and
// a slot that needs the records later has to copy them.
template <class Reply, class Record>
std::unique_ptr<Reply> MakeReply(const std::vector<typename Record::Fields>& records, Share::VexaDataModuleShareMsgID id)
{
    auto reply = std::make_unique<Reply>();
    reply->SetMsgID(id);
    for (const auto& fields : records)
        reply->AddContentItem(new typename Record::Record(fields));
    return reply;
}

// The records of a history body: a protobuf reply decoded by `protobuf`, or the bars of the
// second history provider made into `Reply`'s records.
template <class Reply, class Record>
std::pair<std::string, std::vector<typename Record::Fields>> Decode(
    const QByteArray& body, bool secondProvider,
    bool (VornQtDataModuleMarket::*protobuf)(const char*, uint32_t, std::unique_ptr<Reply>&))
{
    using SecondProviderBars = Replies::VornQtDataModuleKestStockResponseHisKLine;
    VornQtDataModuleMarket codec;
    // For a reply type that cannot be built from the second provider's bars this branch is not
    // compiled at all, and the body is read as protobuf whatever the flag says.
    if constexpr (std::is_constructible_v<Reply, const SecondProviderBars*>) {
        if (secondProvider) {
            std::unique_ptr<SecondProviderBars> bars;
            const bool decoded =
                codec.DeserializeQuoteKestStockHisKLineResponse(body.constData(), uint32_t(body.size()), bars);
            const Reply reply(bars.get());
            return RecordsOf<Record>(&reply, decoded && bars);
        }
    }
    std::unique_ptr<Reply> reply;
    const bool decoded = (codec.*protobuf)(body.constData(), uint32_t(body.size()), reply);
    return RecordsOf<Record>(reply.get(), decoded);
}

std::pair<std::string, std::vector<Cache::KLine::Fields>> DecodeKLines(const QByteArray& body, bool secondProvider)
{
    return Decode<Replies::VornQtDataModuleQuoteResponseKLine, Cache::KLine>(
        body, secondProvider, &VornQtDataModuleMarket::DeserializeQuoteResponseHistoryKLine);
}

std::pair<std::string, std::vector<Cache::Minute::Fields>> DecodeMinutes(const QByteArray& body, bool secondProvider)
{
    return Decode<Replies::VornQtDataModuleQuoteResponseMin, Cache::Minute>(
        body, secondProvider, &VornQtDataModuleMarket::DeserializeQuoteResponseHistoryMin);
}

// The statistics have no second provider.
std::pair<std::string, std::vector<Cache::Statistics::Fields>> DecodeStatistics(const QByteArray& body, bool)
{
    // The unnamed flag is there because FetchRecords calls every decoder with the same two
    // arguments.
    return Decode<Replies::VornQtDataModuleQuoteResponseStatistics, Cache::Statistics>(
        body, false, &VornQtDataModuleMarket::DeserializeQuoteResponseHistoryStatistic);
}

void SortMinutes(std::vector<Cache::Minute::Fields>& minutes)
{
    // The day is compared before the time, which keeps the records of one trading day together.
    // Records equal in both stay in the order they were received.
    std::stable_sort(minutes.begin(), minutes.end(), [](const auto& a, const auto& b) {
        return std::tie(a.TradingDay, a.Time) < std::tie(b.TradingDay, b.Time);
    });
}

// Counts distinct trading days, not records: 700 minutes spread over two days give 2.
int DayCount(const std::vector<Cache::Minute::Fields>& oldestFirst)
{
    std::set<int64_t> days;
    for (const auto& minute : oldestFirst)
        days.insert(minute.TradingDay);
    return int(days.size());
}

Cache::Instrument InstrumentOf(const std::string& market, const std::string& code, VornQtQuoteType type)
{
    return {market, code, type};
}

} // namespace

// A negative limit of earlier days becomes 0, which makes GetEarlierHistoryMin fetch nothing. The
// time is read through m_clock, so that every decision about settled days and the current day uses
// the same source.
VornQtQuoteDataCenterHistory::VornQtQuoteDataCenterHistory(VornQtQuoteDataCenter& center,
                                                           const VornQtQuoteDataCenterConfig& config,
                                                           TradingDayLookup tradingDay)
    : m_center(center),
      m_tradingDay(std::move(tradingDay)),
      m_timeZoneOf(config.timeZoneOf),
      m_maxEarlierMinuteDays(std::max(0, config.maxEarlierMinuteDays)),
      m_clock([] { return QDateTime::currentSecsSinceEpoch(); }),
      m_cache(config.historyCacheDirectory.empty()
                  ? QStandardPaths::writableLocation(QStandardPaths::CacheLocation).toStdString()
                  : config.historyCacheDirectory),
      m_fetcher(config.historyTimeoutMs, config.historyMaxReplyBytes),
      m_context(std::make_unique<QObject>())
{
    VornQtDataModuleMarketConfig codec;
    SetHost(&VornQtDataModuleMarketConfig::SetHistoryHost, codec, config.historyHost, "history");
    SetHost(&VornQtDataModuleMarketConfig::SetHistoryV2Host, codec, config.historyV2Host, "second history");
    SetHost(&VornQtDataModuleMarketConfig::SetInstCodeHost, codec, config.instCodeHost, "code table");
    SetHost(&VornQtDataModuleMarketConfig::SetHisKLineHost, codec, config.hisKLineHost, "K-line history");
    SetHost(&VornQtDataModuleMarketConfig::SetHisNDayKLineHost, codec, config.hisNDayKLineHost, "N-day minute");
    SetHost(&VornQtDataModuleMarketConfig::SetHisDayKLineHost, codec, config.hisDayKLineHost, "one-day minute");
    // The call is static, and the codecs in this file are short-lived locals that are given no
    // hosts themselves, so this has to happen before the first request is built.
    VornQtDataModuleMarket::SetDataModuleMarketConfig(codec);
}

VornQtQuoteDataCenterHistory::~VornQtQuoteDataCenterHistory() = default;

int64_t VornQtQuoteDataCenterHistory::Now() const
{
    return m_clock();
}

// With a clock at 1700000000, days stamped 1699827200 or earlier are settled. The fetch paths for
// minutes and statistics store a day only after this test, since a day still running would be kept
// with part of its records.
bool VornQtQuoteDataCenterHistory::IsSettledDay(int64_t day) const
{
    return day <= Now() - kSettledAfter;
}

// A lookup without a result, or with a stamp of 0 or less, falls back to the calendar. The zone
// decides the date there: at 20:00 UTC on 1 May a market eight hours ahead is already on 2 May,
// and its midnight is the one returned.
int64_t VornQtQuoteDataCenterHistory::CurrentTradingDay(const std::string& market, const std::string& code) const
{
    if (m_tradingDay)
        if (const auto day = m_tradingDay(market, code); day && *day > 0)
            return *day;
    // Without the instrument's statistics: today's midnight on its market's clock.
    const QTimeZone zone = m_timeZoneOf ? m_timeZoneOf(market) : QTimeZone::systemTimeZone();
    const QDate today = QDateTime::fromSecsSinceEpoch(Now(), zone).date();
    return QDateTime(today, QTime(0, 0), zone).toSecsSinceEpoch();
}

// The task runs from the event loop after the current call has returned. Qt drops calls still
// queued for an object that is destroyed, so tasks that captured `this` do not run once m_context
// is gone.
void VornQtQuoteDataCenterHistory::Later(std::function<void()> task)
{
    QMetaObject::invokeMethod(m_context.get(), std::move(task), Qt::QueuedConnection);
}

bool VornQtQuoteDataCenterHistory::ClearLocalDiskCache()
{
    return m_cache.Clear();
}

// Builds the request and fetches it, loading the second provider's code table first when the
// request needs it. `done` also learns which provider answered, because the two send bodies in
// different formats.
void VornQtQuoteDataCenterHistory::Send(std::function<VornQtDataModuleMarket::Buffer()> build,
                                        std::function<void(const Result&, bool)> done, bool afterCodeTable)
{
    // `build` can run twice, here and again once the code table has arrived, so it must have no
    // side effects. The buffer made before the table was there is thrown away.
    const VornQtDataModuleMarket::Buffer request = build();
    if (!request) {
        // Queued, because a direct call to `done` would emit the failure signal while the caller
        // is still inside its request.
        Later([done] {
            Result result;
            result.error = "the history request cannot be built (invalid arguments or no host set)";
            done(result, false);
        });
        return;
    }
    // The buffer's isHttpBody flag marks a request to the second provider. `afterCodeTable` limits
    // this detour to one round: the repeated Send goes straight on to the fetch.
    if (request->isHttpBody && !afterCodeTable && !VornQtDataModuleMarket::IsKestStockCodeTableValid()) {
        WithCodeTable([this, build, done](bool ok) {
            if (ok) {
                Send(build, done, true);
                return;
            }
            Result result;
            result.error = "the code table of the second history provider is not available";
            done(result, true);
        });
        return;
    }
    const bool secondProvider = request->isHttpBody;
    m_fetcher.Fetch(*request, [done, secondProvider](const Result& result) { done(result, secondProvider); });
}

void VornQtQuoteDataCenterHistory::WithCodeTable(std::function<void(bool)> then)
{
    // The waiter is queued before anything else, so that `finish` reaches it however the fetch
    // ends, the case of a request that cannot be built included.
    m_codeTableWaiters.push_back(std::move(then));
    if (m_codeTableWaiters.size() > 1)
        return; // one fetch serves every waiter
    // The list is emptied before the first waiter runs. A waiter that calls WithCodeTable again
    // then finds it empty and starts a new fetch, instead of growing the vector that is being
    // walked.
    auto finish = [this](bool ok) {
        for (auto& waiter : std::exchange(m_codeTableWaiters, {}))
            waiter(ok);
    };
    VornQtDataModuleMarket codec;
    const VornQtDataModuleMarket::Buffer request = codec.SerializeKestStockRequestInstrumentList();
    if (!request) {
        Later([finish] { finish(false); });
        return;
    }
    m_fetcher.Fetch(*request, [finish](const Result& result) {
        bool ok = false;
        if (result.status == Status::Ok) {
            std::unique_ptr<Replies::VornQtDataModuleKestStockResponseInstrumentList> table;
            VornQtDataModuleMarket codec;
            // The decoded list itself is not used afterwards. What counts is that the static
            // validity check, the same one Send makes, holds once the answer has been decoded.
            ok = codec.DeserializeQuoteKestStockInstrumentListResponse(result.body.constData(),
                                                                       uint32_t(result.body.size()), table)
                && VornQtDataModuleMarket::IsKestStockCodeTableValid();
            if (!ok)
                qWarning("VornQtQuoteDataCenter: the code table of the second history provider does not decode");
        }
        finish(ok);
    });
}

template <class Fields, class Info>
void VornQtQuoteDataCenterHistory::FetchRecords(std::function<VornQtDataModuleMarket::Buffer()> build,
                                                Decoder<Fields> decode, const Info& info, FailureSignals<Info> failure,
                                                std::function<void(std::vector<Fields>)> then,
                                                std::function<void()> failed)
{
    // Exactly one way out is taken: `then` with the records, or the optional `failed` followed by
    // one of the two failure signals. Everything is captured by value, since the answer arrives
    // after the caller has returned.
    Send(std::move(build), [this, decode, info, failure, then, failed](const Result& result, bool secondProvider) {
        std::string error = result.error;
        std::vector<Fields> records;
        if (result.status == Status::Ok)
            std::tie(error, records) = decode(result.body, secondProvider);
        // A body that arrived but does not decode, or that carries a service error, has status Ok
        // and an error text. It therefore ends in the failed signal and not in the timed-out one.
        if (result.status == Status::Ok && error.empty()) {
            then(std::move(records));
            return;
        }
        // Has to run before the signal: it clears the busy mark, and a slot that asks again from
        // inside the signal would otherwise be ignored.
        if (failed)
            failed();
        qWarning("VornQtQuoteDataCenter: %s of %s %s: %s", failure.what, info.market.c_str(), info.instrument.c_str(),
                 error.c_str());
        if (result.status == Status::TimedOut)
            Q_EMIT(m_center.*failure.timedOut)(info);
        else
            Q_EMIT(m_center.*failure.failed)(info, error);
    });
}

// --- K-lines ---------------------------------------------------------------------------

uint64_t VornQtQuoteDataCenterHistory::GetHistoryKLine(const std::string& market, const std::string& code,
                                                       PeriodType period, uint64_t start, uint64_t end, int64_t count,
                                                       VornQtQuoteType type, const std::string& serviceType)
{
    // Starts the paging of this key afresh, even while a page is on its way. The raised generation
    // keeps a late answer to the former paging from touching the new state; that answer is still
    // emitted, and receivers can tell it by the generation in its info.
    KLinePaging& paging = m_kLinePaging[KLineKey{market, code, int(period), int(type), serviceType}];
    ++paging.generation;
    // A count of -200 makes later pages 200 bars long; 0 or a positive count names no page size,
    // so the default applies.
    paging.pageSize = count < 0 ? -count : kDefaultPageSize;
    paging.oldest.reset();
    paging.exhausted = false;
    paging.busy = true;
    RequestKLinePage(KLineInfo{market, code, period, type, serviceType, paging.generation}, paging.generation, start,
                     end, count, std::nullopt);
    return paging.generation;
}

uint64_t VornQtQuoteDataCenterHistory::GetEarlierHistoryKLine(const std::string& market, const std::string& code,
                                                              PeriodType period, VornQtQuoteType type,
                                                              const std::string& serviceType)
{
    const auto it = m_kLinePaging.find(KLineKey{market, code, int(period), int(type), serviceType});
    // A key whose first page failed has an entry with no oldest bar that is neither busy nor
    // exhausted. It counts as not shown, so the next call starts again with the newest page and a
    // new generation.
    const bool shown = it != m_kLinePaging.end() && (it->second.oldest || it->second.busy || it->second.exhausted);
    if (!shown) {
        // Nothing shown yet: the newest page comes first.
        const int64_t nextMinute = (Now() / 60 + 1) * 60;
        return GetHistoryKLine(market, code, period, 0, uint64_t(nextMinute), -kDefaultPageSize, type, serviceType);
    }
    KLinePaging& paging = it->second;
    if (paging.busy || paging.exhausted)
        return 0;
    const int64_t oldest = *paging.oldest;
    // There is no earlier time to ask for, and a negative stamp would become a huge end in the
    // unsigned conversion below.
    if (oldest <= 0) {
        paging.exhausted = true;
        return 0;
    }
    // The request ends at the full minute, so an oldest stamp of 1250 asks up to 1200, while the
    // exact 1250 goes along as the limit for the filter in DeliverKLinePage.
    paging.busy = true;
    // The oldest bar itself may come again; it is left out of the page.
    RequestKLinePage(KLineInfo{market, code, period, type, serviceType, paging.generation}, paging.generation, 0,
                     uint64_t(oldest / 60 * 60), -paging.pageSize, oldest);
    return paging.generation;
}

// Serves one page from the cache or the network. Both ways end in DeliverKLinePage, so paging
// state and signal are handled alike; `earlierThan` is set only for pages that follow a first one.
void VornQtQuoteDataCenterHistory::RequestKLinePage(const KLineInfo& info, uint64_t generation, uint64_t start,
                                                    uint64_t end, int64_t count, std::optional<int64_t> earlierThan)
{
    const Cache::Series series{InstrumentOf(info.market, info.instrument, info.quoteType), int(info.period),
                               info.serviceType};
    // Only "the last N bars up to a time" can be proved complete from stored stretches.
    const bool cacheable = start == 0 && count < 0 && end <= uint64_t(INT64_MAX);
    if (cacheable) {
        if (auto bars = m_cache.LoadKLines(series, int64_t(end), -count)) {
            Later([this, info, generation, count, bars = std::move(*bars), earlierThan]() mutable {
                DeliverKLinePage(info, generation, -count, std::move(bars), earlierThan);
            });
            return;
        }
    }
    const auto build = [info, start, end, count] {
        VornQtDataModuleMarket codec;
        return codec.SerializeQuoteRequestHistoryKLine(info.market, info.instrument, info.period, start, end, count,
                                                       info.quoteType, info.serviceType);
    };
    const auto received = [this, info, series, generation, end, count, cacheable,
                           earlierThan](std::vector<KLineFields> bars) {
        // DeliverKLinePage takes the last bar as the oldest, so newest first is required here and
        // does not depend on the order the server used.
        std::stable_sort(bars.begin(), bars.end(), [&series](const auto& a, const auto& b) {
            return Cache::StampOf(series.period, a) > Cache::StampOf(series.period, b);
        });
        if (cacheable) {
            // Tells the cache that the page may hold bars that can still change. For daily bars
            // this is so when the end lies less than three days back: one day for the bar and two
            // until it is settled.
            const bool reachesPresent = int64_t(end) > Now() - PeriodSeconds(series.period) - kSettledAfter;
            m_cache.StoreKLines(series, int64_t(end), -count, bars, reachesPresent);
        }
        DeliverKLinePage(info, generation, count < 0 ? -count : int64_t(bars.size()), std::move(bars), earlierThan);
    };
    // The lookup by generation matters here: the failure of a replaced paging must not clear the
    // busy mark of the request now under way.
    const auto failed = [this, info, generation] {
        if (KLinePaging* paging = FindPaging(info, generation))
            paging->busy = false;
    };
    FetchRecords<KLineFields>(build, &DecodeKLines, info,
                              FailureSignals<KLineInfo>{"history K-lines",
                                                        &VornQtQuoteDataCenter::Signal_Vorn_QuoteDataCenter_GetHistoryKLineTimeout,
                                                        &VornQtQuoteDataCenter::Signal_Vorn_QuoteDataCenter_GetHistoryKLineFailed},
                              received, failed);
}

// Gives null once the key has been started anew. Callbacks keep the generation and look the state
// up again when they run, rather than holding a pointer across the wait.
VornQtQuoteDataCenterHistory::KLinePaging* VornQtQuoteDataCenterHistory::FindPaging(const KLineInfo& info,
                                                                                    uint64_t generation)
{
    const auto it = m_kLinePaging.find(
        KLineKey{info.market, info.instrument, int(info.period), int(info.quoteType), info.serviceType});
    return it != m_kLinePaging.end() && it->second.generation == generation ? &it->second : nullptr;
}

void VornQtQuoteDataCenterHistory::DeliverKLinePage(const KLineInfo& info, uint64_t generation, int64_t pageSize,
                                                    std::vector<KLineFields> newestFirst,
                                                    std::optional<int64_t> earlierThan)
{
    const int period = int(info.period);
    // Measured before the filter. If 500 bars were asked for and the known oldest one comes again,
    // 499 remain, yet the page was full and paging must go on.
    const bool full = int64_t(newestFirst.size()) >= pageSize;
    if (earlierThan)
        newestFirst.erase(std::remove_if(newestFirst.begin(), newestFirst.end(),
                                         [&](const auto& bar) { return Cache::StampOf(period, bar) >= *earlierThan; }),
                          newestFirst.end());
    // The state is brought up to date before the signal goes out, so a slot can ask for the next
    // page straight from it.
    if (KLinePaging* paging = FindPaging(info, generation)) {
        paging->busy = false;
        if (!newestFirst.empty())
            paging->oldest = Cache::StampOf(period, newestFirst.back());
        // 320 bars for a page of 500 mean that the server has no earlier ones. A full page of
        // which nothing is left also ends the paging, as the next request would ask for the same
        // end again.
        if (!full || newestFirst.empty())
            paging->exhausted = true;
    }
    // An earlier page with nothing new says nothing a chart could use.
    if (earlierThan && newestFirst.empty())
        return;
    // A first page goes out even when it is empty, so the receiver learns that there are no bars.
    const auto reply =
        MakeReply<VornQtDataModuleQuoteResponseKLine, Cache::KLine>(newestFirst, Share::Msg_Quotation_RspKline);
    Q_EMIT m_center.Signal_Vorn_QuoteDataCenter_ReceiveHistoryKLine(info, reply.get());
}

// --- Earlier days of minutes -----------------------------------------------------------

VornQtQuoteDataCenterHistory::MinuteDays* VornQtQuoteDataCenterHistory::FindMinuteDays(const MinInfo& info,
                                                                                      uint64_t generation)
{
    // The generation goes up when the trading day changes, so an answer requested for the day
    // before gets null here and leaves the new state alone.
    const auto it = m_minuteDays.find(MinuteKey{info.market, info.instrument, int(info.quoteType)});
    return it != m_minuteDays.end() && it->second.generation == generation ? &it->second : nullptr;
}

void VornQtQuoteDataCenterHistory::GetEarlierHistoryMin(const std::string& market, const std::string& code,
                                                        VornQtQuoteType type)
{
    const MinInfo info{market, code, type};
    MinuteDays& state = m_minuteDays[MinuteKey{market, code, int(type)}];
    const int64_t before = CurrentTradingDay(market, code);
    // The key's first use normally comes through here too. Raising the generation cuts off answers
    // still on their way for the former day, so a new request can start at once.
    if (state.before != before) {
        // A new trading day: the earlier days held are out of date.
        state = MinuteDays{state.generation + 1, before, {}};
    }
    if (state.busy)
        return;
    if (state.exhausted || state.dayCount >= m_maxEarlierMinuteDays) {
        // Nothing more is fetched, but a chart that comes (back) to the instrument still
        // gets the days held.
        state.exhausted = true;
        // The state is looked up again when the task runs: if the trading day has changed
        // meanwhile, the days held are gone and nothing is sent.
        Later([this, info, generation = state.generation] {
            if (MinuteDays* held = FindMinuteDays(info, generation))
                DeliverHeldMinuteDays(info, held->minutes);
        });
        return;
    }
    // Each step asks for the whole series again, one day longer: with 2 days held, 3 are wanted
    // and the request counts 4.
    const int wanted = state.dayCount + 1;
    state.busy = true;
    const uint64_t generation = state.generation;
    const Cache::Instrument instrument = InstrumentOf(market, code, type);
    if (auto minutes = m_cache.LoadMinuteDays(instrument, before, wanted)) {
        Later([this, info, generation, wanted, minutes = std::move(*minutes)]() mutable {
            DeliverMinuteDays(info, generation, wanted, std::move(minutes));
        });
        return;
    }
    // Trading days are counted; one more than wanted, as a provider that counts today in
    // gives one less.
    const auto build = [info, before, wanted] {
        VornQtDataModuleMarket codec;
        return codec.SerializeQuoteRequestHistoryMin(info.market, info.instrument, 0, uint64_t(before),
                                                     -int64_t(wanted + 1), info.quoteType);
    };
    const auto received = [this, info, instrument, generation, before, wanted](std::vector<MinuteFields> minutes) {
        // The current day is not an earlier one, and counting it below would push out a day that
        // is wanted.
        minutes.erase(std::remove_if(minutes.begin(), minutes.end(),
                                     [before](const auto& minute) { return minute.TradingDay >= before; }),
                      minutes.end());
        SortMinutes(minutes);
        std::set<int64_t> days;
        for (const auto& minute : minutes)
            days.insert(minute.TradingDay);
        // The set is ordered, so its first entry is the oldest day. If 4 days came and 3 are
        // wanted, that one goes, and its minutes are removed below.
        while (int(days.size()) > wanted)
            days.erase(days.begin());
        minutes.erase(std::remove_if(minutes.begin(), minutes.end(),
                                     [&days](const auto& minute) { return days.count(minute.TradingDay) == 0; }),
                      minutes.end());
        // One unsettled day keeps the whole series out of the cache. On a Tuesday at noon,
        // Monday's midnight stamp is 36 hours old and not yet settled. A series with too few days
        // is not stored either.
        const bool settled = std::all_of(days.begin(), days.end(), [this](int64_t day) { return IsSettledDay(day); });
        if (settled && int(days.size()) == wanted)
            m_cache.StoreMinuteDays(instrument, before, wanted, minutes);
        DeliverMinuteDays(info, generation, wanted, std::move(minutes));
    };
    const auto failed = [this, info, generation] {
        if (MinuteDays* state = FindMinuteDays(info, generation))
            state->busy = false;
    };
    FetchRecords<MinuteFields>(build, &DecodeMinutes, info,
                               FailureSignals<MinInfo>{"earlier minutes",
                                                       &VornQtQuoteDataCenter::Signal_Vorn_QuoteDataCenter_GetHistoryMinTimeout,
                                                       &VornQtQuoteDataCenter::Signal_Vorn_QuoteDataCenter_GetHistoryMinFailed},
                               received, failed);
}

void VornQtQuoteDataCenterHistory::DeliverMinuteDays(const MinInfo& info, uint64_t generation, int wanted,
                                                     std::vector<MinuteFields> oldestFirst)
{
    if (MinuteDays* state = FindMinuteDays(info, generation)) {
        state->busy = false;
        const int days = DayCount(oldestFirst);
        // Fewer days than wanted mean that the server has no more. Reaching the configured limit
        // ends the loading as well: with a limit of 4, the answer holding the fourth day is the
        // last one fetched.
        if (days < wanted || days >= m_maxEarlierMinuteDays)
            state->exhausted = true;
        // A shorter answer than what is held (a server that lost a day) does not replace it.
        if (days >= state->dayCount) {
            state->minutes = std::move(oldestFirst);
            state->dayCount = days;
        }
        // Takes the held series for delivery, so that after a shorter answer the receiver still
        // gets the longer one.
        oldestFirst = state->minutes;
    }
    DeliverHeldMinuteDays(info, oldestFirst);
}

void VornQtQuoteDataCenterHistory::DeliverHeldMinuteDays(const MinInfo& info,
                                                         const std::vector<MinuteFields>& oldestFirst)
{
    // Shared by new answers and by the repeat of days already held; an empty series is sent as
    // well.
    const auto reply =
        MakeReply<VornQtDataModuleQuoteResponseMin, Cache::Minute>(oldestFirst, Share::Msg_Quotation_RspMin);
    Q_EMIT m_center.Signal_Vorn_QuoteDataCenter_ReceiveHistoryMin(info, reply.get());
}

// --- Single past days ------------------------------------------------------------------

void VornQtQuoteDataCenterHistory::GetOneDayHistoryMin(const std::string& market, const std::string& code,
                                                       uint64_t tradingDay, VornQtQuoteType type)
{
    const OneDayInfo info{market, code, tradingDay, type};
    const Cache::Instrument instrument = InstrumentOf(market, code, type);
    // A stamp beyond the signed range becomes the largest one instead of turning negative.
    // IsSettledDay then refuses it, whereas a negative day would pass as long past and be stored.
    const int64_t day = int64_t(std::min<uint64_t>(tradingDay, uint64_t(INT64_MAX)));
    // Used for cached and fetched minutes alike, with a copy of the request's info because it runs
    // after this call has returned.
    const auto deliver = [this, info](const std::vector<MinuteFields>& minutes) {
        const auto reply =
            MakeReply<VornQtDataModuleQuoteResponseMin, Cache::Minute>(minutes, Share::Msg_Quotation_RspMin);
        Q_EMIT m_center.Signal_Vorn_QuoteDataCenter_ReceiveOneDayHistoryMin(info, reply.get());
    };
    if (auto minutes = m_cache.LoadMinuteDay(instrument, day)) {
        Later([deliver, minutes = std::move(*minutes)] { deliver(minutes); });
        return;
    }
    const auto build = [info] {
        VornQtDataModuleMarket codec;
        return codec.SerializeQuoteRequestOneDayHistoryMin(info.market, info.instrument, info.tradingDay,
                                                           info.quoteType);
    };
    const auto received = [this, instrument, day, deliver](std::vector<MinuteFields> minutes) {
        SortMinutes(minutes);
        // all_of is true for an empty list, hence the separate test. An empty answer, or one with
        // minutes of another day, is delivered but not stored under this day.
        const bool ofThatDay = !minutes.empty() && std::all_of(minutes.begin(), minutes.end(), [day](const auto& m) {
            return m.TradingDay == day;
        });
        if (ofThatDay && IsSettledDay(day))
            m_cache.StoreMinuteDay(instrument, day, minutes);
        deliver(minutes);
    };
    // No `failed` callback is passed: single days keep no busy mark, so repeated calls each start
    // a request of their own.
    FetchRecords<MinuteFields>(
        build, &DecodeMinutes, info,
        FailureSignals<OneDayInfo>{"one day's minutes",
                                   &VornQtQuoteDataCenter::Signal_Vorn_QuoteDataCenter_GetOneDayHistoryMinTimeout,
                                   &VornQtQuoteDataCenter::Signal_Vorn_QuoteDataCenter_GetOneDayHistoryMinFailed},
        received);
}

void VornQtQuoteDataCenterHistory::GetOneDayHistoryStatistic(const std::string& market, const std::string& code,
                                                             uint64_t tradingDay, VornQtQuoteType type)
{
    const OneDayInfo info{market, code, tradingDay, type};
    const Cache::Instrument instrument = InstrumentOf(market, code, type);
    const int64_t day = int64_t(std::min<uint64_t>(tradingDay, uint64_t(INT64_MAX)));
    const auto deliver = [this, info](const std::vector<StatisticsFields>& records) {
        const auto reply = MakeReply<VornQtDataModuleQuoteResponseStatistics, Cache::Statistics>(
            records, Share::Msg_Quotation_RspStatistics);
        Q_EMIT m_center.Signal_Vorn_QuoteDataCenter_ReceiveOneDayHistoryStatistic(info, reply.get());
    };
    if (auto records = m_cache.LoadStatistics(instrument, day)) {
        Later([deliver, records = std::move(*records)] { deliver(records); });
        return;
    }
    const auto build = [info] {
        VornQtDataModuleMarket codec;
        return codec.SerializeQuoteRequestOneDayHistoryStatistic(info.market, info.instrument, info.tradingDay,
                                                                 info.quoteType);
    };
    const auto received = [this, instrument, day, deliver](std::vector<StatisticsFields> records) {
        // Being settled is the only condition here: an answer without records is stored too,
        // whereas minutes need at least one record of the day.
        if (IsSettledDay(day))
            m_cache.StoreStatistics(instrument, day, records);
        deliver(records);
    };
    FetchRecords<StatisticsFields>(
        build, &DecodeStatistics, info,
        FailureSignals<OneDayInfo>{"one day's statistics",
                                   &VornQtQuoteDataCenter::Signal_Vorn_QuoteDataCenter_GetOneDayHistoryStatisticTimeout,
                                   &VornQtQuoteDataCenter::Signal_Vorn_QuoteDataCenter_GetOneDayHistoryStatisticFailed},
        received);
}
