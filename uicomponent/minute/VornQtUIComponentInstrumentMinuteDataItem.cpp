/*
 * Checks that a minute is usable and derives its average price from the day's running totals:
 * amount 1000 over volume 100 gives 10.
 */
#include "VornQtUIComponentInstrumentMinuteDataItem.h"

bool VornQtUIComponentInstrumentMinuteDataItem::IsValid() const
{
    return tradingDay != 0 && time != 0 && price != 0;
}

double VornQtUIComponentInstrumentMinuteDataItem::GetAveragePrice(double fallback) const
{
    double average = price;
    if (volume > 0 && amount > 0.00001)
        average = amount / static_cast<double>(volume);
    return average < 0.0001 ? fallback : average;
}
