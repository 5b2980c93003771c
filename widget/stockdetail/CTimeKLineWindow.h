#pragma once

#include "CBaseLayout.h"
#include "CPrePostMinWidget.h"
#include "CStepManager.h"
#include "LayoutTypes.h"
#include "QuoteCenterTypes.h"
#include "VornQtBridgeMinuteType.h"
#include "kestwidget_export.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class CKLineWindow;
class CKlineIndicateTabBar;
class CKlineRequest;
class CMinKLineRightMenu;
class CMinRequest;
class CMinuteWindow;
class CMultiMinKLineWidget;
class CStockDetailHeadToolBar;
class QVBoxLayout;

// The chart area of the stock page: the period tool bar, one chart slot and the K-line
// indicator tabs. It owns every chart of the page and puts the one the current page step
// asks for into the slot; the mouse wheel steps through the shown instrument list.
class KESTWIDGET_EXPORT CTimeKLineWindow : public QWidget, public CBaseLayout<ETimeKLineLayout, 3>
{
    Q_OBJECT

public:
    // What ShowChart puts into the chart slot.
    enum ChartKind : int {
        Chart_KLine = 0,
        Chart_Minute = 1,
        Chart_PrePost = 2,
        Chart_Multi = 3,
    };
    // Wheel turns closer together than this change the instrument at most once.
    static constexpr qint64 kWheelGapMs = 500;

    explicit CTimeKLineWindow(QWidget* parent = nullptr);
    ~CTimeKLineWindow() override;

    void ShowChart(int kind);
    void ShowCurrentStepChart();
    void OnStepChange(const PageConf& conf);

    // Milliseconds of a monotonic clock; tests drive the wheel gate with their own.
    void SetClock(std::function<qint64()> clock);

    CKLineWindow* KLineWindow() const { return m_kline; }
    CMinuteWindow* MinuteWindow() const { return m_minute; }
    CStockDetailHeadToolBar* ToolBar() const { return m_toolBar; }
    CKlineIndicateTabBar* IndicatorBar() const { return m_indicators; }
    CMultiMinKLineWidget* MultiChart() const { return m_multi; }
    CMinKLineRightMenu* RightMenu() const { return m_menu; }
    CMinRequest* MinuteFeeder() const { return m_minRequest; }
    CKlineRequest* KLineFeeder() const { return m_klineRequest; }
    // Null unless the pre/post-market chart is in the slot.
    CPrePostMinWidget* PrePostChart() const { return m_prePost; }
    using CBaseLayout::getWidget;

public slots:
    void SltChangeMinuteType(const VornQtBridgeMinuteType& type, const instrument_key& key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void reLayout() override;
    void PutIntoSlot(QWidget* chart, bool showIndicators);
    void OnMultiItemSelected(int itemType, int period);
    // Releases the pre/post-market chart and lets it close itself.
    void ClosePrePost();

    QVBoxLayout* m_box = nullptr;
    CKLineWindow* m_kline = nullptr;
    CMinuteWindow* m_minute = nullptr;
    CStockDetailHeadToolBar* m_toolBar = nullptr;
    CKlineIndicateTabBar* m_indicators = nullptr;
    CMinRequest* m_minRequest = nullptr;
    CKlineRequest* m_klineRequest = nullptr;
    CMultiMinKLineWidget* m_multi = nullptr;
    // Goes with the K-line chart, its parent.
    CMinKLineRightMenu* m_menu = nullptr;
    QPointer<CPrePostMinWidget> m_prePost;
    std::function<qint64()> m_clock;
    // Unset until the first wheel turn, which therefore never changes the instrument.
    std::optional<qint64> m_lastWheel;
};
