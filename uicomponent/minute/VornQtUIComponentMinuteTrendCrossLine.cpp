// The minute chart's cross line: the mouse and key handling that drives it and its drawing.

#include "VornQtFinanceValueConvertor.h"
#include "VornQtMinuteTrendDrawHelpers.h"
#include "VornQtUIComponentDataSourceBase.h"
#include "VornQtUIComponentMinuteTrend.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>

using namespace VornQtMinuteTrendDraw;
using Convertor = VornQtFinanceValueConvertor;

// Maps an x position to the nearest slot, or -1 when there is no usable layout. Positions right of
// the last shown minute give that minute's slot. The lower end is not clamped here: a negative
// result is stored as it is and CrossSlot turns it into -1.
int VornQtUIComponentMinuteTrend::SlotAtX(double x) const
{
    // Written as !(slotStep > 0) so that NaN is refused too; a plain slotStep <= 0 would let it
    // through to the division.
    if (!(slotStep > 0) || !std::isfinite(slotStep) || shownSlotCount <= 0)
        return -1;
    // Half a step is added so that a slot owns the space on both sides of its centre. With
    // firstSlotX 100 and slotStep 10, x 124 gives 2.9 and slot 2, while x 126 gives 3.1 and slot
    // 3.
    const int slot = TruncateToInt((x + slotStep / 2 - firstSlotX) / slotStep);
    return std::min(slot, shownSlotCount - 1);
}

int VornQtUIComponentMinuteTrend::CrossSlot() const
{
    // One slot only spans no width: no position maps to it.
    if (crossIndex < 0 || totalSlotCount <= 1 || shownSlotCount <= 0)
        return -1;
    // crossIndex was stored at an earlier mouse move or key press, and shownSlotCount may have
    // shrunk since. Clamping on every read keeps a stale index on the last shown minute.
    return std::min(crossIndex, shownSlotCount - 1);
}

// A hidden pane never counts, even if its frame still holds an old rectangle, and neither does the
// space between the two inner rectangles.
bool VornQtUIComponentMinuteTrend::InPanes(const VornQtGDIPointF& point) const
{
    return (appearance.showPriceArea && priceFrame.innerRect.PointInRect(point))
        || (appearance.showVolumeArea && volumeFrame.innerRect.PointInRect(point));
}

// The gate for all cross drawing. _DrawCrossLine and _DrawCrossLineDetailInfo dereference
// MinuteAtSlot(CrossSlot()) without a check of their own, so the null test here has to stay.
bool VornQtUIComponentMinuteTrend::CrossLineShown() const
{
    return appearance.showCrossLine && (hoverActive || clickActive) && MinuteAtSlot(CrossSlot()) != nullptr;
}

void VornQtUIComponentMinuteTrend::mouseMoveEvent(QMouseEvent* event)
{
    // Any mouse movement ends the snapping that an arrow key started, so the horizontal line can
    // follow the mouse again.
    snapToPrice = false;
    if (dataSource) {
        // Remembered so that the move which leaves the panes still updates the chart once; testing
        // the new state alone would leave the old cross on screen.
        const bool wasHovering = hoverActive;
        mousePoint = VornQtGDIPointF(event->localPos().x(), event->localPos().y());
        crossIndex = SlotAtX(mousePoint.GetX());
        // With horizontalMode 0 the hover ends at the last minute's x. In the other modes it goes
        // on to the pane's right edge, where SlotAtX keeps returning the last shown slot.
        hoverActive = appearance.showCrossLine && appearance.showPriceArea && InPanes(mousePoint)
            && (appearance.crossLine.horizontalMode != 0 || mousePoint.GetX() <= LastSlotX());
        // Every mode behaves as mode 1: the cross follows the hover.
        clickActive = hoverActive;
        if (wasHovering || hoverActive)
            UpdateUI(false);
    }
    VornQtUIComponentMarketTrend::mouseMoveEvent(event);
}

