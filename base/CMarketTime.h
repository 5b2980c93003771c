#pragma once

#include "kestbase_export.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTimeZone>

// The clock of a market: every time shown for an instrument, and every date sent for it, is
// read in its market's own zone, never the machine's. Hong Kong, the mainland and their
// futures keep UTC+8; the US markets keep New York time with its summer time.
class KESTBASE_EXPORT CMarketTime
{
public:
    enum class Zone
    {
        China,   // Hong Kong, mainland and their futures: UTC+8 (no summer time since 1991)
        NewYork, // US exchanges
    };

    // The zone itself; without the zone database China falls back to a fixed UTC+8 and
    // New York to its standard time.
    static QTimeZone TimeZone(Zone zone);

    // The zone of a quote exchange ("NASDAQ", "USINDEX", "HKSE", "SH" …, also with the
    // "DELAY_" prefix), a market group ("US", "HKEX", "SHA" …) or a trade market code ("HK",
    // "US" …). Anything not American is China.
    static Zone ZoneOf(const QString& exchangeOrMarket);

    // A moment (seconds or milliseconds since the epoch, or a QDateTime) in the zone's
    // wall clock.
    static QDateTime FromSecsSinceEpoch(qint64 seconds, Zone zone);
    static QDateTime FromMSecsSinceEpoch(qint64 milliseconds, Zone zone);
    static QDateTime InZone(const QDateTime& moment, Zone zone);

    // Now, and today's date, in the zone.
    static QDateTime Now(Zone zone);
    static QDate Today(Zone zone);

    // A wall-clock date and time of the zone as a moment (e.g. a session's opening).
    static QDateTime At(const QDate& date, const QTime& time, Zone zone);
};
