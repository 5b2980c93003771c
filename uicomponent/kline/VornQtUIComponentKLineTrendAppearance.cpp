/*
 * Sets the starting looks of the time range, selection rectangle and zoom box; plain sizes and
 * show flags take theirs from the in-class initializers.
 */
#include "VornQtUIComponentKLineTrendAppearance.h"

#include "VornQtKLineTrendDefaults.h"

using namespace VornQtKLineTrendDefaults;

VornQtUIComponentKLineTrendAppearance::VornQtUIComponentKLineTrendAppearance(QObject* parent)
    : VornQtUIComponentAppearance(parent)
{
    timeRangeText = Text(VornQtGDIColor(139, 139, 140, 255), 9);
    // The fill has alpha 0, so bars inside the selection stay visible.
    selectionRect = Box(White, VornQtGDIColor(244, 244, 245, 0));
    selectionRect.pathAppearance.penStyle = Qt::DashLine;
    zoomBox = Box(VornQtGDIColor(13, 14, 20, 255), BoxFill);
    zoomBoxText = Text(White, 9);
    const VornQtGDIColor hovered(46, 54, 64, 255);
    zoomBoxHovered = Box(hovered, hovered);
    zoomBoxHoveredText = Text(White, 9);
}

VornQtUIComponentKLineTrendAppearance::~VornQtUIComponentKLineTrendAppearance() = default;
