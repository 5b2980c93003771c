#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>

namespace WidgetTest {

// Counts the paint events of a widget, and with `Children` also those of the children it
// has when the counter is made.
class PaintCounter : public QObject
{
public:
    enum Scope { WidgetOnly, Children };

    explicit PaintCounter(QWidget* widget, Scope scope = WidgetOnly)
    {
        widget->installEventFilter(this);
        if (scope == Children)
            for (QWidget* child : widget->findChildren<QWidget*>())
                child->installEventFilter(this);
    }

    // Runs what is pending, one generation of posted events at a time, until a generation
    // paints nothing: the paints that a show or a change set off have ended. False when
    // every generation paints again (a widget that keeps scheduling paints of its own).
    bool Settle(int generations = 50)
    {
        for (int i = 0; i < generations; ++i) {
            const int before = paints;
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
            if (paints == before)
                return true;
        }
        return false;
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }

    int paints = 0;
};

} // namespace WidgetTest
