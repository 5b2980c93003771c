// The K-line chart's drawing steps: head, axes, candles and bars, indicator lines, legends,
// price marks, dividend marks, position cost, the cross line, its detail panel, the time range
// and the area-selection feedback. Every step walks the shown bars only.

#include "VornQtFinanceValueConvertor.h"
#include "VornQtGDIPainter.h"
#include "VornQtMinuteTrendDrawHelpers.h"
#include "VornQtUIComponentKLineTrend.h"

#include <algorithm>
#include <cmath>
#include <functional>

using namespace VornQtMinuteTrendDraw;
using Convertor = VornQtFinanceValueConvertor;

namespace {

constexpr int RightTop = Qt::AlignRight | Qt::AlignTop;
constexpr int RightBottom = Qt::AlignRight | Qt::AlignBottom;

// An axis value wider than its column (a long volume in a wide fallback font) is drawn smaller
// rather than losing its leading digits at the widget's edge.
VornQtGDITextElementAppearance Fitted(const std::string& text, const VornQtGDITextElementAppearance& look,
                                      double width, int alignment)
{
    VornQtGDITextElementAppearance fitted = Aligned(look, alignment);
    // Width does not shrink in exact step with the point size, so each new size is only an
    // estimate and is measured again. After four rounds the last size is used, even if the text is
    // still a little too wide.
    for (int attempt = 0; attempt < 4; ++attempt) {
        const double textWidth = TextWidth(text, fitted);
        const double size = fitted.font.pointSizeF();
        // QFont::pointSizeF() returns -1 for a font that was sized in pixels, so such a font also
        // leaves the loop here, unscaled.
        if (textWidth <= width || textWidth <= 0 || size <= 4)
            break;
        // The size shrinks in proportion to the overflow and is rounded down to a quarter point: a
        // 10 point text 60 wide in a column of 50 gives 10 * 50 / 60 = 8.33, so 8.25. Sizes below
        // 4 are never set.
        fitted.font.setPointSizeF(std::max(4.0, std::floor(size * width / textWidth * 4) / 4));
    }
    return fitted;
}

} // namespace

// Candles, price marks, cost line and cross line all get their heights from this one mapping,
// which is what keeps them in line with each other. The range is passed with the maximum first.
double VornQtUIComponentKLineTrend::PriceY(double price) const
{
    return kLineFrame.CalculatePositionY(price, priceMax, priceMin);
}

double VornQtUIComponentKLineTrend::IndexY(double value) const
{
    return indexFrame.CalculatePositionY(value, indexMax, indexMin);
}

bool VornQtUIComponentKLineTrend::CrossLineShown() const
{
    // Callers also use this as the guard for CrossBar(): a true result means that at least one bar
    // is shown and that crossIndex has been set to a bar.
    return appearance.showCrossLine && (pointerOnPane || crossLineOn) && crossIndex >= 0 && start <= end;
}

long long VornQtUIComponentKLineTrend::CrossBar() const
{
    // The stored index may lie outside the shown bars, for example after scrolling; the nearest
    // shown bar then stands in. With bars 20 to 79 shown, an index of 95 gives 79. std::clamp is
    // undefined when start > end, so CrossLineShown() has to be checked first.
    return std::clamp(crossIndex, start, end);
}

std::string VornQtUIComponentKLineTrend::TimeText(long long time) const
{
    return Convertor::GetTimeStringFromTimeStamp(time, minutePeriod ? VornQtFinanceTimeFormatDateTime
                                                                    : VornQtFinanceTimeFormatDate,
                                                 VornQtFinanceDateSperatorFormatDash, staticData.timeZone);
}

// Returns -1, 0 or 1. Prices are compared as integers at the displayed precision, so a difference
// that the digits cannot show counts as equal: with two decimals, 10.251 and 10.252 both become
// 1025 and the result is 0.
int VornQtUIComponentKLineTrend::ComparePrices(double a, double b) const
{
    const double scale = std::pow(10.0, priceDecimals);
    const long long scaledA = TruncateToInt64(a * scale);
    const long long scaledB = TruncateToInt64(b * scale);
    return scaledA < scaledB ? -1 : (scaledA > scaledB ? 1 : 0);
}

// Places a boxed label in the left margin beside the price pane. Drawing and the overlap test for
// axis values both take the box from here, so the values left out are those under the box really
// drawn.
VornQtGDIRect VornQtUIComponentKLineTrend::AxisLabelBox(VornQtGDIRect rect, double y,
                                                        const VornQtGDIRectangleElementAppearance& box,
                                                        const VornQtGDITextElementAppearance& look) const
{
    const VornQtGDIRect& outer = kLineFrame.outerRect;
    const VornQtGDIRect column(rect.GetLeft(), outer.GetTop(), appearance.leftMargin, outer.GetHeight());
    return AxisTagBox(column, outer.GetTop(), y, TextHeight(look), box.pathAppearance.lineWidth);
}

void VornQtUIComponentKLineTrend::DrawAxisLabel(VornQtGDIPainter& painter, VornQtGDIRect rect, double y,
                                                const std::string& text,
                                                const VornQtGDIRectangleElementAppearance& box,
                                                const VornQtGDITextElementAppearance& look)
{
    const VornQtGDIRect boxRect = AxisLabelBox(rect, y, box, look);
    // The box goes first because its fill would otherwise cover the text.
    painter.DrawRectangle(boxRect, box, VornQtGDIPainter::VornQtDrawRectangleStyleInside);
    painter.DrawText(text, boxRect, Aligned(look, Qt::AlignCenter));
}

