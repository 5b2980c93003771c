// The minute chart's drawing steps that do not depend on the cross line.

#include "VornQtFinanceValueConvertor.h"
#include "VornQtMinuteTrendDrawHelpers.h"
#include "VornQtUIComponentMinuteTrend.h"

#include <algorithm>
#include <cmath>

using namespace VornQtMinuteTrendDraw;
using Convertor = VornQtFinanceValueConvertor;

namespace {

// The zone decides which calendar day a time stamp falls on. The callers here pass the
// instrument's own zone, so the date does not shift with the computer's setting.
std::string DateText(long long timeStamp, const QTimeZone& zone)
{
    return Convertor::GetTimeStringFromTimeStamp(timeStamp, VornQtFinanceTimeFormatDate,
                                                 VornQtFinanceDateSperatorFormatDash, zone);
}

} // namespace

// Slots number the shown minutes from left to right: first the shown history from
// FirstShownHistoryIndex() on, then the current day. With historySlotCount 240, slot 239 is a
// history minute and slot 240 is currentItems[0]. A slot outside both gives null, so callers must
// test the result. The pointer leads into the item lists and must not be kept across a change of
// them.
const VornQtUIComponentInstrumentMinuteDataItem* VornQtUIComponentMinuteTrend::MinuteAtSlot(int slot) const
{
    if (slot < 0)
        return nullptr;
    if (slot < historySlotCount) {
        const size_t index = static_cast<size_t>(FirstShownHistoryIndex()) + static_cast<size_t>(slot);
        // The list may hold fewer items than the slots promise; such a slot gives null instead of
        // reading past the end.
        return index < historyItems.size() ? &historyItems[index] : nullptr;
    }
    const size_t index = static_cast<size_t>(slot - historySlotCount);
    return index < currentItems.size() ? &currentItems[index] : nullptr;
}

// _DrawMinuteTrendInfo reaches the same positions by adding slotStep per slot, so a change to this
// formula has to be made there too.
double VornQtUIComponentMinuteTrend::SlotX(int slot) const
{
    return firstSlotX + slot * slotStep;
}

// With no slot shown this is one step left of firstSlotX, so test shownSlotCount first where that
// matters.
double VornQtUIComponentMinuteTrend::LastSlotX() const
{
    return SlotX(shownSlotCount - 1);
}

// The upper bound goes in before the lower one, because y grows downwards while prices grow
// upwards. The result is not checked here; _DrawMinuteTrendInfo tests it for being finite before
// using it.
double VornQtUIComponentMinuteTrend::PriceY(double price) const
{
    return priceFrame.CalculatePositionY(price, axisMaxPrice, axisMinPrice);
}

// Works on the volume pane as PriceY does on the price pane; the integer bounds are turned into
// doubles first.
double VornQtUIComponentMinuteTrend::VolumeY(double volume) const
{
    return volumeFrame.CalculatePositionY(volume, static_cast<double>(maxMinuteVolume),
                                          static_cast<double>(minVolume));
}

// Compares the scaled integers instead of the doubles, so two prices that scale to the same
// integer count as equal and a tiny rounding difference does not turn a flat look into a rise or a
// fall.
int VornQtUIComponentMinuteTrend::ComparePrices(double a, double b) const
{
    const long long scaledA = ScaledPrice(a);
    const long long scaledB = ScaledPrice(b);
    return scaledA < scaledB ? -1 : (scaledA > scaledB ? 1 : 0);
}

// DrawAxisLabel and StandingTagBoxes both get their box from here, so the area that the axis texts
// keep clear is the area the tag is painted on. The right column begins at the price frame's outer
// edge, the left one at the edge of rect.
VornQtGDIRect VornQtUIComponentMinuteTrend::AxisLabelBox(VornQtGDIRect rect, bool rightColumn, double y,
                                                         const VornQtGDIRectangleElementAppearance& box,
                                                         const VornQtGDITextElementAppearance& textLook) const
{
    const double columnLeft = rightColumn ? priceFrame.outerRect.GetRight() : rect.GetLeft();
    const double columnWidth = rightColumn ? appearance.rightAxisWidth : appearance.leftAxisWidth;
    const VornQtGDIRect column(columnLeft, rect.GetTop(), columnWidth, rect.GetHeight());
    return AxisTagBox(column, priceFrame.outerRect.GetTop(), y, TextHeight(textLook), box.pathAppearance.lineWidth);
}

