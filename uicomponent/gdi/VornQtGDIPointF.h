#pragma once

#include "vornqtuicomponent_export.h"

// A point in pixels of the drawing target; y points down.
class VORNQTUICOMPONENT_EXPORT VornQtGDIPointF
{
public:
    VornQtGDIPointF() = default;
    VornQtGDIPointF(double x, double y) : x(x), y(y) {}

    double GetX() const { return x; }
    double GetY() const { return y; }
    void SetX(double value) { x = value; }
    void SetY(double value) { y = value; }

    // Exact comparison: no tolerance, and NaN never equals anything.
    bool operator==(const VornQtGDIPointF& other) const { return x == other.x && y == other.y; }
    bool operator!=(const VornQtGDIPointF& other) const { return !(*this == other); }

private:
    double x = 0;
    double y = 0;
};
