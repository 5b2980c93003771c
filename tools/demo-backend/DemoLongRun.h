#pragma once

#include <QtGlobal>

namespace KestDemo {

// How a made-up market wanders over months and years, the same on every call for the same
// seed and day (days since 1970). Prices wander as a listed stock's do: swings at every scale
// from days to a decade laid over each other, with a drift of their own, so that weekly,
// monthly and yearly bars show no regular wave. Trading is busier in some months and years
// than in others.
class DemoLongRun
{
public:
    // The log of the price level at a day; only differences between days matter.
    static double PriceLevel(quint64 seed, qint64 day);
    // How busy trading is at a day against the usual: a factor of about 0.4 to 2.5.
    static double VolumeLevel(quint64 seed, qint64 day);

    // A smooth random curve through one value in [-1, 1] every `length` days.
    static double Swing(quint64 seed, double day, double length);

    // The day (since 1970) of a trading day's start, whatever its exchange's zone.
    static qint64 DayNumber(qint64 tradingDay);
};

} // namespace KestDemo
