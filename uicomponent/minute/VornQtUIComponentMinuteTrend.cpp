/*
 * Turns a minute source into the prepared state of an intraday chart and draws its frames and head
 * row. A redraw runs in a fixed order: copy the source if needed, lay out the panes, settle the
 * slots and the price scale, then draw; later steps read what earlier ones stored in members. In a
 * layered chart the child widgets draw from the same members, and two flags tell them how far the
 * last redraw got. A generation number ties the price scale to the copy it was computed from.
 */
#include "VornQtUIComponentMinuteTrend.h"

#include "VornQtGDILayerManager.h"
#include "VornQtGDIPainter.h"
#include "VornQtMinuteTrendDrawHelpers.h"
#include "VornQtUIComponentMinuteTrendDataSource.h"
#include "VornQtUIComponentMinuteTrendLayers.h"

#include <QPointer>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

using namespace VornQtMinuteTrendDraw;

namespace {

// Running totals become the minute's own figures; the first minute of a day keeps its totals.
template <typename Iterator>
void DeriveMinuteFigures(Iterator first, Iterator last)
{
    long long previousVolume = 0;
    double previousAmount = 0;
    // Running volumes 100, 250, 250 give minute volumes 100, 150, 0; a total that falls gives a
    // negative figure.
    for (Iterator it = first; it != last; ++it) {
        // Wrapping difference: totals from a server may jump anywhere without undefined behaviour.
        it->minuteVolume = static_cast<long long>(static_cast<unsigned long long>(it->volume)
                                                  - static_cast<unsigned long long>(previousVolume));
        it->minuteAmount = it->amount - previousAmount;
        previousVolume = it->volume;
        previousAmount = it->amount;
    }
}

// A price range that ignores values that are not numbers or infinite.
struct PriceRange
{
    double low;
    double high;
    void TakeIn(double value)
    {
        // One infinite value would stretch the scale without bound and flatten the real prices.
        if (!std::isfinite(value))
            return;
        low = std::min(low, value);
        high = std::max(high, value);
    }
};

void SwapTextColors(VornQtGDITextElementAppearance& a, VornQtGDITextElementAppearance& b)
{
    // Only the colours change places; each text keeps its own font and encoding.
    std::swap(a.textColor, b.textColor);
}

} // namespace

// A negative maximum becomes 0, which keeps the multi-day view closed. SetMultiDayHistoryDayCount
// relies on this when it casts the maximum to unsigned.
VornQtUIComponentMinuteTrend::VornQtUIComponentMinuteTrend(int maxHistoryDayCount, VornQtGDIColor background,
                                                           bool useGraphics, bool layered, QWidget* parent)
    : VornQtUIComponentMarketTrend(background, useGraphics, parent),
      maxHistoryDayCount(std::max(0, maxHistoryDayCount)),
      dayNumerals {{1, "一"}, {2, "二"}, {3, "三"}, {4, "四"}, {5, "五"}, {6, "六"}, {7, "七"}, {8, "八"}, {9, "九"}},
      layered(layered)
{
    // Without tracking, Qt sends move events only while a button is held, and a hovering mouse
    // could not move the cross line.
    setAttribute(Qt::WA_MouseTracking);
    setFocusPolicy(Qt::StrongFocus);
    if (layered) {
        layerManager = std::make_unique<VornQtGDILayerManager>();
        layerManager->AddLayer(1);
        layerManager->AddLayer(2);
        layerManager->AddLayer(3);
        // Created from bottom to top: Qt stacks a later sibling above the earlier ones, so the
        // cross line lies over the content and the content over the frames.
        frameLayer = new VornQtUIComponentMinuteTrendFrameLayer(useGraphics, this);
        contentLayer = new VornQtUIComponentMinuteTrendContentLayer(useGraphics, this);
        crossLineLayer = new VornQtUIComponentMinuteTrendCrossLineLayer(useGraphics, this);
    }
}

VornQtUIComponentMinuteTrend::~VornQtUIComponentMinuteTrend()
{
    layerManager.reset();
    // Deleted while the chart's members still exist. A deleted child leaves its parent's list, so
    // the QWidget destructor does not delete it again; in an unlayered chart the pointers are null
    // and delete does nothing.
    delete frameLayer;
    delete contentLayer;
    delete crossLineLayer;
}

