/*
 * Builds a title strip above a client area in one vertical layout and lets the user move the
 * window by that strip. A left press inside the strip gives m_drag the cursor and window
 * positions, mouse moves then ask it for a target position, and a release ends the drag. The mouse
 * handlers pass the event on to QDialog afterwards. The title height is shared state: it fixes the
 * strip's height and enters the size that SetClientSize computes.
 */
#include "CPopupBase.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyleOption>
#include <QVBoxLayout>

CPopupBase::CPopupBase(QWidget* parent)
    : QDialog(parent)
    , m_titleWidget(new QWidget(this))
    , m_closeBtn(new QPushButton(m_titleWidget))
    , m_title(new QLabel(QStringLiteral("Kest港美股"), m_titleWidget))
    , m_mainLayout(new QVBoxLayout(this))
    , m_titleLayout(new QHBoxLayout(m_titleWidget))
    , m_clientLayout(new QHBoxLayout)
{
    // Keep the dialog type: a popup with a parent stays a window of its own.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);

    m_titleWidget->setObjectName(QStringLiteral("title_widget"));
    m_titleWidget->setFixedHeight(m_titleHeight);
    // Without this attribute a plain QWidget would not draw a background set by a style sheet.
    m_titleWidget->setAttribute(Qt::WA_StyledBackground);
    m_closeBtn->setObjectName(QStringLiteral("close"));
    m_closeBtn->setFocusPolicy(Qt::NoFocus);
    // Push buttons in a QDialog are auto-default unless told otherwise, so Return could press the
    // close button.
    m_closeBtn->setAutoDefault(false);
    m_title->setObjectName(QStringLiteral("title"));
    auto* logo = new QLabel(m_titleWidget);
    logo->setObjectName(QStringLiteral("logo"));

    m_titleLayout->setContentsMargins(0, 0, 0, 0);
    m_titleLayout->setSpacing(0);
    m_titleLayout->setAlignment(Qt::AlignLeft);
    m_titleLayout->addSpacing(5);
    m_titleLayout->addWidget(logo);
    m_titleLayout->addSpacing(4);
    m_titleLayout->addWidget(m_title);
    m_titleLayout->addStretch();
    m_titleLayout->addWidget(m_closeBtn, 0, Qt::AlignRight);
    m_titleLayout->addSpacing(2);

    m_clientLayout->setContentsMargins(0, 0, 0, 0);
    m_clientLayout->setSpacing(0);
    m_mainLayout->setAlignment(Qt::AlignTop);
    m_mainLayout->setContentsMargins(0, 0, 0, 0);
    m_mainLayout->setSpacing(0);
    m_mainLayout->addWidget(m_titleWidget);
    // m_clientLayout was made without a parent; adding it here gives it to m_mainLayout, and
    // widgets put into it later become children of the dialog.
    m_mainLayout->addLayout(m_clientLayout);

    setStyleSheet(QStringLiteral("QDialog#main{background-color:#1D2228;}"));
    setObjectName(QStringLiteral("main"));
    connect(m_closeBtn, &QPushButton::clicked, this, &QDialog::close);
}

void CPopupBase::SetTitle(const QString& text)
{
    m_title->setText(text);
}

void CPopupBase::SetCentralWidget(QWidget* widget)
{
    if (widget)
        m_clientLayout->addWidget(widget);
}

void CPopupBase::SetClientSize(int w, int h)
{
    resize(w, h - m_titleHeight);
}

void CPopupBase::SetTitleHeight(int height)
{
    if (height < 0)
        return;
    // SetClientSize reads this value at the moment it is called, so a new title height has to be
    // set before the size.
    m_titleHeight = height;
    m_titleWidget->setFixedHeight(height);
}

void CPopupBase::paintEvent(QPaintEvent* event)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    QDialog::paintEvent(event);
}

void CPopupBase::mousePressEvent(QMouseEvent* event)
{
    // The strip's geometry and event->pos() are both in the dialog's coordinates, so they can be
    // compared directly.
    if (event->button() == Qt::LeftButton && m_titleWidget->geometry().contains(event->pos()))
        m_drag.Press(event->globalPos(), pos());
    QDialog::mousePressEvent(event);
}

void CPopupBase::mouseMoveEvent(QMouseEvent* event)
{
    // Move yields a target to dereference or nothing, in which case the window stays where it is.
    if (const auto target = m_drag.Move(event->globalPos()))
        move(*target);
    QDialog::mouseMoveEvent(event);
}

void CPopupBase::mouseReleaseEvent(QMouseEvent* event)
{
    m_drag.Release();
    QDialog::mouseReleaseEvent(event);
}
