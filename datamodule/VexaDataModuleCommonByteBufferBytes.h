#pragma once

// Bridges between the model's byte buffers and the byte strings protobuf reads and writes.

#include "utils/VexaDataModuleByteBuffer.h"

#include <cstddef>
#include <limits>
#include <memory>
#include <string>

namespace Tavrel::DataModule::Common {

inline const char* ByteBufferData(const Utils::VexaDataModuleByteBuffer& buffer)
{
    return buffer.GetData();
}

inline std::size_t ByteBufferSize(const Utils::VexaDataModuleByteBuffer& buffer)
{
    return buffer.GetData() && buffer.GetLength() > 0 ? static_cast<std::size_t>(buffer.GetLength()) : 0;
}

inline std::string ByteBufferBytes(const Utils::VexaDataModuleByteBuffer& buffer)
{
    const std::size_t size = ByteBufferSize(buffer);
    return size ? std::string(ByteBufferData(buffer), size) : std::string();
}

// Null when the bytes do not fit the buffer's 32-bit length.
inline std::unique_ptr<Utils::VexaDataModuleByteBuffer> MakeByteBuffer(const void* data, std::size_t size)
{
    if (size > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return nullptr;
    return std::make_unique<Utils::VexaDataModuleByteBuffer>(static_cast<const char*>(data), static_cast<int>(size));
}

inline std::unique_ptr<Utils::VexaDataModuleByteBuffer> MakeByteBuffer(const std::string& bytes)
{
    return MakeByteBuffer(bytes.data(), bytes.size());
}

} // namespace Tavrel::DataModule::Common
