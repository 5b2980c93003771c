#pragma once

#include "DemoData.h"

#include <QString>

namespace KestDemo {

// The trading day an order belongs to and when it ends, as its exchange counts the days
// (DemoMarketClock): an order placed once the day's last session has ended belongs to the
// next trading day, so an evening's futures order belongs to the day whose night session it
// meets first; a day order ends at its day's close. A US order placed while the pre- or
// post-market runs trades in them as well, and its day ends with the post-market.
class DemoOrderDay
{
public:
    DemoOrderDay() = default;
    DemoOrderDay(const Instrument& instrument, qint64 placed, bool extended);

    // yyyy-MM-dd on the market's calendar.
    const QString& Date() const { return m_date; }
    // When a day order of it ends.
    qint64 Close() const { return m_close; }
    // Placed in time for the day's opening auction: before its no-cancellation period, a
    // quarter of an hour before the first session.
    bool ForOpeningAuction() const { return m_openingAuction; }
    // When an order of this day that ended at `ended` leaves today's orders: when the
    // trading day after its own (or after the one that holds `ended`, if later) begins.
    qint64 Leaves(const Instrument& instrument, qint64 ended) const;

private:
    qint64 m_tradingDay = 0; // its midnight
    QString m_date;
    qint64 m_close = 0;
    bool m_openingAuction = false;
};

} // namespace KestDemo
