#pragma once

#include "KestConfig.h"

// The colour role of a display item's colour index: 0 (above the reference price) rises,
// 1 (below it) falls, anything else is unchanged.
inline ColorType QuoteColorRole(int colorIndex)
{
    switch (colorIndex) {
    case 0:
        return COLOR_UP;
    case 1:
        return COLOR_DOWN;
    default:
        return COLOR_UNCHANGED;
    }
}