// Gives the box that the position cost label will occupy, so that the axis values under it can be
// left out. An empty result means that nothing covers the axis.
std::vector<VornQtGDIRect> VornQtUIComponentKLineTrend::StandingTagBoxes(VornQtGDIRect rect) const
{
    const VornQtUIComponentKLineTrendInfoAreaAppearance& area = appearance.kLineArea;
    // These conditions have to match those of _DrawPositionCostInfo(). If they drift apart, an
    // axis value disappears with no label in its place, or the label is drawn over a value.
    // Writing the range test as a negation also turns away a NaN cost.
    if (!hasPositionCost || !(positionCost >= priceMin && positionCost <= priceMax) || !appearance.showKLinePane
        || !area.showPositionCostLine || !area.showPositionCostLabel)
        return {};
    return {AxisLabelBox(rect, PriceY(positionCost), area.positionCostBox, area.positionCostText)};
}

void VornQtUIComponentKLineTrend::_DrawHead(VornQtGDIPainter& painter, VornQtGDIRect rect)
{
    const VornQtUIComponentKLineTrendAppearance& a = appearance;
    const VornQtUIComponentKLineTrendHeadAppearance& head = a.head;
    // Both widths are read later by the legend of the price pane, which starts to the right of the
    // head, so the head has to be drawn before it. They are cleared before the early return so
    // that a hidden head leaves no old widths behind.
    headNameWidth = 0;
    headPeriodWidth = 0;
    if (!a.showHead)
        return;
    double x = rect.GetLeft() + a.leftMargin;
    const double top = rect.GetTop();
    if (head.showName) {
        const double textWidth = TextWidth(staticData.instrumentName, head.nameText);
        // The width kept is the one the name really takes up, so the period tag and the legend
        // move left for a short name and never start further right than maxNameWidth allows.
        headNameWidth = std::min(textWidth, head.maxNameWidth);
        VornQtGDITextElementAppearance look = Aligned(head.nameText, LeftVCenter);
        // Too long a name ends in "…" instead of being cut through a glyph.
        if (textWidth > head.maxNameWidth)
            look.elideMode = Qt::ElideRight;
        painter.DrawText(staticData.instrumentName, VornQtGDIRect(x, top, headNameWidth, a.topMargin), look);
    }
    if (head.showPeriodTag) {
        const std::string tag = VornQtUIComponentKLinePeriodHeadLabel(period);
        headPeriodWidth = TextWidth(tag, head.periodText);
        // With the name hidden headNameWidth is 0, and the tag then starts one tagGap from the
        // left margin.
        painter.DrawText(tag, VornQtGDIRect(x + headNameWidth + head.tagGap, top, headPeriodWidth, a.topMargin),
                         Aligned(head.periodText, LeftVCenter));
    }
}

// Writes the maximum at the top edge and the minimum at the bottom edge of the outer rectangle,
// and the values between them on the row lines of the inner one. A value whose strip touches one
// of the tags is skipped, and the others stay where they are.
void VornQtUIComponentKLineTrend::DrawAxisColumn(VornQtGDIPainter& painter, VornQtGDIRect rect,
                                                 const VornQtGDIFrameElement& frame, double max, double min,
                                                 uint32_t rows, const VornQtGDITextElementAppearance& look,
                                                 const std::function<std::string(double)>& format,
                                                 const std::vector<VornQtGDIRect>& tags)
{
    const double width = appearance.leftMargin;
    const VornQtGDIRect& outer = frame.outerRect;
    const VornQtGDIRect column(rect.GetLeft(), outer.GetTop(), width, outer.GetHeight());
    const double h = TextHeight(look);
    std::string text = format(max);
    // Only the strip of one text height is tested, although the text is drawn into the whole
    // column: the top alignment puts it in just that strip.
    if (Uncovered(VornQtGDIRect(column.GetLeft(), outer.GetTop(), width, h), tags))
        painter.DrawText(text, column, Fitted(text, look, width, RightTop));
    text = format(min);
    if (Uncovered(VornQtGDIRect(column.GetLeft(), outer.GetBottom() - h, width, h), tags))
        painter.DrawText(text, column, Fitted(text, look, width, RightBottom));
    if (rows < 2)
        return;
    const VornQtGDIRect& inner = frame.innerRect;
    for (uint32_t k = 1; k < rows; ++k) {
        const double y = inner.GetTop() + k * (inner.GetHeight() / rows);
        // The strip is centred on the row line, so the value stands level with its grid line.
        const VornQtGDIRect row(rect.GetLeft(), y - h / 2, width, h);
        if (!Uncovered(row, tags))
            continue;
        // Values fall from the top in equal steps: with max 20, min 10 and 4 rows, the lines carry
        // 17.5, 15 and 12.5.
        text = format(max - k * (max - min) / rows);
        painter.DrawText(text, row, Fitted(text, look, width, RightVCenter));
    }
}

// Only the standing position cost label hides values here. The cross line's price label moves
// about and is not among the tags.
void VornQtUIComponentKLineTrend::_DrawKLineAxisText(VornQtGDIPainter& painter, VornQtGDIRect rect)
{
    const VornQtUIComponentKLineTrendInfoAreaAppearance& area = appearance.kLineArea;
    if (!appearance.showKLinePane || !area.showAxisText)
        return;
    DrawAxisColumn(
        painter, rect, kLineFrame, priceMax, priceMin, area.frame.rowCount, area.axisText,
        [&](double value) { return Convertor::GetDoubleStringFromDoubleValue(value, priceDecimals, false); },
        StandingTagBoxes(rect));
}

