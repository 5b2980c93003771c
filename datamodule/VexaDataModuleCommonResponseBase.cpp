#include "VexaDataModuleCommonResponseBase.h"

#include "VexaDataModuleCommonBaseHead.h"
#include "VexaDataModuleCommonByteBufferBytes.h"
#include "VexaDataModuleCommonConsole.h"
#include "VexaDataModuleCommonMsgID.h"
#include "VexaDataModuleOtherResponseFactory.h"
#include "VexaDataModuleQuoteResponseFactory.h"
#include "VexaDataModuleQuoteResponseBase.h"

#include "base.pb.h"

namespace Tavrel::DataModule::Common {

VexaDataModuleCommonResponseContentBase::~VexaDataModuleCommonResponseContentBase() = default;

VexaDataModuleCommonResponseBase::VexaDataModuleCommonResponseBase() = default;

VexaDataModuleCommonResponseBase::~VexaDataModuleCommonResponseBase() = default;

namespace {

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

    VexaDataModuleCommonResponseBase parsed;
    if (!parsed.Parse(ByteBufferData(*buffer), ByteBufferSize(*buffer)))
        return nullptr;

    // Read straight from the parsed envelope: every live quote passes here, so no view copies.
    std::unique_ptr<VexaDataModuleCommonResponseBase> response = CreateResponseFor(parsed.HeadMsgID());
    VexaDataModuleCommonBaseHead::CopyPresentFields(parsed.Envelope().head(), *response->Envelope().mutable_head());

    const vexaproto::BaseBody& body = parsed.Envelope().body();
    if (body.has_msgdata()) {
        const std::unique_ptr<Utils::VexaDataModuleByteBuffer> content = MakeByteBuffer(body.msgdata());
        response->m_contentParseFailed = !response->ParseContent(content.get());
    }

    created = true;
    return response;
}

bool VexaDataModuleCommonResponseBase::ParseContent(const Utils::VexaDataModuleByteBuffer*)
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
