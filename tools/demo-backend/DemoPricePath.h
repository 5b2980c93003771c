#pragma once

#include "DemoData.h"
#include "DemoFuturesMonths.h"
#include "DemoMinutes.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QMutex>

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

// The one price path of every instrument before today: each trading day's minutes, from which
// its day bar, its ticks, its history minutes and every longer bar are made, so that whatever
// reply shows an earlier day shows the same day. Days are made up but the same on every call:
// the closes wander as a market's do (DemoLongRun) and end at the data file's previous close
// on the trading day before today; a day opens near the close before it, and its minutes walk
// from its open to its close within ±10 % of the close before, on the price grid. A futures
// month is made of its lead's day instead (DemoFuturesMonths).
//
// Prices are as traded: before each later corporate action (dividends.json, dated in weeks
// before the current one) higher by it, as a dividend or a split left them. Adjusted terms
// (today's, or every bar brought back over all actions) are computed from them.
//
// `now` is the moment on the instrument's clock; "today" is its trading day then. Thread-safe.
class DemoPricePath
{
public:
    // The terms a bar is served in: as traded ("KLINE"), in today's terms ("KLINEB"), brought
    // back over every action ("KLINEA"), or as traded but in today's shares (splits undone).
    enum class Terms { AsTraded, Today, AllActions, TodaysShares };

    // `instruments` names the leads the futures months follow (DemoFuturesMonths); without
    // them every instrument walks on its own.
    explicit DemoPricePath(const QJsonObject& dividends = QJsonObject(),
                           const QList<Instrument>& instruments = QList<Instrument>());

    static Terms TermsOf(const QString& serviceType);

    // The minutes of a whole trading day before today; none for today or later.
    QList<DemoMinute> Minutes(const Instrument& instrument, qint64 tradingDay, qint64 now) const;
    // The day's bar: its minutes' first and last price, range, volume and turnover.
    DemoBar Day(const Instrument& instrument, qint64 tradingDay, qint64 now) const;
    // The close of the trading day before `tradingDay`, in that day's terms.
    double PreviousClose(const Instrument& instrument, qint64 tradingDay, qint64 now) const;
    // The minutes of the `days` trading days before `tradingDay` (and before today), oldest first.
    QList<DemoMinute> EarlierDays(const Instrument& instrument, qint64 tradingDay, int days, qint64 now) const;
    // A day's bar as traded in the given terms (prices in the instrument's decimals).
    void Adjust(const Instrument& instrument, DemoBar& bar, Terms terms, qint64 now) const;

    // The corporate actions of an instrument as the rights service lists them.
    QJsonObject Dividends(const Instrument& instrument, qint64 now) const;

private:
    struct Event
    {
        int weeksAgo = 0;
        int weekday = 5; // 1 Monday .. 7 Sunday
        QJsonObject fields;
    };
    // An action at its ex-date: a price before it, as traded, is price × factor + add of the
    // price after it.
    struct Action
    {
        qint64 exDate = 0;
        double factor = 1;
        double add = 0;
        bool split = false;
    };
    // What is known of an instrument for one today.
    struct Known
    {
        qint64 today = -1;
        qint64 checkedAt = -1; // the moment `today` was last found for: a year's bars ask at one
        qint64 reference = 0; // the trading day before today, which closes at the previous close
        QList<Action> actions; // latest first
        QHash<qint64, DemoBar> days;
    };

    static qint64 ExDate(const Instrument& instrument, const Event& event, qint64 today);
    // The instrument's entry for the today of `now`, made anew on a new day; the mutex is held.
    Known& KnownOf(const Instrument& instrument, qint64 now) const;
    // The close of a day in today's terms, before the grid.
    static double TodaysClose(const Instrument& instrument, qint64 tradingDay, qint64 reference);
    // A price of a day in today's terms as it traded that day.
    static double AsTraded(const Known& known, qint64 tradingDay, double price);
    // Walks a day's minutes: `times` stamps them, or without times only `each` sees them.
    QList<DemoMinute> MakeMinutes(const Instrument& instrument, const Known& known, qint64 tradingDay,
                                  const QList<qint64>* times, const DemoMinutes::Each& each = {}) const;

    // The minutes of a futures month that follows `lead` (the mutex is held).
    QList<DemoMinute> FollowedMinutes(const Instrument& contract, const Instrument& lead, qint64 tradingDay,
                                      const QList<qint64>& times, qint64 now) const;

    QMap<QString, QList<Event>> m_events; // "EXCHANGE|CODE" → actions
    const DemoFuturesMonths m_futures;
    mutable QMutex m_mutex;
    mutable QHash<QString, Known> m_known;
};

} // namespace KestDemo
