/*
 * Translates between request values, protobuf envelopes and length-prefixed frames. Outgoing data
 * is first built as a message, then serialized and framed into a buffer. Incoming data takes the
 * reverse path: the frame is measured first, and only a complete payload reaches the envelope
 * parser. Frame problems and envelope problems are reported with separate statuses and a readable
 * reason.
 */
#include "VexaDataModuleCommonEnvelope.h"

#include "VexaDataModuleCommonFrame.h"
#include "VornQtDataModuleDataBuffer.h"

#include <cstdio>
#include <limits>

namespace Tavrel {
namespace DataModule {
namespace Common {

vexaproto::BaseMsg VexaDataModuleCommonEnvelope::MakeRequest(uint64_t reqId, vexaproto::EnumMsgID msgId,
                                                             std::optional<std::string_view> content)
{
    vexaproto::BaseMsg message;
    vexaproto::BaseHead* head = message.mutable_head();
    head->set_reqid(reqId);
    head->set_msgid(msgId);
    // Calling mutable_body marks the body as present even when no content follows.
    vexaproto::BaseBody* body = message.mutable_body();
    if (content)
        body->set_msgdata(content->data(), content->size());
    return message;
}

std::unique_ptr<VornQtDataModuleDataBuffer> VexaDataModuleCommonEnvelope::EncodeRequest(
    uint64_t reqId, vexaproto::EnumMsgID msgId, std::optional<std::string_view> content)
{
    auto buffer = std::make_unique<VornQtDataModuleDataBuffer>();
    buffer->reqID = reqId;
    buffer->msgID = msgId;
    const std::string envelope = MakeRequest(reqId, msgId, content).SerializeAsString();
    // An envelope beyond 4 GiB cannot exist: protobuf refuses messages of 2 GiB and more.
    VexaDataModuleCommonFrame::Write(envelope.data(), envelope.size(), *buffer);
    return buffer;
}

// The message is cleared at the start and again on failure, so a caller never sees leftovers or a
// half-parsed envelope.
bool VexaDataModuleCommonEnvelope::Parse(const char* bytes, std::size_t size, vexaproto::BaseMsg& message,
                                         std::string* error)
{
    std::string reason;
    message.Clear();
    if (!bytes || size == 0) {
        // Nothing was received, so nothing failed to decode: no failure line.
        if (error)
            *error = "no envelope bytes";
        return false;
    }
    // ParsePartialFromArray takes its size as an int, so the limit has to be checked before the
    // cast.
    if (size > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        reason = "envelope too large to parse";
    } else if (!message.ParsePartialFromArray(bytes, static_cast<int>(size))) {
        reason = "malformed envelope";
    } else if (!message.IsInitialized()) {
        // Partial parsing accepts missing required fields, which lets this separate check name
        // them. The text must be built before the message is cleared, or it would list fields that
        // were in fact received.
        reason = "envelope lacks required fields: " + message.InitializationErrorString();
    }
    if (reason.empty())
        return true;

    message.Clear();
    std::fputs("数据接口解析失败！\n", stdout);
    if (error)
        *error = std::move(reason);
    return false;
}

// Each frame status other than Ok returns early, before any parsing, so these cases write no
// failure line to the console.
VexaDataModuleCommonEnvelope::Decoded VexaDataModuleCommonEnvelope::Decode(const char* bytes, std::size_t size)
{
    Decoded decoded;
    const VexaDataModuleCommonFrame::Slice slice = VexaDataModuleCommonFrame::Read(bytes, size);
    switch (slice.status) {
    case VexaDataModuleCommonFrame::Status::TooShort:
        decoded.status = Status::TooShort;
        decoded.error = "frame of " + std::to_string(bytes ? size : 0) + " bytes is shorter than its 4-byte length";
        return decoded;
    case VexaDataModuleCommonFrame::Status::EmptyPayload:
        decoded.status = Status::EmptyEnvelope;
        decoded.error = "frame announces an empty envelope";
        return decoded;
    // For example, a length field of 10 followed by 6 bytes gives "frame announces 10 envelope
    // bytes but 6 follow".
    case VexaDataModuleCommonFrame::Status::Truncated:
        decoded.status = Status::Truncated;
        decoded.error = "frame announces " + std::to_string(slice.payloadLength) + " envelope bytes but "
            + std::to_string(slice.available) + " follow";
        return decoded;
    case VexaDataModuleCommonFrame::Status::Ok:
        break;
    }
    if (!Parse(slice.payload, slice.payloadLength, decoded.message, &decoded.error)) {
        decoded.status = Status::BadEnvelope;
        return decoded;
    }
    decoded.status = Status::Ok;
    return decoded;
}

} // namespace Common
} // namespace DataModule
} // namespace Tavrel
