#pragma once

#include "DemoData.h"

#include <QDateTime>
#include <QTimeZone>

namespace KestDemo {

// The clocks of the demo's markets: an instrument's sessions, trading days and time stamps run
// in its exchange's own zone, so that the demo looks the same on any machine. The US exchanges
// keep New York time with its summer time; the others the fixed offset of their "timezone" in
// instruments.json. The brokerage (account pages, records without an instrument) keeps Hong
// Kong time.
class DemoMarketClock
{
public:
    // Where an instrument's day stands at `now`: before its first session, in a session,
    // between two sessions, or after its last one (a weekend day trades nowhere).
    enum class Phase { BeforeOpen, Trading, Break, Closed };
    static Phase PhaseAt(const Instrument& instrument, qint64 now);
    // Whether a market trades on the day that holds `now` (Monday to Friday).
    static bool TradesOn(const Instrument& instrument, qint64 now);
    // The session minutes (starts, seconds after midnight) begun by `now` on its day; none
    // on a day without trading.
    static int MinutesBegun(const Instrument& instrument, qint64 now);

    static QTimeZone ZoneOf(const Instrument& instrument);
    // The zone of a quote exchange or trade market ("NASDAQ", "HKSE", "US" …) without its
    // instrument: New York for the US, UTC+8 for the others.
    static QTimeZone ZoneOf(const QString& exchangeOrMarket);
    static QTimeZone Brokerage();
    // Now on the brokerage's clock.
    static QDateTime BrokerageNow();

    // The start (midnight) of the market's day that holds `now` (seconds since 1970).
    static qint64 TradingDay(const Instrument& instrument, qint64 now);
    // The market's midnight `days` calendar days before the day that starts at `tradingDay`
    // (not a multiple of 24 hours across a change of summer time).
    static qint64 DaysBefore(const Instrument& instrument, qint64 tradingDay, int days);
    // Seconds since the market's midnight at `now`.
    static int SecondsOfDay(const Instrument& instrument, qint64 now);
    // `now` on the zone's wall clock as the back end writes times: "yyyy-MM-dd hh:mm:ss".
    static QString Stamp(const QTimeZone& zone, qint64 now);
};

} // namespace KestDemo