// The box goes first, as its fill would otherwise cover the text.
void VornQtUIComponentMinuteTrend::DrawAxisLabel(VornQtGDIPainter& painter, VornQtGDIRect rect, bool rightColumn,
                                                 double y, const std::string& text,
                                                 const VornQtGDIRectangleElementAppearance& box,
                                                 const VornQtGDITextElementAppearance& textLook)
{
    const VornQtGDIRect boxRect = AxisLabelBox(rect, rightColumn, y, box, textLook);
    painter.DrawRectangle(boxRect, box, VornQtGDIPainter::VornQtDrawRectangleStyleInside);
    painter.DrawText(text, boxRect, Aligned(textLook, Qt::AlignCenter));
}

// Tells _DrawMinuteAxisText where tags will stand before they are painted. The conditions must
// match those of _DrawLatestPriceInfo and _DrawPositionCostInfo: a box listed but not drawn would
// drop an axis text for nothing, and a drawn box missing here would land on top of one.
std::vector<VornQtGDIRect> VornQtUIComponentMinuteTrend::StandingTagBoxes(VornQtGDIRect rect, bool rightColumn) const
{
    const VornQtUIComponentMinuteTrendInfoAreaAppearance& info = appearance.infoArea;
    std::vector<VornQtGDIRect> boxes;
    if (!appearance.showPriceArea)
        return boxes;
    if (info.showLatestPriceLine) {
        const double y = PriceY(dynamicData.latestPrice);
        if (!rightColumn && info.showLatestPriceLabel)
            boxes.push_back(AxisLabelBox(rect, false, y, info.latestPriceBox, info.latestPriceText));
        if (rightColumn && info.showLatestPercentLabel)
            boxes.push_back(AxisLabelBox(rect, true, y, info.latestPercentBox, info.latestPercentText));
    }
    // The position cost has a tag in the left column only. A cost outside the axis range, or one
    // that is not a number, fails the two comparisons and adds no box.
    if (!rightColumn && hasPositionCost && positionCost >= axisMinPrice && positionCost <= axisMaxPrice
        && info.showPositionCostLine && info.showPositionCostLabel)
        boxes.push_back(AxisLabelBox(rect, false, PriceY(positionCost), info.positionCostBox, info.positionCostText));
    return boxes;
}

// Later steps paint over earlier ones. The latest-price line therefore lies on the price curve,
// and a position-cost tag covers the latest-price tag where they meet. The steps place everything
// by the frames, the axis range and the slot counts, which must be up to date before this call.
void VornQtUIComponentMinuteTrend::DrawContent(VornQtGDIPainter& painter, VornQtGDIRect rect)
{
    _DrawTradeTimeInfo(painter, rect);
    _DrawMinuteTrendInfo(painter, rect);
    _DrawMinuteAxisText(painter, rect);
    _DrawLatestPriceInfo(painter, rect);
    _DrawPositionCostInfo(painter, rect);
    _DrawVolumeAxisText(painter, rect);
}

