#pragma once

#include "vornqtuicomponent_export.h"

// One computed indicator value of a bar. A value inside its indicator's warm-up, or one whose
// computation met a zero or non-finite denominator, is not valid and is neither drawn nor shown.
class VORNQTUICOMPONENT_EXPORT VornQtUIComponentKLineIndexValue
{
public:
    VornQtUIComponentKLineIndexValue() = default;
    VornQtUIComponentKLineIndexValue(double value, bool valid) : value(value), valid(valid) {}

    double value = 0;
    bool valid = false;
};
