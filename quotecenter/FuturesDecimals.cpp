/*
 * Picks the number of decimals a price shows: PriceDecimals sends futures through StepDecimals and
 * gives everything else the default.
 */
#include "FuturesDecimals.h"

#include "MarketTables.h"

#include <cmath>

namespace {

constexpr int kDefaultDecimals = 3;
constexpr int kMostDecimals = 6;

} // namespace

int StepDecimals(double step)
{
    if (!std::isfinite(step) || step <= 0.0)
        return -1;
    double scale = 1.0;
    // A step of 0.25 scales to 0.25, 2.5, then 25, the first whole value, so it gets two; one not
    // whole by five decimals gets six unchecked.
    for (int decimals = 0; decimals < kMostDecimals; ++decimals, scale *= 10.0) {
        const double scaled = step * scale;
        const double whole = std::round(scaled);
        // The step comes as a double: 0.1 is 0.1000000000000000055…, close enough.
        if (whole >= 1.0 && std::fabs(scaled - whole) <= 1e-9 * scaled)
            return decimals;
    }
    return kMostDecimals;
}

int PriceDecimals(const QString& exchange, double minPriceChange)
{
    // The lookup is case-sensitive and the table's keys are upper case.
    if (ExchangeToMarket.value(exchange.toUpper()) != QLatin1String("FU"))
        return kDefaultDecimals;
    const int decimals = StepDecimals(minPriceChange);
    return decimals < 0 ? kDefaultDecimals : decimals;
}
