#include "DemoPriceGrid.h"

#include <QtGlobal>

#include <cmath>
#include <limits>

namespace KestDemo {

namespace {

// Prices are compared in whole millionths, the finest step the data files can name.
constexpr double kUnits = 1e6;
constexpr qint64 kEndless = std::numeric_limits<qint64>::max();

struct Band
{
    qint64 below; // the band holds the prices under this one (and at or above the band before)
    qint64 tick;
};

// The spread table of the Hong Kong exchange (the client's order panels step by the same).
const Band kHongKong[] = {{250000, 1000},       {500000, 5000},        {10000000, 10000},   {20000000, 20000},
                          {100000000, 50000},   {200000000, 100000},   {500000000, 200000}, {1000000000, 500000},
                          {2000000000, 1000000}, {5000000000, 2000000}, {kEndless, 5000000}};
const Band kUnitedStates[] = {{1000000, 1000}, {kEndless, 10000}};
const Band kMainland[] = {{kEndless, 10000}};

qint64 ToUnits(double price)
{
    if (!std::isfinite(price))
        return 0;
    return std::llround(qBound(-1e12, price, 1e12) * kUnits);
}

double FromUnits(qint64 units)
{
    return double(units) / kUnits;
}

// The tick of the band that holds `units`.
qint64 TickOf(const Instrument& instrument, qint64 units)
{
    const auto find = [units](const auto& bands) {
        for (const Band& band : bands)
            if (units < band.below)
                return band.tick;
        return bands[std::size(bands) - 1].tick;
    };
    const QString& exchange = instrument.exchange;
    if (exchange == QLatin1String("HKSE"))
        return find(kHongKong);
    if (exchange == QLatin1String("NYSE") || exchange == QLatin1String("NASDAQ") || exchange == QLatin1String("AMEX"))
        return find(kUnitedStates);
    if (exchange == QLatin1String("SH") || exchange == QLatin1String("SZ"))
        return find(kMainland);
    return std::llround(std::pow(10.0, 6 - qBound(0, instrument.decimals, 6)));
}

qint64 FloorUnits(const Instrument& instrument, qint64 units)
{
    const qint64 tick = TickOf(instrument, units);
    const qint64 down = units >= 0 ? units / tick : -((-units + tick - 1) / tick);
    return down * tick;
}

qint64 CeilUnits(const Instrument& instrument, qint64 units)
{
    const qint64 floor = FloorUnits(instrument, units);
    return floor == units ? units : floor + TickOf(instrument, units);
}

} // namespace

double DemoPriceGrid::UpTick(const Instrument& instrument, double price)
{
    return FromUnits(TickOf(instrument, ToUnits(price)));
}

double DemoPriceGrid::DownTick(const Instrument& instrument, double price)
{
    return FromUnits(TickOf(instrument, ToUnits(price) - 1));
}

double DemoPriceGrid::Nearest(const Instrument& instrument, double price)
{
    const qint64 units = ToUnits(price);
    const qint64 floor = FloorUnits(instrument, units);
    const qint64 ceil = CeilUnits(instrument, units);
    return FromUnits(units - floor < ceil - units ? floor : ceil);
}

double DemoPriceGrid::Floor(const Instrument& instrument, double price)
{
    return FromUnits(FloorUnits(instrument, ToUnits(price)));
}

double DemoPriceGrid::Ceil(const Instrument& instrument, double price)
{
    return FromUnits(CeilUnits(instrument, ToUnits(price)));
}

double DemoPriceGrid::Step(const Instrument& instrument, double price, int ticks)
{
    qint64 units = ToUnits(price);
    for (; ticks > 0; --ticks)
        units += TickOf(instrument, units);
    for (; ticks < 0; ++ticks)
        units -= TickOf(instrument, units - 1);
    return FromUnits(units);
}

bool DemoPriceGrid::OnGrid(const Instrument& instrument, double price)
{
    const qint64 units = ToUnits(price);
    return FloorUnits(instrument, units) == units;
}

} // namespace KestDemo
