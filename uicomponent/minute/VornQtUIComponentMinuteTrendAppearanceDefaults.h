/*
 * Turns a few arguments into filled-in element appearances. Each builder starts from a
 * default-constructed element, sets the fields it is given and returns the result by value, so a
 * field left alone keeps the element's own default. Frame goes through Line for its borders and
 * grid, and the appearance constructors pass the named colours to the builders.
 */
#pragma once

#include "VornQtGDIColor.h"
#include "VornQtGDIEllipseElement.h"
#include "VornQtGDIFrameElement.h"
#include "VornQtGDILineElement.h"
#include "VornQtGDIRectangleElement.h"
#include "VornQtGDITextElement.h"

#include <Qt>

// Builders for the minute chart's appearance defaults, so each default reads as one line.
namespace VornQtMinuteTrendDefaults {

inline VornQtGDITextElementAppearance Text(VornQtGDIColor color, int pointSize)
{
    VornQtGDITextElementAppearance text;
    text.textColor = color;
    text.font.setPointSize(pointSize);
    return text;
}

inline VornQtGDILineElementAppearance Line(VornQtGDIColor color, double width = 1.0, int penStyle = Qt::SolidLine)
{
    VornQtGDILineElementAppearance line;
    line.lineColor = color;
    line.lineWidth = width;
    line.penStyle = penStyle;
    return line;
}

inline VornQtGDIRectangleElementAppearance Box(VornQtGDIColor border, VornQtGDIColor fill, double width = 1.0)
{
    VornQtGDIRectangleElementAppearance box;
    box.pathAppearance.lineColor = border;
    box.pathAppearance.lineWidth = width;
    box.pathAppearance.fillColor = fill;
    return box;
}

inline VornQtGDIEllipseElementAppearance Marker(VornQtGDIColor border, VornQtGDIColor fill, double width)
{
    VornQtGDIEllipseElementAppearance marker;
    marker.pathAppearance.lineColor = border;
    marker.pathAppearance.lineWidth = width;
    marker.pathAppearance.fillColor = fill;
    return marker;
}

// A pane frame: every line in the grid colour, dotted verticals.
inline VornQtGDIFrameElementAppearance Frame(uint32_t rows)
{
    const VornQtGDIColor grid(39, 39, 39, 255);
    VornQtGDIFrameElementAppearance frame;
    frame.topLine = Line(grid);
    frame.bottomLine = Line(grid);
    frame.leftLine = Line(grid);
    frame.rightLine = Line(grid);
    frame.horizontalGridLine = Line(grid);
    // The width is spelled out because the pen style comes after it in Line's parameters.
    frame.verticalGridLine = Line(grid, 1.0, Qt::DotLine);
    // Columns are fixed at 10 for every pane; the caller chooses the rows, so panes of different
    // height can share this look.
    frame.columnCount = 10;
    frame.rowCount = rows;
    return frame;
}

// Namespace-level constants have internal linkage, so several source files can include this header
// without clashing definitions.
const VornQtGDIColor Rise(252, 68, 48, 255);
const VornQtGDIColor Fall(0, 255, 0, 255);
const VornQtGDIColor Grey(165, 166, 166, 255);
const VornQtGDIColor White(244, 244, 245, 255);
const VornQtGDIColor BoxFill(29, 34, 40, 255);
const VornQtGDIColor PriceBlue(128, 202, 255, 255);
const VornQtGDIColor AverageYellow(249, 191, 90, 255);
const VornQtGDIColor CrossBlue(63, 118, 203, 255);
const VornQtGDIColor CostPink(232, 113, 219, 255);

} // namespace VornQtMinuteTrendDefaults
