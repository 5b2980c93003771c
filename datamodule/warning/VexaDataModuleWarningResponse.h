#pragma once

#include <cstdint>
#include <string>

namespace Tavrel::DataModule::Utils {
class VexaDataModuleJsonRootDeserializer;
}

namespace Tavrel::DataModule::Warning {

// One message of the price-alert server, as read from its JSON text. Members
// that are missing or of another type keep their defaults.
class VexaDataModuleWarningResponseBase
{
public:
    virtual ~VexaDataModuleWarningResponseBase();
    // Reads the kind's own members; the base reads nothing.
    virtual void ParseContent(Utils::VexaDataModuleJsonRootDeserializer& root);

    int msgId = -1;
    std::string cmd;
};

class VexaDataModuleWarningResponseHeartbeat : public VexaDataModuleWarningResponseBase
{
};

class VexaDataModuleWarningResponseKick : public VexaDataModuleWarningResponseBase
{
};

// A reply whose "message" is the server's text.
class VexaDataModuleWarningResponseMessage : public VexaDataModuleWarningResponseBase
{
public:
    void ParseContent(Utils::VexaDataModuleJsonRootDeserializer& root) override;

    std::string message;
};

class VexaDataModuleWarningResponseSubscribeWarning : public VexaDataModuleWarningResponseMessage
{
};

class VexaDataModuleWarningResponseUnsubscribeWarning : public VexaDataModuleWarningResponseMessage
{
};

// A triggered price alert: the members of the "message" object.
class VexaDataModuleWarningResponsePush : public VexaDataModuleWarningResponseBase
{
public:
    void ParseContent(Utils::VexaDataModuleJsonRootDeserializer& root) override;

    std::string uid;
    std::string exchange;
    std::string market;
    std::string symbol;
    std::string ei;
    std::string name;
    std::string key;
    double value = 0.0;
    double realPrice = 0.0;
    double realRange = 0.0;
    std::string frequency;
    std::string action;
    int64_t timestamp = 0;
};

} // namespace Tavrel::DataModule::Warning
