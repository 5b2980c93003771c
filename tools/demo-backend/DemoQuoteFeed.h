#pragma once

#include "DemoBookLevels.h"
#include "DemoData.h"
#include "DemoFundamentals.h"
#include "DemoFuturesMonths.h"
#include "DemoKLines.h"
#include "DemoClock.h"
#include "DemoMarketClock.h"
#include "DemoMarketLists.h"
#include "DemoMinutes.h"
#include "DemoPrePost.h"
#include "DemoPricePath.h"
#include "DemoTicks.h"
#include "QuoteTestServer.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QThreadPool>
#include <QTimer>

#include <atomic>

#include <memory>
#include <optional>
#include <random>

namespace google::protobuf {
class Message;
}

namespace quote {
class Dyna;
class ResponseStatistics;
}

namespace KestDemo {

// The demo's quote socket: a loopback quote server that answers static data, daily
// statistics, snapshots, order books (ten levels for Hong Kong ones), trading states and
// the minutes of the demo instruments (also under the delayed feed's "DELAY_" exchanges),
// the market lists and the lists sorted by a column. Requests for instruments it does not
// know get an empty answer, never silence.
//
// One clock (the machine's, or the demo's own session clock) drives every market in its
// exchange's zone: an instrument's day is made, the first time it is asked for, of the
// minutes its sessions have begun so far, and from then on its price moves and trades only
// while a session runs, on its exchange's price grid (DemoPriceGrid), as its book's crowd
// trades at its best bid or ask (DemoBookLevels): never at or through the price of a
// customer's waiting order, which fills first (Moved, before the second's pushes). Until a market's day
// begins (its first session), every reply shows its last session. All days come from one
// price path (DemoPricePath): a day traded live is handed to it once the market's clock has
// passed it, so it stays that day, and the next day's previous close is its close. Each trade
// (the moves, and the order book's fills) goes into the current minute, the day's figures and
// the tick list (a US day's with its pre- and post-market's), so that snapshot, minutes, ticks
// and today's bars tell one story; a sector trades what its constituents trade, a closing
// auction's fill after the close too; every move
// pushes the subscribed snapshots, order books, minutes, bars and trades of that instrument,
// and a change of trading state or of the day's statistics pushes those. A second trades what
// the instrument's usual day holds (DemoVolumes); a futures month is quoted at its lead's level
// every second (DemoFuturesMonths). A sorted list is
// ranked off the socket's thread, a few rows at a time under the lock, so that the pushes go
// on while a long list is ranked.
class DemoQuoteFeed : public QObject
{
    Q_OBJECT

public:
    // A moving quote of one instrument.
    struct Quote
    {
        double last = 0;
        double high = 0;
        double low = 0;
        qint64 volume = 0;
        double amount = 0;
        qint64 ticks = 0;
        qint64 time = 0; // of the last trade
    };

    // What an order on an instrument meets now.
    struct Touch
    {
        bool known = false;
        // A session runs: a regular one, or the US pre- or post-market.
        bool trading = false;
        // The session that runs is the US pre- or post-market.
        bool extended = false;
        double last = 0; // the session's price (the extended hours' own in the pre- and post-market)
        double bid = 0;
        double ask = 0;
    };

    DemoQuoteFeed(const QList<Instrument>& instruments, quint32 seed, DemoClock clock = DemoClock(),
                  QObject* parent = nullptr);
    DemoQuoteFeed(const DemoMarketLists& lists, quint32 seed, DemoClock clock = DemoClock(), QObject* parent = nullptr);
    ~DemoQuoteFeed() override;

    quint16 port() const { return m_server.port(); }
    // Moves the prices every intervalMs.
    void Start(int intervalMs);

    // Moves the price of every instrument whose session runs by one random step and pushes
    // what changed.
    void Tick();
    // What the instrument's snapshot says now.
    Quote QuoteOf(int index) const;
    // By quote exchange and code, or by trade market and trade code ("HKEX|00700", "US|AAPL").
    Touch TouchOf(const QString& exchangeOrMarket, const QString& code) const;
    // The clocks of the markets, which every reply keeps.
    const DemoClock& clock() const { return m_clock; }