void VornQtUIComponentKLineTrend::_DrawIndexAxisText(VornQtGDIPainter& painter, VornQtGDIRect rect)
{
    const VornQtUIComponentKLineTrendIndexInfoAreaAppearance& area = appearance.indexArea;
    if (!appearance.showIndexPane || !area.showAxisText || !decisionActive)
        return;
    // Volumes are large whole numbers and get the volume format; the values of the other
    // indicators are written with two decimals. No tags are passed, because the boxed axis labels
    // stand beside the price pane only.
    const bool volume = decisionIndex == KLineDecisionIndexVOL;
    DrawAxisColumn(painter, rect, indexFrame, indexMax, indexMin, area.frame.rowCount, area.axisText,
                   [&](double value) {
                       return volume ? Convertor::GetVolumeString(TruncateToInt64(value), 2)
                                     : Convertor::GetDoubleStringFromDoubleValue(value, 2, false);
                   },
                   {});
}

// Walks the shown bars once and does everything that depends on a bar's place: candle, indicator
// path points, volume or MACD bar, the high and low marks and the dividend image. The indicator
// lines follow after the walk, so that they lie over the candles, and the legends come last.
void VornQtUIComponentKLineTrend::_DrawKLineInfo(VornQtGDIPainter& painter, VornQtGDIRect)
{
    const VornQtUIComponentKLineTrendAppearance& a = appearance;
    const VornQtUIComponentKLineTrendInfoAreaAppearance& area = a.kLineArea;
    const VornQtUIComponentKLineTrendIndexAppearance& index = a.index;
    const double width = area.candleWidth;
    const double step = area.candleGap + area.candleWidth;
    // When bars overlap, mergeCount of them share one horizontal place. The number is used as a
    // divisor in the loop, so it must not be 0.
    const long long merge = _IsOverlap() ? area.mergeCount : 1;
    const VornQtGDIRect& inner = kLineFrame.innerRect;
    const bool pane = a.showKLinePane;
    const bool volumeBars = decisionActive && decisionIndex == KLineDecisionIndexVOL;
    const bool macdBars = decisionActive && decisionIndex == KLineDecisionIndexMACD && index.showMACDBars;
    const double indexBottom = indexFrame.innerRect.GetBottom();
    const double zeroY = IndexY(0);
    // Without a loaded image of at least one pixel each way, no dividend mark is drawn or
    // recorded.
    const bool dividends = pane && dividendImage.width() >= 1 && dividendImage.height() >= 1;
    const double dividendOffset = width / 2 - dividendImageWidth / 2;
    // All dividend marks stand in one row, 15 pixels below the height of the lowest price, instead
    // of each under its own candle.
    const double dividendY = PriceY(lowestPrice) + 15;
    // Emptied before the walk, as drawDividendImg() enters the marks again; otherwise marks of
    // bars that have left the view would stay in it.
    dividendMarks.clear();

    // One element for every candle: only its prices and place change from bar to bar.
    VornQtGDICandlestickElement candle;
    candle.appearance = area.candlestick;
    candle.appearance.bodyWidth = width;
    // Scale for the candle's own geometry: 300 pixels for prices from 10 to 20 give 30 pixels per
    // unit. A flat range gives 0 instead of a division by zero.
    candle.pixelPerValue = priceMax > priceMin ? inner.GetHeight() / (priceMax - priceMin) : 0;

    double x = xOrigin;
    for (long long i = start; i <= end; ++i) {
        const Item& bar = *itemAt[static_cast<size_t>(i)];
        candle.highPrice = bar.highestPrice;
        candle.lowPrice = bar.lowestPrice;
        candle.openPrice = bar.openPrice;
        candle.closePrice = bar.closePrice;
        // The index counts over all bars, so the first shown bar still gets the close of the bar
        // just left of the view. Only the very first bar of the data has none and gets 0.
        candle.referencePrice = i > 0 ? itemAt[static_cast<size_t>(i - 1)]->closePrice : 0;
        // Has to be read after the prices above are set, since the one candle element is reused.
        // The result also chooses the colour of the volume bar, so that bar and candle agree.
        const bool rise = candle.IsRiseCandle();
        if (pane && area.showCandles) {
            candle.position = VornQtGDIPointF(x, PriceY(bar.highestPrice));
            painter.DrawCandlestickElement(candle);
        }
        const double centre = x + width / 2;
        // Done for each shown bar, whether or not its candle is drawn, so the lines do not depend
        // on showCandles. The points sit on the candle's centre.
        _FillIndexPath(bar, centre);
        if (volumeBars) {
            // The bar stands on the bottom of the index pane and reaches up to the height of its
            // volume.
            const double top = IndexY(static_cast<double>(bar.volume));
            painter.DrawRectangle(VornQtGDIRect(x, top, width, indexBottom - top),
                                  rise ? index.volumeRiseBar : index.volumeFallBar,
                                  VornQtGDIPainter::VornQtDrawRectangleStyleInside);
        } else if (macdBars && bar.macd.valid) {
            // The bar runs from the zero line to the value. Heights grow downwards on the screen,
            // so y < zeroY means above zero and takes the rise look. A bar with no length is not
            // drawn.
            const double y = IndexY(bar.macd.value);
            if (y != zeroY)
                painter.DrawLine(VornQtGDIPointF(centre, zeroY), VornQtGDIPointF(centre, y),
                                 y < zeroY ? index.macdRiseBar : index.macdFallBar);
        }
        if (pane && i == highestIndex && area.showHighestPriceMark) {
            const VornQtGDIArrowElementAppearance& look = area.highestPriceArrow;
            const double size = look.arrowSize;
            // Arrow and number turn towards the middle of the pane so that the number is not
            // pushed out at the side. With a pane from 0 to 600, a centre at 400 and an arrow of
            // 8, the arrow starts at 391 and the number ends there.
            const bool rightHalf = centre > inner.GetLeft() + inner.GetWidth() / 2;
            VornQtGDIArrowElement arrow;
            arrow.appearance = look;
            arrow.appearance.direction = rightHalf ? 3 : 1;
            // The tip one pixel beside the centre and one above the high.
            arrow.position = VornQtGDIPointF(rightHalf ? centre - 1 - size : centre + 1,
                                             PriceY(bar.highestPrice) - 1 - size);
            painter.DrawArrow(arrow);
            const std::string text = Convertor::GetDoubleStringFromDoubleValue(highestPrice, priceDecimals, false);
            const double textWidth = TextWidth(text, area.highestPriceText);
            const double h = TextHeight(area.highestPriceText);
            // The number begins or ends where the arrow does on the side away from the bar, and
            // below it is centred on the arrow's upper edge.
            const double tailX = rightHalf ? arrow.position.GetX() - textWidth : arrow.position.GetX() + size;
            painter.DrawText(text, VornQtGDIRect(tailX, arrow.position.GetY() - h / 2, textWidth, h),
                             Aligned(area.highestPriceText, 0xa4));
        }
        // The counterpart below the bar: the arrow starts one pixel under the low, and the number
        // is centred on the arrow's lower edge. This is a separate test, because one bar can hold
        // both the highest and the lowest price.
        if (pane && i == lowestIndex && area.showLowestPriceMark) {
            const VornQtGDIArrowElementAppearance& look = area.lowestPriceArrow;
            const double size = look.arrowSize;
            const bool rightHalf = centre > inner.GetLeft() + inner.GetWidth() / 2;
            VornQtGDIArrowElement arrow;
            arrow.appearance = look;
            arrow.appearance.direction = rightHalf ? 2 : 0;
            arrow.position = VornQtGDIPointF(rightHalf ? centre - 1 - size : centre + 1, PriceY(bar.lowestPrice) + 1);
            painter.DrawArrow(arrow);
            const std::string text = Convertor::GetDoubleStringFromDoubleValue(lowestPrice, priceDecimals, false);
            const double textWidth = TextWidth(text, area.lowestPriceText);
            const double h = TextHeight(area.lowestPriceText);
            const double tailX = rightHalf ? arrow.position.GetX() - textWidth : arrow.position.GetX() + size;
            painter.DrawText(text, VornQtGDIRect(tailX, arrow.position.GetY() + size - h / 2, textWidth, h),
                             Aligned(area.lowestPriceText, Qt::AlignCenter));
        }
        if (dividends && bar.hasDividend)
            drawDividendImg(painter, bar, i, x + dividendOffset, dividendY);
        // Moves on only after a full group. With merge 4, the bars start to start + 3 are drawn at
        // the same x and the fifth takes the next place; with merge 1 each bar moves on.
        if ((i - start + 1) % merge == 0)
            x += step;
    }

    // The paths are complete only after the walk, and drawing reads them, so it has to come before
    // the two release calls.
    _DrawIndexPath(painter);
    _ReleaseCommonIndexPath();
    _ReleaseDecisionIndexPath();

    // While the cross line is shown it writes the legends of its own bar in the same places, so
    // these would be printed over each other. The bar used here is the last one of the data, even
    // when the view is scrolled away from it.
    if (a.showLastLegend && !CrossLineShown()) {
        _DrawCrossLineCrossPointCommonIndexInfo(painter, count - 1);
        _DrawCrossLineCrossPointDecisionIndexInfo(painter, count - 1);
    }
}

