#pragma once

#include "VornQtGDIFrameElement.h"
#include "VornQtGDILineElement.h"
#include "VornQtGDIPathElement.h"
#include "VornQtGDIRectangleElement.h"
#include "VornQtGDITextElement.h"
#include "VornQtUIComponentAppearance.h"
#include "vornqtuicomponent_export.h"

// The minute chart's price pane: frame, lines, labels, latest-price and position-cost marks.
class VORNQTUICOMPONENT_EXPORT VornQtUIComponentMinuteTrendInfoAreaAppearance : public VornQtUIComponentAppearance
{
    Q_OBJECT
public:
    // The area under the price line is filled with a gradient or a solid colour as
    // the two flags say here; changing them later leaves areaFill as it is.
    explicit VornQtUIComponentMinuteTrendInfoAreaAppearance(bool showAreaFill = true, bool gradientFill = true,
                                                            QObject* parent = nullptr);
    ~VornQtUIComponentMinuteTrendInfoAreaAppearance() override;

    bool showFrame = true;
    VornQtGDIFrameElementAppearance frame;
    bool showPriceLine = true;
    VornQtGDIPathElementAppearance priceLine;
    bool showAverageLine = true;
    VornQtGDIPathElementAppearance averageLine;
    bool showPriceLabels = true;
    VornQtGDITextElementAppearance riseLabelText;
    VornQtGDITextElementAppearance flatLabelText;
    VornQtGDITextElementAppearance fallLabelText;
    bool showPercentLabels = true;
    VornQtGDITextElementAppearance risePercentText;
    VornQtGDITextElementAppearance flatPercentText;
    VornQtGDITextElementAppearance fallPercentText;
    bool showLatestPriceLine = true;
    VornQtGDILineElementAppearance latestPriceLine;
    bool showLatestPriceLabel = true;
    bool showLatestPercentLabel = true;
    VornQtGDIRectangleElementAppearance latestPriceBox;
    VornQtGDITextElementAppearance latestPriceText;
    VornQtGDIRectangleElementAppearance latestPercentBox;
    VornQtGDITextElementAppearance latestPercentText;
    bool showAreaFill = true;
    bool gradientFill = true;
    VornQtGDIPathElementAppearance areaFill;
    bool showPositionCostLine = true;
    VornQtGDILineElementAppearance positionCostLine;
    bool showPositionCostLabel = true;
    VornQtGDIRectangleElementAppearance positionCostBox;
    VornQtGDITextElementAppearance positionCostText;
};
