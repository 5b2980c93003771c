/*
 * Stacks a header button over a content widget and links the two, so that the header's checked
 * state shows or hides the content. Rows are not made here: callers add them through the item
 * layout, and the four setters pass their texts on to the header.
 */
#include "MarketBarItemGroup.h"

#include "MaketBarGroupButton.h"

#include <QVBoxLayout>

MarketBarItemGroup::MarketBarItemGroup(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    m_header = new MaketBarGroupButton(this);
    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("group_content"));
    layout->addWidget(m_header);
    layout->addWidget(m_content);
    m_header->setChecked(true);

    m_itemLayout = new QVBoxLayout(m_content);
    m_itemLayout->setContentsMargins(0, 0, 0, 0);
    m_itemLayout->setSpacing(1);
    connect(m_header, &QPushButton::toggled, m_content, &QWidget::setVisible);
    // A button emits toggled before clicked, so receivers of sig_showItem find the content already
    // shown or hidden.
    connect(m_header, &QPushButton::clicked, this, &MarketBarItemGroup::sig_showItem);
}

void MarketBarItemGroup::setName(const QString& name)
{
    m_header->setName(name);
}

void MarketBarItemGroup::setIcon(const QString& market)
{
    m_header->setIcon(market);
}

void MarketBarItemGroup::setInfo(const QString& status)
{
    m_header->setInfo(status);
}

void MarketBarItemGroup::setTime(const QString& time)
{
    m_header->setTime(time);
}

bool MarketBarItemGroup::isExpanded() const
{
    return m_header->isChecked();
}

QRect MarketBarItemGroup::contentRect() const
{
    return QRect(pos() + m_content->pos(), m_content->size());
}