void VornQtUIComponentKLineTrend::drawDividendImg(VornQtGDIPainter& painter, const Item& item, long long index,
                                                  double x, double y)
{
    VornQtGDIImageElement image;
    // The hovered mark is recognised by its trading day and not by its index. Without a hover
    // image the normal one stays.
    const bool hovered = item.tradingDay == hoveredDividendKey && !dividendHoverImage.isNull();
    image.pixmap = hovered ? dividendHoverImage : dividendImage;
    image.position = VornQtGDIPointF(x, y);
    painter.DrawImage(image);
    // Records where the image was drawn and for which bar. The trading day is the key, so if two
    // bars of one day are marked, the later one replaces the earlier.
    dividendMarks[item.tradingDay] = DividendMark {index, VornQtGDIRect(x, y, image.pixmap.width(),
                                                                        image.pixmap.height())};
}

void VornQtUIComponentKLineTrend::_DrawIndexPath(VornQtGDIPainter& painter)
{
    for (std::vector<IndexLine>* lines : {&commonLines, &decisionLines}) {
        for (IndexLine& line : *lines) {
            // A path with fewer than two elements has a starting point at most and gives no line.
            if (!line.hasPath || line.path.ElementCount() < 2)
                continue;
            line.path.appearance = line.look->line;
            painter.DrawPath(line.path);
        }
    }
}

