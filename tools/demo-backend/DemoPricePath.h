#pragma once

#include "DemoClock.h"
#include "DemoData.h"
#include "DemoFuturesMonths.h"
#include "DemoMinutes.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QMutex>

#include <optional>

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

// The one price path of every instrument: each trading day's minutes, from which its day bar,
// its ticks, its history minutes and every longer bar are made, so that whatever reply shows an
// earlier day shows the same day, whenever it is asked. Days are made up but the same on every
// run. The days before the demo's start wander as a market's do (DemoLongRun) and end at the
// data file's previous close on the trading day before the start; such a day opens near the
// close before it, and its minutes walk from its open to its close within ±10 % of the close
// before, on the price grid. From the start on a day opens at the data file's open (the start
// day) or near the close before it and walks freely within that band; a day the quote feed
// traded live is kept as it traded (Keep), so that the day shown live is the earlier day
// afterwards and the next day's previous close is its close. A futures month's day that was not
// traded live is made of its lead's day (DemoFuturesMonths).
//
// Prices are as traded: before each later corporate action (dividends.json, dated in weeks
// before the week of the start) higher by it, as a dividend or a split left them. Adjusted
// terms (today's, or every bar brought back over all actions) are computed from them.
//
// `now` is the moment on the instrument's clock; "today" is its trading day then. Thread-safe.
class DemoPricePath
{
public:
    // The terms a bar is served in: as traded ("KLINE"), in today's terms ("KLINEB"), brought
    // back over every action ("KLINEA"), or as traded but in today's shares (splits undone).
    enum class Terms { AsTraded, Today, AllActions, TodaysShares };

    // The demo starts at the present moment of `start`; without it an instrument's start is the
    // trading day of the first moment it is asked about.
    // `instruments` names the leads the futures months follow (DemoFuturesMonths); without
    // them every instrument walks on its own.
    explicit DemoPricePath(const QJsonObject& dividends = QJsonObject(),
                           const std::optional<DemoClock>& start = std::nullopt,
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

    // The instrument as it trades on `tradingDay`: its `preClose` is the close before that day,
    // its `open` the day's opening price, the start's the data file's.
    Instrument DayOf(const Instrument& instrument, qint64 tradingDay) const;
    // A day from the start on as the quote feed traded it, now over: its minutes so far, the rest
    // of its sessions standing at its last price. It is that day from now on.
    void Keep(const Instrument& instrument, qint64 tradingDay, QList<DemoMinute> minutes);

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
    // What is known of an instrument.
    struct Known
    {
        qint64 start = 0;     // the trading day the demo started on
        qint64 reference = 0; // the trading day before it, which closes at the previous close
        qint64 today = -1;
        qint64 checkedAt = -1; // the moment `today` was last found for: a year's bars ask at one
        QList<Action> actions; // latest first
        QHash<qint64, DemoBar> days;
        QHash<qint64, double> closes;               // of days from the start on
        QHash<qint64, QList<DemoMinute>> kept;      // days the quote feed traded
    };

    static qint64 ExDate(const Instrument& instrument, const Event& event, qint64 start);
    // The instrument's entry, made on first use (at `now`); the mutex is held.
    Known& KnownOf(const Instrument& instrument, qint64 now) const;
    // Today at `now`; the mutex is held.
    qint64 TodayOf(const Instrument& instrument, Known& known, qint64 now) const;
    // The close of a day before the start in today's terms, before the grid.
    static double TodaysClose(const Instrument& instrument, qint64 tradingDay, qint64 reference);
    // A price of a day in today's terms as it traded that day.
    static double AsTraded(const Known& known, qint64 tradingDay, double price);
    // The close of any day, and the close before a day in that day's terms; the mutex is held.
    double CloseOf(const Instrument& instrument, Known& known, qint64 tradingDay) const;
    double PreviousCloseOf(const Instrument& instrument, Known& known, qint64 tradingDay) const;
    Instrument DayOf(const Instrument& instrument, Known& known, qint64 tradingDay) const;
    // Walks a day's minutes: `times` stamps them, or without times only `each` sees them. Days
    // before the start are bridged to their close, later ones walk from their open, kept ones
    // are as they traded; the mutex is held.
    QList<DemoMinute> MakeMinutes(const Instrument& instrument, Known& known, qint64 tradingDay,
                                  const QList<qint64>* times, const DemoMinutes::Each& each = {}) const;
    // The minutes of a futures month that follows `lead`, made of the lead's day; the mutex is held.
    QList<DemoMinute> FollowedMinutes(const Instrument& contract, const Instrument& lead, qint64 tradingDay) const;

    QMap<QString, QList<Event>> m_events; // "EXCHANGE|CODE" → actions
    std::optional<DemoClock> m_start;
    const DemoFuturesMonths m_futures;
    mutable QMutex m_mutex;
    mutable QHash<QString, Known> m_known;
};

} // namespace KestDemo
