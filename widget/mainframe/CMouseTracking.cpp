/*
 * Turns mouse tracking on by walking the widget tree, since Qt does not pass the flag down to
 * children; widgets added later need another call.
 */
#include "CMouseTracking.h"

#include <QWidget>

CMouseTracking::CMouseTracking() = default;

CMouseTracking* CMouseTracking::GetInstance()
{
    static CMouseTracking* const instance = new CMouseTracking;
    return instance;
}

void CMouseTracking::EnableMouseTracking(QWidget* widget)
{
    if (!widget)
        return;
    widget->setMouseTracking(true);
    for (QObject* child : widget->children()) {
        if (child->isWidgetType())
            EnableMouseTracking(static_cast<QWidget*>(child));
    }
}