void VornQtUIComponentMinuteTrend::ChangeInstrument(std::string newMarket, std::string newCode)
{
    if (newMarket.empty() || newCode.empty() || (newMarket == market && newCode == code))
        return;
    market = std::move(newMarket);
    code = std::move(newCode);
    // Reset before the source is looked at, so a chart without one also leaves the multi-day view.
    historyDayCount = 0;
    if (!dataSource)
        return;
    if (VornQtUIComponentMinuteTrendDataSource* source = MinuteSource())
        source->Clear();
    // Clearing the source leaves the chart's copy with the old instrument's minutes. The flag
    // makes the next Redraw copy again, whether or not that redraw counts as a change of data.
    sourceCopyStale = true;
    UpdateUI(false);
}

std::string VornQtUIComponentMinuteTrend::GetCurrentInstrumentMarket() const
{
    return market;
}

std::string VornQtUIComponentMinuteTrend::GetCurrentInstrumentCode() const
{
    return code;
}

double VornQtUIComponentMinuteTrend::GetHeadCustomizedDrawLeft() const
{
    return headCustomizedDrawLeft;
}

double VornQtUIComponentMinuteTrend::GetHighestPrice() const
{
    // Found by the last scale computation, so it covers the shown earlier days too, and the
    // averages and the day high when those are taken in.
    return highestPrice;
}

double VornQtUIComponentMinuteTrend::GetLowestPrice() const
{
    return lowestPrice;
}

double VornQtUIComponentMinuteTrend::GetLatestPrice() const
{
    // Read from the chart's copy: a new price in the source shows here only after a redraw has
    // copied it.
    return dynamicData.latestPrice;
}

double VornQtUIComponentMinuteTrend::GetPreClosePrice() const
{
    return staticData.preClosePrice;
}

bool VornQtUIComponentMinuteTrend::GetIsChineseSpecial() const
{
    return isChineseSpecial;
}

void VornQtUIComponentMinuteTrend::SetIsChineseSpecial(bool value)
{
    // The colours are swapped, not assigned, which keeps an owner's own choices. A second swap
    // would undo the first, so an unchanged value has to stop here.
    if (value == isChineseSpecial)
        return;
    isChineseSpecial = value;
    VornQtUIComponentMinuteTrendInfoAreaAppearance& info = appearance.infoArea;
    SwapTextColors(info.riseLabelText, info.fallLabelText);
    SwapTextColors(info.risePercentText, info.fallPercentText);
    std::swap(appearance.volumeInfoArea.riseBar.lineColor, appearance.volumeInfoArea.fallBar.lineColor);
    SwapTextColors(appearance.crossLine.detailRiseText, appearance.crossLine.detailFallText);
    UpdateUI(false);
}

void VornQtUIComponentMinuteTrend::SetAdditionalInstrumentNameText(std::string text)
{
    additionalInstrumentNameText = std::move(text);
}

void VornQtUIComponentMinuteTrend::IncreaseMultiDayHistoryDayCount()
{
    if (!multiDayEnabled || historyDayCount >= maxHistoryDayCount)
        return;
    ++historyDayCount;
    UpdateUI(false);
}

void VornQtUIComponentMinuteTrend::DecreaseMultiDayHistoryDayCount()
{
    if (!multiDayEnabled || historyDayCount <= 0)
        return;
    --historyDayCount;
    UpdateUI(false);
}

void VornQtUIComponentMinuteTrend::SetMultiDayHistoryDayCount(unsigned count)
{
    if (!multiDayEnabled)
        return;
    // Compared as unsigned before the cast: with a maximum of 4, a count of 4000000000 becomes 4
    // instead of a negative int.
    const int bounded = static_cast<int>(std::min(count, static_cast<unsigned>(maxHistoryDayCount)));
    if (bounded == historyDayCount)
        return;
    historyDayCount = bounded;
    UpdateUI(false);
}

bool VornQtUIComponentMinuteTrend::IsMultiDay() const
{
    // Tells what was asked for, even while no earlier day is held; MultiDayInForce also requires
    // history.
    return multiDayEnabled && historyDayCount > 0;
}

int VornQtUIComponentMinuteTrend::GetMaxHistoryDayCount() const
{
    return maxHistoryDayCount;
}

VornQtUIComponentMinuteTrendDataSource* VornQtUIComponentMinuteTrend::MinuteSource() const
{
    // Gives null both for no source and for a source of another type, so callers treat the two
    // alike.
    return qobject_cast<VornQtUIComponentMinuteTrendDataSource*>(dataSource.data());
}

