#pragma once

#include "VornQtGDIRectangleElement.h"
#include "VornQtGDISize.h"
#include "VornQtGDITextElement.h"
#include "VornQtUIComponentAppearance.h"
#include "VornQtUIComponentKLineTrendCrossLineAppearance.h"
#include "VornQtUIComponentKLineTrendHeadAppearance.h"
#include "VornQtUIComponentKLineTrendIndexAppearance.h"
#include "VornQtUIComponentKLineTrendIndexInfoAreaAppearance.h"
#include "VornQtUIComponentKLineTrendInfoAreaAppearance.h"
#include "vornqtuicomponent_export.h"

// Every size, colour, font and show flag of the K-line chart, read at every redraw. Rising
// values are red and falling green until the chart swaps them.
class VORNQTUICOMPONENT_EXPORT VornQtUIComponentKLineTrendAppearance : public VornQtUIComponentAppearance
{
    Q_OBJECT
public:
    explicit VornQtUIComponentKLineTrendAppearance(QObject* parent = nullptr);
    ~VornQtUIComponentKLineTrendAppearance() override;

    // The column left of the panes holds the axis labels.
    double leftMargin = 65;
    // The row above the price pane holds the head and the price-pane legend.
    double topMargin = 30;
    double rightMargin = 1;
    // The row under the lowest pane holds the time range.
    double bottomMargin = 20;
    unsigned int kLinePaneShare = 5;
    unsigned int indexPaneShare = 2;
    // Between the panes; holds the lower pane's legend.
    double paneGap = 20;
    bool showKLinePane = true;
    VornQtUIComponentKLineTrendInfoAreaAppearance kLineArea;
    bool showIndexPane = true;
    VornQtUIComponentKLineTrendIndexInfoAreaAppearance indexArea;
    // Also needed for the detail panel and for taking the focus on hover.
    bool showCrossLine = true;
    VornQtUIComponentKLineTrendCrossLineAppearance crossLine;
    // Master switch of every indicator of both panes.
    bool showIndexLines = true;
    VornQtUIComponentKLineTrendIndexAppearance index;
    bool showHead = true;
    VornQtUIComponentKLineTrendHeadAppearance head;
    bool showTimeRange = true;
    VornQtGDITextElementAppearance timeRangeText;
    // The legends show the last bar while no cross line is shown.
    bool showLastLegend = true;
    VornQtGDIRectangleElementAppearance selectionRect;
    VornQtGDISize zoomBoxSize {100, 26};
    VornQtGDISize zoomBoxOffset {5, 5};
    VornQtGDIRectangleElementAppearance zoomBox;
    VornQtGDITextElementAppearance zoomBoxText;
    VornQtGDIRectangleElementAppearance zoomBoxHovered;
    VornQtGDITextElementAppearance zoomBoxHoveredText;
};
