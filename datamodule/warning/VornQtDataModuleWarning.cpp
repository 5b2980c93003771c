/*
 * Encodes client requests into frames and decodes server frames into exported reply objects. On
 * the way out, a request object writes JSON and SerializeRequest frames it into a new buffer. On
 * the way in, the frame is unwrapped, "cmd" selects a row of kReplyKinds, an internal reply reads
 * the JSON, and an exported reply is filled from it. The two reply hierarchies run in parallel,
 * and the table is what keeps their types paired.
 */
#include "warning/VornQtDataModuleWarning.h"

#include "VexaDataModuleCommonFrame.h"
#include "VornQtDataModuleDataBuffer.h"
#include "utils/VexaDataModuleByteBuffer.h"
#include "utils/VexaDataModuleJsonRootDeserializer.h"
#include "warning/VexaDataModuleWarningRequest.h"
#include "warning/VexaDataModuleWarningRequestParameter.h"
#include "warning/VexaDataModuleWarningResponse.h"
#include "warning/VornQtDataModuleWarningResponse.h"

#include <climits>
#include <iostream>
#include <memory>

using namespace Tavrel::DataModule::Warning;
using Tavrel::DataModule::Common::VexaDataModuleCommonFrame;
using Tavrel::DataModule::Utils::VexaDataModuleByteBuffer;
using Tavrel::DataModule::Utils::VexaDataModuleJsonRootDeserializer;

namespace {

// One row per server command, with the factories for both reply objects. The two types of a row
// must correspond: the exported reply receives the internal one as void* and casts it without a
// check, so a mismatched row would still compile.
struct ReplyKind
{
    const char* cmd;
    std::unique_ptr<VexaDataModuleWarningResponseBase> (*makeInternal)();
    VornQtDataModuleWarningResponseBase* (*makeExported)();
};

template <class T>
std::unique_ptr<VexaDataModuleWarningResponseBase> makeInternal()
{
    return std::make_unique<T>();
}

// Gives a raw pointer because the object goes to the caller through *out, to be deleted there or
// by the next decode into the same variable.
template <class T>
VornQtDataModuleWarningResponseBase* makeExported()
{
    return new T;
}

// Commands are matched exactly, letter case included.
const ReplyKind kReplyKinds[] = {
    {"heart_beat", &makeInternal<VexaDataModuleWarningResponseHeartbeat>,
     &makeExported<VornQtDataModuleWarningResponseHeartbeat>},
    {"subscribe_warning", &makeInternal<VexaDataModuleWarningResponseSubscribeWarning>,
     &makeExported<VornQtDataModuleWarningResponseSubscribeWarning>},
    {"unsubscribe_warning", &makeInternal<VexaDataModuleWarningResponseUnsubscribeWarning>,
     &makeExported<VornQtDataModuleWarningResponseUnsubscribeWarning>},
    {"kick", &makeInternal<VexaDataModuleWarningResponseKick>, &makeExported<VornQtDataModuleWarningResponseKick>},
    {"warning", &makeInternal<VexaDataModuleWarningResponsePush>, &makeExported<VornQtDataModuleWarningResponsePush>},
};

// Returns a pointer into the static table, which stays valid after the call, or null for an
// unknown command. "Kick" finds nothing, since the row says "kick".
const ReplyKind* findReplyKind(const std::string& cmd)
{
    for (const ReplyKind& kind : kReplyKinds) {
        if (cmd == kind.cmd)
            return &kind;
    }
    return nullptr;
}

// Deletes what *out holds, so that a failed decode never leaves an old reply behind.
void resetOut(VornQtDataModuleWarningResponseBase** out)
{
    if (out != nullptr) {
        // Deleting null does nothing, so *out may start as null, but it must not be uninitialised.
        delete *out;
        *out = nullptr;
    }
}

} // namespace

VornQtDataModuleDataBuffer* VornQtDataModuleWarning::SerializeWarningRequestHeartbeat()
{
    // The request owns the JSON body and dies with this call, so SerializeRequest has to frame the
    // bytes into a separate buffer before it returns.
    VexaDataModuleWarningRequestHeartbeat request(std::make_unique<VexaDataModuleWarningRequestHeartbeatParameter>());
    return SerializeRequest(&request);
}

