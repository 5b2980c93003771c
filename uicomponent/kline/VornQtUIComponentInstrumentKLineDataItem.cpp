/*
 * Compares bars by their market fields and derives a bar's price extremes.
 */
#include "VornQtUIComponentInstrumentKLineDataItem.h"

#include <algorithm>

bool VornQtUIComponentInstrumentKLineDataItem::operator==(const VornQtUIComponentInstrumentKLineDataItem& other) const
{
    // Prices are compared exactly, without tolerance, so a NaN makes a bar unequal even to itself.
    return tradingDay == other.tradingDay && time == other.time && openPrice == other.openPrice
        && highestPrice == other.highestPrice && lowestPrice == other.lowestPrice && closePrice == other.closePrice
        && volume == other.volume && amount == other.amount && reserved == other.reserved;
}

double VornQtUIComponentInstrumentKLineDataItem::GetMaxPriceValue() const
{
    return std::max({openPrice, highestPrice, lowestPrice, closePrice});
}

double VornQtUIComponentInstrumentKLineDataItem::GetMinPriceValue() const
{
    const double lowest = std::min({openPrice, highestPrice, lowestPrice, closePrice});
    // Open 10, high 12, low 0 and close 11 give 11, although the open is lower; a zero close still
    // gives 0.
    return lowest == 0 ? closePrice : lowest;
}

bool VornQtUIComponentInstrumentKLineDataItem::IsValid() const
{
    return true;
}
