#pragma once

#include "VornQtGDIFrameElement.h"
#include "VornQtGDIPointF.h"
#include "VornQtGDIRect.h"
#include "VornQtUIComponentInstrumentDynamicData.h"
#include "VornQtUIComponentInstrumentMinuteDataItem.h"
#include "VornQtUIComponentInstrumentStaticData.h"
#include "VornQtUIComponentMarketTrend.h"
#include "VornQtUIComponentMinuteTrendAppearance.h"
#include "vornqtuicomponent_export.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class QEvent;
class QKeyEvent;
class QMouseEvent;
class VornQtGDILayerManager;
class VornQtUIComponentMinuteTrendDataSource;
class VornQtUISelfDrawComponent;

// The intraday chart: a price pane with the minute price line, the average line and
// a shaded area, a volume pane, price and percentage labels, a time axis and a head
// row, and a multi-day view that shows up to maxHistoryDayCount earlier trading days
// left of the current one. It draws what a VornQtUIComponentMinuteTrendDataSource
// holds; other sources are drawn as no source.
//
// The chart copies its source and derives the per-minute figures and day lists only
// when the source changed; the price scale is redone when those figures or the
// settings it depends on changed. Repaints for the mouse, the keys or a resize only
// lay out and draw.
class VORNQTUICOMPONENT_EXPORT VornQtUIComponentMinuteTrend : public VornQtUIComponentMarketTrend
{
    Q_OBJECT
    friend class VornQtUIComponentMinuteTrendFrameLayer;
    friend class VornQtUIComponentMinuteTrendContentLayer;
    friend class VornQtUIComponentMinuteTrendCrossLineLayer;

public:
    // layered: the frames, the content and the cross line are drawn by three child
    // widgets stacked over the chart, which draws only its head itself.
    explicit VornQtUIComponentMinuteTrend(int maxHistoryDayCount = 4,
                                          VornQtGDIColor background = VornQtGDIColor(13, 14, 20, 255),
                                          bool useGraphics = false, bool layered = false,
                                          QWidget* parent = nullptr);
    ~VornQtUIComponentMinuteTrend() override;

    // A new instrument (both texts non-empty and one differing from the shown pair):
    // empties the source's minute lists, leaves the multi-day view and repaints.
    void ChangeInstrument(std::string market, std::string code);
    std::string GetCurrentInstrumentMarket() const;
    std::string GetCurrentInstrumentCode() const;
    // Where the owner may go on drawing in the head row, as the last redraw left it.
    double GetHeadCustomizedDrawLeft() const;
    double GetHighestPrice() const;
    double GetLowestPrice() const;
    double GetLatestPrice() const;
    // The previous close, also for instruments whose scale centres on the settlement price.
    double GetPreClosePrice() const;
    // True: rising values red, falling green; false swaps them.
    bool GetIsChineseSpecial() const;
    void SetIsChineseSpecial(bool isChineseSpecial);
    // Drawn after the name in the head row from the next redraw on.
    void SetAdditionalInstrumentNameText(std::string text);
    void IncreaseMultiDayHistoryDayCount();
    void DecreaseMultiDayHistoryDayCount();
    // Counts above the maximum are taken as the maximum.
    void SetMultiDayHistoryDayCount(unsigned count);
    bool IsMultiDay() const;
    // The most earlier days the multi-day view shows.
    int GetMaxHistoryDayCount() const;

    VornQtUIComponentMinuteTrendAppearance appearance;
    // The chart takes the focus on hover, and Left and Right step the cross line.
    bool keyboardEnabled = true;
    // The multi-day operations and keys have an effect.
    bool multiDayEnabled = true;
    // Up and Down change the number of earlier days shown.
    bool dayCountKeysEnabled = true;
    // The snapshot's day high and low widen the price scale.
    bool includeDayHighLow = true;

signals:
    // The multi-day view wants earlier days the source does not hold; emitted after
    // every redraw of a valid source until they arrive or the view is left.
    void Signal_Vorn_UIComponent_MinuteTrend_GetEarlierHisMin();

protected:
    void Redraw(VornQtGDIPainter& painter, VornQtGDIRect rect, bool full) override;

