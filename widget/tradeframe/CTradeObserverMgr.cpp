/*
 * Gives the process one access point to the trade observers and their panels. Each method passes
 * its arguments unchanged to m_registry, which holds the state and decides what happens.
 */
#include "CTradeObserverMgr.h"

#include "CBaseTradeObserver.h"

CTradeObserverMgr* CTradeObserverMgr::GetInstance()
{
    // Held by pointer so that no destructor runs at exit: an observer or panel that ends late can
    // still sign off here.
    static CTradeObserverMgr* const instance = new CTradeObserverMgr;
    return instance;
}

CTradeObserverMgr::CTradeObserverMgr() = default;

CBaseTradeObserver* CTradeObserverMgr::GetObserver(int type) const
{
    return m_registry.GetObserver(type);
}

void CTradeObserverMgr::SetObserver(int type, CBaseTradeObserver* observer)
{
    m_registry.SetObserver(type, observer);
}

void CTradeObserverMgr::ClearObserver(int type, CBaseTradeObserver* observer)
{
    m_registry.ClearObserver(type, observer);
}

void CTradeObserverMgr::RegisterPanel(int type, CUIInterface* panel)
{
    m_registry.RegisterPanel(type, panel);
}

void CTradeObserverMgr::UnregisterPanel(int type, CUIInterface* panel)
{
    m_registry.UnregisterPanel(type, panel);
}

void CTradeObserverMgr::Notify(int type)
{
    m_registry.NotifyPanels(type);
}
