#pragma once

#include "CBaseAccountObserver.h"
#include "CNonCopyable.h"
#include "ObserverPanelRegistry.h"
#include "kestwidget_export.h"

class CUIInterface;

// Where the account panels meet the account observer of their account kind (0 … 3), so
// that one NotifyPanels refreshes every panel showing that kind's payload. Neither
// observers nor panels are owned. Observers set themselves when built and leave when
// destroyed; the end of the current one hands its panels to the one set before it that
// still lives. Panels register when built and unregister when destroyed. Kinds outside 0 … 3 have no entry: every call for them does nothing. GUI
// thread only.
class KESTWIDGET_EXPORT CAccountObserverCenter : public CNonCopyable
{
public:
    // Created on the first call; never destroyed.
    static CAccountObserverCenter* GetInstance();

    void RegisterPanel(int kind, CUIInterface* panel);
    void UnregisterPanel(int kind, CUIInterface* panel);

    void SetObserver(int kind, CBaseAccountObserver* observer);
    // Forgets the ending observer; when it was current, the one set before it takes over.
    void ClearObserver(int kind, CBaseAccountObserver* observer);
    CBaseAccountObserver* GetObserver(int kind) const;
    // The kind's payload as that record; null without an observer or while the observer
    // holds another record.
    template <class T>
    const T* PayloadOf(int kind) const
    {
        const CBaseAccountObserver* observer = GetObserver(kind);
        return observer ? observer->PayloadAs<T>() : nullptr;
    }

    // Refreshes the kind's panels, only while the kind has an observer; in no set order.
    void NotifyPanels(int kind);

private:
    CAccountObserverCenter();
    ~CAccountObserverCenter() = default;

    ObserverPanelRegistry<CBaseAccountObserver> m_registry{0, 1, 2, 3};
};
