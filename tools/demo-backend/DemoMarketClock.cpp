#include "DemoMarketClock.h"

#include "DemoMinutes.h"

#include "CMarketTime.h"

namespace KestDemo {

bool DemoMarketClock::TradesOn(const Instrument& instrument, qint64 now)
{
    return QDateTime::fromSecsSinceEpoch(now, ZoneOf(instrument)).date().dayOfWeek() <= 5;
}

int DemoMarketClock::MinutesBegun(const Instrument& instrument, qint64 now)
{
    if (!TradesOn(instrument, now))
        return 0;
    const QList<int> starts = DemoMinutes::SessionMinutes(instrument);
    const int seconds = SecondsOfDay(instrument, now);
    int count = 0;
    while (count < starts.size() && starts[count] <= seconds)
        ++count;
    return count;
}

DemoMarketClock::Phase DemoMarketClock::PhaseAt(const Instrument& instrument, qint64 now)
{
    const int begun = MinutesBegun(instrument, now);
    if (!TradesOn(instrument, now))
        return Phase::Closed;
    if (begun == 0)
        return Phase::BeforeOpen;
    if (DemoMinutes::MinuteIndexAt(instrument, SecondsOfDay(instrument, now)) >= 0)
        return Phase::Trading;
    return begun < DemoMinutes::SessionMinutes(instrument).size() ? Phase::Break : Phase::Closed;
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

qint64 DemoMarketClock::TradingDay(const Instrument& instrument, qint64 now)
{
    const QTimeZone zone = ZoneOf(instrument);
    return QDateTime(QDateTime::fromSecsSinceEpoch(now, zone).date(), QTime(0, 0), zone).toSecsSinceEpoch();
}

qint64 DemoMarketClock::DaysBefore(const Instrument& instrument, qint64 tradingDay, int days)
{
    const QTimeZone zone = ZoneOf(instrument);
    const QDate date = QDateTime::fromSecsSinceEpoch(tradingDay, zone).date().addDays(-days);
    return QDateTime(date, QTime(0, 0), zone).toSecsSinceEpoch();
}

int DemoMarketClock::SecondsOfDay(const Instrument& instrument, qint64 now)
{
    return QDateTime::fromSecsSinceEpoch(now, ZoneOf(instrument)).time().msecsSinceStartOfDay() / 1000;
}

QString DemoMarketClock::Stamp(const QTimeZone& zone, qint64 now)
{
    return QDateTime::fromSecsSinceEpoch(now, zone).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

} // namespace KestDemo
