#pragma once

#include <memory>
#include <string>

namespace Tavrel::DataModule::Utils {
class VexaDataModuleJsonRootSerailizer;
class VexaDataModuleJsonValueSerializer;
} // namespace Tavrel::DataModule::Utils

namespace Tavrel::DataModule::Warning {

// What a price-alert request carries beyond "msgId" and "cmd".
class VexaDataModuleWarningRequestParameterBase
{
public:
    virtual ~VexaDataModuleWarningRequestParameterBase();
    // The value to send as "message", built in `root`'s document; null for none.
    virtual std::unique_ptr<Utils::VexaDataModuleJsonValueSerializer>
    CreateMessage(Utils::VexaDataModuleJsonRootSerailizer* root) const;
};

class VexaDataModuleWarningRequestHeartbeatParameter : public VexaDataModuleWarningRequestParameterBase
{
};

// The identity of this client on the alert server: {"uid","deviceId","deviceType"}.
class VexaDataModuleWarningRequestDeviceParameter : public VexaDataModuleWarningRequestParameterBase
{
public:
    VexaDataModuleWarningRequestDeviceParameter(std::string uid, std::string deviceId, std::string deviceType);

    std::unique_ptr<Utils::VexaDataModuleJsonValueSerializer>
    CreateMessage(Utils::VexaDataModuleJsonRootSerailizer* root) const override;

private:
    std::string m_uid;
    std::string m_deviceId;
    std::string m_deviceType;
};

class VexaDataModuleWarningRequestSubscribeWarningParameter : public VexaDataModuleWarningRequestDeviceParameter
{
public:
    using VexaDataModuleWarningRequestDeviceParameter::VexaDataModuleWarningRequestDeviceParameter;
};

class VexaDataModuleWarningRequestUnsubscribeWarningParameter : public VexaDataModuleWarningRequestDeviceParameter
{
public:
    using VexaDataModuleWarningRequestDeviceParameter::VexaDataModuleWarningRequestDeviceParameter;
};

} // namespace Tavrel::DataModule::Warning
