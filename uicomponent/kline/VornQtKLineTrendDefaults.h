#pragma once

#include "VornQtGDIArrowElement.h"
#include "VornQtUIComponentMinuteTrendAppearanceDefaults.h"

#include <Qt>

// Builders and colours of the K-line chart's appearance defaults; the minute chart's builders
// serve both charts.
namespace VornQtKLineTrendDefaults {

using VornQtMinuteTrendDefaults::Box;
using VornQtMinuteTrendDefaults::BoxFill;
using VornQtMinuteTrendDefaults::CostPink;
using VornQtMinuteTrendDefaults::CrossBlue;
using VornQtMinuteTrendDefaults::Grey;
using VornQtMinuteTrendDefaults::Line;
using VornQtMinuteTrendDefaults::Text;
using VornQtMinuteTrendDefaults::White;

const VornQtGDIColor Rise(252, 68, 48, 255);
const VornQtGDIColor Fall(22, 168, 50, 255);

// The line palette: line k of an indicator takes colour k.
const VornQtGDIColor Palette[6] = {
    VornQtGDIColor(71, 164, 230, 255), VornQtGDIColor(230, 176, 85, 255), VornQtGDIColor(152, 152, 255, 255),
    VornQtGDIColor(0, 229, 153, 255),  VornQtGDIColor(255, 51, 51, 255),  VornQtGDIColor(179, 77, 209, 255),
};

// A pane frame: borders and a dotted horizontal grid, no vertical grid.
inline VornQtGDIFrameElementAppearance PaneFrame(uint32_t rows)
{
    VornQtGDIFrameElementAppearance frame = VornQtMinuteTrendDefaults::Frame(rows);
    frame.horizontalGridLine.penStyle = Qt::DotLine;
    frame.columnCount = 1;
    return frame;
}

// The highest and lowest price marks: a small grey arrow. The drawing layer's default arrow
// has no size and would draw nothing.
inline VornQtGDIArrowElementAppearance PriceMarkArrow()
{
    VornQtGDIArrowElementAppearance arrow;
    arrow.arrowSize = 8;
    arrow.headSize = 4;
    arrow.lineAppearance = Line(Grey);
    arrow.headAppearance.lineColor = Grey;
    arrow.headAppearance.fillColor = Grey;
    return arrow;
}

} // namespace VornQtKLineTrendDefaults
