#pragma once

#include "kestwidget_export.h"

class QWidget;

// Switches mouse tracking on for a widget tree, so that everything placed in a window's
// areas passes mouse moves without a pressed button on to the window (edge cursors,
// instant tooltips).
class KESTWIDGET_EXPORT CMouseTracking
{
public:
    CMouseTracking();

    // Created once, on the first call.
    static CMouseTracking* GetInstance();

    // The widget and, recursively, each child that is a widget; children that are not
    // widgets (layouts, timers) are skipped. A null widget is ignored.
    void EnableMouseTracking(QWidget* widget);
};
