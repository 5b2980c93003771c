/*
 * Fills in the price pane's default looks at construction: candles in the rise and fall colours,
 * grey labels and price marks, and a position-cost line, box and text sharing one pink. Sizes,
 * gaps and switches keep their header values.
 */
#include "VornQtUIComponentKLineTrendInfoAreaAppearance.h"

#include "VornQtKLineTrendDefaults.h"

using namespace VornQtKLineTrendDefaults;

VornQtUIComponentKLineTrendInfoAreaAppearance::VornQtUIComponentKLineTrendInfoAreaAppearance(QObject* parent)
    : VornQtUIComponentAppearance(parent), candlestick(Rise, Fall)
{
    frame = PaneFrame(10);
    axisText = Text(Grey, 9);
    highestPriceArrow = PriceMarkArrow();
    highestPriceText = Text(Grey, 9);
    lowestPriceArrow = PriceMarkArrow();
    lowestPriceText = Text(Grey, 9);
    positionCostLine = Line(CostPink);
    positionCostBox = Box(CostPink, BoxFill);
    positionCostText = Text(CostPink, 9);
}

VornQtUIComponentKLineTrendInfoAreaAppearance::~VornQtUIComponentKLineTrendInfoAreaAppearance() = default;
