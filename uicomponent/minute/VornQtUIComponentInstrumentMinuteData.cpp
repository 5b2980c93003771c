/*
 * Takes validity from the current day alone; earlier days never count.
 */
#include "VornQtUIComponentInstrumentMinuteData.h"

bool VornQtUIComponentInstrumentMinuteData::IsValid() const
{
    return !currentItems.empty();
}
