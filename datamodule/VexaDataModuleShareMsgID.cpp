/*
 * Checks at compile time that each message id the data model names has the number the generated
 * protocol header gives it. It emits no code to call: the header's enumerators and the generated
 * ones go pairwise through one constant comparison, and a single mismatch fails the build. A
 * protocol name that is removed or renamed fails too, because it no longer resolves.
 */
#include "VexaDataModuleShareMsgID.h"

#include "msgid.pb.h"

// The named message ids are the protocol's; a schema change that moves one stops the build here.
namespace Tavrel::DataModule::Share {

namespace {
// Taking both sides as int32_t lets two unrelated enum types be compared by number, without a
// direct comparison between different enums. It must stay constexpr, as static_assert needs a
// constant.
constexpr bool Same(int32_t ours, int32_t protocols)
{
    return ours == protocols;
}
} // namespace

// The unqualified name finds the enumerator of the enclosing Share namespace, the vexaproto one
// the generated value. If the protocol moved Msg_Request from 1 to 3, Same(1, 3) would be false.
// An id added to the header is checked only once it gets its own line here.
static_assert(Same(Msg_Request, vexaproto::Msg_Request));
static_assert(Same(Msg_Response, vexaproto::Msg_Response));
static_assert(Same(Msg_Heartbeat, vexaproto::Msg_Heartbeat));
static_assert(Same(Msg_ClientInfoSetReq, vexaproto::Msg_ClientInfoSetReq));
static_assert(Same(Msg_ClientInfoSetRsp, vexaproto::Msg_ClientInfoSetRsp));
static_assert(Same(Msg_Quotation_Start, vexaproto::Msg_Quotation_Start));
static_assert(Same(Msg_Quotation_ReqDyna, vexaproto::Msg_Quotation_ReqDyna));
static_assert(Same(Msg_Quotation_RspDyna, vexaproto::Msg_Quotation_RspDyna));
static_assert(Same(Msg_Quotation_ReqKline, vexaproto::Msg_Quotation_ReqKline));
static_assert(Same(Msg_Quotation_RspKline, vexaproto::Msg_Quotation_RspKline));
static_assert(Same(Msg_Quotation_ReqMin, vexaproto::Msg_Quotation_ReqMin));
static_assert(Same(Msg_Quotation_RspMin, vexaproto::Msg_Quotation_RspMin));
static_assert(Same(Msg_Quotation_ReqTick, vexaproto::Msg_Quotation_ReqTick));
static_assert(Same(Msg_Quotation_RspTick, vexaproto::Msg_Quotation_RspTick));
static_assert(Same(Msg_Quotation_ReqStatistics, vexaproto::Msg_Quotation_ReqStatistics));
static_assert(Same(Msg_Quotation_RspStatistics, vexaproto::Msg_Quotation_RspStatistics));
static_assert(Same(Msg_Quotation_ReqMMP, vexaproto::Msg_Quotation_ReqMMP));
static_assert(Same(Msg_Quotation_RspMMP, vexaproto::Msg_Quotation_RspMMP));
static_assert(Same(Msg_Quotation_ReqStatic, vexaproto::Msg_Quotation_ReqStatic));
static_assert(Same(Msg_Quotation_RspStatic, vexaproto::Msg_Quotation_RspStatic));
static_assert(Same(Msg_Quotation_ReqInstrumentList, vexaproto::Msg_Quotation_ReqInstrumentList));
static_assert(Same(Msg_Quotation_RspInstrumentList, vexaproto::Msg_Quotation_RspInstrumentList));
static_assert(Same(Msg_Quotation_ReqInstrumentStatus, vexaproto::Msg_Quotation_ReqInstrumentStatus));
static_assert(Same(Msg_Quotation_RspInstrumentStatus, vexaproto::Msg_Quotation_RspInstrumentStatus));
static_assert(Same(Msg_Quotation_ReqKlineIndicat, vexaproto::Msg_Quotation_ReqKlineIndicat));
static_assert(Same(Msg_Quotation_RspKlineIndicat, vexaproto::Msg_Quotation_RspKlineIndicat));
static_assert(Same(Msg_Quotation_ReqLevel2, vexaproto::Msg_Quotation_ReqLevel2));
static_assert(Same(Msg_Quotation_RspLevel2, vexaproto::Msg_Quotation_RspLevel2));
static_assert(Same(Msg_Quotation_ReqBrokerRow, vexaproto::Msg_Quotation_ReqBrokerRow));
static_assert(Same(Msg_Quotation_RspBrokerRow, vexaproto::Msg_Quotation_RspBrokerRow));
// The Pre and Post variants have ids of their own, 1049 to 1056, and do not follow from the plain
// Dyna and Min ids at 1025 to 1030.
static_assert(Same(Msg_Quotation_ReqDynaPre, vexaproto::Msg_Quotation_ReqDynaPre));
static_assert(Same(Msg_Quotation_RspDynaPre, vexaproto::Msg_Quotation_RspDynaPre));
static_assert(Same(Msg_Quotation_ReqDynaPost, vexaproto::Msg_Quotation_ReqDynaPost));
static_assert(Same(Msg_Quotation_RspDynaPost, vexaproto::Msg_Quotation_RspDynaPost));
static_assert(Same(Msg_Quotation_ReqMinPre, vexaproto::Msg_Quotation_ReqMinPre));
static_assert(Same(Msg_Quotation_RspMinPre, vexaproto::Msg_Quotation_RspMinPre));
static_assert(Same(Msg_Quotation_ReqMinPost, vexaproto::Msg_Quotation_ReqMinPost));
static_assert(Same(Msg_Quotation_RspMinPost, vexaproto::Msg_Quotation_RspMinPost));
// Pins the number 2048 itself; nothing here checks that the quotation ids lie between Start and
// End.
static_assert(Same(Msg_Quotation_End, vexaproto::Msg_Quotation_End));

} // namespace Tavrel::DataModule::Share
