#pragma once

#include "VornQtDataModuleResponseQuoteBase.h"
#include "VornQtQuoteDataCenterSubscriptionKey.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>

// The live subscriptions: per key its use count, the arguments it was sent with, the request
// id it carries at the server and its cached answer. Pure bookkeeping; it sends nothing.
// Entries handed out stay valid until their key is released for the last time.
class VornQtQuoteDataCenterSubscriptions
{
public:
    using Key = VornQtQuoteDataCenterSubscriptionKey;
    using ReplyPtr = std::shared_ptr<Tavrel::DataModuleQt::VornQtDataModuleResponseQuoteBase>;

    struct Entry
    {
        Key key;
        VornQtQuoteDataCenterRequestArgs args;
        int uses = 0;
        uint64_t reqID = 0;    // 0 until first sent; kept for sending again after a reconnect
        bool sent = false;     // sent on the current connection
        bool answered = false; // an answer came since it was last sent
        ReplyPtr cached;
    };

    // Adds one use of `key`; a new key takes `args`. `isNew` tells whether it was new.
    Entry& Acquire(const Key& key, const VornQtQuoteDataCenterRequestArgs& args, bool& isNew);
    // Drops one use. Returns the entry, taken out, when that was its last use; nothing when
    // uses remain or the key holds none.
    std::optional<Entry> Release(const Key& key);

    Entry* Find(const Key& key);
    Entry* FindByReqID(uint64_t reqID);
    std::size_t Size() const { return m_entries.size(); }
    // Runs `visit` on every entry; it must not add or release any.
    template <class Visit>
    void ForEach(Visit visit)
    {
        for (auto& [key, entry] : m_entries)
            visit(entry);
    }

    // Records that `entry` went out with `reqID` on the current connection.
    void MarkSent(Entry& entry, uint64_t reqID);
    // The connection is gone: nothing is sent any more; ids and cached answers stay.
    void MarkConnectionLost();

private:
    std::map<Key, Entry> m_entries;
    std::unordered_map<uint64_t, Entry*> m_byReqID;
};
