#pragma once

#include "DemoData.h"

namespace KestDemo {

// The price grid of each exchange, which every price the demo serves lies on (trades, minutes,
// bars, book levels, limits): Hong Kong stocks step by the exchange's spread table as the
// client's order panels know it (0.001 below 0.25 … 0.2 from 200 to 500 … 5 from 5,000), US
// stocks by 0.01 (0.001 below one dollar), the mainland by 0.01; futures, indices and sectors
// by one unit of their decimals (an index point for the Hong Kong futures).
class DemoPriceGrid
{
public:
    // The step from `price` upward, and down to the price below it (they differ where a band
    // of the spread table begins: 0.2 up from 200, 0.1 down).
    static double UpTick(const Instrument& instrument, double price);
    static double DownTick(const Instrument& instrument, double price);
    // The price on the grid nearest to `price`, and the nearest at or below / at or above it.
    static double Nearest(const Instrument& instrument, double price);
    static double Floor(const Instrument& instrument, double price);
    static double Ceil(const Instrument& instrument, double price);
    // The grid price `ticks` steps above (below, when negative) the grid price `price`.
    static double Step(const Instrument& instrument, double price, int ticks);
    static bool OnGrid(const Instrument& instrument, double price);
};

} // namespace KestDemo
