#pragma once

#include "VornQtGDIColor.h"
#include "VornQtGDIElement.h"
#include "VornQtGDILineElement.h"
#include "VornQtGDIPointF.h"
#include "VornQtGDIRectangleElement.h"
#include "vornqtuicomponent_export.h"

// One K-line candle: a hollow body when rising, a solid one when falling.
class VORNQTUICOMPONENT_EXPORT VornQtGDICandlestickElementAppearance : public VornQtGDIElementAppearance
{
public:
    VornQtGDICandlestickElementAppearance();
    VornQtGDICandlestickElementAppearance(const VornQtGDIColor& riseColor, const VornQtGDIColor& fallColor);

    VornQtGDILineElementAppearance riseUpperShadow;
    VornQtGDILineElementAppearance riseLowerShadow;
    VornQtGDIRectangleElementAppearance riseBody;
    VornQtGDILineElementAppearance fallUpperShadow;
    VornQtGDILineElementAppearance fallLowerShadow;
    VornQtGDIRectangleElementAppearance fallBody;
    double bodyWidth = 5.0;
};

// position: x of the candle's left edge, y of its high price.
class VORNQTUICOMPONENT_EXPORT VornQtGDICandlestickElement : public VornQtGDIElement
{
public:
    // Needs low <= open, close <= high.
    bool IsValid() const override;
    // Close above open, or unchanged and above the reference price.
    bool IsRiseCandle() const;

    VornQtGDICandlestickElementAppearance appearance;
    VornQtGDIPointF position;
    double pixelPerValue = 0;
    double highPrice = 0;
    double lowPrice = 0;
    double openPrice = 0;
    double closePrice = 0;
    double referencePrice = 0;
};
