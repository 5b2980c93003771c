/*
 * Shows a picture as a frameless window that takes the picture's size. Mouse events go to a drag
 * helper built with Qt's start-drag distance, and the window moves to the positions it returns.
 */
#include "BaseWidget.h"

#include <QApplication>
#include <QDebug>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>

BaseWidget::BaseWidget()
    : QWidget(nullptr)
    , m_drag(QApplication::startDragDistance())
{
    setWindowOpacity(1.0);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setStyleSheet(QStringLiteral("background-color: gray"));
}

bool BaseWidget::SetBackgroundImg(const char* path)
{
    if (!path)
        return false;
    const QString file = QString::fromUtf8(path);
    // Loaded into a local first, so that a failed load leaves m_background and the window size
    // untouched.
    QPixmap picture;
    if (!picture.load(file)) {
        qWarning() << "BaseWidget: cannot read the background picture" << file;
        return false;
    }
    m_background = picture;
    resize(m_background.size());
    // A new picture of the same size causes no resize, so the repaint is asked for explicitly.
    update();
    return true;
}

bool BaseWidget::setLogo(const char* path)
{
    if (!path)
        return false;
    const QString file = QString::fromUtf8(path);
    QPixmap picture;
    if (!picture.load(file)) {
        qWarning() << "BaseWidget: cannot read the logo" << file;
        return false;
    }
    setWindowIcon(QIcon(picture));
    return true;
}

void BaseWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Until a picture is set the pixmap is null and nothing is drawn.
    painter.drawPixmap(0, 0, m_background);
}

void BaseWidget::mousePressEvent(QMouseEvent* event)
{
    m_drag.Press(event->globalPos(), pos());
    QWidget::mousePressEvent(event);
}

void BaseWidget::mouseMoveEvent(QMouseEvent* event)
{
    // With mouse tracking on, moves also arrive while no button is held; those must not move the
    // window.
    if (event->buttons() != Qt::NoButton) {
        if (const auto target = m_drag.Move(event->globalPos()))
            move(*target);
    }
    QWidget::mouseMoveEvent(event);
}

void BaseWidget::mouseReleaseEvent(QMouseEvent*)
{
    m_drag.Release();
}
