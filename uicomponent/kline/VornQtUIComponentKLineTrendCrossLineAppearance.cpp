/*
 * Sets the starting looks of the cross line, its axis labels, the detail panel and the legend
 * description, built with the shared helpers and colours.
 */
#include "VornQtUIComponentKLineTrendCrossLineAppearance.h"

#include "VornQtKLineTrendDefaults.h"

using namespace VornQtKLineTrendDefaults;

VornQtUIComponentKLineTrendCrossLineAppearance::VornQtUIComponentKLineTrendCrossLineAppearance(QObject* parent)
    : VornQtUIComponentAppearance(parent)
{
    horizontalLine = Line(CrossBlue, 1, Qt::DashLine);
    verticalLine = Line(CrossBlue, 1, Qt::DashLine);
    const VornQtGDIColor labelPen(97, 103, 107, 255);
    priceLabelBox = Box(labelPen, BoxFill);
    priceLabelText = Text(Grey, 9);
    timeLabelBox = Box(labelPen, BoxFill);
    timeLabelText = Text(Grey, 9);
    // The outline has alpha 0 and the fill 180 of 255, about 71% opaque, so the chart shows
    // faintly through the panel.
    detailPanelBox = Box(VornQtGDIColor(29, 34, 40, 0), VornQtGDIColor(29, 34, 40, 180));
    detailTimeText = Text(White, 12);
    detailLabelText = Text(Grey, 10);
    detailRiseText = Text(Rise, 10);
    detailFlatText = Text(VornQtGDIColor(247, 251, 255, 255), 10);
    // Written out here, unlike Rise, so editing the shared colours leaves it unchanged.
    detailFallText = Text(VornQtGDIColor(0, 255, 0, 255), 10);
    detailVolumeText = Text(White, 10);
    legendDescriptionText = Text(Grey, 10);
}

VornQtUIComponentKLineTrendCrossLineAppearance::~VornQtUIComponentKLineTrendCrossLineAppearance() = default;
