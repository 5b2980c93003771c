#pragma once

#include "VornQtGDIEllipseElement.h"
#include "VornQtGDILineElement.h"
#include "VornQtGDIRectangleElement.h"
#include "VornQtGDITextElement.h"
#include "VornQtUIComponentAppearance.h"
#include "vornqtuicomponent_export.h"

// The minute chart's cross line: lines, boxed axis labels, markers, volume text and detail panel.
class VORNQTUICOMPONENT_EXPORT VornQtUIComponentMinuteTrendCrossLineAppearance : public VornQtUIComponentAppearance
{
    Q_OBJECT
public:
    explicit VornQtUIComponentMinuteTrendCrossLineAppearance(QObject* parent = nullptr);
    ~VornQtUIComponentMinuteTrendCrossLineAppearance() override;

    // 1: the cross follows the hover and double-clicks fix it. No caller uses another
    // mode; every other value behaves as 1.
    int showMode = 1;
    // 1: the horizontal line and its labels follow the mouse; 0: they sit on the
    // minute's price, and no cross shows right of the last minute.
    int horizontalMode = 1;
    bool showHorizontalLine = true;
    VornQtGDILineElementAppearance horizontalLine;
    bool showVerticalLine = true;
    VornQtGDILineElementAppearance verticalLine;
    bool showAverageHorizontalLine = false;
    VornQtGDILineElementAppearance averageHorizontalLine;
    bool showPriceLabel = true;
    bool showPercentLabel = true;
    VornQtGDIRectangleElementAppearance priceLabelBox;
    VornQtGDITextElementAppearance priceLabelText;
    VornQtGDIRectangleElementAppearance percentLabelBox;
    VornQtGDITextElementAppearance percentLabelText;
    bool showAveragePriceLabel = true;
    bool showAveragePercentLabel = true;
    VornQtGDIRectangleElementAppearance averagePriceLabelBox;
    VornQtGDITextElementAppearance averagePriceLabelText;
    VornQtGDIRectangleElementAppearance averagePercentLabelBox;
    VornQtGDITextElementAppearance averagePercentLabelText;
    bool showTimeLabel = true;
    VornQtGDIRectangleElementAppearance timeLabelBox;
    VornQtGDITextElementAppearance timeLabelText;
    bool showVolumeText = true;
    VornQtGDITextElementAppearance volumeText;
    bool showDetailPanel = true;
    VornQtGDIRectangleElementAppearance detailPanelBox;
    VornQtGDITextElementAppearance detailTimeText;
    VornQtGDITextElementAppearance detailLabelText;
    VornQtGDITextElementAppearance detailRiseText;
    VornQtGDITextElementAppearance detailFlatText;
    VornQtGDITextElementAppearance detailFallText;
    VornQtGDITextElementAppearance detailVolumeText;
    bool showPriceMarker = true;
    VornQtGDIEllipseElementAppearance priceMarker;
    double priceMarkerRadius = 4;
    bool showAverageMarker = true;
    VornQtGDIEllipseElementAppearance averageMarker;
    double averageMarkerRadius = 4;
};
