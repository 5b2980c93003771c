#include "CTradeObserverMgr.h"

#include "CUIInterface.h"

#include <QObject>

#include <vector>

CTradeObserverMgr* CTradeObserverMgr::GetInstance()
{
    static CTradeObserverMgr* const instance = new CTradeObserverMgr;
    return instance;
}

CTradeObserverMgr::CTradeObserverMgr()
{
    m_entries.emplace(0, Entry());
}

CBaseTradeObserver* CTradeObserverMgr::GetObserver(int type) const
{
    const auto found = m_entries.find(type);
    return found == m_entries.end() ? nullptr : found->second.observer;
}

void CTradeObserverMgr::SetObserver(int type, CBaseTradeObserver* observer)
{
    const auto found = m_entries.find(type);
    if (found != m_entries.end())
        found->second.observer = observer;
}

void CTradeObserverMgr::ClearObserver(int type, CBaseTradeObserver* observer)
{
    const auto found = m_entries.find(type);
    if (found != m_entries.end() && found->second.observer == observer)
        found->second.observer = nullptr;
}

void CTradeObserverMgr::RegisterPanel(int type, CUIInterface* panel)
{
    const auto found = m_entries.find(type);
    if (found == m_entries.end() || !panel || !found->second.panels.insert(panel).second)
        return;
    // A panel that forgets to remove itself must still never be called once destroyed.
    if (auto* object = dynamic_cast<QObject*>(panel))
        QObject::connect(object, &QObject::destroyed, [this, panel] { ForgetPanel(panel); });
}

void CTradeObserverMgr::UnregisterPanel(int type, CUIInterface* panel)
{
    const auto found = m_entries.find(type);
    if (found != m_entries.end())
        found->second.panels.erase(panel);
}

void CTradeObserverMgr::Notify(int type)
{
    const auto found = m_entries.find(type);
    if (found == m_entries.end() || !found->second.observer)
        return;
    // A panel's refresh may add or remove panels (or destroy one): call only those still
    // registered when their turn comes.
    const std::vector<CUIInterface*> panels(found->second.panels.begin(), found->second.panels.end());
    for (CUIInterface* panel : panels) {
        const Entry& entry = m_entries.at(type);
        if (entry.observer && entry.panels.count(panel))
            panel->UpdateUI();
    }
}

void CTradeObserverMgr::ForgetPanel(CUIInterface* panel)
{
    for (auto& item : m_entries)
        item.second.panels.erase(panel);
}
