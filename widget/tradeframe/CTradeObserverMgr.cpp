#include "CTradeObserverMgr.h"

#include "CBaseTradeObserver.h"

CTradeObserverMgr* CTradeObserverMgr::GetInstance()
{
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

std::shared_ptr<CBaseTradeObserver> CTradeObserverMgr::ShareObserver(
    int type, const std::function<CBaseTradeObserver*()>& make)
{
    std::weak_ptr<CBaseTradeObserver>& shared = m_shared[type];
    if (std::shared_ptr<CBaseTradeObserver> living = shared.lock())
        return living;
    CBaseTradeObserver* made = make ? make() : nullptr;
    if (!made)
        return nullptr;
    // After the panels of the last host, which may still read it while they go.
    std::shared_ptr<CBaseTradeObserver> owner(made, [](CBaseTradeObserver* observer) { observer->deleteLater(); });
    shared = owner;
    return owner;
}
