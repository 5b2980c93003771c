/*
 * Shifts a time source by a fixed number of seconds per zone, one offset for New York and one for
 * everything else. The offsets are worked out once, when a clock is made, and each later reading
 * adds one of them to the source, so the clock runs on at the source's pace.
 */
#include "DemoClock.h"

#include "DemoMarketClock.h"

#include "CMarketTime.h"

namespace KestDemo {

namespace {

// The latest weekday of the zone at `clock`, as seconds since 1970.
qint64 LatestWeekdayAt(const QTime& clock, const QTimeZone& zone, qint64 now)
{
    QDate day = QDateTime::fromSecsSinceEpoch(now, zone).date();
    // Saturday is 6 and Sunday 7, so a Sunday steps back two days to Friday.
    while (day.dayOfWeek() > 5)
        day = day.addDays(-1);
    return QDateTime(day, clock, zone).toSecsSinceEpoch();
}

} // namespace

DemoClock::DemoClock(Source source)
    : m_source(std::move(source))
{
}

qint64 DemoClock::MachineNow()
{
    return QDateTime::currentSecsSinceEpoch();
}

DemoClock DemoClock::AtWallTime(const QTime& clock, Source source)
{
    DemoClock demo(std::move(source));
    // Read once, so that both offsets count from the same moment. On a Monday at 08:00 in Hong
    // Kong, a wall time of 10:00 gives an offset of +7200.
    const qint64 now = demo.m_source();
    demo.m_chinaOffset = LatestWeekdayAt(clock, DemoMarketClock::Brokerage(), now) - now;
    demo.m_newYorkOffset =
        LatestWeekdayAt(clock, CMarketTime::TimeZone(CMarketTime::Zone::NewYork), now) - now;
    return demo;
}

DemoClock DemoClock::From(const QDateTime& start, Source source)
{
    DemoClock demo(std::move(source));
    demo.m_chinaOffset = demo.m_newYorkOffset = start.toSecsSinceEpoch() - demo.m_source();
    return demo;
}

// On false the caller's clock is left as it was.
bool DemoClock::Parse(const QString& text, DemoClock* clock)
{
    const QTime time = QTime::fromString(text.trimmed(), QStringLiteral("hh:mm"));
    if (time.isValid()) {
        *clock = AtWallTime(time);
        return true;
    }
    const QDateTime moment = QDateTime::fromString(text.trimmed(), QStringLiteral("yyyy-MM-dd hh:mm"));
    if (!moment.isValid())
        return false;
    *clock = From(QDateTime(moment.date(), moment.time(), DemoMarketClock::Brokerage()));
    return true;
}

DemoClock DemoClock::Stopped() const
{
    DemoClock stopped(*this);
    // The capture reads the source now and returns that value ever after; the copied offsets still
    // apply on top.
    stopped.m_source = [now = m_source()] { return now; };
    return stopped;
}

qint64 DemoClock::Now(const QString& exchangeOrMarket) const
{
    const bool newYork = CMarketTime::ZoneOf(exchangeOrMarket) == CMarketTime::Zone::NewYork;
    return m_source() + (newYork ? m_newYorkOffset : m_chinaOffset);
}

qint64 DemoClock::Now() const
{
    return m_source() + m_chinaOffset;
}

} // namespace KestDemo