    const QList<Instrument>& instruments() const { return m_instruments; }

    // The world-index text (one "var hq_str_<line>=\"…\";" line per index that names a
    // world-index line), in UTF-8, with the current prices.
    QByteArray WorldIndexText() const;

    // The stock-detail reply data of an instrument (name, shares, earnings, dividend, P/E,
    // margin); an unknown one gets its symbol and exchange only.
    QJsonObject StockDetail(const QString& exchange, const QString& code) const;

    // Rounds a price to the instrument's decimals (shortest exact decimal on the wire).
    static double Round(double price, int decimals);

    // The minutes of the day the instrument shows, the last one at the current price: today's
    // up to the current minute, or before its first session the whole last session.
    QList<DemoMinute> TodayMinutes(int index) const;

    // An order filled at `price` at moment `at` (quote exchange or trade market and code, as
    // TouchOf): a trade of the session that runs, or, at the close of a day still shown, of
    // its last minute (the closing auction's); the next pushes show it.
    void Fill(const QString& exchangeOrMarket, const QString& code, double price, qint64 volume, qint64 at);
    // The waiting orders of an instrument (by quote exchange or trade market and code) that
    // stand in its book now: its book shows them, and no trade goes past them before they fill.
    void Waiting(const QString& exchangeOrMarket, const QString& code, const QVector<DemoBookLevels::Waiting>& orders);
    // Brings every instrument's day up to the clock, so that a day traded live that is over is
    // the price path's before anyone reads it there.
    void Settle() const;
    // The one price path of the feed's days, which the history service shares.
    std::shared_ptr<const DemoPricePath> path() const { return m_path; }

signals:
    // Prices moved: emitted within a Tick before its pushes, so that the waiting orders the
    // moves came to fill in the same second.
    void Moved();

private:
    // The instrument of a market (with or without "DELAY_") and code; -1 when unknown.
    int Find(const std::string& market, const std::string& code) const;
    QList<QByteArray> AnswerList(const KestTest::QuoteRequest& request);
    // Ranks the rows of a sorted list and sends the answer (on the ranking thread).
    void Rank(const KestTest::QuoteRequest& request, const QList<QPair<QString, QString>>& rows);
    // The value a sorted list orders by ("LastPrice", "Updown", "Volume" …): the figure the
    // row's own replies show now.
    double SortValue(const std::string& field, int index) const;
    // What a row's snapshot says now: the day it has traded, or, for a row nobody asked for
    // yet, its day made as far as it has gone, on from where it was made last (without
    // keeping its minutes: lists hold 20,000 rows).
    Quote RowQuote(int index) const;
    // The day an instrument shows at a position of its clock: today once it has begun, else
    // the last session.
    static qint64 ShownDay(const Instrument& instrument, const DemoMarketClock::Position& position);
    qint64 ShownDayOf(int index) const;
    // The instrument as it trades on a day (the day's previous close and open).
    Instrument DayInstrument(int index, qint64 tradingDay) const;
    // The previous close of the row's statistics: that of the day it shows.
    double PreCloseOf(int index) const;
    // The close of the year's eve in today's terms; 0 when there is none.
    double YearEveOf(int index) const;
    // How the constituents of a sector stand, by their snapshots.
    DemoFundamentals::Board BoardOf(int index) const;
    // The figures of a snapshot that lists and sectors compare: the change since the year
    // began, a sector's advancers and decliners.
    void FillListFigures(quote::Dyna& row, int index) const;
    QList<QByteArray> AnswerDyna(const KestTest::QuoteRequest& request);
    QList<QByteArray> AnswerMin(const KestTest::QuoteRequest& request);
    // The day the instrument shows as far as it has gone, made or begun anew when it has not
    // been made yet; a day traded live that the clock has passed goes to the price path. The
    // mutex is held.
    const QList<DemoMinute>& DayOf(int index) const;
    const QList<DemoMinute>& DayOf(int index, const DemoMarketClock::Position& position, qint64 now) const;
    // The day `shown` at `now` as it is made the first time it is asked for: its minutes and
    // the snapshot they set.
    QPair<QList<DemoMinute>, Quote> MakeDay(int index, qint64 shown, const DemoMarketClock::Position& position,
                                            qint64 now) const;
    // A sector's day (a composed one: see m_members) made of its constituents' minutes of the
    // day they show.
    QList<DemoMinute> ComposedDay(int index) const;
    // Brings a composed sector up to its constituents' trades of this second; true when it moved.
    bool Compose(int index, const DemoMarketClock::Position& position, qint64 now);
    // Today's minutes so far of futures month `index`, which follows `lead`.
    QList<DemoMinute> FollowedDay(int index, int lead, const DemoMarketClock::Position& position, qint64 now) const;
    // The instrument a futures month follows (DemoFuturesMonths), or -1.
    int LeadOf(int index) const;
    // Where futures month `contract`'s `tradingDay` starts from (the level its day before ended
    // on) and the opening price of its `lead` that day.
    QPair<double, double> LeadDay(int lead, int contract, qint64 tradingDay) const;
    // The level of `lead` that futures month `contract` trades on at `now`.
    double LeadLevel(int lead, int contract, qint64 now) const;
    // The snapshot of a day's minutes.
    static Quote QuoteOfMinutes(const QList<DemoMinute>& minutes, double preClose, qint64 now);
    // A trade at `price` in the minute of `position` (the running session's current one, or the
    // day's last at its close), at the ask or the bid as `atAsk` says or the book tells; the
    // mutex is held.
    void Trade(int index, const DemoMarketClock::Position& position, double price, qint64 volume, qint64 now,
               std::optional<bool> atAsk = std::nullopt);
    // A second of every market that trades: the crowd's moves (DemoBookLevels).
    void Move();
    // What this second's moves and fills push.
    QList<QPair<KestTest::QuoteRequest, QByteArray>> Pushes();
    // The day's statistics as the socket answers and pushes them.
    quote::ResponseStatistics StatisticsOf(int index) const;
    // The 52-week high and low of the daily bars (as traded, in today's shares) with today's;
    // the mutex is held.
    QPair<double, double> YearRange(int index) const;
    void FillDyna(quote::Dyna& row, int index) const;
    void Answer(int msgId, const std::function<QList<QByteArray>(const KestTest::QuoteRequest&, int)>& answer);

