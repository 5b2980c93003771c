#include "VexaDataModuleOtherRequestBase.h"

#include "VexaDataModuleCommonReqIDGenerator.h"

#include "msgid.pb.h"

namespace Tavrel::DataModule::Other {

VexaDataModuleOtherRequestBase::VexaDataModuleOtherRequestBase(
    int32_t msgID, std::unique_ptr<Common::VexaDataModuleCommonRequestParam> param)
    : VexaDataModuleCommonRequestBase(msgID, std::move(param))
{
    // Here, not in the common base: the id generator must already be this class's.
    FillHead();
}

uint64_t VexaDataModuleOtherRequestBase::GenerateReqID()
{
    return Common::VexaDataModuleCommonReqIDGenerator::GetInstance().Generate(GetConstructedMsgID());
}

VexaDataModuleOtherRequestHeartbeat::VexaDataModuleOtherRequestHeartbeat()
    : VexaDataModuleOtherRequestBase(vexaproto::Msg_Heartbeat, std::make_unique<Common::VexaDataModuleCommonRequestParam>())
{
}

} // namespace Tavrel::DataModule::Other
