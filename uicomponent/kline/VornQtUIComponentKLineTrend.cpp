/*
 * Keeps the chart's own copy of the source's bars, computes the indicators in use and lays out a
 * price pane and an indicator pane. Setters such as ChangePeriod change state and ask for a
 * repaint, and Redraw does the work: it places the frames, copies changed bars, picks the window
 * of visible bars, computes indicator values, derives the axis ranges and draws. These steps hand
 * their results on through shared members such as count, start, end and maxShowCount, so their
 * order matters. The window is worked out anew from scrollOffset, which counts bars back from the
 * newest.
 */
#include "VornQtUIComponentKLineTrend.h"

#include "VornQtGDIPainter.h"
#include "VornQtKLineIndexCalculator.h"
#include "VornQtMinuteTrendDrawHelpers.h"
#include "VornQtUIComponentKLineTrendDataSource.h"

#include <QMetaType>
#include <QPointer>
#include <QtDebug>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

using VornQtMinuteTrendDraw::TruncateToInt64;

namespace {

// A value range that leaves out values that are not finite.
struct Range
{
    // The bounds start inverted, so the first finite value sets both of them and Empty() stays
    // true until one arrives.
    double low = std::numeric_limits<double>::infinity();
    double high = -std::numeric_limits<double>::infinity();

