/*
 * Fills in the cross line's default colours, fonts and pens through the shared builders; flags,
 * modes and radii get theirs in the class itself. Several looks are copied from one set earlier,
 * so the order of the assignments matters.
 */
#include "VornQtUIComponentMinuteTrendCrossLineAppearance.h"

#include "VornQtUIComponentMinuteTrendAppearanceDefaults.h"

using namespace VornQtMinuteTrendDefaults;

VornQtUIComponentMinuteTrendCrossLineAppearance::VornQtUIComponentMinuteTrendCrossLineAppearance(QObject* parent)
    : VornQtUIComponentAppearance(parent)
{
    horizontalLine = Line(CrossBlue, 1, Qt::DashLine);
    verticalLine = Line(CrossBlue, 1, Qt::DashLine);
    averageHorizontalLine = Line(AverageYellow, 1, Qt::DashLine);
    priceLabelBox = Box(CrossBlue, BoxFill);
    priceLabelText = Text(Grey, 9);
    // A copy, not a link: changing the price label later leaves the percent and time labels as
    // they are.
    percentLabelBox = priceLabelBox;
    percentLabelText = priceLabelText;
    averagePriceLabelBox = Box(AverageYellow, BoxFill);
    averagePriceLabelText = Text(Grey, 9);
    averagePercentLabelBox = averagePriceLabelBox;
    averagePercentLabelText = averagePriceLabelText;
    timeLabelBox = priceLabelBox;
    timeLabelText = priceLabelText;
    volumeText = Text(Grey, 10);
    // Alpha 0 makes the border invisible, and 180 of 255 lets the chart show through the panel.
    detailPanelBox = Box(VornQtGDIColor(29, 34, 40, 0), VornQtGDIColor(29, 34, 40, 180));
    detailTimeText = Text(White, 12);
    detailLabelText = Text(Grey, 10);
    detailRiseText = Text(Rise, 10);
    detailFlatText = Text(VornQtGDIColor(247, 251, 255, 255), 10);
    detailFallText = Text(Fall, 10);
    detailVolumeText = Text(White, 10);
    // The wide border at alpha 64, about a quarter opaque, forms a soft ring around the solid dot.
    priceMarker = Marker(VornQtGDIColor(128, 202, 255, 64), PriceBlue, 5);
    averageMarker = Marker(VornQtGDIColor(249, 191, 90, 64), AverageYellow, 5);
}

VornQtUIComponentMinuteTrendCrossLineAppearance::~VornQtUIComponentMinuteTrendCrossLineAppearance() = default;
