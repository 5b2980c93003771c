/*
 * Builds a bar with a text and a close button and keeps one flag, m_allowed, which the close click
 * clears for the life of the object; ShowIfAllowed obeys it.
 */
#include "CLevelNotice.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

CLevelNotice::CLevelNotice(QObject* parent)
    : QObject(parent)
    , m_bar(new QWidget)
    , m_layout(new QHBoxLayout(m_bar))
    , m_close(new QPushButton(m_bar))
    , m_text(new QLabel(m_bar))
{
    m_layout->setSpacing(0);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_bar->setObjectName(QStringLiteral("level_notice"));
    m_close->setObjectName(QStringLiteral("notice_close"));
    m_text->setObjectName(QStringLiteral("notice_left"));
    // Style-sheet backgrounds of a plain QWidget need this.
    m_bar->setAttribute(Qt::WA_StyledBackground);
    m_layout->addWidget(m_text, 0, Qt::AlignLeft);
    m_layout->addSpacing(0);
    m_layout->addStretch();
    m_layout->addWidget(m_close, 0, Qt::AlignRight);
    m_layout->addSpacing(10);
    m_text->setText(QStringLiteral("基本报价用户，港股列表只提供20支股票的实时行情，并需手动刷新"));
    // An explicit hide keeps the bar hidden even when the widget it is placed in is shown.
    m_bar->hide();
    connect(m_close, &QPushButton::clicked, this, [this] {
        m_allowed = false;
        Hide();
    });
}

CLevelNotice::~CLevelNotice()
{
    // A placed bar is deleted by its parent, and the QPointer is null if that has already
    // happened.
    if (m_bar && !m_bar->parent())
        delete m_bar;
}

void CLevelNotice::ShowIfAllowed()
{
    m_bar->setVisible(m_allowed);
}

void CLevelNotice::Hide()
{
    m_bar->hide();
}
