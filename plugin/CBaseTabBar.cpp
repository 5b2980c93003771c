/*
 * Keeps a row of tab buttons in an exclusive button group, whose ids are the tab ids. A click
 * travels from the group through OnTabClicked, which compares the id with m_currentId and emits
 * SwitchTab only on a change. SelectTab writes the same field but emits nothing. Names given to
 * tabs or title are followed by a repolish so that style rules on them take effect.
 */
#include "CBaseTabBar.h"

#include "WidgetStyle.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyleOption>

CBaseTabBar::CBaseTabBar(QWidget* parent)
    : QWidget(parent)
    , m_buttonGroup(new QButtonGroup(this))
    , m_layout(new QHBoxLayout(this))
{
    // Set on the bar, the buttons and the title alike, because Qt applies tracking per widget and
    // does not pass it on to children.
    setMouseTracking(true);
    m_buttonGroup->setExclusive(true);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    // idClicked comes from clicks, not from setChecked, which is what keeps SelectTab silent.
    connect(m_buttonGroup, &QButtonGroup::idClicked, this, &CBaseTabBar::OnTabClicked);
}

void CBaseTabBar::AddTabs(const QMap<int, QString>& tabs)
{
    for (auto it = tabs.cbegin(); it != tabs.cend(); ++it) {
        // Ids should be 0 or above: QButtonGroup takes -1 as a request to choose an id itself, and
        // m_currentId uses -1 for no tab.
        if (m_buttonGroup->button(it.key())) {
            qWarning() << "CBaseTabBar: tab id" << it.key() << "exists already";
            continue;
        }
        auto* button = new QPushButton(it.value(), this);
        button->setCheckable(true);
        button->setMouseTracking(true);
        m_layout->addWidget(button);
        m_buttonGroup->addButton(button, it.key());
    }
}

void CBaseTabBar::AddTitle(const QString& text)
{
    // An earlier title label stays in the row, but the title methods no longer reach it.
    m_title = new QLabel(text, this);
    m_title->setMouseTracking(true);
    m_layout->addWidget(m_title);
}

void CBaseTabBar::ShowTitle()
{
    if (m_title)
        m_title->show();
}

void CBaseTabBar::HideTitle()
{
    if (m_title)
        m_title->hide();
}

void CBaseTabBar::SetTitleObjName(const QString& name)
{
    if (!m_title)
        return;
    m_title->setObjectName(name);
    KestPluginStyle::Repolish(m_title);
}

void CBaseTabBar::SetTabObjName(const QString& name)
{
    // Reaches the tabs present now; tabs added later need another call.
    const QList<QAbstractButton*> buttons = m_buttonGroup->buttons();
    for (QAbstractButton* button : buttons) {
        button->setObjectName(name);
        KestPluginStyle::Repolish(button);
    }
}

void CBaseTabBar::ShowAllTab(bool show)
{
    const QList<QAbstractButton*> buttons = m_buttonGroup->buttons();
    for (QAbstractButton* button : buttons)
        button->setVisible(show);
}

void CBaseTabBar::SetAlignment(Qt::Alignment alignment)
{
    m_layout->setAlignment(alignment);
}

void CBaseTabBar::SetContentsMargins(int left, int top, int right, int bottom)
{
    m_layout->setContentsMargins(left, top, right, bottom);
}

void CBaseTabBar::SetMargin(int margin)
{
    m_layout->setContentsMargins(margin, margin, margin, margin);
}

void CBaseTabBar::SetSpacing(int spacing)
{
    m_layout->setSpacing(spacing);
}

QAbstractButton* CBaseTabBar::TabButton(int id) const
{
    return m_buttonGroup->button(id);
}

void CBaseTabBar::SelectTab(int id)
{
    // The id is stored even if no tab has it; the checked button then stays as it was.
    m_currentId = id;
    if (QAbstractButton* button = TabButton(id))
        button->setChecked(true);
}

void CBaseTabBar::OnTabClicked(int id)
{
    // Clicking tabs 1, 1, 2 from the initial -1 emits SwitchTab(1) and SwitchTab(2); the second
    // click on 1 ends here.
    if (id == m_currentId)
        return;
    // Stored before the signal, so that a receiver calling CurrentTab gets the new tab.
    m_currentId = id;
    Q_EMIT SwitchTab(id);
}

void CBaseTabBar::paintEvent(QPaintEvent* event)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    // Ended before the base class handler, as a widget takes only one active painter at a time.
    painter.end();
    QWidget::paintEvent(event);
}
