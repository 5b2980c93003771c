#pragma once

#include "vornqtdatamodulemarket_export.h"

#include <cstdint>
#include <memory>
#include <string>

namespace vexaproto {
class BaseError;
}

namespace Tavrel::DataModule::Common {

class VexaDataModuleCommonExtensions;

// Read-only view of the envelope-level error a reply head may carry.
class VORNQTDATAMODULEMARKET_EXPORT VexaDataModuleCommonBaseError
{
public:
    VexaDataModuleCommonBaseError();
    explicit VexaDataModuleCommonBaseError(const vexaproto::BaseError& source);
    ~VexaDataModuleCommonBaseError();

    VexaDataModuleCommonBaseError(const VexaDataModuleCommonBaseError&) = delete;
    VexaDataModuleCommonBaseError& operator=(const VexaDataModuleCommonBaseError&) = delete;

    bool HasCode() const;
    int64_t GetCode() const;
    bool HasMessage() const;
    std::string GetMessage() const;
    bool HasSource() const;
    std::string GetSource() const;
    bool HasExtensions() const;
    // Valid until the next call or the destruction of this object; empty when absent.
    const VexaDataModuleCommonExtensions* GetExtensions();

    const vexaproto::BaseError& GetProto() const { return *m_message; }

private:
    std::unique_ptr<vexaproto::BaseError> m_message;
    std::unique_ptr<VexaDataModuleCommonExtensions> m_extensions;
};

} // namespace Tavrel::DataModule::Common
