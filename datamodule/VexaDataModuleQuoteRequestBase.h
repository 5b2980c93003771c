#pragma once

#include "VexaDataModuleCommonRequestBase.h"

namespace Tavrel::DataModule::Quote {

// Quote requests draw their request id from the process-wide quote counter when built.
class VORNQTDATAMODULEMARKET_EXPORT VexaDataModuleQuoteRequestBase : public Common::VexaDataModuleCommonRequestBase
{
public:
    VexaDataModuleQuoteRequestBase(int32_t msgID, std::unique_ptr<Common::VexaDataModuleCommonRequestParam> param);

    uint64_t GenerateReqID() override;
};

} // namespace Tavrel::DataModule::Quote
