/*
 * Maps a message id of the non-quote range to a new reply object through a constant table of ids
 * and creator functions.
 */
#include "VexaDataModuleOtherResponseFactory.h"

#include "VexaDataModuleResponseTable.h"
#include "VexaDataModuleOtherResponse.h"

#include "msgid.pb.h"

namespace Tavrel::DataModule::Other {

namespace {

using Base = Common::VexaDataModuleCommonResponseBase;
using Common::MakeResponse;

// One row per reply message id of the other range.
constexpr Common::VexaDataModuleResponseTableRow<Base> kOtherResponses[] = {
    {vexaproto::Msg_Heartbeat, &MakeResponse<VexaDataModuleOtherResponseHeartbeat, Base>},
    {vexaproto::Msg_ClientInfoSetRsp, &MakeResponse<VexaDataModuleOtherResponseClientInfoSet, Base>},
};

} // namespace

// A new reply kind needs a row above, with an id that IsOther accepts (2 to 22).
std::unique_ptr<Common::VexaDataModuleCommonResponseBase> CreateOtherResponse(int32_t msgID)
{
    return Common::CreateFromTable(kOtherResponses, msgID);
}

} // namespace Tavrel::DataModule::Other
