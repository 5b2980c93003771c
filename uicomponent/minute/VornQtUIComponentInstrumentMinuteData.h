#pragma once

#include "VornQtUIComponentInstrumentMinuteDataItem.h"
#include "vornqtuicomponent_export.h"

#include <list>

// The minutes a minute chart shows: the current trading day, and whole earlier days
// for the multi-day view (oldest day first, each day oldest minute first).
class VORNQTUICOMPONENT_EXPORT VornQtUIComponentInstrumentMinuteData
{
public:
    // True once the current day has a minute.
    bool IsValid() const;

    std::list<VornQtUIComponentInstrumentMinuteDataItem> currentItems;
    std::list<VornQtUIComponentInstrumentMinuteDataItem> historyItems;
};
