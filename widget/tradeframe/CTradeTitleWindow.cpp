/*
 * Adds a refresh button and an icon label to the title bar and wires the button to the shared
 * CTradeStep, whose stored page decides which signal a click emits.
 */
#include "CTradeTitleWindow.h"

#include "CTradeStep.h"

#include <QLabel>
#include <QPushButton>

CTradeTitleWindow::CTradeTitleWindow(QWidget* parent)
    : CTitleWnd(parent)
    , m_refreshBtn(new QPushButton(this))
    , m_appIcon(new QLabel(this))
{
    setObjectName(QStringLiteral("CTradeTitleWindow"));
    m_refreshBtn->setObjectName(QStringLiteral("refreshBtn"));
    m_appIcon->setObjectName(QStringLiteral("appIconLbe"));
    AddWidget(ETitleLayout_Left, m_refreshBtn);
    AddWidget(ETitleLayout_Middle, m_appIcon);
    connect(m_refreshBtn, &QPushButton::clicked, CTradeStep::GetInstance(), &CTradeStep::RefreshCurStep);
}
