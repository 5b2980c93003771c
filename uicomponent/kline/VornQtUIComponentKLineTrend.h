#pragma once

#include "VornQtGDIFrameElement.h"
#include "VornQtGDIPathElement.h"
#include "VornQtGDIPointF.h"
#include "VornQtGDIRect.h"
#include "VornQtKLineIndexConfiguration.h"
#include "VornQtUIComponentInstrumentKLineData.h"
#include "VornQtUIComponentInstrumentStaticData.h"
#include "VornQtUIComponentKLineCommonIndex.h"
#include "VornQtUIComponentKLineDataItemInfo.h"
#include "VornQtUIComponentKLineDecisionIndex.h"
#include "VornQtUIComponentKLineMouseOperationMode.h"
#include "VornQtUIComponentKLinePeriodType.h"
#include "VornQtUIComponentKLineTrendAppearance.h"
#include "VornQtUIComponentKLineTrendFrameSelectionInfo.h"
#include "VornQtUIComponentKLineTrendScaleParameter.h"
#include "VornQtUIComponentMarketTrend.h"
#include "vornqtuicomponent_export.h"

#include <QPixmap>
#include <QPoint>
#include <QSize>
#include <QString>

#include <functional>
#include <list>
#include <map>
#include <string>
#include <vector>

class QKeyEvent;
class QWheelEvent;
class VornQtUIComponentKLineTrendDataSource;

// The K-line (candlestick) chart: a price pane with candles and a moving-average or Bollinger
// line set, a lower pane with one of thirteen indicators, axes, a cross line with a detail
// panel, dividend marks, a position-cost line, zoom levels, scrolling and area selection. It
// draws what a VornQtUIComponentKLineTrendDataSource holds; other sources draw as no source.
//
// The chart keeps a working copy of the bars on which it computes the shown indicators. The
// copy is brought up to date, and the indicators recomputed from the first bar that changed,
// only on a data change (a source handed over that differs, or UpdateUI(true), which an owner
// calls after editing bars in the middle) or when the chosen indicators or their settings
// change. Every other repaint works on the shown bars only, so its cost does not grow with the
// number of bars held.
class VORNQTUICOMPONENT_EXPORT VornQtUIComponentKLineTrend : public VornQtUIComponentMarketTrend
{
    Q_OBJECT
public:
    using Item = VornQtUIComponentInstrumentKLineDataItem;
    using SettingInfos = VornQtKLineIndexConfiguration::SettingInfos;

    // The second argument has no effect.
    explicit VornQtUIComponentKLineTrend(VornQtGDIColor background = VornQtGDIColor(13, 14, 20, 255),
                                         bool reserved = false, bool useGraphics = false, QWidget* parent = nullptr);
    ~VornQtUIComponentKLineTrend() override;

    // A new instrument (both texts non-empty, one differing from the current pair): resets
    // the view, empties the source's bars and repaints.
    void ChangeInstrument(std::string market, std::string code);
    // A new period (not 0, differing from the current one): resets the view, empties the
    // source's bars, gives it the period and repaints; the owner then refills the bars.
    void ChangePeriod(VornQtUIComponentKLinePeriodType period);
    std::string GetCurrentInstrumentMarket() const;
    std::string GetCurrentInstrumentCode() const;
    VornQtUIComponentKLinePeriodType GetCurrentPeriod() const;
    void ChangeCommonIndex(VornQtUIComponentKLineCommonIndex index);
    void ChangeDecisionIndex(VornQtUIComponentKLineDecisionIndex index);
    VornQtUIComponentKLineCommonIndex GetCurrentCommonIndex() const;
    VornQtUIComponentKLineDecisionIndex GetCurrentDecisionIndex() const;
    // True: rising values red, falling green; false swaps them.
    bool GetIsChineseSpecial() const;
    void SetIsChineseSpecial(bool isChineseSpecial);
    void SetMouseOperationMode(VornQtUIComponentKLineMouseOperationMode mode);
    // The dividend marks, each scaled to its size keeping its aspect ratio; every mark is
    // centred on its candle by the hover image's width. A path that does not load leaves
    // an empty image.
    void SetDividendImage(const QString& normalImage, const QSize& normalSize, const QString& hoverImage,
                          const QSize& hoverSize);
    // Replace an indicator's periods and take each line's look; nothing is redrawn.
    void ConfigIndexMASettings(SettingInfos settings);
    void ConfigIndexVOLSettings(SettingInfos settings);
    void ConfigIndexRSISettings(SettingInfos settings);
    void ConfigIndexWRSettings(SettingInfos settings);
    void ConfigIndexBIASSettings(SettingInfos settings);
    // Shows the bars startIndex .. endIndex, widening the candles so that they fill the view,
    // and emits the zoom signal.
    void ZoomIn(long long startIndex, long long endIndex);
    // The bar under the cross line, valid while the cross point is over the price pane.
    VornQtUIComponentKLineDataItemInfo GetCrossLineKLineDataItemInfo() const;