void VornQtUIComponentKLineTrend::DrawLegend(VornQtGDIPainter& painter, double x, double top, double height,
                                             const std::string& description, const std::vector<IndexLine>& lines,
                                             const Item& bar, bool withMACDBar)
{
    const VornQtUIComponentKLineTrendCrossLineAppearance& cross = appearance.crossLine;
    const double gap = cross.legendItemGap;
    // Items run left to right; one that would be cut at the chart's right edge is left out with
    // those after it.
    const double right = GetRect().GetRight();
    bool full = false;
    // The parameter x serves as the running position, and each drawn item moves it on: an item at
    // 100 that takes 60, with a gap of 10, puts the next one at 170.
    auto draw = [&](const std::string& text, const VornQtGDITextElementAppearance& look) {
        // Once an item does not fit, full stays set. Otherwise a shorter item further on could
        // still slip in and the legend would have a hole that nobody can see.
        if (full || x + TextWidth(text, look) > right) {
            full = true;
            return;
        }
        x += DrawTextAt(painter, text, x, top, height, look) + gap;
    };
    if (cross.showLegendDescription && !description.empty())
        draw(description, cross.legendDescriptionText);
    if (!cross.showLegendValues)
        return;
    auto item = [&](const std::string& label, const VornQtUIComponentKLineIndexValue& value,
                    const VornQtGDITextElementAppearance& look) {
        // A value that is not valid for this bar shows as "--", so its label stays in the legend.
        draw(label + (value.valid ? Convertor::GetDoubleStringFromDoubleValue(value.value, 2, false) : "--"), look);
    };
    for (const IndexLine& line : lines)
        if (line.look)
            item(line.label, line.Read(bar), line.look->valueText);
    // The MACD bar is drawn straight from the bar data and is not one of the lines, so its value
    // is added separately.
    if (withMACDBar)
        item("MACD:", bar.macd, appearance.index.macdValueText);
}

void VornQtUIComponentKLineTrend::_DrawCrossLineCrossPointIndexInfo(VornQtGDIPainter& painter, long long index)
{
    _DrawCrossLineCrossPointCommonIndexInfo(painter, index);
    _DrawCrossLineCrossPointDecisionIndexInfo(painter, index);
}

void VornQtUIComponentKLineTrend::_DrawCrossLineCrossPointCommonIndexInfo(VornQtGDIPainter& painter, long long index)
{
    const VornQtUIComponentKLineTrendAppearance& a = appearance;
    // The index test also covers an empty chart, where count - 1 arrives as -1.
    if (!a.showKLinePane || (!maActive && !bollActive) || index < 0 || index >= count)
        return;
    double x = kLineFrame.outerRect.GetLeft();
    // The legend shares the head's row and starts after the parts that are shown. With the pane at
    // 60, a name of 80 with gap 12 and a tag of 30 with gap 6, it starts at 60 + 92 + 36 = 188.
    if (a.showHead && a.head.showName)
        x += headNameWidth + a.head.legendGap;
    if (a.showHead && a.head.showPeriodTag)
        x += headPeriodWidth + a.head.tagGap;
    // If both indicators are flagged active, the MA description is the one used.
    const std::string description = maActive ? indexConfiguration.GetMAIndexDescription()
                                             : indexConfiguration.GetBOLLIndexDescription();
    DrawLegend(painter, x, GetRect().GetTop(), a.topMargin, description, commonLines,
               *itemAt[static_cast<size_t>(index)], false);
}

void VornQtUIComponentKLineTrend::_DrawCrossLineCrossPointDecisionIndexInfo(VornQtGDIPainter& painter,
                                                                          long long index)
{
    const VornQtUIComponentKLineTrendAppearance& a = appearance;
    if (!a.showIndexPane || !decisionActive || index < 0 || index >= count)
        return;
    const VornQtKLineIndexConfiguration& c = indexConfiguration;
    std::string description;
    // There is no default: for a value not listed the description stays empty, and DrawLegend()
    // then goes straight to the values. A new indicator needs a case here to get its description.
    switch (decisionIndex) {
    case KLineDecisionIndexVOL: description = c.GetVOLIndexDescription(); break;
    case KLineDecisionIndexMACD: description = c.GetMACDIndexDescription(); break;
    case KLineDecisionIndexKDJ: description = c.GetKDJIndexDescription(); break;
    case KLineDecisionIndexRSI: description = c.GetRSIIndexDescription(); break;
    case KLineDecisionIndexWR: description = c.GetWRIndexDescription(); break;
    case KLineDecisionIndexDMA: description = c.GetDMAIndexDescription(); break;
    case KLineDecisionIndexDMI: description = c.GetDMIIndexDescription(); break;
    case KLineDecisionIndexPSY: description = c.GetPSYIndexDescription(); break;
    case KLineDecisionIndexCR: description = c.GetCRIndexDescription(); break;
    case KLineDecisionIndexARBR: description = c.GetARBRIndexDescription(); break;
    case KLineDecisionIndexCCI: description = c.GetCCIIndexDescription(); break;
    case KLineDecisionIndexBIAS: description = c.GetBIASIndexDescription(); break;
    case KLineDecisionIndexTRIX: description = c.GetTRIXIndexDescription(); break;
    }
    const VornQtGDIRect& outer = indexFrame.outerRect;
    // The row is the gap between the panes, directly above the index pane, so paneGap serves as
    // both its offset and its height.
    DrawLegend(painter, outer.GetLeft(), outer.GetTop() - a.paneGap, a.paneGap, description, decisionLines,
               *itemAt[static_cast<size_t>(index)], decisionIndex == KLineDecisionIndexMACD);
}

