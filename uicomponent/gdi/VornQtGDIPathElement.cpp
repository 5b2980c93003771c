/*
 * Collects the outline of a shape by passing each call straight on to one QPainterPath, with the
 * library's points and rectangles unpacked into plain doubles. The calls build on one another in
 * order: a line starts where the call before left the current position, so MoveTo normally comes
 * ahead of AddLineTo.
 */
#include "VornQtGDIPathElement.h"

void VornQtGDIPathElement::MoveTo(const VornQtGDIPointF& point)
{
    path.moveTo(point.GetX(), point.GetY());
}

void VornQtGDIPathElement::MoveTo(double x, double y)
{
    path.moveTo(x, y);
}

void VornQtGDIPathElement::AddLineTo(const VornQtGDIPointF& point)
{
    path.lineTo(point.GetX(), point.GetY());
}

void VornQtGDIPathElement::AddLineTo(double x, double y)
{
    path.lineTo(x, y);
}

void VornQtGDIPathElement::AddRect(const VornQtGDIRect& rect)
{
    path.addRect(rect.GetLeft(), rect.GetTop(), rect.GetWidth(), rect.GetHeight());
}

void VornQtGDIPathElement::AddRect(double x, double y, double width, double height)
{
    path.addRect(x, y, width, height);
}

void VornQtGDIPathElement::AddEllipse(const VornQtGDIPointF& center, double radiusX, double radiusY)
{
    path.addEllipse(QPointF(center.GetX(), center.GetY()), radiusX, radiusY);
}

void VornQtGDIPathElement::AddEllipse(const VornQtGDIRect& rect)
{
    path.addEllipse(rect.GetLeft(), rect.GetTop(), rect.GetWidth(), rect.GetHeight());
}

void VornQtGDIPathElement::AddEllipse(double x, double y, double width, double height)
{
    path.addEllipse(x, y, width, height);
}

// Qt leaves the current position at (0, 0) after closing, so a further line needs its own MoveTo
// first.
void VornQtGDIPathElement::CloseSubPath()
{
    path.closeSubpath();
}

int VornQtGDIPathElement::ElementCount() const
{
    return path.elementCount();
}

bool VornQtGDIPathElement::IsEmpty() const
{
    return path.isEmpty();
}

// Points at the member itself: changes made through it alter this element, and it must not outlive
// the element.
QPainterPath* VornQtGDIPathElement::GetPath()
{
    return &path;
}