// Writes the row under the lowest pane in one of two forms: dates when earlier days are shown,
// session times when only the current day is.
void VornQtUIComponentMinuteTrend::_DrawTradeTimeInfo(VornQtGDIPainter& painter, VornQtGDIRect)
{
    const VornQtUIComponentMinuteTrendAppearance& a = appearance;
    if (!a.showTimeAxis && !a.showPriceArea && !a.showVolumeArea)
        return;
    // The row hangs below the volume pane if that is shown, otherwise directly below the price
    // pane.
    const VornQtGDIFrameElement& base = a.showVolumeArea ? volumeFrame : priceFrame;
    const double top = base.outerRect.GetBottom();
    const double height = a.timeAxisHeight;

    const int shownDays = ShownHistoryDayCount();
    // With 4 earlier days and a width of 500 there are 5 columns of 100 each.
    if (shownDays > 0) {
        // One date per day column: the shown earlier days, then the current day.
        const double dayWidth = base.rect.GetWidth() / (shownDays + 1);
        double x = base.rect.GetLeft();
        const VornQtGDITextElementAppearance look = Aligned(a.timeAxisText, LeftVCenter);
        // Starts so that the last shownDays keys are taken. The shown count must not exceed the
        // number of keys, since the unsigned subtraction would wrap around.
        for (size_t i = historyDayKeys.size() - static_cast<size_t>(shownDays); i < historyDayKeys.size(); ++i) {
            painter.DrawText(DateText(historyDayKeys[i], staticData.timeZone), VornQtGDIRect(x, top, dayWidth, height), look);
            x += dayWidth;
        }
        painter.DrawText(DateText(dynamicData.tradingDay, staticData.timeZone), VornQtGDIRect(x, top, dayWidth, height), look);
        return;
    }

    const std::vector<long long>& sessions = staticData.tradeTimeList;
    // Session times come in pairs of start and end, so an odd list gets no labels. The test for
    // empty also protects front() and back() below.
    if (sessions.empty() || sessions.size() % 2 != 0)
        return;
    const VornQtGDITextElementAppearance look = Aligned(a.timeAxisText, Qt::AlignCenter);
    // Centres a text on x, so the first and last labels reach half their width beyond the pane's
    // edges.
    auto centredAt = [&](const std::string& text, double x) {
        const double width = TextWidth(text, look);
        painter.DrawText(text, VornQtGDIRect(x - width / 2, top, width, height), look);
    };
    centredAt(Convertor::GetTradeTimeStringFromTradeTimeValue(sessions.front()), base.rect.GetLeft());
    centredAt(Convertor::GetTradeTimeStringFromTradeTimeValue(sessions.back()), base.rect.GetRight());
    // Protects the division by totalSlotCount in the loop below.
    if (totalSlotCount <= 0)
        return;
    long long minutes = 0;
    // Stopping at i + 2 leaves out the last pair, whose end is labelled already, so just the
    // breaks between sessions are visited. Two sessions of 120 minutes with 240 slots give one
    // label at 120 / 240, the middle of the pane, naming the end of the first session and the
    // start of the second.
    for (size_t i = 0; i + 2 < sessions.size(); i += 2) {
        minutes += Convertor::GetTradeTimeMinutesInterval(sessions[i], sessions[i + 1]);
        const double x = base.innerRect.GetLeft() + base.innerRect.GetWidth() * minutes / totalSlotCount;
        centredAt(Convertor::GetTradeTimeStringFromTradeTimeValue(sessions[i + 1]) + "/"
                      + Convertor::GetTradeTimeStringFromTradeTimeValue(sessions[i + 2]),
                  x);
    }
}

