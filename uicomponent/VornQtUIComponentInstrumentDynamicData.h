#pragma once

#include "vornqtuicomponent_export.h"

// The latest snapshot of an instrument's day.
class VORNQTUICOMPONENT_EXPORT VornQtUIComponentInstrumentDynamicData
{
public:
    // A snapshot counts once it has a price.
    bool IsValid() const;

    double latestPrice = 0;
    double openPrice = 0;
    double highestPrice = 0;
    double lowestPrice = 0;
    long long volume = 0;
    long long amount = 0;
    double averagePrice = 0;
    long long tradingDay = 0;
    double turnoverRate = 0;
};
