#pragma once

#include "vornqtnetworkmodule_export.h"

#include <QtEndian>

#include <cstddef>
#include <memory>
#include <utility>

namespace VornQtNetworkModule {

class FrameReader;

// Whole frames as the reader hands them on: back to back in one buffer, each behind its
// 4-byte big-endian length, just as they came off the wire, so that the socket can read
// straight into a batch. Handing a burst on costs no allocation per frame, and a cleared
// batch keeps its capacity, so batches passed back and forth between two threads stop
// allocating.
class VORNQTNETWORKMODULE_EXPORT FrameBatch
{
public:
    FrameBatch() = default;
    FrameBatch(const FrameBatch& other);
    FrameBatch& operator=(const FrameBatch& other);
    // A batch moved from is empty.
    FrameBatch(FrameBatch&& other) noexcept { swap(other); }
    FrameBatch& operator=(FrameBatch&& other) noexcept
    {
        FrameBatch taken(std::move(other));
        swap(taken);
        return *this;
    }

    void append(const char* payload, std::size_t size);
    void append(const FrameBatch& other);
    // Keeps the capacity.
    void clear() { m_size = m_count = 0; }
    void swap(FrameBatch& other) noexcept;

    bool isEmpty() const { return m_count == 0; }
    std::size_t count() const { return m_count; }
    // Payloads and their lengths together.
    std::size_t byteSize() const { return m_size; }
    std::size_t capacity() const { return m_capacity; }

    // Calls visit(payload, size) for every frame in order while it returns true. False when
    // a visit stopped it.
    template <class Visit>
    bool forEach(Visit&& visit) const
    {
        const char* const bytes = m_data.get();
        for (std::size_t at = 0; at < m_size;) {
            const std::size_t size = qFromBigEndian<quint32>(bytes + at);
            at += kLengthSize;
            if (!visit(bytes + at, size))
                return false;
            at += size;
        }
        return true;
    }

private:
    friend class FrameReader;
    static constexpr std::size_t kLengthSize = 4;

    // Makes room for `more` bytes behind the content; returns where they go.
    char* reserveMore(std::size_t more);

    std::unique_ptr<char[]> m_data;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
    std::size_t m_count = 0;
};

} // namespace VornQtNetworkModule