    void _UnpackDataSource(const VornQtUIComponentMinuteTrendDataSource& source);
    void _PrepareFrame(VornQtGDIRect rect);
    void _PrepareDraw(VornQtGDIRect rect);
    void _PrepareMinuteTrend();

    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

    void _DrawFrame(VornQtGDIPainter& painter, VornQtGDIRect rect);
    void _DrawHead(VornQtGDIPainter& painter, VornQtGDIRect rect);
    void _DrawTradeTimeInfo(VornQtGDIPainter& painter, VornQtGDIRect rect);
    void _DrawMinuteTrendInfo(VornQtGDIPainter& painter, VornQtGDIRect rect);
    void _DrawVolumeItem(VornQtGDIPainter& painter, const VornQtUIComponentInstrumentMinuteDataItem& minute,
                         double previousPrice, double x);
    void _DrawMinuteAxisText(VornQtGDIPainter& painter, VornQtGDIRect rect);
    void _DrawLatestPriceInfo(VornQtGDIPainter& painter, VornQtGDIRect rect);
    void _DrawPositionCostInfo(VornQtGDIPainter& painter, VornQtGDIRect rect);
    void _DrawVolumeAxisText(VornQtGDIPainter& painter, VornQtGDIRect rect);

    void _DrawCrossLine(VornQtGDIPainter& painter, VornQtGDIRect rect);
    void _DrawCrossLineDetailInfo(VornQtGDIPainter& painter);
    // The latest price and its y are handed over but not drawn.
    void _DrawCrossLineAxisTextInfo(VornQtGDIPainter& painter, VornQtGDIRect rect, double crossValue, double average,
                                    double latest, double yCross, double yAverage, double yLatest);
    void _DrawCrossLineTimeTextInfo(VornQtGDIPainter& painter, long long time, double x);
    void _DrawCrossLineVolumeTextInfo(VornQtGDIPainter& painter, double volume);
    // The head's price and average of a minute; nothing without one.
    void _DrawCrossLineCrossPointInfo(VornQtGDIPainter& painter,
                                      const VornQtUIComponentInstrumentMinuteDataItem* minute);

    std::string market;
    std::string code;
    int maxHistoryDayCount = 4;
    int historyDayCount = 0;
    // Index in historyItems where each earlier day begins, and its trading day.
    std::vector<int> historyDayStarts;
    std::vector<long long> historyDayKeys;
    bool isChineseSpecial = true;
    std::string additionalInstrumentNameText;
    int totalSlotCount = 0;
    int shownSlotCount = 0;
    int historySlotCount = 0;
    std::map<int, std::string> dayNumerals;
    VornQtGDIFrameElement priceFrame;
    VornQtGDIFrameElement volumeFrame;
    double drawWidth = 0;
    double slotStep = 0;
    double firstSlotX = 0;
    int priceDecimals = 0;
    double referencePrice = 0;
    double axisMaxPrice = 0;
    double axisMinPrice = 0;
    double maxDeviation = 0;
    double highestPrice = 0;
    double lowestPrice = 0;
    double headCustomizedDrawLeft = 0;
    VornQtUIComponentInstrumentStaticData staticData;
    VornQtUIComponentInstrumentDynamicData dynamicData;
    std::vector<VornQtUIComponentInstrumentMinuteDataItem> currentItems;
    std::vector<VornQtUIComponentInstrumentMinuteDataItem> historyItems;
    long long minVolume = 0;
    long long maxMinuteVolume = 0;
    VornQtGDIPointF mousePoint;
    bool hoverActive = false;
    bool crossFixed = false;
    bool clickActive = false;
    int crossIndex = -1; // no slot until the first mouse move
    bool keyStepLeftPending = false;
    bool keyStepRightPending = false;
    bool snapToPrice = false;
    std::unique_ptr<VornQtGDILayerManager> layerManager;
    bool layered = false;
    VornQtUISelfDrawComponent* frameLayer = nullptr;
    VornQtUISelfDrawComponent* contentLayer = nullptr;
    VornQtUISelfDrawComponent* crossLineLayer = nullptr;

private:
    // Which of the chart's steps a layer runs.
    enum class Layer { Frame, Content, CrossLine };
    void DrawLayer(Layer layer, VornQtGDIPainter& painter, VornQtGDIRect rect);
    void SyncLayerGeometry(VornQtGDIRect rect);
    // The time axis, the minute plot, the labels and the latest-price and cost marks.
    void DrawContent(VornQtGDIPainter& painter, VornQtGDIRect rect);
    // The cross line and its detail panel.
    void DrawCrossLineSteps(VornQtGDIPainter& painter, VornQtGDIRect rect);