    // The US pre- and post-market: the session of an instrument as it trades (made as far as it
    // has gone when first asked for); the snapshot and minute answers, which a subscription
    // keeps for the pushes; each move of a running session pushes its snapshot and minute.
    const QList<DemoMinute>& ExtendedSessionOf(int index, bool pre) const;
    // How the instrument's book is shown and met: around the pre- or post-market's price while
    // one of them runs, else the regular session's.
    DemoBookLevels::Shown ShownOf(int index) const;
    // The sessions of the instrument's tape (DemoTicks): the day's so far, a US day's extended
    // ones with its regular one, or before the day begins the day before's.
    DemoTicks::Sessions TapeOf(int index) const;
    QList<QByteArray> AnswerExtended(const KestTest::QuoteRequest& request);
    // The reply body of a pre- or post-market snapshot or minute request of instrument
    // `index` (-1: unknown); a push carries the current minute alone.
    std::unique_ptr<google::protobuf::Message> ExtendedBody(const KestTest::QuoteRequest& request, int index,
                                                            bool push) const;
    void MoveExtendedHours();
    void ExtendedPushes(QList<QPair<KestTest::QuoteRequest, QByteArray>>& pushes,
                        const QSet<QPair<int, bool>>& moved) const;

    KestTest::QuoteTestServer m_server;
    const QList<Instrument> m_instruments;
    QHash<QString, int> m_index; // "EXCHANGE|CODE" → instrument
    const QMap<QString, QStringList> m_lists;
    const QMap<QString, QList<QPair<QString, QString>>> m_featured; // by sorted-list industry
    const DemoClock m_clock;
    // Days from the start on are the feed's; the path keeps those it traded.
    const std::shared_ptr<DemoPricePath> m_path;
    // Every use of the state but a ranking's takes it through Lock, which counts those waiting:
    // a ranking lets them go first.
    class Lock;
    mutable QMutex m_mutex;
    mutable std::atomic<int> m_waiting{0};
    mutable QList<Quote> m_quotes;
    // The shown day's minutes of the instruments asked for, by index, and the trading day they
    // are of; the days traded live not yet handed to the price path.
    mutable QHash<int, QList<DemoMinute>> m_days;
    mutable QHash<int, qint64> m_dayOf;
    mutable QSet<int> m_unkept;
    // Each instrument as it trades on the day it was last asked for.
    mutable QHash<int, QPair<qint64, Instrument>> m_dayInstruments;
    // The 52-week range of the instruments shown, with the trading day it was made on.
    mutable QHash<int, QPair<qint64, QPair<double, double>>> m_yearRanges;
    // Live state subscriptions and the state each was last told.
    QMap<QString, QPair<KestTest::QuoteRequest, int>> m_statusSubscriptions;
    // Live statistics subscriptions and the statistics each was last told.
    QMap<QString, QPair<KestTest::QuoteRequest, std::string>> m_statisticsSubscriptions;
    std::mt19937 m_random;
    // Live snapshot subscriptions: "connection|market|code" → the subscribing request.
    QMap<QString, KestTest::QuoteRequest> m_subscriptions;
    // Live minute subscriptions, keyed alike.
    QMap<QString, KestTest::QuoteRequest> m_minuteSubscriptions;
    DemoBookLevels m_books;
    // Today's K-lines and their live subscriptions.
    DemoKLines m_kLines;
    mutable DemoTicks m_ticks;
    // The instruments the order book's fills traded since the last pushes, those the moves
    // traded or moved the book of, those whose waiting orders changed, and the extended
    // sessions that moved.
    QSet<int> m_filled;
    QSet<int> m_moved;
    QSet<int> m_rebooked;
    QSet<QPair<int, bool>> m_extendedMoved;
    QTimer m_timer;

