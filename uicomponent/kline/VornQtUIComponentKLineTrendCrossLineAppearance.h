#pragma once

#include "VornQtGDILineElement.h"
#include "VornQtGDIRectangleElement.h"
#include "VornQtGDITextElement.h"
#include "VornQtUIComponentAppearance.h"
#include "vornqtuicomponent_export.h"

// The K-line chart's cross line: its lines, boxed axis labels, the dots on the indicator lines,
// the legends and the detail panel. Each line's legend value text and dot look are kept with
// the line (VornQtUIComponentKLineTrendIndexAppearance).
class VORNQTUICOMPONENT_EXPORT VornQtUIComponentKLineTrendCrossLineAppearance : public VornQtUIComponentAppearance
{
    Q_OBJECT
public:
    explicit VornQtUIComponentKLineTrendCrossLineAppearance(QObject* parent = nullptr);
    ~VornQtUIComponentKLineTrendCrossLineAppearance() override;

    // 1: a double click switches the cross line; no caller uses another mode, and every
    // other value behaves as 1.
    int triggerMode = 1;
    // 1: the horizontal line follows the pointer; 0: it sits on the bar's close, and no
    // cross shows right of the last bar.
    int followMode = 1;
    bool showHorizontalLine = true;
    VornQtGDILineElementAppearance horizontalLine;
    bool showVerticalLine = true;
    VornQtGDILineElementAppearance verticalLine;
    bool showPriceLabel = true;
    VornQtGDIRectangleElementAppearance priceLabelBox;
    VornQtGDITextElementAppearance priceLabelText;
    bool showTimeLabel = true;
    VornQtGDIRectangleElementAppearance timeLabelBox;
    VornQtGDITextElementAppearance timeLabelText;
    bool showDetailPanel = true;
    VornQtGDIRectangleElementAppearance detailPanelBox;
    VornQtGDITextElementAppearance detailTimeText;
    VornQtGDITextElementAppearance detailLabelText;
    VornQtGDITextElementAppearance detailRiseText;
    VornQtGDITextElementAppearance detailFlatText;
    VornQtGDITextElementAppearance detailFallText;
    VornQtGDITextElementAppearance detailVolumeText;
    // A translucent disc of the outer radius and a ring of the inner radius in the line's
    // colour, where the vertical line meets a line.
    bool showCrossDots = true;
    double crossDotOuterSize = 5;
    double crossDotInnerSize = 4;
    bool showLegendDescription = true;
    VornQtGDITextElementAppearance legendDescriptionText;
    double legendItemGap = 10;
    bool showLegendValues = true;
};