void VornQtUIComponentKLineTrend::_DrawPositionCostInfo(VornQtGDIPainter& painter, VornQtGDIRect rect)
{
    const VornQtUIComponentKLineTrendInfoAreaAppearance& area = appearance.kLineArea;
    // A cost outside the shown price range is left out altogether and not held at the edge, where
    // it would suggest a wrong price. StandingTagBoxes() repeats these conditions and has to be
    // changed together with them.
    if (!hasPositionCost || !(positionCost >= priceMin && positionCost <= priceMax) || !appearance.showKLinePane
        || !area.showPositionCostLine)
        return;
    const double y = PriceY(positionCost);
    const VornQtGDIRect& inner = kLineFrame.innerRect;
    painter.DrawLine(VornQtGDIPointF(inner.GetLeft(), y), VornQtGDIPointF(inner.GetRight(), y), area.positionCostLine);
    if (area.showPositionCostLabel)
        DrawAxisLabel(painter, rect, y, Convertor::GetDoubleStringFromDoubleValue(positionCost, priceDecimals, false),
                      area.positionCostBox, area.positionCostText);
}

// Draws the cross for one bar: lines, price label, dots, legends and time label. Without the price
// pane nothing of it appears, not even the parts that belong to the index pane.
void VornQtUIComponentKLineTrend::_DrawCrossLine(VornQtGDIPainter& painter, VornQtGDIRect rect)
{
    const VornQtUIComponentKLineTrendAppearance& a = appearance;
    const VornQtUIComponentKLineTrendCrossLineAppearance& cross = a.crossLine;
    if (!CrossLineShown() || !a.showKLinePane)
        return;
    const long long index = CrossBar();
    const Item& bar = *itemAt[static_cast<size_t>(index)];
    // The vertical line snaps to the bar and not to the pointer, so that line, dots, legends and
    // time label all speak of the same bar.
    const double x = _GetKLineXPosFromKLineIndex(index);
    const VornQtGDIRect& inner = kLineFrame.innerRect;
    // After a step by keyboard the pointer's height has nothing to do with the chosen bar, so the
    // horizontal line goes to that bar's close, as it does in the other follow mode.
    const bool followsPointer = cross.followMode == 1 && !keyboardStep;
    const double price = followsPointer ? kLineFrame.CalculateValueY(crossPoint.GetY(), priceMax, priceMin)
                                        : bar.closePrice;
    const double y = PriceY(price);
    // A height below the price pane, as when the pointer is over the index pane, has no price: the
    // horizontal line and its label are dropped while the rest of the cross stays.
    const bool horizontal = cross.showHorizontalLine && y <= inner.GetBottom();
    // This flag hides only the two lines. Labels, dots and legends are drawn without regard to it.
    if (crossLinesVisible) {
        if (horizontal)
            painter.DrawLine(VornQtGDIPointF(inner.GetLeft(), y), VornQtGDIPointF(inner.GetRight(), y),
                             cross.horizontalLine);
        if (cross.showVerticalLine) {
            // One line runs through both panes and the gap between them, so a bar can be followed
            // from its price to its indicator.
            const double bottom = a.showIndexPane ? indexFrame.innerRect.GetBottom() : inner.GetBottom();
            painter.DrawLine(VornQtGDIPointF(x, inner.GetTop()), VornQtGDIPointF(x, bottom), cross.verticalLine);
        }
    }
    // The label needs a height inside the pane at both ends; the line above is tested against the
    // bottom only.
    if (horizontal && y >= inner.GetTop())
        _DrawCrossLineAxisTextInfo(painter, rect, price, y);
    _DrawCrossLineCrossPointDot(painter, index);
    _DrawCrossLineCrossPointIndexInfo(painter, index);
    if (cross.showVerticalLine)
        _DrawCrossLineTimeTextInfo(painter, index);
}

void VornQtUIComponentKLineTrend::_DrawCrossLineAxisTextInfo(VornQtGDIPainter& painter, VornQtGDIRect rect,
                                                             double price, double y)
{
    const VornQtUIComponentKLineTrendCrossLineAppearance& cross = appearance.crossLine;
    if (!cross.showPriceLabel)
        return;
    // The price passed in is the one the line's height was worked out from, so label and line
    // agree.
    DrawAxisLabel(painter, rect, y, Convertor::GetDoubleStringFromDoubleValue(price, priceDecimals, false),
                  cross.priceLabelBox, cross.priceLabelText);
}

