#pragma once

#include "VornQtGDIElement.h"
#include "VornQtGDILineElement.h"
#include "VornQtGDIPointF.h"
#include "VornQtGDIRect.h"
#include "vornqtuicomponent_export.h"

#include <cstdint>

// A box with optional inner grid lines.
class VORNQTUICOMPONENT_EXPORT VornQtGDIFrameElementAppearance : public VornQtGDIElementAppearance
{
public:
    VornQtGDILineElementAppearance topLine;
    VornQtGDILineElementAppearance bottomLine;
    VornQtGDILineElementAppearance leftLine;
    VornQtGDILineElementAppearance rightLine;
    VornQtGDILineElementAppearance horizontalGridLine;
    VornQtGDILineElementAppearance verticalGridLine;
    uint32_t columnCount = 1; // columnCount - 1 vertical grid lines
    uint32_t rowCount = 1;    // rowCount - 1 horizontal grid lines
};

// outerRect is the whole box, rect the line on which the borders are stroked so that
// they lie inside the box, innerRect the drawing area inside the borders. The
// rectangles are computed once, from the border widths the appearance holds when the
// frame is constructed.
class VORNQTUICOMPONENT_EXPORT VornQtGDIFrameElement : public VornQtGDIElement
{
public:
    VornQtGDIFrameElement() = default;
    VornQtGDIFrameElement(const VornQtGDIPointF& position, double width, double height);

    VornQtGDIRect GetRect() const { return rect; }
    VornQtGDIRect GetInnerRect() const { return innerRect; }
    VornQtGDIRect GetOutterRect() const { return outerRect; }

    // Maps a value of [minimum, maximum] to a y inside innerRect (maximum at the top).
    double CalculatePositionY(double value, double maximum, double minimum) const;
    // The inverse of CalculatePositionY.
    double CalculateValueY(double y, double maximum, double minimum) const;

    VornQtGDIFrameElementAppearance appearance;
    VornQtGDIPointF position;
    double width = 0;
    double height = 0;
    VornQtGDIRect rect;
    VornQtGDIRect innerRect;
    VornQtGDIRect outerRect;
};
