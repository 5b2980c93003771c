#pragma once

#include "DemoClock.h"
#include "DemoData.h"
#include "DemoMinutes.h"
#include "HttpTestServer.h"
#include "QuoteTestServer.h"

#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QTimeZone>

namespace quote {
class ResponseKline;
}

namespace KestDemo {

// One K-line bar of the demo: its trading day and start (seconds since 1970), prices and
// the volume and turnover it traded.
struct DemoBar
{
    qint64 tradingDay = 0;
    qint64 time = 0;
    double open = 0;
    double high = 0;
    double low = 0;
    double close = 0;
    qint64 volume = 0;
    double amount = 0;
};

// The demo's K-lines and corporate actions, made up but the same for the same day: an
// instrument's price path is a function of time that ends at its previous close on the last
// day before today, so every page and period agrees with every other. Days start at
// midnight where the instrument trades (New York for US instruments, UTC+8 for the
// others); Monday to Friday trade, today always does.
//
// Prices in the path are in today's terms (what service type "KLINEB" serves); the bars as
// traded ("KLINE") are higher before each later dividend and split, and "KLINEA" brings
// every bar back over all of them. dividends.json lists the actions, dated in weeks before
// the current one.
//
// It serves the quote socket's K-line subscriptions (today's bars, then the live bar on
// every move), the history service's pages of every period, the mainland's second history
// provider (its code table and K-line pages) and "GET /Rights/dividends".
class DemoKLines
{
public:
    static constexpr const char* kDividendsRoute = "GET /Rights/dividends";
    static constexpr const char* kCodeTableRoute = "POST /stockbase/queryInstCode";
    static constexpr const char* kSecondProviderRoute = "POST /hishq/queryHisKline";
    // The largest page the history services hand out.
    static constexpr int kLargestPage = 500;

    DemoKLines(const QList<Instrument>& instruments, const QJsonObject& dividends);

    // Today's bars of a quote-protocol period made of today's minutes so far: an intraday
    // period's bars of the minutes each holds, the day's bar of them all, a longer period's
    // bar of its earlier days' bars and today's. None before today's first trade (but a
    // longer period's bar of its earlier days).
    QList<DemoBar> Today(const Instrument& instrument, int period, const QList<DemoMinute>& minutes, qint64 now) const;
    // The bars of whole days before today whose stamp (trading day for day and longer
    // periods, else start) is not after `end`, newest first, at most `limit`.
    QList<DemoBar> Page(const Instrument& instrument, int period, const QString& serviceType, qint64 end, int limit,
                        qint64 now) const;
    // The corporate actions of an instrument as the rights service lists them.
    QJsonObject Dividends(const Instrument& instrument, qint64 now) const;

    // The quote socket's K-line answer: today's bars; a subscription is remembered (by
    // connection, market, code and period) for Pushes and dropped by its unsubscribe.
    QList<QByteArray> Answer(const KestTest::QuoteRequest& request, const Instrument* instrument,
                             const QList<DemoMinute>& minutes, qint64 now);
    // The live bar of every remembered subscription; `find` gives an instrument and its quote.
    QList<QPair<KestTest::QuoteRequest, QByteArray>> Pushes(
        const std::function<const Instrument*(const KestTest::QuoteRequest&, QList<DemoMinute>&)>& find,
        const DemoClock& clock) const;

    // The HTTP answers: a history request of a K-line service type ("GET /v1/http"), the
    // second provider's two calls, and the rights service's events.
    // `now`: on the clock of the instrument's exchange.
    KestTest::HttpReply HistoryReply(const QMap<QString, QString>& query, qint64 now) const;
    KestTest::HttpReply CodeTableReply() const;
    KestTest::HttpReply SecondProviderReply(const QByteArray& body, qint64 now) const;
    KestTest::HttpReply DividendsReply(const QMap<QString, QString>& query, qint64 now) const;

    static bool IsKLineServiceType(const QString& serviceType);
    static quote::ResponseKline Body(const QList<DemoBar>& bars);
    static QTimeZone ZoneOf(const Instrument& instrument);

private:
    struct Event
    {
        int weeksAgo = 0;
        int weekday = 5; // 1 Monday .. 7 Sunday
        QJsonObject fields;
    };

    const Instrument* Find(const QString& market, const QString& code) const;
    // The price path in today's terms at a time.
    double Path(const Instrument& instrument, qint64 time, qint64 now) const;
    // The bar of [start, end) on the path, stamped with `tradingDay`.
    DemoBar BarOf(const Instrument& instrument, qint64 tradingDay, qint64 start, qint64 end, int minutes,
                  qint64 now) const;
    // Prices of a bar before the actions after it (or all of them) as they traded.
    void Unadjust(const Instrument& instrument, DemoBar& bar, bool all, qint64 now) const;
    qint64 ExDate(const Instrument& instrument, const Event& event, qint64 now) const;
    // The day bars of the weekdays from `first` up to (not including) `end`.
    QList<DemoBar> GroupOf(const Instrument& instrument, const QDate& first, const QDate& end, qint64 now) const;
    // A bar followed by a later one as one bar.
    static void Join(DemoBar& group, const DemoBar& later);
    static int SessionMinutesOf(const Instrument& instrument);

    QList<Instrument> m_instruments;
    QMap<QString, QList<Event>> m_events; // "EXCHANGE|CODE" → actions
    QMap<QString, KestTest::QuoteRequest> m_subscriptions;
};

} // namespace KestDemo
