/*
 * Rounds, steps and randomly moves prices on the price grid of an exchange. A price is turned into
 * whole millionths, the band it falls in gives the step, and the result is turned back into a
 * double, so that grid comparisons are made on integers. The constructor picks the bands by
 * exchange, and the other functions find their step through TickOf.
 */
#include "DemoPriceGrid.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

namespace KestDemo {

namespace {

// Prices are compared in whole millionths, the finest step the data files can name.
constexpr double kUnits = 1e6;
constexpr qint64 kEndless = std::numeric_limits<qint64>::max();
constexpr qint64 kUnitSteps[] = {1000000, 100000, 10000, 1000, 100, 10, 1}; // by decimals

qint64 ToUnits(double price)
{
    if (!std::isfinite(price))
        return 0;
    // The bound keeps the product within 1e18, below the largest qint64 of about 9.2e18.
    return std::llround(qBound(-1e12, price, 1e12) * kUnits);
}

double FromUnits(qint64 units)
{
    return double(units) / kUnits;
}

} // namespace

DemoPriceGrid::DemoPriceGrid(const Instrument& instrument)
{
    // The spread table of the Hong Kong exchange (the client's order panels step by the same).
    static const Band kHongKong[] = {{250000, 1000},         {500000, 5000},        {10000000, 10000},
                                     {20000000, 20000},      {100000000, 50000},    {200000000, 100000},
                                     {500000000, 200000},    {1000000000, 500000},  {2000000000, 1000000},
                                     {5000000000, 2000000},  {kEndless, 5000000}};
    static const Band kUnitedStates[] = {{1000000, 1000}, {kEndless, 10000}};
    const QString& exchange = instrument.exchange;
    if (exchange == QLatin1String("HKSE")) {
        m_bands = kHongKong;
        m_count = int(std::size(kHongKong));
    } else if (exchange == QLatin1String("NYSE") || exchange == QLatin1String("NASDAQ")
               || exchange == QLatin1String("AMEX")) {
        m_bands = kUnitedStates;
        m_count = int(std::size(kUnitedStates));
    } else {
        // The mainland's 0.01 is its two decimals'.
        const bool mainland = exchange == QLatin1String("SH") || exchange == QLatin1String("SZ");
        // Decimals are held to 0 to 6, the indexes of kUnitSteps: 2 gives 10,000 millionths, a
        // step of 0.01.
        m_single = {kEndless, kUnitSteps[mainland ? 2 : qBound(0, instrument.decimals, 6)]};
        m_bands = &m_single;
        m_count = 1;
    }
}

// A price equal to a band's limit belongs to the next band: 200 on HKSE is 200,000,000 units,
// which is not below that limit, so its step is 0.2. The last band takes whatever is left without
// a comparison.
qint64 DemoPriceGrid::TickOf(qint64 units) const
{
    for (int i = 0; i + 1 < m_count; ++i)
        if (units < m_bands[i].below)
            return m_bands[i].tick;
    return m_bands[m_count - 1].tick;
}

qint64 DemoPriceGrid::FloorTo(qint64 units, qint64 tick)
{
    // Integer division cuts towards zero, so a negative price needs its own rounding down: -15
    // with a tick of 10 gives -((15 + 9) / 10) = -2 and so -20.
    const qint64 down = units >= 0 ? units / tick : -((-units + tick - 1) / tick);
    return down * tick;
}

qint64 DemoPriceGrid::FloorUnits(qint64 units) const
{
    return FloorTo(units, TickOf(units));
}

qint64 DemoPriceGrid::CeilUnits(qint64 units) const
{
    // Adding one step to the floor cannot jump over a band's limit, because each limit in the
    // tables is a multiple of the step below it. A changed table has to keep that.
    const qint64 floor = FloorUnits(units);
    return floor == units ? units : floor + TickOf(units);
}

double DemoPriceGrid::UpTick(double price) const
{
    return FromUnits(TickOf(ToUnits(price)));
}

double DemoPriceGrid::DownTick(double price) const
{
    return FromUnits(TickOf(ToUnits(price) - 1));
}

double DemoPriceGrid::Nearest(double price) const
{
    // Every minute of every day made goes through here: the band's step is looked up once.
    const qint64 units = ToUnits(price);
    const qint64 tick = TickOf(units);
    const qint64 floor = FloorTo(units, tick);
    const qint64 ceil = floor == units ? units : floor + tick;
    // A tie goes up: 200.1 on HKSE lies halfway between 200 and 200.2 and becomes 200.2.
    return FromUnits(units - floor < ceil - units ? floor : ceil);
}

double DemoPriceGrid::Floor(double price) const
{
    return FromUnits(FloorUnits(ToUnits(price)));
}

double DemoPriceGrid::Ceil(double price) const
{
    return FromUnits(CeilUnits(ToUnits(price)));
}

double DemoPriceGrid::Step(double price, int ticks) const
{
    qint64 units = ToUnits(price);
    // The step is looked up anew each time, as it changes at a band's limit: two steps up from
    // 199.9 on HKSE go to 200 and then to 200.2.
    for (; ticks > 0; --ticks)
        units += TickOf(units);
    for (; ticks < 0; ++ticks)
        units -= TickOf(units - 1);
    return FromUnits(units);
}

bool DemoPriceGrid::OnGrid(double price) const
{
    const qint64 units = ToUnits(price);
    return FloorUnits(units) == units;
}

double DemoPriceGrid::RandomMove(double last, double spread, double floor, double ceiling,
                                 std::mt19937& random) const
{
    std::uniform_real_distribution<double> move(-1.0, 1.0);
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    const double up = UpTick(last);
    const double down = DownTick(last);
    // A uniform move of up to spread either way has a variance of spread squared / 3, and a step
    // taken with probability odds has about odds times the step squared. A spread of 0.06 on a
    // step of 0.1 gives 0.0012 / 0.01 = 0.12: 6% up, 6% down, otherwise no move.
    const double odds = spread * spread / 3 / (up * down);
    double target = last + move(random) * spread;
    if (odds < 1) {
        const double draw = chance(random);
        target = draw < odds / 2 ? last + up : draw < odds ? last - down : last;
    }
    target = std::clamp(target, floor, ceiling);
    const double below = Floor(target);
    const double above = Ceil(target);
    // The nearer the target is to the upper price, the likelier it rounds up, so rounding does not
    // pull the average either way: a quarter of the way up rounds up in 25% of cases. floor and
    // ceiling have to lie on the grid, or this could step past them.
    return above > below && chance(random) * (above - below) < target - below ? above : below;
}

} // namespace KestDemo