// Toggles whether the cross is fixed. crossFixed decides if the cross's lines are drawn, if the
// head shows the minute under the cross, and if the arrow keys may move it. A double-click outside
// the panes changes nothing here.
void VornQtUIComponentMinuteTrend::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (dataSource) {
        mousePoint = VornQtGDIPointF(event->localPos().x(), event->localPos().y());
        if (InPanes(mousePoint)) {
            if (mousePoint.GetX() > LastSlotX()) {
                // Right of the last minute the click state toggles as well. In mode 0 crossFixed
                // takes over that new state, so a cross shown by the click is also fixed; in other
                // modes the two toggle independently.
                clickActive = !clickActive;
                crossFixed = appearance.crossLine.horizontalMode != 0 ? !crossFixed : clickActive;
            } else {
                // Clearing clickActive does not hide the cross while the mouse hovers, since
                // CrossLineShown accepts either flag, and the next mouse move sets it equal to
                // hoverActive again.
                clickActive = false;
                crossFixed = !crossFixed;
            }
            UpdateUI(false);
        }
    }
    VornQtUIComponentMarketTrend::mouseDoubleClickEvent(event);
}

void VornQtUIComponentMinuteTrend::keyPressEvent(QKeyEvent* event)
{
    if (dataSource) {
        const int key = event->key();
        // Steps need a fixed cross and no step still pending. Both flags are tested for both
        // directions, so a held arrow key cannot start another step until the earlier one has been
        // cleared.
        const bool stepAllowed = appearance.showCrossLine && crossFixed && keyboardEnabled && !keyStepLeftPending
            && !keyStepRightPending;
        if (key == Qt::Key_Left && stepAllowed) {
            // From a cross held past the last minute, the first step leaves the last one.
            crossIndex = std::min(crossIndex, shownSlotCount - 1);
            // With 120 shown slots and crossIndex 130, the clamp gives 119 and the step 118. At
            // slot 0 nothing happens, and no pending flag is set that would block the next key.
            if (crossIndex > 0) {
                keyStepLeftPending = true;
                // The mouse has not moved with the cross, so its y says nothing about the new
                // minute; snapping puts the horizontal line on that minute's price instead.
                snapToPrice = true;
                --crossIndex;
                UpdateUI(false);
            }
        } else if (key == Qt::Key_Right && stepAllowed) {
            // An index at or past the last shown slot stays where it is, so the cross cannot be
            // stepped into minutes that have no data yet.
            if (crossIndex < shownSlotCount - 1) {
                keyStepRightPending = true;
                snapToPrice = true;
                ++crossIndex;
                UpdateUI(false);
            }
        } else if ((key == Qt::Key_Up || key == Qt::Key_Down) && multiDayEnabled && dayCountKeysEnabled) {
            // Changing the day count does not depend on the cross: it needs neither a fixed cross
            // nor keyboardEnabled, just the two multi-day flags.
            if (key == Qt::Key_Up)
                IncreaseMultiDayHistoryDayCount();
            else
                DecreaseMultiDayHistoryDayCount();
        }
    }
    VornQtUIComponentMarketTrend::keyPressEvent(event);
}

void VornQtUIComponentMinuteTrend::enterEvent(QEvent* event)
{
    // Key events go to the focused widget, so taking focus on entry lets the arrow keys work
    // without a click first.
    if (focusOnHover && appearance.showCrossLine && keyboardEnabled)
        setFocus(Qt::OtherFocusReason);
    VornQtUIComponentMarketTrend::enterEvent(event);
}

void VornQtUIComponentMinuteTrend::leaveEvent(QEvent* event)
{
    if (focusOnHover && appearance.showCrossLine && keyboardEnabled)
        clearFocus();
    // The mouse is gone: a cross that followed it would otherwise stay on the chart.
    if (hoverActive || clickActive) {
        // crossFixed is left alone, so a cross that was fixed comes back fixed when the mouse
        // returns to a pane.
        hoverActive = false;
        clickActive = false;
        UpdateUI(false);
    }
    VornQtUIComponentMarketTrend::leaveEvent(event);
}

