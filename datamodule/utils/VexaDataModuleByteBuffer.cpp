/*
 * Allocates, copies and clears an owned byte block. The copying constructors delegate to the
 * length constructor, and assignment goes through the copy constructor, so the extra zero byte and
 * the empty state (null pointer, length 0) are set up in one place.
 */
#include "utils/VexaDataModuleByteBuffer.h"

#include <cstring>

namespace Tavrel::DataModule::Utils {

VexaDataModuleByteBuffer::VexaDataModuleByteBuffer(int length)
{
    if (length > 0) {
        // value-initialised: the content and the extra terminating byte start as zero
        m_data = std::make_unique<char[]>(static_cast<std::size_t>(length) + 1);
        m_length = length;
    }
}

VexaDataModuleByteBuffer::VexaDataModuleByteBuffer(const char* data, int length)
    : VexaDataModuleByteBuffer(data != nullptr ? length : 0)
{
    if (m_data)
        std::memcpy(m_data.get(), data, static_cast<std::size_t>(m_length));
}

VexaDataModuleByteBuffer::VexaDataModuleByteBuffer(const VexaDataModuleByteBuffer& other)
    : VexaDataModuleByteBuffer(other.m_data.get(), other.m_length)
{
}

VexaDataModuleByteBuffer& VexaDataModuleByteBuffer::operator=(const VexaDataModuleByteBuffer& other)
{
    if (this != &other) {
        // Copying before touching any member means a failed allocation throws with this buffer
        // still unchanged.
        VexaDataModuleByteBuffer copy(other);
        m_data = std::move(copy.m_data);
        m_length = copy.m_length;
    }
    return *this;
}

VexaDataModuleByteBuffer::~VexaDataModuleByteBuffer() = default;

void VexaDataModuleByteBuffer::Clear()
{
    m_data.reset();
    m_length = 0;
}

} // namespace Tavrel::DataModule::Utils
