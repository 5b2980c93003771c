/*
 * Answers queries about the bar list and its visible range, computed from the fields on each call.
 */
#include "VornQtUIComponentInstrumentKLineData.h"

#include <algorithm>
#include <limits>

uint64_t VornQtUIComponentInstrumentKLineData::GetKLineDataCount() const
{
    return items.size();
}

long long VornQtUIComponentInstrumentKLineData::GetEndShowIndex() const
{
    const long long count = static_cast<long long>(items.size());
    if (maxShowCount > count)
        return count - 1;
    // Fields no chart would set (near the 64-bit limits) saturate instead of overflowing.
    long long end = 0;
    // A sum overflows only when both operands share a sign, so maxShowCount alone tells the
    // direction.
    if (__builtin_add_overflow(startShowIndex, maxShowCount, &end))
        end = maxShowCount > 0 ? std::numeric_limits<long long>::max() : std::numeric_limits<long long>::min() + 1;
    // The floor of min + 1 keeps the final subtraction from overflowing.
    end = std::max(std::min(end, count), std::numeric_limits<long long>::min() + 1);
    return end - 1;
}

bool VornQtUIComponentInstrumentKLineData::IsValid() const
{
    return !items.empty();
}
