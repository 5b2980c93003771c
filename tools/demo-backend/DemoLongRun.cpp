#include "DemoLongRun.h"

#include "DemoMinutes.h"

#include <cmath>
#include <cstddef>

namespace KestDemo {

namespace {

// Lengths in days of the swings a price level is made of, and how far each reaches: a random
// walk's reach grows with the square root of the time, so long swings reach furthest.
struct Scale
{
    double length;
    double reach;
};
constexpr Scale kPriceScales[] = {{3, 0.013},   {8, 0.022},   {21, 0.036},  {55, 0.058},
                                  {144, 0.094}, {377, 0.15},  {987, 0.25},  {2584, 0.38}};
constexpr Scale kVolumeScales[] = {{15, 0.12}, {60, 0.2}, {250, 0.4}, {900, 0.4}};

double Draw(quint64 seed, qint64 knot)
{
    return 2 * DemoMinutes::UnitsOf(seed ^ quint64(knot) * 0x9e3779b97f4a7c15ULL)(0) - 1;
}

// The swings of every scale laid over each other, each scale its own curve.
template <std::size_t N>
double Layered(const Scale (&scales)[N], quint64 seed, quint64 salt, qint64 day)
{
    double level = 0;
    for (std::size_t k = 0; k < N; ++k)
        level += scales[k].reach * DemoLongRun::Swing(seed + salt * (k + 1), double(day), scales[k].length);
    return level;
}

} // namespace

qint64 DemoLongRun::DayNumber(qint64 tradingDay)
{
    // Trading days start at a midnight; a day's number is the same in any zone up to ±14 hours.
    return (tradingDay + 14 * 3600) / 86400;
}

double DemoLongRun::Swing(quint64 seed, double day, double length)
{
    const double at = day / length;
    const double knot = std::floor(at);
    const double t = at - knot;
    // Smooth steps between the knots' values: no kink at a knot.
    const double s = t * t * (3 - 2 * t);
    const double before = Draw(seed, qint64(knot));
    const double after = Draw(seed, qint64(knot) + 1);
    return before + (after - before) * s;
}

double DemoLongRun::PriceLevel(quint64 seed, qint64 day)
{
    // A company grows (or shrinks) by its own few per cent a year.
    const double level = Layered(kPriceScales, seed, 0x51ed270b27c2a5d3ULL, day);
    const double drift = -0.01 + 0.07 * DemoMinutes::UnitsOf(seed ^ 0x2f8a5c3d1e7b9a41ULL)(0);
    const double noise = 0.012 * Draw(seed ^ 0x6a09e667f3bcc909ULL, day);
    return level + drift * double(day) / 365.25 + noise;
}

double DemoLongRun::VolumeLevel(quint64 seed, qint64 day)
{
    return std::exp(Layered(kVolumeScales, seed, 0xbb67ae8584caa73bULL, day));
}

} // namespace KestDemo
