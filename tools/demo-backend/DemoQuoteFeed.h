#pragma once

#include "DemoBookLevels.h"
#include "DemoData.h"
#include "DemoKLines.h"
#include "DemoClock.h"
#include "DemoMarketLists.h"
#include "DemoMinutes.h"
#include "DemoTicks.h"
#include "QuoteTestServer.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QTimer>

#include <random>

namespace quote {
class Dyna;
}

namespace KestDemo {

// The demo's quote socket: a loopback quote server that answers static data, daily
// statistics, snapshots, order books (ten levels for Hong Kong ones), trading states and
// today's minutes of the demo instruments (also under the delayed feed's "DELAY_" exchanges),
// the market lists and the lists sorted by a column. Requests for instruments it does not
// know get an empty answer, never silence.
//
// One clock (the machine's, or the demo's own session clock) drives every market in its
// exchange's zone: an instrument's day is made, the first time it is asked for, of the
// minutes its sessions have begun so far, and from then on its price moves and trades only
// while a session runs, on its exchange's price grid (DemoPriceGrid). The days before come
// from the one price path (DemoPricePath), whose last one closes at the previous close. Each trade goes into the current minute, the day's figures and the
// tick list, so that snapshot, minutes, ticks and today's bars tell one story; every move
// pushes the subscribed snapshots, order books, minutes, bars and trades of that instrument,
// and a change of trading state pushes the state.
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

    // Today's minutes so far, the last one at the current price: none before the first
    // session, up to the current minute inside the sessions.
    QList<DemoMinute> TodayMinutes(int index) const;

signals:
    // Prices moved (emitted after the pushes of a Tick).
    void Moved();

private:
    // The instrument of a market (with or without "DELAY_") and code; -1 when unknown.
    int Find(const std::string& market, const std::string& code) const;
    QList<QByteArray> AnswerList(const KestTest::QuoteRequest& request);
    // The value a sorted list orders by ("LastPrice", "Updown", "Volume" …).
    double SortValue(const std::string& field, int index) const;
    QList<QByteArray> AnswerDyna(const KestTest::QuoteRequest& request);
    QList<QByteArray> AnswerMin(const KestTest::QuoteRequest& request);
    // The instrument's day as far as it has gone, made or begun anew when its trading day
    // has not been made yet; the mutex is held.
    const QList<DemoMinute>& DayOf(int index) const;
    const QList<DemoMinute>& DayOf(int index, qint64 tradingDay, qint64 now) const;
    // The minutes the tick list is made of: today's so far, else the whole trading day before.
    QList<DemoMinute> TickMinutes(int index) const;
    // The 52-week high and low of the daily bars (as traded, in today's shares) with today's;
    // the mutex is held.
    QPair<double, double> YearRange(int index) const;
    void FillDyna(quote::Dyna& row, int index) const;
    void Answer(int msgId, const std::function<QList<QByteArray>(const KestTest::QuoteRequest&, int)>& answer);

    KestTest::QuoteTestServer m_server;
    const QList<Instrument> m_instruments;
    QHash<QString, int> m_index; // "EXCHANGE|CODE" → instrument
    const QMap<QString, QStringList> m_lists;
    const QMap<QString, QList<QPair<QString, QString>>> m_featured; // by sorted-list industry
    const DemoClock m_clock;
    mutable QMutex m_mutex;
    mutable QList<Quote> m_quotes;
    // Today's minutes of the instruments asked for, by index, and the trading day they are of.
    mutable QHash<int, QList<DemoMinute>> m_days;
    mutable QHash<int, qint64> m_dayOf;
    // The 52-week range of the instruments shown, with the trading day it was made on.
    mutable QHash<int, QPair<qint64, QPair<double, double>>> m_yearRanges;
    // Live state subscriptions and the state each was last told.
    QMap<QString, QPair<KestTest::QuoteRequest, int>> m_statusSubscriptions;
    std::mt19937 m_random;
    // Live snapshot subscriptions: "connection|market|code" → the subscribing request.
    QMap<QString, KestTest::QuoteRequest> m_subscriptions;
    // Live minute subscriptions, keyed alike.
    QMap<QString, KestTest::QuoteRequest> m_minuteSubscriptions;
    DemoBookLevels m_books;
    // Today's K-lines and their live subscriptions.
    DemoKLines m_kLines;
    mutable DemoTicks m_ticks;
    QTimer m_timer;
};

} // namespace KestDemo
