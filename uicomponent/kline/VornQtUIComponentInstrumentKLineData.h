#pragma once

#include "VornQtUIComponentInstrumentKLineDataItem.h"
#include "vornqtuicomponent_export.h"

#include <cstdint>
#include <list>

// The bars of one instrument and period, oldest first, with the part of them a chart shows.
class VORNQTUICOMPONENT_EXPORT VornQtUIComponentInstrumentKLineData
{
public:
    uint64_t GetKLineDataCount() const;
    // Index of the last bar in view: min(startShowIndex + maxShowCount, count) - 1, and
    // count - 1 when more bars fit than there are; -1 for an empty list.
    long long GetEndShowIndex() const;
    bool IsValid() const;

    std::list<VornQtUIComponentInstrumentKLineDataItem> items;
    // The chart sets these on its own copy; an owner leaves them at 0.
    long long startShowIndex = 0;
    long long maxShowCount = 0;
};
