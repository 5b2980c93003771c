#pragma once

#include "vornqtuicomponent_export.h"

// One minute of an instrument's trading day. Volume and amount are the day's running
// totals; the chart derives the minute's own figures into minuteVolume and minuteAmount.
class VORNQTUICOMPONENT_EXPORT VornQtUIComponentInstrumentMinuteDataItem
{
public:
    // A minute counts once it has a trading day, a time and a price (NaN counts as a price).
    bool IsValid() const;
    // The day's average price up to this minute: amount / volume when both are positive,
    // else the minute's price; a result below 0.0001 gives the fallback.
    double GetAveragePrice(double fallback) const;

    long long tradingDay = 0; // seconds since 1970-01-01; the same for every minute of a day
    long long time = 0;       // seconds since 1970-01-01
    double price = 0;
    long long volume = 0;     // cumulative over the day
    double amount = 0;        // cumulative over the day
    long long tickCount = 0;
    long long innerVolume = 0;
    long long outerVolume = 0;
    long long minuteVolume = 0; // written by the chart
    double minuteAmount = 0;    // written by the chart
};
