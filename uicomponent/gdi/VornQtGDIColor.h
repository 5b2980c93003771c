#pragma once

#include "vornqtuicomponent_export.h"

#include <cstdint>

// Colour channels 0..255, handed unchanged to QColor when drawn. An alpha of 0 tells
// the painter not to draw a line or text at all.
class VORNQTUICOMPONENT_EXPORT VornQtGDIColor
{
public:
    VornQtGDIColor() = default;
    VornQtGDIColor(uint16_t red, uint16_t green, uint16_t blue, uint16_t alpha)
        : red(red), green(green), blue(blue), alpha(alpha)
    {
    }

    uint16_t GetRed() const { return red; }
    uint16_t GetGreen() const { return green; }
    uint16_t GetBlue() const { return blue; }
    uint16_t GetAlpha() const { return alpha; }
    void SetRed(uint16_t value) { red = value; }
    void SetGreen(uint16_t value) { green = value; }
    void SetBlue(uint16_t value) { blue = value; }
    void SetAlpha(uint16_t value) { alpha = value; }

    bool operator==(const VornQtGDIColor& other) const
    {
        return red == other.red && green == other.green && blue == other.blue && alpha == other.alpha;
    }
    bool operator!=(const VornQtGDIColor& other) const { return !(*this == other); }

private:
    uint16_t red = 0;
    uint16_t green = 0;
    uint16_t blue = 0;
    uint16_t alpha = 255;
};