    VornQtUIComponentKLineTrendAppearance appearance;

signals:
    // The view shows the oldest bars held (or all of them): the owner may put earlier bars
    // in front of the list.
    void Signal_Vorn_UIComponent_KLineTrend_GetEarlierHisKLine();
    void Signal_Vorn_UIComponent_KLineTrend_ZoomIn();
    void Signal_Vorn_UIComponent_KLineTrend_Frame_Selection_Finish(VornQtUIComponentKLineTrendFrameSelectionInfo info);
    void Signal_Vorn_UIComponent_KLineTrend_Frame_Selection_Cancle();
    // The pointer entered a dividend mark (its corner and the bar's trading day) or left
    // the marks ((0, 0) and -1).
    void Signal_Vorn_UIComponent_KLineTrend_ShowRightsEvent(const QPoint& position, long long dateKey);

protected:
    // An indicator line of the current view, with the path the preparation fills for it.
    struct IndexLine
    {
        std::string label; // "MA5:", "DIF:" and the like
        VornQtUIComponentKLineIndexValue Item::*value = nullptr;
        std::map<int, VornQtUIComponentKLineIndexValue> Item::*values = nullptr;
        int period = 0;
        // Null for a configured period without a look: computed and ranged, never drawn.
        const VornQtUIComponentKLineTrendIndexLineAppearance* look = nullptr;
        bool hasPath = false;
        VornQtGDIPathElement path;

        VornQtUIComponentKLineIndexValue Read(const Item& item) const;
    };

    bool IsDataSourceChange() override;
    void Redraw(VornQtGDIPainter& painter, VornQtGDIRect rect, bool full) override;

    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

    // One zoom step per `step` in the direction of zoomInward: a level of the table, or 2 pixels
    // of candle width in free-width mode.
    void _ScaleChangeCandleWidth(int step);
    bool _CanZoomIn() const;
    bool _CanMoveKLine() const;
    long long _GetCrossLinePosKLineDataIndex();
    // The dividend mark under the point: its bar's trading day, or -1.
    long long isInDividendRect(VornQtGDIPointF point) const;
    // Drops the hovered mark and tells the owner ((0, 0), -1).
    void resetDividend();

    void _RestoreToDefault();
    // The widest zoom level from the default on whose slots hold every bar (appearance
    // kLineArea.fitShortSeries, until the user zooms).
    void _FitScaleToBars(double width);
    void _SwapRiseFallColor();
    VornQtUIComponentKLineTrendScaleParameter _GetScaleParamenter(int level) const;
    void _SetScaleParameterIndex(int level);
    bool _IsOverlap() const;

    void _UnpackDataSource(const VornQtUIComponentKLineTrendDataSource& source);
    void _PrepareFrame(VornQtGDIRect rect);
    void _PrepareDraw(VornQtGDIRect rect);
    void _PrepareKLineTrend();
    void _PrepareDecisionIndex();
    void _ProcessDataSource();
    void _PrepareAxisInfo(VornQtGDIRect rect);
    void _FillIndexPath(const Item& item, double x);
    void _ReleaseCommonIndexPath();
    void _ReleaseDecisionIndexPath();
    void _DrawFrame(VornQtGDIPainter& painter);
    void _DrawHead(VornQtGDIPainter& painter, VornQtGDIRect rect);
    void _DrawKLineAxisText(VornQtGDIPainter& painter, VornQtGDIRect rect);
    void _DrawIndexAxisText(VornQtGDIPainter& painter, VornQtGDIRect rect);
    // Candles, volume and MACD bars, the indicator lines, price marks, dividend marks and the
    // legends of the last bar.
    void _DrawKLineInfo(VornQtGDIPainter& painter, VornQtGDIRect rect);
    void _DrawIndexPath(VornQtGDIPainter& painter);
    void _DrawPositionCostInfo(VornQtGDIPainter& painter, VornQtGDIRect rect);
    void _DrawCrossLine(VornQtGDIPainter& painter, VornQtGDIRect rect);
    void _DrawCrossLineAxisTextInfo(VornQtGDIPainter& painter, VornQtGDIRect rect, double price, double y);
    void _DrawCrossLineCrossPointDot(VornQtGDIPainter& painter, long long index);
    void _DrawCrossLineCrossPointIndexInfo(VornQtGDIPainter& painter, long long index);
    void _DrawCrossLineCrossPointCommonIndexInfo(VornQtGDIPainter& painter, long long index);
    void _DrawCrossLineCrossPointDecisionIndexInfo(VornQtGDIPainter& painter, long long index);
    void _DrawCrossLineTimeTextInfo(VornQtGDIPainter& painter, long long index);
    void _DrawCrossLineDetailInfo(VornQtGDIPainter& painter);
    void _DrawTimeRange(VornQtGDIPainter& painter);
    void _DrawZoomInInfo(VornQtGDIPainter& painter);
    void drawDividendImg(VornQtGDIPainter& painter, const Item& item, long long index, double x, double y);
    // Centre x of the slot of bar `index`, and the bar under x (never past the last shown one).
    double _GetKLineXPosFromKLineIndex(long long index) const;
    long long _GetKLineDataIndexFromXPos(double x) const;
    void clearDividend();

