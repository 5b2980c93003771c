/*
 * Turns one client request into JSON text. Serialize in the base class drives the work: it asks
 * the virtual getters for the id and command, lets the parameter object build the optional
 * "message" value, and keeps the resulting bytes in the request itself. The subclasses only supply
 * their command word. A heartbeat comes out as {"msgId":1,"cmd":"heart_beat"}.
 */
#include "warning/VexaDataModuleWarningRequest.h"

#include "utils/VexaDataModuleByteBuffer.h"
#include "utils/VexaDataModuleJsonRootSerailizer.h"
#include "utils/VexaDataModuleJsonValueSerializer.h"
#include "warning/VexaDataModuleWarningRequestParameter.h"

#include <climits>

namespace Tavrel::DataModule::Warning {

using Utils::VexaDataModuleByteBuffer;
using Utils::VexaDataModuleJsonRootSerailizer;
using Utils::VexaDataModuleJsonValueSerializer;

VexaDataModuleWarningRequestBase::VexaDataModuleWarningRequestBase(
    std::unique_ptr<VexaDataModuleWarningRequestParameterBase> parameter)
    : m_parameter(std::move(parameter))
{
}

VexaDataModuleWarningRequestBase::~VexaDataModuleWarningRequestBase() = default;

const VexaDataModuleByteBuffer* VexaDataModuleWarningRequestBase::Serialize()
{
    // Dropping the old body first makes a run that writes nothing return null instead of the
    // previous text. It also ends the life of the buffer that an earlier call returned.
    m_body.reset();
    m_msgId = GetMsgID();
    m_cmd = GetCmd();

    VexaDataModuleJsonRootSerailizer root(VexaDataModuleJsonRootSerailizer::Object);
    {
        VexaDataModuleJsonValueSerializer msgId(m_msgId, &root);
        root.AddMember("msgId", &msgId);
    }
    {
        VexaDataModuleJsonValueSerializer cmd(m_cmd, &root);
        root.AddMember("cmd", &cmd);
    }
    if (m_parameter) {
        // A null message, as the heartbeat's parameter gives, leaves the member out altogether.
        if (const auto message = m_parameter->CreateMessage(&root))
            root.AddMember("message", message.get());
    }

    const std::string text = root.ToString();
    // The buffer takes its length as an int, so text above INT_MAX bytes is treated like empty
    // text and m_body stays null.
    if (!text.empty() && text.size() <= static_cast<std::size_t>(INT_MAX))
        m_body = std::make_unique<VexaDataModuleByteBuffer>(text.data(), static_cast<int>(text.size()));
    return m_body.get();
}

int VexaDataModuleWarningRequestBase::GetMsgID() const
{
    return 1;
}

std::string VexaDataModuleWarningRequestBase::GetCmd() const
{
    return {};
}

std::string VexaDataModuleWarningRequestHeartbeat::GetCmd() const
{
    return "heart_beat";
}

std::string VexaDataModuleWarningRequestSubscribeWarning::GetCmd() const
{
    return "subscribe_warning";
}

std::string VexaDataModuleWarningRequestUnsubscribeWarning::GetCmd() const
{
    return "unsubscribe_warning";
}

} // namespace Tavrel::DataModule::Warning