// One walk over the shown slots gathers the price, average and area paths and draws each volume
// bar on the way; the paths are painted once the walk is over. Day labels follow, then the readout
// of the latest minute if no cross line is shown.
void VornQtUIComponentMinuteTrend::_DrawMinuteTrendInfo(VornQtGDIPainter& painter, VornQtGDIRect)
{
    const VornQtUIComponentMinuteTrendAppearance& a = appearance;
    const VornQtUIComponentMinuteTrendInfoAreaAppearance& info = a.infoArea;
    // The volume bars are drawn with the minutes; a volume pane shown alone keeps them.
    // A day's forming first minute is drawn too: it has traded.
    if ((a.showPriceArea || a.showVolumeArea) && shownSlotCount > 0 && totalSlotCount > 0) {
        VornQtGDIPathElement pricePath;
        VornQtGDIPathElement averagePath;
        VornQtGDIPathElement areaPath;
        pricePath.appearance = info.priceLine;
        averagePath.appearance = info.averageLine;
        areaPath.appearance = info.areaFill;

        // The first shown bar has no minute before it, so it takes its colour from a comparison
        // with the reference price. Later bars compare with the minute before.
        double previousPrice = referencePrice;
        double x = firstSlotX;
        double lastX = firstSlotX;
        bool started = false;
        int points = 0;
        double lastY = 0;
        double lastAverageY = 0;
        // x moves in the loop header together with slot, so a minute that adds no point still
        // takes up its place.
        for (int slot = 0; slot < shownSlotCount; ++slot, x += slotStep) {
            const VornQtUIComponentInstrumentMinuteDataItem* minute = MinuteAtSlot(slot);
            // A slot without an item ends the walk, but what was gathered up to there is still
            // painted.
            if (!minute)
                break;
            const double y = PriceY(minute->price);
            const double yAverage = PriceY(minute->GetAveragePrice(referencePrice));
            // A minute without a usable price leaves a straight line to the next one.
            if (a.showPriceArea && std::isfinite(y) && std::isfinite(yAverage)) {
                // The three paths start and grow together: a minute whose price or average is
                // unusable is left out of all of them, which lets one flag and one point count
                // serve for all three.
                if (!started) {
                    pricePath.MoveTo(x, y);
                    areaPath.MoveTo(x, y);
                    averagePath.MoveTo(x, yAverage);
                    started = true;
                } else {
                    pricePath.AddLineTo(x, y);
                    areaPath.AddLineTo(x, y);
                    averagePath.AddLineTo(x, yAverage);
                }
                // The last point is kept because the area is closed below it, and a single point
                // is stretched from it.
                lastX = x;
                lastY = y;
                lastAverageY = yAverage;
                ++points;
            }
            // This stands outside the test of the price, so the bars appear without the price pane
            // and also for a minute that gave no point.
            _DrawVolumeItem(painter, *minute, previousPrice, x);
            previousPrice = minute->price;
        }

        // One point makes no line: the minute stands across its slot.
        if (points == 1) {
            // lastX itself is moved, not just the line's end, so that the area below is closed
            // under the stretched end.
            lastX += slotStep;
            pricePath.AddLineTo(lastX, lastY);
            areaPath.AddLineTo(lastX, lastY);
            averagePath.AddLineTo(lastX, lastAverageY);
        }
        if (a.showPriceArea && started) {
            if (info.showPriceLine)
                painter.DrawPath(pricePath);
            if (info.showAverageLine)
                painter.DrawPath(averagePath);
            if (info.showAreaFill) {
                // Until now the area path is only the upper edge. It goes straight down from the
                // last point and back along the pane's bottom to the first slot.
                const double bottom = priceFrame.innerRect.GetBottom();
                areaPath.AddLineTo(lastX, bottom);
                areaPath.AddLineTo(firstSlotX, bottom);
                // The shading deepens towards the day's high (the highest in view until
                // the server gives one).
                const double high = dynamicData.highestPrice > 0 ? dynamicData.highestPrice : highestPrice;
                // The gradient runs straight up from the pane's bottom to the high. Both ends
                // depend on the current layout, so they are set here at each drawing and not in
                // the appearance.
                areaPath.appearance.gradientStart = VornQtGDIPointF(firstSlotX, bottom);
                areaPath.appearance.gradientFinalStop = VornQtGDIPointF(firstSlotX, PriceY(high));
                painter.DrawPath(areaPath);
            }
        }

        const int shownDays = ShownHistoryDayCount();
        if (a.showPriceArea && a.showDayLabels && shownDays > 0) {
            const double dayWidth = priceFrame.rect.GetWidth() / (shownDays + 1);
            double dayX = priceFrame.rect.GetLeft();
            const VornQtGDITextElementAppearance look = Aligned(a.dayLabelText, Qt::AlignLeft | Qt::AlignTop);
            const VornQtGDIRect& inner = priceFrame.innerRect;
            // k counts down from left to right, because the oldest day stands leftmost. With 3
            // earlier days the columns get 3, 2 and 1, and the fourth, the current day, stays
            // without a label.
            for (int k = shownDays; k >= 1; --k, dayX += dayWidth) {
                // A count that has no entry in dayNumerals gives a label without a numeral; find()
                // also keeps the lookup from adding an entry.
                const auto numeral = dayNumerals.find(k);
                const std::string label = "前" + (numeral == dayNumerals.end() ? std::string() : numeral->second) + "天";
                painter.DrawText(label, VornQtGDIRect(dayX, inner.GetTop(), dayWidth, inner.GetHeight()), look);
            }
        }
    }

    // While no cross line is shown, the latest minute takes its place in the readouts. The test
    // for empty comes before back(), which needs at least one item.
    if (a.showLatestInfo && !CrossLineShown() && !currentItems.empty()) {
        _DrawCrossLineVolumeTextInfo(painter, static_cast<double>(currentItems.back().minuteVolume));
        if (!drawingLayer)
            _DrawCrossLineCrossPointInfo(painter, &currentItems.back());
    }
}