bool VornQtUIComponentMinuteTrend::MultiDayInForce() const
{
    return multiDayEnabled && historyDayCount > 0 && !historyItems.empty();
}

int VornQtUIComponentMinuteTrend::ShownHistoryDayCount() const
{
    if (!MultiDayInForce())
        return 0;
    // The wanted count may run ahead of the data: with 3 days asked for and 1 held, 1 is shown.
    return std::min(historyDayCount, static_cast<int>(historyDayStarts.size()));
}

int VornQtUIComponentMinuteTrend::FirstShownHistoryIndex() const
{
    const int shown = ShownHistoryDayCount();
    // The index past the end makes loops that start here run zero times when no earlier day is
    // shown.
    if (shown == 0)
        return static_cast<int>(historyItems.size());
    // The newest days are at the back: with starts 0, 240, 480 and 2 days shown, entry 3 - 2 = 1
    // gives index 240.
    return historyDayStarts[historyDayStarts.size() - static_cast<size_t>(shown)];
}

long long VornQtUIComponentMinuteTrend::ScaledPrice(double price) const
{
    return TruncateToInt64(price * std::pow(10.0, priceDecimals));
}

void VornQtUIComponentMinuteTrend::Redraw(VornQtGDIPainter& painter, VornQtGDIRect rect, bool)
{
    // Both flags fall first, so whichever return is taken below, the layers do not draw from a
    // preparation this redraw did not make.
    framesPrepared = false;
    contentPrepared = false;
    if (!appearance.showPriceArea && !appearance.showVolumeArea)
        return;
    VornQtUIComponentMinuteTrendDataSource* source = MinuteSource();
    // The stale flag starts out true, so the first redraw reads the source whatever caused it.
    const bool reread = IsDataChangeRedraw() || sourceCopyStale;
    // Without a usable source only the frames are laid out and drawn. contentPrepared stays false,
    // which keeps the content and cross line layers empty.
    if (!source) {
        if (reread)
            DropSourceCopy();
        _PrepareFrame(rect);
        framesPrepared = true;
        if (!layered)
            _DrawFrame(painter, rect);
        else
            SyncLayerGeometry(rect);
        return;
    }
    if (reread)
        _UnpackDataSource(*source);
    // Has to follow the copy, because the number of grid columns depends on the history days just
    // read.
    _PrepareFrame(rect);
    framesPrepared = true;
    if (!layered)
        _DrawFrame(painter, rect);
    // Drawn before the validity check, so the head row appears even while the source has no valid
    // data to plot.
    _DrawHead(painter, rect);
    if (!sourceValid) {
        if (layered)
            SyncLayerGeometry(rect);
        return;
    }
    // Needs the inner rectangles that _PrepareFrame has just set.
    _PrepareDraw(rect);
    contentPrepared = true;
    if (layered) {
        // The head row is the chart's own, so the minute's head texts are drawn here and
        // the owner's additional drawing can follow them.
        _DrawCrossLineCrossPointInfo(painter, HeadTextsMinute());
        SyncLayerGeometry(rect);
    } else {
        DrawContent(painter, rect);
        DrawCrossLineSteps(painter, rect);
    }

    // One redraw settles one key step. If both are pending, the left one is cleared here and the
    // right one waits for the next redraw that gets this far.
    if (keyStepLeftPending)
        keyStepLeftPending = false;
    else
        keyStepRightPending = false;

    // A slot connected to this signal may delete the chart. The QPointer then turns null, and the
    // return keeps the lines below from reading a destroyed object.
    QPointer<VornQtUIComponentMinuteTrend> alive(this);
    emit Signal_Vorn_UIComponent_Customized_Additional_Draw(painter, rect);
    if (!alive)
        return;
    // Asks only when no earlier day is held at all; holding fewer days than wanted sends no
    // request. The chart is not touched after this emit, so it needs no second guard.
    if (multiDayEnabled && historyDayCount > 0 && historyItems.empty())
        emit Signal_Vorn_UIComponent_MinuteTrend_GetEarlierHisMin();
}

void VornQtUIComponentMinuteTrend::SyncLayerGeometry(VornQtGDIRect rect)
{
    // Every layer follows the chart's size, so a resize never leaves one drawing at
    // the old size until the next change of data.
    const QRect geometry(0, 0, static_cast<int>(rect.GetWidth()), static_cast<int>(rect.GetHeight()));
    for (VornQtUISelfDrawComponent* layer : {frameLayer, contentLayer, crossLineLayer}) {
        if (!layer)
            continue;
        layer->setGeometry(geometry);
        if (layer->IsUseGraphics())
            layer->UpdateUI(false); // a scene layer redraws only when asked
    }
}

