#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <unordered_map>
#include <utility>

// Requests waiting for their answer, by request id. A server that never answers must not
// make it grow without end, so past `capacity` the oldest waiting request is forgotten.
template <class Value>
class VornQtQuoteDataCenterPendingRequests
{
public:
    explicit VornQtQuoteDataCenterPendingRequests(std::size_t capacity) : m_capacity(capacity) {}

    void Insert(uint64_t reqID, Value value)
    {
        if (m_values.insert_or_assign(reqID, std::move(value)).second)
            m_order.push_back(reqID);
        while (m_values.size() > m_capacity && !m_order.empty()) {
            m_values.erase(m_order.front());
            m_order.pop_front();
        }
        // Ids answered meanwhile linger in m_order; drop them once they dominate.
        if (m_order.size() > 2 * m_capacity)
            Compact();
    }

    std::optional<Value> Take(uint64_t reqID)
    {
        const auto it = m_values.find(reqID);
        if (it == m_values.end())
            return std::nullopt;
        Value value = std::move(it->second);
        m_values.erase(it);
        return value;
    }

    const Value* Find(uint64_t reqID) const
    {
        const auto it = m_values.find(reqID);
        return it == m_values.end() ? nullptr : &it->second;
    }

    void Clear()
    {
        m_values.clear();
        m_order.clear();
    }

    std::size_t Size() const { return m_values.size(); }

private:
    void Compact()
    {
        std::deque<uint64_t> kept;
        for (const uint64_t id : m_order)
            if (m_values.count(id) != 0)
                kept.push_back(id);
        m_order = std::move(kept);
    }

    std::size_t m_capacity;
    std::unordered_map<uint64_t, Value> m_values;
    std::deque<uint64_t> m_order;
};
