/*
 * Joins the two indicator tab bars in one row and passes each choice on twice: first as a signal
 * for the chart's feeder, then as a selection event carrying the tab's entry.
 */
#include "CKlineIndicateTabBar.h"

#include "CChartSelectEvent.h"
#include "ChartTabBars.h"

#include <QHBoxLayout>

CKlineIndicateTabBar::CKlineIndicateTabBar(QWidget* parent)
    : QWidget(parent)
    , m_secondTab(new SecondIndicatorTab(this))
    , m_mainTab(new MainIndicatorTab(this))
{
    setAttribute(Qt::WA_StyledBackground);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The layout, not the order of construction, puts the main tabs on the left.
    layout->addWidget(m_mainTab);
    layout->addSpacing(0);
    layout->addWidget(m_secondTab);
    layout->addStretch();
    connect(m_mainTab, &CBaseTabBar::SwitchTab, this, &CKlineIndicateTabBar::MainIndicateChange);
    connect(m_secondTab, &CBaseTabBar::SwitchTab, this, &CKlineIndicateTabBar::SecondndicateChange);
}

void CKlineIndicateTabBar::ResetTabs()
{
    m_mainTab->Select(0);
    m_secondTab->Select(0);
}

void CKlineIndicateTabBar::MainIndicateChange(int id)
{
    // Directly connected listeners have handled the choice before it is reported.
    emit SignalMainIndicateChange(id);
    CChartSelectEvent().SetSelectParameter(MainIndicatorTabs().value(id));
}

void CKlineIndicateTabBar::SecondndicateChange(int id)
{
    emit SignalSecondndicateChange(id);
    CChartSelectEvent().SetSelectParameter1(SecondIndicatorTabs().value(id));
}
