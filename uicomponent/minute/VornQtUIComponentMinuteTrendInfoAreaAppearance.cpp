/*
 * Sets the default looks of the price pane; whether parts are shown comes from the header's
 * initialisers, except for the two area flags given to the constructor.
 */
#include "VornQtUIComponentMinuteTrendInfoAreaAppearance.h"

#include "VornQtUIComponentMinuteTrendAppearanceDefaults.h"

using namespace VornQtMinuteTrendDefaults;

VornQtUIComponentMinuteTrendInfoAreaAppearance::VornQtUIComponentMinuteTrendInfoAreaAppearance(
    bool showAreaFill, bool gradientFill, QObject* parent)
    : VornQtUIComponentAppearance(parent), showAreaFill(showAreaFill), gradientFill(gradientFill)
{
    frame = Frame(8);
    priceLine.lineColor = PriceBlue;
    averageLine.lineColor = AverageYellow;
    riseLabelText = Text(Rise, 9);
    flatLabelText = Text(Grey, 9);
    fallLabelText = Text(Fall, 9);
    // These are copies, so the price looks must be complete before this point, and a later change
    // to one does not reach the other.
    risePercentText = riseLabelText;
    flatPercentText = flatLabelText;
    fallPercentText = fallLabelText;
    const VornQtGDIColor latestGrey(68, 72, 77, 255);
    latestPriceLine = Line(latestGrey, 2, Qt::DashLine);
    latestPriceBox = Box(latestGrey, BoxFill);
    latestPriceText = Text(Grey, 9);
    latestPercentBox = latestPriceBox;
    latestPercentText = latestPriceText;

    areaFill.lineWidth = 1;
    // A fully transparent outline leaves just the fill visible.
    areaFill.lineColor = VornQtGDIColor(0, 0, 0, 0);
    if (showAreaFill) {
        if (gradientFill) {
            areaFill.useGradient = true;
            areaFill.gradientType = 0;
            // Positions and colours belong together by index: opacity is 12 at the gradient's
            // start and 50 at its end.
            areaFill.gradientPositions = {0, 1};
            areaFill.gradientColors = {VornQtGDIColor(61, 119, 185, 12), VornQtGDIColor(61, 119, 185, 50)};
        } else {
            areaFill.fillColor = PriceBlue;
        }
    }

    positionCostLine = Line(CostPink);
    positionCostBox = Box(CostPink, BoxFill);
    positionCostText = Text(CostPink, 9);
}

VornQtUIComponentMinuteTrendInfoAreaAppearance::~VornQtUIComponentMinuteTrendInfoAreaAppearance() = default;
