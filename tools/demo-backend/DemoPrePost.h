#pragma once

#include "DemoData.h"
#include "DemoMinutes.h"

#include <QList>

namespace quote {
class ResponseDyna;
}

namespace KestDemo {

// The minutes of the US instruments' pre-market (04:00 to 09:30) and post-market (16:00 to
// 20:00) sessions of a day that have begun by `now`, as the quote socket's pre- and
// post-market minute requests get them: the pre-market runs from the previous close to a
// price a little above it, the post-market from the day's last price to one a little below
// it. Other instruments have none.
class DemoPrePost
{
public:
    static QList<DemoMinute> Minutes(const Instrument& instrument, qint64 tradingDay, double last, bool pre,
                                     qint64 now);
    // The session's snapshot as far as its minutes have gone; empty before it begins.
    static quote::ResponseDyna Snapshot(const Instrument& instrument, qint64 tradingDay, double last, bool pre,
                                        qint64 now);
};

} // namespace KestDemo
