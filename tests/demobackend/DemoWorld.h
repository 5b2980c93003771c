/*
 * Runs the demo's quote feed and HTTP service on a clock the test moves by hand, and connects the
 * client's quote data center to both. Requests go out through the center; its signals come back
 * while the event loop runs, and the handlers file copies by request id, by instrument or in order
 * of arrival. The reader methods send a request, wait until its store has grown and return the
 * copy. Subscriptions fill their stores as pushes come, for tests to read directly. Bars, minutes
 * and trades can each be joined into one bar, which makes the different sources comparable.
 */
#pragma once

// The demo's back end as the client meets it at one moment: its quote socket and its HTTP
// service on one test clock, read through the client's own quote data center (live replies
// and the history service). Readers return plain copies of what the data center handed out.
#include "DemoData.h"
#include "DemoHttpService.h"
#include "DemoMarketClock.h"
#include "DemoMarketLists.h"
#include "DemoQuoteFeed.h"
#include "DemoTestData.h"

#include "VornQtDataModuleQuoteResponseDyna.h"
#include "VornQtDataModuleQuoteResponseInstStatus.h"
#include "VornQtDataModuleQuoteResponseKLine.h"
#include "VornQtDataModuleQuoteResponseLevel2.h"
#include "VornQtDataModuleQuoteResponseMMP.h"
#include "VornQtDataModuleQuoteResponseMin.h"
#include "VornQtDataModuleQuoteResponseStatic.h"
#include "VornQtDataModuleQuoteResponseStatistics.h"
#include "VornQtDataModuleQuoteResponseTick.h"
#include "VornQtQuoteDataCenter.h"

#include <QTemporaryDir>
#include <QTest>

#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace DemoTest {

namespace Quote = Tavrel::DataModule::Quote;
namespace Records = Tavrel::DataModuleQt;

// A bar, a minute or a trade as the client read it.
struct Bar
{
    // The fields are filled by position in BarOf and in the Joined overloads for minutes and
    // trades, so their order has to match those lists. Two swapped prices would still compile.
    qint64 tradingDay = 0;
    qint64 time = 0;
    double open = 0;
    double high = 0;
    double low = 0;
    double close = 0;
    qint64 volume = 0;
};

struct Minute
{
    qint64 tradingDay = 0;
    qint64 time = 0;
    double price = 0;
    qint64 volume = 0; // the day's so far
};

struct Trade
{
    qint64 tradingDay = 0;
    qint64 time = 0;
    double price = 0;
    qint64 volume = 0;
};

// Filled by position in the handler of the snapshot signal, so a new field has to go into both
// places at the same point.
struct Snapshot
{
    qint64 tradingDay = 0;
    qint64 time = 0;
    double last = 0;
    double high = 0;
    double low = 0;
    qint64 volume = 0;
    double yearHigh = 0;
    double yearLow = 0;
    double limitUp = 0;
    double limitDown = 0;
    double openInterest = 0;
    double shares = 0; // the total shares, in shares
    double value = 0;  // the market value
    std::vector<double> bids;
    std::vector<double> asks;
};

// An order book as the handicap shows it: best levels first.
struct Book
{
    std::vector<double> bids;
    std::vector<qint64> bidVolumes;
    std::vector<double> asks;
    std::vector<qint64> askVolumes;
};

// One with all zeros also stands for a failed request or a reply without rows, so a trading day of
// 0 means there was no answer to read.
struct Statistics
{
    qint64 tradingDay = 0;
    qint64 preTradingDay = 0;
    double preClose = 0;
    double preOpenInterest = 0;
    double open = 0; // 0: none yet
};

struct Static
{
    double minPriceChange = 0;
    std::vector<qint64> durations;
};

// The open, range, close and volume of bars, minutes or trades taken together, oldest first.
inline Bar Joined(const std::vector<Bar>& oldestFirst)
{
    Bar all;
    // An empty list gives a bar of zeros.
    if (oldestFirst.empty())
        return all;
    // Starting from the first bar gives the open, the time and a real price for the range; a start
    // from zeros would hold the low at 0.
    all = oldestFirst.front();
    // The loop visits the first bar again, so its volume has to be taken out first: volumes of 100
    // and 50 then add up to 150, not 250.
    all.volume = 0;
    for (const Bar& bar : oldestFirst) {
        all.high = std::max(all.high, bar.high);
        all.low = std::min(all.low, bar.low);
        all.close = bar.close;
        all.volume += bar.volume;
    }
    return all;
}

