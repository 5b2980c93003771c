#pragma once

#include "VexaDataModuleCommonResponseBase.h"
#include "VexaDataModuleQuoteDefine.h"

#include <memory>
#include <vector>

namespace Tavrel::DataModule::Quote {

// Base of every content record of a quote reply.
class VORNQTDATAMODULEMARKET_EXPORT VexaDataModuleQuoteResponseContentBase
    : public Common::VexaDataModuleCommonResponseContentBase
{
};

// A quote reply: its rows as content records, in wire order, with the service result and the
// subscription state the reply carried (0 when it carried none).
class VORNQTDATAMODULEMARKET_EXPORT VexaDataModuleQuoteResponseBase : public Common::VexaDataModuleCommonResponseBase
{
public:
    VexaDataModuleQuoteResponseBase();
    ~VexaDataModuleQuoteResponseBase() override;

    // Empties lists a kind keeps besides the content list.
    virtual void ClearExtraContent();

    void SetServiceError(int32_t serviceError) { m_serviceError = serviceError; }
    void SetSubType(int32_t subType) { m_subType = subType; }
    int32_t GetServiceError() const { return m_serviceError; }
    int32_t GetSubType() const { return m_subType; }

    // The records stay owned by the reply.
    std::vector<VexaDataModuleQuoteResponseContentBase*> GetResponseContentList() const;
    std::size_t GetContentCount() const { return m_contents.size(); }
    VexaDataModuleQuoteResponseContentBase* GetContentAt(std::size_t index) const { return m_contents[index].get(); }
    void ClearContent();

protected:
    bool ParseContentBytes(const char* data, std::size_t size) override;
    void AddContent(std::unique_ptr<VexaDataModuleQuoteResponseContentBase> content);

private:
    std::vector<std::unique_ptr<VexaDataModuleQuoteResponseContentBase>> m_contents;
    int32_t m_serviceError = ErrServiceOK;
    int32_t m_subType = SubTypeNotGiven;
};

} // namespace Tavrel::DataModule::Quote
