/*
 * Turns received envelope bytes into a reply object. CreateFromText checks its buffer and hands
 * over to CreateFromBytes, which parses the envelope, picks the reply class by message id, copies
 * the head, runs the optional callback and lastly lets the object's ParseContentBytes override
 * read the MsgData. An undecodable envelope gives null, while unreadable content still gives an
 * object, with its failure flag set.
 */
#include "VexaDataModuleCommonResponseBase.h"

#include "VexaDataModuleCommonBaseHead.h"
#include "VexaDataModuleCommonByteBufferBytes.h"
#include "VexaDataModuleCommonConsole.h"
#include "VexaDataModuleCommonEnvelope.h"
#include "VexaDataModuleMessageLease.h"
#include "VexaDataModuleCommonMsgID.h"
#include "VexaDataModuleOtherResponseFactory.h"
#include "VexaDataModuleQuoteResponseFactory.h"
#include "VexaDataModuleQuoteResponseBase.h"

#include "base.pb.h"
#include "msgid.pb.h"

namespace Tavrel::DataModule::Common {

VexaDataModuleCommonResponseContentBase::~VexaDataModuleCommonResponseContentBase() = default;

VexaDataModuleCommonResponseBase::VexaDataModuleCommonResponseBase() = default;

VexaDataModuleCommonResponseBase::~VexaDataModuleCommonResponseBase() = default;

namespace {

// Never returns null: an id outside both ranges, such as 23, or a factory that returns nothing
// leads to a plain base reply.
std::unique_ptr<VexaDataModuleCommonResponseBase> CreateResponseFor(int32_t msgID)
{
    std::unique_ptr<VexaDataModuleCommonResponseBase> response;
    if (VexaDataModuleCommonMsgID::IsQuote(msgID))
        response = Quote::CreateQuoteResponse(msgID);
    else if (VexaDataModuleCommonMsgID::IsOther(msgID))
        response = Other::CreateOtherResponse(msgID);
    if (!response)
        response = std::make_unique<VexaDataModuleCommonResponseBase>();
    return response;
}

} // namespace

std::unique_ptr<VexaDataModuleCommonResponseBase> VexaDataModuleCommonResponseBase::CreateFromText(
    const Utils::VexaDataModuleByteBuffer* buffer, bool& created)
{
    created = false;
    if (!buffer || ByteBufferSize(*buffer) == 0)
        return nullptr;
    std::unique_ptr<VexaDataModuleCommonResponseBase> response =
        CreateFromBytes(ByteBufferData(*buffer), ByteBufferSize(*buffer));
    created = response != nullptr;
    return response;
}

std::unique_ptr<VexaDataModuleCommonResponseBase> VexaDataModuleCommonResponseBase::CreateFromBytes(
    const char* data, std::size_t size, const std::function<void(VexaDataModuleCommonResponseBase&)>& beforeContent)
{
    if (!data || size == 0)
        return nullptr;

    // Every live quote passes here: the thread's kept envelope is parsed into (its MsgData keeps
    // its storage), and the MsgData is read where it lies.
    const VexaDataModuleMessageLease<vexaproto::BaseMsg> lease(size);
    // The envelope is only borrowed until this function returns, so a reply must copy whatever it
    // wants to keep from the MsgData.
    vexaproto::BaseMsg& envelope = *lease;
    if (!VexaDataModuleCommonEnvelope::Parse(data, size, envelope))
        return nullptr;

    // An envelope without a message id is treated as Msg_Request.
    const vexaproto::BaseHead& head = envelope.head();
    const int32_t msgID =
        head.has_msgid() ? static_cast<int32_t>(head.msgid()) : static_cast<int32_t>(vexaproto::Msg_Request);
    std::unique_ptr<VexaDataModuleCommonResponseBase> response = CreateResponseFor(msgID);
    VexaDataModuleCommonBaseHead::CopyPresentFields(head, *response->Envelope().mutable_head());
    // Runs after the head copy and before parsing, so the callback can read the message id or
    // request id and prepare the reply for its content.
    if (beforeContent)
        beforeContent(*response);

    const vexaproto::BaseBody& body = envelope.body();
    // Without MsgData nothing is parsed and the failure flag stays false; MsgData that is present
    // but empty is still parsed.
    if (body.has_msgdata())
        response->m_contentParseFailed = !response->ParseContentBytes(body.msgdata().data(), body.msgdata().size());
    return response;
}

bool VexaDataModuleCommonResponseBase::ParseContent(const Utils::VexaDataModuleByteBuffer* buffer)
{
    if (!buffer)
        return ParseContentBytes(nullptr, 0);
    const std::size_t size = ByteBufferSize(*buffer);
    // An empty buffer is passed as a non-null pointer with size 0, which lets ParseContentBytes
    // tell it from a missing buffer.
    return ParseContentBytes(size ? ByteBufferData(*buffer) : "", size);
}

// Reached for plain replies too, so a message id without a reply class reports ContentParseFailed
// whenever its envelope carries MsgData.
bool VexaDataModuleCommonResponseBase::ParseContentBytes(const char*, std::size_t)
{
    WriteConsoleLine("请在具体其他数据接口子类中实现内容解析方法！");
    return false;
}

bool VexaDataModuleCommonResponseBase::ParseContentText(const Utils::VexaDataModuleByteBuffer* buffer)
{
    if (!buffer || ByteBufferSize(*buffer) == 0)
        return false;
    return ParseContent(buffer);
}

} // namespace Tavrel::DataModule::Common
