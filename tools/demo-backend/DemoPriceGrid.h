#pragma once

#include "DemoData.h"

#include <random>

namespace KestDemo {

// The price grid of an instrument's exchange, which every price the demo serves lies on
// (trades, minutes, bars, book levels, limits): Hong Kong stocks step by the exchange's spread
// table as the client's order panels know it (0.001 below 0.25 … 0.2 from 200 to 500 … 5 from
// 5,000), US stocks by 0.01 (0.001 below one dollar), the mainland by 0.01; futures, indices
// and sectors by one unit of their decimals (an index point for the Hong Kong futures).
class DemoPriceGrid
{
public:
    explicit DemoPriceGrid(const Instrument& instrument);

    // The step from `price` upward, and down to the price below it (they differ where a band
    // of the spread table begins: 0.2 up from 200, 0.1 down).
    double UpTick(double price) const;
    double DownTick(double price) const;
    // The price on the grid nearest to `price`, and the nearest at or below / at or above it.
    double Nearest(double price) const;
    double Floor(double price) const;
    double Ceil(double price) const;
    // The grid price `ticks` steps above (below, when negative) the grid price `price`.
    double Step(double price, int ticks) const;
    bool OnGrid(double price) const;
    // A random move from the grid price `last` of about `spread` either way, onto the grid and
    // within [floor, ceiling]. A move smaller than the step becomes a whole step now and then,
    // as often as keeps the moves' spread.
    double RandomMove(double last, double spread, double floor, double ceiling, std::mt19937& random) const;

private:
    struct Band
    {
        qint64 below; // the band holds the prices under this one (and at or above the band before)
        qint64 tick;
    };

    qint64 TickOf(qint64 units) const;
    static qint64 FloorTo(qint64 units, qint64 tick);
    qint64 FloorUnits(qint64 units) const;
    qint64 CeilUnits(qint64 units) const;

    const Band* m_bands = nullptr;
    int m_count = 0;
    Band m_single{0, 0}; // a grid of one step
};

} // namespace KestDemo