    // The minute in a slot (history slots first in multi-day); null outside the data.
    const VornQtUIComponentInstrumentMinuteDataItem* MinuteAtSlot(int slot) const;
    // The slot the cross line stands on, limited to the shown slots; -1 for none.
    int CrossSlot() const;
    // The slot under an x, as the mouse picks it (not limited below).
    int SlotAtX(double x) const;
    double SlotX(int slot) const;
    double LastSlotX() const;
    double PriceY(double price) const;
    double VolumeY(double volume) const;
    bool InPanes(const VornQtGDIPointF& point) const;
    // The cross line is drawn in this redraw; it then also draws the head and volume texts.
    bool CrossLineShown() const;
    // The minute whose price and average the head shows: the crossed one while the cross
    // is fixed, else the last one.
    const VornQtUIComponentInstrumentMinuteDataItem* HeadTextsMinute() const;
    // -1, 0 or 1 as a is below, at or above b at the instrument's decimals.
    int ComparePrices(double a, double b) const;
    // A labelled box in the left or right axis column, centred on y where it fits.
    void DrawAxisLabel(VornQtGDIPainter& painter, VornQtGDIRect rect, bool rightColumn, double y,
                       const std::string& text, const VornQtGDIRectangleElementAppearance& box,
                       const VornQtGDITextElementAppearance& textLook);
    VornQtGDIRect AxisLabelBox(VornQtGDIRect rect, bool rightColumn, double y,
                               const VornQtGDIRectangleElementAppearance& box,
                               const VornQtGDITextElementAppearance& textLook) const;
    // The boxes of the tags that stand in an axis column (latest price, position cost): the
    // axis values under them are left out rather than shown half.
    std::vector<VornQtGDIRect> StandingTagBoxes(VornQtGDIRect rect, bool rightColumn) const;

    VornQtUIComponentMinuteTrendDataSource* MinuteSource() const;
    void DropSourceCopy();
    // Multi-day is in force for a redraw: enabled, a day count and history held.
    bool MultiDayInForce() const;
    // The earlier days shown: the last min(historyDayCount, days held) of the history.
    int ShownHistoryDayCount() const;
    int FirstShownHistoryIndex() const;
    // A price at the instrument's decimals as a whole number of price units.
    long long ScaledPrice(double price) const;

    // What the price scale was computed from, so repaints that change none of it
    // keep the scale.
    struct ScaleInputs
    {
        unsigned long long sourceGeneration = 0;
        int shownHistoryDays = 0;
        bool averages = false;
        bool dayHighLow = false;
        bool operator==(const ScaleInputs& other) const
        {
            return sourceGeneration == other.sourceGeneration && shownHistoryDays == other.shownHistoryDays
                && averages == other.averages && dayHighLow == other.dayHighLow;
        }
    };

    // Copied with the source.
    bool sourceValid = false;
    unsigned dayMinuteCount = 0;
    bool hasPositionCost = false;
    double positionCost = 0;
    // The copy no longer matches the source (its lists were emptied here).
    bool sourceCopyStale = true;
    unsigned long long sourceGeneration = 0;
    bool scaleReady = false;
    ScaleInputs scaleInputs;
    // The last redraw laid out frames / prepared the content for the layers to draw.
    bool framesPrepared = false;
    bool contentPrepared = false;
    // Where the chart's own head texts end; the crossed minute's texts start there.
    double headTextsEnd = 0;
    // A layer is drawing; the head texts belong to the chart's own drawing.
    bool drawingLayer = false;
};
