#pragma once

#include "vornqtdatamodulemarket_export.h"

#include "base.pb.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct VornQtDataModuleDataBuffer;

namespace Tavrel {
namespace DataModule {
namespace Common {

// Builds and reads the envelope `vexaproto::BaseMsg` of the quote socket, bare or
// inside its length frame.
class VORNQTDATAMODULEMARKET_EXPORT VexaDataModuleCommonEnvelope
{
public:
    enum class Status {
        Ok,
        TooShort,      // fewer than the 4 length bytes
        EmptyEnvelope, // the length field reads 0
        Truncated,     // the length field announces more bytes than were given
        BadEnvelope,   // the envelope is not a valid BaseMsg (malformed or missing a required field)
    };

    struct Decoded
    {
        Status status = Status::TooShort;
        std::string error; // empty when Ok
        vexaproto::BaseMsg message;

        bool ok() const { return status == Status::Ok; }
    };

    // A client request: the head holds exactly ReqID and MsgID; the body is always
    // present and holds MsgData only when `content` is given (even when it is empty).
    static vexaproto::BaseMsg MakeRequest(uint64_t reqId, vexaproto::EnumMsgID msgId,
                                          std::optional<std::string_view> content = std::nullopt);

    // The request's frame in a new buffer with `reqID` and `msgID` filled in.
    static std::unique_ptr<VornQtDataModuleDataBuffer> EncodeRequest(
        uint64_t reqId, vexaproto::EnumMsgID msgId, std::optional<std::string_view> content = std::nullopt);

    // Parses a bare envelope. False for no bytes; bytes that do not parse also write the
    // decoding failure line to the standard output. `error`, when given, gets the reason.
    static bool Parse(const char* bytes, std::size_t size, vexaproto::BaseMsg& message,
                      std::string* error = nullptr);

    // Reads the frame at the start of `bytes` and parses its envelope. Bytes beyond the
    // frame are ignored.
    static Decoded Decode(const char* bytes, std::size_t size);
};

} // namespace Common
} // namespace DataModule
} // namespace Tavrel
