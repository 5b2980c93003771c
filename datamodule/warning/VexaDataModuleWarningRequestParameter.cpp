/*
 * Builds the "message" value of a request. The base answers null, which the heartbeat parameter
 * inherits, while the device parameter returns an object with three strings that the subscribe and
 * unsubscribe parameters share. Values are created against the caller's root, so the root has to
 * exist before CreateMessage and be the one the message is then added to.
 */
#include "warning/VexaDataModuleWarningRequestParameter.h"

#include "utils/VexaDataModuleJsonRootSerailizer.h"
#include "utils/VexaDataModuleJsonValueSerializer.h"

#include <utility>

namespace Tavrel::DataModule::Warning {

using Utils::VexaDataModuleJsonRootSerailizer;
using Utils::VexaDataModuleJsonValueSerializer;
using Utils::VexaDataModuleJsonValueType;

VexaDataModuleWarningRequestParameterBase::~VexaDataModuleWarningRequestParameterBase() = default;

std::unique_ptr<VexaDataModuleJsonValueSerializer>
VexaDataModuleWarningRequestParameterBase::CreateMessage(VexaDataModuleJsonRootSerailizer*) const
{
    return nullptr;
}

VexaDataModuleWarningRequestDeviceParameter::VexaDataModuleWarningRequestDeviceParameter(std::string uid,
                                                                                         std::string deviceId,
                                                                                         std::string deviceType)
    : m_uid(std::move(uid))
    , m_deviceId(std::move(deviceId))
    , m_deviceType(std::move(deviceType))
{
}

std::unique_ptr<VexaDataModuleJsonValueSerializer>
VexaDataModuleWarningRequestDeviceParameter::CreateMessage(VexaDataModuleJsonRootSerailizer* root) const
{
    auto message = std::make_unique<VexaDataModuleJsonValueSerializer>(VexaDataModuleJsonValueType::Object, root);
    // Pointers spare a copy of each string, and the array order is the order in which the members
    // are added. An empty string is not skipped.
    const std::pair<const char*, const std::string*> members[] = {
        {"uid", &m_uid},
        {"deviceId", &m_deviceId},
        {"deviceType", &m_deviceType},
    };
    for (const auto& [key, text] : members) {
        VexaDataModuleJsonValueSerializer value(*text, root);
        message->AddMember(key, &value);
    }
    // The caller owns the returned wrapper and still has to add it to the root.
    return message;
}

} // namespace Tavrel::DataModule::Warning
