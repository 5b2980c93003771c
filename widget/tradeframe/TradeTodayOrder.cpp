/*
 * Builds two list views stacked under a row of two tab buttons and keeps button colours, visible
 * view and list requests in step. The stack's current widget is the only record of which tab is
 * active. A click goes through ShowTab, which switches first and then requests the list through
 * slotUpdateView; the trade step's refresh signal enters at slotUpdateView directly. Row counts
 * come back from the views by signal and end up in the button captions.
 */
#include "TradeTodayOrder.h"

#include "CTradeStep.h"
#include "TodayDealView.h"
#include "TodayEntrustView.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

const QString kActiveTab = QStringLiteral("color: #F7FBFF;background: #54616B");
const QString kInactiveTab = QStringLiteral("color: #A2A3A3;background: #1D2228");

} // namespace

TradeTodayOrder::TradeTodayOrder(QWidget* parent)
    : QWidget(parent)
    , m_topWidget(new QWidget(this))
    , m_topLayout(new QHBoxLayout)
    , m_stack(new QStackedWidget(this))
    , m_entrustView(new TodayEntrustView(this))
    , m_dealView(new TodayDealView(this))
    , m_entrustButton(new QPushButton(QStringLiteral("当日委托"), this))
    , m_dealButton(new QPushButton(QStringLiteral("当日成交"), this))
    , m_layout(new QVBoxLayout)
{
    m_topWidget->setObjectName(QStringLiteral("topWidget"));
    // Both buttons share one object name, so a lookup by that name cannot tell them apart.
    m_entrustButton->setObjectName(QStringLiteral("orderButton"));
    m_dealButton->setObjectName(QStringLiteral("orderButton"));

    // A tab asks for its own list only: a page refresh would also reload the positions,
    // the account and the fast lists, and close an open row action.
    m_entrustView->SetRefreshOnShow(false);
    m_dealView->SetRefreshOnShow(false);
    m_stack->addWidget(m_entrustView);
    m_stack->addWidget(m_dealView);
    m_topLayout->setSpacing(0);
    m_topLayout->setContentsMargins(0, 1, 9, 1);
    m_topLayout->addWidget(m_entrustButton);
    m_topLayout->addWidget(m_dealButton);
    m_topLayout->addStretch();
    m_topWidget->setLayout(m_topLayout);
    m_layout->setSpacing(0);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->addWidget(m_topWidget);
    m_layout->addWidget(m_stack);
    setLayout(m_layout);

    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);

    connect(m_entrustButton, &QPushButton::clicked, this, [this] { ShowTab(m_entrustView); });
    connect(m_dealButton, &QPushButton::clicked, this, [this] { ShowTab(m_dealView); });
    connect(CTradeStep::GetInstance(), &CTradeStep::Signal_Trade_Detail_Refresh, this, &TradeTodayOrder::slotUpdateView);
    // Sets the starting colours and page without requesting a list; the captions stay without a
    // count until a view reports its rows.
    slotShowEntrustView();

    connect(m_entrustView, &TodayEntrustView::SigDataRows, this,
            [this](int rows) { m_entrustButton->setText(QStringLiteral("当日委托(%1)").arg(rows)); });
    connect(m_dealView, &TodayDealView::SigDataRows, this,
            [this](int rows) { m_dealButton->setText(QStringLiteral("当日成交(%1)").arg(rows)); });
}

// Switches colours and page only, so a direct caller that wants fresh rows must also call
// slotUpdateView.
void TradeTodayOrder::slotShowEntrustView()
{
    m_dealButton->setStyleSheet(kInactiveTab);
    m_entrustButton->setStyleSheet(kActiveTab);
    m_stack->setCurrentWidget(m_entrustView);
}

void TradeTodayOrder::slotShowDealView()
{
    m_entrustButton->setStyleSheet(kInactiveTab);
    m_dealButton->setStyleSheet(kActiveTab);
    m_stack->setCurrentWidget(m_dealView);
}

void TradeTodayOrder::slotUpdateView()
{
    if (m_stack->currentWidget() == m_dealView)
        m_dealView->reqTodayDeal();
    else
        m_entrustView->reqTodayAll();
}

void TradeTodayOrder::ShowTab(QWidget* view)
{
    // Must be read before the switch below, which makes view the current widget and would leave
    // this false every time. A click on the tab already shown therefore sends no request.
    const bool switched = m_stack->currentWidget() != view;
    if (view == m_dealView)
        slotShowDealView();
    else
        slotShowEntrustView();
    if (switched)
        slotUpdateView();
}