VornQtDataModuleDataBuffer* VornQtDataModuleWarning::SerializeWarningRequestSubscribeWarning(std::string uid,
                                                                                             std::string deviceId,
                                                                                             std::string deviceType)
{
    VexaDataModuleWarningRequestSubscribeWarning request(
        std::make_unique<VexaDataModuleWarningRequestSubscribeWarningParameter>(std::move(uid), std::move(deviceId),
                                                                              std::move(deviceType)));
    return SerializeRequest(&request);
}

VornQtDataModuleDataBuffer* VornQtDataModuleWarning::SerializeWarningRequestUnsubscribeWarning(std::string uid,
                                                                                               std::string deviceId,
                                                                                               std::string deviceType)
{
    VexaDataModuleWarningRequestUnsubscribeWarning request(
        std::make_unique<VexaDataModuleWarningRequestUnsubscribeWarningParameter>(
            std::move(uid), std::move(deviceId), std::move(deviceType)));
    return SerializeRequest(&request);
}

VornQtDataModuleDataBuffer* VornQtDataModuleWarning::SerializeRequest(VexaDataModuleWarningRequestBase* request)
{
    // The unique_ptr frees the buffer if serializing throws; release() then hands it to the
    // caller. When there is no request or no usable body, the caller still gets a buffer, just one
    // that nothing was written to, so testing the result for null does not reveal a failure.
    auto buffer = std::make_unique<VornQtDataModuleDataBuffer>();
    if (request == nullptr)
        return buffer.release();
    const VexaDataModuleByteBuffer* body = request->Serialize();
    if (body == nullptr || !body->IsValid())
        return buffer.release();

    // The heartbeat text {"msgId":1,"cmd":"heart_beat"} is 30 bytes, which makes a frame of 34
    // with its 4-byte length prefix.
    VexaDataModuleCommonFrame::Write(body->GetData(), static_cast<std::size_t>(body->GetLength()), *buffer);
    return buffer.release();
}

bool VornQtDataModuleWarning::DeserializeWarningResponse(const void* data, unsigned int length,
                                                         VornQtDataModuleWarningResponseBase** out)
{
    // Comes before the checks so that a bad frame also clears the old reply.
    resetOut(out);
    if (out == nullptr)
        return false;
    const VexaDataModuleCommonFrame::Slice frame =
        VexaDataModuleCommonFrame::Read(static_cast<const char*>(data), length);
    if (frame.status != VexaDataModuleCommonFrame::Status::Ok)
        return false;
    // The payload goes through the same path as bare JSON. Its own reset finds *out already null.
    return DeserializeWarningResponseContent(frame.payload, frame.payloadLength, out);
}

bool VornQtDataModuleWarning::DeserializeWarningResponseContent(const void* data, unsigned int length,
                                                                VornQtDataModuleWarningResponseBase** out)
{
    resetOut(out);
    // The text buffer takes an int, and a length such as 3000000000 would not fit.
    if (out == nullptr || data == nullptr || length == 0 || length > static_cast<unsigned int>(INT_MAX))
        return false;

    // Declared outside the block because both are still needed once the text and the parsed
    // document are gone.
    const ReplyKind* kind = nullptr;
    std::unique_ptr<VexaDataModuleWarningResponseBase> reply;
    {
        const VexaDataModuleByteBuffer text(static_cast<const char*>(data), static_cast<int>(length));
        VexaDataModuleJsonRootDeserializer root(text.GetData(), text.GetLength());
        if (root.HasParseError()) {
            std::cout << "预警数据接口解析失败！" << std::endl;
            return false;
        }
        const std::string cmd = root.GetString("cmd");
        // A message with an empty command or one outside the table is refused, and *out stays
        // null.
        kind = cmd.empty() ? nullptr : findReplyKind(cmd);
        if (kind == nullptr)
            return false;
        reply = kind->makeInternal();
        // Set here because the ParseContent versions leave both common members alone. The result
        // of GetInt replaces the default of -1.
        reply->msgId = root.GetInt("msgId");
        reply->cmd = cmd;
        reply->ParseContent(root);
    }

    *out = kind->makeExported();
    (*out)->FillDataWithData(reply.get());
    // Success means the JSON parsed and the command was known, not that the content was complete:
    // a "warning" whose "message" is not an object still gives true, with default values in the
    // reply.
    return true;
}
