#pragma once

#include "DemoData.h"

#include <QList>

namespace quote {
class ResponseMin;
}

namespace KestDemo {

// One minute of the demo's minute lines: its trading day and start (seconds since 1970),
// its last price, the day's running volume and turnover at its end, and the minute's own
// first, highest and lowest prices.
struct DemoMinute
{
    qint64 tradingDay = 0;
    qint64 time = 0;
    double price = 0;
    qint64 volume = 0;
    double amount = 0;
    double open = 0;
    double high = 0;
    double low = 0;
};

// The demo's minute lines, made up but the same on every call: a day's path is a random
// walk from its open to its close, seeded by the instrument and the day. Days start at the
// market's midnight and session clock times are read on the market's clock (DemoMarketClock),
// whatever the machine's zone. Every calendar day trades.
class DemoMinutes
{
public:
    // Lots a minute trades: made-up minutes draw from this range, and the live prices trade
    // about its middle in a minute of moves, so that history and live minutes look alike.
    static constexpr int kLeastLots = 300;
    static constexpr int kMostLots = 2100;

    // The start of every trading minute of a day, as seconds after midnight.
    static QList<int> SessionMinutes(const Instrument& instrument);
    // The index of the minute that holds `secondsOfDay`, or -1 outside the sessions.
    static int MinuteIndexAt(const Instrument& instrument, int secondsOfDay);

    // The first `count` minutes of the day, running from `open` to `close` at its last minute.
    static QList<DemoMinute> Day(const Instrument& instrument, qint64 tradingDay, int count, double open,
                                 double close);
    // The first `count` minutes of a day that opens at `open` and walks freely within
    // [floor, ceiling]: the same minutes for any count, so a day can be made as far as it
    // has gone and go on from there.
    static QList<DemoMinute> Walk(const Instrument& instrument, qint64 tradingDay, int count, double open,
                                  double floor, double ceiling);
    // Today's minutes begun by `now` as the demo makes them up, walking from the open
    // within the daily band; none before the first session.
    static QList<DemoMinute> MadeDay(const Instrument& instrument, qint64 now);
    // The daily price band: the previous close ±10 %, inside on the price grid.
    static double LimitUp(const Instrument& instrument);
    static double LimitDown(const Instrument& instrument);

    // The `days` trading days before `tradingDay`, oldest first, whole; the newest of them
    // closes at the previous close.
    static QList<DemoMinute> EarlierDays(const Instrument& instrument, qint64 tradingDay, int days);
};

// The minutes as the quote protocol's minute reply.
quote::ResponseMin DemoMinuteBody(const QList<DemoMinute>& minutes);

} // namespace KestDemo
