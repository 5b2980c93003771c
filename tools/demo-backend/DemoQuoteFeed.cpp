/*
 * Plays a quote server for made-up instruments: it answers requests for lists, snapshots, books,
 * minutes, ticks and bars, and on each timer beat moves the prices and pushes what changed. An
 * instrument is known by its position in m_instruments; DayOf makes its minutes and quote when
 * they are first needed and rolls them over to the next trading day. A beat runs Move, then the
 * Moved signal, then Pushes, so that orders filled on the signal go out with the same beat. One
 * mutex guards this state; sorted lists are ranked on a worker thread that takes it in slices.
 */
#include "DemoQuoteFeed.h"

#include "DemoFundamentals.h"
#include "DemoFuturesMonths.h"
#include "DemoMarketClock.h"
#include "DemoOrderBook.h"
#include "DemoPrePost.h"
#include "DemoPriceGrid.h"
#include "DemoStockHeader.h"
#include "DemoVolumes.h"
#include "MarketTables.h"

#include "msgid.pb.h"
#include "quote/service.pb.h"

#include <QDateTime>
#include <QMutexLocker>
#include <QThread>
#include <QSet>
#include <QTimeZone>

#include <algorithm>
#include <vector>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

namespace KestDemo {

namespace {

using KestTest::QuoteRequest;
using KestTest::QuoteTestServer;

// The key names the subscriber and the instrument but not the kind of request, so each kind needs
// its own map or, as in AnswerExtended, an addition to the key. Connection 3 asking for AAPL on US
// gives "3|US|AAPL". Subscribing again replaces the stored request, and later pushes then carry
// the newer request's id. Market and code are filled in by one call, so a percent sign in the one
// is not taken for a place to put the other.
QString SubscriptionKey(const QuoteRequest& request)
{
    return QStringLiteral("%1|%2|%3")
        .arg(request.connectionId)
        .arg(QString::fromStdString(request.market()), QString::fromStdString(request.instrument()));
}

// Counted back as 7 × 52 = 364 days, so the range begins on the same weekday as the day it is
// asked for.
constexpr int kYearOfWeeks = 52;
// The history service's period of daily bars.
constexpr int kDayPeriod = 10;

// Pre- and post-market requests: which session, and whether of minutes or of snapshots.
bool IsPreMarket(const QuoteRequest& request)
{
    // Whatever is not pre-market counts as post-market, so the answer means something only for the
    // four extended-hours messages.
    return request.msgId == vexaproto::Msg_Quotation_ReqDynaPre || request.msgId == vexaproto::Msg_Quotation_ReqMinPre;
}

// Here too the other case is the rest of those four messages: what does not ask for minutes gets a
// snapshot.
bool IsMinutes(const QuoteRequest& request)
{
    return request.msgId == vexaproto::Msg_Quotation_ReqMinPre || request.msgId == vexaproto::Msg_Quotation_ReqMinPost;
}

// A trade's direction on the tape: a buyer's at the ask, a seller's at the bid, or (0) as the
// price moved.
int TapeDirection(std::optional<bool> atAsk)
{
    // The outer test asks whether a side is known at all, the inner one which side it is: true
    // gives 2, false gives 1, no value gives 0.
    return atAsk ? (*atAsk ? 2 : 1) : 0;
}

} // namespace

// The feed's lock ahead of a ranking, which gives way between its rows.
class DemoQuoteFeed::Lock
{
public:
    // The count goes up before the thread blocks and down once it holds the mutex. Rank reads it
    // between slices and yields while it is above zero; without it the ranking thread could take
    // the mutex again right after releasing it and keep requests and the timer waiting through a
    // long list.
    explicit Lock(const DemoQuoteFeed& feed)
        : m_feed(feed)
    {
        ++m_feed.m_waiting;
        m_feed.m_mutex.lock();
        --m_feed.m_waiting;
    }
    ~Lock() { m_feed.m_mutex.unlock(); }
    // A copy would unlock the mutex a second time.
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

private:
    const DemoQuoteFeed& m_feed;
};

DemoQuoteFeed::DemoQuoteFeed(const QList<Instrument>& instruments, quint32 seed, DemoClock clock, QObject* parent)
    : DemoQuoteFeed(DemoMarketLists::Plain(instruments), seed, std::move(clock), parent)
{
}

// The order of the steps matters. The index comes first, because the sector weights look their
// members up in it; the weights come before the first DayOf, which composes a sector's day from
// them; the trade side's names come last. Extended hours draw from a random generator of their
// own, so that their draws do not shift those of the regular session.
DemoQuoteFeed::DemoQuoteFeed(const DemoMarketLists& lists, quint32 seed, DemoClock clock, QObject* parent)
    : QObject(parent)
    , m_instruments(lists.instruments)
    , m_lists(lists.lists)
    , m_featured(lists.featured)
    , m_clock(std::move(clock))
    , m_path(std::make_shared<DemoPricePath>(lists.dividends, m_clock, lists.instruments))
    , m_random(seed)
    , m_books(m_clock, seed)
    , m_kLines(lists.instruments, m_path)
    , m_ticks(lists.instruments, m_clock, [this](int index) { return TapeOf(index); })
    , m_constituents(lists.constituents)
    , m_extendedRandom(seed ^ 0x9e3779b9u)
    , m_futures(lists.instruments)
{
    // m_quotes runs parallel to m_instruments, and the position in both is the index by which the
    // feed's maps are keyed. Should two instruments share exchange and code, the later one takes
    // the key.
    for (int i = 0; i < m_instruments.size(); ++i) {
        const Instrument& instrument = m_instruments[i];
        Quote quote;
        quote.last = quote.high = quote.low = Round(instrument.open, instrument.decimals);
        m_quotes << quote;
        m_index.insert(instrument.exchange + QLatin1Char('|') + instrument.code, i);
    }
    // With a single worker the rankings run one after another, so their replies leave in the order
    // they were asked for.
    m_rankings.setMaxThreadCount(1);
    for (int i = 0; i < m_instruments.size(); ++i) {
        if (!DemoFundamentals::IsSector(m_instruments[i]))
            continue;
        // A member's weight is its shares, scaled so that the members' previous closes add up to
        // the sector's. With a sector closing at 1000, A with 100 shares at 10 and B with 50 at
        // 20, the base is 2000 and the weights become 50 and 25: 50 × 10 + 25 × 20 = 1000. Sectors
        // are left out as members, so that composing a day never leads from one sector into
        // another.
        QList<QPair<int, double>> members;
        double base = 0;
        for (const auto& [exchange, code] : m_constituents.value(m_instruments[i].code)) {
            const int member = m_index.value(exchange + QLatin1Char('|') + code, -1);
            if (member < 0 || DemoFundamentals::IsSector(m_instruments[member]))
                continue;
            const double shares = DemoFundamentals::SharesOf(m_instruments[member]);
            members << qMakePair(member, shares);
            base += shares * m_instruments[member].preClose;
        }
        // Without a usable member or with a base of zero the weights cannot be scaled. Such a
        // sector stays out of m_members and is then treated like an ordinary instrument that walks
        // by itself.
        if (members.isEmpty() || !(base > 0) || !(m_instruments[i].preClose > 0))
            continue;
        for (auto& member : members)
            member.second *= m_instruments[i].preClose / base;
        m_members.insert(i, members);
    }
    // The data files' instruments trade from the start; a made-up list row once it is asked
    // for (until then it stands at its open).
    for (int i = 0; i < lists.known; ++i)
        DayOf(i);
    // The trade side asks by trade market and trade code ("US|AAPL", "HKEX|00700").
    for (int i = 0; i < m_instruments.size(); ++i) {
        const Instrument& instrument = m_instruments[i];
        const QString market = ExchangeToTradeMarket.value(instrument.exchange);
        const QString key = market + QLatin1Char('|') + DemoOrderBook::TradeCode(instrument);
        // An alias takes a free key only, so it cannot displace an exchange key entered above or
        // the alias of an earlier instrument. An exchange that has no trade market gets no alias.
        if (!market.isEmpty() && !m_index.contains(key))
            m_index.insert(key, i);
        // The quote side's stock details ask by trade market and quote code ("HKEX|0700").
        const QString quoteKey = market + QLatin1Char('|') + instrument.code;
        if (!market.isEmpty() && !m_index.contains(quoteKey))
            m_index.insert(quoteKey, i);
    }
    // Registered directly and not through Answer, because the request's market and text name a
    // list and not an instrument whose day would have to be made.
    m_server.setAnswer(vexaproto::Msg_Quotation_ReqInstrumentList,
                       [this](const QuoteRequest& request) { return AnswerList(request); });

    // An instrument the feed does not know comes in as -1 and is answered with an empty body, so
    // the client still gets its reply; the next two handlers do the same.
    Answer(vexaproto::Msg_Quotation_ReqStatic, [this](const QuoteRequest& request, int index) {
        quote::ResponseStatic body;
        if (index >= 0) {
            const Instrument& instrument = m_instruments[index];
            quote::Static* row = body.add_staticdata();
            row->set_exchangeid(instrument.exchange.toStdString());
            row->set_exchangename(instrument.exchangeName.toStdString());
            row->set_instrumentid(instrument.code.toStdString());
            row->set_instrumentname(instrument.name.toStdString());
            row->set_tradingunit(instrument.lot);
            row->set_mintradingunit(instrument.lot);
            // Hong Kong's step depends on the price: the one at the previous close.
            row->set_minpricechange(DemoPriceGrid(instrument).UpTick(PreCloseOf(index)));
            row->set_pricedecimalbitnum(instrument.decimals);
            row->set_pricemoneytype(DemoStockHeader::MoneyType(instrument));
            quote::TradeTime* time = row->mutable_tradetime();
            time->set_timezone(instrument.timezone);
            for (const int clock : DemoMarketClock::Durations(instrument))
                time->add_duration(clock);
        }
        return QList<QByteArray>{QuoteTestServer::reply(request, body)};
    });
    Answer(vexaproto::Msg_Quotation_ReqStatistics, [this](const QuoteRequest& request, int index) {
        const QString key = SubscriptionKey(request);
        if (request.sub() == quote::SubOff) {
            m_statisticsSubscriptions.remove(key);
            return QList<QByteArray>{QuoteTestServer::reply(request, quote::ResponseStatistics())};
        }
        const quote::ResponseStatistics body = index >= 0 ? StatisticsOf(index) : quote::ResponseStatistics();
        // The serialized body is remembered as what this client was last told. Pushes makes it
        // anew on each beat and sends it only where the text differs.
        if (index >= 0 && request.sub() == quote::SubOn)
            m_statisticsSubscriptions.insert(key, qMakePair(request, body.SerializeAsString()));
        return QList<QByteArray>{QuoteTestServer::reply(request, body)};
    });
    Answer(vexaproto::Msg_Quotation_ReqInstrumentStatus, [this](const QuoteRequest& request, int index) {
        quote::ResponseInstStatus body;
        const QString key = SubscriptionKey(request);
        if (request.sub() == quote::SubOff) {
            m_statusSubscriptions.remove(key);
            return QList<QByteArray>{QuoteTestServer::reply(request, body)};
        }
        if (index >= 0) {
            const quote::TypeInstStatus status = DemoStockHeader::Status(m_instruments[index], m_clock.Now(m_instruments[index]));
            body.add_inststatusdata()->set_statustype(status);
            // The status is remembered as told, so the first push comes with the next change of
            // state and not with the next beat.
            if (request.sub() == quote::SubOn)
                m_statusSubscriptions.insert(key, qMakePair(request, int(status)));
        }
        return QList<QByteArray>{QuoteTestServer::reply(request, body)};
    });
    for (const int book : {vexaproto::Msg_Quotation_ReqMMP, vexaproto::Msg_Quotation_ReqLevel2})
        Answer(book, [this](const QuoteRequest& request, int index) {
            return m_books.Answer(request, index >= 0 ? ShownOf(index) : DemoBookLevels::Shown());
        });
    // This handler and the ones for minutes, bars and extended hours take the lock themselves.
    // Registered through Answer they would take it a second time.
    m_server.setAnswer(vexaproto::Msg_Quotation_ReqDyna, [this](const QuoteRequest& request) { return AnswerDyna(request); });
    m_server.setAnswer(vexaproto::Msg_Quotation_ReqMin, [this](const QuoteRequest& request) { return AnswerMin(request); });
    m_server.setAnswer(vexaproto::Msg_Quotation_ReqKline, [this](const QuoteRequest& request) {
        const Lock lock(*this);
        const int index = Find(request.market(), request.instrument());
        return m_kLines.Answer(request, index < 0 ? nullptr : &m_instruments[index],
                               index < 0 ? QList<DemoMinute>() : DayOf(index),
                               index < 0 ? 0 : m_clock.Now(m_instruments[index]));
    });
    for (const int extended : {vexaproto::Msg_Quotation_ReqDynaPre, vexaproto::Msg_Quotation_ReqDynaPost,
                               vexaproto::Msg_Quotation_ReqMinPre, vexaproto::Msg_Quotation_ReqMinPost})
        m_server.setAnswer(extended, [this](const QuoteRequest& request) { return AnswerExtended(request); });
    Answer(vexaproto::Msg_Quotation_ReqTick,
           [this](const QuoteRequest& request, int index) { return m_ticks.Answer(request, index); });

    connect(&m_timer, &QTimer::timeout, this, &DemoQuoteFeed::Tick);
}

// The answers go first, so that no new request reaches the feed. The flag then lets a ranking
// leave at its next slice, and the wait comes last because the worker uses this object until it
// returns. The server is still alive during the wait, so a ranking that is already sorting can
// send its reply.
DemoQuoteFeed::~DemoQuoteFeed()
{
    m_server.clearAnswers();
    m_stopping = true;
    m_rankings.waitForDone();
}

void DemoQuoteFeed::Start(int intervalMs)
{
    m_timer.start(intervalMs);
}

// DayOf has to run before the quote and the day are read, since it is what brings both up to the
// clock. FillListFigures reads the last price back out of the row, so it must follow the call that
// sets it.
void DemoQuoteFeed::FillDyna(quote::Dyna& row, int index) const
{
    const Instrument& instrument = m_instruments[index];
    DayOf(index);
    const Quote& quote = m_quotes[index];
    const qint64 day = m_dayOf.value(index);
    row.set_tradingday(day);
    row.set_time(quote.time);
    row.set_lastprice(quote.last);
    row.set_highestprice(quote.high);
    row.set_lowestprice(quote.low);
    row.set_volume(quote.volume);
    row.set_amount(quote.amount);
    row.set_tickcount(quote.ticks);
    // Turnover divided by volume: 1,000 shares for 25,340 give 25.34. Before the first trade there
    // is nothing to divide by, and the last price stands in.
    row.set_averageprice(quote.volume > 0 ? Round(quote.amount / double(quote.volume), instrument.decimals) : quote.last);
    // The book stands where orders meet it: around the pre- or post-market's price while one runs.
    m_books.Fill(row, ShownOf(index), DemoBookLevels::kLevels);
    // Futures show no 52-week figures.
    const QPair<double, double> year =
        DemoFundamentals::IsFutures(instrument) ? QPair<double, double>() : YearRange(index);
    DemoFundamentals::FillDyna(row, instrument, day, quote.last, quote.volume, year.first, year.second);
    FillListFigures(row, index);
    // The limits are taken of the instrument as it trades on the shown day, whose preClose is the
    // close before that day. The data file's previous close belongs to the start day alone.
    const Instrument traded = DayInstrument(index, day);
    row.set_limitup(DemoMinutes::LimitUp(traded));
    row.set_limitdown(DemoMinutes::LimitDown(traded));
}

// Pushes finds changes by comparing this body's serialized text on each beat. A field added here
// that moves with the trades would therefore be pushed to its subscribers whenever it moves.
quote::ResponseStatistics DemoQuoteFeed::StatisticsOf(int index) const
{
    quote::ResponseStatistics body;
    const Instrument& instrument = m_instruments[index];
    const QList<DemoMinute>& day = DayOf(index);
    const qint64 tradingDay = m_dayOf.value(index);
    const Instrument traded = DayInstrument(index, tradingDay);
    quote::Statistics* row = body.add_statisticsdata();
    row->set_tradingday(tradingDay);
    row->set_pretradingday(DemoMarketClock::TradingDaysBefore(instrument, tradingDay, 1));
    row->set_precloseprice(traded.preClose);
    // The demo keeps no separate settlement price, so futures too show the previous close here.
    row->set_presettlementprice(traded.preClose);
    // No open before the day's first trade.
    if (!day.isEmpty())
        row->set_openprice(day.first().open);
    row->set_upperlimitprice(DemoMinutes::LimitUp(traded));
    DemoFundamentals::FillStatistics(*row, instrument, tradingDay);
    row->set_lowerlimitprice(DemoMinutes::LimitDown(traded));
    return body;
}

// The 52 weeks before the shown day are read once and cached with that day; a new day makes the
// entry stale. The caller must have run DayOf first, because the day is read from m_dayOf as it
// stands. Zero stands for no figure yet, both while the bars are gone through and in the result.
QPair<double, double> DemoQuoteFeed::YearRange(int index) const
{
    const Instrument& instrument = m_instruments[index];
    const qint64 day = m_dayOf.value(index);
    auto cached = m_yearRanges.find(index);
    if (cached == m_yearRanges.end() || cached->first != day) {
        double high = 0;
        double low = 0;
        const qint64 now = m_clock.Now(instrument);
        // The days of the 52 weeks before today as they traded, in today's shares: a split
        // within the year does not make its older prices the year's.
        const QDate today = DemoMarketClock::DateOf(instrument, day);
        // The shown day itself is left out: its range still grows, so it is added after the cache
        // from the live quote.
        for (QDate date = today.addDays(-7 * kYearOfWeeks); date < today; date = date.addDays(1)) {
            if (!DemoMarketClock::IsTradingDate(date))
                continue;
            DemoBar bar = m_path->Day(instrument, DemoMarketClock::Midnight(instrument, date), now);
            m_path->Adjust(instrument, bar, DemoPricePath::Terms::TodaysShares, now);
            high = high > 0 ? qMax(high, bar.high) : bar.high;
            low = low > 0 ? qMin(low, bar.low) : bar.low;
        }
        cached = m_yearRanges.insert(index, qMakePair(day, qMakePair(high, low)));
    }
    // Today's range counts once the day has traded.
    const Quote& quote = m_quotes[index];
    // A copy, so that today's prices widen the answer but not the cached weeks. With 52 to 80
    // cached and a high of 81 today, the range reads 52 to 81, while the entry keeps 80.
    QPair<double, double> range = cached->second;
    if (quote.high > 0)
        range.first = qMax(range.first, quote.high);
    if (quote.low > 0)
        range.second = range.second > 0 ? qMin(range.second, quote.low) : quote.low;
    return range;
}

// Until the first minute of the clock's trading day has begun, the session before stays on show.
// With begun at 0 this gives the trading day before; with begun at 1 it gives the day itself.
qint64 DemoQuoteFeed::ShownDay(const Instrument& instrument, const DemoMarketClock::Position& position)
{
    return position.begun > 0 ? position.tradingDay
                              : DemoMarketClock::TradingDaysBefore(instrument, position.tradingDay, 1);
}

qint64 DemoQuoteFeed::ShownDayOf(int index) const
{
    if (m_days.contains(index)) {
        DayOf(index);
        return m_dayOf.value(index);
    }
    RowQuote(index);
    return m_rows.value(index).shownDay;
}

// The instrument with the previous close and open that hold for the given day. A sector's are
// added up from its members' by weight and worked out anew on each call; since members are never
// sectors, the recursion ends after one step.
Instrument DemoQuoteFeed::DayInstrument(int index, qint64 tradingDay) const
{
    if (const auto members = m_members.constFind(index); members != m_members.constEnd()) {
        // The constituents' closes of that day: a constituent's day that is over is kept first.
        Instrument day = m_instruments[index];
        day.preClose = day.open = 0;
        for (const auto& [member, weight] : *members) {
            DayOf(member);
            const Instrument traded = DayInstrument(member, tradingDay);
            day.preClose += weight * traded.preClose;
            day.open += weight * traded.open;
        }
        day.preClose = Round(day.preClose, day.decimals);
        day.open = Round(day.open, day.decimals);
        return day;
    }
    // One day is cached per instrument. An entry that operator[] has just made has an empty code
    // and so counts as missing, whatever day it is compared with. Where a live day goes to the
    // path through Keep, the entry has to be removed, because the next previous close is then the
    // live one.
    QPair<qint64, Instrument>& cached = m_dayInstruments[index];
    if (cached.first != tradingDay || cached.second.code.isEmpty())
        cached = qMakePair(tradingDay, m_path->DayOf(m_instruments[index], tradingDay));
    return cached.second;
}

const QList<DemoMinute>& DemoQuoteFeed::DayOf(int index) const
{
    const Instrument& instrument = m_instruments[index];
    const qint64 now = m_clock.Now(instrument);
    return DayOf(index, DemoMarketClock::At(instrument, now), now);
}

// Brings the instrument's minutes, quote and shown day up to the clock together; code that reads
// m_quotes or m_dayOf relies on this having run. The position and the moment must be of the same
// instant. The reference points into m_days, so take a copy where another instrument's day may be
// made while it is in use.
const QList<DemoMinute>& DemoQuoteFeed::DayOf(int index, const DemoMarketClock::Position& position, qint64 now) const
{
    const Instrument& instrument = m_instruments[index];
    const qint64 shown = ShownDay(instrument, position);
    const auto found = m_days.find(index);
    const bool made = found != m_days.end();
    if (made) {
        const qint64 day = m_dayOf.value(index);
        // A day traded live is over once the market's clock has passed it: from then on it is
        // the path's, as it traded.
        if (day < position.tradingDay && m_unkept.remove(index)) {
            m_path->Keep(instrument, day, *found);
            // The cached instrument may have been worked out before the path knew how the live day
            // ended.
            m_dayInstruments.remove(index);
        }
        // A day can be over and still be shown: the clock has moved on to the next trading day,
        // but none of its minutes has begun. The day has then been handed over to the path and
        // stays on show unchanged.
        if (day == shown)
            return *found;
    }
    // MakeDay may make the days of members or of a lead and so add to m_days itself. Its result is
    // therefore complete before anything is stored for this instrument.
    const auto [minutes, quote] = MakeDay(index, shown, position, now);
    m_quotes[index] = quote;
    m_ticks.Renew(index);
    m_dayOf.insert(index, shown);
    // Only the clock's current trading day is marked for Keep, since it may still gain live trades
    // that the path could not make up by itself.
    if (shown == position.tradingDay)
        m_unkept.insert(index);
    return *m_days.insert(index, minutes);
}

// The order of the cases decides where the minutes come from. A sector is composed from its
// members on any day. A session that is over is read from the path, for a futures month as well.
// Only a running day follows the lead or, without one, walks by itself. The quote is then read off
// the same minutes, so the two agree.
QPair<QList<DemoMinute>, DemoQuoteFeed::Quote> DemoQuoteFeed::MakeDay(int index, qint64 shown,
                                                                      const DemoMarketClock::Position& position,
                                                                      qint64 now) const
{
    const Instrument& instrument = m_instruments[index];
    const Instrument traded = DayInstrument(index, shown);
    QList<DemoMinute> minutes;
    if (m_members.contains(index)) {
        minutes = ComposedDay(index);
    } else if (shown < position.tradingDay) {
        // The last session, whole.
        minutes = m_path->Minutes(instrument, shown, now);
    } else if (const int lead = LeadOf(index); lead >= 0) {
        minutes = FollowedDay(index, lead, position, now);
    } else {
        // The day as far as its sessions have gone.
        DemoMinutes::Walker(traded, shown)
            .WalkTo(instrument, position.begun, now, [&minutes](const DemoMinute& minute) { minutes << minute; });
    }
    return {minutes, QuoteOfMinutes(minutes, traded.preClose, now)};
}

// Adds the members' minutes up position by position and takes the time stamps from the first
// member. Prices go in by weight, volume and turnover as they are. No members give an empty day.
QList<DemoMinute> DemoQuoteFeed::ComposedDay(int index) const
{
    const Instrument& sector = m_instruments[index];
    // Copies: making a constituent's day may add to m_days.
    QList<QPair<QList<DemoMinute>, double>> days;
    for (const auto& [member, weight] : m_members.value(index))
        days << qMakePair(DayOf(member), weight);
    // The sector is as long as its shortest member: with members of 30 and 28 minutes it gets 28,
    // because a minute that lacks a member's price would show a fall that never happened.
    int count = days.isEmpty() ? 0 : int(days.first().first.size());
    for (const auto& day : qAsConst(days))
        count = qMin(count, int(day.first.size()));
    QList<DemoMinute> minutes;
    minutes.reserve(count);
    for (int k = 0; k < count; ++k) {
        const DemoMinute& first = days.first().first[k];
        DemoMinute minute{first.tradingDay, first.time, 0, 0, 0, 0, 0, 0};
        for (const auto& [day, weight] : qAsConst(days)) {
            const DemoMinute& part = day[k];
            minute.price += weight * part.price;
            minute.open += weight * part.open;
            // Members may reach their highs at different moments, so the sum of the highs can lie
            // above any price the sector had within the minute, and the sum of the lows below.
            minute.high += weight * part.high;
            minute.low += weight * part.low;
            minute.volume += part.volume;
            minute.amount += part.amount;
        }
        minute.price = Round(minute.price, sector.decimals);
        minute.open = Round(minute.open, sector.decimals);
        minute.high = Round(minute.high, sector.decimals);
        minute.low = Round(minute.low, sector.decimals);
        minutes << minute;
    }
    return minutes;
}

// Turns the members' present totals into one trade of the sector and says whether anything
// changed. The volume traded is the difference: with members at 1,200 together and the sector at
// 1,000, it trades 200. A total that has fallen counts as zero, so the sector's volume never goes
// back.
bool DemoQuoteFeed::Compose(int index, const DemoMarketClock::Position& position, qint64 now)
{
    double last = 0;
    qint64 volume = 0;
    double amount = 0;
    for (const auto& [member, weight] : m_members.value(index)) {
        DayOf(member);
        const Quote& quote = m_quotes[member];
        last += weight * quote.last;
        volume += quote.volume;
        amount += quote.amount;
    }
    last = Round(last, m_instruments[index].decimals);
    Quote& quote = m_quotes[index];
    if (last == quote.last && volume == quote.volume)
        return false;
    Trade(index, position, last, qMax<qint64>(0, volume - quote.volume), now);
    // Its turnover is theirs, each at its own prices.
    quote.amount = amount;
    // Trade has added the volume at the sector's own price, so the last minute needs the same
    // correction as the quote. There is a last minute by now, because Trade fills the list up to
    // the position.
    m_days[index].last().amount = amount;
    return true;
}

QList<DemoMinute> DemoQuoteFeed::FollowedDay(int index, int lead, const DemoMarketClock::Position& position,
                                             qint64 now) const
{
    const Instrument& contract = m_instruments[index];
    const Instrument& leader = m_instruments[lead];
    const QList<DemoMinute> leadDay = DayOf(lead);
    // A lead's day that is over is the path's before a month's days are made of it.
    if (m_unkept.contains(lead) && DemoMarketClock::PhaseAt(leader, m_clock.Now(leader)) == DemoMarketClock::Phase::Closed) {
        m_path->Keep(leader, m_dayOf.value(lead), leadDay);
        // Once unmarked, the day is not handed to the path a second time when DayOf later finds it
        // over.
        m_unkept.remove(lead);
        m_dayInstruments.remove(lead);
    }
    const auto [before, open] = LeadDay(lead, index, position.tradingDay);
    // While the lead still shows an earlier day, its minutes belong to that day. The month is then
    // made from the two levels alone, with an empty list for the lead's minutes.
    const bool leadToday = m_dayOf.value(lead) == position.tradingDay;
    return DemoFuturesMonths::Follow(contract, leader, position.tradingDay, position.begun,
                                     leadToday ? leadDay : QList<DemoMinute>(), before, open,
                                     DemoVolumes::DayLevel(contract, position.tradingDay), now);
}

// Gives the two levels a month's day starts from: the one its previous trading day ended at, made
// from the lead's close, and the lead's opening price. The lead's stored day and quote are read as
// they are, so the caller must have run DayOf for the lead.
QPair<double, double> DemoQuoteFeed::LeadDay(int lead, int contract, qint64 tradingDay) const
{
    const Instrument& leader = m_instruments[lead];
    const Instrument& instrument = m_instruments[contract];
    // Before the lead's day begins (the night session) it shows the day before, which closed at
    // its last price.
    const bool leadToday = m_dayOf.value(lead) == tradingDay;
    const double close = leadToday ? PreCloseOf(lead) : m_quotes[lead].last;
    const double before = DemoFuturesMonths::LevelAfter(
        instrument, leader, DemoMarketClock::TradingDaysBefore(instrument, tradingDay, 1), close);
    const QList<DemoMinute>& leadDay = m_days.value(lead);
    // Once the lead has traded on this day its first minute tells the open; before that the path
    // already knows the price the day will open at.
    const double open = leadToday && !leadDay.isEmpty() ? leadDay.first().open : m_path->DayOf(leader, tradingDay).open;
    return {before, open};
}

// Gives -1 for an instrument that follows no other and also for a lead the feed does not hold. The
// callers use the sign to tell futures months that follow a lead from the rest.
int DemoQuoteFeed::LeadOf(int index) const
{
    const Instrument* lead = m_futures.LeadOf(m_instruments[index]);
    return lead ? m_index.value(lead->exchange + QLatin1Char('|') + lead->code, -1) : -1;
}

double DemoQuoteFeed::LeadLevel(int lead, int contract, qint64 now) const
{
    // The lead's own price while it trades, else the quiet walk on.
    const Instrument& instrument = m_instruments[contract];
    const qint64 tradingDay = DemoMarketClock::TradingDay(instrument, now);
    const auto [before, open] = LeadDay(lead, contract, tradingDay);
    return DemoFuturesMonths::LevelAt(instrument, m_instruments[lead], tradingDay, before, open, m_quotes[lead].last,
                                      now);
}

// A minute's volume and turnover are the day's totals up to then, so the last minute's replace the
// earlier ones and are not added. The time is the minute's last second but never later than now: a
// minute that starts at 1000 gives 1030 when now is 1030, and 1059 once it has passed. Without
// minutes the previous close is the last price, and high and low stay at 0.
DemoQuoteFeed::Quote DemoQuoteFeed::QuoteOfMinutes(const QList<DemoMinute>& minutes, double preClose, qint64 now)
{
    Quote quote;
    quote.last = preClose;
    quote.time = now;
    for (const DemoMinute& minute : minutes) {
        quote.high = quote.high > 0 ? qMax(quote.high, minute.high) : minute.high;
        quote.low = quote.low > 0 ? qMin(quote.low, minute.low) : minute.low;
        quote.last = minute.price;
        quote.volume = minute.volume;
        quote.amount = minute.amount;
        quote.ticks += DemoTicks::kTicksPerMinute;
        quote.time = qMin(now, minute.time + 59);
    }
    return quote;
}

// Books one trade in the quote, the current minute, the book and the tape together. It writes to
// the last minute of the list, so the position serves only to make sure that this minute exists.
void DemoQuoteFeed::Trade(int index, const DemoMarketClock::Position& position, double price, qint64 volume,
                          qint64 now, std::optional<bool> atAsk)
{
    QList<DemoMinute>& minutes = m_days[index];
    Quote& quote = m_quotes[index];
    // Minutes the feed did not see (a stalled timer) stand at the price they began with.
    if (minutes.size() <= position.minute) {
        // With 3 minutes made and position.minute at 5, three are added, and the last of them is
        // the current one. Each carries the totals so far, so volume and turnover do not drop back
        // to zero across the gap.
        const QList<qint64> starts = DemoMarketClock::MinuteTimes(m_instruments[index], position.tradingDay);
        while (minutes.size() <= position.minute)
            minutes << DemoMinute{position.tradingDay, starts[minutes.size()], quote.last, quote.volume,
                                  quote.amount, quote.last, quote.last, quote.last};
    }
    // The book is told the price before the trade as well as the new one, so this has to come
    // before the quote is overwritten.
    m_books.Traded(index, m_instruments[index], quote.last, price, volume, atAsk);
    quote.last = price;
    quote.high = quote.high > 0 ? std::max(quote.high, price) : price;
    quote.low = quote.low > 0 ? std::min(quote.low, price) : price;
    quote.volume += volume;
    quote.amount += double(volume) * price;
    quote.time = now;
    DemoMinute& current = minutes.last();
    current.price = price;
    current.high = std::max(current.high, price);
    current.low = std::min(current.low, price);
    current.volume = quote.volume;
    current.amount = quote.amount;
    // A futures month may be quoted anew without a trade.
    if (volume > 0) {
        ++quote.ticks;
        m_ticks.Trade(index, price, volume, now, TapeDirection(atAsk));
    }
}

// Halves go away from zero: 10.127 at two decimals becomes 10.13. Rounding equal prices to the
// same number is also what lets Compose compare them with ==.
double DemoQuoteFeed::Round(double price, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    return std::round(price * scale) / scale;
}

// A delayed market is served from the same instrument as the live one: "DELAY_HKEX" is looked up
// as "HKEX". Gives -1 when nothing is found, also when the client asks for an instrument without a
// market.
int DemoQuoteFeed::Find(const std::string& market, const std::string& code) const
{
    QString exchange = QString::fromStdString(market);
    if (exchange.startsWith(QLatin1String("DELAY_")))
        exchange = exchange.mid(6);
    return m_index.value(exchange + QLatin1Char('|') + QString::fromStdString(code), -1);
}

// The value a list is ranked by. Ratios are plain fractions: 10.5 after a close of 10 gives 0.05.
// Without a previous close they are 0, which avoids a division by zero. A field name that is not
// handled here ranks by the last price.
double DemoQuoteFeed::SortValue(const std::string& field, int index) const
{
    const Instrument& instrument = m_instruments[index];
    const Quote quote = RowQuote(index);
    const double preClose = PreCloseOf(index);
    if (field == "UpdownValue")
        return quote.last - preClose;
    if (field == "Updown")
        return preClose > 0 ? quote.last / preClose - 1 : 0;
    if (field == "UpDownYear")
        return DemoFundamentals::YearChange(quote.last, YearEveOf(index));
    if (field == "Volume")
        return double(quote.volume);
    if (field == "TurnRate")
        return DemoFundamentals::TurnoverRate(instrument, quote.volume);
    if (field == "Amount")
        return quote.amount;
    if (field == "Amplitude")
        return preClose > 0 && quote.high > 0 ? (quote.high - quote.low) / preClose : 0;
    if (field == "TotalValue")
        return DemoFundamentals::TotalValue(instrument, quote.last);
    if (field == "PERatio")
        return DemoFundamentals::DetailPERatio(instrument);
    return quote.last;
}

// Gives a list row its quote without storing the row's minutes in m_days. Two quotes are kept for
// it: row.minutes covers the whole minutes walked so far, and row.quote, which is handed out, adds
// the minute still running. An instrument that has a made day answers from that day, so that the
// list and the snapshot agree.
DemoQuoteFeed::Quote DemoQuoteFeed::RowQuote(int index) const
{
    // A futures month follows its lead's day, which only a made day does.
    if (m_days.contains(index) || LeadOf(index) >= 0) {
        DayOf(index);
        return m_quotes[index];
    }
    const Instrument& instrument = m_instruments[index];
    const qint64 now = m_clock.Now(instrument);
    MadeRow& row = m_rows[index];
    // Several columns and rankings may ask within the same second, and nothing can have changed
    // for the row in between.
    if (row.at == now)
        return row.quote;
    row.at = now;
    const DemoMarketClock::Position position = DemoMarketClock::At(instrument, now);
    const qint64 shown = ShownDay(instrument, position);
    // Another shown day makes the walker and its totals worthless, so the row starts from nothing.
    // A session that is already over is read once from its day bar and marked whole, and no walker
    // is set up for it.
    if (row.shownDay != shown) {
        row = MadeRow();
        row.at = now;
        row.shownDay = shown;
        if (shown < position.tradingDay) {
            // The last session, whole, as its day bar reads it.
            const DemoBar bar = m_path->Day(instrument, shown, now);
            const QList<QPair<qint64, qint64>> spans = DemoMarketClock::Spans(instrument, shown);
            row.whole = true;
            row.quote.last = bar.close;
            row.quote.high = bar.high;
            row.quote.low = bar.low;
            row.quote.volume = bar.volume;
            row.quote.amount = bar.amount;
            row.quote.ticks = qint64(DemoMinutes::SessionMinuteCount(instrument)) * DemoTicks::kTicksPerMinute;
            row.quote.time = spans.isEmpty() ? now : qMin(now, spans.last().second - 1);
            return row.quote;
        }
        row.walker = DemoMinutes::Walker(DayInstrument(index, shown), shown);
        row.minutes.last = DayInstrument(index, shown).preClose;
        row.minutes.time = now;
    }
    if (row.whole)
        return row.quote;
    // On from the last whole minute walked: a ranking within the minute walks none.
    const int before = row.walker.Made();
    int walked = 0;
    // Keeps the totals as they were before the latest minute, in case that minute turns out to be
    // unfinished.
    Quote beforeLast = row.minutes;
    row.walker.WalkTo(instrument, position.begun, now, [&](const DemoMinute& minute) {
        beforeLast = row.minutes;
        row.minutes.high = row.minutes.high > 0 ? qMax(row.minutes.high, minute.high) : minute.high;
        row.minutes.low = row.minutes.low > 0 ? qMin(row.minutes.low, minute.low) : minute.low;
        row.minutes.last = minute.price;
        row.minutes.volume = minute.volume;
        row.minutes.amount = minute.amount;
        row.minutes.ticks += DemoTicks::kTicksPerMinute;
        row.minutes.time = qMin(now, minute.time + 59);
        ++walked;
    });
    row.quote = row.minutes;
    // The current minute, not yet whole, is walked again next time.
    const bool partial = row.walker.Made() - before < walked;
    // The walker hands over the running minute too but does not count it as made. If three minutes
    // came in and Made() went from 10 to 12, the third is unfinished: the totals go back to the
    // state before it. Kept, it would be counted twice on the next call.
    if (partial)
        row.minutes = beforeLast;
    // Once the day's sessions are over nothing changes any more.
    row.whole = position.phase == DemoMarketClock::Phase::Closed && !partial;
    return row.quote;
}

// Taken for the shown day, so that last price and previous close belong together. Before the open
// both are those of the session before, and the list goes on showing that session's change.
double DemoQuoteFeed::PreCloseOf(int index) const
{
    return DayInstrument(index, ShownDayOf(index)).preClose;
}

// Cached by the year on the instrument's own clock, so the figure is renewed when the new year
// begins there. Asking for one bar up to the second before 1 January gives the last bar of the old
// year, also when its final days were no trading days. A result of 0 means that there was no such
// bar.
double DemoQuoteFeed::YearEveOf(int index) const
{
    const Instrument& instrument = m_instruments[index];
    const qint64 now = m_clock.Now(instrument);
    const QTimeZone zone = DemoMarketClock::ZoneOf(instrument);
    const int year = QDateTime::fromSecsSinceEpoch(now, zone).date().year();
    const auto cached = m_yearEves.constFind(index);
    if (cached != m_yearEves.constEnd() && cached->first == year)
        return cached->second;
    // The last daily bar before the year began, in today's terms as the year's bar reads it.
    const qint64 newYear = QDateTime(QDate(year, 1, 1), QTime(0, 0), zone).toSecsSinceEpoch();
    const QList<DemoBar> eve = m_kLines.Page(instrument, kDayPeriod, QStringLiteral("KLINEB"), newYear - 1, 1, now);
    const double close = eve.isEmpty() ? 0 : eve.first().close;
    m_yearEves.insert(index, qMakePair(year, close));
    return close;
}

// Counts the constituents that rose, fell or stayed, leaving out those the feed does not hold. The
// change is rounded before its sign is taken, as a tiny remainder of the subtraction would
// otherwise count as a rise or a fall.
DemoFundamentals::Board DemoQuoteFeed::BoardOf(int index) const
{
    DemoFundamentals::Board board;
    for (const auto& [exchange, code] : m_constituents.value(m_instruments[index].code)) {
        const int constituent = m_index.value(exchange + QLatin1Char('|') + code, -1);
        if (constituent < 0)
            continue;
        // As the constituent's row shows its change: to its price's decimals.
        const double change =
            Round(RowQuote(constituent).last - PreCloseOf(constituent), m_instruments[constituent].decimals);
        ++(change > 0 ? board.rising : change < 0 ? board.falling : board.flat);
    }
    return board;
}

// The row must already have its last price, which the year's change is worked out from. A sector
// gets the counts of its constituents in place of that change.
void DemoQuoteFeed::FillListFigures(quote::Dyna& row, int index) const
{
    const Instrument& instrument = m_instruments[index];
    if (DemoFundamentals::IsSector(instrument)) {
        DemoFundamentals::FillBoard(row, BoardOf(index));
        return;
    }
    DemoFundamentals::FillYearChange(row, instrument, row.lastprice(), YearEveOf(index));
}

QList<QByteArray> DemoQuoteFeed::AnswerList(const QuoteRequest& request)
{
    quote::ResponseInstrumentList body;
    // (exchange, code) in list order; the selections are named "code.exchange" on the wire.
    QList<QPair<QString, QString>> rows;
    const bool selection = request.market() == "OWNSORTMARKET";
    if (selection) {
        rows = m_featured.value(QString::fromStdString(request.text("Industry")));
    } else {
        const QString exchange = QString::fromStdString(request.market());
        for (const QString& code : m_lists.value(DemoMarketLists::ListKey(exchange, QString::fromStdString(request.text("Industry")))))
            rows << qMakePair(exchange, code);
    }
    if (!request.text("SortField").empty() && !m_stopping) {
        // Off the socket's thread: its pushes go on meanwhile.
        m_rankings.start([this, request, rows] { Rank(request, rows); });
        // Nothing is returned yet: Rank sends the reply to the same connection once the list is
        // sorted. The request and the rows were copied into the task, because it outlives this
        // call.
        return {};
    }
    for (const auto& [exchange, code] : rows)
        body.add_instrumentdata((selection ? code + QLatin1Char('.') + exchange : code).toStdString());
    return {QuoteTestServer::reply(request, body)};
}

// Values the rows in slices under the lock and sorts them without it. The slices may see prices of
// different moments, but a row is valued once and that number is used throughout the sort, so the
// comparisons stay consistent. A list of 450 rows takes slices of 200, 200 and 50.
void DemoQuoteFeed::Rank(const QuoteRequest& request, const QList<QPair<QString, QString>>& rows)
{
    // A few rows at a time under the lock, so that a move waits for a few rows at most.
    constexpr int kRowsAtOnce = 200;
    const std::string field = request.text("SortField");
    // Only 1 asks for the largest first; other values rank from the smallest.
    const bool descending = request.number("OrderBy") == 1;
    // Each row's value once: a list holds up to 20,000 rows.
    std::vector<std::pair<double, int>> keyed;
    keyed.reserve(std::size_t(rows.size()));
    for (int first = 0; first < rows.size(); first += kRowsAtOnce) {
        // Whoever else waits for the lock takes it first.
        while (m_waiting > 0 && !m_stopping)
            QThread::yieldCurrentThread();
        if (m_stopping)
            return;
        // Taken without Lock, so that the ranking does not count itself among those it gives way
        // to.
        QMutexLocker lock(&m_mutex);
        for (int row = first; row < qMin(first + kRowsAtOnce, int(rows.size())); ++row) {
            const int index = m_index.value(rows[row].first + QLatin1Char('|') + rows[row].second, -1);
            keyed.emplace_back(index < 0 ? 0 : SortValue(field, index), row);
        }
    }
    // A stable sort keeps rows of equal value in list order in both directions, so a list does not
    // shuffle its ties from one request to the next.
    std::stable_sort(keyed.begin(), keyed.end(), [descending](const auto& a, const auto& b) {
        return descending ? a.first > b.first : a.first < b.first;
    });
    const bool selection = request.market() == "OWNSORTMARKET";
    quote::ResponseInstrumentList body;
    for (const auto& entry : keyed) {
        const auto& [exchange, code] = rows[entry.second];
        body.add_instrumentdata((selection ? code + QLatin1Char('.') + exchange : code).toStdString());
    }
    m_server.send(QuoteTestServer::reply(request, body), request.connectionId);
}

// An unknown instrument gives back just the symbol and exchange that were asked for.
QJsonObject DemoQuoteFeed::StockDetail(const QString& exchange, const QString& code) const
{
    const Lock lock(*this);
    QJsonObject detail{{"symbol", code}, {"exchange", exchange}};
    // The client asks by market group and quote code ("HKEX", "0700"); the trade index has
    // Hong Kong codes in five digits.
    int index = m_index.value(exchange + QLatin1Char('|') + code, -1);
    // Padding turns "0700" into "00700"; a code that already has five characters or more stays as
    // it is, and the second look-up then finds nothing new.
    if (index < 0)
        index = m_index.value(exchange + QLatin1Char('|') + code.rightJustified(5, QLatin1Char('0')), -1);
    if (index < 0)
        return detail;
    const Instrument& instrument = m_instruments[index];
    detail.insert("name", instrument.name);
    DemoFundamentals::FillStockDetail(detail, instrument);
    // "1": no margin financing.
    detail.insert("loan_rate", index % 3 == 0 ? QStringLiteral("1") : QStringLiteral("0.6"));
    // Split by the same rule as the rate above, so that an instrument without financing shows none
    // in both fields.
    detail.insert("loan_percent", index % 3 == 0 ? QStringLiteral("--") : QStringLiteral("60%"));
    if (instrument.shortPool > 0)
        detail.insert("going_short", QJsonObject{{"available", QString::number(instrument.shortPool)}});
    return DemoStockHeader::CompleteDetail(detail, instrument);
}

// Wraps a handler for requests that name one instrument. It runs under the lock, gets -1 for an
// unknown instrument, and for a known one finds m_quotes and m_dayOf up to date. The handler is
// captured by value, because the server calls it long after this function has returned.
void DemoQuoteFeed::Answer(int msgId, const std::function<QList<QByteArray>(const QuoteRequest&, int)>& answer)
{
    m_server.setAnswer(msgId, [this, answer](const QuoteRequest& request) {
        const Lock lock(*this);
        const int index = Find(request.market(), request.instrument());
        // Whatever is asked of an instrument is of its day as far as it has gone.
        if (index >= 0)
            DayOf(index);
        return answer(request, index);
    });
}

// Unsubscribing is dealt with before the instrument is looked at, so it works for an unknown one
// too. An unknown instrument is never entered among the subscriptions; a request that neither
// subscribes nor unsubscribes just gets its snapshot.
QList<QByteArray> DemoQuoteFeed::AnswerDyna(const QuoteRequest& request)
{
    const Lock lock(*this);
    const int index = Find(request.market(), request.instrument());
    const QString key = SubscriptionKey(request);
    quote::ResponseDyna body;
    if (request.sub() == quote::SubOff) {
        m_subscriptions.remove(key);
        return {QuoteTestServer::reply(request, body)};
    }
    if (index >= 0) {
        FillDyna(*body.add_dynadata(), index);
        if (request.sub() == quote::SubOn)
            m_subscriptions.insert(key, request);
    }
    return {QuoteTestServer::reply(request, body)};
}

// The reply holds the day's minutes so far, while the pushes that follow carry only the current
// one. The subscription is entered under the same lock that the reply is made under, so no move
// falls between the two.
QList<QByteArray> DemoQuoteFeed::AnswerMin(const QuoteRequest& request)
{
    const Lock lock(*this);
    const int index = Find(request.market(), request.instrument());
    const QString key = SubscriptionKey(request);
    if (request.sub() == quote::SubOff) {
        m_minuteSubscriptions.remove(key);
        return {QuoteTestServer::reply(request, quote::ResponseMin())};
    }
    if (index < 0)
        return {QuoteTestServer::reply(request, quote::ResponseMin())};
    if (request.sub() == quote::SubOn)
        m_minuteSubscriptions.insert(key, request);
    return {QuoteTestServer::reply(request, DemoMinuteBody(DayOf(index)))};
}

// What the trade side needs to judge an order: last price, best bid and ask, and whether the
// instrument trades now. The key must match exactly, as no "DELAY_" is cut off here. If nothing is
// found, known is not set.
DemoQuoteFeed::Touch DemoQuoteFeed::TouchOf(const QString& exchangeOrMarket, const QString& code) const
{
    const Lock lock(*this);
    Touch touch;
    const int index = m_index.value(exchangeOrMarket + QLatin1Char('|') + code, -1);
    if (index < 0)
        return touch;
    const Instrument& instrument = m_instruments[index];
    const DemoBookLevels::Shown shown = ShownOf(index);
    touch.known = true;
    touch.last = shown.last;
    const qint64 now = m_clock.Now(instrument);
    const quote::TypeInstStatus status = DemoStockHeader::Status(instrument, now);
    const bool pre = status == quote::TypeInst_Trade_PreMarket;
    // The state alone is not enough in extended hours: the instrument counts as trading only once
    // its session has a minute.
    if (pre || status == quote::TypeInst_Trade_PostMarket)
        touch.trading = touch.extended = !ExtendedSessionOf(index, pre).isEmpty();
    else
        touch.trading = status == quote::TypeInst_Trade_Ing;
    const DemoBookLevels::Touch top = m_books.Top(shown);
    touch.bid = top.bid;
    touch.ask = top.ask;
    return touch;
}

// Hands the book the orders that now wait in it. Nothing has traded, so the instrument is marked
// as rebooked only: the next beat sends its snapshot and book again but no minute and no bar.
void DemoQuoteFeed::Waiting(const QString& exchangeOrMarket, const QString& code,
                            const QVector<DemoBookLevels::Waiting>& orders)
{
    const Lock lock(*this);
    const int index = m_index.value(exchangeOrMarket + QLatin1Char('|') + code, -1);
    if (index < 0)
        return;
    m_books.SetWaiting(index, orders);
    m_rebooked.insert(index);
}

// Before the day's first minute these are the minutes of the session before, as DayOf shows them.
// They are returned by value, since m_days may change as soon as the lock is released.
QList<DemoMinute> DemoQuoteFeed::TodayMinutes(int index) const
{
    const Lock lock(*this);
    if (index < 0 || index >= m_instruments.size())
        return {};
    return DayOf(index);
}

// Books a fill of the order book as a trade of the market, in whichever session runs now: extended
// hours first, then the regular session, then the closing auction. Outside of these the fill
// leaves no trace in the quotes. The given time counts for the closing auction alone; the other
// cases are stamped with the present moment.
void DemoQuoteFeed::Fill(const QString& exchangeOrMarket, const QString& code, double price, qint64 volume, qint64 at)
{
    const Lock lock(*this);
    const int index = m_index.value(exchangeOrMarket + QLatin1Char('|') + code, -1);
    if (index < 0 || volume <= 0 || !(price > 0))
        return;
    const Instrument& instrument = m_instruments[index];
    const qint64 now = m_clock.Now(instrument);
    const DemoMarketClock::Position position = DemoMarketClock::At(instrument, now);
    DayOf(index, position, now);
    for (const bool pre : {true, false}) {
        if (DemoPrePost::Runs(instrument, pre, now)) {
            // Read before the trade, because the book wants the price the trade moved away from.
            const double last = ShownOf(index).last;
            if (m_extendedHours.Trade(index, DayInstrument(index, position.tradingDay), pre, price, volume, now)) {
                m_books.Traded(index, instrument, last, price, volume);
                m_ticks.Trade(index, price, volume, now);
                m_extendedMoved.insert(qMakePair(index, pre));
            }
            // A running extended session settles the matter even when it did not take the trade,
            // so a fill in those hours never reaches the regular day.
            return;
        }
    }
    if (position.phase == DemoMarketClock::Phase::Trading) {
        Trade(index, position, price, volume, now);
        m_filled.insert(index);
        return;
    }
    // The closing auction fills after the last session, at its end: the day's last trade.
    const QList<QPair<qint64, qint64>> spans = DemoMarketClock::Spans(instrument, position.tradingDay);
    if (position.phase == DemoMarketClock::Phase::Closed && !spans.isEmpty() && at == spans.last().second
        && m_dayOf.value(index) == position.tradingDay) {
        // The fill goes into the last minute that has begun: with 390 minutes begun that is minute
        // 389. Without this the trade would depend on the minute the clock gives for a closed
        // market.
        DemoMarketClock::Position close = position;
        close.minute = position.begun - 1;
        Trade(index, close, price, volume, at);
        m_filled.insert(index);
    }
}

// Runs DayOf for the days already made, so that those which are over pass to the path without
// waiting for someone to ask. It goes through a copy of the keys, as DayOf may add or replace
// entries on the way.
void DemoQuoteFeed::Settle() const
{
    const Lock lock(*this);
    for (const int index : m_days.keys())
        DayOf(index);
}

// The lock is released between Move and Pushes, because receivers of Moved come back through Fill,
// Waiting and TouchOf, which take it themselves. A receiver connected directly has finished when
// emit returns, so Pushes sees its fills. The payloads are built under the lock and sent after it.
void DemoQuoteFeed::Tick()
{
    {
        const Lock lock(*this);
        Move();
    }
    // The waiting orders the moves came to fill now: their trades are pushed with this second's.
    emit Moved();
    QList<QPair<QuoteRequest, QByteArray>> pushes;
    {
        const Lock lock(*this);
        pushes = Pushes();
    }
    for (const auto& [request, payload] : pushes)
        m_server.send(payload, request.connectionId);
    // The fixture keeps every request for tests to inspect; a long demo run must not.
    m_server.clearRequests();
    m_server.framed().clearFrames();
}

void DemoQuoteFeed::Move()
{
    // Only the instruments someone asked for have a day; the others are made when asked.
    // The futures months follow their leads' moves of this second.
    // In the instruments' order, not the hash's (seeded anew by every process), so that one seed
    // makes one market.
    QList<int> made = m_days.keys();
    std::sort(made.begin(), made.end());
    // Keeps the index order within both groups: of 2, 5 and 7, where 5 follows 7, it makes 2, 7,
    // 5. A month placed before its lead would be quoted at the lead's price of the beat before.
    std::stable_partition(made.begin(), made.end(), [this](int i) { return LeadOf(i) < 0; });
    for (const int i : made) {
        const Instrument& instrument = m_instruments[i];
        const qint64 now = m_clock.Now(instrument);
        const DemoMarketClock::Position position = DemoMarketClock::At(instrument, now);
        // Runs ahead of the phase check on purpose: a closed market still has to roll over to its
        // next day and hand the old one to the path.
        DayOf(i, position, now);
        if (position.phase != DemoMarketClock::Phase::Trading)
            continue;
        // A sector moves with its constituents, after them.
        if (m_members.contains(i))
            continue;
        const Instrument traded = DayInstrument(i, position.tradingDay);
        const double last = m_quotes[i].last;
        const int lead = LeadOf(i);
        // A month is quoted at the price its lead's level gives and takes no random step of its
        // own. The others step from their last price, with the day's lower and upper limits as
        // bounds.
        const DemoBookLevels::Print print =
            lead >= 0 ? m_books.Quote(i, instrument, last,
                                      DemoFuturesMonths::PriceOf(instrument, m_instruments[lead], LeadLevel(lead, i, now),
                                                                 position.tradingDay))
                      : m_books.Move(i, instrument, last, DemoBookLevels::MoveSpread(instrument, last),
                                     DemoMinutes::LimitDown(traded), DemoMinutes::LimitUp(traded), m_random);
        // A quiet instrument lets most seconds pass without a trade, and its price stays; a
        // futures month is quoted at its lead's level every second.
        const double busy = DemoVolumes::DayLevel(instrument, position.tradingDay);
        const qint64 volume = DemoVolumes::Second(
            instrument, m_random, lead < 0 ? busy : busy * DemoFuturesMonths::MonthShare(instrument, position.tradingDay));
        // A month goes on without volume if its price has changed: Trade then moves the quote but
        // writes nothing to the tape.
        if (volume == 0 && (lead < 0 || print.price == last))
            continue;
        // Nobody trades at or through a waiting order's price before it: the crowd comes to it,
        // and the order fills first (DemoOrderBook::Match, on Moved).
        if (!m_books.Meet(i, instrument, last, print, false))
            Trade(i, position, print.price, volume, now, print.atAsk);
        // Marked also when a waiting order held the trade back, so the instrument's followers hear
        // of it either way.
        m_moved.insert(i);
    }
    MoveExtendedHours();
}

// Builds what this beat has to tell, without sending it. The sets of changes are taken and emptied
// in one step, so a change is told once, and whatever comes in after the lock is released waits
// for the next beat.
QList<QPair<QuoteRequest, QByteArray>> DemoQuoteFeed::Pushes()
{
    QList<QPair<QuoteRequest, QByteArray>> pushes;
    // What the moves and the order book's fills traded this second, and the books that changed.
    QSet<int> moved = std::exchange(m_moved, {});
    moved.unite(std::exchange(m_filled, {}));
    const QSet<QPair<int, bool>> extended = std::exchange(m_extendedMoved, {});
    QSet<int> rebooked = std::exchange(m_rebooked, {});
    // An extended-hours trade changes the snapshot and the book, but not the regular day's minutes
    // and bars. It therefore joins the rebooked instruments and not the moved ones.
    for (const auto& [index, pre] : extended)
        rebooked.insert(index);
    // Sectors are composed here and not in Move, because the orders filled on Moved have changed
    // their members' quotes in the meantime. It has to happen before the pushes are gathered,
    // since a composed sector counts as moved.
    for (auto it = m_members.constBegin(); it != m_members.constEnd(); ++it) {
        const Instrument& sector = m_instruments[it.key()];
        const qint64 now = m_clock.Now(sector);
        const DemoMarketClock::Position position = DemoMarketClock::At(sector, now);
        DayOf(it.key(), position, now);
        bool composed = false;
        if (position.phase == DemoMarketClock::Phase::Trading) {
            composed = Compose(it.key(), position, now);
        } else if (position.phase == DemoMarketClock::Phase::Closed && m_dayOf.value(it.key()) == position.tradingDay
                   && std::any_of(it->cbegin(), it->cend(), [&](const QPair<int, double>& member) {
                          return moved.contains(member.first);
                      })) {
            // A member's closing-auction fill: the day's last minute, at the close.
            const QList<QPair<qint64, qint64>> spans = DemoMarketClock::Spans(sector, position.tradingDay);
            DemoMarketClock::Position close = position;
            close.minute = position.begun - 1;
            composed = !spans.isEmpty() && Compose(it.key(), close, spans.last().second);
        }
        if (composed)
            moved.insert(it.key());
    }
    rebooked.unite(moved);
    // An instrument that is not found is -1, which is never in the set, so it is skipped like one
    // that did not move.
    const auto movedIndex = [&](const QuoteRequest& request) {
        const int index = Find(request.market(), request.instrument());
        return moved.contains(index) ? index : -1;
    };
    // Snapshots and books also when only their book changed.
    const auto rebookedIndex = [&](const QuoteRequest& request) {
        const int index = Find(request.market(), request.instrument());
        return rebooked.contains(index) ? index : -1;
    };
    for (const QuoteRequest& request : qAsConst(m_subscriptions)) {
        const int index = rebookedIndex(request);
        if (index < 0)
            continue;
        quote::ResponseDyna body;
        FillDyna(*body.add_dynadata(), index);
        // A push carries the id of the request that subscribed, which ties it to that request on
        // the client's side.
        pushes.append({request, QuoteTestServer::envelope(request.reqId, vexaproto::Msg_Quotation_RspDyna, &body)});
    }
    pushes += m_books.Pushes([&](const QuoteRequest& request) {
        const int index = rebookedIndex(request);
        return index >= 0 ? ShownOf(index) : DemoBookLevels::Shown();
    });
    // The current minute: a new minute starts a new point.
    for (const QuoteRequest& request : qAsConst(m_minuteSubscriptions)) {
        const int index = movedIndex(request);
        if (index < 0)
            continue;
        const quote::ResponseMin body = DemoMinuteBody({m_days.value(index).last()});
        pushes.append({request, QuoteTestServer::envelope(request.reqId, vexaproto::Msg_Quotation_RspMin, &body)});
    }
    // The callback both chooses and supplies: a null pointer passes a request over, otherwise it
    // gives the instrument and fills in its day for the bar to be made from.
    pushes += m_kLines.Pushes(
        [&](const QuoteRequest& request, QList<DemoMinute>& minutes) -> const Instrument* {
            const int index = movedIndex(request);
            if (index < 0)
                return nullptr;
            minutes = m_days.value(index);
            return &m_instruments[index];
        },
        m_clock);
    pushes += m_ticks.TakePushes();
    ExtendedPushes(pushes, extended);
    // A session that begins or ends is told to those who follow the state.
    for (auto it = m_statusSubscriptions.begin(); it != m_statusSubscriptions.end(); ++it) {
        const QuoteRequest& request = it->first;
        const int index = Find(request.market(), request.instrument());
        if (index < 0)
            continue;
        const quote::TypeInstStatus status =
            DemoStockHeader::Status(m_instruments[index], m_clock.Now(m_instruments[index]));
        if (int(status) == it->second)
            continue;
        // Remembered per subscription, so that each follower is told of a change once, whenever it
        // joined.
        it->second = int(status);
        quote::ResponseInstStatus body;
        body.add_inststatusdata()->set_statustype(status);
        pushes.append(
            {request, QuoteTestServer::envelope(request.reqId, vexaproto::Msg_Quotation_RspInstrumentStatus, &body)});
    }
    // So is a new day's previous close and open.
    for (auto it = m_statisticsSubscriptions.begin(); it != m_statisticsSubscriptions.end(); ++it) {
        const QuoteRequest& request = it->first;
        const int index = Find(request.market(), request.instrument());
        if (index < 0)
            continue;
        // Worked out on each beat, whether or not the instrument moved, since a new day can begin
        // without a trade.
        const quote::ResponseStatistics body = StatisticsOf(index);
        std::string told = body.SerializeAsString();
        if (told == it->second)
            continue;
        it->second = std::move(told);
        pushes.append(
            {request, QuoteTestServer::envelope(request.reqId, vexaproto::Msg_Quotation_RspStatistics, &body)});
    }
    return pushes;
}

// More than a look-up: asking may begin the session or carry it on to the present moment, and a
// session that has just begun makes the tape start anew. DayOf comes first because the quote's
// last price is handed to the session.
const QList<DemoMinute>& DemoQuoteFeed::ExtendedSessionOf(int index, bool pre) const
{
    // The sessions are of the clock's trading day, which the regular one may not have begun: the
    // pre-market opens at its previous close, the post-market at the day's last price.
    DayOf(index);
    const qint64 now = m_clock.Now(m_instruments[index]);
    const qint64 day = DemoMarketClock::TradingDay(m_instruments[index], now);
    bool made = false;
    const QList<DemoMinute>& session =
        m_extendedHours.SessionOf(index, DayInstrument(index, day), day, m_quotes[index].last, pre, now, &made);
    // A session that began joins the tape.
    if (made)
        m_ticks.Renew(index);
    return session;
}

// The price the book stands around. A running pre- or post-market counts only once it has a
// minute; until then the regular last price holds. The final flag tells the book which of the two
// it was given.
DemoBookLevels::Shown DemoQuoteFeed::ShownOf(int index) const
{
    DayOf(index);
    const Instrument& instrument = m_instruments[index];
    const qint64 now = m_clock.Now(instrument);
    for (const bool pre : {true, false}) {
        if (!DemoPrePost::Runs(instrument, pre, now))
            continue;
        const QList<DemoMinute>& session = ExtendedSessionOf(index, pre);
        if (!session.isEmpty())
            return {index, &instrument, session.last().price, true};
    }
    return {index, &instrument, m_quotes[index].last, false};
}

// The tape takes one of four shapes. Without extended hours it is the regular day alone. When the
// shown day is the clock's, it is pre-market, regular day and post-market. When only the
// pre-market has begun, it stands with two empty places after it. Before that, it is the whole of
// the day before.
DemoTicks::Sessions DemoQuoteFeed::TapeOf(int index) const
{
    // Copies: the extended sessions may make other instruments' days.
    const QList<DemoMinute> regular = DayOf(index);
    const qint64 shown = m_dayOf.value(index);
    const Instrument& instrument = m_instruments[index];
    if (!DemoPrePost::HasSessions(instrument))
        return {shown, {regular}};
    const qint64 today = DemoMarketClock::TradingDay(instrument, m_clock.Now(instrument));
    if (shown == today)
        return {today, {ExtendedSessionOf(index, true), regular, ExtendedSessionOf(index, false)}};
    // The pre-market begins the day's tape.
    const QList<DemoMinute> pre = ExtendedSessionOf(index, true);
    if (!pre.isEmpty())
        return {today, {pre, {}, {}}};
    // Before it, the day before's whole: its extended sessions as they traded, or as made up.
    const Instrument traded = DayInstrument(index, shown);
    const auto whole = [&](bool early) {
        if (const QList<DemoMinute>* kept = m_extendedHours.Kept(index, early, shown))
            return *kept;
        // The pre-market starts from the previous close and the post-market from the day's last
        // price, or from the previous close if the day has no minutes. The largest possible moment
        // as now makes the session come out whole.
        const double last = early || regular.isEmpty() ? traded.preClose : regular.last().price;
        return DemoPrePost::Minutes(traded, shown, last, early, std::numeric_limits<qint64>::max());
    };
    return {shown, {whole(true), regular, whole(false)}};
}

QList<QByteArray> DemoQuoteFeed::AnswerExtended(const QuoteRequest& request)
{
    const Lock lock(*this);
    // Four kinds of request share one map, so the message id joins the key. Without it, following
    // the minutes of an instrument would replace following its snapshot.
    const QString key = SubscriptionKey(request) + QLatin1Char('|') + QString::number(request.msgId);
    if (request.sub() == quote::SubOff) {
        m_extendedSubscriptions.remove(key);
        // The index -1 gives an empty body of the type that belongs to the request, minutes or
        // snapshot.
        return {QuoteTestServer::reply(request, *ExtendedBody(request, -1, false))};
    }
    const int index = Find(request.market(), request.instrument());
    if (index >= 0 && request.sub() == quote::SubOn)
        m_extendedSubscriptions.insert(key, request);
    return {QuoteTestServer::reply(request, *ExtendedBody(request, index, false))};
}

// Returns the common base type, because the request decides which of two messages is built. A
// reply holds the whole session, a push of minutes only the latest; a snapshot is the same in both
// cases.
std::unique_ptr<google::protobuf::Message> DemoQuoteFeed::ExtendedBody(const QuoteRequest& request, int index,
                                                                       bool push) const
{
    const bool pre = IsPreMarket(request);
    if (IsMinutes(request)) {
        auto body = std::make_unique<quote::ResponseMin>();
        if (index >= 0) {
            const QList<DemoMinute>& session = ExtendedSessionOf(index, pre);
            *body = DemoMinuteBody(push && !session.isEmpty() ? QList<DemoMinute>{session.last()} : session);
        }
        return body;
    }
    auto body = std::make_unique<quote::ResponseDyna>();
    // The session as far as it has gone, or how it ended.
    if (index >= 0) {
        const qint64 now = m_clock.Now(m_instruments[index]);
        *body = DemoPrePost::Snapshot(ExtendedSessionOf(index, pre),
                                      DemoMarketClock::TradingDay(m_instruments[index], now), now);
    }
    return body;
}

// Moves the sessions that someone subscribed to, together with those m_extendedHours lists as
// asked for. An instrument named by both, or by several clients, is in the set once and so moves
// once per beat.
void DemoQuoteFeed::MoveExtendedHours()
{
    // A session followed by someone trades from the moment it begins, as the regular one does.
    QSet<QPair<int, bool>> sessions;
    for (const QuoteRequest& request : qAsConst(m_extendedSubscriptions)) {
        const int index = Find(request.market(), request.instrument());
        if (index >= 0)
            sessions.insert(qMakePair(index, IsPreMarket(request)));
    }
    for (const QPair<int, bool>& asked : m_extendedHours.Asked())
        sessions.insert(asked);
    QList<QPair<int, bool>> ordered = sessions.values();
    // A set's order may differ from run to run, and the sessions draw from one generator, so an
    // unsorted pass would give them different prices each time. Of one instrument the post-market
    // comes first, as false sorts before true.
    std::sort(ordered.begin(), ordered.end());
    for (const auto& [index, pre] : qAsConst(ordered)) {
        const Instrument& instrument = m_instruments[index];
        const qint64 now = m_clock.Now(instrument);
        if (!DemoPrePost::Runs(instrument, pre, now))
            continue;
        const QList<DemoMinute>& session = ExtendedSessionOf(index, pre);
        if (session.isEmpty())
            continue;
        const double last = session.last().price;
        const Instrument traded = DayInstrument(index, DemoMarketClock::TradingDay(instrument, now));
        const DemoBookLevels::Print print =
            m_books.Move(index, instrument, last, DemoPrePost::MoveSpread(instrument, pre, last),
                         DemoMinutes::LimitDown(traded), DemoMinutes::LimitUp(traded), m_extendedRandom);
        const qint64 volume = DemoPrePost::SecondVolume(instrument, pre, m_extendedRandom);
        // As in the regular session, a waiting order at or past the price fills first.
        if (m_books.Meet(index, instrument, last, print, true)) {
            m_extendedMoved.insert(qMakePair(index, pre));
            continue;
        }
        // A trade the session does not take is not shown to the book or the tape either, so the
        // three stay in step.
        if (!m_extendedHours.Trade(index, traded, pre, print.price, volume, now))
            continue;
        m_books.Traded(index, instrument, last, print.price, volume, print.atAsk);
        m_ticks.Trade(index, print.price, volume, now, TapeDirection(print.atAsk));
        m_extendedMoved.insert(qMakePair(index, pre));
    }
}

// The id of a push is taken to be the request's plus one, so this works only while the four
// extended messages are numbered in such pairs. An instrument is matched together with its
// session: a post-market trade does not wake those who follow the pre-market.
void DemoQuoteFeed::ExtendedPushes(QList<QPair<QuoteRequest, QByteArray>>& pushes,
                                   const QSet<QPair<int, bool>>& moved) const
{
    // The snapshot, and the current minute: a new minute starts a new point.
    for (const QuoteRequest& request : qAsConst(m_extendedSubscriptions)) {
        const int index = Find(request.market(), request.instrument());
        if (moved.contains(qMakePair(index, IsPreMarket(request))))
            pushes.append({request, QuoteTestServer::envelope(request.reqId, request.msgId + 1,
                                                              ExtendedBody(request, index, true).get())});
    }
}

// Answers as a list row does, so asking for a quote does not by itself store an ordinary
// instrument's day. An index out of range gives an empty quote.
DemoQuoteFeed::Quote DemoQuoteFeed::QuoteOf(int index) const
{
    const Lock lock(*this);
    if (index < 0 || index >= m_instruments.size())
        return {};
    return RowQuote(index);
}

// Writes one script variable per instrument that has a world index name, its fields joined by
// commas. The reader goes by position, so the order and number of the fields in the two layouts
// must stay as they are. The rate is in percent: 5050 after 5000 gives a change of 50 and a rate
// of 1.00.
QByteArray DemoQuoteFeed::WorldIndexText() const
{
    const Lock lock(*this);
    QByteArray text;
    for (int i = 0; i < m_instruments.size(); ++i) {
        const Instrument& instrument = m_instruments[i];
        if (instrument.worldIndex.isEmpty())
            continue;
        const QList<DemoMinute>& day = DayOf(i);
        const Quote& quote = m_quotes[i];
        const double preClose = PreCloseOf(i);
        // Before the first minute there is no open yet, and the last price takes its place so that
        // the field is not left empty.
        const double open = day.isEmpty() ? quote.last : day.first().open;
        const int d = instrument.decimals;
        const QString last = QString::number(quote.last, 'f', d);
        const QString change = QString::number(quote.last - preClose, 'f', d);
        const QString rate = QString::number((quote.last / preClose - 1) * 100, 'f', 2);
        QStringList fields;
        if (instrument.worldIndex.startsWith(QLatin1String("usr_"))) {
            // name, last, change rate, time, change, open, high, low
            fields << instrument.name << last << rate
                   << DemoMarketClock::Stamp(DemoMarketClock::ZoneOf(instrument), quote.time)
                   << change
                   << QString::number(open, 'f', d) << QString::number(quote.high, 'f', d)
                   << QString::number(quote.low, 'f', d);
        } else {
            // code, name, open, previous close, high, low, last, change, change rate
            fields << instrument.code.mid(1) << instrument.name << QString::number(open, 'f', d)
                   << QString::number(preClose, 'f', d) << QString::number(quote.high, 'f', d)
                   << QString::number(quote.low, 'f', d) << last << change << rate;
        }
        text += "var hq_str_" + instrument.worldIndex.toUtf8() + "=\"" + fields.join(QLatin1Char(',')).toUtf8() + "\";\n";
    }
    return text;
}

} // namespace KestDemo
