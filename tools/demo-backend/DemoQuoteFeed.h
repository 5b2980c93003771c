#pragma once

#include "DemoBooks.h"
#include "DemoData.h"
#include "DemoMarketLists.h"
#include "DemoMinutes.h"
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

namespace KestDemo {

// The demo's quote socket: a loopback quote server that answers static data, daily
// statistics, snapshots, order books, trading states and today's minutes of the demo
// instruments (also under the delayed feed's "DELAY_" exchanges), the market lists and the
// lists sorted by a column, keeps the prices moving and pushes every subscribed snapshot,
// order book (DemoBooks) and the current minute on each move. Requests for instruments it does not know get an empty
// answer, never silence.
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
    };

    DemoQuoteFeed(const QList<Instrument>& instruments, quint32 seed, QObject* parent = nullptr);
    DemoQuoteFeed(const DemoMarketLists& lists, quint32 seed, QObject* parent = nullptr);
    ~DemoQuoteFeed() override;

    quint16 port() const { return m_server.port(); }
    // Moves the prices every intervalMs.
    void Start(int intervalMs);

    // Moves every price by one random step and pushes the new snapshots.
    void Tick();
    Quote QuoteOf(int index) const;
    const QList<Instrument>& instruments() const { return m_instruments; }

    // The world-index text (one "var hq_str_<line>=\"…\";" line per index that names a
    // world-index line), in UTF-8, with the current prices.
    QByteArray WorldIndexText() const;

    // The stock-detail reply data of an instrument (name, shares, earnings, dividend, P/E,
    // margin); an unknown one gets its symbol and exchange only.
    QJsonObject StockDetail(const QString& exchange, const QString& code) const;

    // Rounds a price to the instrument's decimals (shortest exact decimal on the wire).
    static double Round(double price, int decimals);

    // Today's minutes so far, the last one at the current price: up to the current minute
    // inside the sessions, the whole day outside them.
    QList<DemoMinute> TodayMinutes(int index) const;

private:
    // The instrument of a market (with or without "DELAY_") and code; -1 when unknown.
    int Find(const std::string& market, const std::string& code) const;
    QList<QByteArray> AnswerList(const KestTest::QuoteRequest& request);
    // The value a sorted list orders by ("LastPrice", "Updown", "Volume" …).
    double SortValue(const std::string& field, int index) const;
    QList<QByteArray> AnswerDyna(const KestTest::QuoteRequest& request);
    QList<QByteArray> AnswerMin(const KestTest::QuoteRequest& request);
    QList<DemoMinute> TodayMinutesLocked(int index) const;
    void Answer(int msgId, const std::function<QList<QByteArray>(const KestTest::QuoteRequest&, int)>& answer);

    KestTest::QuoteTestServer m_server;
    const QList<Instrument> m_instruments;
    QHash<QString, int> m_index; // "EXCHANGE|CODE" → instrument
    const QMap<QString, QStringList> m_lists;
    const QMap<QString, QList<QPair<QString, QString>>> m_featured; // by sorted-list industry
    mutable QMutex m_mutex;
    QList<Quote> m_quotes;
    std::mt19937 m_random;
    // Live snapshot subscriptions: "connection|market|code" → the subscribing request.
    QMap<QString, KestTest::QuoteRequest> m_subscriptions;
    // Live minute subscriptions, keyed alike.
    QMap<QString, KestTest::QuoteRequest> m_minuteSubscriptions;
    DemoBooks m_books;
    QTimer m_timer;
};

} // namespace KestDemo
