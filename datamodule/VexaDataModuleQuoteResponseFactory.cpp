/*
 * Maps the message id of a quote reply to a new, still empty reply object of the matching class.
 * The mapping is a constexpr table of ids and creator functions, fixed at compile time, so it
 * needs no registration step and no lock. Sixteen ids lead to twelve classes, because the snapshot
 * and minute kinds each answer to three ids.
 */
#include "VexaDataModuleQuoteResponseFactory.h"

#include "VexaDataModuleQuoteResponseBase.h"
#include "VexaDataModuleQuoteResponseKinds.h"
#include "VexaDataModuleResponseTable.h"

#include "msgid.pb.h"

namespace Tavrel::DataModule::Quote {

namespace {

using Base = VexaDataModuleQuoteResponseBase;
using Common::MakeResponse;

// One row per reply message id. The pre- and post-market ids share the class of their
// regular-hours kind; the reply keeps the id from the head.
constexpr Common::VexaDataModuleResponseTableRow<Base> kQuoteResponses[] = {
    {vexaproto::Msg_Quotation_RspDyna, &MakeResponse<VexaDataModuleQuoteResponseDyna, Base>},
    {vexaproto::Msg_Quotation_RspDynaPre, &MakeResponse<VexaDataModuleQuoteResponseDyna, Base>},
    {vexaproto::Msg_Quotation_RspDynaPost, &MakeResponse<VexaDataModuleQuoteResponseDyna, Base>},
    {vexaproto::Msg_Quotation_RspKline, &MakeResponse<VexaDataModuleQuoteResponseKLine, Base>},
    {vexaproto::Msg_Quotation_RspMin, &MakeResponse<VexaDataModuleQuoteResponseMin, Base>},
    {vexaproto::Msg_Quotation_RspMinPre, &MakeResponse<VexaDataModuleQuoteResponseMin, Base>},
    {vexaproto::Msg_Quotation_RspMinPost, &MakeResponse<VexaDataModuleQuoteResponseMin, Base>},
    {vexaproto::Msg_Quotation_RspTick, &MakeResponse<VexaDataModuleQuoteResponseTick, Base>},
    {vexaproto::Msg_Quotation_RspStatistics, &MakeResponse<VexaDataModuleQuoteResponseStatistics, Base>},
    {vexaproto::Msg_Quotation_RspMMP, &MakeResponse<VexaDataModuleQuoteResponseMMP, Base>},
    {vexaproto::Msg_Quotation_RspStatic, &MakeResponse<VexaDataModuleQuoteResponseStatic, Base>},
    {vexaproto::Msg_Quotation_RspInstrumentList, &MakeResponse<VexaDataModuleQuoteResponseInstrumentList, Base>},
    {vexaproto::Msg_Quotation_RspInstrumentStatus, &MakeResponse<VexaDataModuleQuoteResponseInstStatus, Base>},
    {vexaproto::Msg_Quotation_RspKlineIndicat, &MakeResponse<VexaDataModuleQuoteResponseKLineIndicat, Base>},
    {vexaproto::Msg_Quotation_RspLevel2, &MakeResponse<VexaDataModuleQuoteResponseLevel2, Base>},
    {vexaproto::Msg_Quotation_RspBrokerRow, &MakeResponse<VexaDataModuleQuoteResponseBrokerRow, Base>},
};

} // namespace

// The caller owns the result and must check it for null, since an id without a row has no class. A
// new reply kind becomes reachable only through a row in the table: for example, RspMinPre yields
// a VexaDataModuleQuoteResponseMin only because it has its own row beside RspMin.
std::unique_ptr<VexaDataModuleQuoteResponseBase> CreateQuoteResponse(int32_t msgID)
{
    return Common::CreateFromTable(kQuoteResponses, msgID);
}

} // namespace Tavrel::DataModule::Quote
