#pragma once

#include "DemoData.h"
#include "DemoMinutes.h"

#include <QList>

namespace quote {
class ResponseDyna;
}

namespace KestDemo {

// The minutes of the US instruments' pre-market (04:00 to 09:30) and post-market (16:00 to
// 20:00) sessions of a day, as the quote socket's pre- and post-market minute requests get
// them: the pre-market runs from the previous close to a price a little above the last price,
// the post-market from the last price to one a little below it (the prices the stock header's
// snapshots show while a session runs). Other instruments have none.
class DemoPrePost
{
public:
    static QList<DemoMinute> Minutes(const Instrument& instrument, qint64 tradingDay, double last, bool pre);
    // The session's snapshot as its minutes end: for the hours when the session does not run.
    static quote::ResponseDyna Snapshot(const Instrument& instrument, qint64 tradingDay, double last, bool pre);
};

} // namespace KestDemo
