#pragma once

#include "vornqtuicomponent_export.h"

#include <string>

// Bar length of a K-line series; the numbers are the quote protocol's period numbers. The
// int base keeps any stored value legal: 0 means no period, values outside 1..15 have no tag.
enum VornQtUIComponentKLinePeriodType : int
{
    KLinePeriodMin1 = 1,
    KLinePeriodMin3 = 2,
    KLinePeriodMin5 = 3,
    KLinePeriodMin15 = 4,
    KLinePeriodMin30 = 5,
    KLinePeriodMin60 = 6,
    KLinePeriodMin120 = 7,
    KLinePeriodMin180 = 8,
    KLinePeriodMin240 = 9,
    KLinePeriodDay = 10,
    KLinePeriodWeek = 11,
    KLinePeriodMonth = 12,
    KLinePeriodSeason = 13,
    KLinePeriodHalfYear = 14,
    KLinePeriodYear = 15,
};

// The tag the chart head shows after the instrument name ("[1分]" … "[年K]"), UTF-8; empty for
// any value outside 1..15.
VORNQTUICOMPONENT_EXPORT std::string VornQtUIComponentKLinePeriodHeadLabel(int period);
