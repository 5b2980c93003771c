#pragma once

#include <cmath>
#include <limits>

namespace VornQtGDIMath {

// Truncates toward zero like a plain cast, but stays defined for values a cast
// cannot hold: NaN gives 0, values past the int range give its nearest end.
inline int TruncateToInt(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

} // namespace VornQtGDIMath