inline Bar Joined(const std::vector<Minute>& oldestFirst)
{
    // Prices 10, 12, 11 with running volumes 100, 150, 180 become bars of volume 100, 50 and 30.
    // Joined they open at 10, reach 12, fall no lower than 10, close at 11 and hold a volume of
    // 180.
    std::vector<Bar> bars;
    // Starting at 0 gives the first minute all the volume reported so far, so the list should
    // begin with the day's first minute and stay within one day. Over two days the differences
    // would add up to the second day's total alone.
    qint64 before = 0;
    for (const Minute& minute : oldestFirst) {
        // A minute's range runs from the minute before's price.
        const double from = bars.empty() ? minute.price : bars.back().close;
        bars.push_back({minute.tradingDay, minute.time, from, std::max(from, minute.price), std::min(from, minute.price),
                        minute.price, minute.volume - before});
        before = minute.volume;
    }
    return Joined(bars);
}

inline Bar Joined(const std::vector<Trade>& oldestFirst)
{
    std::vector<Bar> bars;
    // A trade becomes a bar whose four prices are the same. Its volume is its own, not a running
    // total, so it is added as it stands.
    for (const Trade& trade : oldestFirst)
        bars.push_back({trade.tradingDay, trade.time, trade.price, trade.price, trade.price, trade.price, trade.volume});
    return Joined(bars);
}

// After construction a test should check `started`, since a client that failed to start or connect
// is reported there and not by an exception or a test failure.
class World
{
public:
    // `listRows`: the quote socket also serves the made-up rows of the exchanges' lists.
    explicit World(const QDateTime& moment, bool listRows = false)
        : clock(moment)
        , data(RepositoryData())
    {
        KestDemo::DemoMarketLists lists =
            listRows ? KestDemo::DemoMarketLists::Make(data, 5) : KestDemo::DemoMarketLists::Plain(data.instruments);
        lists.dividends = data.dividends;
        // The feed has to exist before the HTTP service, which is given a plain pointer to it.
        feed = std::make_unique<KestDemo::DemoQuoteFeed>(lists, 5, clock.clock());
        http = std::make_unique<KestDemo::DemoHttpService>(data, feed.get());
        started = StartClient(QStringLiteral("cache"));
    }

    // The client started anew with an empty history cache, as a user who restarts it: what it
    // reads from then on is what the back end serves now.
    bool Restart()
    {
        // The old center goes first, and its signal connections with it, so that none of its
        // replies can land in the stores after they are cleared. Feed, service and clock carry on
        // as they were. The new center has no subscriptions, so a test has to call Follow again.
        center.reset();
        states.clear();
        snapshots.clear();
        statistics.clear();
        levelTwo.clear();
        books.clear();
        liveBars.clear();
        m_pages.clear();
        // The counter gives each start a folder of its own: "cache" at construction, then
        // "cache-1", "cache-2" and so on.
        started = StartClient(QStringLiteral("cache-%1").arg(++m_restarts));
        return started;
    }

    int Index(const char* exchange, const char* code) const { return IndexOf(data, exchange, code); }
    const KestDemo::Instrument& Find(const char* exchange, const char* code) const
    {
        return data.instruments[Index(exchange, code)];
    }
    // A moment on the instrument's market's clock.
    qint64 Now(const char* exchange) const { return feed->clock().Now(QString::fromLatin1(exchange)); }
    // Moves every market on by `seconds`, one move a second.
    void Run(int seconds)
    {
        // The clock moves before the feed, so each move happens in its new second. Nothing here
        // waits for the client: a test that reads the pushes has to wait for them afterwards.
        for (int k = 0; k < seconds; ++k) {
            clock.Advance(1);
            feed->Tick();
        }
    }

