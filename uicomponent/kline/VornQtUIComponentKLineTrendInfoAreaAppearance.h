#pragma once

#include "VornQtGDIArrowElement.h"
#include "VornQtGDICandlestickElement.h"
#include "VornQtGDIFrameElement.h"
#include "VornQtGDILineElement.h"
#include "VornQtGDIRectangleElement.h"
#include "VornQtGDITextElement.h"
#include "VornQtUIComponentAppearance.h"
#include "vornqtuicomponent_export.h"

// The K-line chart's price pane: frame, price labels, candles and their geometry, the highest
// and lowest price marks and the position-cost line. Zooming writes the candle width, gap and
// merge count.
class VORNQTUICOMPONENT_EXPORT VornQtUIComponentKLineTrendInfoAreaAppearance : public VornQtUIComponentAppearance
{
    Q_OBJECT
public:
    explicit VornQtUIComponentKLineTrendInfoAreaAppearance(QObject* parent = nullptr);
    ~VornQtUIComponentKLineTrendInfoAreaAppearance() override;

    bool showFrame = true;
    // Its row count is also the number of price labels.
    VornQtGDIFrameElementAppearance frame;
    bool showAxisText = true;
    VornQtGDITextElementAppearance axisText;
    bool showCandles = true;
    VornQtGDICandlestickElementAppearance candlestick;
    double candleWidth = 5;
    double candleGap = 3;
    // Kept for callers that set them; the drawing does not read them.
    double spareGap = 3;
    double spareWidth = 11;
    // What the free-width zoom returns to.
    double defaultCandleWidth = 5;
    // Until the user zooms, a series shorter than the view takes the widest zoom level that
    // still shows all of it, rather than the default width at the view's left.
    bool fitShortSeries = false;
    // Bars drawn in one slot at the smallest zoom levels; 0 and 1 both mean one.
    int mergeCount = 0;
    // Either label keeps room above and below the bars for the price marks.
    bool showHighestPriceLabel = true;
    double labelTopReserve = 15;
    bool showLowestPriceLabel = true;
    double labelBottomReserve = 50;
    bool showHighestPriceMark = true;
    VornQtGDIArrowElementAppearance highestPriceArrow;
    VornQtGDITextElementAppearance highestPriceText;
    bool showLowestPriceMark = true;
    VornQtGDIArrowElementAppearance lowestPriceArrow;
    VornQtGDITextElementAppearance lowestPriceText;
    bool showPositionCostLine = true;
    VornQtGDILineElementAppearance positionCostLine;
    bool showPositionCostLabel = true;
    VornQtGDIRectangleElementAppearance positionCostBox;
    VornQtGDITextElementAppearance positionCostText;
};
