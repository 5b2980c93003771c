#include "VexaDataModuleQuoteResponseFactory.h"

#include "VexaDataModuleQuoteResponseBase.h"
#include "VexaDataModuleResponseTable.h"

#include "msgid.pb.h"

namespace Tavrel::DataModule::Quote {

namespace {

using Base = VexaDataModuleQuoteResponseBase;
using Common::MakeResponse;

// One row per reply message id. The pre- and post-market ids share the class of their
// regular-hours kind; the reply keeps the id from the head. A kind whose reply class is not
// written yet makes the quote base, which carries the head and reports its content unread.
constexpr Common::VexaDataModuleResponseTableRow<Base> kQuoteResponses[] = {
    {vexaproto::Msg_Quotation_RspDyna, &MakeResponse<VexaDataModuleQuoteResponseBase, Base>},
    {vexaproto::Msg_Quotation_RspDynaPre, &MakeResponse<VexaDataModuleQuoteResponseBase, Base>},
    {vexaproto::Msg_Quotation_RspDynaPost, &MakeResponse<VexaDataModuleQuoteResponseBase, Base>},
    {vexaproto::Msg_Quotation_RspKline, &MakeResponse<VexaDataModuleQuoteResponseBase, Base>},
    {vexaproto::Msg_Quotation_RspMin, &MakeResponse<VexaDataModuleQuoteResponseBase, Base>},
    {vexaproto::Msg_Quotation_RspMinPre, &MakeResponse<VexaDataModuleQuoteResponseBase, Base>},
    {vexaproto::Msg_Quotation_RspMinPost, &MakeResponse<VexaDataModuleQuoteResponseBase, Base>},
    {vexaproto::Msg_Quotation_RspTick, &MakeResponse<VexaDataModuleQuoteResponseBase, Base>},
    {vexaproto::Msg_Quotation_RspStatistics, &MakeResponse<VexaDataModuleQuoteResponseBase, Base>},
    {vexaproto::Msg_Quotation_RspMMP, &MakeResponse<VexaDataModuleQuoteResponseBase, Base>},
    {vexaproto::Msg_Quotation_RspStatic, &MakeResponse<VexaDataModuleQuoteResponseBase, Base>},
    {vexaproto::Msg_Quotation_RspInstrumentList, &MakeResponse<VexaDataModuleQuoteResponseBase, Base>},
    {vexaproto::Msg_Quotation_RspInstrumentStatus, &MakeResponse<VexaDataModuleQuoteResponseBase, Base>},
    {vexaproto::Msg_Quotation_RspKlineIndicat, &MakeResponse<VexaDataModuleQuoteResponseBase, Base>},
    {vexaproto::Msg_Quotation_RspLevel2, &MakeResponse<VexaDataModuleQuoteResponseBase, Base>},
    {vexaproto::Msg_Quotation_RspBrokerRow, &MakeResponse<VexaDataModuleQuoteResponseBase, Base>},
};

} // namespace

std::unique_ptr<VexaDataModuleQuoteResponseBase> CreateQuoteResponse(int32_t msgID)
{
    return Common::CreateFromTable(kQuoteResponses, msgID);
}

} // namespace Tavrel::DataModule::Quote
