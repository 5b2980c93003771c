#pragma once

#include "VornQtGDIColor.h"
#include "VornQtGDIElement.h"
#include "VornQtGDIPointF.h"
#include "vornqtuicomponent_export.h"

#include <vector>

// The pen of a straight line. Styles are Qt's pen style and cap style values.
class VORNQTUICOMPONENT_EXPORT VornQtGDILineElementAppearance : public VornQtGDIElementAppearance
{
public:
    VornQtGDILineElementAppearance() = default;

    double lineWidth = 1.0; // truncated toward zero when the pen is made
    VornQtGDIColor lineColor;
    int penStyle = 1;       // solid line
    int capStyle = 0;       // flat cap
    std::vector<double> dashPattern;
    double dashOffset = 0;  // used only while smaller than the pattern's entry count
};

class VORNQTUICOMPONENT_EXPORT VornQtGDILineElement : public VornQtGDIElement
{
public:
    VornQtGDILineElement() = default;

    VornQtGDIPointF startPoint;
    VornQtGDIPointF endPoint;
    VornQtGDILineElementAppearance appearance;
};