// Draws one bar from the pane's bottom up to the minute's volume; a minute without volume gets
// none. The caller supplies the previous price, since the bar's colour shows the price move and
// not a change in volume.
void VornQtUIComponentMinuteTrend::_DrawVolumeItem(VornQtGDIPainter& painter,
                                                   const VornQtUIComponentInstrumentMinuteDataItem& minute,
                                                   double previousPrice, double x)
{
    const VornQtUIComponentMinuteTrendVolumeInfoAreaAppearance& v = appearance.volumeInfoArea;
    if (!appearance.showVolumeArea || minute.minuteVolume <= 0)
        return;
    const double bottom = volumeFrame.innerRect.GetBottom();
    double top = VolumeY(static_cast<double>(minute.minuteVolume));
    // Every drawn bar is at least 1 high. With a pane 100 high, a lower bound of 0 and a maximum
    // of 300000, a volume of 3 would be 0.001 high and vanish.
    if (bottom - top < 1)
        top = bottom - 1;
    const int direction = ComparePrices(minute.price, previousPrice);
    const VornQtGDILineElementAppearance& bar = direction > 0 ? v.riseBar : (direction < 0 ? v.fallBar : v.flatBar);
    painter.DrawLine(VornQtGDIPointF(x, bottom), VornQtGDIPointF(x, top), bar);
}

