/*
 * Builds the popup title bar by putting an icon and a text label into one container, which goes
 * into the left slot of CTitleWnd. The theme is a dynamic property that style sheet rules select
 * on, so each change is followed by a repolish.
 */
#include "BasePopupTitleWnd.h"

#include "WidgetStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVariant>

BasePopupTitleWnd::BasePopupTitleWnd(QWidget* parent)
    : CTitleWnd(parent)
    , m_icon(new QLabel)
    , m_text(new QLabel)
    , m_layout(new QHBoxLayout)
    , m_container(new QWidget(this))
{
    SetButtonFlags(EButtonFlags_Close);
    m_icon->setObjectName(QStringLiteral("topIcon"));
    m_text->setObjectName(QStringLiteral("topText"));
    m_text->setTextFormat(Qt::PlainText); // a page may name the window: never markup
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(6);
    m_layout->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_layout->addWidget(m_icon);
    m_layout->addWidget(m_text);
    m_container->setLayout(m_layout);
    SetMargins(6, 0, 2, 0);
    AddWidget(ETitleLayout_Left, m_container);
    SetTheme(EPopupTheme_Dark);
}

void BasePopupTitleWnd::setTitleWnd(const QString& text)
{
    m_text->setText(text);
}

void BasePopupTitleWnd::SetTheme(EPopupTheme theme)
{
    // The property holds the enum's number as text: "0" for dark, "1" for light.
    const QString value = QString::number(theme);
    setProperty("theme", value);
    KestPluginStyle::Repolish(this);
    // The label carries the property too, so that a rule can select on the label itself.
    m_text->setProperty("theme", value);
    KestPluginStyle::Repolish(m_text);
}
