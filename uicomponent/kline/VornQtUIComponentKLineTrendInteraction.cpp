// The K-line chart's reactions to the user: zoom by keys and wheel, cross-line stepping,
// drag-scrolling, area selection with its zoom box, dividend hover and focus. Every handler
// repaints without reading the source again, so none of them costs whole-series work.

#include "VornQtMinuteTrendDrawHelpers.h"
#include "VornQtUIComponentKLineTrend.h"
#include "VornQtUIComponentKLineTrendDataSource.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

using VornQtMinuteTrendDraw::TruncateToInt64;

namespace {

VornQtGDIPointF PointOf(const QPointF& position)
{
    return VornQtGDIPointF(position.x(), position.y());
}

} // namespace

// A null source and one that reports itself invalid count alike; handlers test this before they
// use bar indexes.
bool VornQtUIComponentKLineTrend::HasValidSource() const
{
    const VornQtUIComponentKLineTrendDataSource* source = KLineSource();
    return source && source->IsValid();
}

// The visibility switch is tested first, so the rectangle of a hidden pane never catches the
// pointer.
bool VornQtUIComponentKLineTrend::InKLinePane(VornQtGDIPointF point) const
{
    return appearance.showKLinePane && kLineFrame.innerRect.PointInRect(point);
}

bool VornQtUIComponentKLineTrend::InEitherPane(VornQtGDIPointF point) const
{
    return InKLinePane(point) || (appearance.showIndexPane && indexFrame.innerRect.PointInRect(point));
}

// Right edge of the last drawn slot, counted in slots rather than bars. A partly filled slot
// counts as a whole one: 10 bars merged by 3 make (10 + 2) / 3 = 4 slots, which at width 5 and gap
// 3 end 4 * 5 + 3 * 3 = 29 to the right of xOrigin.
double VornQtUIComponentKLineTrend::LastCandleRight() const
{
    const VornQtUIComponentKLineTrendInfoAreaAppearance& area = appearance.kLineArea;
    const long long n = _IsOverlap() ? area.mergeCount : 1;
    const long long bars = std::max(0LL, end - start + 1);
    const long long slotCount = (bars + n - 1) / n;
    return xOrigin + static_cast<double>(slotCount) * area.candleWidth
        + static_cast<double>(std::max(0LL, slotCount - 1)) * area.candleGap;
}

// Goes from x to a bar index and back, so two positions that map to the same bar give the same
// result. The selection code relies on this to notice a drag that never left its bar.
double VornQtUIComponentKLineTrend::SlotCentreAt(double x) const
{
    return _GetKLineXPosFromKLineIndex(_GetKLineDataIndexFromXPos(x));
}

// Positive bars move toward older data, negative ones toward newer. Only scrollOffset changes
// here; start and end still describe the previous view, so callers repaint afterwards.
void VornQtUIComponentKLineTrend::ScrollBy(long long bars)
{
    // Never past the oldest view, which the window would clamp anyway: an offset beyond it
    // would make the next steps toward newer bars do nothing.
    const long long shown = std::max(0LL, end - start + 1);
    // With 500 bars and 100 shown the offset may reach 400. The cap at the int maximum keeps the
    // narrowing cast below lossless.
    const long long limit = std::min<long long>(std::max(0LL, count - shown), std::numeric_limits<int>::max());
    const long long offset = std::clamp<long long>(scrollOffset + bars, 0, limit);
    if (offset == scrollOffset)
        return;
    scrollOffset = static_cast<int>(offset);
    clearDividend();
}

// The mode holds a single value, so a press starts either an area selection or a drag-scroll, not
// both.
bool VornQtUIComponentKLineTrend::_CanZoomIn() const
{
    return mouseOperationMode == KLineMouseOperationZoom && selectionEnabled;
}

bool VornQtUIComponentKLineTrend::_CanMoveKLine() const
{
    return mouseOperationMode == KLineMouseOperationMove && dragEnabled;
}

// Refreshes the cached crossIndex from crossPoint, so crossPoint has to be set before the call.
long long VornQtUIComponentKLineTrend::_GetCrossLinePosKLineDataIndex()
{
    crossIndex = _GetKLineDataIndexFromXPos(crossPoint.GetX());
    return crossIndex;
}

