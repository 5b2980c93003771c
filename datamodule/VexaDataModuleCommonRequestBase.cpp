/*
 * Builds the envelope of a client request in two steps. The head, with its request id, is filled
 * by FillHead, which a derived constructor can call; the body is rebuilt from CreateBodyMessage
 * each time Pack runs. Pack leaves the head alone, so packing again keeps the request id.
 */
#include "VexaDataModuleCommonRequestBase.h"

#include "VexaDataModuleCommonBaseBody.h"
#include "VexaDataModuleCommonBaseHead.h"
#include "VexaDataModuleCommonByteBufferBytes.h"

#include "base.pb.h"

#include <google/protobuf/message.h>
#include <google/protobuf/text_format.h>

namespace Tavrel::DataModule::Common {

// FillHead is not called here: GenerateReqID is pure virtual and cannot be dispatched to a derived
// class during this constructor.
VexaDataModuleCommonRequestBase::VexaDataModuleCommonRequestBase(
    int32_t msgID, std::unique_ptr<VexaDataModuleCommonRequestParam> param)
    : m_msgID(msgID)
    , m_param(std::move(param))
{
}

VexaDataModuleCommonRequestBase::~VexaDataModuleCommonRequestBase() = default;

std::string VexaDataModuleCommonRequestBase::ToString()
{
    std::string text = VexaDataModuleCommonBaseMsg::ToString();
    // The content is built anew for the text, so it shows even before Pack has filled the body.
    if (const std::unique_ptr<google::protobuf::Message> body = CreateBodyMessage()) {
        std::string bodyText;
        google::protobuf::TextFormat::PrintToString(*body, &bodyText);
        text += "\n消息体具体内容：\n" + bodyText;
    }
    return text;
}

const Utils::VexaDataModuleByteBuffer* VexaDataModuleCommonRequestBase::Pack()
{
    FillBody();
    return Serialize();
}

uint64_t VexaDataModuleCommonRequestBase::GetReqID()
{
    return Envelope().head().has_reqid() ? Envelope().head().reqid() : 0;
}

int32_t VexaDataModuleCommonRequestBase::GetMsgID()
{
    return HeadMsgID();
}

void VexaDataModuleCommonRequestBase::FillHead()
{
    // Each call draws a new id, so a second FillHead replaces the one set earlier, including one
    // from SetReqID.
    const VexaDataModuleCommonRequestBaseHead head(GenerateReqID(), m_msgID);
    head.CopyPresentFieldsTo(*Envelope().mutable_head());
}

void VexaDataModuleCommonRequestBase::FillBody()
{
    const VexaDataModuleCommonRequestBaseBody body(SerializeContent());
    // The body is always present, even when it carries no MsgData.
    *Envelope().mutable_body() = body.GetProto();
}

void VexaDataModuleCommonRequestBase::FillHeadAndBody()
{
    FillHead();
    FillBody();
}

std::unique_ptr<google::protobuf::Message> VexaDataModuleCommonRequestBase::CreateBodyMessage()
{
    return nullptr;
}

const Utils::VexaDataModuleByteBuffer* VexaDataModuleCommonRequestBase::SerializeContent()
{
    // Frees the previous content, so pointers returned by an earlier call dangle from here on.
    m_content.reset();
    const std::unique_ptr<google::protobuf::Message> body = CreateBodyMessage();
    if (!body)
        return nullptr;
    // Partial: a required field the caller left "not given" stays out rather than aborting.
    m_content = MakeByteBuffer(body->SerializePartialAsString());
    // Derived classes see the encoded bytes here, before FillBody puts them into the envelope.
    OnContentSerialized(m_content.get());
    return m_content.get();
}

void VexaDataModuleCommonRequestBase::OnContentSerialized(const Utils::VexaDataModuleByteBuffer*)
{
}

void VexaDataModuleCommonRequestBase::SetReqID(uint64_t reqID)
{
    Envelope().mutable_head()->set_reqid(reqID);
}

} // namespace Tavrel::DataModule::Common