void VornQtUIComponentMinuteTrend::DrawLayer(Layer layer, VornQtGDIPainter& painter, VornQtGDIRect rect)
{
    // Set only for the length of the drawing below, so the shared drawing steps can tell a layer's
    // run from the chart's own.
    drawingLayer = true;
    switch (layer) {
    case Layer::Frame:
        // Qt may paint a child widget when the chart's last redraw stopped early; the flag then
        // leaves the layer blank.
        if (framesPrepared)
            _DrawFrame(painter, rect);
        break;
    case Layer::Content:
        if (contentPrepared)
            DrawContent(painter, rect);
        break;
    case Layer::CrossLine:
        if (contentPrepared)
            DrawCrossLineSteps(painter, rect);
        break;
    }
    drawingLayer = false;
}

void VornQtUIComponentMinuteTrend::DropSourceCopy()
{
    staticData = VornQtUIComponentInstrumentStaticData();
    dynamicData = VornQtUIComponentInstrumentDynamicData();
    currentItems.clear();
    historyItems.clear();
    historyDayStarts.clear();
    historyDayKeys.clear();
    sourceValid = false;
    dayMinuteCount = 0;
    hasPositionCost = false;
    positionCost = 0;
    // The empty copy now matches the missing source, so later repaints need not drop it again.
    sourceCopyStale = false;
    // An empty copy is a new generation as well, so a scale computed from the old data cannot pass
    // as current.
    ++sourceGeneration;
}

void VornQtUIComponentMinuteTrend::_UnpackDataSource(const VornQtUIComponentMinuteTrendDataSource& source)
{
    staticData = source.staticData;
    dynamicData = source.dynamicData;
    // The lists become vectors because slots and day starts address minutes by index. The derived
    // figures are written into these copies, and the source stays unchanged.
    currentItems.assign(source.minuteData.currentItems.begin(), source.minuteData.currentItems.end());
    historyItems.assign(source.minuteData.historyItems.begin(), source.minuteData.historyItems.end());
    priceDecimals = staticData.priceDecimalCount;
    sourceValid = source.IsValid();
    dayMinuteCount = source.GetTotalMinuteCount();
    hasPositionCost = source.hasPositionCost;
    positionCost = source.positionCost;
    sourceCopyStale = false;
    // Makes _PrepareMinuteTrend compute the scale again even when the settings are the same.
    ++sourceGeneration;

    DeriveMinuteFigures(currentItems.begin(), currentItems.end());
    // Earlier days are told apart by their trading day; each day's figures start afresh.
    historyDayStarts.clear();
    historyDayKeys.clear();
    // Minutes with trading days A, A, B, B, B give starts 0 and 2 and keys A and B, entry for
    // entry. Minutes of one day must stand together: a day split into two runs would count as two
    // days.
    for (size_t i = 0; i < historyItems.size(); ++i) {
        if (i == 0 || historyItems[i].tradingDay != historyItems[i - 1].tradingDay) {
            // The start of a new day closes the one before it. This must run before the push_back
            // below, while back() is still the start of the finished day.
            if (i > 0)
                DeriveMinuteFigures(historyItems.begin() + historyDayStarts.back(), historyItems.begin() + i);
            historyDayStarts.push_back(static_cast<int>(i));
            historyDayKeys.push_back(historyItems[i].tradingDay);
        }
    }
    // No later day closes the last one in the loop, so its figures are derived here.
    if (!historyDayStarts.empty())
        DeriveMinuteFigures(historyItems.begin() + historyDayStarts.back(), historyItems.end());
}