    // Bars of the history service (the mainland's of its second provider), newest first: pages
    // of `count` (a multiple of 100) back until one reaches `until`.
    std::vector<Bar> History(const std::string& exchange, const std::string& code, Quote::VexaDataModuleQuotePeriodType period,
                             const std::string& serviceType, qint64 until, int count = 500)
    {
        std::vector<Bar> bars;
        const std::string key = KeyOf(exchange, code, int(period), serviceType);
        // Pages left from an earlier call with the same key would satisfy the first wait below at
        // once. The request that follows ends at the next whole minute even when the clock stands
        // on one: 10:15:30 gives 10:16:00, and 10:16:00 gives 10:17:00.
        m_pages[key].clear();
        // As the chart asks: up to the next whole minute, in pages of hundreds.
        center->GetHistoryKLine(exchange, code, period, 0, quint64((*clock.now / 60 + 1) * 60), -count,
                                VornQtQuoteTypeHistory, serviceType);
        // `pages` is the number of pages that must have come by now. A failed or timed-out request
        // files an empty page, so it ends the loop without using up the whole wait.
        for (std::size_t pages = 1;; ++pages) {
            if (!QTest::qWaitFor([&] { return m_pages[key].size() >= pages; }, ReplyWait(15000))) {
                ADD_FAILURE() << "no history page of " << code;
                return bars;
            }
            // The reference is good until the event loop runs again, when a new page may move the
            // vector's contents, so the bars are copied out straight away.
            const std::vector<Bar>& page = m_pages[key].back();
            bars.insert(bars.end(), page.begin(), page.end());
            // The empty page is tested first because `bars` may then be empty too, and back()
            // needs an element. A page shorter than asked for, say 320 of 500, means the history
            // has no earlier bars. The last page is kept whole, so the result may hold bars from
            // before `until`.
            if (page.empty() || bars.back().time < until || int(page.size()) < count)
                return bars;
            center->GetEarlierHistoryKLine(exchange, code, period, VornQtQuoteTypeHistory, serviceType);
        }
    }
    // The bars of one trading day, oldest first.
    std::vector<Bar> HistoryOf(const std::string& exchange, const std::string& code,
                               Quote::VexaDataModuleQuotePeriodType period, qint64 tradingDay, qint64 firstMoment)
    {
        // Pages come newest first, so putting each matching bar at the front turns the day round.
        // `firstMoment` must not be later than the day's first bar, or the paging may stop before
        // reaching it.
        std::vector<Bar> day;
        for (const Bar& bar : History(exchange, code, period, "KLINE", firstMoment))
            if (bar.tradingDay == tradingDay)
                day.insert(day.begin(), bar);
        return day;
    }
    std::vector<Minute> OneDayMinutes(const std::string& exchange, const std::string& code, qint64 tradingDay)
    {
        // The count is taken before the request, so the reply is noticed whenever it arrives.
        // Replies carry no key here, which is why these requests have to be made one at a time.
        const std::size_t before = m_oneDay.size();
        center->GetOneDayHistoryMin(exchange, code, quint64(tradingDay), VornQtQuoteTypeHistory);
        EXPECT_TRUE(QTest::qWaitFor([&] { return m_oneDay.size() > before; }, ReplyWait(15000))) << code;
        return m_oneDay.empty() ? std::vector<Minute>() : m_oneDay.back();
    }
    Statistics OneDayStatistics(const std::string& exchange, const std::string& code, qint64 tradingDay)
    {
        // Works as in OneDayMinutes: a failed request files an entry of zeros, which ends the wait
        // as an answer does.
        const std::size_t before = m_oneDayStatistics.size();
        center->GetOneDayHistoryStatistic(exchange, code, quint64(tradingDay), VornQtQuoteTypeHistory);
        EXPECT_TRUE(QTest::qWaitFor([&] { return m_oneDayStatistics.size() > before; }, ReplyWait(15000))) << code;
        return m_oneDayStatistics.empty() ? Statistics() : m_oneDayStatistics.back();
    }
    // The earlier days of the multi-day minute chart, `days` of them asked one by one.
    std::vector<Minute> EarlierMinutes(const std::string& exchange, const std::string& code, int days)
    {
        // Each request waits for the reply to the one before it. The replies are not joined: the
        // caller gets the minutes of the last one.
        for (int k = 0; k < days; ++k) {
            const std::size_t before = m_earlier.size();
            center->GetEarlierHistoryMin(exchange, code, VornQtQuoteTypeHistory);
            EXPECT_TRUE(QTest::qWaitFor([&] { return m_earlier.size() > before; }, ReplyWait(15000))) << code;
        }
        return m_earlier.empty() ? std::vector<Minute>() : m_earlier.back();
    }
    // Every trade of the tick list, oldest first, in pages of the most one answer carries.
    std::vector<Trade> Trades(const std::string& exchange, const std::string& code)
    {
        constexpr int kPage = 2000;
        std::vector<Trade> trades;
        for (;;) {
            // The next id asked for is the number of trades read so far plus one, which relies on
            // ids running from 1 without gaps. A day of 4500 trades is read from ids 1, 2001 and
            // 4001, and the third page, with 500, ends the loop. With exactly 4000, an empty third
            // page ends it.
            const quint64 id = center->RequestTick(exchange, code, qint64(trades.size()) + 1,
                                                   std::numeric_limits<long long>::max(), kPage, Quote::SubNone,
                                                   Quote::FreqDefault)
                                   .reqID;
            // Tests for the entry and not for its rows, because an answer without trades is filed
            // as an empty list.
            if (!QTest::qWaitFor([&] { return m_trades.count(id) > 0; }, ReplyWait(10000))) {
                ADD_FAILURE() << "no trades of " << code;
                return trades;
            }
            const std::vector<Trade>& page = m_trades[id];
            trades.insert(trades.end(), page.begin(), page.end());
            if (page.size() < std::size_t(kPage))
                return trades;
        }
    }
    Static StaticOf(const std::string& exchange, const std::string& code)
    {
        const quint64 id = center->RequestStatic(exchange, code, Quote::SubNone).reqID;
        EXPECT_TRUE(QTest::qWaitFor([&] { return m_statics.count(id) > 0; }, ReplyWait(10000))) << code;
        // After a timeout the index operator adds and returns a Static of zeros; the check above
        // has then already failed the test.
        return m_statics[id];
    }
    // Follows the state, snapshot, statistics and (Hong Kong) level-two book of an instrument;
    // Followed waits for the first of each.
    void Follow(const std::string& exchange, const std::string& code)
    {
        // Followed looks at the first three of these alone, so a test that reads `levelTwo` or
        // `books` has to wait for them itself.
        center->SubscribeInstStatus(exchange, code);
        center->SubscribeDyna(exchange, code, Quote::DynaReqRegular, Quote::FreqDefault);
        center->SubscribeStatistics(exchange, code);
        if (exchange == "HKSE")
            center->SubscribeLevel2(exchange, code, Quote::FreqDefault);
    }
    bool Followed(const std::vector<std::string>& codes)
    {
        // An instrument that has rows from earlier counts at once, so this shows that data has
        // come at some time, not that it is new.
        return QTest::qWaitFor(
            [&] {
                for (const std::string& code : codes)
                    if (snapshots[code].empty() || states[code].empty() || statistics[code].empty())
                        return false;
                return true;
            },
            ReplyWait(10000));
    }