void VornQtUIComponentKLineTrend::_DrawCrossLineCrossPointDot(VornQtGDIPainter& painter, long long index)
{
    const VornQtUIComponentKLineTrendCrossLineAppearance& cross = appearance.crossLine;
    if (!cross.showCrossDots)
        return;
    const Item& bar = *itemAt[static_cast<size_t>(index)];
    const double x = _GetKLineXPosFromKLineIndex(index);
    auto dots = [&](const std::vector<IndexLine>& lines, bool pricePane) {
        for (const IndexLine& line : lines) {
            // A line with no path gets no dot either, as there is nothing for the dot to sit on.
            if (!line.hasPath)
                continue;
            const VornQtUIComponentKLineIndexValue value = line.Read(bar);
            // NaN or infinity has no place on the pane, so such values are passed over even when
            // they are marked valid.
            if (!value.valid || !std::isfinite(value.value))
                continue;
            const VornQtGDIPointF centre(x, pricePane ? PriceY(value.value) : IndexY(value.value));
            // A translucent disc with a ring of the line's colour.
            VornQtGDIEllipseElementAppearance disc = line.look->dot;
            // Each of the two ellipses shows one part of the same look: the disc has its outline
            // made transparent, the ring its fill. Both are changed on copies, so the line's own
            // look stays as it was.
            disc.pathAppearance.lineColor = VornQtGDIColor(0, 0, 0, 0);
            painter.DrawEllipse(centre, cross.crossDotOuterSize, cross.crossDotOuterSize, disc);
            VornQtGDIEllipseElementAppearance ring = line.look->dot;
            ring.pathAppearance.fillColor = VornQtGDIColor(0, 0, 0, 0);
            // Only the inner size is halved: with the defaults 5 and 4, the disc is drawn with 5
            // and the ring with 2.
            painter.DrawEllipse(centre, cross.crossDotInnerSize / 2, cross.crossDotInnerSize / 2, ring);
        }
    };
    // The flag chooses the scale: these lines are measured in prices, the decision lines in the
    // index pane's own range.
    if (appearance.showKLinePane)
        dots(commonLines, true);
    if (appearance.showIndexPane)
        dots(decisionLines, false);
}

void VornQtUIComponentKLineTrend::_DrawCrossLineTimeTextInfo(VornQtGDIPainter& painter, long long index)
{
    const VornQtUIComponentKLineTrendAppearance& a = appearance;
    const VornQtUIComponentKLineTrendCrossLineAppearance& cross = a.crossLine;
    if (!cross.showTimeLabel)
        return;
    const std::string text = TimeText(itemAt[static_cast<size_t>(index)]->time);
    const VornQtGDIRect box = CrossTimeLabelBox(index, text);
    painter.DrawRectangle(box, cross.timeLabelBox, VornQtGDIPainter::VornQtDrawRectangleStyleInside);
    painter.DrawText(text, box, Aligned(cross.timeLabelText, Qt::AlignCenter));
}

// Shared by the label's drawing and by _DrawTimeRange(), which leaves out the dates under this
// box. Both have to pass the same text, as the width depends on it.
VornQtGDIRect VornQtUIComponentKLineTrend::CrossTimeLabelBox(long long index, const std::string& text) const
{
    const VornQtUIComponentKLineTrendCrossLineAppearance& cross = appearance.crossLine;
    const double b = cross.timeLabelBox.pathAppearance.lineWidth;
    // Four pixels are left free on each side inside the border: a text of 70 with a border of 1
    // gives 80.
    const double width = TextWidth(text, cross.timeLabelText) + 2 * b + 8;
    const double height = TextHeight(cross.timeLabelText) + 2 * b;
    // Under the lowest pane, kept within the panes' width.
    const VornQtGDIFrameElement& base = appearance.showIndexPane ? indexFrame : kLineFrame;
    const VornQtGDIRect& outer = base.outerRect;
    double left = _GetKLineXPosFromKLineIndex(index) - width / 2;
    // In panes from 60 to 660, a box 80 wide for a bar at 650 would start at 610 and is moved to
    // 580. The left edge is applied last, so a box wider than the panes starts at their left.
    left = std::max(outer.GetLeft(), std::min(left, outer.GetRight() - width));
    return VornQtGDIRect(left, outer.GetBottom(), width, height);
}