void VornQtUIComponentMinuteTrend::_PrepareFrame(VornQtGDIRect rect)
{
    const VornQtUIComponentMinuteTrendAppearance& a = appearance;
    const double frameLeft = rect.GetLeft() + a.leftAxisWidth;
    const double frameWidth = rect.GetWidth() - a.leftAxisWidth - a.rightAxisWidth;
    const double top = rect.GetTop() + a.headHeight;
    const double paneHeight = rect.GetHeight() - a.headHeight - a.timeAxisHeight;
    const int shownDays = ShownHistoryDayCount();

    auto makeFrame = [&](double frameTop, double height, const VornQtGDIFrameElementAppearance& look) {
        VornQtGDIFrameElement frame(VornQtGDIPointF(frameLeft, frameTop), frameWidth, height);
        frame.appearance = look;
        // Two columns for each shown day including the current one: 2 earlier days give 6 columns.
        // With none shown, the configured column count stays.
        if (shownDays > 0)
            frame.appearance.columnCount = static_cast<uint32_t>(2 * shownDays + 2);
        return frame;
    };

    // Reset first, so a pane that is now hidden does not keep its frame from an earlier layout.
    priceFrame = VornQtGDIFrameElement();
    volumeFrame = VornQtGDIFrameElement();
    if (a.showPriceArea && a.showVolumeArea) {
        const double available = paneHeight - a.volumeAreaGap;
        const unsigned weights = a.priceAreaWeight + a.volumeAreaWeight;
        // With 300 available and weights 2 and 1, the price pane gets 200 and the volume pane 100.
        // Two zero weights split the height in half instead of dividing by zero.
        const double priceHeight = weights == 0 ? available / 2 : available * a.priceAreaWeight / weights;
        priceFrame = makeFrame(top, priceHeight, a.infoArea.frame);
        // The volume pane takes what is left, not a share of its own, so the two heights and the
        // gap fill the area.
        volumeFrame = makeFrame(top + priceHeight + a.volumeAreaGap, available - priceHeight, a.volumeInfoArea.frame);
    } else if (a.showPriceArea) {
        priceFrame = makeFrame(top, paneHeight, a.infoArea.frame);
    } else if (a.showVolumeArea) {
        volumeFrame = makeFrame(top, paneHeight, a.volumeInfoArea.frame);
    }
}

void VornQtUIComponentMinuteTrend::_PrepareDraw(VornQtGDIRect rect)
{
    const VornQtUIComponentMinuteTrendAppearance& a = appearance;
    const int dayMinutes = static_cast<int>(dayMinuteCount);
    // Limited while still a size_t, because a larger count would not fit the int.
    const int currentCount = static_cast<int>(std::min<size_t>(currentItems.size(), std::numeric_limits<int>::max()));
    totalSlotCount = dayMinutes;
    // The axis spans the whole day while the data fills it from the left: with 240 minutes in a
    // day and 100 received, 100 of 240 slots are shown. Minutes beyond the day's length get no
    // slot.
    shownSlotCount = std::min(totalSlotCount, currentCount);
    historySlotCount = 0;
    if (ShownHistoryDayCount() > 0) {
        // The minutes of the shown days, as held; whole days of equal length give
        // shown days x minutes per day.
        historySlotCount = static_cast<int>(historyItems.size()) - FirstShownHistoryIndex();
        // Two earlier days of 240 minutes add 480 slots: 720 in total, and with 100 current
        // minutes 580 of them are shown.
        totalSlotCount += historySlotCount;
        shownSlotCount = std::min(totalSlotCount, currentCount + historySlotCount);
    }

    drawWidth = rect.GetWidth();
    if (a.showPriceArea)
        drawWidth = std::min(drawWidth, priceFrame.innerRect.GetWidth());
    if (a.showVolumeArea) {
        drawWidth = std::min(drawWidth, volumeFrame.innerRect.GetWidth());
        const VornQtUIComponentMinuteTrendVolumeInfoAreaAppearance& v = a.volumeInfoArea;
        // Leaves half the widest bar free at either edge, so a bar centred on the first or last
        // slot stays inside the pane. The price line uses the same width, which keeps both panes
        // aligned.
        drawWidth -= std::max({v.riseBar.lineWidth, v.fallBar.lineWidth, v.flatBar.lineWidth});
    }

    _PrepareMinuteTrend();

    // The first and last slots lie on the ends, so n slots have n - 1 gaps: 478 wide with 240
    // slots gives a step of 2. One slot or none gives 0 and avoids a division by zero.
    slotStep = totalSlotCount > 1 ? drawWidth / (totalSlotCount - 1) : 0;
    // Lower than any real position, so the first visible pane sets the value; Redraw has already
    // returned if both panes are hidden.
    firstSlotX = -std::numeric_limits<double>::infinity();
    if (a.showPriceArea) {
        const VornQtGDIRect& inner = priceFrame.innerRect;
        // Centres the plot in the pane: left 50, inner width 480 and drawWidth 478 give 51.
        firstSlotX = std::max(firstSlotX, inner.GetLeft() + (inner.GetWidth() - drawWidth) / 2);
    }
    if (a.showVolumeArea) {
        const VornQtGDIRect& inner = volumeFrame.innerRect;
        firstSlotX = std::max(firstSlotX, inner.GetLeft() + (inner.GetWidth() - drawWidth) / 2);
    }
}

