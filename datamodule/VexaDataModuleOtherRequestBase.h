#pragma once

#include "VexaDataModuleCommonRequestBase.h"

namespace Tavrel::DataModule::Other {

// Requests of the other message-id range; their request ids are fixed per message id
// (heartbeat 2, client information 1, anything else all-ones).
class VORNQTDATAMODULEMARKET_EXPORT VexaDataModuleOtherRequestBase : public Common::VexaDataModuleCommonRequestBase
{
public:
    VexaDataModuleOtherRequestBase(int32_t msgID, std::unique_ptr<Common::VexaDataModuleCommonRequestParam> param);

    uint64_t GenerateReqID() override;
};

// The client heartbeat: message id 9, request id 2, an empty body.
class VORNQTDATAMODULEMARKET_EXPORT VexaDataModuleOtherRequestHeartbeat final : public VexaDataModuleOtherRequestBase
{
public:
    VexaDataModuleOtherRequestHeartbeat();
};

} // namespace Tavrel::DataModule::Other