// The order is the stacking order: the detail panel is drawn second so that it covers the lines
// and markers beneath it.
void VornQtUIComponentMinuteTrend::DrawCrossLineSteps(VornQtGDIPainter& painter, VornQtGDIRect rect)
{
    _DrawCrossLine(painter, rect);
    _DrawCrossLineDetailInfo(painter);
}

// Draws everything of the cross except the detail panel. A cross that merely hovers gets labels,
// markers, time and volume; the lines across the panes are added once crossFixed is set.
void VornQtUIComponentMinuteTrend::_DrawCrossLine(VornQtGDIPainter& painter, VornQtGDIRect rect)
{
    const VornQtUIComponentMinuteTrendAppearance& a = appearance;
    const VornQtUIComponentMinuteTrendCrossLineAppearance& cross = a.crossLine;
    if (!CrossLineShown())
        return;
    const int slot = CrossSlot();
    const VornQtUIComponentInstrumentMinuteDataItem& minute = *MinuteAtSlot(slot);
    const double x = SlotX(slot);
    const bool followsMouse = !snapToPrice && cross.horizontalMode != 0;
    const double average = minute.GetAveragePrice(referencePrice);
    // Following the mouse, the value is read back from its y on the price axis; otherwise it is
    // the minute's own price. The labels print this value, so it must come from the same source as
    // the line's position.
    const double crossValue =
        followsMouse ? priceFrame.CalculateValueY(mousePoint.GetY(), axisMaxPrice, axisMinPrice) : minute.price;
    // With the mouse in the volume pane, yCross lies below the price pane. The horizontal line and
    // its labels are then left out by comparing it with the pane's bottom.
    const double yCross = PriceY(crossValue);
    const double yAverage = PriceY(average);
    const double yLatest = PriceY(dynamicData.latestPrice);

    if (a.showPriceArea) {
        const VornQtGDIRect& inner = priceFrame.innerRect;
        if (crossFixed) {
            if (cross.showAverageHorizontalLine)
                painter.DrawLine(VornQtGDIPointF(inner.GetLeft(), yAverage), VornQtGDIPointF(inner.GetRight(), yAverage),
                                 cross.averageHorizontalLine);
            if (cross.showHorizontalLine && yCross <= inner.GetBottom())
                painter.DrawLine(VornQtGDIPointF(inner.GetLeft(), yCross), VornQtGDIPointF(inner.GetRight(), yCross),
                                 cross.horizontalLine);
            if (cross.showVerticalLine) {
                // One vertical line crosses both panes, running down to the bottom of the lower
                // one that is shown.
                const double bottom = a.showVolumeArea ? volumeFrame.innerRect.GetBottom() : inner.GetBottom();
                painter.DrawLine(VornQtGDIPointF(x, inner.GetTop()), VornQtGDIPointF(x, bottom), cross.verticalLine);
            }
        }
        _DrawCrossLineAxisTextInfo(painter, rect, crossValue, average, dynamicData.latestPrice, yCross, yAverage,
                                   yLatest);
        // The markers sit on the price pane's lines.
        if (cross.showPriceMarker)
            painter.DrawEllipse(VornQtGDIPointF(x, PriceY(minute.price)), cross.priceMarkerRadius,
                                cross.priceMarkerRadius, cross.priceMarker);
        // Drawn after the price marker, so it lies on top where price and average meet. Both
        // markers use the minute's own values, whatever the mouse's y.
        if (cross.showAverageMarker)
            painter.DrawEllipse(VornQtGDIPointF(x, yAverage), cross.averageMarkerRadius, cross.averageMarkerRadius,
                                cross.averageMarker);
    }
    if (cross.showVerticalLine)
        _DrawCrossLineTimeTextInfo(painter, minute.time, x);
    _DrawCrossLineVolumeTextInfo(painter, static_cast<double>(minute.minuteVolume));
    if (!drawingLayer)
        _DrawCrossLineCrossPointInfo(painter, HeadTextsMinute());
}

