#pragma once

#include "CNonCopyable.h"
#include "ObserverPanelRegistry.h"
#include "kestwidget_export.h"


class CBaseTradeObserver;
class CUIInterface;

// Where the order panels, the stop-profit/stop-loss panel and the position lists meet the
// trade observer of stop orders, and where that observer refreshes the panels attached to
// it. One entry, type 0; only the Saxo account builds an observer, so for the other
// account kinds the entry stays without one and every reader goes without.
//
// Neither observers nor panels are owned, and the registry never dereferences its
// observer. An observer sets itself in its constructor and clears itself in its
// destructor; while it is current, its end makes the one set before it that still lives
// current again. A panel adds itself when built and removes itself when destroyed (a panel
// that is a QObject leaves the set by itself when destroyed). GUI thread only.
class KESTWIDGET_EXPORT CTradeObserverMgr : public CNonCopyable
{
public:
    // Created on the first call with the single entry, type 0; never destroyed.
    static CTradeObserverMgr* GetInstance();

    // The current observer of the type, or null (also for a type without entry).
    CBaseTradeObserver* GetObserver(int type) const;
    // Makes the observer the current one of the type; a type without entry is ignored.
    void SetObserver(int type, CBaseTradeObserver* observer);
    // Forgets the ending observer. The end of a replaced observer leaves its successor in
    // place; the end of the current one makes the living one set before it current and
    // refreshes the panels from it.
    void ClearObserver(int type, CBaseTradeObserver* observer);

    // Adds the panel to the type's set (once); a type without entry is ignored.
    void RegisterPanel(int type, CUIInterface* panel);
    // Removes the panel from the type's set.
    void UnregisterPanel(int type, CUIInterface* panel);

    // Calls UpdateUI of every panel of the type, only while the type has an observer.
    void Notify(int type);
    void NotifyPanels(int type) { Notify(type); }

private:
    CTradeObserverMgr();
    ~CTradeObserverMgr() = default;

    ObserverPanelRegistry<CBaseTradeObserver> m_registry{0};
};
