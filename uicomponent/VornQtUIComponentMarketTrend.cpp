/*
 * Forwards the constructor arguments unchanged to VornQtUISelfDrawComponent and adds no state or
 * drawing of its own to the market charts.
 */
#include "VornQtUIComponentMarketTrend.h"

VornQtUIComponentMarketTrend::VornQtUIComponentMarketTrend(VornQtGDIColor background, bool useGraphics,
                                                           QWidget* parent)
    : VornQtUISelfDrawComponent(background, useGraphics, parent)
{
}

VornQtUIComponentMarketTrend::~VornQtUIComponentMarketTrend() = default;
