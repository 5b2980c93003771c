#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <ostream>

// Readable values in failure messages.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QPoint& point, std::ostream* os)
{
    *os << '(' << point.x() << ", " << point.y() << ')';
}

inline void PrintTo(const QSize& size, std::ostream* os)
{
    *os << size.width() << 'x' << size.height();
}

namespace PluginTest {

// "text|objectName" of the buttons below the widget that are shown, left to right.
inline QStringList VisibleButtons(const QWidget* container)
{
    QList<QPushButton*> buttons = container->findChildren<QPushButton*>();
    buttons.erase(std::remove_if(buttons.begin(), buttons.end(),
                                 [&](QPushButton* b) { return !b->isVisibleTo(container->window()); }),
                  buttons.end());
    std::sort(buttons.begin(), buttons.end(), [](QPushButton* a, QPushButton* b) {
        return a->mapToGlobal(QPoint()).x() < b->mapToGlobal(QPoint()).x();
    });
    QStringList described;
    for (const QPushButton* button : buttons)
        described << button->text() + QLatin1Char('|') + button->objectName();
    return described;
}

// Sends a mouse event at a global position to the widget, as the platform would:
// an ignored event travels on to the parents.
inline void SendMouse(QWidget* receiver, QEvent::Type type, const QPoint& global, Qt::MouseButton button,
                      Qt::MouseButtons held)
{
    QMouseEvent event(type, receiver->mapFromGlobal(global), global, button, held, Qt::NoModifier);
    QApplication::sendEvent(receiver, &event);
}

// Presses at a point of `at` (its own coordinates), moves the cursor by each step in
// turn (sent to the window, as a grabbed mouse does) and releases.
inline void Drag(QWidget* at, const QPoint& local, const QList<QPoint>& steps,
                 Qt::MouseButton button = Qt::LeftButton)
{
    QWidget* window = at->window();
    QPoint cursor = at->mapToGlobal(local);
    SendMouse(at, QEvent::MouseButtonPress, cursor, button, button);
    for (const QPoint& step : steps) {
        cursor += step;
        SendMouse(window, QEvent::MouseMove, cursor, Qt::NoButton, button);
    }
    SendMouse(window, QEvent::MouseButtonRelease, cursor, button, Qt::NoButton);
}

} // namespace PluginTest
