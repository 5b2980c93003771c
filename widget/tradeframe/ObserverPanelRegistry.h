#pragma once

#include "CUIInterface.h"

#include <QObject>

#include <initializer_list>
#include <map>
#include <set>
#include <vector>

// Per key the current observer and the panels that show its data, neither owned; the
// shape of the trade and the account observer registries. Keys are fixed at construction;
// calls for any other key do nothing. The registry never dereferences an observer, and it
// must outlive the panels (the registries using it are never destroyed). GUI thread only.
template <class Observer>
class ObserverPanelRegistry
{
public:
    explicit ObserverPanelRegistry(std::initializer_list<int> keys)
    {
        for (const int key : keys)
            m_entries.emplace(key, Entry());
    }
    ObserverPanelRegistry(const ObserverPanelRegistry&) = delete;
    ObserverPanelRegistry& operator=(const ObserverPanelRegistry&) = delete;

    Observer* GetObserver(int key) const
    {
        const auto found = m_entries.find(key);
        return found == m_entries.end() ? nullptr : found->second.observer;
    }

    void SetObserver(int key, Observer* observer)
    {
        const auto found = m_entries.find(key);
        if (found != m_entries.end())
            found->second.observer = observer;
    }

    // Clears the key's observer only while it is this one, so that the end of a replaced
    // observer leaves its successor in place.
    void ClearObserver(int key, Observer* observer)
    {
        const auto found = m_entries.find(key);
        if (found != m_entries.end() && found->second.observer == observer)
            found->second.observer = nullptr;
    }

    // Adds the panel once.
    void RegisterPanel(int key, CUIInterface* panel)
    {
        const auto found = m_entries.find(key);
        if (found == m_entries.end() || !panel || !found->second.panels.insert(panel).second)
            return;
        // A panel that forgets to remove itself must still never be called once destroyed.
        if (auto* object = dynamic_cast<QObject*>(panel))
            QObject::connect(object, &QObject::destroyed, [this, panel] { ForgetPanel(panel); });
    }

    void UnregisterPanel(int key, CUIInterface* panel)
    {
        const auto found = m_entries.find(key);
        if (found != m_entries.end())
            found->second.panels.erase(panel);
    }

    // Calls UpdateUI of every panel of the key, only while the key has an observer.
    void NotifyPanels(int key)
    {
        const auto found = m_entries.find(key);
        if (found == m_entries.end() || !found->second.observer)
            return;
        // A panel's refresh may add or remove panels (or destroy one): call only those
        // still registered when their turn comes.
        const std::vector<CUIInterface*> panels(found->second.panels.begin(), found->second.panels.end());
        for (CUIInterface* panel : panels) {
            const Entry& entry = m_entries.at(key);
            if (entry.observer && entry.panels.count(panel))
                panel->UpdateUI();
        }
    }

private:
    struct Entry
    {
        Observer* observer = nullptr;
        std::set<CUIInterface*> panels;
    };

    void ForgetPanel(CUIInterface* panel)
    {
        for (auto& item : m_entries)
            item.second.panels.erase(panel);
    }

    std::map<int, Entry> m_entries;
};
