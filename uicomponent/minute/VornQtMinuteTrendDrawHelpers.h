#pragma once

#include "VornQtGDIPainter.h"
#include "VornQtGDIRect.h"
#include "VornQtGDITextElement.h"

#include <Qt>

#include <cmath>
#include <limits>
#include <string>

// Small drawing helpers shared by the minute and K-line charts' source files.
namespace VornQtMinuteTrendDraw {

constexpr int LeftVCenter = Qt::AlignLeft | Qt::AlignVCenter;
constexpr int RightVCenter = Qt::AlignRight | Qt::AlignVCenter;

// Truncates toward zero like a cast, defined also for NaN (0) and out-of-range values.
inline long long TruncateToInt64(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 9.2233720368547758e18)
        return std::numeric_limits<long long>::max();
    if (value <= -9.2233720368547758e18)
        return std::numeric_limits<long long>::min();
    return static_cast<long long>(value);
}

inline int TruncateToInt(double value)
{
    const long long wide = TruncateToInt64(value);
    if (wide > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (wide < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(wide);
}

inline VornQtGDITextElementAppearance Aligned(const VornQtGDITextElementAppearance& look, int alignment)
{
    VornQtGDITextElementAppearance aligned = look;
    aligned.alignment = alignment;
    return aligned;
}

inline double TextWidth(const std::string& text, const VornQtGDITextElementAppearance& look)
{
    return look.font.GetStringWidth(text, look.encodedType);
}

inline double TextHeight(const VornQtGDITextElementAppearance& look)
{
    return look.font.GetFontHeight();
}

// The box of a tag in an axis column: text high plus the pen on either side, centred on y;
// a box that would leave the column sits at `fallbackTop` instead.
inline VornQtGDIRect AxisTagBox(const VornQtGDIRect& column, double fallbackTop, double y, double textHeight,
                                double pen)
{
    const VornQtGDIRect box(column.GetLeft(), y - textHeight / 2 - pen, column.GetWidth(), textHeight + 2 * pen);
    if (column.RectInRect(box))
        return box;
    return VornQtGDIRect(column.GetLeft(), fallbackTop, column.GetWidth(), textHeight + 2 * pen);
}

// The two rectangles share some area.
inline bool Overlap(const VornQtGDIRect& a, const VornQtGDIRect& b)
{
    return a.GetLeft() < b.GetRight() && b.GetLeft() < a.GetRight() && a.GetTop() < b.GetBottom()
        && b.GetTop() < a.GetBottom();
}

// No rectangle of `boxes` covers any of `text`.
template <class Boxes>
bool Uncovered(const VornQtGDIRect& text, const Boxes& boxes)
{
    for (const VornQtGDIRect& box : boxes)
        if (Overlap(text, box))
            return false;
    return true;
}

// A text as wide as itself, with its left edge at x.
inline double DrawTextAt(VornQtGDIPainter& painter, const std::string& text, double x, double top, double height,
                         const VornQtGDITextElementAppearance& look)
{
    const double width = TextWidth(text, look);
    painter.DrawText(text, VornQtGDIRect(x, top, width, height), Aligned(look, LeftVCenter));
    return width;
}

} // namespace VornQtMinuteTrendDraw
