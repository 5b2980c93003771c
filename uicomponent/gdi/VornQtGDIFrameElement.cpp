/*
 * Derives three nested rectangles from a box and its border widths, then converts between values
 * and y positions inside the innermost one. A 100 by 50 box at (0, 0) with borders 1 wide gives
 * rect (0.5, 0.5, 99, 49) and innerRect (1, 1, 98, 48).
 */
#include "VornQtGDIFrameElement.h"

VornQtGDIFrameElement::VornQtGDIFrameElement(const VornQtGDIPointF& position, double width, double height)
    : position(position), width(width), height(height)
{
    const double t = appearance.topLine.lineWidth;
    const double b = appearance.bottomLine.lineWidth;
    const double l = appearance.leftLine.lineWidth;
    const double r = appearance.rightLine.lineWidth;
    const double x = position.GetX();
    const double y = position.GetY();
    outerRect = VornQtGDIRect(x, y, width, height);
    rect = VornQtGDIRect(x + l / 2, y + t / 2, width - l / 2 - r / 2, height - t / 2 - b / 2);
    innerRect = VornQtGDIRect(x + l, y + t, width - l - r, height - t - b);
}

double VornQtGDIFrameElement::CalculatePositionY(double value, double maximum, double minimum) const
{
    // An empty value range would divide by zero below, so it maps to the bottom edge. Values
    // outside the range are not clamped and land outside innerRect.
    if (maximum == minimum)
        return innerRect.GetBottom();
    return innerRect.GetBottom() - innerRect.GetHeight() * (value - minimum) / (maximum - minimum);
}

double VornQtGDIFrameElement::CalculateValueY(double y, double maximum, double minimum) const
{
    // A drawing area without height has no scale to invert.
    if (innerRect.GetBottom() == innerRect.GetTop())
        return maximum;
    return (innerRect.GetBottom() - y) * (maximum - minimum) / (innerRect.GetBottom() - innerRect.GetTop()) + minimum;
}
