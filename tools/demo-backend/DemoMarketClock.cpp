#include "DemoMarketClock.h"

#include "CMarketTime.h"

#include <cstdlib>
#include <optional>

namespace KestDemo {

namespace {

constexpr int kDayMinutes = 24 * 60;

// Minutes after midnight of an hhmm clock time (hours past 24 are of the next day); -1 for
// anything that is no clock time.
int ClockMinutes(int hhmm)
{
    const int hours = hhmm / 100;
    const int minutes = hhmm % 100;
    if (hhmm < 0 || minutes >= 60 || hours > 48)
        return -1;
    return hours * 60 + minutes;
}

// The moment `minutes` after the midnight of `date` on the zone's wall clock.
qint64 WallMoment(const QTimeZone& zone, const QDate& date, int minutes)
{
    const int days = minutes >= 0 ? minutes / kDayMinutes : -((-minutes + kDayMinutes - 1) / kDayMinutes);
    const int rest = minutes - days * kDayMinutes;
    return QDateTime(date.addDays(days), QTime(rest / 60, rest % 60), zone).toSecsSinceEpoch();
}

QDate NextTradingDate(QDate date)
{
    do
        date = date.addDays(1);
    while (!DemoMarketClock::IsTradingDate(date));
    return date;
}

QDate PreviousTradingDate(QDate date)
{
    do
        date = date.addDays(-1);
    while (!DemoMarketClock::IsTradingDate(date));
    return date;
}

} // namespace

QDate DemoMarketClock::TradingDateBefore(QDate date, int days)
{
    for (int i = 0; i < days; ++i)
        date = PreviousTradingDate(date);
    return date;
}

QList<DemoMarketClock::Session> DemoMarketClock::SessionsOf(const Instrument& instrument)
{
    // Minutes from the first session's midnight, each time after the one before.
    QList<QPair<int, int>> runs;
    int previous = 0;
    for (int i = 0; i + 1 < instrument.sessions.size(); i += 2) {
        int start = ClockMinutes(instrument.sessions[i]);
        int end = ClockMinutes(instrument.sessions[i + 1]);
        if (start < 0 || end < 0 || start % kDayMinutes == end % kDayMinutes)
            continue;
        if (!runs.isEmpty() && start < previous)
            start += (previous - start + kDayMinutes - 1) / kDayMinutes * kDayMinutes;
        if (end < start)
            end += (start - end + kDayMinutes - 1) / kDayMinutes * kDayMinutes;
        runs << qMakePair(start, end);
        previous = end;
    }
    QList<Session> sessions;
    if (runs.isEmpty())
        return sessions;
    // The day ends with its last session; a day holds at most 24 hours of sessions.
    const int last = runs.last().second;
    const int shift = (last - 1) / kDayMinutes * kDayMinutes;
    for (const auto& [start, end] : runs)
        if (start >= last - kDayMinutes)
            sessions << Session{(start - shift) * 60, (end - shift) * 60};
    return sessions;
}

QList<int> DemoMarketClock::Durations(const Instrument& instrument)
{
    QList<int> durations;
    for (const Session& session : SessionsOf(instrument)) {
        const int start = (session.start / 60 + kDayMinutes) % kDayMinutes;
        const int end = start + (session.end - session.start) / 60;
        durations << start / 60 * 100 + start % 60 << end / 60 * 100 + end % 60;
    }
    return durations;
}

QList<QPair<qint64, qint64>> DemoMarketClock::Spans(const Instrument& instrument, qint64 tradingDay)
{
    const QTimeZone zone = ZoneOf(instrument);
    const QDate date = DateOf(instrument, tradingDay);
    QList<QPair<qint64, qint64>> spans;
    for (const Session& session : SessionsOf(instrument)) {
        // A night session runs on the evening of the trading day before.
        const QDate base = session.start < 0 ? PreviousTradingDate(date).addDays(1) : date;
        spans << qMakePair(WallMoment(zone, base, session.start / 60), WallMoment(zone, base, session.end / 60));
    }
    return spans;
}

QList<qint64> DemoMarketClock::MinuteTimes(const Instrument& instrument, qint64 tradingDay)
{
    QList<qint64> times;
    for (const auto& [start, end] : Spans(instrument, tradingDay))
        for (qint64 t = start; t < end; t += 60)
            times << t;
    return times;
}

bool DemoMarketClock::TradesOn(const Instrument& instrument, qint64 now)
{
    return IsTradingDate(DateOf(instrument, now));
}

qint64 DemoMarketClock::TradingDay(const Instrument& instrument, qint64 now)
{
    const QDate date = DateOf(instrument, now);
    const QDate latest = IsTradingDate(date) ? date : PreviousTradingDate(date);
    // The next trading day begins with its night session, on the evening before it.
    const QList<Session> sessions = SessionsOf(instrument);
    if (!sessions.isEmpty() && sessions.first().start < 0) {
        const QDate next = NextTradingDate(latest);
        const qint64 midnight = Midnight(instrument, next);
        if (Spans(instrument, midnight).first().first <= now)
            return midnight;
    }
    return Midnight(instrument, latest);
}

qint64 DemoMarketClock::TradingDaysBefore(const Instrument& instrument, qint64 tradingDay, int days)
{
    QDate date = DateOf(instrument, tradingDay);
    for (int k = 0; k < days; ++k)
        date = PreviousTradingDate(date);
    for (int k = 0; k > days; --k)
        date = NextTradingDate(date);
    return Midnight(instrument, date);
}

DemoMarketClock::Position DemoMarketClock::At(const Instrument& instrument, qint64 now)
{
    Position position;
    position.tradingDay = TradingDay(instrument, now);
    const QList<QPair<qint64, qint64>> spans = Spans(instrument, position.tradingDay);
    if (spans.isEmpty())
        return position;
    int between = -1; // the session that ended last before `now`, while another is to come
    for (int k = 0; k < spans.size(); ++k) {
        const auto& [start, end] = spans[k];
        if (now >= end) {
            position.begun += int((end - start + 59) / 60);
            between = k;
        } else {
            if (now >= start) {
                position.minute = position.begun + int((now - start) / 60);
                position.begun = position.minute + 1;
            }
            break;
        }
    }
    if (position.minute >= 0)
        position.phase = Phase::Trading;
    else if (now < spans.first().first)
        position.phase = Phase::BeforeOpen;
    else if (now >= spans.last().second)
        position.phase = Phase::Closed;
    else // after a night session the day's own sessions are still to open
        position.phase = SessionsOf(instrument)[between].start < 0 ? Phase::BeforeOpen : Phase::Break;
    return position;
}

namespace {

constexpr qint64 kEpochJulianDay = 2440588; // 1970-01-01
constexpr qint64 kFarMoment = qint64(1) << 50; // beyond it Qt's own arithmetic takes over

// The zone's fixed offset from UTC in seconds, or none for a zone that keeps summer time. A
// fixed zone's dates are plain arithmetic, which a year of days for every row of a list asks for.
std::optional<qint64> FixedOffsetOf(const Instrument& instrument)
{
    if (CMarketTime::ZoneOf(instrument.exchange) == CMarketTime::Zone::NewYork)
        return std::nullopt;
    return qint64(instrument.timezone) * 3600;
}

} // namespace

qint64 DemoMarketClock::Midnight(const Instrument& instrument, const QDate& date)
{
    if (const auto offset = FixedOffsetOf(instrument); offset && date.isValid())
        return (date.toJulianDay() - kEpochJulianDay) * 86400 - *offset;
    return QDateTime(date, QTime(0, 0), ZoneOf(instrument)).toSecsSinceEpoch();
}

QDate DemoMarketClock::DateOf(const Instrument& instrument, qint64 moment)
{
    if (const auto offset = FixedOffsetOf(instrument); offset && std::abs(moment) < kFarMoment) {
        const qint64 local = moment + *offset;
        return QDate::fromJulianDay(local / 86400 - (local % 86400 < 0 ? 1 : 0) + kEpochJulianDay);
    }
    return QDateTime::fromSecsSinceEpoch(moment, ZoneOf(instrument)).date();
}

QTimeZone DemoMarketClock::ZoneOf(const Instrument& instrument)
{
    if (CMarketTime::ZoneOf(instrument.exchange) == CMarketTime::Zone::NewYork)
        return CMarketTime::TimeZone(CMarketTime::Zone::NewYork);
    return QTimeZone(instrument.timezone * 3600);
}

QTimeZone DemoMarketClock::ZoneOf(const QString& exchangeOrMarket)
{
    return CMarketTime::TimeZone(CMarketTime::ZoneOf(exchangeOrMarket));
}

QTimeZone DemoMarketClock::Brokerage()
{
    return CMarketTime::TimeZone(CMarketTime::Zone::China);
}

QDateTime DemoMarketClock::BrokerageNow()
{
    return QDateTime::currentDateTimeUtc().toTimeZone(Brokerage());
}

QString DemoMarketClock::Stamp(const QTimeZone& zone, qint64 now)
{
    return QDateTime::fromSecsSinceEpoch(now, zone).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

} // namespace KestDemo
