/*
 * Stores frames as length-prefixed records in one growing buffer. Both append() overloads get room
 * from reserveMore(), write there and only then advance the size and frame count, which forEach()
 * relies on to stop at a record boundary.
 */
#include "FrameBatch.h"

#include <algorithm>
#include <cstring>

namespace VornQtNetworkModule {

FrameBatch::FrameBatch(const FrameBatch& other)
{
    append(other);
}

FrameBatch& FrameBatch::operator=(const FrameBatch& other)
{
    if (this != &other) {
        clear();
        append(other);
    }
    return *this;
}

// Leaves m_size alone, so the caller must add what it wrote. With 100 of 128 bytes used and 50
// more wanted, the new capacity is max(150, 256) = 256. Growing invalidates earlier pointers into
// the buffer.
char* FrameBatch::reserveMore(std::size_t more)
{
    if (m_capacity - m_size < more) {
        const std::size_t capacity = std::max(m_size + more, m_capacity * 2);
        std::unique_ptr<char[]> data(new char[capacity]);
        if (m_size != 0)
            std::memcpy(data.get(), m_data.get(), m_size);
        m_data = std::move(data);
        m_capacity = capacity;
    }
    return m_data.get() + m_size;
}

void FrameBatch::append(const char* payload, std::size_t size)
{
    char* at = reserveMore(kLengthSize + size);
    qToBigEndian<quint32>(quint32(size), at);
    if (size != 0)
        std::memcpy(at + kLengthSize, payload, size);
    m_size += kLengthSize + size;
    ++m_count;
}

// The records already carry their lengths, so one block copy keeps them valid.
void FrameBatch::append(const FrameBatch& other)
{
    if (other.m_size == 0)
        return;
    std::memcpy(reserveMore(other.m_size), other.m_data.get(), other.m_size);
    m_size += other.m_size;
    m_count += other.m_count;
}

void FrameBatch::swap(FrameBatch& other) noexcept
{
    m_data.swap(other.m_data);
    std::swap(m_size, other.m_size);
    std::swap(m_capacity, other.m_capacity);
    std::swap(m_count, other.m_count);
}

} // namespace VornQtNetworkModule
