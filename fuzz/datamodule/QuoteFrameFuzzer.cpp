// Feeds arbitrary bytes to the quote frame and envelope decoder. Besides crashes it
// checks that every refusal carries a reason, and that an accepted envelope survives
// being framed and decoded again unchanged.
#include "VexaDataModuleCommonEnvelope.h"
#include "VexaDataModuleCommonFrame.h"
#include "VornQtDataModuleDataBuffer.h"

#include <cstdint>
#include <cstdlib>
#include <string>

using namespace Tavrel::DataModule::Common;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* bytes = reinterpret_cast<const char*>(data);
    const auto slice = VexaDataModuleCommonFrame::Read(bytes, size);
    const auto decoded = VexaDataModuleCommonEnvelope::Decode(bytes, size);

    const bool frameOk = slice.status == VexaDataModuleCommonFrame::Status::Ok;
    if (frameOk && slice.payloadLength > size - VexaDataModuleCommonFrame::HeaderSize)
        std::abort();
    if (frameOk != (decoded.ok() || decoded.status == VexaDataModuleCommonEnvelope::Status::BadEnvelope))
        std::abort();
    if (!decoded.ok()) {
        if (decoded.error.empty() || decoded.message.has_head())
            std::abort();
        return 0;
    }

    const std::string envelope = decoded.message.SerializeAsString();
    VornQtDataModuleDataBuffer buffer;
    if (!VexaDataModuleCommonFrame::Write(envelope.data(), envelope.size(), buffer))
        std::abort();
    const auto again = VexaDataModuleCommonEnvelope::Decode(buffer.data, buffer.length);
    if (!again.ok() || again.message.SerializeAsString() != envelope)
        std::abort();

    // A request built from the decoded ids and body reads back the same.
    const vexaproto::BaseHead& head = decoded.message.head();
    const vexaproto::BaseBody& body = decoded.message.body();
    const auto request = VexaDataModuleCommonEnvelope::EncodeRequest(
        head.reqid(), head.msgid(),
        body.has_msgdata() ? std::optional<std::string_view>(body.msgdata()) : std::nullopt);
    const auto echoed = VexaDataModuleCommonEnvelope::Decode(request->data, request->length);
    if (!echoed.ok() || echoed.message.head().reqid() != head.reqid()
        || echoed.message.head().msgid() != head.msgid()
        || echoed.message.body().has_msgdata() != body.has_msgdata()
        || echoed.message.body().msgdata() != body.msgdata())
        std::abort();
    return 0;
}
