#pragma once

#include "VexaDataModuleQuoteRequestBase.h"
#include "VexaDataModuleQuoteRequestParam.h"

#include "msgid.pb.h"
#include "quote/service.pb.h"

namespace Tavrel::DataModule::Quote {

// A quote request kind: builds the content message `Body` from its `Param` record, leaving out
// every field whose source is "not given".
template <class Param, class Body, int32_t MsgID>
class VORNQTDATAMODULEMARKET_EXPORT VexaDataModuleQuoteRequestKind final : public VexaDataModuleQuoteRequestBase
{
public:
    explicit VexaDataModuleQuoteRequestKind(std::unique_ptr<Param> param)
        : VexaDataModuleQuoteRequestBase(MsgID, std::move(param))
    {
    }
    std::unique_ptr<google::protobuf::Message> CreateBodyMessage() override;
};

// A kind with pre- and post-market variants: request type 2 selects `PreMsgID`, 3 `PostMsgID`,
// anything else the regular-hours `MsgID`.
template <class Param, class Body, int32_t MsgID, int32_t PreMsgID, int32_t PostMsgID>
class VORNQTDATAMODULEMARKET_EXPORT VexaDataModuleQuoteRequestSessionKind final : public VexaDataModuleQuoteRequestBase
{
public:
    VexaDataModuleQuoteRequestSessionKind(std::unique_ptr<Param> param, int32_t reqType)
        : VexaDataModuleQuoteRequestBase(SessionMsgID(reqType), std::move(param))
        , m_reqType(reqType)
    {
    }
    std::unique_ptr<google::protobuf::Message> CreateBodyMessage() override;
    int32_t GetReqType() const { return m_reqType; }

private:
    // Both request-type enumerations use the same numbers.
    static constexpr int32_t kPreMarket = DynaReqPreMarket;
    static constexpr int32_t kPostMarket = DynaReqPostMarket;
    static_assert(kPreMarket == int32_t{MinReqPreMarket} && kPostMarket == int32_t{MinReqPostMarket});

    static int32_t SessionMsgID(int32_t reqType)
    {
        return reqType == kPreMarket ? PreMsgID : reqType == kPostMarket ? PostMsgID : MsgID;
    }

    int32_t m_reqType;
};

// The twelve kinds. Member functions are instantiated in the library.

// Snapshot; the request type is a VexaDataModuleQuoteDynaReqType.
using VexaDataModuleQuoteRequestDyna = VexaDataModuleQuoteRequestSessionKind<
    VexaDataModuleQuoteFrequencyParam, quote::RequestDyna, vexaproto::Msg_Quotation_ReqDyna,
    vexaproto::Msg_Quotation_ReqDynaPre, vexaproto::Msg_Quotation_ReqDynaPost>;
// K-line; the record's option is the frequency.
using VexaDataModuleQuoteRequestKLine =
    VexaDataModuleQuoteRequestKind<VexaDataModuleQuoteKLineParam, quote::RequestKline, vexaproto::Msg_Quotation_ReqKline>;
// Minute line; the request type is a VexaDataModuleQuoteMinReqType, the record's range a time range.
using VexaDataModuleQuoteRequestMin = VexaDataModuleQuoteRequestSessionKind<
    VexaDataModuleQuoteRangeParam, quote::RequestMin, vexaproto::Msg_Quotation_ReqMin,
    vexaproto::Msg_Quotation_ReqMinPre, vexaproto::Msg_Quotation_ReqMinPost>;
// Ticks; the record's range is a range of tick ids.
using VexaDataModuleQuoteRequestTick =
    VexaDataModuleQuoteRequestKind<VexaDataModuleQuoteRangeParam, quote::RequestTick, vexaproto::Msg_Quotation_ReqTick>;
using VexaDataModuleQuoteRequestStatistics = VexaDataModuleQuoteRequestKind<
    VexaDataModuleQuoteInstrumentParam, quote::RequestStatistics, vexaproto::Msg_Quotation_ReqStatistics>;
using VexaDataModuleQuoteRequestMMP =
    VexaDataModuleQuoteRequestKind<VexaDataModuleQuoteFrequencyParam, quote::RequestMmp, vexaproto::Msg_Quotation_ReqMMP>;
using VexaDataModuleQuoteRequestStatic = VexaDataModuleQuoteRequestKind<
    VexaDataModuleQuoteInstrumentParam, quote::RequestStatic, vexaproto::Msg_Quotation_ReqStatic>;
using VexaDataModuleQuoteRequestInstrumentList = VexaDataModuleQuoteRequestKind<
    VexaDataModuleQuoteInstrumentListParam, quote::RequestInstrumentList, vexaproto::Msg_Quotation_ReqInstrumentList>;
using VexaDataModuleQuoteRequestInstStatus = VexaDataModuleQuoteRequestKind<
    VexaDataModuleQuoteInstrumentParam, quote::RequestInstStatus, vexaproto::Msg_Quotation_ReqInstrumentStatus>;
// K-line indicator; the record's option is the indicator type.
using VexaDataModuleQuoteRequestKLineIndicat = VexaDataModuleQuoteRequestKind<
    VexaDataModuleQuoteKLineParam, quote::RequestKlineIndicat, vexaproto::Msg_Quotation_ReqKlineIndicat>;
using VexaDataModuleQuoteRequestLevel2 = VexaDataModuleQuoteRequestKind<
    VexaDataModuleQuoteFrequencyParam, quote::RequestLevel2, vexaproto::Msg_Quotation_ReqLevel2>;
using VexaDataModuleQuoteRequestBrokerRow = VexaDataModuleQuoteRequestKind<
    VexaDataModuleQuoteFrequencyParam, quote::RequestBrokerRow, vexaproto::Msg_Quotation_ReqBrokerRow>;

} // namespace Tavrel::DataModule::Quote
