/*
 * Keeps one envelope that derived classes can fill and that can be encoded, decoded, printed or
 * classified by message id. The encoded buffer and the head and body views are snapshots owned by
 * this object: a change to the envelope shows up only after they are requested again.
 */
#include "VexaDataModuleCommonBaseMsg.h"

#include "VexaDataModuleCommonBaseBody.h"
#include "VexaDataModuleCommonBaseHead.h"
#include "VexaDataModuleCommonByteBufferBytes.h"
#include "VexaDataModuleCommonEnvelope.h"
#include "VexaDataModuleCommonMsgID.h"

#include "base.pb.h"

#include <google/protobuf/text_format.h>

namespace Tavrel::DataModule::Common {

VexaDataModuleCommonBaseMsg::VexaDataModuleCommonBaseMsg()
    : m_envelope(std::make_unique<vexaproto::BaseMsg>())
{
}

VexaDataModuleCommonBaseMsg::~VexaDataModuleCommonBaseMsg() = default;

const Utils::VexaDataModuleByteBuffer* VexaDataModuleCommonBaseMsg::Serialize()
{
    // Partial: a reply-side envelope may lack the head, and it still encodes what it has.
    m_encoded = MakeByteBuffer(m_envelope->SerializePartialAsString());
    return m_encoded.get();
}

// Null or empty input returns before the envelope is touched, so its old content stays. Bytes that
// fail to decode leave it cleared instead.
bool VexaDataModuleCommonBaseMsg::Parse(const void* data, std::size_t size)
{
    if (!data || size == 0)
        return false;
    return VexaDataModuleCommonEnvelope::Parse(static_cast<const char*>(data), size, *m_envelope);
}

std::string VexaDataModuleCommonBaseMsg::EnvelopeText() const
{
    std::string text;
    google::protobuf::TextFormat::PrintToString(*m_envelope, &text);
    return text;
}

std::string VexaDataModuleCommonBaseMsg::ToString()
{
    return "发送内容:\n" + EnvelopeText() + "\n";
}

VexaDataModuleCommonBaseHead* VexaDataModuleCommonBaseMsg::GetHead()
{
    // For a missing head protobuf supplies its default instance, so the result is a view with
    // every field absent, not null.
    m_head = std::make_unique<VexaDataModuleCommonBaseHead>(m_envelope->head());
    return m_head.get();
}

VexaDataModuleCommonBaseBody* VexaDataModuleCommonBaseMsg::GetBody()
{
    m_body = std::make_unique<VexaDataModuleCommonBaseBody>(m_envelope->body());
    return m_body.get();
}

const vexaproto::BaseHead& VexaDataModuleCommonBaseMsg::GetHeadProto() const
{
    return m_envelope->head();
}

// Reads the envelope directly, so classification doesn't replace the view that GetHead returned
// earlier. Both range tests treat a missing id as Msg_Request.
int32_t VexaDataModuleCommonBaseMsg::HeadMsgID() const
{
    const vexaproto::BaseHead& head = m_envelope->head();
    return head.has_msgid() ? static_cast<int32_t>(head.msgid()) : static_cast<int32_t>(vexaproto::Msg_Request);
}

bool VexaDataModuleCommonBaseMsg::IsQuote() const
{
    return VexaDataModuleCommonMsgID::IsQuote(HeadMsgID());
}

bool VexaDataModuleCommonBaseMsg::IsOther() const
{
    return VexaDataModuleCommonMsgID::IsOther(HeadMsgID());
}

} // namespace Tavrel::DataModule::Common