    // Selection and view
    std::string market;
    std::string code;
    VornQtUIComponentKLinePeriodType period = KLinePeriodDay;
    VornQtUIComponentKLineCommonIndex commonIndex = KLineCommonIndexMA;
    VornQtUIComponentKLineDecisionIndex decisionIndex = KLineDecisionIndexVOL;
    VornQtUIComponentKLineMouseOperationMode mouseOperationMode = KLineMouseOperationZoom;
    bool isChineseSpecial = true;
    VornQtKLineIndexConfiguration indexConfiguration;
    QPixmap dividendImage;
    QPixmap dividendHoverImage;
    double dividendImageWidth = 0;
    int scrollOffset = 0;

    // Zoom levels
    bool freeWidthMode = false;
    std::vector<VornQtUIComponentKLineTrendScaleParameter> scaleLevels;
    int scaleLevel = 12;
    bool fitToBars = true;
    int defaultScaleLevel = 12;
    double maxCandleWidth = 79;
    double minCandleWidth = 1;
    bool zoomEnabled = true;
    bool wheelZoomEnabled = true;
    bool zoomInward = false;
    int wheelDelta = 0; // wheel turn not yet a whole notch (touchpads send small steps)

    // Dragging and area selection
    bool dragEnabled = true;
    double dragFactor = 2.0; // bars moved per candle width of pointer travel
    double dragAnchorX = 0;  // pointer x up to which the drag has been turned into bars
    bool selectionEnabled = true;
    bool selecting = false;
    bool selectionFinished = false;
    bool keyboardEnabled = true;
    bool afterDoubleClick = false;

    // The working copy: bars with their computed indicator values, and the window it shows.
    VornQtUIComponentInstrumentStaticData staticData;
    VornQtUIComponentInstrumentKLineData kLineData;
    std::vector<Item*> itemAt; // itemAt[i] is bar i of kLineData.items
    int priceDecimals = 0;
    long long count = 0;
    bool minutePeriod = false;
    bool hasPositionCost = false;
    double positionCost = 0;
    std::list<int> maPeriods;
    std::list<int> volPeriods;
    std::list<int> rsiPeriods;
    std::list<int> wrPeriods;
    std::list<int> biasPeriods;

    // Layout and window of the last redraw
    VornQtGDIFrameElement kLineFrame;
    VornQtGDIFrameElement indexFrame;
    double drawWidth = 0;
    double xOrigin = 0;
    long long maxShowCount = 0;
    long long start = 0;
    long long end = -1;
    int shownCount = 0;

    // Indicators of the current view
    bool maActive = false;
    bool bollActive = false;
    bool decisionActive = false; // the lower pane shows decisionIndex
    std::vector<IndexLine> commonLines;
    std::vector<IndexLine> decisionLines;

    // Ranges of the shown bars
    double priceMax = 0;
    double priceMin = 0;
    double highestPrice = 0;
    long long highestIndex = 0;
    double lowestPrice = 0;
    long long lowestIndex = 0;
    double indexMax = 0;
    double indexMin = 0;