// Picks the minute for the head texts: the one under a fixed cross, or the last one while the
// cross merely hovers, even with showLatestInfo off. With no cross, that flag decides. The result
// may be null and points into currentItems, so it must be used before the items change.
const VornQtUIComponentInstrumentMinuteDataItem* VornQtUIComponentMinuteTrend::HeadTextsMinute() const
{
    const VornQtUIComponentInstrumentMinuteDataItem* last = currentItems.empty() ? nullptr : &currentItems.back();
    if (CrossLineShown())
        return crossFixed ? MinuteAtSlot(CrossSlot()) : last;
    return appearance.showLatestInfo ? last : nullptr;
}

void VornQtUIComponentMinuteTrend::_DrawCrossLineAxisTextInfo(VornQtGDIPainter& painter, VornQtGDIRect rect,
                                                              double crossValue, double average, double, double yCross,
                                                              double yAverage, double)
{
    const VornQtUIComponentMinuteTrendCrossLineAppearance& cross = appearance.crossLine;
    auto priceText = [&](double value) { return Convertor::GetDoubleStringFromDoubleValue(value, priceDecimals, false); };
    auto percentText = [&](double value) {
        return Convertor::GetPercentageString(Convertor::GetIncreasePercentage(referencePrice, value), 2, false);
    };
    // The average labels follow the average line's flag, so with the default of false their own
    // flags have no effect.
    if (cross.showAverageHorizontalLine) {
        if (cross.showAveragePriceLabel)
            DrawAxisLabel(painter, rect, false, yAverage, priceText(average), cross.averagePriceLabelBox,
                          cross.averagePriceLabelText);
        if (cross.showAveragePercentLabel)
            DrawAxisLabel(painter, rect, true, yAverage, percentText(average), cross.averagePercentLabelBox,
                          cross.averagePercentLabelText);
    }
    // Drawn after the average labels, so the cross's own labels win where the two overlap.
    if (cross.showHorizontalLine && yCross <= priceFrame.innerRect.GetBottom()) {
        if (cross.showPriceLabel)
            DrawAxisLabel(painter, rect, false, yCross, priceText(crossValue), cross.priceLabelBox, cross.priceLabelText);
        if (cross.showPercentLabel)
            DrawAxisLabel(painter, rect, true, yCross, percentText(crossValue), cross.percentLabelBox,
                          cross.percentLabelText);
    }
}

void VornQtUIComponentMinuteTrend::_DrawCrossLineTimeTextInfo(VornQtGDIPainter& painter, long long time, double x)
{
    const VornQtUIComponentMinuteTrendAppearance& a = appearance;
    const VornQtUIComponentMinuteTrendCrossLineAppearance& cross = a.crossLine;
    if (!cross.showTimeLabel)
        return;
    const std::string text =
        Convertor::GetTimeStringFromTimeStamp(time, VornQtFinanceTimeFormatTime, VornQtFinanceDateSperatorFormatDash,
                                              staticData.timeZone);
    const double b = cross.timeLabelBox.pathAppearance.lineWidth;
    // At least as wide as the wider axis column, so the box keeps its size from minute to minute.
    // With axes of 65 and 55 and a border of 1, a text 60 wide gives 65 and one 70 wide gives 72.
    const double width = std::max({a.leftAxisWidth, a.rightAxisWidth, TextWidth(text, cross.timeLabelText) + 2 * b});
    const double height = TextHeight(cross.timeLabelText) + 2 * b;
    // Inside the lower pane on its bottom edge, kept within the pane's width.
    const VornQtGDIRect& base = (a.showVolumeArea ? volumeFrame : priceFrame).innerRect;
    // Centred on the cross, then pushed back inside. For a pane from 65 to 465 and a width of 65,
    // x 70 gives 37.5 and is moved to 65; x 450 would end at 482.5, so left becomes 400.
    double left = x - width / 2;
    if (left < base.GetLeft())
        left = base.GetLeft();
    else if (left + width > base.GetRight())
        left = base.GetRight() - width;
    const VornQtGDIRect box(left, base.GetBottom() - height, width, height);
    painter.DrawRectangle(box, cross.timeLabelBox, VornQtGDIPainter::VornQtDrawRectangleStyleInside);
    painter.DrawText(text, box, Aligned(cross.timeLabelText, Qt::AlignCenter));
}

