/*
 * Converts between moments and the wall clock of a market. ZoneOf turns an exchange or market code
 * into one of two zones, and the converting functions take that zone and get its QTimeZone through
 * TimeZone. The two zone objects are built once on first use and kept in function-local statics,
 * so later conversions need no new lookup.
 */
#include "CMarketTime.h"

#include <QSet>

namespace {

const QTimeZone& ChinaZone()
{
    static const QTimeZone zone = [] {
        const QTimeZone named(QByteArrayLiteral("Asia/Shanghai"));
        return named.isValid() ? named : QTimeZone(8 * 3600);
    }();
    return zone;
}

const QTimeZone& NewYorkZone()
{
    static const QTimeZone zone = [] {
        const QTimeZone named(QByteArrayLiteral("America/New_York"));
        // The fixed offset, -18000 seconds, knows no summer time, so it matches only New York's
        // standard time.
        return named.isValid() ? named : QTimeZone(-5 * 3600);
    }();
    return zone;
}

} // namespace

QTimeZone CMarketTime::TimeZone(Zone zone)
{
    return zone == Zone::NewYork ? NewYorkZone() : ChinaZone();
}

CMarketTime::Zone CMarketTime::ZoneOf(const QString& exchangeOrMarket)
{
    // Quote exchanges of the US markets (indices and sectors included) and the market codes
    // that name them.
    static const QSet<QString> american = {
        QStringLiteral("US"),   QStringLiteral("NYSE"),     QStringLiteral("NASDAQ"),
        QStringLiteral("AMEX"), QStringLiteral("USSECTOR"), QStringLiteral("USINDEX"),
    };
    QString exchange = exchangeOrMarket.trimmed().toUpper();
    // Delayed quotes are asked as "DELAY_" + exchange; they keep the exchange's clock.
    if (exchange.startsWith(QLatin1String("DELAY_")))
        exchange.remove(0, 6);
    // Example: " delay_nasdaq " becomes "DELAY_NASDAQ", then "NASDAQ", which is in the set and
    // gives New York. Empty or unknown codes give China.
    return american.contains(exchange) ? Zone::NewYork : Zone::China;
}

QDateTime CMarketTime::FromSecsSinceEpoch(qint64 seconds, Zone zone)
{
    return QDateTime::fromSecsSinceEpoch(seconds, TimeZone(zone));
}

QDateTime CMarketTime::FromMSecsSinceEpoch(qint64 milliseconds, Zone zone)
{
    return QDateTime::fromMSecsSinceEpoch(milliseconds, TimeZone(zone));
}

QDateTime CMarketTime::InZone(const QDateTime& moment, Zone zone)
{
    return moment.toTimeZone(TimeZone(zone));
}

QDateTime CMarketTime::Now(Zone zone)
{
    return QDateTime::currentDateTimeUtc().toTimeZone(TimeZone(zone));
}

QDate CMarketTime::Today(Zone zone)
{
    return Now(zone).date();
}

QDateTime CMarketTime::At(const QDate& date, const QTime& time, Zone zone)
{
    return QDateTime(date, time, TimeZone(zone));
}
