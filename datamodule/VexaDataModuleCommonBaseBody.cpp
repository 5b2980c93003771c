/*
 * Wraps a private copy of an envelope body, so later changes to the source message don't reach it.
 * MsgData is turned into a byte buffer while the object is constructed, whereas extensions are
 * wrapped again on each request. The request variant fills the same message through the envelope
 * builder and then has to refresh the buffer.
 */
#include "VexaDataModuleCommonBaseBody.h"

#include "VexaDataModuleCommonByteBufferBytes.h"
#include "VexaDataModuleCommonEnvelope.h"
#include "VexaDataModuleCommonExtensions.h"

#include "base.pb.h"

namespace Tavrel::DataModule::Common {

VexaDataModuleCommonBaseBody::VexaDataModuleCommonBaseBody()
    : m_message(std::make_unique<vexaproto::BaseBody>())
{
}

VexaDataModuleCommonBaseBody::VexaDataModuleCommonBaseBody(const vexaproto::BaseBody& source)
    : m_message(std::make_unique<vexaproto::BaseBody>(source))
{
    CopyMsgData();
}

VexaDataModuleCommonBaseBody::~VexaDataModuleCommonBaseBody() = default;

bool VexaDataModuleCommonBaseBody::HasMsgData() const
{
    return m_message->has_msgdata();
}

bool VexaDataModuleCommonBaseBody::HasExtensions() const
{
    return m_message->has_extensions();
}

const VexaDataModuleCommonExtensions* VexaDataModuleCommonBaseBody::GetExtensions()
{
    m_extensions = m_message->has_extensions()
        ? std::make_unique<VexaDataModuleCommonExtensions>(m_message->extensions())
        : std::make_unique<VexaDataModuleCommonExtensions>();
    return m_extensions.get();
}

void VexaDataModuleCommonBaseBody::CopyMsgData()
{
    m_msgData.reset();
    if (m_message->has_msgdata())
        m_msgData = MakeByteBuffer(m_message->msgdata());
}

// Null content leaves the body without MsgData, while a non-null empty buffer gives MsgData that
// is present and empty.
VexaDataModuleCommonRequestBaseBody::VexaDataModuleCommonRequestBaseBody(const Utils::VexaDataModuleByteBuffer* content)
{
    if (!content)
        return;
    const std::string bytes = ByteBufferBytes(*content);
    MutableProto() = VexaDataModuleCommonEnvelope::MakeRequest(0, vexaproto::Msg_Request, bytes).body();
    // The base constructor ran on an empty body, so without this call GetMsgData would stay null.
    CopyMsgData();
}

} // namespace Tavrel::DataModule::Common
