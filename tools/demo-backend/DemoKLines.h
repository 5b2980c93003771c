#pragma once

#include "DemoClock.h"
#include "DemoData.h"
#include "DemoMinutes.h"
#include "DemoPricePath.h"
#include "HttpTestServer.h"
#include "QuoteTestServer.h"

#include <QDate>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QTimeZone>

#include <memory>

namespace quote {
class ResponseKline;
}

namespace KestDemo {

// The demo's K-lines and corporate actions: every bar is made of the minutes of the one price
// path (DemoPricePath), so every page and period agrees with every other and with the history
// minutes and ticks of its days. An intraday bar holds the minutes from its session's start
// on, a day's bar its minutes, a longer period's bar the day bars of its trading days; only
// trading days have bars, each on its market's clock (New York for US instruments, UTC+8 for
// the others), the trading day of a night session being the day it counts for.
//
// The bars as traded ("KLINE") are higher before each later dividend and split, those in
// today's terms ("KLINEB") run on smoothly, and "KLINEA" brings every bar back over all of
// them. dividends.json lists the actions, dated in weeks before the current one.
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
    // Bars of a price path shared with others (the quote feed's, which keeps its live days).
    DemoKLines(const QList<Instrument>& instruments, std::shared_ptr<const DemoPricePath> path);

    // Today's bars of a quote-protocol period made of today's minutes so far: an intraday
    // period's bars of the minutes each holds, the day's bar of them all, a longer period's
    // bar of its earlier days' bars as traded and today's. None before today's first trade
    // (but a longer period's bar of its earlier days).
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

    // The price path the bars are made of.
    const DemoPricePath& path() const { return *m_path; }
    // By quote exchange ("NASDAQ") or, for the US, market ("US") and code; null when unknown.
    const Instrument* Find(const QString& market, const QString& code) const;

    static bool IsKLineServiceType(const QString& serviceType);
    static quote::ResponseKline Body(const QList<DemoBar>& bars);
    static QTimeZone ZoneOf(const Instrument& instrument);

private:
    // The trading days' bars from `first` up to (not including) `end`, in the given terms.
    QList<DemoBar> DaysOf(const Instrument& instrument, const QDate& first, const QDate& end,
                          DemoPricePath::Terms terms, qint64 now) const;
    // The bars of an intraday period made of one trading day's minutes.
    static QList<DemoBar> MinuteBars(const Instrument& instrument, int period, const QList<DemoMinute>& minutes);
    // A bar followed by a later one as one bar.
    static void Join(DemoBar& group, const DemoBar& later);

    QList<Instrument> m_instruments;
    QHash<QString, int> m_index; // "EXCHANGE|CODE" (and "US|CODE") → instrument
    std::shared_ptr<const DemoPricePath> m_path;
    QMap<QString, KestTest::QuoteRequest> m_subscriptions;
};

} // namespace KestDemo
