#pragma once

#include "VornQtGDIEllipseElement.h"
#include "VornQtGDIPathElement.h"
#include "VornQtGDITextElement.h"
#include "vornqtuicomponent_export.h"

// One line of a multi-line indicator (MA, VOL, RSI, WR, BIAS): its period and its look.
class VORNQTUICOMPONENT_EXPORT VornQtUIComponentKLineTrendIndexSettingInfo
{
public:
    int period = 0;
    VornQtGDIPathElementAppearance lineAppearance;
    VornQtGDITextElementAppearance textAppearance; // the line's value in the legend
    VornQtGDIEllipseElementAppearance dotAppearance; // where the cross line meets the line (MA only)
};
