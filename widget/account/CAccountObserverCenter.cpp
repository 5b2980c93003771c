/*
 * Gives the process one shared registry of the panels and the observer of each account kind. The
 * methods only forward to m_registry, so its rules decide how a repeated or unknown entry is
 * handled.
 */
#include "CAccountObserverCenter.h"

CAccountObserverCenter* CAccountObserverCenter::GetInstance()
{
    // Never deleted, so panels and observers destroyed late in shutdown can still reach it.
    static CAccountObserverCenter* const instance = new CAccountObserverCenter;
    return instance;
}

CAccountObserverCenter::CAccountObserverCenter() = default;

void CAccountObserverCenter::RegisterPanel(int kind, CUIInterface* panel)
{
    m_registry.RegisterPanel(kind, panel);
}

void CAccountObserverCenter::UnregisterPanel(int kind, CUIInterface* panel)
{
    m_registry.UnregisterPanel(kind, panel);
}

void CAccountObserverCenter::SetObserver(int kind, CBaseAccountObserver* observer)
{
    m_registry.SetObserver(kind, observer);
}

void CAccountObserverCenter::ClearObserver(int kind, CBaseAccountObserver* observer)
{
    m_registry.ClearObserver(kind, observer);
}

CBaseAccountObserver* CAccountObserverCenter::GetObserver(int kind) const
{
    return m_registry.GetObserver(kind);
}

void CAccountObserverCenter::NotifyPanels(int kind)
{
    m_registry.NotifyPanels(kind);
}