// Labels the top and bottom of the axis first, then the rows between them. A text that would touch
// a tag of the latest price or the position cost is left out, not moved, so the remaining texts
// stay level with their rows.
void VornQtUIComponentMinuteTrend::_DrawMinuteAxisText(VornQtGDIPainter& painter, VornQtGDIRect rect)
{
    const VornQtUIComponentMinuteTrendAppearance& a = appearance;
    const VornQtUIComponentMinuteTrendInfoAreaAppearance& info = a.infoArea;
    if (!a.showPriceArea)
        return;
    const VornQtGDIRect& outer = priceFrame.outerRect;
    const VornQtGDIRect leftColumn(rect.GetLeft(), outer.GetTop(), a.leftAxisWidth, outer.GetHeight());
    const VornQtGDIRect rightColumn(outer.GetRight(), outer.GetTop(), a.rightAxisWidth, outer.GetHeight());
    auto priceText = [&](double value) { return Convertor::GetDoubleStringFromDoubleValue(value, priceDecimals, false); };
    auto percentText = [&](double value) {
        return Convertor::GetPercentageString(Convertor::GetIncreasePercentage(referencePrice, value), 2, false);
    };

    // The tags are painted after these texts, so their boxes have to be worked out ahead. Each
    // column has its own list, as the position cost marks only the left one.
    const std::vector<VornQtGDIRect> leftTags = StandingTagBoxes(rect, false);
    const std::vector<VornQtGDIRect> rightTags = StandingTagBoxes(rect, true);
    // The row of an axis text, h high at the top, the bottom or centred on y of a column.
    auto topRow = [&](const VornQtGDIRect& column, double h) {
        return VornQtGDIRect(column.GetLeft(), column.GetTop(), column.GetWidth(), h);
    };
    auto bottomRow = [&](const VornQtGDIRect& column, double h) {
        return VornQtGDIRect(column.GetLeft(), column.GetBottom() - h, column.GetWidth(), h);
    };
    if (info.showPriceLabels) {
        // The text is drawn into the whole column and aligned to its top, but only the row it
        // really fills is tested. Testing the whole column would drop it for a tag anywhere on the
        // axis.
        if (Uncovered(topRow(leftColumn, TextHeight(info.riseLabelText)), leftTags))
            painter.DrawText(priceText(axisMaxPrice), leftColumn,
                             Aligned(info.riseLabelText, Qt::AlignRight | Qt::AlignTop));
        if (Uncovered(bottomRow(leftColumn, TextHeight(info.fallLabelText)), leftTags))
            painter.DrawText(priceText(axisMinPrice), leftColumn,
                             Aligned(info.fallLabelText, Qt::AlignRight | Qt::AlignBottom));
    }
    if (info.showPercentLabels) {
        if (Uncovered(topRow(rightColumn, TextHeight(info.risePercentText)), rightTags))
            painter.DrawText(percentText(axisMaxPrice), rightColumn,
                             Aligned(info.risePercentText, Qt::AlignLeft | Qt::AlignTop));
        if (Uncovered(bottomRow(rightColumn, TextHeight(info.fallPercentText)), rightTags))
            painter.DrawText(percentText(axisMinPrice), rightColumn,
                             Aligned(info.fallPercentText, Qt::AlignLeft | Qt::AlignBottom));
    }

    const uint32_t rows = info.frame.rowCount;
    // One row has no lines inside it, and leaving here also keeps a count of 0 out of the
    // divisions below.
    if (rows < 2)
        return;
    const VornQtGDIRect& inner = priceFrame.innerRect;
    for (uint32_t i = 1; i < rows; ++i) {
        // Value and y use the same share i / rows, so each text stands level with its price. From
        // 11 down to 9 in 8 rows, row 2 gives 11 - 2 * 2 / 8 = 10.5 and row 4 gives 10, which is
        // flat if the reference price is 10.
        const double value = axisMaxPrice - i * (axisMaxPrice - axisMinPrice) / rows;
        const double y = inner.GetTop() + i * inner.GetHeight() / rows;
        const int direction = ComparePrices(value, referencePrice);
        const VornQtGDITextElementAppearance& priceLook =
            direction > 0 ? info.riseLabelText : (direction < 0 ? info.fallLabelText : info.flatLabelText);
        const VornQtGDITextElementAppearance& percentLook =
            direction > 0 ? info.risePercentText : (direction < 0 ? info.fallPercentText : info.flatPercentText);
        if (info.showPriceLabels) {
            // The height is taken per look, because price and percent texts may have different
            // fonts and each is centred on y by its own height.
            const double h = TextHeight(priceLook);
            const VornQtGDIRect row(rect.GetLeft(), y - h / 2, a.leftAxisWidth, h);
            if (Uncovered(row, leftTags))
                painter.DrawText(priceText(value), row, Aligned(priceLook, RightVCenter));
        }
        if (info.showPercentLabels) {
            const double h = TextHeight(percentLook);
            const VornQtGDIRect row(outer.GetRight(), y - h / 2, a.rightAxisWidth, h);
            if (Uncovered(row, rightTags))
                painter.DrawText(percentText(value), row, Aligned(percentLook, LeftVCenter));
        }
    }
}

