#pragma once

#include "VornQtGDIPainter.h"
#include "VornQtGDIRect.h"
#include "VornQtGDITextElement.h"

#include <Qt>

#include <cmath>
#include <limits>
#include <string>

// Small drawing helpers shared by the minute chart's source files.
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

// A text as wide as itself, with its left edge at x.
inline double DrawTextAt(VornQtGDIPainter& painter, const std::string& text, double x, double top, double height,
                         const VornQtGDITextElementAppearance& look)
{
    const double width = TextWidth(text, look);
    painter.DrawText(text, VornQtGDIRect(x, top, width, height), Aligned(look, LeftVCenter));
    return width;
}

} // namespace VornQtMinuteTrendDraw
