#pragma once

#include "DemoData.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QTimeZone>

namespace KestDemo {

// The clocks of the demo's markets: an instrument's sessions, trading days and time stamps run
// in its exchange's own zone, so that the demo looks the same on any machine. The US exchanges
// keep New York time with its summer time; the others the fixed offset of their "timezone" in
// instruments.json. The brokerage (account pages, records without an instrument) keeps Hong
// Kong time.
//
// Monday to Friday are trading days. A trading day's sessions are the instrument's clock times
// (hhmm) in trading order; a time earlier than the one before it lies on the next calendar
// day, and the trading day is the calendar day its last session ends on. A session that
// begins the evening before (a futures night session, 17:15 to 03:00) therefore belongs to the
// next trading day, and runs on the evening of the trading day before it (a Friday evening for
// a Monday), as the exchange counts it. A trading day holds the moments from its first session
// (or its midnight, whichever is earlier) until the next trading day's; a weekend belongs to
// the Friday before unless a night session of Monday has begun.
class DemoMarketClock
{
public:
    // Where an instrument's day stands at `now`: before its first session (or between a night
    // session and the day's own sessions), in a session, between two sessions of the day, or
    // after its last one.
    enum class Phase { BeforeOpen, Trading, Break, Closed };

    // One session of a trading day: [start, end) in seconds after the trading day's midnight;
    // a night session begins before 0.
    struct Session
    {
        int start = 0;
        int end = 0;
    };

    // Where an instrument stands at a moment.
    struct Position
    {
        qint64 tradingDay = 0; // its midnight
        Phase phase = Phase::Closed;
        int minute = -1; // the index of the trading minute that holds the moment, or -1
        int begun = 0;   // the trading minutes begun so far
    };

    static Position At(const Instrument& instrument, qint64 now);
    static Phase PhaseAt(const Instrument& instrument, qint64 now) { return At(instrument, now).phase; }
    static int MinutesBegun(const Instrument& instrument, qint64 now) { return At(instrument, now).begun; }
    // Whether the calendar day that holds `now` is a trading day (Monday to Friday).
    static bool TradesOn(const Instrument& instrument, qint64 now);

    // The sessions of a trading day, in order (none for a list that names none).
    static QList<Session> SessionsOf(const Instrument& instrument);
    // The sessions as the static data's trading periods: hhmm pairs in trading order, an end
    // after midnight written past 2400 (17:15 to 03:00 is 1715, 2700).
    static QList<int> Durations(const Instrument& instrument);
    // The sessions of one trading day as moments [start, end).
    static QList<QPair<qint64, qint64>> Spans(const Instrument& instrument, qint64 tradingDay);
    // The start of every trading minute of a trading day, as moments.
    static QList<qint64> MinuteTimes(const Instrument& instrument, qint64 tradingDay);

    static QTimeZone ZoneOf(const Instrument& instrument);
    // The zone of a quote exchange or trade market ("NASDAQ", "HKSE", "US" …) without its
    // instrument: New York for the US, UTC+8 for the others.
    static QTimeZone ZoneOf(const QString& exchangeOrMarket);
    static QTimeZone Brokerage();
    // Now on the brokerage's clock.
    static QDateTime BrokerageNow();

    // The trading day that holds `now` (its midnight, seconds since 1970).
    static qint64 TradingDay(const Instrument& instrument, qint64 now);
    // The trading day `days` trading days before (or, with a negative count, after) the one
    // that starts at `tradingDay`.
    static qint64 TradingDaysBefore(const Instrument& instrument, qint64 tradingDay, int days);
    // The market's midnight of a date, and the date that holds a moment.
    static qint64 Midnight(const Instrument& instrument, const QDate& date);
    static QDate DateOf(const Instrument& instrument, qint64 moment);
    static bool IsTradingDate(const QDate& date) { return date.dayOfWeek() <= 5; }
    // The trading date `days` trading dates before date, which need not trade itself.
    static QDate TradingDateBefore(QDate date, int days);
    // `now` on the zone's wall clock as the back end writes times: "yyyy-MM-dd hh:mm:ss".
    static QString Stamp(const QTimeZone& zone, qint64 now);
};

} // namespace KestDemo
