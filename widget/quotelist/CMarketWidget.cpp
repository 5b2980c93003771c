/*
 * A page widget with a gapless horizontal layout that draws PE_Widget itself, because a QWidget
 * subclass does not show style sheet backgrounds unless its paintEvent does so.
 */
#include "CMarketWidget.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QStyleOption>

CMarketWidget::CMarketWidget(QWidget* parent)
    : QWidget(parent)
    , m_layout(new QHBoxLayout(this))
{
    m_layout->setSpacing(0);
    m_layout->setContentsMargins(0, 0, 0, 0);
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowSystemMenuHint);
}

void CMarketWidget::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