    // The order of the members matters, as they are destroyed from the bottom up: the center goes
    // before its cache folder, the HTTP service before the feed it was given, and the clock last
    // of these.
    TestClock clock;
    KestDemo::DemoData data;
    std::unique_ptr<KestDemo::DemoQuoteFeed> feed;
    std::unique_ptr<KestDemo::DemoHttpService> http;
    QTemporaryDir cache;
    std::unique_ptr<VornQtQuoteDataCenter> center;
    bool started = false;
    // What came of the followed instruments, by code.
    std::map<std::string, std::vector<Quote::VexaDataModuleQuoteInstStatusType>> states;
    // The keys are codes without the exchange, so two followed instruments with the same code
    // would share one list. Rows are added at the end, which makes back() the newest.
    std::map<std::string, std::vector<Snapshot>> snapshots;
    std::map<std::string, std::vector<Statistics>> statistics;
    std::map<std::string, std::vector<std::vector<double>>> levelTwo; // each book's prices, bids then asks
    std::map<std::string, std::vector<Book>> books;                   // the level-two books whole
    std::map<std::string, std::vector<Bar>> liveBars;                 // subscribed K-lines, as they came

private:
    bool StartClient(const QString& cacheFolder)
    {
        VornQtQuoteDataCenterConfig config = CenterConfig(feed->port());
        // The history hosts the back end writes into the demo's configuration.
        config.historyHost = http->baseUrl().toStdString();
        config.instCodeHost = http->baseUrl().toStdString();
        config.hisKLineHost = http->baseUrl().toStdString();
        config.historyCacheDirectory = cache.filePath(cacheFolder).toStdString();
        config.timeZoneOf = [](const std::string& exchange) {
            return KestDemo::DemoMarketClock::ZoneOf(QString::fromStdString(exchange));
        };
        center = std::make_unique<VornQtQuoteDataCenter>(config);
        // The handlers are connected before the start, so that no early signal is missed. The
        // socket is waited for only if Start succeeds.
        Connect();
        return center->Start() && QTest::qWaitFor([this] { return center->IsSocketConnected(); }, ReplyWait(10000));
    }

