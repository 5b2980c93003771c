/*
 * Declares the requests a client can send, built around one base class that owns both the
 * parameter object and the serialized bytes. A caller constructs a subclass with its parameter and
 * calls Serialize, which reaches the subclass through GetCmd. The returned pointer is borrowed: it
 * is good until the next Serialize or the end of the request.
 */
#pragma once

#include <memory>
#include <string>

namespace Tavrel::DataModule::Utils {
class VexaDataModuleByteBuffer;
}

namespace Tavrel::DataModule::Warning {

class VexaDataModuleWarningRequestParameterBase;

// One client message to the price-alert server; each kind names its "cmd".
class VexaDataModuleWarningRequestBase
{
public:
    // Takes over the parameter. Null is accepted and gives a request without "message".
    explicit VexaDataModuleWarningRequestBase(std::unique_ptr<VexaDataModuleWarningRequestParameterBase> parameter);
    // Defined in the source file because the unique_ptr members need the complete types there to
    // delete them.
    virtual ~VexaDataModuleWarningRequestBase();

    VexaDataModuleWarningRequestBase(const VexaDataModuleWarningRequestBase&) = delete;
    VexaDataModuleWarningRequestBase& operator=(const VexaDataModuleWarningRequestBase&) = delete;

    // Writes the compact JSON text; the request keeps the buffer. Null when nothing was written.
    virtual const Utils::VexaDataModuleByteBuffer* Serialize();
    virtual int GetMsgID() const;
    virtual std::string GetCmd() const;

private:
    std::unique_ptr<Utils::VexaDataModuleByteBuffer> m_body;
    std::unique_ptr<VexaDataModuleWarningRequestParameterBase> m_parameter;
    // Refreshed from GetMsgID on each Serialize; 0 until the first one.
    int m_msgId = 0;
    std::string m_cmd;
};

class VexaDataModuleWarningRequestHeartbeat : public VexaDataModuleWarningRequestBase
{
public:
    using VexaDataModuleWarningRequestBase::VexaDataModuleWarningRequestBase;
    std::string GetCmd() const override;
};

class VexaDataModuleWarningRequestSubscribeWarning : public VexaDataModuleWarningRequestBase
{
public:
    using VexaDataModuleWarningRequestBase::VexaDataModuleWarningRequestBase;
    std::string GetCmd() const override;
};

class VexaDataModuleWarningRequestUnsubscribeWarning : public VexaDataModuleWarningRequestBase
{
public:
    using VexaDataModuleWarningRequestBase::VexaDataModuleWarningRequestBase;
    std::string GetCmd() const override;
};

} // namespace Tavrel::DataModule::Warning
