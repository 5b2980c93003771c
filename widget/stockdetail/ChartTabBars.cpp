/*
 * Keeps the captions of the tab rows in id-keyed tables and builds the rows from them. The shared
 * constructor adds title, tabs and object names and then selects tab 0; the concrete rows differ
 * in the table, title and minimum width they hand to it.
 */
#include "ChartTabBars.h"

#include <QAbstractButton>
#include <QButtonGroup>

const QMap<int, QString>& ChartPeriodTabs()
{
    // Built on the first call and shared afterwards, so the returned reference stays valid while
    // the program runs.
    static const QMap<int, QString> tabs{
        {0, QStringLiteral("分时")}, {1, QStringLiteral("1分")},  {2, QStringLiteral("5分")},
        {3, QStringLiteral("15分")}, {4, QStringLiteral("30分")}, {5, QStringLiteral("60分")},
        {6, QStringLiteral("日K")},  {7, QStringLiteral("周K")},  {8, QStringLiteral("月K")},
        {9, QStringLiteral("年K")},
    };
    return tabs;
}

const QMap<int, QString>& ChartCountTabs()
{
    static const QMap<int, QString> tabs{
        {0, QStringLiteral("4图")}, {1, QStringLiteral("6图")}, {2, QStringLiteral("9图")}};
    return tabs;
}

const QMap<int, QString>& MainIndicatorTabs()
{
    static const QMap<int, QString> tabs{{0, QStringLiteral("MA")}, {1, QStringLiteral("BOLL")}};
    return tabs;
}

const QMap<int, QString>& SecondIndicatorTabs()
{
    static const QMap<int, QString> tabs{
        {0, QStringLiteral("VOL")}, {1, QStringLiteral("MACD")}, {2, QStringLiteral("KDJ")},
        {3, QStringLiteral("RSI")}, {4, QStringLiteral("WR")},   {5, QStringLiteral("DMA")},
        {6, QStringLiteral("DMI")}, {7, QStringLiteral("PSY")},  {8, QStringLiteral("CR")},
        {9, QStringLiteral("ARBR")}, {10, QStringLiteral("CCI")}, {11, QStringLiteral("BIAS")},
        {12, QStringLiteral("TRIX")},
    };
    return tabs;
}

CChartTabBar::CChartTabBar(const QMap<int, QString>& tabs, const QString& title, int minimumWidth,
                           QWidget* parent)
    : CBaseTabBar(parent)
{
    // The indicator rows pass an empty title and get no title label.
    if (!title.isEmpty()) {
        AddTitle(title);
        SetTitleObjName(QStringLiteral("title"));
    }
    AddTabs(tabs);
    SetTabObjName(QStringLiteral("tab_button"));
    SetSpacing(0);
    SetAlignment(Qt::AlignLeft);
    // Zero, as the main indicator row passes, leaves the minimum width alone.
    if (minimumWidth > 0)
        setMinimumWidth(minimumWidth);
    Select(0);
}

void CChartTabBar::Select(int id)
{
    // The id is stored even when no button has it; CurrentId then reports it while the checked
    // button stays as it was.
    m_currentId = id;
    if (QAbstractButton* button = m_buttonGroup->button(id))
        button->setChecked(true);
}

void CChartTabBar::SetTabVisible(int id, bool visible)
{
    // Hiding the current tab does not select another one, and an unknown id is ignored.
    if (QAbstractButton* button = m_buttonGroup->button(id))
        button->setVisible(visible);
}

CStockDetailHeatTab::CStockDetailHeatTab(QWidget* parent)
    : CChartTabBar(ChartPeriodTabs(), QStringLiteral("切换周期："), 500, parent)
{
    HideTitle();
}

CMultiColumnTabBar::CMultiColumnTabBar(QWidget* parent)
    : CChartTabBar(ChartCountTabs(), QStringLiteral("同列数量："), 200, parent)
{
}

MainIndicatorTab::MainIndicatorTab(QWidget* parent)
    : CChartTabBar(MainIndicatorTabs(), QString(), 0, parent)
{
}

SecondIndicatorTab::SecondIndicatorTab(QWidget* parent)
    : CChartTabBar(SecondIndicatorTabs(), QString(), 540, parent)
{
}