    // History builds the key from its arguments and the handlers build it from the info that comes
    // with the reply. Both have to go through here, or History would wait for pages filed under
    // another key.
    static std::string KeyOf(const std::string& exchange, const std::string& code, int period, const std::string& type)
    {
        return exchange + "|" + code + "|" + std::to_string(period) + "|" + type;
    }
    template <class Content, class Reply, class Make>
    static auto Read(Reply* reply, Make make)
    {
        // The row type is whatever `make` returns for a content; the expression is never run. The
        // cast below is unchecked, so Content has to be the type this kind of reply holds.
        std::vector<decltype(make(std::declval<const Content&>()))> rows;
        for (const auto* content : reply->GetResponseContentList())
            rows.push_back(make(*static_cast<const Content*>(content)));
        return rows;
    }
    static Bar BarOf(const Records::VornQtDataModuleQuoteResponseKLineContent& c)
    {
        return {c.GetTradingDay(), c.GetTime(), c.GetOpenPrice(), c.GetHighestPrice(), c.GetLowestPrice(),
                c.GetClosePrice(), c.GetVolume()};
    }
    static Minute MinuteOf(const Records::VornQtDataModuleQuoteResponseMinContent& c)
    {
        return {c.GetTradingDay(), c.GetTime(), c.GetPrice(), c.GetVolume()};
    }
    static Statistics StatisticsOf(const Records::VornQtDataModuleQuoteResponseStatisticsContent& c)
    {
        return {c.GetTradingDay(), c.GetPreTradingDay(), c.GetPreClosePrice(), c.GetPreOpenInterest(), c.GetOpenPrice()};
    }

