/*
 * Builds a frameless dialog from three stacked parts, title, middle and status strip, and replaces
 * the missing system frame with its own dragging. A press inside the title arms m_drag, later
 * moves ask it for the window's place, and a release disarms it. The sure button and the title's
 * close button each reach a virtual slot, and both slots close the dialog unless a derived class
 * overrides them.
 */
#include "PopupWindow.h"

#include "PopupTitleWnd.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

PopupWindow::PopupWindow(QWidget* parent)
    : QDialog(parent)
    , m_midWidget(new QWidget(this))
    , m_statusWidget(new QWidget(this))
    , m_sureBtn(new QPushButton(QStringLiteral("确定"), m_statusWidget))
    , m_titleWnd(new PopupTitleWnd(this))
{
    // Keep the dialog type: a popup with a parent stays a window of its own.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint);
    m_titleWnd->setFixedHeight(30);

    m_statusWidget->setObjectName(QStringLiteral("statuswidget"));
    m_statusWidget->setFixedHeight(40);
    m_statusWidget->setAttribute(Qt::WA_StyledBackground);
    m_sureBtn->setObjectName(QStringLiteral("surebtn"));
    auto* statusLayout = new QHBoxLayout(m_statusWidget);
    statusLayout->setContentsMargins(0, 0, 0, 0);
    statusLayout->setSpacing(0);
    statusLayout->setAlignment(Qt::AlignCenter);
    statusLayout->addWidget(m_sureBtn);

    auto* mainLayout = new QVBoxLayout(this);
    mainLayout->setContentsMargins(2, 2, 2, 2);
    mainLayout->setSpacing(0);
    mainLayout->addWidget(m_titleWnd);
    mainLayout->addWidget(m_midWidget);
    mainLayout->addWidget(m_statusWidget);

    connect(m_sureBtn, &QPushButton::clicked, this, &PopupWindow::SltSureBtnClicked);
}

void PopupWindow::SetTitleWnd(const QString& text)
{
    m_titleWnd->SetTitleWnd(text);
    setWindowIcon(QIcon(QStringLiteral(":/skin/logo.png")));
    setWindowTitle(text);
}

QWidget* PopupWindow::getMidWidget() const
{
    return m_midWidget;
}

void PopupWindow::AddMidClientWidget(QWidget* widget)
{
    // Only the answer of getMidWidget changes; the first middle widget keeps its place in the
    // layout. Null is ignored.
    if (widget)
        m_midWidget = widget;
}

void PopupWindow::HideSureBtn()
{
    // The strip around the button keeps its 40 pixels; SetShowStatus(false) gives that room back
    // to the middle.
    m_sureBtn->hide();
}

void PopupWindow::SetShowStatus(bool show)
{
    m_statusWidget->setVisible(show);
}

void PopupWindow::SetWhiteTheme()
{
    m_titleWnd->SetTitleColorToWhite();
    // A sheet without a selector also applies to the child widgets, so the middle area and the
    // strip take the same colour.
    setStyleSheet(QStringLiteral("border:0px solid #EDEFF2; background-color: #EDEFF2"));
}

void PopupWindow::SltSureBtnClicked()
{
    // Closing a visible QDialog rejects it, so exec() returns Rejected here just as it does for
    // the close button.
    close();
}

void PopupWindow::CloseParent()
{
    close();
}

void PopupWindow::mousePressEvent(QMouseEvent* event)
{
    // The labels of the title pass their presses up to this window, with the position translated
    // to its coordinates, so the test against the title's geometry holds for them too.
    if (event->button() == Qt::LeftButton && m_titleWnd->geometry().contains(event->pos()))
        m_drag.Press(event->globalPos(), pos());
    QDialog::mousePressEvent(event);
}

void PopupWindow::mouseMoveEvent(QMouseEvent* event)
{
    // The threshold is 0 here, so the first pixel counts: pressed at (500, 300) with the window at
    // (400, 290), a cursor at (510, 305) moves the window to (410, 295).
    if (const auto target = m_drag.Move(event->globalPos()))
        move(*target);
    QDialog::mouseMoveEvent(event);
}

void PopupWindow::mouseReleaseEvent(QMouseEvent* event)
{
    m_drag.Release();
    QDialog::mouseReleaseEvent(event);
}
