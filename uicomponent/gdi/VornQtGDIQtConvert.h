#pragma once

#include "VornQtGDIColor.h"
#include "VornQtGDIPointF.h"
#include "VornQtGDIRect.h"

#include <QColor>
#include <QPointF>
#include <QRectF>

// Conversions from the drawing values to Qt's, for the library's own drawing code.
namespace VornQtGDIQtConvert {

inline QColor ToQColor(const VornQtGDIColor& c)
{
    QColor color;
    color.setRgb(c.GetRed(), c.GetGreen(), c.GetBlue(), c.GetAlpha());
    return color;
}

inline QPointF ToQPointF(const VornQtGDIPointF& p)
{
    return QPointF(p.GetX(), p.GetY());
}

inline QRectF ToQRectF(const VornQtGDIRect& r)
{
    return QRectF(r.GetLeft(), r.GetTop(), r.GetWidth(), r.GetHeight());
}

} // namespace VornQtGDIQtConvert
