/*
 * Looks the tag up in a table kept in the order of the period numbers, so a new period needs its
 * tag at the matching place.
 */
#include "VornQtUIComponentKLinePeriodType.h"

std::string VornQtUIComponentKLinePeriodHeadLabel(int period)
{
    static const char* const labels[] = {"[1分]",   "[3分]",   "[5分]", "[15分]", "[30分]",
                                         "[60分]",  "[120分]", "[180分]", "[240分]", "[日K]",
                                         "[周K]",   "[月K]",   "[季K]", "[半年K]", "[年K]"};
    if (period < KLinePeriodMin1 || period > KLinePeriodYear)
        return std::string();
    return labels[period - KLinePeriodMin1];
}