    // Sector code → its constituents (exchange, code).
    const QMap<QString, QList<QPair<QString, QString>>> m_constituents;
    // The sectors whose constituents are known, by index: each constituent with its weight. A
    // sector's level is the weighted sum of its constituents' prices (weighted by their shares,
    // scaled so that the data file's previous closes make the sector's), and it trades what they
    // trade, so that its change follows theirs and its volume and turnover are theirs.
    QHash<int, QList<QPair<int, double>>> m_members;
    // The close of the year's eve by instrument, with the year it is of.
    mutable QHash<int, QPair<int, double>> m_yearEves;
    // The rows nobody asked for yet as RowQuote made them: the day they show, walked as far as
    // whole minutes went (a day that is over is whole), and the snapshot at the last look.
    struct MadeRow
    {
        qint64 shownDay = -1;
        bool whole = false;
        DemoMinutes::Walker walker;
        Quote minutes; // of the whole minutes walked
        qint64 at = -1; // the moment of `quote`
        Quote quote;
    };
    mutable QHash<int, MadeRow> m_rows;
    mutable DemoPrePost m_extendedHours;
    // Live pre- and post-market subscriptions of snapshots and minutes, keyed by
    // "connection|market|code|request message".
    QMap<QString, KestTest::QuoteRequest> m_extendedSubscriptions;
    // The extended hours' own moves, apart from the regular session's.
    std::mt19937 m_extendedRandom;
    const DemoFuturesMonths m_futures;
    // Long lists are ranked here, one at a time.
    QThreadPool m_rankings;
    std::atomic<bool> m_stopping{false};
};

} // namespace KestDemo
