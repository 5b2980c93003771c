#pragma once

#include "VexaDataModuleCommonResponseBase.h"

#include <memory>

namespace Tavrel::DataModule::Other {

class VORNQTDATAMODULEMARKET_EXPORT VexaDataModuleOtherResponseContentBase
    : public Common::VexaDataModuleCommonResponseContentBase
{
};

class VORNQTDATAMODULEMARKET_EXPORT VexaDataModuleOtherResponseClientInfoSetContent final
    : public VexaDataModuleOtherResponseContentBase
{
};

// Replies of the other message-id range.
class VORNQTDATAMODULEMARKET_EXPORT VexaDataModuleOtherResponseBase : public Common::VexaDataModuleCommonResponseBase
{
protected:
    bool ParseContentBytes(const char* data, std::size_t size) override;
};

// The server heartbeat has no content to read.
class VORNQTDATAMODULEMARKET_EXPORT VexaDataModuleOtherResponseHeartbeat final : public VexaDataModuleOtherResponseBase
{
protected:
    bool ParseContentBytes(const char* data, std::size_t size) override;
};

// Answer to a client-information request; its message has no fields, so the one content
// record only tells that a well-formed answer arrived.
class VORNQTDATAMODULEMARKET_EXPORT VexaDataModuleOtherResponseClientInfoSet final : public VexaDataModuleOtherResponseBase
{
public:
    VexaDataModuleOtherResponseClientInfoSet();
    ~VexaDataModuleOtherResponseClientInfoSet() override;

    const VexaDataModuleOtherResponseClientInfoSetContent* GetContent() const { return m_content.get(); }

protected:
    bool ParseContentBytes(const char* data, std::size_t size) override;

private:
    std::unique_ptr<VexaDataModuleOtherResponseClientInfoSetContent> m_content;
};

} // namespace Tavrel::DataModule::Other
