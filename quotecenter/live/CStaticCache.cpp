/*
 * Keeps a set of request objects per instrument and reports when a key appears or vanishes, so a
 * caller can act once per instrument instead of once per object. Both removal paths erase a set as
 * soon as it is empty.
 */
#include "CStaticCache.h"

bool CStaticCache::Contains(const Key& key, CRequestObj* object) const
{
    const auto it = m_sets.find(key);
    return it != m_sets.end() && it->second.count(object) != 0;
}

bool CStaticCache::Add(const Key& key, CRequestObj* object, bool* added)
{
    // Leaves an existing set alone. A key's first object gives created and inserted true, a second
    // object false and true, a repeated object false and false.
    const auto [it, created] = m_sets.try_emplace(key);
    const bool inserted = it->second.insert(object).second;
    if (added)
        *added = inserted;
    return created;
}

bool CStaticCache::Remove(const Key& key, CRequestObj* object, bool* emptied)
{
    *emptied = false;
    const auto it = m_sets.find(key);
    if (it == m_sets.end() || it->second.erase(object) == 0)
        return false;
    if (it->second.empty()) {
        m_sets.erase(it);
        *emptied = true;
    }
    return true;
}

const CStaticCache::Objects* CStaticCache::Find(const Key& key) const
{
    const auto it = m_sets.find(key);
    return it == m_sets.end() ? nullptr : &it->second;
}

std::set<CStaticCache::Key> CStaticCache::RemoveEverywhere(CRequestObj* object)
{
    std::set<Key> emptied;
    for (auto it = m_sets.begin(); it != m_sets.end();) {
        if (it->second.erase(object) != 0 && it->second.empty()) {
            // Copied before the erase, which destroys the node holding the key.
            emptied.insert(it->first);
            it = m_sets.erase(it);
        } else {
            ++it;
        }
    }
    return emptied;
}