void VornQtUIComponentKLineTrend::_DrawCrossLineDetailInfo(VornQtGDIPainter& painter)
{
    const VornQtUIComponentKLineTrendAppearance& a = appearance;
    const VornQtUIComponentKLineTrendCrossLineAppearance& cross = a.crossLine;
    if (!cross.showDetailPanel || !a.showKLinePane || !CrossLineShown())
        return;
    const long long index = CrossBar();
    const Item& bar = *itemAt[static_cast<size_t>(index)];
    // The first bar has no predecessor, so its own open is the base: opening at 10 and closing at
    // 10.5, it shows a flat open and a change of 0.5.
    const double preClose = index > 0 ? itemAt[static_cast<size_t>(index - 1)]->closePrice : bar.openPrice;
    // Returns a reference to a member of the appearance, never a copy, because the rows below keep
    // its address.
    auto look = [&](double value) -> const VornQtGDITextElementAppearance& {
        const int direction = ComparePrices(value, preClose);
        return direction > 0 ? cross.detailRiseText : (direction < 0 ? cross.detailFallText : cross.detailFlatText);
    };
    auto price = [&](double value) { return Convertor::GetDoubleStringFromDoubleValue(value, priceDecimals, false); };
    struct Row
    {
        const char* label;
        std::string value;
        const VornQtGDITextElementAppearance* look;
    };
    // For one market only the label of the closing row differs; the value is closePrice either
    // way. Both change rows take their colour from the close, so they match that row.
    const Row rows[] = {
        {"开盘", price(bar.openPrice), &look(bar.openPrice)},
        {market == "HKEX" ? "结算" : "收盘", price(bar.closePrice), &look(bar.closePrice)},
        {"最高", price(bar.highestPrice), &look(bar.highestPrice)},
        {"最低", price(bar.lowestPrice), &look(bar.lowestPrice)},
        {"涨跌幅", Convertor::GetPercentageString(Convertor::GetIncreasePercentage(preClose, bar.closePrice), 2, true),
         &look(bar.closePrice)},
        {"涨跌额", Convertor::GetDoubleStringFromDoubleValue(bar.closePrice - preClose, priceDecimals, true),
         &look(bar.closePrice)},
        {"成交量", Convertor::GetVolumeString(bar.volume, 2), &cross.detailVolumeText},
    };

    const VornQtGDIRect& inner = kLineFrame.innerRect;
    // Measured on a fixed pattern with date and time and not on the bar's own text, so the panel
    // keeps its width from bar to bar.
    const double width = TextWidth("9999-99-99 99:99", cross.detailTimeText) + 10;
    const double timeHeight = TextHeight(cross.detailTimeText);
    const double labelHeight = TextHeight(cross.detailLabelText);
    // This sum has to follow the same steps as the drawing below. With a time line of 14 and seven
    // rows of 12 it is 8 + 14 + 7 * 17 = 141, and the box adds 5 at the bottom.
    double height = 8 + timeHeight;
    for (const Row& row : rows)
        height += 5 + std::max(labelHeight, TextHeight(*row.look));
    // Away from the cross: on the right while the cross stands in the left half of the view.
    const double x = index - start <= maxShowCount / 2 ? inner.GetRight() - 5 - width : inner.GetLeft() + 5;
    painter.DrawRectangle(VornQtGDIRect(x - 5, inner.GetTop(), width + 10, height + 5), cross.detailPanelBox,
                          VornQtGDIPainter::VornQtDrawRectangleStyleInside);
    double y = inner.GetTop() + 8;
    painter.DrawText(TimeText(bar.time), VornQtGDIRect(x, y, width, timeHeight),
                     Aligned(cross.detailTimeText, LeftVCenter));
    y += timeHeight + 5;
    for (const Row& row : rows) {
        const double rowHeight = std::max(labelHeight, TextHeight(*row.look));
        // Label and value share one rectangle, the label aligned left and the value right.
        painter.DrawText(row.label, VornQtGDIRect(x, y, width, rowHeight), Aligned(cross.detailLabelText, LeftVCenter));
        painter.DrawText(row.value, VornQtGDIRect(x, y, width, rowHeight), Aligned(*row.look, RightVCenter));
        y += rowHeight + 5;
    }
}

void VornQtUIComponentKLineTrend::_DrawTimeRange(VornQtGDIPainter& painter)
{
    const VornQtUIComponentKLineTrendAppearance& a = appearance;
    if (!a.showTimeRange)
        return;
    // Under the lowest shown pane.
    const VornQtGDIRect& outer = (a.showIndexPane ? indexFrame : kLineFrame).outerRect;
    // The dates stand in the bottom margin, the same strip into which the cross line's time label
    // reaches.
    const VornQtGDIRect row(outer.GetLeft(), outer.GetBottom(), outer.GetWidth(), a.bottomMargin);
    // A date that the cross line's own date label stands over is left out, not drawn into it.
    std::vector<VornQtGDIRect> label;
    // Repeats the conditions under which _DrawCrossLine() draws its time label. If one is changed
    // without the other, a date is missing for no visible reason or is printed under the label.
    if (CrossLineShown() && a.showKLinePane && a.crossLine.showVerticalLine && a.crossLine.showTimeLabel) {
        const long long index = CrossBar();
        label.push_back(CrossTimeLabelBox(index, TimeText(itemAt[static_cast<size_t>(index)]->time)));
    }
    // Both ends are read without a test, so at least one bar has to be shown when this is called.
    const std::string first = TimeText(itemAt[static_cast<size_t>(start)]->time);
    const std::string last = TimeText(itemAt[static_cast<size_t>(end)]->time);
    const double firstWidth = TextWidth(first, a.timeRangeText);
    const double lastWidth = TextWidth(last, a.timeRangeText);
    // Each date is tested with its own width, so the label removes only the date it touches. The
    // time row has no effect on the other one.
    if (Uncovered(VornQtGDIRect(row.GetLeft(), row.GetTop(), firstWidth, row.GetHeight()), label))
        painter.DrawText(first, row, Aligned(a.timeRangeText, LeftVCenter));
    if (Uncovered(VornQtGDIRect(row.GetRight() - lastWidth, row.GetTop(), lastWidth, row.GetHeight()), label))
        painter.DrawText(last, row, Aligned(a.timeRangeText, RightVCenter));
}

void VornQtUIComponentKLineTrend::_DrawZoomInInfo(VornQtGDIPainter& painter)
{
    const VornQtUIComponentKLineTrendAppearance& a = appearance;
    // The feedback belongs to the zoom mode alone and has two stages: the rectangle while the area
    // is being dragged, then the button that offers the enlargement. A new drag takes precedence
    // over a button left from the last one.
    if (mouseOperationMode != KLineMouseOperationZoom)
        return;
    if (selecting) {
        painter.DrawRectangle(VornQtGDIRect(selectionStartPoint, selectionEndPoint), a.selectionRect,
                              VornQtGDIPainter::VornQtDrawRectangleStyleCenter);
    } else if (selectionFinished) {
        // Box and caption both change with zoomBoxHovered and use the same rectangle, so they
        // always show the same state.
        painter.DrawRectangle(zoomBoxRect, zoomBoxHovered ? a.zoomBoxHovered : a.zoomBox,
                              VornQtGDIPainter::VornQtDrawRectangleStyleInside);
        painter.DrawText("区域放大", zoomBoxRect,
                         Aligned(zoomBoxHovered ? a.zoomBoxHoveredText : a.zoomBoxText, Qt::AlignCenter));
    }
}
