#pragma once

#include "kestwidget_export.h"

#include <QSet>

#include <map>

class QEvent;
class QObject;
class QWidget;

// Makes chosen widgets show their tooltip at once, following the cursor, instead of
// after the platform's delay. One entry per main-window kind (0 the quote main window,
// 1 the trade main window): the window of that kind is the event filter of every widget
// registered under its id, and hands their events back to OnMouseMove.
//
// A widget may register before its window exists; it joins the window once the window
// is there. A destroyed widget leaves its entry. GUI thread only.
class KESTWIDGET_EXPORT CToolTipCenter
{
public:
    // Created once, on the first call, with the entries 0 and 1.
    static CToolTipCenter* GetInstance();

    CToolTipCenter(const CToolTipCenter&) = delete;
    CToolTipCenter& operator=(const CToolTipCenter&) = delete;

    // Watches the widget under the id's window; an id without an entry, or a null
    // widget, is ignored.
    void RegisterWidget(int windowId, QWidget* widget);

    // Shows the tooltip of a watched widget at the cursor on a mouse move; every other
    // event is left alone.
    void OnMouseMove(int windowId, QObject* watched, QEvent* event);

    // The frameless window base's bookkeeping: a window of an id with an entry becomes
    // the filter of the id's widgets on construction, and leaves on destruction (only
    // if it still is the entry's window).
    void SetOwner(int windowId, QWidget* owner);
    void ReleaseOwner(int windowId, QWidget* owner);

private:
    struct Entry
    {
        QWidget* owner = nullptr;
        QSet<QWidget*> watched;
    };

    CToolTipCenter();
    static CToolTipCenter* CreateInstance();

    std::map<int, Entry> m_entries;
};
