/*
 * Adds and reads the length prefix in front of an envelope: four bytes, most significant first,
 * counting the payload but not the prefix itself. Reading copies nothing; the slice points into
 * the caller's bytes, which must outlive it.
 */
#include "VexaDataModuleCommonFrame.h"

#include "VornQtDataModuleDataBuffer.h"

#include <cstring>
#include <limits>

namespace Tavrel {
namespace DataModule {
namespace Common {

VexaDataModuleCommonFrame::Slice VexaDataModuleCommonFrame::Read(const char* bytes, std::size_t size)
{
    Slice slice;
    if (!bytes || size < HeaderSize)
        return slice;
    slice.payloadLength = ReadLength(bytes);
    slice.available = size - HeaderSize;
    if (slice.payloadLength == 0) {
        slice.status = Status::EmptyPayload;
    } else if (slice.payloadLength > slice.available) {
        slice.status = Status::Truncated;
    } else {
        slice.status = Status::Ok;
        slice.payload = bytes + HeaderSize;
    }
    return slice;
}

bool VexaDataModuleCommonFrame::Write(const char* payload, std::size_t size, VornQtDataModuleDataBuffer& buffer)
{
    buffer.AllocateData(0);
    // Keeps the total, prefix included, within 32 bits: the largest payload is 4294967291 bytes.
    if (size > std::numeric_limits<uint32_t>::max() - HeaderSize || (!payload && size > 0))
        return false;
    // An empty payload succeeds without writing a prefix.
    if (size == 0)
        return true;
    char* out = buffer.AllocateData(static_cast<uint32_t>(size + HeaderSize));
    WriteLength(static_cast<uint32_t>(size), out);
    std::memcpy(out + HeaderSize, payload, size);
    return true;
}

uint32_t VexaDataModuleCommonFrame::ReadLength(const char* header)
{
    // Unsigned bytes prevent sign extension where char is signed. The bytes 00 00 01 02 give 256 +
    // 2 = 258.
    const auto* b = reinterpret_cast<const unsigned char*>(header);
    return (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | uint32_t(b[3]);
}

void VexaDataModuleCommonFrame::WriteLength(uint32_t length, char* header)
{
    header[0] = static_cast<char>(length >> 24);
    header[1] = static_cast<char>(length >> 16);
    header[2] = static_cast<char>(length >> 8);
    header[3] = static_cast<char>(length);
}

} // namespace Common
} // namespace DataModule
} // namespace Tavrel
