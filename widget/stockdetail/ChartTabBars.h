#pragma once

#include "CBaseTabBar.h"
#include "kestwidget_export.h"

#include <QMap>
#include <QString>

// The tab rows of the stock page's chart area. Tabs are added in id order with the object
// name "tab_button"; tab 0 starts current. The ids are what the page steps and the K-line
// feeder use: period indices, chart-count ids and indicator indices.

// 0 "分时" ... 9 "年K"; also the period index of a page step.
KESTWIDGET_EXPORT const QMap<int, QString>& ChartPeriodTabs();
// 0 "4图", 1 "6图", 2 "9图"; id 3 stands for no multi-chart view.
KESTWIDGET_EXPORT const QMap<int, QString>& ChartCountTabs();
KESTWIDGET_EXPORT const QMap<int, QString>& MainIndicatorTabs();
KESTWIDGET_EXPORT const QMap<int, QString>& SecondIndicatorTabs();

// The shared set-up of the rows below; Select makes a tab current without a signal.
class KESTWIDGET_EXPORT CChartTabBar : public CBaseTabBar
{
    Q_OBJECT

public:
    void Select(int id);
    int CurrentId() const { return m_currentId; }
    // Shows or hides one tab.
    void SetTabVisible(int id, bool visible);

protected:
    CChartTabBar(const QMap<int, QString>& tabs, const QString& title, int minimumWidth, QWidget* parent);
};

// The chart periods; its title "切换周期：" shows only in the multi-chart view.
class KESTWIDGET_EXPORT CStockDetailHeatTab : public CChartTabBar
{
    Q_OBJECT

public:
    explicit CStockDetailHeatTab(QWidget* parent = nullptr);
};

// The number of charts of the multi-chart view.
class KESTWIDGET_EXPORT CMultiColumnTabBar : public CChartTabBar
{
    Q_OBJECT

public:
    explicit CMultiColumnTabBar(QWidget* parent = nullptr);

    // The chart-count id of the latest multi-chart step; 3 outside the view.
    int GetMultiColumn() const { return m_multiColumn; }
    void SetMultiColumn(int id) { m_multiColumn = id; }

private:
    int m_multiColumn = 3;
};

class KESTWIDGET_EXPORT MainIndicatorTab : public CChartTabBar
{
    Q_OBJECT

public:
    explicit MainIndicatorTab(QWidget* parent = nullptr);
};

class KESTWIDGET_EXPORT SecondIndicatorTab : public CChartTabBar
{
    Q_OBJECT

public:
    explicit SecondIndicatorTab(QWidget* parent = nullptr);
};
