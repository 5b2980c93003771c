#pragma once

#include "vornqtnetworkmodule_export.h"

#include <cstddef>
#include <cstring>
#include <utility>
#include <vector>

namespace VornQtNetworkModule {

// Whole frames as the reader hands them on: their payloads back to back in one buffer, each
// behind its length. Handing a burst on costs no allocation per frame, and a cleared batch
// keeps its capacity, so batches passed back and forth between two threads stop allocating.
class VORNQTNETWORKMODULE_EXPORT FrameBatch
{
public:
    FrameBatch() = default;
    FrameBatch(const FrameBatch&) = default;
    FrameBatch& operator=(const FrameBatch&) = default;
    // A batch moved from is empty.
    FrameBatch(FrameBatch&& other) noexcept
        : m_bytes(std::move(other.m_bytes)), m_count(std::exchange(other.m_count, 0))
    {
        other.m_bytes.clear();
    }
    FrameBatch& operator=(FrameBatch&& other) noexcept
    {
        m_bytes = std::move(other.m_bytes);
        m_count = std::exchange(other.m_count, 0);
        other.m_bytes.clear();
        return *this;
    }

    void append(const char* payload, std::size_t size);
    void append(const FrameBatch& other);
    void clear();
    void swap(FrameBatch& other) noexcept;

    bool isEmpty() const { return m_count == 0; }
    std::size_t count() const { return m_count; }
    // Payloads and their lengths together.
    std::size_t byteSize() const { return m_bytes.size(); }

    // Calls visit(payload, size) for every frame in order while it returns true. False when
    // a visit stopped it.
    template <class Visit>
    bool forEach(Visit&& visit) const
    {
        for (std::size_t at = 0; at < m_bytes.size();) {
            std::size_t size = 0;
            std::memcpy(&size, m_bytes.data() + at, sizeof size);
            at += sizeof size;
            if (!visit(m_bytes.data() + at, size))
                return false;
            at += size;
        }
        return true;
    }

private:
    std::vector<char> m_bytes;
    std::size_t m_count = 0;
};

} // namespace VornQtNetworkModule
