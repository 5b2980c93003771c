#pragma once

#include "CUIInterface.h"

#include <QMap>

// The part of a page's quote data handler that knows the page's widgets: a registry from
// widget id (the handler's enumeration E) to the widget's refresh hook. The handler writes
// rows into these widgets and names the one to repaint; it never owns them.
template <typename E>
class CBaseDataHandler
{
public:
    virtual ~CBaseDataHandler() = default;

    // Connects the shared request object's quote signals; a second call does nothing.
    virtual void ConnectQuoteSignals() {}
    virtual void DisconnectQuoteSignals() {}

    void RegisterWidget(int id, CUIInterface* widget) { m_widgets.insert(id, widget); }
    CUIInterface* Widget(int id) const { return m_widgets.value(id, nullptr); }

protected:
    QMap<int, CUIInterface*> m_widgets;
};