void VornQtUIComponentMinuteTrend::_PrepareMinuteTrend()
{
    // Set ahead of the early return below. Instrument types 3 and 4 are measured from the
    // settlement price, the others from the previous close.
    referencePrice = (staticData.instrumentType == 3 || staticData.instrumentType == 4)
        ? staticData.preSettlementPrice
        : staticData.preClosePrice;

    ScaleInputs inputs;
    inputs.sourceGeneration = sourceGeneration;
    inputs.shownHistoryDays = ShownHistoryDayCount();
    // The owner sets this and includeDayHighLow as plain public fields with no setter to report a
    // change, so their values are compared on each redraw.
    inputs.averages = appearance.infoArea.showAverageLine;
    inputs.dayHighLow = includeDayHighLow;
    if (scaleReady && inputs == scaleInputs)
        return;
    scaleInputs = inputs;
    scaleReady = true;

    // Starting from a real price keeps 0 out of the range, which would otherwise pull the low end
    // of the scale down.
    const double start = currentItems.empty() ? referencePrice : currentItems.front().price;
    PriceRange range {start, start};
    // Starting at 0 means negative minute volumes cannot lower the maximum below zero.
    maxMinuteVolume = 0;
    minVolume = 0;
    auto takeIn = [&](const VornQtUIComponentInstrumentMinuteDataItem& minute) {
        maxMinuteVolume = std::max(maxMinuteVolume, minute.minuteVolume);
        range.TakeIn(minute.price);
        // The average line can run outside the minute prices, so it widens the range, but only
        // while it is drawn.
        if (inputs.averages)
            range.TakeIn(minute.GetAveragePrice(referencePrice));
    };
    for (const VornQtUIComponentInstrumentMinuteDataItem& minute : currentItems)
        takeIn(minute);
    if (inputs.shownHistoryDays > 0) {
        for (size_t i = static_cast<size_t>(FirstShownHistoryIndex()); i < historyItems.size(); ++i)
            takeIn(historyItems[i]);
    }
    if (inputs.dayHighLow) {
        // A day high or low of 0 is one the server has not given yet, not a price.
        if (dynamicData.highestPrice > 0)
            range.TakeIn(dynamicData.highestPrice);
        if (dynamicData.lowestPrice > 0)
            range.TakeIn(dynamicData.lowestPrice);
    }

    highestPrice = std::max(dynamicData.latestPrice, range.high);
    lowestPrice = std::min(dynamicData.latestPrice, range.low);
    // The larger distance is used on both sides, which keeps the reference in the middle:
    // reference 10, high 10.5 and low 9.75 give 0.5 and an axis from 9.5 to 10.5.
    maxDeviation = std::max(highestPrice - referencePrice, referencePrice - lowestPrice);
    // Tested at the instrument's decimals: with 2 decimals a deviation of 0.004 is under one price
    // unit and counts as flat. At a reference of 10 it becomes 0.1, so the axis keeps some height.
    if (ScaledPrice(maxDeviation) == 0) {
        // A flat day: 1 % either side of the reference, so the scale never reaches
        // below zero; without a reference, one price unit.
        maxDeviation = referencePrice > 0 ? referencePrice * 0.01 : std::pow(10.0, -priceDecimals);
    }
    axisMaxPrice = referencePrice + maxDeviation;
    axisMinPrice = referencePrice - maxDeviation;
}

