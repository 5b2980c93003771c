/*
 * Extends the CTitleWnd title bar with an icon, a text and a refresh button for windows that show
 * a web page. A click is only passed on as SigRefresh; nothing is reloaded here, so the reload
 * belongs to whoever connects to the signal. The two subclasses differ from the base only in their
 * object name, by which a style sheet can tell them apart.
 */
#include "CWebPageTitle.h"

#include <QLabel>
#include <QPushButton>

CWebPageTitle::CWebPageTitle(QWidget* parent)
    : CTitleWnd(parent)
    , m_topIcon(new QLabel(this))
    , m_topText(new QLabel(this))
    , m_refreshBtn(new QPushButton(this))
{
    m_topIcon->setObjectName(QStringLiteral("topIcon"));
    m_topText->setObjectName(QStringLiteral("topText"));
    m_topText->setTextFormat(Qt::PlainText); // the page's own title, never markup
    m_refreshBtn->setObjectName(QStringLiteral("refreshBtn"));
    m_refreshBtn->setCursor(Qt::PointingHandCursor);
    AddWidget(ETitleLayout_Left, m_topIcon);
    AddWidget(ETitleLayout_Left, m_topText);
    AddWidget(ETitleLayout_Right, m_refreshBtn);
    connect(m_refreshBtn, &QPushButton::clicked, this, &CWebPageTitle::SigRefresh);
}

CWebPageTitle::~CWebPageTitle() = default;

void CWebPageTitle::SetText(const QString& text)
{
    m_topText->setText(text);
}

QString CWebPageTitle::Text() const
{
    return m_topText->text();
}

CPCLiveTitle::CPCLiveTitle(QWidget* parent)
    : CWebPageTitle(parent)
{
    // Runs after the base constructors, so it replaces any object name they set.
    setObjectName(QStringLiteral("CPCLiveTitle"));
}

CPCBullListManTitle::CPCBullListManTitle(QWidget* parent)
    : CWebPageTitle(parent)
{
    setObjectName(QStringLiteral("CPCBullListManTitle"));
}