// Callers set zoomInward first, pass the number of steps as a positive count, and repaint
// themselves.
void VornQtUIComponentKLineTrend::_ScaleChangeCandleWidth(int step)
{
    if (!zoomEnabled || step <= 0)
        return;
    VornQtUIComponentKLineTrendInfoAreaAppearance& area = appearance.kLineArea;
    // The user has now zoomed, so the automatic fit of a short series no longer applies.
    fitToBars = false;
    // Free width ignores the level table: three steps inward take a width of 5 to 11, before the
    // limits are applied.
    if (freeWidthMode) {
        const double width = area.candleWidth + (zoomInward ? 2.0 : -2.0) * step;
        area.candleWidth = std::clamp(width, minCandleWidth, maxCandleWidth);
        return;
    }
    const int last = static_cast<int>(scaleLevels.size()) - 1;
    // Taken once before the loop, because the view does not change until the repaint. With all
    // bars already visible, zooming out stops at the default level; otherwise it can go down to
    // level 0.
    const bool wholeListShown = start == 0 && end == count - 1;
    // More steps than levels change nothing more.
    for (int i = 0; i < std::min(step, last + 1); ++i) {
        if (zoomInward)
            scaleLevel = std::min(scaleLevel + 1, last);
        else if (scaleLevel > defaultScaleLevel || !wholeListShown)
            scaleLevel = std::clamp(scaleLevel - 1, 0, last);
    }
    _SetScaleParameterIndex(scaleLevel);
}

// Returns the date key of the first mark containing the point, or -1 for none, which is also the
// value hoveredDividendKey holds when nothing is hovered.
long long VornQtUIComponentKLineTrend::isInDividendRect(VornQtGDIPointF point) const
{
    for (const auto& [dateKey, mark] : dividendMarks)
        if (mark.rect.PointInRect(point))
            return dateKey;
    return -1;
}

// The signal is sent even when no mark was hovered, and it comes last, so this method touches no
// member after a receiver has run.
void VornQtUIComponentKLineTrend::resetDividend()
{
    if (hoveredDividendKey != -1) {
        hoveredDividendKey = -1;
        UpdateUIPaintOnly(false);
    }
    emit Signal_Vorn_UIComponent_KLineTrend_ShowRightsEvent(QPoint(0, 0), -1);
}

void VornQtUIComponentKLineTrend::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    const long long n = _IsOverlap() ? appearance.kLineArea.mergeCount : 1;
    // While either stepped flag is set, further arrow steps are refused. The start <= end test
    // also protects the clamp below, which needs an ordered range.
    const bool stepAllowed = appearance.showCrossLine && crossLinesVisible && keyboardEnabled && !steppedLeft
        && !steppedRight && start <= end;
    // Without a valid source the key does nothing here, but like every other key it still reaches
    // the base class at the end.
    if (!HasValidSource()) {
    } else if ((key == Qt::Key_Up || key == Qt::Key_Down) && zoomEnabled) {
        zoomInward = key == Qt::Key_Up;
        _ScaleChangeCandleWidth(1);
        clearDividend();
        UpdateUIPaintOnly(true);
    } else if ((key == Qt::Key_Left || key == Qt::Key_Right) && stepAllowed) {
        // A cross left outside the view (the view moved under it) steps from the nearer edge.
        crossIndex = std::clamp(crossIndex, start, end);
        if (key == Qt::Key_Left && crossIndex > 0) {
            steppedLeft = true;
            // Stepping off the left edge scrolls by a whole slot, n bars when bars are merged, so
            // that the older bar comes into view.
            if (crossIndex == start)
                ScrollBy(n);
            keyboardStep = true;
            --crossIndex;
            UpdateUIPaintOnly(true);
        } else if (key == Qt::Key_Right && crossIndex < count - 1) {
            steppedRight = true;
            // Mirror case at the right edge: a negative scroll moves toward newer bars.
            if (crossIndex == end)
                ScrollBy(-n);
            keyboardStep = true;
            ++crossIndex;
            UpdateUIPaintOnly(false);
        }
    }
    VornQtUIComponentMarketTrend::keyPressEvent(event);
}