    void TakeIn(double value)
    {
        // NaN must not reach min and max, where the result would depend on the order of the
        // arguments, and an infinity would ruin the axis scale.
        if (!std::isfinite(value))
            return;
        low = std::min(low, value);
        high = std::max(high, value);
    }
    bool Empty() const { return low > high; }
};

// The largest finite price of a bar; NaN when it has none.
double BarHigh(const VornQtUIComponentInstrumentKLineDataItem& bar)
{
    Range range;
    for (double price : {bar.openPrice, bar.highestPrice, bar.lowestPrice, bar.closePrice})
        range.TakeIn(price);
    return range.Empty() ? std::numeric_limits<double>::quiet_NaN() : range.high;
}

// The smallest finite price of a bar, its close when that is 0 (a missing price).
double BarLow(const VornQtUIComponentInstrumentKLineDataItem& bar)
{
    Range range;
    for (double price : {bar.openPrice, bar.highestPrice, bar.lowestPrice, bar.closePrice})
        range.TakeIn(price);
    if (range.Empty())
        return std::numeric_limits<double>::quiet_NaN();
    return range.low == 0 ? bar.closePrice : range.low;
}

// Keeps a fill's alpha while it takes the colour of its outline.
void FollowLineColor(VornQtGDIPathElementAppearance& look)
{
    // Alpha 0 marks a hollow shape. It is left alone, as its colour is not seen; other fills take
    // the line's red, green and blue.
    if (look.fillColor.GetAlpha() != 0)
        look.fillColor = VornQtGDIColor(look.lineColor.GetRed(), look.lineColor.GetGreen(), look.lineColor.GetBlue(),
                                        look.fillColor.GetAlpha());
}

// Gives one look per setting, in the order of the settings. AddListLines later pairs looks with
// periods by position, so this order must be kept. Only the caller that passes withDots gets the
// settings' dot appearance.
std::vector<VornQtUIComponentKLineTrendIndexLineAppearance> LooksOf(
    const VornQtKLineIndexConfiguration::SettingInfos& settings, bool withDots)
{
    std::vector<VornQtUIComponentKLineTrendIndexLineAppearance> looks;
    for (const VornQtUIComponentKLineTrendIndexSettingInfo& setting : settings) {
        VornQtUIComponentKLineTrendIndexLineAppearance look(setting.lineAppearance.lineColor);
        look.line = setting.lineAppearance;
        look.valueText = setting.textAppearance;
        if (withDots)
            look.dot = setting.dotAppearance;
        looks.push_back(look);
    }
    return looks;
}

// Bar positions are 64-bit while scrollOffset is set from an int, so a value out of range stops at
// the int limits instead of wrapping.
int ClampToInt(long long value)
{
    return static_cast<int>(std::clamp<long long>(value, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
}

} // namespace

VornQtUIComponentKLineIndexValue VornQtUIComponentKLineTrend::IndexLine::Read(const Item& item) const
{
    // A line reads its value in one of two ways: AddLine sets a pointer to a single value of the
    // bar, AddListLines a pointer to a map keyed by period. A period missing from the map gives a
    // default value, which is not valid and so is skipped like a warm-up value.
    if (value)
        return item.*value;
    const auto found = (item.*values).find(period);
    return found == (item.*values).end() ? VornQtUIComponentKLineIndexValue() : found->second;
}

VornQtUIComponentKLineTrend::VornQtUIComponentKLineTrend(VornQtGDIColor background, bool, bool useGraphics,
                                                         QWidget* parent)
    : VornQtUIComponentMarketTrend(background, useGraphics, parent),
      scaleLevels {{1, 0, 7}, {1, 0, 6},  {1, 0, 5},  {1, 0, 4},  {1, 0, 3},  {1, 0, 2},  {1, 0, 1},
                   {1, 1, 1}, {1, 2, 1},  {3, 1, 1},  {3, 2, 1},  {3, 3, 1},  {5, 3, 1},  {9, 3, 1},
                   {13, 3, 1}, {19, 3, 1}, {27, 3, 1}, {37, 3, 1}, {49, 3, 1}, {61, 3, 1}, {79, 3, 1}}
{
    // Queued signal connections can carry this type only once it is registered.
    qRegisterMetaType<VornQtUIComponentKLineTrendFrameSelectionInfo>("VornQtUIComponentKLineTrendFrameSelectionInfo");
    // Without tracking, Qt sends move events only while a button is held, and hovering would go
    // unnoticed.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // Comes last because it reads the scale table filled in the initializer list.
    _RestoreToDefault();
}

VornQtUIComponentKLineTrend::~VornQtUIComponentKLineTrend()
{
    _ReleaseCommonIndexPath();
    _ReleaseDecisionIndexPath();
}

// Null when no source is set or when the source is of another kind, so callers test the result
// before using it.
VornQtUIComponentKLineTrendDataSource* VornQtUIComponentKLineTrend::KLineSource() const
{
    return qobject_cast<VornQtUIComponentKLineTrendDataSource*>(dataSource.data());
}

void VornQtUIComponentKLineTrend::ResetView()
{
    _RestoreToDefault();
    clearDividend();
}

void VornQtUIComponentKLineTrend::clearDividend()
{
    // -1 stands for no hovered mark. It is reset together with the marks, so the key can't outlive
    // the list it refers to.
    hoveredDividendKey = -1;
    dividendMarks.clear();
}

// Empty names and the current instrument are ignored. The new names are stored even when there is
// no source, so the getters report them at once. The scroll goes back to 0, the newest bar,
// because an offset into the old series means nothing in the new one.
void VornQtUIComponentKLineTrend::ChangeInstrument(std::string newMarket, std::string newCode)
{
    if (newMarket.empty() || newCode.empty() || (newMarket == market && newCode == code))
        return;
    scrollOffset = 0;
    market = std::move(newMarket);
    code = std::move(newCode);
    ResetView();
    if (!dataSource)
        return;
    if (VornQtUIComponentKLineTrendDataSource* source = KLineSource())
        source->Clear();
    // Forces the next drawing to read the source again and to drop the old bars, even if the new
    // data looks the same as the copy.
    sourceCopyStale = true;
    UpdateUI(false);
}

void VornQtUIComponentKLineTrend::ChangePeriod(VornQtUIComponentKLinePeriodType newPeriod)
{
    if (newPeriod == 0 || newPeriod == period)
        return;
    scrollOffset = 0;
    period = newPeriod;
    ResetView();
    if (!dataSource)
        return;
    // The source has to carry the same period as the chart, since _UnpackDataSource discards the
    // copied bars whenever the two differ.
    if (VornQtUIComponentKLineTrendDataSource* source = KLineSource()) {
        source->periodType = newPeriod;
        source->Clear();
    }
    sourceCopyStale = true;
    UpdateUI(false);
}

std::string VornQtUIComponentKLineTrend::GetCurrentInstrumentMarket() const
{
    return market;
}

std::string VornQtUIComponentKLineTrend::GetCurrentInstrumentCode() const
{
    return code;
}

VornQtUIComponentKLinePeriodType VornQtUIComponentKLineTrend::GetCurrentPeriod() const
{
    return period;
}

void VornQtUIComponentKLineTrend::ChangeCommonIndex(VornQtUIComponentKLineCommonIndex index)
{
    if (index == commonIndex)
        return;
    commonIndex = index;
    UpdateUI(false);
}

void VornQtUIComponentKLineTrend::ChangeDecisionIndex(VornQtUIComponentKLineDecisionIndex index)
{
    if (index == decisionIndex)
        return;
    decisionIndex = index;
    UpdateUI(false);
}

VornQtUIComponentKLineCommonIndex VornQtUIComponentKLineTrend::GetCurrentCommonIndex() const
{
    return commonIndex;
}

VornQtUIComponentKLineDecisionIndex VornQtUIComponentKLineTrend::GetCurrentDecisionIndex() const
{
    return decisionIndex;
}

bool VornQtUIComponentKLineTrend::GetIsChineseSpecial() const
{
    return isChineseSpecial;
}

void VornQtUIComponentKLineTrend::SetIsChineseSpecial(bool value)
{
    // The colours are swapped, not assigned, so a repeated call with the same value would turn
    // them back without this test.
    if (value == isChineseSpecial)
        return;
    isChineseSpecial = value;
    _SwapRiseFallColor();
    UpdateUI(false);
}

// Exchanges the colours in place, so a second call restores them. It works on the current
// appearance, whatever colours that holds.
void VornQtUIComponentKLineTrend::_SwapRiseFallColor()
{
    VornQtGDICandlestickElementAppearance& candle = appearance.kLineArea.candlestick;
    std::swap(candle.riseUpperShadow.lineColor, candle.fallUpperShadow.lineColor);
    std::swap(candle.riseLowerShadow.lineColor, candle.fallLowerShadow.lineColor);
    std::swap(candle.riseBody.pathAppearance.lineColor, candle.fallBody.pathAppearance.lineColor);
    // A rising body stays hollow and a falling one solid, in the new colours.
    FollowLineColor(candle.riseBody.pathAppearance);
    FollowLineColor(candle.fallBody.pathAppearance);
    VornQtUIComponentKLineTrendIndexAppearance& index = appearance.index;
    // Volume bars trade both line and fill colours, while the candle bodies above trade lines only
    // and derive their fill from them.
    std::swap(index.volumeRiseBar.pathAppearance.lineColor, index.volumeFallBar.pathAppearance.lineColor);
    std::swap(index.volumeRiseBar.pathAppearance.fillColor, index.volumeFallBar.pathAppearance.fillColor);
    std::swap(index.macdRiseBar.lineColor, index.macdFallBar.lineColor);
    std::swap(appearance.crossLine.detailRiseText.textColor, appearance.crossLine.detailFallText.textColor);
}

void VornQtUIComponentKLineTrend::SetMouseOperationMode(VornQtUIComponentKLineMouseOperationMode mode)
{
    mouseOperationMode = mode;
}

// Each image is scaled to fit inside its size with its proportions kept: a 40x20 image asked for
// at 20x20 becomes 20x10. An image that can't be loaded stays null and is not scaled.
void VornQtUIComponentKLineTrend::SetDividendImage(const QString& normalImage, const QSize& normalSize,
                                                   const QString& hoverImage, const QSize& hoverSize)
{
    auto load = [](const QString& path, const QSize& size) {
        QPixmap image(path);
        if (!image.isNull())
            image = image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        return image;
    };
    dividendImage = load(normalImage, normalSize);
    dividendHoverImage = load(hoverImage, hoverSize);
    // This is the requested hover width, which can be larger than the width of the scaled image.
    dividendImageWidth = hoverSize.width();
}

void VornQtUIComponentKLineTrend::ConfigIndexMASettings(SettingInfos settings)
{
    // The looks are taken before the settings are moved into the configuration, as the list can't
    // be relied on afterwards. No repaint is asked for here; Redraw copies the new periods, and
    // the changed signature then makes it compute their values.
    appearance.index.maLines = LooksOf(settings, true);
    indexConfiguration.ConfigIndexMASettings(std::move(settings));
}

void VornQtUIComponentKLineTrend::ConfigIndexVOLSettings(SettingInfos settings)
{
    appearance.index.volumeLines = LooksOf(settings, false);
    indexConfiguration.ConfigIndexVOLSettings(std::move(settings));
}

void VornQtUIComponentKLineTrend::ConfigIndexRSISettings(SettingInfos settings)
{
    appearance.index.rsiLines = LooksOf(settings, false);
    indexConfiguration.ConfigIndexRSISettings(std::move(settings));
}

void VornQtUIComponentKLineTrend::ConfigIndexWRSettings(SettingInfos settings)
{
    appearance.index.wrLines = LooksOf(settings, false);
    indexConfiguration.ConfigIndexWRSettings(std::move(settings));
}

void VornQtUIComponentKLineTrend::ConfigIndexBIASSettings(SettingInfos settings)
{
    appearance.index.biasLines = LooksOf(settings, false);
    indexConfiguration.ConfigIndexBIASSettings(std::move(settings));
}

VornQtUIComponentKLineTrendScaleParameter VornQtUIComponentKLineTrend::_GetScaleParamenter(int level) const
{
    // A level outside the table gets this fixed scale, which equals level 12, so callers need no
    // range check.
    if (level < 0 || level >= static_cast<int>(scaleLevels.size()))
        return VornQtUIComponentKLineTrendScaleParameter {5, 3, 1};
    return scaleLevels[static_cast<size_t>(level)];
}

void VornQtUIComponentKLineTrend::_SetScaleParameterIndex(int level)
{
    const VornQtUIComponentKLineTrendScaleParameter parameter = _GetScaleParamenter(level);
    VornQtUIComponentKLineTrendInfoAreaAppearance& area = appearance.kLineArea;
    area.candleWidth = parameter.candleWidth;
    area.candleGap = parameter.candleGap;
    area.mergeCount = parameter.mergeCount;
}

void VornQtUIComponentKLineTrend::_RestoreToDefault()
{
    VornQtUIComponentKLineTrendInfoAreaAppearance& area = appearance.kLineArea;
    // In free width mode only the candle width goes back to its default. Otherwise the default
    // level is applied, its width becomes the new default, and fitting to the number of bars is
    // switched on again until a zoom turns it off.
    if (freeWidthMode) {
        area.candleWidth = area.defaultCandleWidth;
        return;
    }
    scaleLevel = defaultScaleLevel;
    _SetScaleParameterIndex(scaleLevel);
    area.defaultCandleWidth = area.candleWidth;
    fitToBars = true;
}

// Widens the candles of a short series step by step from the default level while all bars still
// fit. With a width of 800 and 100 bars, {5, 3, 1} gives 803 / 8 = 100.4 slots and fits, but {9,
// 3, 1} gives 803 / 12 = 66.9, so the search ends at {5, 3, 1}. It never goes below the default
// level.
void VornQtUIComponentKLineTrend::_FitScaleToBars(double width)
{
    int level = defaultScaleLevel;
    const int last = static_cast<int>(scaleLevels.size()) - 1;
    while (level < last) {
        const VornQtUIComponentKLineTrendScaleParameter& wider = scaleLevels[static_cast<size_t>(level + 1)];
        // The gap is added to the width because the last candle needs no gap after it.
        const double slotCount = (wider.candleGap + width) / (wider.candleGap + wider.candleWidth);
        if (wider.mergeCount != 1 || slotCount < static_cast<double>(count))
            break;
        ++level;
    }
    if (level != scaleLevel) {
        scaleLevel = level;
        _SetScaleParameterIndex(level);
    }
}

// True when one slot stands for several bars. Free width mode ignores the merge count.
bool VornQtUIComponentKLineTrend::_IsOverlap() const
{
    return !freeWidthMode && appearance.kLineArea.mergeCount >= 2;
}

// Shows the bars from startIndex to endIndex, given in either order, by widening the candles and
// scrolling so that endIndex comes last. The range is clamped to the bars at hand. The scroll is
// set and the signal sent even when the range is too wide to change the scale.
void VornQtUIComponentKLineTrend::ZoomIn(long long startIndex, long long endIndex)
{
    selectionFinished = false;
    selecting = false;
    // Before the first drawing the chart holds no copy yet; the source's bars are what
    // it is about to show.
    long long bars = count;
    if (bars == 0)
        if (const VornQtUIComponentKLineTrendDataSource* source = KLineSource())
            bars = static_cast<long long>(source->kLineData.items.size());
    if (startIndex > endIndex)
        std::swap(startIndex, endIndex);
    if (bars > 0) {
        endIndex = std::clamp(endIndex, 0LL, bars - 1);
        startIndex = std::clamp(startIndex, 0LL, endIndex);
    }
    const long long n = endIndex - startIndex + 1;
    VornQtUIComponentKLineTrendInfoAreaAppearance& area = appearance.kLineArea;
    // maxShowCount is that of the last drawing: 0 before the first, which widens nothing.
    if (n > 0 && n < maxShowCount) {
        // Shares the space of the candles now in view among the chosen bars: 100 candles of width
        // 5 spread over 20 bars give 25. A gain of 2 or less leaves the scale as it is.
        double width = static_cast<double>(maxShowCount) * area.candleWidth / static_cast<double>(n);
        if (width - area.candleWidth > 2.0) {
            fitToBars = false;
            // Keeps the whole part of the growth even. From 5 to 16.67 the growth is 11.67, whose
            // whole part 11 is odd, so the width becomes 17.67.
            if (TruncateToInt64(width - area.candleWidth) % 2 != 0)
                width += 1;
            width = std::min(width, maxCandleWidth);
            area.candleWidth = width;
            if (!freeWidthMode) {
                // Takes the widest level that is no wider than the result: 25 picks level 15 with
                // width 19. _SetScaleParameterIndex then replaces the computed width with that of
                // the level, so the exact width survives only in free width mode.
                for (int level = static_cast<int>(scaleLevels.size()) - 1; level >= 0; --level) {
                    if (scaleLevels[static_cast<size_t>(level)].candleWidth <= width) {
                        scaleLevel = level;
                        break;
                    }
                }
                _SetScaleParameterIndex(scaleLevel);
            }
        }
    }
    // The offset is the number of bars after endIndex: with 100 bars and endIndex 79 it is 20, and
    // 0 when the range ends at the newest bar.
    scrollOffset = ClampToInt(std::max(0LL, bars - endIndex - 1));
    clearDividend();
    UpdateUI(false);
    emit Signal_Vorn_UIComponent_KLineTrend_ZoomIn();
}

VornQtUIComponentKLineDataItemInfo VornQtUIComponentKLineTrend::GetCrossLineKLineDataItemInfo() const
{
    VornQtUIComponentKLineDataItemInfo info;
    const VornQtGDIRect& inner = kLineFrame.innerRect;
    // The cross point must lie inside a visible price pane and the window must hold bars of the
    // current copy. If any of this fails, the info goes back with valid false and its fields at 0.
    // Testing end against count also keeps the lookup in itemAt within bounds.
    if (!appearance.showKLinePane || !inner.IsValid() || !inner.PointInRect(crossPoint) || crossIndex < 0
        || end < 0 || end >= count)
        return info;
    // The cross index can lie past the window after a scroll or a change of data, so it is held to
    // the last visible bar.
    const Item& bar = *itemAt[static_cast<size_t>(std::min(crossIndex, end))];
    info.valid = true;
    info.tradingDay = bar.tradingDay;
    info.time = bar.time;
    info.openPrice = bar.openPrice;
    info.highestPrice = bar.highestPrice;
    info.lowestPrice = bar.lowestPrice;
    info.closePrice = bar.closePrice;
    info.volume = bar.volume;
    info.amount = bar.amount;
    info.reserved = bar.reserved;
    return info;
}

// A quick test that avoids walking the list: it compares the instrument, the number of bars and
// the first and last bar. Bars between those two are not compared. A missing source counts as a
// change.
bool VornQtUIComponentKLineTrend::IsDataSourceChange()
{
    const VornQtUIComponentKLineTrendDataSource* source = KLineSource();
    if (!source || sourceCopyStale)
        return true;
    if (source->staticData.instrumentCode != staticData.instrumentCode
        || source->staticData.instrumentName != staticData.instrumentName)
        return true;
    const std::list<Item>& bars = source->kLineData.items;
    if (static_cast<long long>(bars.size()) != count)
        return true;
    // Both lists are empty here, and front() and back() must not be called on an empty list.
    if (count == 0)
        return false;
    return bars.front() != kLineData.items.front() || bars.back() != kLineData.items.back();
}

void VornQtUIComponentKLineTrend::DropSourceCopy()
{
    // The static data stays, so an emptied list of the same instrument is no change.
    kLineData.items.clear();
    // With start at 0 and end at -1 the window is empty, which the other methods recognise. The
    // cleared signature makes the next bars start from a full computation.
    kLineData.startShowIndex = 0;
    kLineData.maxShowCount = 0;
    itemAt.clear();
    count = 0;
    start = 0;
    end = -1;
    shownCount = 0;
    hasPositionCost = false;
    positionCost = 0;
    firstChangedIndex = -1;
    computedSignature.clear();
    sourceCopyStale = false;
}

// Brings the copy up to date while keeping the longest run of equal bars at its front, along with
// the indicator values stored in them. If only the last of 500 bars changed, 499 stay and
// firstChangedIndex becomes 499. Earlier bars put in front change the first bar, so everything is
// copied and computed again.
void VornQtUIComponentKLineTrend::_UnpackDataSource(const VornQtUIComponentKLineTrendDataSource& source)
{
    ++unpackings;
    const long long previousCount = count;
    std::list<Item>& items = kLineData.items;
    // Bars of another instrument or period share nothing with the new ones.
    if (sourceCopyStale || source.staticData.instrumentCode != staticData.instrumentCode
        || source.staticData.instrumentName != staticData.instrumentName || source.periodType != period)
        items.clear();
    staticData = source.staticData;
    priceDecimals = staticData.priceDecimalCount;
    minutePeriod = source.IsMinutePeriodType();
    hasPositionCost = source.hasPositionCost;
    positionCost = source.positionCost;

    // The bars before the first that differs keep their computed values.
    long long same = 0;
    // The dividend flag is compared separately, so a bar whose flag alone changed is copied too.
    auto kept = items.begin();
    auto given = source.kLineData.items.begin();
    while (kept != items.end() && given != source.kLineData.items.end() && *kept == *given
           && kept->hasDividend == given->hasDividend) {
        ++kept;
        ++given;
        ++same;
    }
    items.erase(kept, items.end());
    // itemAt gives access by index to the list's nodes. Nodes of a std::list keep their address
    // while others are added or erased, so the pointers to the kept bars remain good; those to
    // erased bars are cut off here.
    itemAt.resize(static_cast<size_t>(same));
    for (; given != source.kLineData.items.end(); ++given) {
        items.push_back(*given);
        itemAt.push_back(&items.back());
    }
    count = static_cast<long long>(items.size());
    // An earlier change may still be waiting, as a drawing can end before the values are computed,
    // so the smaller index wins.
    if (same < count)
        firstChangedIndex = firstChangedIndex < 0 ? same : std::min(firstChangedIndex, same);
    if (items.empty())
        computedSignature.clear();
    sourceCopyStale = false;

    // The cross line keeps its place counted from the newest bar, so it stays on its bar
    // when earlier bars are put in front of the list.
    if (crossIndex >= 0 && previousCount > 0)
        crossIndex = std::max(0LL, crossIndex + count - previousCount);
}

// Frames come first, so an empty chart still shows them. _PrepareDraw then sets the window and the
// active indicators, _ProcessDataSource computes what those need, and _PrepareAxisInfo reads the
// computed values for its ranges. The drawing calls follow, since they depend on all of this.
void VornQtUIComponentKLineTrend::Redraw(VornQtGDIPainter& painter, VornQtGDIRect rect, bool full)
{
    const VornQtUIComponentKLineTrendAppearance& a = appearance;
    if (!a.showKLinePane && !a.showIndexPane)
        return;
    _PrepareFrame(rect);
    _DrawFrame(painter);

    const bool reread = IsDataChangeRedraw() || sourceCopyStale;
    VornQtUIComponentKLineTrendDataSource* source = KLineSource();
    // Nothing but the frames is drawn without a valid source. The copy is dropped only when a
    // reread was due; otherwise it is kept for a later drawing.
    if (!source || !source->IsValid()) {
        if (reread)
            DropSourceCopy();
        return;
    }
    if (reread)
        _UnpackDataSource(*source);
    // The settings operations change the periods without a data change.
    maPeriods = indexConfiguration.maPeriods;
    volPeriods = indexConfiguration.volPeriods;
    rsiPeriods = indexConfiguration.rsiPeriods;
    wrPeriods = indexConfiguration.wrPeriods;
    biasPeriods = indexConfiguration.biasPeriods;
    if (kLineData.items.empty())
        return;

    _PrepareDraw(rect);
    _DrawHead(painter, rect);
    // A chart too narrow for a single candle has maxShowCount 0, which puts start after end. The
    // head is drawn by then, but no bar may be looked up in such a window.
    if (!(0 <= start && start <= end && end < count) || kLineData.maxShowCount <= 0) {
        _ReleaseCommonIndexPath();
        _ReleaseDecisionIndexPath();
        return;
    }
    _ProcessDataSource();
    _PrepareAxisInfo(rect);
    _DrawKLineAxisText(painter, rect);
    _DrawIndexAxisText(painter, rect);
    _DrawKLineInfo(painter, rect);
    _DrawPositionCostInfo(painter, rect);
    _DrawCrossLine(painter, rect);
    _DrawCrossLineDetailInfo(painter);
    _DrawTimeRange(painter);
    _DrawZoomInInfo(painter);

    // Asks the owner for older bars when the view is within 20 bars of the first one or has room
    // for the whole list. Other repaints, such as those without dragging or selecting and with
    // full false, don't ask, which limits repeated requests. It comes after the drawing because
    // the answer may change the data.
    if ((count <= maxShowCount || start <= 20) && (full || dragging || selecting)) {
        qDebug("VornQtUIComponentKLineTrend Signal_Vorn_UIComponent_KLineTrend_GetEarlierHisKLine-count=%lld, "
               "maxShowCount=%lld, start=%lld, %d",
               count, maxShowCount, start, full ? 1 : 0);
        // The owner may answer at once, even by deleting the chart.
        QPointer<VornQtUIComponentKLineTrend> alive(this);
        emit Signal_Vorn_UIComponent_KLineTrend_GetEarlierHisKLine();
        if (!alive)
            return;
    }
    // A key step waits for this repaint; the next one may follow.
    if (steppedLeft)
        steppedLeft = false;
    else
        steppedRight = false;
}

void VornQtUIComponentKLineTrend::_PrepareFrame(VornQtGDIRect rect)
{
    const VornQtUIComponentKLineTrendAppearance& a = appearance;
    const double left = rect.GetLeft() + a.leftMargin;
    const double width = rect.GetWidth() - a.leftMargin - a.rightMargin;
    const double top = rect.GetTop() + a.topMargin;
    const double height = rect.GetHeight() - a.topMargin - a.bottomMargin;
    auto makeFrame = [&](double frameTop, double frameHeight, const VornQtGDIFrameElementAppearance& look) {
        VornQtGDIFrameElement frame(VornQtGDIPointF(left, frameTop), width, frameHeight);
        frame.appearance = look;
        return frame;
    };
    // Both frames are reset first, so a hidden pane keeps no rectangle from an earlier drawing.
    kLineFrame = VornQtGDIFrameElement();
    indexFrame = VornQtGDIFrameElement();
    if (a.showKLinePane && a.showIndexPane) {
        const double available = height - a.paneGap;
        const unsigned shares = a.kLinePaneShare + a.indexPaneShare;
        // Splits the height left after the gap by the two shares, or in half when both are 0. A
        // height of 410 with gap 10 and shares 3 and 1 gives 300 and 100. The lower pane takes the
        // remainder, so the parts always add up.
        const double kLineHeight = shares == 0 ? available / 2 : available * a.kLinePaneShare / shares;
        kLineFrame = makeFrame(top, kLineHeight, a.kLineArea.frame);
        indexFrame = makeFrame(top + kLineHeight + a.paneGap, available - kLineHeight, a.indexArea.frame);
    } else if (a.showKLinePane) {
        kLineFrame = makeFrame(top, height, a.kLineArea.frame);
    } else if (a.showIndexPane) {
        indexFrame = makeFrame(top, height, a.indexArea.frame);
    }
}

void VornQtUIComponentKLineTrend::_DrawFrame(VornQtGDIPainter& painter)
{
    const VornQtUIComponentKLineTrendAppearance& a = appearance;
    if (a.showKLinePane && a.kLineArea.showFrame)
        painter.DrawFrame(kLineFrame);
    if (a.showIndexPane && a.indexArea.showFrame)
        painter.DrawFrame(indexFrame);
}

void VornQtUIComponentKLineTrend::_PrepareDraw(VornQtGDIRect rect)
{
    const VornQtUIComponentKLineTrendAppearance& a = appearance;
    // Both panes use the narrower inner width, so a bar has the same x position in each of them.
    drawWidth = rect.GetWidth();
    if (a.showKLinePane)
        drawWidth = std::min(drawWidth, kLineFrame.innerRect.GetWidth());
    if (a.showIndexPane)
        drawWidth = std::min(drawWidth, indexFrame.innerRect.GetWidth());

    if (fitToBars && a.kLineArea.fitShortSeries && !freeWidthMode)
        _FitScaleToBars(drawWidth);
    const double width = a.kLineArea.candleWidth;
    const double gap = a.kLineArea.candleGap;
    // N candles need N widths but only N - 1 gaps, hence the gap added to the width. Width 5, gap
    // 3 and 800 pixels give 803 / 8, so 100 whole slots. In merge mode the count is then
    // multiplied, because maxShowCount counts bars, not slots.
    const double slotCount = gap + width > 0 ? (gap + drawWidth) / (gap + width) : 0;
    maxShowCount = std::max(0LL, TruncateToInt64(slotCount));
    if (_IsOverlap())
        maxShowCount *= a.kLineArea.mergeCount;

    // Needs maxShowCount from above, as the window is built from it.
    _PrepareKLineTrend();
    _PrepareDecisionIndex();

    // The bars are centred in each pane, and the larger left edge wins. The start value always
    // gives way, since Redraw goes no further when both panes are hidden.
    xOrigin = -std::numeric_limits<double>::infinity();
    for (const VornQtGDIFrameElement* frame : {&kLineFrame, &indexFrame}) {
        if ((frame == &kLineFrame && !a.showKLinePane) || (frame == &indexFrame && !a.showIndexPane))
            continue;
        const VornQtGDIRect& inner = frame->innerRect;
        xOrigin = std::max(xOrigin, inner.GetLeft() + (inner.GetWidth() - drawWidth) / 2);
    }
}

void VornQtUIComponentKLineTrend::_PrepareKLineTrend()
{
    // The window: `end` stays on the newest bar for offsets past either end, and the view
    // never starts before the first bar.
    end = count - 1 - scrollOffset;
    // A negative end turns into a huge unsigned number, so one comparison catches offsets past
    // either side. With 100 bars, offset 120 gives -21 and offset -5 gives 104, and both become
    // 99.
    if (static_cast<unsigned long long>(end) >= static_cast<unsigned long long>(count - 1))
        end = count - 1;
    start = end - maxShowCount + 1;
    // When too few bars lie before end, the window is filled from the first bar instead. With 100
    // bars, room for 60 and offset 70, end is 29 and start -30, which becomes 0 to 59.
    if (start <= 0) {
        start = 0;
        end = static_cast<unsigned long long>(maxShowCount - 1) < static_cast<unsigned long long>(count - 1)
            ? maxShowCount - 1
            : count - 1;
    }
    shownCount = static_cast<int>(std::clamp<long long>(end - start + 1, 0, std::numeric_limits<int>::max()));
    kLineData.startShowIndex = start;
    kLineData.maxShowCount = maxShowCount;

    commonLines.clear();
    maActive = false;
    bollActive = false;
    const VornQtUIComponentKLineTrendIndexAppearance& index = appearance.index;
    if (!appearance.showIndexLines || !appearance.showKLinePane)
        return;
    if (commonIndex == KLineCommonIndexMA && index.showMA) {
        maActive = true;
        AddListLines(commonLines, "MA", maPeriods, &Item::maValues, index.maLines);
    } else if (commonIndex == KLineCommonIndexBOLL && index.showBOLL) {
        bollActive = true;
        AddLine(commonLines, "MID:", &Item::bollMid, index.bollMid);
        AddLine(commonLines, "UPPER:", &Item::bollUpper, index.bollUpper);
        AddLine(commonLines, "LOWER:", &Item::bollLower, index.bollLower);
    }
}

// Rebuilds the lower pane's lines at each drawing with bars. An indicator that is switched off or
// a stored value without a case leaves decisionActive false and the list empty, and then nothing
// is computed for the pane.
void VornQtUIComponentKLineTrend::_PrepareDecisionIndex()
{
    decisionLines.clear();
    decisionActive = false;
    const VornQtUIComponentKLineTrendIndexAppearance& index = appearance.index;
    if (!appearance.showIndexLines || !appearance.showIndexPane)
        return;
    std::vector<IndexLine>& lines = decisionLines;
    switch (decisionIndex) {
    case KLineDecisionIndexVOL:
        // The assignment is meant: it records whether the indicator is active and tests it in one
        // go, as in the cases below.
        if ((decisionActive = index.showVOL))
            AddListLines(lines, "MA", volPeriods, &Item::volumeMaValues, index.volumeLines);
        break;
    case KLineDecisionIndexMACD:
        if ((decisionActive = index.showMACD)) {
            AddLine(lines, "DIFF:", &Item::macdDiff, index.macdDif);
            AddLine(lines, "DEA:", &Item::macdDea, index.macdDea);
        }
        break;
    case KLineDecisionIndexKDJ:
        if ((decisionActive = index.showKDJ)) {
            AddLine(lines, "K:", &Item::kdjK, index.kdjK);
            AddLine(lines, "D:", &Item::kdjD, index.kdjD);
            AddLine(lines, "J:", &Item::kdjJ, index.kdjJ);
        }
        break;
    case KLineDecisionIndexRSI:
        if ((decisionActive = index.showRSI))
            AddListLines(lines, "RSI", rsiPeriods, &Item::rsiValues, index.rsiLines);
        break;
    case KLineDecisionIndexWR:
        if ((decisionActive = index.showWR))
            AddListLines(lines, "WR", wrPeriods, &Item::wrValues, index.wrLines);
        break;
    case KLineDecisionIndexDMA:
        if ((decisionActive = index.showDMA)) {
            AddLine(lines, "DIF:", &Item::dmaDif, index.dmaDif);
            AddLine(lines, "DIFMA:", &Item::dmaDifMa, index.dmaDifMa);
        }
        break;
    case KLineDecisionIndexDMI:
        if ((decisionActive = index.showDMI)) {
            AddLine(lines, "PDI:", &Item::dmiPdi, index.dmiPdi);
            AddLine(lines, "MDI:", &Item::dmiMdi, index.dmiMdi);
            AddLine(lines, "ADX:", &Item::dmiAdx, index.dmiAdx);
            AddLine(lines, "ADXR:", &Item::dmiAdxr, index.dmiAdxr);
        }
        break;
    case KLineDecisionIndexPSY:
        if ((decisionActive = index.showPSY))
            AddLine(lines, "PSY:", &Item::psy, index.psy);
        break;
    case KLineDecisionIndexCR:
        if ((decisionActive = index.showCR)) {
            AddLine(lines, "CR:", &Item::cr, index.cr);
            AddLine(lines, "MA1:", &Item::crMa1, index.crMa1);
            AddLine(lines, "MA2:", &Item::crMa2, index.crMa2);
            AddLine(lines, "MA3:", &Item::crMa3, index.crMa3);
        }
        break;
    case KLineDecisionIndexARBR:
        if ((decisionActive = index.showARBR)) {
            AddLine(lines, "AR:", &Item::ar, index.ar);
            AddLine(lines, "BR:", &Item::br, index.br);
        }
        break;
    case KLineDecisionIndexCCI:
        if ((decisionActive = index.showCCI))
            AddLine(lines, "CCI:", &Item::cci, index.cci);
        break;
    case KLineDecisionIndexBIAS:
        if ((decisionActive = index.showBIAS))
            AddListLines(lines, "BIAS", biasPeriods, &Item::biasValues, index.biasLines);
        break;
    case KLineDecisionIndexTRIX:
        if ((decisionActive = index.showTRIX)) {
            AddLine(lines, "TRIX:", &Item::trix, index.trix);
            AddLine(lines, "TRMA:", &Item::trma, index.trma);
        }
        break;
    }
}

// Adds one line per period, labelled like "MA5:". The lines hold pointers to the looks inside the
// appearance, not copies, so they have to be rebuilt once those vectors change.
void VornQtUIComponentKLineTrend::AddListLines(std::vector<IndexLine>& lines, const char* prefix,
                                               const std::list<int>& periods,
                                               std::map<int, VornQtUIComponentKLineIndexValue> Item::*values,
                                               const std::vector<VornQtUIComponentKLineTrendIndexLineAppearance>& looks)
{
    size_t k = 0;
    for (int linePeriod : periods) {
        IndexLine line;
        line.label = prefix + std::to_string(linePeriod) + ":";
        line.values = values;
        line.period = linePeriod;
        // With four periods and three looks, the fourth line has no look and gets no path, but it
        // stays in the list and its values still count for the axis range.
        line.look = k < looks.size() ? &looks[k] : nullptr;
        line.hasPath = line.look && line.look->show;
        lines.push_back(std::move(line));
        ++k;
    }
}

void VornQtUIComponentKLineTrend::AddLine(std::vector<IndexLine>& lines, const char* label,
                                          VornQtUIComponentKLineIndexValue Item::*value,
                                          const VornQtUIComponentKLineTrendIndexLineAppearance& look)
{
    IndexLine line;
    line.label = label;
    line.value = value;
    line.look = &look;
    line.hasPath = look.show;
    lines.push_back(std::move(line));
}

// Collects everything the computed values depend on besides the bars, so comparing two signatures
// shows whether stored values can be reused. Only the active indicators have been computed, which
// is why the selection belongs to it as well.
std::vector<int> VornQtUIComponentKLineTrend::ComputationSignature() const
{
    const VornQtKLineIndexConfiguration& c = indexConfiguration;
    std::vector<int> signature {maActive, bollActive, decisionActive ? static_cast<int>(decisionIndex) : -1};
    for (const std::list<int>* periods : {&c.maPeriods, &c.volPeriods, &c.rsiPeriods, &c.wrPeriods, &c.biasPeriods}) {
        // The size in front keeps the lists apart: periods {5} and {10} give 1, 5, 1, 10, while
        // {5, 10} and an empty list give 2, 5, 10, 0. Without it both would read 5, 10.
        signature.push_back(static_cast<int>(periods->size()));
        signature.insert(signature.end(), periods->begin(), periods->end());
    }
    signature.insert(signature.end(),
                     {c.bollN, c.bollP, c.macdShortPeriod, c.macdLongPeriod, c.macdM, c.kdjN, c.kdjM1, c.kdjM2,
                      c.dmaShortPeriod, c.dmaLongPeriod, c.dmaM, c.dmiN, c.dmiM, c.psyN, c.crN, c.crM1, c.crM2,
                      c.crM3, c.arbrN, c.cciN, c.trixN, c.trixM});
    return signature;
}

// Computes values only when something changed: from the first bar for a new signature, from
// firstChangedIndex for new bars, and not at all for a plain repaint.
void VornQtUIComponentKLineTrend::_ProcessDataSource()
{
    std::vector<int> signature = ComputationSignature();
    long long from = -1;
    if (signature != computedSignature)
        from = 0; // other indicators or settings: their values were never computed
    else if (firstChangedIndex >= 0)
        from = firstChangedIndex;
    if (from < 0)
        return;
    // Stored even if no indicator is active. That loses nothing, because switching one on changes
    // the signature and starts again from the first bar.
    computedSignature = std::move(signature);
    firstChangedIndex = -1;
    const bool volActive = decisionActive && decisionIndex == KLineDecisionIndexVOL;
    if (!maActive && !bollActive && !decisionActive)
        return;

    ++computePasses;
    const VornQtKLineIndexConfiguration& c = indexConfiguration;
    VornQtKLineIndexCalculator calculator(kLineData.items, from);
    if (maActive || volActive) {
        // Price and volume averages come from one call, so their periods are joined without
        // repeats: 5, 10, 20 and 5, 30 become 5, 10, 20, 30. This is why the VOL case below has
        // nothing left to do.
        std::list<int> periods = maPeriods;
        for (int volPeriod : volPeriods)
            if (std::find(periods.begin(), periods.end(), volPeriod) == periods.end())
                periods.push_back(volPeriod);
        calculator.CalculateMA(periods);
    }
    if (bollActive)
        calculator.CalculateBOLL(c.bollN, c.bollP);
    if (!decisionActive)
        return;
    switch (decisionIndex) {
    case KLineDecisionIndexMACD:
        calculator.CalculateMACD(c.macdShortPeriod, c.macdLongPeriod, c.macdM);
        break;
    case KLineDecisionIndexRSI:
        calculator.CalculateRSI(rsiPeriods);
        break;
    case KLineDecisionIndexKDJ:
        calculator.CalculateKDJ(c.kdjN, c.kdjM1, c.kdjM2);
        break;
    case KLineDecisionIndexWR:
        calculator.CalculateWR(wrPeriods);
        break;
    case KLineDecisionIndexDMA:
        calculator.CalculateDMA(c.dmaShortPeriod, c.dmaLongPeriod, c.dmaM);
        break;
    case KLineDecisionIndexDMI:
        calculator.CalculateDMI(c.dmiN, c.dmiM);
        break;
    case KLineDecisionIndexPSY:
        calculator.CalculatePSY(c.psyN);
        break;
    case KLineDecisionIndexCR:
        calculator.CalculateCR(c.crN, c.crM1, c.crM2, c.crM3);
        break;
    case KLineDecisionIndexARBR:
        calculator.CalculateARBR(c.arbrN);
        break;
    case KLineDecisionIndexCCI:
        calculator.CalculateCCI(c.cciN);
        break;
    case KLineDecisionIndexBIAS:
        calculator.CalculateBIAS(biasPeriods);
        break;
    case KLineDecisionIndexTRIX:
        calculator.CalculateTRIX(c.trixN, c.trixM);
        break;
    case KLineDecisionIndexVOL:
        break;
    }
}

// Finds the value range of both panes over the visible bars, and the bars with the highest and
// lowest price for their labels. It must follow _ProcessDataSource, whose results widen the
// ranges.
void VornQtUIComponentKLineTrend::_PrepareAxisInfo(VornQtGDIRect rect)
{
    const VornQtUIComponentKLineTrendInfoAreaAppearance& area = appearance.kLineArea;
    Range price;
    highestPrice = -std::numeric_limits<double>::infinity();
    lowestPrice = std::numeric_limits<double>::infinity();
    highestIndex = lowestIndex = start;
    Range index;
    // Volume is measured from 0, so the axis must include it even if every visible volume is far
    // above.
    if (decisionActive && decisionIndex == KLineDecisionIndexVOL)
        index.TakeIn(0);
    for (long long i = start; i <= end; ++i) {
        const Item& bar = *itemAt[static_cast<size_t>(i)];
        const double high = BarHigh(bar);
        const double low = BarLow(bar);
        price.TakeIn(high);
        price.TakeIn(low);
        // Later bars win ties.
        if (high >= highestPrice) {
            highestPrice = high;
            highestIndex = i;
        }
        if (low <= lowestPrice) {
            lowestPrice = low;
            lowestIndex = i;
        }
        // The bands widen the range only once they have settled.
        if (bollActive && i > 52) {
            if (bar.bollUpper.valid)
                price.TakeIn(bar.bollUpper.value);
            if (bar.bollLower.valid)
                price.TakeIn(bar.bollLower.value);
        }
        if (!decisionActive)
            continue;
        switch (decisionIndex) {
        case KLineDecisionIndexVOL:
            index.TakeIn(static_cast<double>(bar.volume));
            break;
        // Its range is fixed at 0 to 100 below, so the values needn't be gathered.
        case KLineDecisionIndexRSI:
            break;
        case KLineDecisionIndexMACD:
            // The bar value is not one of the lines, so it is taken in here before the shared code
            // adds DIFF and DEA.
            if (bar.macd.valid)
                index.TakeIn(bar.macd.value);
            [[fallthrough]];
        default:
            for (const IndexLine& line : decisionLines) {
                const VornQtUIComponentKLineIndexValue value = line.Read(bar);
                if (value.valid)
                    index.TakeIn(value.value);
            }
            break;
        }
    }

    priceMax = price.Empty() ? 0 : price.high;
    priceMin = price.Empty() ? 0 : price.low;
    if (!std::isfinite(highestPrice))
        highestPrice = priceMax;
    if (!std::isfinite(lowestPrice))
        lowestPrice = priceMin;
    // No price in view: the reference price stands in.
    if (TruncateToInt64(std::pow(10.0, priceDecimals) * priceMax) == 0)
        priceMax = (staticData.instrumentType == 3 || staticData.instrumentType == 4) ? staticData.preSettlementPrice
                                                                                    : staticData.preClosePrice;
    // A flat range would leave no span to scale by, so the axis gets 0.3 below the price.
    if (priceMax == priceMin)
        priceMin = priceMax - 0.3;
    const double usableHeight = rect.GetHeight() - area.labelTopReserve - area.labelBottomReserve;
    if ((area.showHighestPriceLabel || area.showLowestPriceLabel) && usableHeight > 0) {
        // Turns the pixels reserved for the labels into price. With prices from 10 to 20, 200
        // usable pixels and 20 reserved on each side, one pixel is worth 0.05 and the axis becomes
        // 9 to 21. The height test above keeps the division away from 0.
        const double perPixel = (priceMax - priceMin) / usableHeight;
        priceMax += area.labelTopReserve * perPixel;
        // The marks' room never takes the axis below zero for prices that are not below it
        // (a small chart of a series with a wide range would otherwise show negative prices).
        const double lowest = priceMin;
        priceMin -= area.labelBottomReserve * perPixel;
        if (lowest >= 0 && priceMin < 0)
            priceMin = 0;
    }

    if (decisionActive && decisionIndex == KLineDecisionIndexRSI) {
        indexMax = 100;
        indexMin = 0;
    } else {
        indexMax = index.Empty() ? 0 : index.high;
        indexMin = index.Empty() ? 0 : index.low;
    }
}

// Adds at most one point per line for one bar. Points are joined in the order of the calls, so
// bars have to be passed from left to right, after _PrepareAxisInfo has set the ranges.
void VornQtUIComponentKLineTrend::_FillIndexPath(const Item& item, double x)
{
    auto fill = [&](std::vector<IndexLine>& lines, const VornQtGDIFrameElement& frame, double max, double min) {
        for (IndexLine& line : lines) {
            if (!line.hasPath)
                continue;
            const VornQtUIComponentKLineIndexValue value = line.Read(item);
            // Written as a negated range test so that NaN is skipped too. A skipped value adds no
            // point, so the next one kept is joined straight to the last.
            if (!value.valid || !(value.value >= min && value.value <= max))
                continue;
            const VornQtGDIPointF point(x, frame.CalculatePositionY(value.value, max, min));
            if (!frame.innerRect.PointInRect(point))
                continue;
            // A path holding only its first move counts as empty for Qt.
            if (line.path.ElementCount() == 0)
                line.path.MoveTo(point);
            else
                line.path.AddLineTo(point);
        }
    };
    fill(commonLines, kLineFrame, priceMax, priceMin);
    fill(decisionLines, indexFrame, indexMax, indexMin);
}

void VornQtUIComponentKLineTrend::_ReleaseCommonIndexPath()
{
    // The lines stay for the legends and dots drawn after the paths.
    for (IndexLine& line : commonLines)
        line.path = VornQtGDIPathElement();
}

void VornQtUIComponentKLineTrend::_ReleaseDecisionIndexPath()
{
    for (IndexLine& line : decisionLines)
        line.path = VornQtGDIPathElement();
}

// Gives the centre of the candle. With width 5, gap 3, xOrigin 10 and start 100, bar 102 is in
// slot 2 and lies at 16 + 2.5 + 10 = 28.5. Bars merged into one slot share one position.
double VornQtUIComponentKLineTrend::_GetKLineXPosFromKLineIndex(long long index) const
{
    const VornQtUIComponentKLineTrendInfoAreaAppearance& area = appearance.kLineArea;
    // Slot k holds bars start + k*n .. start + k*n + n - 1 (n = 1 outside merge mode).
    const long long n = _IsOverlap() ? area.mergeCount : 1;
    const long long slot = (index - start) / n;
    return static_cast<double>(slot) * (area.candleGap + area.candleWidth) + area.candleWidth / 2 + xOrigin;
}

// The way back from a position to a bar, using the same origin and step. A slot covers its candle
// and the gap after it; positions left of the first slot give that slot, those right of the window
// give end. After DropSourceCopy the result is -1.
long long VornQtUIComponentKLineTrend::_GetKLineDataIndexFromXPos(double x) const
{
    const VornQtUIComponentKLineTrendInfoAreaAppearance& area = appearance.kLineArea;
    const long long n = _IsOverlap() ? area.mergeCount : 1;
    const double step = area.candleWidth + area.candleGap;
    const double firstSlotEnd = xOrigin + step;
    long long slot = 0;
    // In the example above the first slot ends at 18, so 28.5 gives 10.5 / 8, whole part 1, plus 1
    // for the first slot: slot 2, bar 102. The cap at count keeps the product below small for far
    // positions.
    if (x > firstSlotEnd && step > 0)
        slot = std::min(TruncateToInt64((x - firstSlotEnd) / step), count) + 1;
    // A merged slot stands for its newest bar.
    long long index = start + slot * n + n - 1;
    if (index < start)
        index = start;
    // The last merged slot may be only partly filled. With four bars per slot and start 100, slot
    // 2 stands for bar 111, which becomes 110 if the window ends there.
    return std::min(index, end);
}
