/*
 * Puts two tables of new-share applications on a stacked widget beneath two tab buttons, and asks
 * just the table in front for fresh data. The tab clicks and the constructor's last call go
 * through ShowTab, which recolours both buttons, switches the stack and then requests the shown
 * table's orders if the page is visible. The two refresh signals of CTradeStep reach the same
 * request through slotUpdateView. That slot reads the stack's current widget, so the stack alone
 * holds which tab is active.
 */
#include "SubscribeHistoryWnd.h"

#include "CTradeStep.h"
#include "SubscribRecordView.h"
#include "SubscribRevokeView.h"
#include "SubscribeTexts.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

constexpr QSize kTabSize(100, 32);

QPushButton* TabButton(const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QStringLiteral("orderButton"));
    button->setFixedSize(kTabSize);
    // A click on a tab leaves the keyboard focus where it was.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

const QString SubscribeHistoryWnd::kActiveTabStyle = QStringLiteral("color: #F7FBFF;background: #54616B");
const QString SubscribeHistoryWnd::kInactiveTabStyle = QStringLiteral("color: #A2A3A3;background: #1D2228");

SubscribeHistoryWnd::SubscribeHistoryWnd(QWidget* parent) : QWidget(parent)
{
    setWindowFlags(Qt::FramelessWindowHint);
    // The style sheet's background shows between the tables and the notes.
    setAttribute(Qt::WA_StyledBackground);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(1);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* top = new QWidget(this);
    top->setObjectName(QStringLiteral("topWidget"));
    auto* topLayout = new QVBoxLayout(top);
    topLayout->setSpacing(0);
    topLayout->setContentsMargins(0, 0, 0, 0);
    auto* buttons = new QWidget(top);
    buttons->setObjectName(QStringLiteral("btnWidget"));
    buttons->setAttribute(Qt::WA_StyledBackground);
    auto* buttonLayout = new QHBoxLayout(buttons);
    buttonLayout->setSpacing(0);
    buttonLayout->setContentsMargins(0, 0, 0, 1);
    m_recordTab = TabButton(QStringLiteral("已认购"), buttons);
    m_revokeTab = TabButton(QStringLiteral("已撤销"), buttons);
    buttonLayout->addWidget(m_recordTab);
    buttonLayout->addWidget(m_revokeTab);
    buttonLayout->addStretch();
    topLayout->addWidget(buttons);
    m_stack = new QStackedWidget(top);
    m_records = new SubscribRecordView(m_stack);
    m_revoked = new SubscribRevokeView(m_stack);
    m_stack->addWidget(m_records);
    m_stack->addWidget(m_revoked);
    topLayout->addWidget(m_stack);
    layout->addWidget(top, 4);
    layout->addWidget(CreateSubscribeTips(this, QStringLiteral("historyTitle"), QStringLiteral("historyContent")), 1);

    connect(m_recordTab, &QPushButton::clicked, this, &SubscribeHistoryWnd::slotShowRecorView);
    connect(m_revokeTab, &QPushButton::clicked, this, &SubscribeHistoryWnd::slotShowRevokeView);
    CTradeStep* step = CTradeStep::GetInstance();
    connect(step, &CTradeStep::Signal_Trade_Detail_Refresh, this, &SubscribeHistoryWnd::slotUpdateView);
    connect(step, &CTradeStep::Signal_Suscribe_History_Refresh, this, &SubscribeHistoryWnd::slotUpdateView);
    // Comes last because ShowTab needs the buttons, both views and the stack. The page is not
    // visible during construction, so this sets the first tab and its colours without sending a
    // request.
    slotShowRecorView();
}

QWidget* SubscribeHistoryWnd::CurrentView() const
{
    return m_stack->currentWidget();
}

void SubscribeHistoryWnd::slotShowRecorView()
{
    ShowTab(m_recordTab, m_revokeTab, m_records);
}

void SubscribeHistoryWnd::slotShowRevokeView()
{
    ShowTab(m_revokeTab, m_recordTab, m_revoked);
}

void SubscribeHistoryWnd::ShowTab(QPushButton* active, QPushButton* inactive, QWidget* view)
{
    active->setStyleSheet(kActiveTabStyle);
    inactive->setStyleSheet(kInactiveTabStyle);
    // Must precede the request below: slotUpdateView picks the view from the stack, and would
    // otherwise ask for the tab just left.
    m_stack->setCurrentWidget(view);
    // A tab shows its records as they are now, not as the last refresh left them (a
    // revocation moves an application to the other tab).
    if (isVisible())
        slotUpdateView();
}

// Does not test visibility itself, so a CTradeStep signal sends a request even while the page is
// hidden.
void SubscribeHistoryWnd::slotUpdateView()
{
    if (m_stack->currentWidget() == m_records)
        m_records->RequestIpoOrders();
    else
        m_revoked->RequestIpoOrders();
}