void VornQtUIComponentKLineTrend::wheelEvent(QWheelEvent* event)
{
    const QPoint delta = event->angleDelta();
    const QPointF position = event->position();
    // Zooming needs keyboard focus and a mainly vertical turn; anything else goes to the base
    // class unaccepted by this handler.
    if (HasValidSource() && hasFocus() && zoomEnabled && wheelZoomEnabled && QWidget::rect().contains(position.toPoint())
        && delta.y() != 0 && std::abs(delta.y()) >= std::abs(delta.x())) {
        // Partial deltas add up to notches; a turn back starts afresh.
        if ((wheelDelta > 0 && delta.y() < 0) || (wheelDelta < 0 && delta.y() > 0))
            wheelDelta = 0;
        // Deltas of 80 and 80 give 0 notches, then 160 / 120 = 1 with 40 carried over. The sum is
        // widened so that it cannot overflow int.
        const long long total = static_cast<long long>(wheelDelta) + delta.y();
        const int notches = static_cast<int>(total / 120);
        wheelDelta = static_cast<int>(total % 120);
        // Taken: an enclosing scroll area must not scroll as well.
        event->accept();
        if (notches == 0)
            return;
        zoomInward = notches > 0;
        _ScaleChangeCandleWidth(std::abs(notches));
        // The cross index is looked up after the zoom step, since the candle width may just have
        // changed.
        crossPoint = PointOf(position);
        _GetCrossLinePosKLineDataIndex();
        clearDividend();
        UpdateUIPaintOnly(true);
        return;
    }
    VornQtUIComponentMarketTrend::wheelEvent(event);
}

void VornQtUIComponentKLineTrend::mousePressEvent(QMouseEvent* event)
{
    const VornQtGDIPointF point = PointOf(event->localPos());
    const bool leftOnly = event->buttons() == Qt::LeftButton;
    dragging = false;
    if (_CanMoveKLine() && leftOnly && InKLinePane(point)) {
        dragging = true;
        dragAnchorX = point.GetX();
    }
    // ZoomIn and the cancel signal can both run outside code, so the chart's survival is checked
    // before members are used again.
    QPointer<VornQtUIComponentKLineTrend> alive(this);
    if (selectionFinished && zoomBoxRect.PointInRect(point)) {
        ZoomIn(selectionStartIndex, selectionEndIndex);
    } else {
        selecting = false;
        // A press outside the zoom box only cancels the finished selection; starting a new one
        // takes another press.
        if (selectionFinished) {
            selectionFinished = false;
            zoomBoxHovered = false;
            UpdateUIPaintOnly(false);
            emit Signal_Vorn_UIComponent_KLineTrend_Frame_Selection_Cancle();
        } else if (!afterDoubleClick && _CanZoomIn() && leftOnly && InKLinePane(point) && HasValidSource()
                   && start <= end) {
            selecting = true;
            selectionStartIndex = _GetKLineDataIndexFromXPos(point.GetX());
            // The horizontal corner snaps to the slot centre while the vertical one follows the
            // pointer exactly.
            selectionStartPoint = VornQtGDIPointF(SlotCentreAt(point.GetX()), point.GetY());
            selectionEndPoint = selectionStartPoint;
        }
    }
    // A receiver of the zoom or cancel signal may have deleted the chart.
    if (!alive)
        return;
    afterDoubleClick = false;
    VornQtUIComponentMarketTrend::mousePressEvent(event);
}

