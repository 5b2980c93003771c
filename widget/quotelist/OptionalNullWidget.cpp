/*
 * Builds the placeholder page in code: a square button over a line of text, and a text button and
 * an image button in a row below. The constructor first creates the children, then wires the three
 * buttons to one slot, which passes every click on as the same signal.
 */
#include "OptionalNullWidget.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

OptionalNullWidget::OptionalNullWidget(QWidget* parent) : QWidget(parent)
{
    SetupUi();
    // Replaces the 400 x 300 set in SetupUi, so this call has to come after it.
    resize(1226, 660);
    setMouseTracking(true);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setCursor(Qt::PointingHandCursor);
    // The button members are null until SetupUi has run, so the connections come after it.
    for (QPushButton* button : {m_button, m_text, m_image})
        connect(button, &QPushButton::clicked, this, &OptionalNullWidget::pushbtnMsg);
}

void OptionalNullWidget::SetupUi()
{
    setObjectName(QStringLiteral("OptionalNullWidget"));
    resize(400, 300);
    setWindowTitle(QStringLiteral("Form"));

    m_button = new QPushButton(this);
    m_button->setObjectName(QStringLiteral("optionalbtn"));
    m_button->setFixedSize(54, 54);
    m_description = new QLabel(QStringLiteral("暂无股票,点击添加"), this);
    m_description->setObjectName(QStringLiteral("optionallabeldescriptation"));
    m_text = new QPushButton(QStringLiteral("看看分析师精选的股票"), this);
    m_text->setObjectName(QStringLiteral("optionallabeltext"));
    m_image = new QPushButton(this);
    m_image->setObjectName(QStringLiteral("optionallabelimage"));

    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    row->setContentsMargins(0, 0, 0, 0);
    row->setAlignment(Qt::AlignCenter);
    row->addWidget(m_text);
    row->addWidget(m_image);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addSpacing(100);
    column->addWidget(m_button, 0, Qt::AlignHCenter);
    column->addSpacing(10);
    column->addWidget(m_description, 0, Qt::AlignHCenter);
    column->addSpacing(100);
    column->addLayout(row);
    // The row has to be in the column already: setAlignment looks for it among the items added.
    column->setAlignment(row, Qt::AlignHCenter);
    column->addStretch();
}

void OptionalNullWidget::pushbtnMsg()
{
    emit JmpClick();
}
