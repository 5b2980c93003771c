#pragma once

#include "vornqtdatamodulemarket_export.h"

#include <cstddef>
#include <cstdint>

struct VornQtDataModuleDataBuffer;

namespace Tavrel {
namespace DataModule {
namespace Common {

// The 4-byte big-endian length prefix that frames every message of the quote socket
// and of the price-alert socket. The length counts the payload only.
class VORNQTDATAMODULEMARKET_EXPORT VexaDataModuleCommonFrame
{
public:
    static constexpr std::size_t HeaderSize = 4;

    enum class Status {
        Ok,
        TooShort,     // fewer bytes than the length field (or none at all)
        EmptyPayload, // the length field reads 0
        Truncated,    // the length field announces more bytes than follow it
    };

    struct Slice
    {
        Status status = Status::TooShort;
        const char* payload = nullptr;
        uint32_t payloadLength = 0; // the announced length, also when it is not Ok
        std::size_t available = 0;  // bytes that follow the length field
    };

    // Locates the payload of the frame at the start of `bytes`. Bytes after the
    // payload are not examined.
    static Slice Read(const char* bytes, std::size_t size);

    // Puts `payload` into `buffer.data` behind its length. A payload of 0 bytes leaves
    // the buffer without data; false (and the buffer without data) when the payload
    // is too long for the length field.
    static bool Write(const char* payload, std::size_t size, VornQtDataModuleDataBuffer& buffer);

    static uint32_t ReadLength(const char* header);
    static void WriteLength(uint32_t length, char* header);
};

} // namespace Common
} // namespace DataModule
} // namespace Tavrel
