#include "VexaDataModuleQuoteRequestKinds.h"

#include "msgid.pb.h"
#include "quote/service.pb.h"

namespace Tavrel::DataModule::Quote {

namespace {

using BodyPtr = std::unique_ptr<google::protobuf::Message>;

// Enum fields take only values the schema lists: a proto2 receiver reads any other value as
// absent, so leaving it out means the same to the server and cannot trip protobuf's checks.
template <class Body>
void SetSub(Body& body, int32_t subType)
{
    if (subType != SubTypeNotGiven && quote::SubType_IsValid(subType))
        body.set_sub(static_cast<quote::SubType>(subType));
}

template <class Body>
void SetFrequency(Body& body, int32_t frequency)
{
    if (frequency != FrequencyNotGiven && quote::FrequencyType_IsValid(frequency))
        body.set_frequency(static_cast<quote::FrequencyType>(frequency));
}

template <class Body>
void SetPeriod(Body& body, int32_t period)
{
    if (period != PeriodNotGiven && quote::PeriodType_IsValid(period))
        body.set_period(static_cast<quote::PeriodType>(period));
}

template <class Setter>
void SetIfGiven(int64_t value, Setter set)
{
    if (value != VexaDataModuleQuoteInt64NotGiven)
        set(value);
}

template <class Setter>
void SetIfGiven(const std::string& text, Setter set)
{
    if (!text.empty())
        set(text);
}

template <class Body>
void FillInstrument(Body& body, const VexaDataModuleQuoteInstrumentParam& param)
{
    SetIfGiven(param.market, [&](const std::string& v) { body.set_market(v); });
    SetIfGiven(param.instrument, [&](const std::string& v) { body.set_instrument(v); });
    SetSub(body, param.subType);
}

template <class Body>
void Fill(Body& body, const VexaDataModuleQuoteInstrumentParam& param)
{
    FillInstrument(body, param);
}

template <class Body>
void Fill(Body& body, const VexaDataModuleQuoteFrequencyParam& param)
{
    FillInstrument(body, param);
    SetFrequency(body, param.frequency);
}

void Fill(quote::RequestTick& body, const VexaDataModuleQuoteRangeParam& param)
{
    Fill(body, static_cast<const VexaDataModuleQuoteFrequencyParam&>(param));
    SetIfGiven(param.rangeBegin, [&](int64_t v) { body.set_startid(v); });
    SetIfGiven(param.rangeEnd, [&](int64_t v) { body.set_endid(v); });
    SetIfGiven(param.limits, [&](int64_t v) { body.set_limits(v); });
}

void Fill(quote::RequestMin& body, const VexaDataModuleQuoteRangeParam& param)
{
    Fill(body, static_cast<const VexaDataModuleQuoteFrequencyParam&>(param));
    SetIfGiven(param.rangeBegin, [&](int64_t v) { body.set_begintime(v); });
    SetIfGiven(param.rangeEnd, [&](int64_t v) { body.set_endtime(v); });
    SetIfGiven(param.limits, [&](int64_t v) { body.set_limits(v); });
}

template <class Body>
void FillKLineRange(Body& body, const VexaDataModuleQuoteKLineParam& param)
{
    FillInstrument(body, param);
    SetPeriod(body, param.period);
    SetIfGiven(param.beginTime, [&](int64_t v) { body.set_begintime(v); });
    SetIfGiven(param.endTime, [&](int64_t v) { body.set_endtime(v); });
    SetIfGiven(param.limits, [&](int64_t v) { body.set_limits(v); });
}

void Fill(quote::RequestKline& body, const VexaDataModuleQuoteKLineParam& param)
{
    FillKLineRange(body, param);
    SetFrequency(body, param.option);
}

void Fill(quote::RequestKlineIndicat& body, const VexaDataModuleQuoteKLineParam& param)
{
    FillKLineRange(body, param);
    // The field is required, but an indicator type that is not given still stays out; the
    // content is encoded partially for that reason.
    if (param.option != KLineIndicatNotGiven && quote::KlineIndicatType_IsValid(param.option))
        body.set_indicattype(static_cast<quote::KlineIndicatType>(param.option));
}

void Fill(quote::RequestInstrumentList& body, const VexaDataModuleQuoteInstrumentListParam& param)
{
    SetIfGiven(param.market, [&](const std::string& v) { body.set_market(v); });
    SetIfGiven(param.industry, [&](const std::string& v) { body.set_industry(v); });
    SetSub(body, param.subType);
    SetIfGiven(param.lastUpdateTime, [&](int64_t v) { body.set_lastupdatetime(v); });
    SetIfGiven(param.startID, [&](int64_t v) { body.set_startid(v); });
    SetIfGiven(param.endID, [&](int64_t v) { body.set_endid(v); });
    SetIfGiven(param.sortField, [&](const std::string& v) { body.set_sortfield(v); });
    SetIfGiven(param.orderBy, [&](int64_t v) { body.set_orderby(v); });
}

// The constructors accept only their kind's record type, so the downcast is safe.
template <class Body, class Param>
BodyPtr BuildBody(const Common::VexaDataModuleCommonRequestParam* param)
{
    if (!param)
        return nullptr;
    auto body = std::make_unique<Body>();
    Fill(*body, static_cast<const Param&>(*param));
    return body;
}

int32_t DynaMsgID(int32_t reqType)
{
    switch (reqType) {
    case DynaReqPreMarket:
        return vexaproto::Msg_Quotation_ReqDynaPre;
    case DynaReqPostMarket:
        return vexaproto::Msg_Quotation_ReqDynaPost;
    default:
        return vexaproto::Msg_Quotation_ReqDyna;
    }
}

int32_t MinMsgID(int32_t reqType)
{
    switch (reqType) {
    case MinReqPreMarket:
        return vexaproto::Msg_Quotation_ReqMinPre;
    case MinReqPostMarket:
        return vexaproto::Msg_Quotation_ReqMinPost;
    default:
        return vexaproto::Msg_Quotation_ReqMin;
    }
}

} // namespace

VexaDataModuleQuoteRequestDyna::VexaDataModuleQuoteRequestDyna(
    std::unique_ptr<VexaDataModuleQuoteFrequencyParam> param, int32_t reqType)
    : VexaDataModuleQuoteRequestBase(DynaMsgID(reqType), std::move(param))
    , m_reqType(reqType)
{
}

BodyPtr VexaDataModuleQuoteRequestDyna::CreateBodyMessage()
{
    return BuildBody<quote::RequestDyna, VexaDataModuleQuoteFrequencyParam>(GetParam());
}

VexaDataModuleQuoteRequestKLine::VexaDataModuleQuoteRequestKLine(std::unique_ptr<VexaDataModuleQuoteKLineParam> param)
    : VexaDataModuleQuoteRequestBase(vexaproto::Msg_Quotation_ReqKline, std::move(param))
{
}

BodyPtr VexaDataModuleQuoteRequestKLine::CreateBodyMessage()
{
    return BuildBody<quote::RequestKline, VexaDataModuleQuoteKLineParam>(GetParam());
}

VexaDataModuleQuoteRequestMin::VexaDataModuleQuoteRequestMin(
    std::unique_ptr<VexaDataModuleQuoteRangeParam> param, int32_t reqType)
    : VexaDataModuleQuoteRequestBase(MinMsgID(reqType), std::move(param))
    , m_reqType(reqType)
{
}

BodyPtr VexaDataModuleQuoteRequestMin::CreateBodyMessage()
{
    return BuildBody<quote::RequestMin, VexaDataModuleQuoteRangeParam>(GetParam());
}

VexaDataModuleQuoteRequestTick::VexaDataModuleQuoteRequestTick(std::unique_ptr<VexaDataModuleQuoteRangeParam> param)
    : VexaDataModuleQuoteRequestBase(vexaproto::Msg_Quotation_ReqTick, std::move(param))
{
}

BodyPtr VexaDataModuleQuoteRequestTick::CreateBodyMessage()
{
    return BuildBody<quote::RequestTick, VexaDataModuleQuoteRangeParam>(GetParam());
}

VexaDataModuleQuoteRequestStatistics::VexaDataModuleQuoteRequestStatistics(
    std::unique_ptr<VexaDataModuleQuoteInstrumentParam> param)
    : VexaDataModuleQuoteRequestBase(vexaproto::Msg_Quotation_ReqStatistics, std::move(param))
{
}

BodyPtr VexaDataModuleQuoteRequestStatistics::CreateBodyMessage()
{
    return BuildBody<quote::RequestStatistics, VexaDataModuleQuoteInstrumentParam>(GetParam());
}

VexaDataModuleQuoteRequestMMP::VexaDataModuleQuoteRequestMMP(std::unique_ptr<VexaDataModuleQuoteFrequencyParam> param)
    : VexaDataModuleQuoteRequestBase(vexaproto::Msg_Quotation_ReqMMP, std::move(param))
{
}

BodyPtr VexaDataModuleQuoteRequestMMP::CreateBodyMessage()
{
    return BuildBody<quote::RequestMmp, VexaDataModuleQuoteFrequencyParam>(GetParam());
}

VexaDataModuleQuoteRequestStatic::VexaDataModuleQuoteRequestStatic(std::unique_ptr<VexaDataModuleQuoteInstrumentParam> param)
    : VexaDataModuleQuoteRequestBase(vexaproto::Msg_Quotation_ReqStatic, std::move(param))
{
}

BodyPtr VexaDataModuleQuoteRequestStatic::CreateBodyMessage()
{
    return BuildBody<quote::RequestStatic, VexaDataModuleQuoteInstrumentParam>(GetParam());
}

VexaDataModuleQuoteRequestInstrumentList::VexaDataModuleQuoteRequestInstrumentList(
    std::unique_ptr<VexaDataModuleQuoteInstrumentListParam> param)
    : VexaDataModuleQuoteRequestBase(vexaproto::Msg_Quotation_ReqInstrumentList, std::move(param))
{
}

BodyPtr VexaDataModuleQuoteRequestInstrumentList::CreateBodyMessage()
{
    return BuildBody<quote::RequestInstrumentList, VexaDataModuleQuoteInstrumentListParam>(GetParam());
}

VexaDataModuleQuoteRequestInstStatus::VexaDataModuleQuoteRequestInstStatus(
    std::unique_ptr<VexaDataModuleQuoteInstrumentParam> param)
    : VexaDataModuleQuoteRequestBase(vexaproto::Msg_Quotation_ReqInstrumentStatus, std::move(param))
{
}

BodyPtr VexaDataModuleQuoteRequestInstStatus::CreateBodyMessage()
{
    return BuildBody<quote::RequestInstStatus, VexaDataModuleQuoteInstrumentParam>(GetParam());
}

VexaDataModuleQuoteRequestKLineIndicat::VexaDataModuleQuoteRequestKLineIndicat(
    std::unique_ptr<VexaDataModuleQuoteKLineParam> param)
    : VexaDataModuleQuoteRequestBase(vexaproto::Msg_Quotation_ReqKlineIndicat, std::move(param))
{
}

BodyPtr VexaDataModuleQuoteRequestKLineIndicat::CreateBodyMessage()
{
    return BuildBody<quote::RequestKlineIndicat, VexaDataModuleQuoteKLineParam>(GetParam());
}

VexaDataModuleQuoteRequestLevel2::VexaDataModuleQuoteRequestLevel2(std::unique_ptr<VexaDataModuleQuoteFrequencyParam> param)
    : VexaDataModuleQuoteRequestBase(vexaproto::Msg_Quotation_ReqLevel2, std::move(param))
{
}

BodyPtr VexaDataModuleQuoteRequestLevel2::CreateBodyMessage()
{
    return BuildBody<quote::RequestLevel2, VexaDataModuleQuoteFrequencyParam>(GetParam());
}

VexaDataModuleQuoteRequestBrokerRow::VexaDataModuleQuoteRequestBrokerRow(
    std::unique_ptr<VexaDataModuleQuoteFrequencyParam> param)
    : VexaDataModuleQuoteRequestBase(vexaproto::Msg_Quotation_ReqBrokerRow, std::move(param))
{
}

BodyPtr VexaDataModuleQuoteRequestBrokerRow::CreateBodyMessage()
{
    return BuildBody<quote::RequestBrokerRow, VexaDataModuleQuoteFrequencyParam>(GetParam());
}

} // namespace Tavrel::DataModule::Quote
