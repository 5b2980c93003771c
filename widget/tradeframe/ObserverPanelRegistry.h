#pragma once

#include "CUIInterface.h"

#include <QObject>

#include <algorithm>
#include <initializer_list>
#include <map>
#include <set>
#include <vector>

// Per key the current observer and the panels that show its data, neither owned; the
// shape of the trade and the account observer registries. Keys are fixed at construction;
// calls for any other key do nothing. The registry never dereferences an observer, and it
// must outlive the panels (the registries using it are never destroyed). GUI thread only.
//
// The observers set for a key and not yet cleared are kept in the order they were set: the
// last one is current, and when it ends the one before it takes over, so that the panels
// never go quiet while an observer of their key lives.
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
        return found == m_entries.end() || found->second.observers.empty() ? nullptr
                                                                           : found->second.observers.back();
    }

    // Makes the observer the key's current one (null changes nothing).
    void SetObserver(int key, Observer* observer)
    {
        const auto found = m_entries.find(key);
        if (found == m_entries.end() || !observer)
            return;
        std::vector<Observer*>& observers = found->second.observers;
        observers.erase(std::remove(observers.begin(), observers.end(), observer), observers.end());
        observers.push_back(observer);
    }

    // Forgets the observer, which is ending. The end of a replaced observer leaves its
    // successor in place; the end of the current one makes the one set before it current,
    // and its panels are refreshed from that one.
    void ClearObserver(int key, Observer* observer)
    {
        const auto found = m_entries.find(key);
        if (found == m_entries.end() || !observer)
            return;
        std::vector<Observer*>& observers = found->second.observers;
        const bool wasCurrent = !observers.empty() && observers.back() == observer;
        observers.erase(std::remove(observers.begin(), observers.end(), observer), observers.end());
        if (wasCurrent && !observers.empty())
            NotifyPanels(key);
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
        if (found == m_entries.end() || found->second.observers.empty())
            return;
        // A panel's refresh may add or remove panels (or destroy one): call only those
        // still registered when their turn comes.
        const std::vector<CUIInterface*> panels(found->second.panels.begin(), found->second.panels.end());
        for (CUIInterface* panel : panels) {
            const Entry& entry = m_entries.at(key);
            if (!entry.observers.empty() && entry.panels.count(panel))
                panel->UpdateUI();
        }
    }

private:
    struct Entry
    {
        std::vector<Observer*> observers; // the current one last
        std::set<CUIInterface*> panels;
    };

    void ForgetPanel(CUIInterface* panel)
    {
        for (auto& item : m_entries)
            item.second.panels.erase(panel);
    }

    std::map<int, Entry> m_entries;
};
