#pragma once

#include "VornQtGDIColor.h"
#include "VornQtGDIElement.h"
#include "VornQtGDIPointF.h"
#include "VornQtGDIRect.h"
#include "vornqtuicomponent_export.h"

#include <QPainterPath>

#include <vector>

// Stroke and fill of a shape; also the appearance of rectangles and ellipses.
class VORNQTUICOMPONENT_EXPORT VornQtGDIPathElementAppearance : public VornQtGDIElementAppearance
{
public:
    VornQtGDIPathElementAppearance() = default;

    double lineWidth = 1.0;
    VornQtGDIColor lineColor; // drawn even when transparent
    int penStyle = 1;
    int capStyle = 0;
    std::vector<double> dashPattern;
    double dashOffset = 0;
    int joinStyle = 0x80; // round join
    double miterLimit = 10.0;
    VornQtGDIColor fillColor {0, 0, 0, 0}; // alpha 0: no fill
    int fillRule = 1;                      // winding
    bool useGradient = false;
    int gradientType = 0; // linear
    std::vector<double> gradientPositions;
    std::vector<VornQtGDIColor> gradientColors; // paired with the positions
    VornQtGDIPointF gradientStart;
    VornQtGDIPointF gradientFinalStop;
};

class VORNQTUICOMPONENT_EXPORT VornQtGDIPathElement : public VornQtGDIElement
{
public:
    VornQtGDIPathElement() = default;

    void MoveTo(const VornQtGDIPointF& point);
    void MoveTo(double x, double y);
    void AddLineTo(const VornQtGDIPointF& point);
    void AddLineTo(double x, double y);
    void AddRect(const VornQtGDIRect& rect);
    void AddRect(double x, double y, double width, double height);
    // An ellipse centred on the point.
    void AddEllipse(const VornQtGDIPointF& center, double radiusX, double radiusY);
    // The ellipse inscribed in the rectangle.
    void AddEllipse(const VornQtGDIRect& rect);
    void AddEllipse(double x, double y, double width, double height);
    void CloseSubPath();
    int ElementCount() const;
    bool IsEmpty() const;
    QPainterPath* GetPath();

    VornQtGDIPathElementAppearance appearance;
    QPainterPath path;
};
