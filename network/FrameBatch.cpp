#include "FrameBatch.h"

#include <utility>

namespace VornQtNetworkModule {

void FrameBatch::append(const char* payload, std::size_t size)
{
    const char* length = reinterpret_cast<const char*>(&size);
    m_bytes.insert(m_bytes.end(), length, length + sizeof size);
    m_bytes.insert(m_bytes.end(), payload, payload + size);
    ++m_count;
}

void FrameBatch::append(const FrameBatch& other)
{
    m_bytes.insert(m_bytes.end(), other.m_bytes.begin(), other.m_bytes.end());
    m_count += other.m_count;
}

void FrameBatch::clear()
{
    m_bytes.clear();
    m_count = 0;
}

void FrameBatch::swap(FrameBatch& other) noexcept
{
    m_bytes.swap(other.m_bytes);
    std::swap(m_count, other.m_count);
}

} // namespace VornQtNetworkModule
