/*
 * Sets up the colours and line widths of a candle and classifies it from its prices. The default
 * constructor delegates to the two-colour one, so both styles are filled in one place, and
 * IsRiseCandle tells which of the two sets applies.
 */
#include "VornQtGDICandlestickElement.h"

VornQtGDICandlestickElementAppearance::VornQtGDICandlestickElementAppearance()
    : VornQtGDICandlestickElementAppearance(VornQtGDIColor(252, 68, 48, 255), VornQtGDIColor(22, 168, 50, 255))
{
}

VornQtGDICandlestickElementAppearance::VornQtGDICandlestickElementAppearance(const VornQtGDIColor& riseColor,
                                                                             const VornQtGDIColor& fallColor)
{
    for (VornQtGDILineElementAppearance* shadow : {&riseUpperShadow, &riseLowerShadow}) {
        shadow->lineWidth = 1;
        shadow->lineColor = riseColor;
    }
    for (VornQtGDILineElementAppearance* shadow : {&fallUpperShadow, &fallLowerShadow}) {
        shadow->lineWidth = 1;
        shadow->lineColor = fallColor;
    }
    riseBody.pathAppearance.lineWidth = 1;
    riseBody.pathAppearance.lineColor = riseColor;
    // An alpha of 0 leaves the rising body hollow, with only its outline coloured.
    riseBody.pathAppearance.fillColor = VornQtGDIColor(0, 0, 0, 0);
    fallBody.pathAppearance.lineWidth = 1;
    fallBody.pathAppearance.lineColor = fallColor;
    fallBody.pathAppearance.fillColor = fallColor;
}

bool VornQtGDICandlestickElement::IsValid() const
{
    // Equal prices pass, so a flat candle is valid; a NaN in any of the four fails.
    return lowPrice <= highPrice && lowPrice <= openPrice && openPrice <= highPrice && lowPrice <= closePrice
        && closePrice <= highPrice;
}

bool VornQtGDICandlestickElement::IsRiseCandle() const
{
    // An unchanged candle needs the reference to decide: open and close 10 rise against 9.8 but
    // fall against 10, since a tie counts as falling.
    return closePrice > openPrice || (closePrice == openPrice && closePrice > referencePrice);
}
