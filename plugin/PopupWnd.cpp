#include "PopupWnd.h"

#include <QApplication>
#include <QMouseEvent>

PopupWnd::PopupWnd(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , m_drag(QApplication::startDragDistance())
{
    setWindowOpacity(1.0);
    // Keep the dialog type: a popup with a parent stays a window of its own.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint);
}

void PopupWnd::mousePressEvent(QMouseEvent* event)
{
    m_drag.Press(event->globalPos(), pos());
    QDialog::mousePressEvent(event);
}

void PopupWnd::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() != Qt::NoButton) {
        if (const auto target = m_drag.Move(event->globalPos()))
            move(*target);
    }
    QDialog::mouseMoveEvent(event);
}

void PopupWnd::mouseReleaseEvent(QMouseEvent*)
{
    m_drag.Release();
}