void VornQtUIComponentKLineTrend::mouseMoveEvent(QMouseEvent* event)
{
    if (!HasValidSource()) {
        VornQtUIComponentMarketTrend::mouseMoveEvent(event);
        return;
    }
    keyboardStep = false;
    const VornQtGDIPointF point = PointOf(event->localPos());
    crossPoint = point;
    _GetCrossLinePosKLineDataIndex();
    bool repaint = false;

    const long long dateKey = isInDividendRect(point);
    if (dateKey != hoveredDividendKey) {
        // Stored before the signal goes out, so one change of mark is announced once, and leaving
        // a mark is announced with key -1.
        hoveredDividendKey = dateKey;
        repaint = true;
        QPoint corner(0, 0);
        if (dateKey != -1) {
            const VornQtGDIRect& mark = dividendMarks.at(dateKey).rect;
            corner = QPoint(static_cast<int>(mark.GetLeft()), static_cast<int>(mark.GetTop()));
        }
        QPointer<VornQtUIComponentKLineTrend> alive(this);
        emit Signal_Vorn_UIComponent_KLineTrend_ShowRightsEvent(corner, dateKey);
        if (!alive)
            return;
    }

    const bool inPane = InKLinePane(point);
    // Leaving the pane ends the drag for good: coming back with the button still down does not
    // resume it until the next press.
    if (dragging && !inPane)
        dragging = false;
    // A selection dragged out of the pane is dropped without a signal, as none was announced yet.
    if (selecting && !inPane && mouseOperationMode == KLineMouseOperationZoom) {
        selecting = false;
        repaint = true;
    }

    if (dragging) {
        clearDividend();
        pointerOnPane = false;
        crossLineOn = false;
        const double width = appearance.kLineArea.candleWidth;
        // Travel short of a whole bar is kept for the next move, so a slow drag moves too.
        const long long bars = width > 0 && dragFactor > 0
            ? TruncateToInt64(dragFactor * (point.GetX() - dragAnchorX) / width)
            : 0;
        if (bars != 0) {
            // At width 5 and factor 1, 12 pixels of travel scroll 2 bars and move the anchor by
            // 10, leaving 2 pixels. The anchor moves even when the view is at its limit, so
            // turning back responds without first undoing the excess travel.
            dragAnchorX += static_cast<double>(bars) * width / dragFactor;
            const long long n = _IsOverlap() ? appearance.kLineArea.mergeCount : 1;
            if (bars > 0 && start > 0)
                ScrollBy(bars * n);
            else if (bars < 0 && start + maxShowCount <= count)
                ScrollBy(bars * n);
        }
        UpdateUIPaintOnly(false);
        VornQtUIComponentMarketTrend::mouseMoveEvent(event);
        return;
    }
    // Both this branch and the drag above switch the cross line off and return early, so hover
    // handling is skipped while a gesture runs.
    if (selecting && event->buttons() == Qt::LeftButton) {
        pointerOnPane = false;
        crossLineOn = false;
        selectionEndPoint = VornQtGDIPointF(SlotCentreAt(point.GetX()), point.GetY());
        UpdateUIPaintOnly(false);
        VornQtUIComponentMarketTrend::mouseMoveEvent(event);
        return;
    }
    if (selectionFinished) {
        const bool hovered = zoomBoxRect.PointInRect(point);
        if (hovered != zoomBoxHovered) {
            zoomBoxHovered = hovered;
            repaint = true;
        }
    }

    const bool wasOnPane = pointerOnPane;
    const VornQtUIComponentKLineTrendCrossLineAppearance& cross = appearance.crossLine;
    // Follow mode 0 confines the cross to the drawn candles; other modes let it follow into the
    // empty space to their right.
    pointerOnPane = appearance.showCrossLine && appearance.showKLinePane && InEitherPane(point)
        && (cross.followMode != 0 || point.GetX() <= LastCandleRight());
    // Trigger mode 0 has no caller and behaves as mode 1.
    crossLineOn = pointerOnPane;
    // wasOnPane is included so that the cross is also erased on the first move after leaving the
    // pane.
    if (repaint || wasOnPane || pointerOnPane)
        UpdateUIPaintOnly(false);
    VornQtUIComponentMarketTrend::mouseMoveEvent(event);
}

