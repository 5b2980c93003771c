#pragma once

#include "VornQtGDIColor.h"
#include "VornQtGDIPainter.h"
#include "VornQtGDIRect.h"
#include "VornQtGDITextElement.h"

#include <Qt>

#include <string>

// Drawing the bridge's head items; internal to the bridge.
namespace VornQtBridgeDraw {

constexpr int kLeftVCenter = Qt::AlignLeft | Qt::AlignVCenter;

// A head text look: the colour, 12 pt, left-aligned and vertically centred.
inline VornQtGDITextElementAppearance TextLook(VornQtGDIColor color)
{
    VornQtGDITextElementAppearance look;
    look.textColor = color;
    look.font.setPointSize(12);
    look.alignment = kLeftVCenter;
    return look;
}

// Draws a text as wide as itself with its left edge at x, left-aligned and vertically
// centred in the head row; returns its width.
inline double DrawItem(VornQtGDIPainter& painter, const std::string& text, double x, double top, double height,
                       const VornQtGDITextElementAppearance& look)
{
    const double width = look.font.GetStringWidth(text, look.encodedType);
    if (width <= 0)
        return 0;
    VornQtGDITextElementAppearance aligned = look;
    aligned.alignment = kLeftVCenter;
    painter.DrawText(text, VornQtGDIRect(x, top, width, height), aligned);
    return width;
}

} // namespace VornQtBridgeDraw