    // Cross line and pointer
    long long crossIndex = -1;
    VornQtGDIPointF crossPoint;
    bool pointerOnPane = false;
    bool crossLineOn = false;
    bool crossLinesVisible = false;
    bool keyboardStep = false;
    bool steppedLeft = false;
    bool steppedRight = false;
    bool dragging = false;
    VornQtGDIPointF selectionStartPoint;
    VornQtGDIPointF selectionEndPoint;
    long long selectionStartIndex = 0;
    long long selectionEndIndex = 0;
    VornQtGDIRect zoomBoxRect;
    bool zoomBoxHovered = false;
    // Widths of the head's name and period tag as last drawn; the price legend follows them.
    double headNameWidth = 0;
    double headPeriodWidth = 0;

    // Dividend marks drawn in the last redraw, by the bar's trading day, and the one under
    // the pointer (-1 for none).
    struct DividendMark
    {
        long long index = 0;
        VornQtGDIRect rect;
    };
    std::map<long long, DividendMark> dividendMarks;
    long long hoveredDividendKey = -1;

    // Counts the passes that computed indicators and the unpackings that copied bars.
    int computePasses = 0;
    int unpackings = 0;

private:
    double PriceY(double price) const;
    double IndexY(double value) const;
    // The cross line is drawn in this redraw.
    bool CrossLineShown() const;
    // The bar the cross line stands on, within the view.
    long long CrossBar() const;
    std::string TimeText(long long time) const;
    // -1, 0 or 1 as a is below, at or above b at the instrument's decimals.
    int ComparePrices(double a, double b) const;
    // A boxed label in the left margin beside the price pane, centred on y where it fits.
    void DrawAxisLabel(VornQtGDIPainter& painter, VornQtGDIRect rect, double y, const std::string& text,
                       const VornQtGDIRectangleElementAppearance& box, const VornQtGDITextElementAppearance& look);
    VornQtGDIRect AxisLabelBox(VornQtGDIRect rect, double y, const VornQtGDIRectangleElementAppearance& box,
                               const VornQtGDITextElementAppearance& look) const;
    // The position-cost tag's box in the left margin, when it is drawn.
    std::vector<VornQtGDIRect> StandingTagBoxes(VornQtGDIRect rect) const;
    // Range ends at the top and bottom of the margin column beside the pane, rows - 1 values
    // between; a value under one of `tags` is left out rather than shown half.
    void DrawAxisColumn(VornQtGDIPainter& painter, VornQtGDIRect rect, const VornQtGDIFrameElement& frame, double max,
                        double min, uint32_t rows, const VornQtGDITextElementAppearance& look,
                        const std::function<std::string(double)>& format, const std::vector<VornQtGDIRect>& tags);
    // The cross line's time label under the lowest pane, for the bar at index.
    VornQtGDIRect CrossTimeLabelBox(long long index, const std::string& text) const;
    // A description and one "label:value" text per line, left to right from x.
    void DrawLegend(VornQtGDIPainter& painter, double x, double top, double height, const std::string& description,
                    const std::vector<IndexLine>& lines, const Item& bar, bool withMACDBar);
    VornQtUIComponentKLineTrendDataSource* KLineSource() const;
    bool HasValidSource() const;
    // Moves the view by bars toward earlier ones (negative: newer), kept within the list.
    void ScrollBy(long long bars);
    bool InKLinePane(VornQtGDIPointF point) const;
    bool InEitherPane(VornQtGDIPointF point) const;
    // Right edge of the last shown candle.
    double LastCandleRight() const;
    // Centre x of the slot under x.
    double SlotCentreAt(double x) const;
    void DropSourceCopy();
    // Instrument and period changes: back to the default view, no dividend marks.
    void ResetView();
    // What the indicators of the working copy were computed with.
    std::vector<int> ComputationSignature() const;
    void AddListLines(std::vector<IndexLine>& lines, const char* prefix, const std::list<int>& periods,
                      std::map<int, VornQtUIComponentKLineIndexValue> Item::*values,
                      const std::vector<VornQtUIComponentKLineTrendIndexLineAppearance>& looks);
    void AddLine(std::vector<IndexLine>& lines, const char* label, VornQtUIComponentKLineIndexValue Item::*value,
                 const VornQtUIComponentKLineTrendIndexLineAppearance& look);

    // The copy no longer matches the source and is read again at the next redraw.
    bool sourceCopyStale = true;
    // Bars from here on are new since the indicators were last computed; -1 for none.
    long long firstChangedIndex = -1;
    std::vector<int> computedSignature;
};
