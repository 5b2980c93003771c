/*
 * Lays out a title strip with icon and text on the left and the close button at the right edge.
 * The button is tied to its parent only through the slot name CloseParent(), so the strip needs no
 * knowledge of the parent's class.
 */
#include "PopupTitleWnd.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVariant>
#include <QStyleOption>

PopupTitleWnd::PopupTitleWnd(QWidget* parent)
    : QWidget(parent)
    , m_icon(new QLabel(this))
    , m_title(new QLabel(this))
    , m_close(new QPushButton(this))
{
    m_icon->setObjectName(QStringLiteral("iconlabel"));
    m_title->setObjectName(QStringLiteral("titlelable"));
    m_close->setObjectName(QStringLiteral("closebtn"));
    m_close->setProperty("systemMode", QStringLiteral("WIN"));
    m_close->setFocusPolicy(Qt::NoFocus);
    // Inside a dialog a push button is auto-default, and Return could then press it and close the
    // window.
    m_close->setAutoDefault(false);

    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(8, 0, 0, 0);
    layout->addWidget(m_icon);
    layout->addSpacing(5);
    layout->addWidget(m_title);
    layout->addStretch();
    layout->addWidget(m_close);

    // Any parent with a CloseParent() slot, PopupWindow or not, is closed by the button;
    // the connection by name reaches a derived class's override.
    if (parent && parent->metaObject()->indexOfSlot("CloseParent()") >= 0)
        connect(m_close, SIGNAL(clicked()), parent, SLOT(CloseParent()));
}

void PopupTitleWnd::SetTitleWnd(const QString& text)
{
    m_title->setText(text);
}

void PopupTitleWnd::SetTitleColorToWhite()
{
    setStyleSheet(QStringLiteral("background-color: #EDEFF2"));
    m_title->setStyleSheet(
        QStringLiteral("font-family: '宋体';font-size:12px;font-weight :400 ; color:#0D0E14;"));
}

void PopupTitleWnd::paintEvent(QPaintEvent* event)
{
    // A plain QWidget subclass does not draw its style sheet background by itself; drawing
    // PE_Widget makes the colour from SetTitleColorToWhite visible.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    QWidget::paintEvent(event);
}
