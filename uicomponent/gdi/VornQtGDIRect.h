#pragma once

#include "VornQtGDIPointF.h"
#include "VornQtGDISize.h"
#include "vornqtuicomponent_export.h"

// A rectangle kept as its four edges; width and height are derived from them.
class VORNQTUICOMPONENT_EXPORT VornQtGDIRect
{
public:
    VornQtGDIRect() = default;
    VornQtGDIRect(double left, double top, double width, double height);
    // The normalised rectangle through two opposite corners.
    VornQtGDIRect(const VornQtGDIPointF& a, const VornQtGDIPointF& b);
    VornQtGDIRect(const VornQtGDIPointF& leftTop, const VornQtGDISize& size);

    double GetLeft() const { return left; }
    double GetTop() const { return top; }
    double GetRight() const { return right; }
    double GetBottom() const { return bottom; }
    double GetWidth() const { return right - left; }
    double GetHeight() const { return bottom - top; }
    VornQtGDIPointF GetLeftTop() const { return VornQtGDIPointF(left, top); }
    VornQtGDIPointF GetRightBottom() const { return VornQtGDIPointF(right, bottom); }
    // Width and height truncated toward zero.
    VornQtGDISize GetSize() const;

    void SetLeft(double value) { left = value; }
    void SetTop(double value) { top = value; }
    void SetRight(double value) { right = value; }
    void SetBottom(double value) { bottom = value; }
    void SetWidth(double width) { right = left + width; }
    void SetHeight(double height) { bottom = top + height; }
    // Moves one corner only, so the size changes.
    void SetLeftTop(const VornQtGDIPointF& point);
    void SetRightBottom(const VornQtGDIPointF& point);
    void SetSize(const VornQtGDISize& size);

    bool IsValid() const { return right > left && bottom > top; }
    // The edges belong to the rectangle.
    bool PointInRect(const VornQtGDIPointF& point) const;
    // Tests the other rectangle's left-top and right-bottom corners only.
    bool RectInRect(const VornQtGDIRect& other) const;

private:
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};
