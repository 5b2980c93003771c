#pragma once

#include "kestquotecenter_export.h"

#include <QHash>
#include <QString>

#include <set>
#include <unordered_map>
#include <utility>

class CRequestObj;

// The registry of one quote kind: which request objects want which instrument. Keys are
// (exchange, code); a key exists exactly while its set holds at least one object. The
// registry does not own the objects.
class KESTQUOTECENTER_EXPORT CStaticCache
{
public:
    using Key = std::pair<QString, QString>;
    using Objects = std::set<CRequestObj*>;

    bool Contains(const Key& key) const { return m_sets.find(key) != m_sets.end(); }
    bool Contains(const Key& key, CRequestObj* object) const;
    // Adds the object under the key; true when the key was made by this call.
    bool Add(const Key& key, CRequestObj* object, bool* added = nullptr);
    // Removes the object from the key's set; true when it was there. *emptied tells whether
    // the key went with it.
    bool Remove(const Key& key, CRequestObj* object, bool* emptied);
    // The key's set, or null.
    const Objects* Find(const Key& key) const;
    // Removes the object from every set; returns the keys that were left empty (and erased).
    std::set<Key> RemoveEverywhere(CRequestObj* object);
    void Clear() { m_sets.clear(); }
    bool IsEmpty() const { return m_sets.empty(); }

private:
    struct KeyHash
    {
        std::size_t operator()(const Key& key) const { return qHash(key.first, qHash(key.second)); }
    };
    // Looked up on every push; the order of the keys matters nowhere.
    std::unordered_map<Key, Objects, KeyHash> m_sets;
};