void VornQtUIComponentMinuteTrend::_DrawCrossLineVolumeTextInfo(VornQtGDIPainter& painter, double volume)
{
    const VornQtUIComponentMinuteTrendAppearance& a = appearance;
    if (!a.showVolumeArea || !a.crossLine.showVolumeText)
        return;
    const VornQtGDIRect& outer = volumeFrame.outerRect;
    // The text fills the strip just above the volume pane: with a gap of 20 and an outer top of
    // 300, it stands between 280 and 300.
    painter.DrawText("成交量：" + Convertor::GetLongStringFromLongValue(TruncateToInt64(volume)),
                     VornQtGDIRect(outer.GetLeft(), outer.GetTop() - a.volumeAreaGap, outer.GetWidth(), a.volumeAreaGap),
                     Aligned(a.crossLine.volumeText, LeftVCenter));
}

void VornQtUIComponentMinuteTrend::_DrawCrossLineCrossPointInfo(VornQtGDIPainter& painter,
                                                                const VornQtUIComponentInstrumentMinuteDataItem* minute)
{
    const VornQtUIComponentMinuteTrendAppearance& a = appearance;
    const VornQtUIComponentMinuteTrendHeadAppearance& head = a.head;
    // A hidden head row shows none of its texts.
    if (!minute || !a.showHead)
        return;
    // From the end of the chart's own head texts, so a layer drawn again does not
    // push these texts further right.
    double x = headTextsEnd;
    const double top = GetRect().GetTop();
    // A head text needs its own flag and that of the matching line in the price pane, so hiding a
    // line also removes its value here.
    if (head.showCrossPrice && a.infoArea.showPriceLine) {
        x += head.crossPriceGap;
        x += DrawTextAt(painter, "最新价:" + Convertor::GetDoubleStringFromDoubleValue(minute->price, priceDecimals, false),
                        x, top, a.headHeight, head.crossPriceText);
    }
    if (head.showCrossAverage && a.infoArea.showAverageLine) {
        x += head.crossAverageGap;
        x += DrawTextAt(painter,
                        "均价:"
                            + Convertor::GetDoubleStringFromDoubleValue(minute->GetAveragePrice(referencePrice),
                                                                        priceDecimals, false),
                        x, top, a.headHeight, head.crossAverageText);
    }
    // Leaves the end of these texts for whatever is drawn next in the head row. The early return
    // above keeps the earlier value.
    headCustomizedDrawLeft = x;
}

