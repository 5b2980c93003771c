/*
 * Reduces the different ways of describing a rectangle to four stored edges and answers
 * containment questions from them. Only the two-corner constructor sorts its input; a negative
 * width or a moved corner can leave right below left.
 */
#include "VornQtGDIRect.h"

#include "VornQtGDIMath.h"

#include <algorithm>

VornQtGDIRect::VornQtGDIRect(double left, double top, double width, double height)
    : left(left), top(top), right(left + width), bottom(top + height)
{
}

VornQtGDIRect::VornQtGDIRect(const VornQtGDIPointF& a, const VornQtGDIPointF& b)
    : left(std::min(a.GetX(), b.GetX()))
    , top(std::min(a.GetY(), b.GetY()))
    , right(std::max(a.GetX(), b.GetX()))
    , bottom(std::max(a.GetY(), b.GetY()))
{
}

VornQtGDIRect::VornQtGDIRect(const VornQtGDIPointF& leftTop, const VornQtGDISize& size)
    : left(leftTop.GetX())
    , top(leftTop.GetY())
    , right(leftTop.GetX() + size.GetWidth())
    , bottom(leftTop.GetY() + size.GetHeight())
{
}

// A width of 10.9 becomes 10, so a rectangle rebuilt from this size can be smaller than this one.
VornQtGDISize VornQtGDIRect::GetSize() const
{
    return VornQtGDISize(VornQtGDIMath::TruncateToInt(GetWidth()), VornQtGDIMath::TruncateToInt(GetHeight()));
}

void VornQtGDIRect::SetLeftTop(const VornQtGDIPointF& point)
{
    left = point.GetX();
    top = point.GetY();
}

void VornQtGDIRect::SetRightBottom(const VornQtGDIPointF& point)
{
    right = point.GetX();
    bottom = point.GetY();
}

void VornQtGDIRect::SetSize(const VornQtGDISize& size)
{
    right = left + size.GetWidth();
    bottom = top + size.GetHeight();
}

// With right below left or bottom below top, no point satisfies both comparisons and the result is
// false.
bool VornQtGDIRect::PointInRect(const VornQtGDIPointF& point) const
{
    return left <= point.GetX() && point.GetX() <= right && top <= point.GetY() && point.GetY() <= bottom;
}

bool VornQtGDIRect::RectInRect(const VornQtGDIRect& other) const
{
    return PointInRect(VornQtGDIPointF(other.left, other.top))
        && PointInRect(VornQtGDIPointF(other.right, other.bottom));
}
