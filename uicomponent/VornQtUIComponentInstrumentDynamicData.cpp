/*
 * Judges a snapshot by its latest price alone, so a price of 0 or NaN leaves it invalid.
 */
#include "VornQtUIComponentInstrumentDynamicData.h"

bool VornQtUIComponentInstrumentDynamicData::IsValid() const
{
    return latestPrice > 0;
}