void VornQtUIComponentKLineTrend::mouseReleaseEvent(QMouseEvent* event)
{
    dragging = false;
    if (selecting) {
        selecting = false;
        const VornQtGDIPointF point = PointOf(event->localPos());
        selectionEndPoint = VornQtGDIPointF(SlotCentreAt(point.GetX()), point.GetY());
        UpdateUIPaintOnly(false);
        // An area without width or height is no selection. Horizontal corners are slot centres, so
        // pressing and releasing on the same bar selects nothing.
        if (selectionEndPoint.GetX() != selectionStartPoint.GetX()
            && selectionEndPoint.GetY() != selectionStartPoint.GetY() && InKLinePane(point)) {
            selectionEndIndex = _GetKLineDataIndexFromXPos(point.GetX());
            // Dragging right to left yields the indexes reversed; swapping keeps start <= end for
            // ZoomIn and for the signal.
            if (selectionEndIndex < selectionStartIndex)
                std::swap(selectionStartIndex, selectionEndIndex);
            const VornQtGDISize size = appearance.zoomBoxSize;
            const VornQtGDISize offset = appearance.zoomBoxOffset;
            double left = std::max(selectionStartPoint.GetX(), selectionEndPoint.GetX()) + offset.GetWidth();
            double top = std::max(selectionStartPoint.GetY(), selectionEndPoint.GetY()) + offset.GetHeight();
            // Pulls the zoom box back by its overhang: in an 800 wide chart a 60 wide box at 780
            // overhangs by 40 and moves to 740.
            left -= std::max(0.0, left + size.GetWidth() - width());
            top -= std::max(0.0, top + size.GetHeight() - height());
            zoomBoxRect = VornQtGDIRect(left, top, size.GetWidth(), size.GetHeight());
            zoomBoxHovered = false;
            selectionFinished = true;

            VornQtUIComponentKLineTrendFrameSelectionInfo info;
            info.startIndex = selectionStartIndex;
            info.endIndex = selectionEndIndex;
            info.rect = VornQtGDIRect(selectionStartPoint, selectionEndPoint);
            info.valid = 1;
            QPointer<VornQtUIComponentKLineTrend> alive(this);
            emit Signal_Vorn_UIComponent_KLineTrend_Frame_Selection_Finish(info);
            if (!alive)
                return;
        }
    }
    VornQtUIComponentMarketTrend::mouseReleaseEvent(event);
}

void VornQtUIComponentKLineTrend::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Makes the press forwarded by the base class start no new selection. As selectionFinished is
    // cleared here too, that press sends no cancel signal either.
    afterDoubleClick = true;
    dragging = false;
    selecting = false;
    selectionFinished = false;
    zoomBoxHovered = false;
    if (HasValidSource()) {
        const VornQtGDIPointF point = PointOf(event->localPos());
        crossPoint = point;
        const VornQtUIComponentKLineTrendCrossLineAppearance& cross = appearance.crossLine;
        if (InEitherPane(point) && (cross.triggerMode == 1 || cross.triggerMode == 0)) {
            // Right of the last candle the double click toggles crossLineOn, and the follow mode
            // decides whether crossLinesVisible toggles as well (1), copies it (0) or stays
            // unchanged. On the candles only crossLinesVisible toggles and crossLineOn goes off.
            if (point.GetX() > LastCandleRight()) {
                crossLineOn = !crossLineOn;
                if (cross.followMode == 1)
                    crossLinesVisible = !crossLinesVisible;
                else if (cross.followMode == 0)
                    crossLinesVisible = crossLineOn;
            } else {
                crossLineOn = false;
                crossLinesVisible = !crossLinesVisible;
            }
            _GetCrossLinePosKLineDataIndex();
        }
        UpdateUIPaintOnly(false);
    }
    // The base turns the double click into a press, which sees afterDoubleClick.
    VornQtUIComponentMarketTrend::mouseDoubleClickEvent(event);
}

// Taking focus on hover lets the arrow keys and the wheel zoom work without a click first.
void VornQtUIComponentKLineTrend::enterEvent(QEvent* event)
{
    if (focusOnHover && appearance.showCrossLine && keyboardEnabled)
        setFocus(Qt::OtherFocusReason);
    VornQtUIComponentMarketTrend::enterEvent(event);
}

void VornQtUIComponentKLineTrend::leaveEvent(QEvent* event)
{
    // resetDividend emits a signal whose receiver may delete the chart.
    QPointer<VornQtUIComponentKLineTrend> alive(this);
    resetDividend();
    if (!alive)
        return;
    // A window of the program shown over the chart (历史分时, opened from it) takes the
    // pointer but not the keys: arrows and Enter go on stepping through the chart's days.
    const QWidget* under = QApplication::widgetAt(QCursor::pos());
    // widgetAt gives null outside the program's own widgets, so moving to the desktop, or to
    // another widget of this same window, still gives up the focus.
    const bool overOwnWindow = under && under->window() != window();
    if (focusOnHover && appearance.showCrossLine && keyboardEnabled && !overOwnWindow)
        clearFocus();
    // The pointer is gone: a cross that followed it would otherwise stay where it left.
    if (pointerOnPane) {
        pointerOnPane = false;
        crossLineOn = false;
        UpdateUIPaintOnly(false);
    }
    VornQtUIComponentMarketTrend::leaveEvent(event);
}