void VornQtUIComponentMinuteTrend::_DrawFrame(VornQtGDIPainter& painter, VornQtGDIRect)
{
    const VornQtUIComponentMinuteTrendAppearance& a = appearance;
    if (a.showPriceArea && a.infoArea.showFrame)
        painter.DrawFrame(priceFrame);
    if (a.showVolumeArea && a.volumeInfoArea.showFrame)
        painter.DrawFrame(volumeFrame);

    const int shownDays = ShownHistoryDayCount();
    if (shownDays == 0)
        return;
    // Solid separators between the days; the dotted grid line halves each day.
    VornQtGDILineElementAppearance separator = a.infoArea.frame.verticalGridLine;
    // Both panes use this copy of the price pane's grid line, so the separators look alike in
    // each; the configured grid line itself stays as it is.
    separator.penStyle = Qt::SolidLine;
    auto drawSeparators = [&](const VornQtGDIFrameElement& frame) {
        const VornQtGDIRect& inner = frame.innerRect;
        const double dayWidth = inner.GetWidth() / (shownDays + 1);
        // Draws the left edge of each day, the current one included: an inner width of 600 with 2
        // earlier days gives lines at 0, 200 and 400 from the left.
        for (int i = 0; i <= shownDays; ++i) {
            const double x = inner.GetLeft() + i * dayWidth;
            painter.DrawLine(VornQtGDIPointF(x, inner.GetBottom()), VornQtGDIPointF(x, inner.GetTop()), separator);
        }
    };
    if (a.showPriceArea)
        drawSeparators(priceFrame);
    if (a.showVolumeArea)
        drawSeparators(volumeFrame);
}

void VornQtUIComponentMinuteTrend::_DrawHead(VornQtGDIPainter& painter, VornQtGDIRect rect)
{
    const VornQtUIComponentMinuteTrendAppearance& a = appearance;
    const VornQtUIComponentMinuteTrendHeadAppearance& head = a.head;
    double x = rect.GetLeft() + a.leftAxisWidth;
    const double top = rect.GetTop();
    if (!a.showHead) {
        // With the head hidden both positions are still set, so whatever is drawn next in the row
        // starts at the left edge of the panes.
        headCustomizedDrawLeft = headTextsEnd = x;
        return;
    }
    // Settled before the name is drawn, because it decides which gap follows the name.
    const bool additionalFollows = head.showAdditionalText && !additionalInstrumentNameText.empty();
    if (head.showName) {
        const double textWidth = head.nameText.font.GetStringWidth(staticData.instrumentName, head.nameText.encodedType);
        // A name 120 wide with a limit of 100 takes 100, and the texts after it start from there.
        const double width = std::min(textWidth, head.maxNameWidth);
        VornQtGDITextElementAppearance nameLook = Aligned(head.nameText, LeftVCenter);
        // Too long a name ends in "…" instead of being cut through a glyph.
        if (textWidth > head.maxNameWidth)
            nameLook.elideMode = Qt::ElideRight;
        painter.DrawText(staticData.instrumentName, VornQtGDIRect(x, top, width, a.headHeight), nameLook);
        x += width + (additionalFollows ? head.additionalTextGap : head.nameGap);
    }
    if (additionalFollows) {
        const double width =
            head.additionalText.font.GetStringWidth(additionalInstrumentNameText, head.additionalText.encodedType);
        painter.DrawText(additionalInstrumentNameText, VornQtGDIRect(x, top, width, a.headHeight),
                         Aligned(head.additionalText, LeftVCenter));
        x += width + head.nameGap;
    }
    // The legend explains the lines of the price pane, so it is left out when that pane is hidden.
    if (a.showPriceArea && head.showLegend) {
        const VornQtGDISize mark = head.legendMarkSize;
        const double markTop = top + (a.headHeight - mark.GetHeight()) / 2;
        // Captures x by reference, so each entry moves the position on and the next one follows
        // it; a line that is switched off leaves no hole.
        auto legend = [&](const VornQtGDIColor& color, const std::string& text) {
            VornQtGDIRectangleElementAppearance markLook;
            markLook.pathAppearance.lineColor = color;
            markLook.pathAppearance.fillColor = color;
            painter.DrawRectangle(VornQtGDIRect(x, markTop, mark.GetWidth(), mark.GetHeight()), markLook,
                                  VornQtGDIPainter::VornQtDrawRectangleStyleCenter);
            x += mark.GetWidth() + head.legendMarkGap;
            const double width = head.legendText.font.GetStringWidth(text, head.legendText.encodedType);
            painter.DrawText(text, VornQtGDIRect(x, top, width, a.headHeight), Aligned(head.legendText, LeftVCenter));
            x += width + head.legendGap;
        };
        if (a.infoArea.showPriceLine)
            legend(a.infoArea.priceLine.lineColor, "分时走势");
        if (a.infoArea.showAverageLine)
            legend(a.infoArea.averageLine.lineColor, "均线");
    }
    // Set anew by each head drawing, so positions do not build up from one redraw to the next.
    headCustomizedDrawLeft = headTextsEnd = x;
}
