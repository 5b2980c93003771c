/*
 * Pairs a request's message id with the id of its reply, testing the two non-quote requests before
 * the quote rule.
 */
#include "VexaDataModuleCommonMsgID.h"

#include "msgid.pb.h"

namespace Tavrel {
namespace DataModule {
namespace Common {

int32_t VexaDataModuleCommonMsgID::ReplyTo(int32_t requestMsgId)
{
    if (requestMsgId == vexaproto::Msg_Heartbeat)
        return vexaproto::Msg_Heartbeat;
    if (requestMsgId == vexaproto::Msg_ClientInfoSetReq)
        return vexaproto::Msg_ClientInfoSetRsp;
    // 1025 gives 1026, and the last request, 1055, gives 1056, still inside the quote range.
    if (IsQuoteRequest(requestMsgId))
        return requestMsgId + 1;
    return 0;
}

} // namespace Common
} // namespace DataModule
} // namespace Tavrel