// Labels belong to the line: with the line switched off neither is drawn. The latest price is not
// tested against the axis range here, so that range has to include it for the line to lie inside
// the pane.
void VornQtUIComponentMinuteTrend::_DrawLatestPriceInfo(VornQtGDIPainter& painter, VornQtGDIRect rect)
{
    const VornQtUIComponentMinuteTrendInfoAreaAppearance& info = appearance.infoArea;
    if (!appearance.showPriceArea || !info.showLatestPriceLine)
        return;
    const double latest = dynamicData.latestPrice;
    const double y = PriceY(latest);
    const VornQtGDIRect& inner = priceFrame.innerRect;
    painter.DrawLine(VornQtGDIPointF(inner.GetLeft(), y), VornQtGDIPointF(inner.GetRight(), y), info.latestPriceLine);
    if (info.showLatestPriceLabel)
        DrawAxisLabel(painter, rect, false, y, Convertor::GetDoubleStringFromDoubleValue(latest, priceDecimals, false),
                      info.latestPriceBox, info.latestPriceText);
    // The percentage is the change from the reference price, the same base as the percent axis
    // uses, so tag and axis texts can be compared directly.
    if (info.showLatestPercentLabel)
        DrawAxisLabel(painter, rect, true, y,
                      Convertor::GetPercentageString(Convertor::GetIncreasePercentage(referencePrice, latest), 2, false),
                      info.latestPercentBox, info.latestPercentText);
}

// A cost outside the axis range is left out altogether rather than pinned to an edge: on an axis
// from 9 to 11, a cost of 12.5 draws neither line nor tag.
void VornQtUIComponentMinuteTrend::_DrawPositionCostInfo(VornQtGDIPainter& painter, VornQtGDIRect rect)
{
    const VornQtUIComponentMinuteTrendInfoAreaAppearance& info = appearance.infoArea;
    // The range test is written as a negated "inside", so a cost that is not a number also returns
    // here. Testing for below or above would let it through.
    if (!hasPositionCost || !(positionCost >= axisMinPrice && positionCost <= axisMaxPrice) || !appearance.showPriceArea
        || !info.showPositionCostLine)
        return;
    const double y = PriceY(positionCost);
    const VornQtGDIRect& inner = priceFrame.innerRect;
    painter.DrawLine(VornQtGDIPointF(inner.GetLeft(), y), VornQtGDIPointF(inner.GetRight(), y), info.positionCostLine);
    if (info.showPositionCostLabel)
        DrawAxisLabel(painter, rect, false, y,
                      Convertor::GetDoubleStringFromDoubleValue(positionCost, priceDecimals, false),
                      info.positionCostBox, info.positionCostText);
}

// The maximum stands at the pane's top and each inner line gets its own volume. The bottom line
// has no text. No tags stand beside this pane, so nothing has to be tested for being covered.
void VornQtUIComponentMinuteTrend::_DrawVolumeAxisText(VornQtGDIPainter& painter, VornQtGDIRect rect)
{
    const VornQtUIComponentMinuteTrendVolumeInfoAreaAppearance& v = appearance.volumeInfoArea;
    if (!appearance.showVolumeArea || !v.showVolumeLabels)
        return;
    const double columnWidth = appearance.leftAxisWidth;
    const VornQtGDIRect& outer = volumeFrame.outerRect;
    painter.DrawText(Convertor::GetVolumeString(maxMinuteVolume, 2),
                     VornQtGDIRect(rect.GetLeft(), outer.GetTop(), columnWidth, outer.GetHeight()),
                     Aligned(v.volumeLabelText, Qt::AlignRight | Qt::AlignTop));
    const uint32_t rows = v.frame.rowCount;
    if (rows < 2)
        return;
    // Whole-number division rounds the step down: a maximum of 1000 and a minimum of 0 in 3 rows
    // give a step of 333 and the texts 1000, 667 and 334. The y below uses the exact share, so a
    // text can differ slightly from its line.
    const long long step = (maxMinuteVolume - minVolume) / static_cast<long long>(rows);
    const VornQtGDIRect& inner = volumeFrame.innerRect;
    const double h = TextHeight(v.volumeLabelText);
    for (uint32_t i = 1; i < rows; ++i) {
        const double y = inner.GetTop() + i * inner.GetHeight() / rows;
        painter.DrawText(Convertor::GetVolumeString(maxMinuteVolume - static_cast<long long>(i) * step, 2),
                         VornQtGDIRect(rect.GetLeft(), y - h / 2, columnWidth, h), Aligned(v.volumeLabelText, RightVCenter));
    }
}
