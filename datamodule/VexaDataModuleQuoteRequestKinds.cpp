/*
 * Builds the protobuf body of each quote request from its parameter record. CreateBodyMessage
 * hands the stored record to BuildBody, which makes an empty body and calls the Fill overload
 * chosen by body type and record type. The Fill functions share small setters that skip a field
 * whose source is not given, so the server sees it as absent. Overload choice carries the design:
 * the Fill overloads must stand above BuildBody, and the most derived record type has to win.
 */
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

// Here the not-given value is -1, because 0 is FreqDefault, a choice a caller can make and which
// is passed on when the schema lists it.
template <class Body>
void SetFrequency(Body& body, int32_t frequency)
{
    if (frequency != FrequencyNotGiven && quote::FrequencyType_IsValid(frequency))
        body.set_frequency(static_cast<quote::FrequencyType>(frequency));
}

// The numbers are codes, not minutes: in the record's list Min30 is 5 and Min60 is 6.
template <class Body>
void SetPeriod(Body& body, int32_t period)
{
    if (period != PeriodNotGiven && quote::PeriodType_IsValid(period))
        body.set_period(static_cast<quote::PeriodType>(period));
}

// Only the lowest 64-bit number counts as not given, so 0 and ordinary negative values are sent.
// The setter comes in as a callable because the bodies name their fields differently, for example
// set_startid for ticks and set_begintime for minutes.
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

// Serves the kinds whose record adds nothing to the instrument fields. A kind with a richer record
// needs an overload of its own: without one the call could still compile through the base
// reference here and send only market, instrument and subscription type.
template <class Body>
void Fill(Body& body, const VexaDataModuleQuoteInstrumentParam& param)
{
    FillInstrument(body, param);
}

// For a frequency record both templates fit, and this one wins because it needs no conversion to a
// base class.
template <class Body>
void Fill(Body& body, const VexaDataModuleQuoteFrequencyParam& param)
{
    FillInstrument(body, param);
    SetFrequency(body, param.frequency);
}

// The cast to the frequency record is essential: with the range record itself, the call would
// select this same overload again and recurse without end.
void Fill(quote::RequestTick& body, const VexaDataModuleQuoteRangeParam& param)
{
    Fill(body, static_cast<const VexaDataModuleQuoteFrequencyParam&>(param));
    SetIfGiven(param.rangeBegin, [&](int64_t v) { body.set_startid(v); });
    SetIfGiven(param.rangeEnd, [&](int64_t v) { body.set_endid(v); });
    SetIfGiven(param.limits, [&](int64_t v) { body.set_limits(v); });
}

// Same record as for ticks, but the range goes into the time fields; the body type alone decides
// which reading applies.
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
    // In this kind an option of 0 is FreqDefault and can be sent; -1 leaves the frequency out. The
    // indicator request below reads the same option field with 0 as not given.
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

// This record does not derive from the instrument record, so market and subscription type are set
// here directly. A lastUpdateTime of 0 is still sent.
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
    // A request built without a record yields no body at all, which differs from an empty body.
    if (!param)
        return nullptr;
    auto body = std::make_unique<Body>();
    Fill(*body, static_cast<const Param&>(*param));
    return body;
}

} // namespace

// Defined here and not in the header, so other translation units link against the instantiations
// below. A new alias in the header needs one with exactly the same arguments, or its users fail to
// link.
template <class Param, class Body, int32_t MsgID>
BodyPtr VexaDataModuleQuoteRequestKind<Param, Body, MsgID>::CreateBodyMessage()
{
    return BuildBody<Body, Param>(GetParam());
}

// The session shows only in the message id chosen by the constructor: request types 1, 2 and 3
// with equal records give equal bodies.
template <class Param, class Body, int32_t MsgID, int32_t PreMsgID, int32_t PostMsgID>
BodyPtr VexaDataModuleQuoteRequestSessionKind<Param, Body, MsgID, PreMsgID, PostMsgID>::CreateBodyMessage()
{
    return BuildBody<Body, Param>(GetParam());
}

// One instantiation per kind; the header's aliases name them.
template class VexaDataModuleQuoteRequestSessionKind<VexaDataModuleQuoteFrequencyParam, quote::RequestDyna,
    vexaproto::Msg_Quotation_ReqDyna, vexaproto::Msg_Quotation_ReqDynaPre, vexaproto::Msg_Quotation_ReqDynaPost>;
template class VexaDataModuleQuoteRequestKind<VexaDataModuleQuoteKLineParam, quote::RequestKline,
    vexaproto::Msg_Quotation_ReqKline>;
template class VexaDataModuleQuoteRequestSessionKind<VexaDataModuleQuoteRangeParam, quote::RequestMin,
    vexaproto::Msg_Quotation_ReqMin, vexaproto::Msg_Quotation_ReqMinPre, vexaproto::Msg_Quotation_ReqMinPost>;
template class VexaDataModuleQuoteRequestKind<VexaDataModuleQuoteRangeParam, quote::RequestTick,
    vexaproto::Msg_Quotation_ReqTick>;
template class VexaDataModuleQuoteRequestKind<VexaDataModuleQuoteInstrumentParam, quote::RequestStatistics,
    vexaproto::Msg_Quotation_ReqStatistics>;
template class VexaDataModuleQuoteRequestKind<VexaDataModuleQuoteFrequencyParam, quote::RequestMmp,
    vexaproto::Msg_Quotation_ReqMMP>;
template class VexaDataModuleQuoteRequestKind<VexaDataModuleQuoteInstrumentParam, quote::RequestStatic,
    vexaproto::Msg_Quotation_ReqStatic>;
template class VexaDataModuleQuoteRequestKind<VexaDataModuleQuoteInstrumentListParam, quote::RequestInstrumentList,
    vexaproto::Msg_Quotation_ReqInstrumentList>;
template class VexaDataModuleQuoteRequestKind<VexaDataModuleQuoteInstrumentParam, quote::RequestInstStatus,
    vexaproto::Msg_Quotation_ReqInstrumentStatus>;
template class VexaDataModuleQuoteRequestKind<VexaDataModuleQuoteKLineParam, quote::RequestKlineIndicat,
    vexaproto::Msg_Quotation_ReqKlineIndicat>;
template class VexaDataModuleQuoteRequestKind<VexaDataModuleQuoteFrequencyParam, quote::RequestLevel2,
    vexaproto::Msg_Quotation_ReqLevel2>;
template class VexaDataModuleQuoteRequestKind<VexaDataModuleQuoteFrequencyParam, quote::RequestBrokerRow,
    vexaproto::Msg_Quotation_ReqBrokerRow>;

} // namespace Tavrel::DataModule::Quote
