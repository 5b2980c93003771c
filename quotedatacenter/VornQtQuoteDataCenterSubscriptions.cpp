/*
 * Keeps use counts by key and a second index from request id to entry. The index holds plain
 * pointers into m_entries, which works because std::map never moves its nodes; another container
 * might break that. Acquire creates entries, MarkSent indexes them, and Release removes them from
 * both.
 */
#include "VornQtQuoteDataCenterSubscriptions.h"

VornQtQuoteDataCenterSubscriptions::Entry& VornQtQuoteDataCenterSubscriptions::Acquire(
    const Key& key, const VornQtQuoteDataCenterRequestArgs& args, bool& isNew)
{
    auto [it, inserted] = m_entries.try_emplace(key);
    isNew = inserted;
    Entry& entry = it->second;
    if (inserted) {
        entry.key = key;
        entry.args = args;
    }
    ++entry.uses;
    return entry;
}

std::optional<VornQtQuoteDataCenterSubscriptions::Entry> VornQtQuoteDataCenterSubscriptions::Release(const Key& key)
{
    const auto it = m_entries.find(key);
    if (it == m_entries.end())
        return std::nullopt;
    // After two Acquires the first Release leaves one use and returns nothing; the second returns
    // the entry so the caller can unsubscribe.
    if (--it->second.uses > 0)
        return std::nullopt;
    Entry entry = std::move(it->second);
    // The index must let go before the map node is erased, or it would keep a dangling pointer.
    if (entry.reqID != 0)
        m_byReqID.erase(entry.reqID);
    m_entries.erase(it);
    return entry;
}

VornQtQuoteDataCenterSubscriptions::Entry* VornQtQuoteDataCenterSubscriptions::Find(const Key& key)
{
    const auto it = m_entries.find(key);
    return it == m_entries.end() ? nullptr : &it->second;
}

VornQtQuoteDataCenterSubscriptions::Entry* VornQtQuoteDataCenterSubscriptions::FindByReqID(uint64_t reqID)
{
    const auto it = m_byReqID.find(reqID);
    return it == m_byReqID.end() ? nullptr : it->second;
}

void VornQtQuoteDataCenterSubscriptions::MarkSent(Entry& entry, uint64_t reqID)
{
    // Sending again under the same id leaves the index untouched; a new id replaces the old one.
    if (entry.reqID != reqID) {
        if (entry.reqID != 0)
            m_byReqID.erase(entry.reqID);
        entry.reqID = reqID;
        m_byReqID[reqID] = &entry;
    }
    entry.sent = true;
    entry.answered = false;
}

void VornQtQuoteDataCenterSubscriptions::MarkConnectionLost()
{
    for (auto& [key, entry] : m_entries) {
        entry.sent = false;
        entry.answered = false;
    }
}
