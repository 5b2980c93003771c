#pragma once

#include "VornQtGDIScene.h"
#include "VornQtUIComponentKLineTrend.h"
#include "VornQtUIComponentKLineTrendDataSource.h"

#include <QEvent>
#include <QImage>
#include <QPointF>

#include <functional>
#include <memory>
#include <vector>

// The chart with the state its redraws derive made readable, counting its redraws.
class KLineTrendProbe : public VornQtUIComponentKLineTrend
{
public:
    using VornQtUIComponentKLineTrend::VornQtUIComponentKLineTrend;

    using VornQtUIComponentKLineTrend::IndexLine;
    using VornQtUIComponentKLineTrend::IsDataSourceChange;
    using VornQtUIComponentKLineTrend::_FillIndexPath;
    using VornQtUIComponentKLineTrend::_GetKLineDataIndexFromXPos;
    using VornQtUIComponentKLineTrend::_GetKLineXPosFromKLineIndex;
    using VornQtUIComponentKLineTrend::_SetScaleParameterIndex;
    using VornQtUIComponentKLineTrend::bollActive;
    using VornQtUIComponentKLineTrend::commonLines;
    using VornQtUIComponentKLineTrend::computePasses;
    using VornQtUIComponentKLineTrend::count;
    using VornQtUIComponentKLineTrend::_GetScaleParamenter;
    using VornQtUIComponentKLineTrend::_ScaleChangeCandleWidth;
    using VornQtUIComponentKLineTrend::crossIndex;
    using VornQtUIComponentKLineTrend::dragFactor;
    using VornQtUIComponentKLineTrend::focusOnHover;
    using VornQtUIComponentKLineTrend::maxCandleWidth;
    using VornQtUIComponentKLineTrend::minCandleWidth;
    using VornQtUIComponentKLineTrend::wheelZoomEnabled;
    using VornQtUIComponentKLineTrend::zoomEnabled;
    using VornQtUIComponentKLineTrend::crossLineOn;
    using VornQtUIComponentKLineTrend::crossLinesVisible;
    using VornQtUIComponentKLineTrend::crossPoint;
    using VornQtUIComponentKLineTrend::dividendHoverImage;
    using VornQtUIComponentKLineTrend::dividendImage;
    using VornQtUIComponentKLineTrend::dividendImageWidth;
    using VornQtUIComponentKLineTrend::dividendMarks;
    using VornQtUIComponentKLineTrend::headNameWidth;
    using VornQtUIComponentKLineTrend::dragging;
    using VornQtUIComponentKLineTrend::hoveredDividendKey;
    using VornQtUIComponentKLineTrend::keyboardStep;
    using VornQtUIComponentKLineTrend::pointerOnPane;
    using VornQtUIComponentKLineTrend::selectionEndIndex;
    using VornQtUIComponentKLineTrend::selectionEndPoint;
    using VornQtUIComponentKLineTrend::selectionStartIndex;
    using VornQtUIComponentKLineTrend::selectionStartPoint;
    using VornQtUIComponentKLineTrend::steppedLeft;
    using VornQtUIComponentKLineTrend::steppedRight;
    using VornQtUIComponentKLineTrend::zoomBoxHovered;
    using VornQtUIComponentKLineTrend::zoomBoxRect;
    using VornQtUIComponentKLineTrend::decisionActive;
    using VornQtUIComponentKLineTrend::decisionLines;
    using VornQtUIComponentKLineTrend::drawWidth;
    using VornQtUIComponentKLineTrend::end;
    using VornQtUIComponentKLineTrend::freeWidthMode;
    using VornQtUIComponentKLineTrend::highestIndex;
    using VornQtUIComponentKLineTrend::highestPrice;
    using VornQtUIComponentKLineTrend::indexFrame;
    using VornQtUIComponentKLineTrend::indexMax;
    using VornQtUIComponentKLineTrend::indexMin;
    using VornQtUIComponentKLineTrend::itemAt;
    using VornQtUIComponentKLineTrend::kLineData;
    using VornQtUIComponentKLineTrend::kLineFrame;
    using VornQtUIComponentKLineTrend::lowestIndex;
    using VornQtUIComponentKLineTrend::lowestPrice;
    using VornQtUIComponentKLineTrend::maActive;
    using VornQtUIComponentKLineTrend::maxShowCount;
    using VornQtUIComponentKLineTrend::priceMax;
    using VornQtUIComponentKLineTrend::priceMin;
    using VornQtUIComponentKLineTrend::scaleLevel;
    using VornQtUIComponentKLineTrend::scrollOffset;
    using VornQtUIComponentKLineTrend::selecting;
    using VornQtUIComponentKLineTrend::selectionFinished;
    using VornQtUIComponentKLineTrend::shownCount;
    using VornQtUIComponentKLineTrend::start;
    using VornQtUIComponentKLineTrend::unpackings;
    using VornQtUIComponentKLineTrend::xOrigin;
    using VornQtUIComponentBase::scene;

    int redraws = 0;

protected:
    void Redraw(VornQtGDIPainter& painter, VornQtGDIRect rect, bool full) override
    {
        ++redraws;
        VornQtUIComponentKLineTrend::Redraw(painter, rect, full);
    }
};

namespace KLineFixture {

using Bars = std::list<VornQtUIComponentInstrumentKLineDataItem>;

// Local midnight of the n-th day after 2024-01-02 (the test main pins the zone).
long long Day(int n);
// One daily bar n; volume and amount follow the close.
VornQtUIComponentInstrumentKLineDataItem Bar(int n, double open, double high, double low, double close,
                                             long long volume = 1000);
// `count` bars of a gentle wave around 10 (2 decimals), starting at day `first`.
Bars WaveBars(int count, int first = 0);
// `count` bars that all open, close, top and bottom at one price.
Bars FlatBars(int count, double price, int first = 0);

// A valid source: "00700" / "腾讯控股", two decimals, previous close 10.00, daily bars.
std::unique_ptr<VornQtUIComponentKLineTrendDataSource> MakeSource(Bars bars);

// Shows the chart at the size, hands it the source and lets it paint.
void Show(VornQtUIComponentKLineTrend& chart, int width, int height);
void Paint(VornQtUIComponentKLineTrend& chart);
QImage Grab(VornQtUIComponentKLineTrend& chart);

// A mouse event at the position: presses, releases and double clicks of the left button; moves
// with the given buttons held.
void Mouse(QWidget& widget, QEvent::Type type, QPointF position, Qt::MouseButtons held = Qt::NoButton);
// A point in the price pane at bar `index`'s slot centre, `below` pixels under the pane's top.
QPointF AtBar(const KLineTrendProbe& chart, long long index, double below = 60);

} // namespace KLineFixture
