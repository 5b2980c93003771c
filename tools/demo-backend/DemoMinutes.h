#pragma once

#include "DemoData.h"

#include <QList>

namespace quote {
class ResponseMin;
}

namespace KestDemo {

// One minute of the demo's minute lines: its trading day and start (seconds since 1970),
// its last price, and the day's running volume and turnover at its end.
struct DemoMinute
{
    qint64 tradingDay = 0;
    qint64 time = 0;
    double price = 0;
    qint64 volume = 0;
    double amount = 0;
};

// The demo's minute lines, made up but the same on every call: a day's path is a random
// walk from its open to its close, seeded by the instrument and the day. Days start at the
// market's midnight and session clock times are read on the market's clock (DemoMarketClock),
// whatever the machine's zone. Every calendar day trades.
class DemoMinutes
{
public:
    // The start of every trading minute of a day, as seconds after midnight.
    static QList<int> SessionMinutes(const Instrument& instrument);
    // The index of the minute that holds `secondsOfDay`, or -1 outside the sessions.
    static int MinuteIndexAt(const Instrument& instrument, int secondsOfDay);

    // The first `count` minutes of the day, running from `open` to `close` at its last minute.
    static QList<DemoMinute> Day(const Instrument& instrument, qint64 tradingDay, int count, double open,
                                 double close);
    // The `days` trading days before `tradingDay`, oldest first, whole; the newest of them
    // closes at the previous close.
    static QList<DemoMinute> EarlierDays(const Instrument& instrument, qint64 tradingDay, int days);
};

// The minutes as the quote protocol's minute reply.
quote::ResponseMin DemoMinuteBody(const QList<DemoMinute>& minutes);

} // namespace KestDemo
