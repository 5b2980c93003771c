/*
 * Keeps the selection in one place, the radio button's checked state. A press on the row, a click
 * on the button and SetSelected all change that state; its toggled signal then runs OnToggled,
 * which updates the style property, locks or unlocks the button and reports the change. The row
 * does not deselect others: whoever receives SigSelected has to do that.
 */
#include "CAccountItem.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QVBoxLayout>

namespace {

// A style sheet does not re-evaluate selectors on a dynamic property when it changes; removing and
// applying the style again forces that.
void Repolish(QWidget* widget)
{
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

} // namespace

CAccountItem::CAccountItem(int broker, QWidget* parent)
    : QWidget(parent)
    , m_horizontalLayout(new QHBoxLayout(this))
    , m_brokerLbe(new QLabel(this))
    , m_verLayout(new QVBoxLayout)
    , m_chnLbe(new QLabel(this))
    , m_engLbe(new QLabel(this))
    , m_radioBtn(new QRadioButton(this))
    , m_broker(broker)
{
    resize(400, 300);
    m_horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    m_brokerLbe->setObjectName(QStringLiteral("brokerLbe"));
    m_verLayout->setObjectName(QStringLiteral("verLayout"));
    m_chnLbe->setObjectName(QStringLiteral("chnLbe"));
    m_engLbe->setObjectName(QStringLiteral("engLbe"));
    m_radioBtn->setObjectName(QStringLiteral("radioBtn"));
    // The login reply's texts, never markup.
    for (QLabel* label : {m_brokerLbe, m_chnLbe, m_engLbe})
        label->setTextFormat(Qt::PlainText);
    // Rows are exclusive through the overlay, not through a shared parent.
    m_radioBtn->setAutoExclusive(false);
    m_radioBtn->setLayoutDirection(Qt::LeftToRight);

    m_horizontalLayout->setSpacing(0);
    m_horizontalLayout->setContentsMargins(0, 0, 20, 0);
    m_horizontalLayout->addWidget(m_brokerLbe, 0, Qt::AlignCenter);
    m_verLayout->setSpacing(10);
    m_verLayout->addWidget(m_chnLbe);
    m_verLayout->addWidget(m_engLbe);
    m_horizontalLayout->addLayout(m_verLayout);
    m_horizontalLayout->addWidget(m_radioBtn);

    // Set before the first polish, so a selector on the unselected state matches from the start.
    setProperty("_selected", false);
    Repolish(this);
    connect(m_radioBtn, &QRadioButton::toggled, this, &CAccountItem::OnToggled);
}

void CAccountItem::SetTexts(const QString& broker, const QString& accountType, const QString& accountNumber)
{
    m_brokerLbe->setText(broker);
    m_chnLbe->setText(accountType);
    m_engLbe->setText(accountNumber);
}

void CAccountItem::SetSelected(bool selected)
{
    // Setting the state it already has emits nothing. A real change emits SigSelected even when
    // made from code, so a receiver also hears about the rows it deselects.
    m_radioBtn->setChecked(selected);
}

bool CAccountItem::IsSelected() const
{
    return m_radioBtn->isChecked();
}

void CAccountItem::OnToggled(bool on)
{
    setProperty("_selected", on);
    // A selected row is left only by selecting another one.
    m_radioBtn->setEnabled(!on);
    Repolish(this);
    // Selectors may style the labels and the button through the row's property, so they need the
    // refresh too.
    for (QWidget* child : findChildren<QWidget*>())
        Repolish(child);
    emit SigSelected(on, m_broker);
}

void CAccountItem::mousePressEvent(QMouseEvent* event)
{
    // Any mouse button selects, on the press rather than the release; on a selected row this
    // changes nothing.
    m_radioBtn->setChecked(true);
    QWidget::mousePressEvent(event);
}

// A QWidget subclass must draw PE_Widget itself, or its style sheet background and border do not
// appear.
void CAccountItem::paintEvent(QPaintEvent* event)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    QWidget::paintEvent(event);
}