// Builds the rows first, measures them, then draws the box and the texts, because the box must lie
// under the texts and its height depends on which rows exist.
void VornQtUIComponentMinuteTrend::_DrawCrossLineDetailInfo(VornQtGDIPainter& painter)
{
    const VornQtUIComponentMinuteTrendAppearance& a = appearance;
    const VornQtUIComponentMinuteTrendCrossLineAppearance& cross = a.crossLine;
    if (!cross.showDetailPanel || !a.showPriceArea || !CrossLineShown())
        return;
    const int slot = CrossSlot();
    const VornQtUIComponentInstrumentMinuteDataItem& minute = *MinuteAtSlot(slot);
    const double average = minute.GetAveragePrice(referencePrice);
    const double change = minute.price - referencePrice;
    // A reference near zero or negative gives 0 instead of a division that would blow up. With
    // reference 10 and price 10.5, the change is 0.5 and the percentage 5.
    const double changePercent = referencePrice < 0.00001 ? 0 : change / referencePrice * 100;
    // The explicit reference return type matters: rows store the address of the result, and a
    // returned copy would have no lasting address.
    auto valueLook = [&](double value) -> const VornQtGDITextElementAppearance& {
        const int direction = ComparePrices(value, referencePrice);
        return direction > 0 ? cross.detailRiseText : (direction < 0 ? cross.detailFallText : cross.detailFlatText);
    };

    struct Row
    {
        const char* label;
        std::string value;
        const VornQtGDITextElementAppearance* look;
    };
    std::vector<Row> rows;
    rows.push_back({"价格", Convertor::GetDoubleStringFromDoubleValue(minute.price, priceDecimals, false),
                    &valueLook(minute.price)});
    if (a.infoArea.showAverageLine)
        rows.push_back({"均价", Convertor::GetDoubleStringFromDoubleValue(average, priceDecimals, false),
                        &valueLook(average)});
    rows.push_back({"涨跌幅", Convertor::GetPercentageString(changePercent, 2, true), &valueLook(minute.price)});
    rows.push_back({"涨跌额", Convertor::GetDoubleStringFromDoubleValue(change, priceDecimals, true),
                    &valueLook(minute.price)});
    // The volume keeps the price's decimals, as the panel always showed it.
    rows.push_back({"成交量", Convertor::GetVolumeString(minute.minuteVolume, priceDecimals), &cross.detailVolumeText});

    const std::string time = Convertor::GetTimeStringFromTimeStamp(minute.time, VornQtFinanceTimeFormatDateTime,
                                                                   VornQtFinanceDateSperatorFormatDash,
                                                                   staticData.timeZone);
    // The time text alone sets the panel's width; labels and values share it from opposite sides.
    const double width = TextWidth(time, cross.detailTimeText);
    const double timeHeight = TextHeight(cross.detailTimeText);
    const double labelHeight = TextHeight(cross.detailLabelText);
    std::vector<double> rowHeights;
    // 8 above, 5 after each text, and 8 below in place of the last 5. A time of 18 and five rows
    // of 15 give 31 + 100 + 3 = 134.
    double height = 8 + timeHeight + 5;
    for (const Row& row : rows) {
        rowHeights.push_back(std::max(labelHeight, TextHeight(*row.look)));
        height += rowHeights.back() + 5;
    }
    height += 8 - 5;

    // The panel stands on the side away from the cross.
    const VornQtGDIRect& inner = priceFrame.innerRect;
    // With 240 slots, slot 121 puts the panel on the left and slot 120 on the right. x is where
    // the text starts; the box reaches 5 further on both sides, which brings it exactly to the
    // pane's edge.
    const double x = slot > totalSlotCount / 2 ? inner.GetLeft() + 5 : inner.GetRight() - 5 - width;
    painter.DrawRectangle(VornQtGDIRect(x - 5, inner.GetTop(), width + 10, height), cross.detailPanelBox,
                          VornQtGDIPainter::VornQtDrawRectangleStyleInside);
    // These steps repeat the 8 and 5 used for the height; change both together or the rows no
    // longer fit the box.
    double y = inner.GetTop() + 8;
    painter.DrawText(time, VornQtGDIRect(x, y, width, timeHeight), Aligned(cross.detailTimeText, LeftVCenter));
    y += timeHeight + 5;
    for (size_t i = 0; i < rows.size(); ++i) {
        painter.DrawText(rows[i].label, VornQtGDIRect(x, y, width, labelHeight),
                         Aligned(cross.detailLabelText, LeftVCenter));
        painter.DrawText(rows[i].value, VornQtGDIRect(x, y, width, TextHeight(*rows[i].look)),
                         Aligned(*rows[i].look, RightVCenter));
        y += rowHeights[i] + 5;
    }
}
