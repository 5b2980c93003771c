#pragma once

#include <QApplication>
#include <QList>
#include <QWidget>

namespace WidgetTrade {

// The visible top-level windows of that object name.
inline QList<QWidget*> Visible(const QString& objectName)
{
    QList<QWidget*> found;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == objectName && widget->isVisible())
            found << widget;
    return found;
}

// The visible top-level windows of that class.
template <class Window>
QList<Window*> VisibleOf()
{
    QList<Window*> found;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<Window*>(widget); window && window->isVisible())
            found << window;
    return found;
}

} // namespace WidgetTrade