    // To be called once for each center, as a second call would file each reply twice. The
    // connections have no context object, so a handler runs directly when the signal is emitted
    // and stays connected until the center is destroyed.
    void Connect()
    {
        using C = VornQtQuoteDataCenter;
        using namespace Records;
        QObject::connect(center.get(), &C::Signal_Vorn_QuoteDataCenter_ReceiveHistoryKLine,
                         [this](VornQtQuoteDataCenterDataCacheHisKLineInfo info, VornQtDataModuleQuoteResponseKLine* reply) {
                             m_pages[KeyOf(info.market, info.instrument, int(info.period), info.serviceType)].push_back(
                                 Read<VornQtDataModuleQuoteResponseKLineContent>(reply, &BarOf));
                         });
        // The trailing pack takes whatever further arguments a signal has, so one handler serves
        // both failure and timeout. The empty page it files is what ends the wait in History.
        const auto failed = [this](VornQtQuoteDataCenterDataCacheHisKLineInfo info, auto...) {
            m_pages[KeyOf(info.market, info.instrument, int(info.period), info.serviceType)].push_back({});
        };
        QObject::connect(center.get(), &C::Signal_Vorn_QuoteDataCenter_GetHistoryKLineFailed, failed);
        QObject::connect(center.get(), &C::Signal_Vorn_QuoteDataCenter_GetHistoryKLineTimeout, failed);
        QObject::connect(center.get(), &C::Signal_Vorn_QuoteDataCenter_ReceiveOneDayHistoryMin,
                         [this](VornQtQuoteDataCenterDataCacheOneDayHisMinInfo, VornQtDataModuleQuoteResponseMin* reply) {
                             m_oneDay.push_back(Read<VornQtDataModuleQuoteResponseMinContent>(reply, &MinuteOf));
                         });
        QObject::connect(center.get(), &C::Signal_Vorn_QuoteDataCenter_GetOneDayHistoryMinFailed,
                         [this](auto...) { m_oneDay.push_back({}); });
        QObject::connect(center.get(), &C::Signal_Vorn_QuoteDataCenter_ReceiveOneDayHistoryStatistic,
                         [this](VornQtQuoteDataCenterDataCacheOneDayHisStatisticInfo,
                                VornQtDataModuleQuoteResponseStatistics* reply) {
                             const auto rows = Read<VornQtDataModuleQuoteResponseStatisticsContent>(reply, &StatisticsOf);
                             // The first row alone is kept. A reply without rows becomes zeros, so
                             // that it still counts as an answer.
                             m_oneDayStatistics.push_back(rows.empty() ? Statistics() : rows.front());
                         });
        QObject::connect(center.get(), &C::Signal_Vorn_QuoteDataCenter_GetOneDayHistoryStatisticFailed,
                         [this](auto...) { m_oneDayStatistics.push_back({}); });
        QObject::connect(center.get(), &C::Signal_Vorn_QuoteDataCenter_ReceiveHistoryMin,
                         [this](VornQtQuoteDataCenterDataCacheHisMinInfo, VornQtDataModuleQuoteResponseMin* reply) {
                             m_earlier.push_back(Read<VornQtDataModuleQuoteResponseMinContent>(reply, &MinuteOf));
                         });
        QObject::connect(center.get(), &C::Signal_Vorn_QuoteDataCenter_GetHistoryMinFailed,
                         [this](auto...) { m_earlier.push_back({}); });
        QObject::connect(center.get(), &C::Signal_Vorn_QuoteDataCenter_ReceiveTick,
                         [this](VornQtDataModuleQuoteResponseTick* reply, const VornQtQuoteDataCenterCommonInfo& info) {
                             // The entry is made even when the reply has no trades; Trades waits
                             // for the key.
                             m_trades[info.reqID] = Read<VornQtDataModuleQuoteResponseTickContent>(
                                 reply, [](const VornQtDataModuleQuoteResponseTickContent& c) {
                                     return Trade{c.GetTradingDay(), c.GetTime(), c.GetPrice(), c.GetVolume()};
                                 });
                         });
        QObject::connect(center.get(), &C::Signal_Vorn_QuoteDataCenter_ReceiveStatic,
                         [this](VornQtDataModuleQuoteResponseStatic* reply, const VornQtQuoteDataCenterCommonInfo& info) {
                             Static row;
                             for (const auto* base : reply->GetResponseContentList()) {
                                 const auto* content = static_cast<const VornQtDataModuleQuoteResponseStaticContent*>(base);
                                 row.minPriceChange = content->GetMinPriceChange();
                                 // Without a trade time the durations stay empty while the price
                                 // step is still filled in.
                                 if (const auto* time = content->GetTradeTime())
                                     for (const long long duration : time->GetDurationList())
                                         row.durations.push_back(duration);
                             }
                             m_statics[info.reqID] = row;
                         });
        QObject::connect(center.get(), &C::Signal_Vorn_QuoteDataCenter_ReceiveSubscribeInstStatus,
                         [this](VornQtDataModuleQuoteResponseInstStatus* reply, const VornQtQuoteDataCenterCommonInfo& info) {
                             for (const auto* content : reply->GetResponseContentList())
                                 states[info.code].push_back(
                                     static_cast<const VornQtDataModuleQuoteResponseInstStatusContent*>(content)
                                         ->GetInstStatusType());
                         });
        QObject::connect(center.get(), &C::Signal_Vorn_QuoteDataCenter_ReceiveSubscribeDyna,
                         [this](VornQtDataModuleQuoteResponseDyna* reply, const VornQtQuoteDataCenterCommonInfo& info) {
                             for (const auto* content : reply->GetResponseContentList()) {
                                 const auto* row = static_cast<const VornQtDataModuleQuoteResponseDynaContent*>(content);
                                 // Held in locals so that begin and end, used below, belong to the
                                 // same list.
                                 const auto bids = row->GetBuyPriceList();
                                 const auto asks = row->GetSellPriceList();
                                 // The values follow the order of Snapshot's fields. The total
                                 // stock comes in units of ten thousand: 950000 becomes 9.5
                                 // billion shares.
                                 snapshots[info.code].push_back(
                                     {row->GetTradingDay(), row->GetTime(), row->GetLastPrice(), row->GetHighestPrice(),
                                      row->GetLowestPrice(), row->GetVolume(), row->GetWk52High(), row->GetWk52Low(),
                                      row->GetLimitUp(), row->GetLimitDown(), row->GetOpenInterest(),
                                      row->GetTotStock() * 1e4, row->GetTotVal(),
                                      std::vector<double>(bids.begin(), bids.end()),
                                      std::vector<double>(asks.begin(), asks.end())});
                             }
                         });
        QObject::connect(center.get(), &C::Signal_Vorn_QuoteDataCenter_ReceiveSubscribeStatistics,
                         [this](VornQtDataModuleQuoteResponseStatistics* reply, const VornQtQuoteDataCenterCommonInfo& info) {
                             for (const Statistics& row :
                                  Read<VornQtDataModuleQuoteResponseStatisticsContent>(reply, &StatisticsOf))
                                 statistics[info.code].push_back(row);
                         });
        QObject::connect(center.get(), &C::Signal_Vorn_QuoteDataCenter_ReceiveSubscribeLevel2,
                         [this](VornQtDataModuleQuoteResponseLevel2* reply, const VornQtQuoteDataCenterCommonInfo& info) {
                             for (const auto* base : reply->GetResponseContentList()) {
                                 const auto* content = static_cast<const VornQtDataModuleQuoteResponseLevel2Content*>(base);
                                 Book book;
                                 for (const double price : content->GetBuyPriceList())
                                     book.bids.push_back(price);
                                 for (const auto volume : content->GetBuyVolumeList())
                                     book.bidVolumes.push_back(volume);
                                 for (const double price : content->GetSellPriceList())
                                     book.asks.push_back(price);
                                 for (const auto volume : content->GetSellVolumeList())
                                     book.askVolumes.push_back(volume);
                                 // Bids of 10.0 and 9.9 with asks of 10.1 and 10.2 give 10.0, 9.9,
                                 // 10.1, 10.2. The list has to be built before the book is moved
                                 // away below, which may leave its vectors empty.
                                 std::vector<double> prices = book.bids;
                                 prices.insert(prices.end(), book.asks.begin(), book.asks.end());
                                 levelTwo[info.code].push_back(prices);
                                 books[info.code].push_back(std::move(book));
                             }
                         });
        // This class subscribes to no K-lines itself: a test that wants live bars subscribes
        // through `center`, and they are collected here.
        const auto bars = [this](VornQtDataModuleQuoteResponseKLine* reply, const VornQtQuoteDataCenterCommonInfo& info) {
            for (const Bar& bar : Read<VornQtDataModuleQuoteResponseKLineContent>(reply, &BarOf))
                liveBars[info.code].push_back(bar);
        };
        QObject::connect(center.get(), &C::Signal_Vorn_QuoteDataCenter_ReceiveIncrementalSubscribeKLine, bars);
    }

    // For each key, the pages in order of arrival, with an empty one for a failed request. History
    // counts them to know when its next page has come.
    std::map<std::string, std::vector<std::vector<Bar>>> m_pages;
    std::vector<std::vector<Minute>> m_oneDay;
    std::vector<Statistics> m_oneDayStatistics;
    std::vector<std::vector<Minute>> m_earlier;
    // Filed by request id, so unlike the lists above, an answer can be told apart from those to
    // other requests.
    std::map<quint64, std::vector<Trade>> m_trades;
    std::map<quint64, Static> m_statics;
    int m_restarts = 0;
};

} // namespace DemoTest
