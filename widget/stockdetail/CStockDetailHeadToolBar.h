#pragma once

#include "QuoteCenterTypes.h"
#include "kestwidget_export.h"

#include <QWidget>

class CMultiColumnTabBar;
class CStockDetailHeatTab;
class QHBoxLayout;
class QPushButton;

// The tool bar above the stock page's chart: the chart period, the way into the
// multi-period view and its number of charts, and the buttons that hide or show the side
// bar on the left and the handicap panel on the right. The two side buttons carry
// "ishide", true while their area is visible; the style sheet draws them by it.
class KESTWIDGET_EXPORT CStockDetailHeadToolBar : public QWidget
{
    Q_OBJECT

public:
    explicit CStockDetailHeadToolBar(QWidget* parent = nullptr);

    void EnterMultiChartMode();
    void LeaveMultiChartMode();
    // Marks the period without a page step (the chart area and the K-line feeder follow
    // a step that was made elsewhere).
    void SelectPeriodTab(int index);

    CStockDetailHeatTab* PeriodTabs() const { return m_periodTab; }
    CMultiColumnTabBar* CountTabs() const { return m_countTab; }

public slots:
    void SwitchCycle(int index);
    void OnBtnHideLeftClicked();
    void OnBtnHideRightClicked();
    void Visivle_State_Change(int area, int state);
    void ChangeInstrument(instrument_key key);

private:
    static void SetHidden(QPushButton* button, bool isHide);
    static bool IsHide(const QPushButton* button);

    CStockDetailHeatTab* m_periodTab;
    CMultiColumnTabBar* m_countTab;
    QPushButton* m_cycleColumn;
    QHBoxLayout* m_layout;
    QPushButton* m_hideLeft;
    QPushButton* m_hideRight;
};
