#include "VexaDataModuleQuoteRequestBase.h"

#include "VexaDataModuleCommonReqIDGenerator.h"

namespace Tavrel::DataModule::Quote {

VexaDataModuleQuoteRequestBase::VexaDataModuleQuoteRequestBase(
    int32_t msgID, std::unique_ptr<Common::VexaDataModuleCommonRequestParam> param)
    : VexaDataModuleCommonRequestBase(msgID, std::move(param))
{
    // Here, not in the common base: the id generator must already be this class's.
    FillHead();
}

uint64_t VexaDataModuleQuoteRequestBase::GenerateReqID()
{
    return Common::VexaDataModuleCommonReqIDGenerator::GetInstance().Generate(GetConstructedMsgID());
}

} // namespace Tavrel::DataModule::Quote
