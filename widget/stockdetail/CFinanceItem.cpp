/*
 * Lays out title and description without a gap, so they read as one tag, with the help button 5
 * pixels to the right.
 */
#include "CFinanceItem.h"

#include "CUrlCfg.h"
#include "CWebPopUp.h"

#include <QHBoxLayout>
#include <QPushButton>

CFinanceItem::CFinanceItem(QWidget* parent)
    : QWidget(parent)
    , m_title(new QPushButton(this))
    , m_desc(new QPushButton(this))
    , m_help(new QPushButton(this))
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(5);
    auto* inner = new QHBoxLayout;
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(0);
    inner->addWidget(m_title);
    inner->addWidget(m_desc);
    outer->addLayout(inner);
    m_help->setObjectName(QStringLiteral("helpBtn"));
    m_help->setCursor(Qt::PointingHandCursor);
    // Stays hidden until the owner shows it, as the financing strip does for its CFD item.
    m_help->hide();
    outer->addWidget(m_help);
    connect(m_help, &QPushButton::clicked, this, &CFinanceItem::SltHelp);
    hide();
}

// The popup lives on the stack: exec() blocks here until the user closes it, and it is destroyed
// on return. The address is read on each click.
void CFinanceItem::SltHelp()
{
    CWebPopUp popup(nullptr);
    popup.setTitleWnd(QStringLiteral("差价合约"));
    popup.resize(480, 600);
    popup.ChangeUrl(CUrlCfg::GetInstance()->GetCFDUrl());
    popup.exec();
}
