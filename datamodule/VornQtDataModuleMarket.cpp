/*
 * Turns typed quote requests into buffers ready to send, and reply bytes back into exported reply
 * objects. Each quote Serialize method packs its arguments into a parameter record, wraps that in
 * a request object and ends in SerializeRequest, which settles the request id, packs the bytes and
 * frames them. In the other direction DeserializeQuoteResponse strips the frame and hands the
 * payload to DeserializeQuoteResponseContent, which parses it into an internal reply and moves the
 * rows into an exported reply chosen from kReplies. In particular-request-id mode the caller has
 * to set an id before serializing. The instrument number functions at the end work on one table
 * shared by the whole process.
 */
#include "VornQtDataModuleMarket.h"

#include "DataModuleLog.h"
#include "VexaDataModuleCommonByteBufferBytes.h"
#include "VexaDataModuleCommonFrame.h"
#include "VexaDataModuleCommonMsgID.h"
#include "VexaDataModuleCommonResponseBase.h"
#include "VexaDataModuleOtherRequestBase.h"
#include "VexaDataModuleQuoteRequestKinds.h"
#include "VexaDataModuleQuoteResponseBase.h"
#include "VexaDataModuleResponseTable.h"
#include "VornQtDataModuleMarketInstrumentEITable.h"
#include "VornQtDataModuleQuoteResponseBrokerRow.h"
#include "VornQtDataModuleQuoteResponseDyna.h"
#include "VornQtDataModuleQuoteResponseHeartbeat.h"
#include "VornQtDataModuleQuoteResponseInstStatus.h"
#include "VornQtDataModuleQuoteResponseInstrumentList.h"
#include "VornQtDataModuleQuoteResponseKLine.h"
#include "VornQtDataModuleQuoteResponseKLineIndicat.h"
#include "VornQtDataModuleQuoteResponseLevel2.h"
#include "VornQtDataModuleQuoteResponseMMP.h"
#include "VornQtDataModuleQuoteResponseMin.h"
#include "VornQtDataModuleQuoteResponseStatic.h"
#include "VornQtDataModuleQuoteResponseStatistics.h"
#include "VornQtDataModuleQuoteResponseTick.h"
#include "utils/VexaDataModuleByteBuffer.h"

#include "base.pb.h"
#include "msgid.pb.h"

#include <QtGlobal>

#include <cstring>
#include <limits>
#include <utility>

using namespace Tavrel::DataModule;
using namespace Tavrel::DataModuleQt;

namespace {

using ReplyBase = VornQtDataModuleResponseQuoteBase;
using Common::MakeResponse;

// A head without a message id reads as Msg_Request. Both places that classify a reply go through
// here, so they agree on the id even when the field is absent.
int32_t HeadMsgID(const vexaproto::BaseHead& head)
{
    return head.has_msgid() ? static_cast<int32_t>(head.msgid()) : static_cast<int32_t>(vexaproto::Msg_Request);
}

// The exported reply class of each reply message id. The internal reply the factory made for
// the same id is always the internal kind of the same rows.
constexpr Common::VexaDataModuleResponseTableRow<ReplyBase> kReplies[] = {
    {vexaproto::Msg_Heartbeat, &MakeResponse<VornQtDataModuleQuoteResponseHeartbeat, ReplyBase>},
    {vexaproto::Msg_Quotation_RspDyna, &MakeResponse<VornQtDataModuleQuoteResponseDyna, ReplyBase>},
    {vexaproto::Msg_Quotation_RspDynaPre, &MakeResponse<VornQtDataModuleQuoteResponseDyna, ReplyBase>},
    {vexaproto::Msg_Quotation_RspDynaPost, &MakeResponse<VornQtDataModuleQuoteResponseDyna, ReplyBase>},
    {vexaproto::Msg_Quotation_RspKline, &MakeResponse<VornQtDataModuleQuoteResponseKLine, ReplyBase>},
    {vexaproto::Msg_Quotation_RspMin, &MakeResponse<VornQtDataModuleQuoteResponseMin, ReplyBase>},
    {vexaproto::Msg_Quotation_RspMinPre, &MakeResponse<VornQtDataModuleQuoteResponseMin, ReplyBase>},
    {vexaproto::Msg_Quotation_RspMinPost, &MakeResponse<VornQtDataModuleQuoteResponseMin, ReplyBase>},
    {vexaproto::Msg_Quotation_RspTick, &MakeResponse<VornQtDataModuleQuoteResponseTick, ReplyBase>},
    {vexaproto::Msg_Quotation_RspStatistics, &MakeResponse<VornQtDataModuleQuoteResponseStatistics, ReplyBase>},
    {vexaproto::Msg_Quotation_RspMMP, &MakeResponse<VornQtDataModuleQuoteResponseMMP, ReplyBase>},
    {vexaproto::Msg_Quotation_RspStatic, &MakeResponse<VornQtDataModuleQuoteResponseStatic, ReplyBase>},
    {vexaproto::Msg_Quotation_RspInstrumentList,
        &MakeResponse<VornQtDataModuleQuoteResponseInstrumentList, ReplyBase>},
    {vexaproto::Msg_Quotation_RspInstrumentStatus, &MakeResponse<VornQtDataModuleQuoteResponseInstStatus, ReplyBase>},
    {vexaproto::Msg_Quotation_RspKlineIndicat, &MakeResponse<VornQtDataModuleQuoteResponseKLineIndicat, ReplyBase>},
    {vexaproto::Msg_Quotation_RspLevel2, &MakeResponse<VornQtDataModuleQuoteResponseLevel2, ReplyBase>},
    {vexaproto::Msg_Quotation_RspBrokerRow, &MakeResponse<VornQtDataModuleQuoteResponseBrokerRow, ReplyBase>},
};

// Fills the three fields that the instrument-based parameter records share; Param must have
// members of these names. The helpers below start from it and add their own fields, and the
// strings arrive by value so that they can be moved all the way in.
template <class Param>
std::unique_ptr<Param> InstrumentParam(std::string market, std::string instrument, int32_t subType)
{
    auto param = std::make_unique<Param>();
    param->market = std::move(market);
    param->instrument = std::move(instrument);
    param->subType = subType;
    return param;
}

std::unique_ptr<Quote::VexaDataModuleQuoteFrequencyParam> FrequencyParam(
    std::string market, std::string instrument, int32_t subType, int32_t frequency)
{
    auto param = InstrumentParam<Quote::VexaDataModuleQuoteFrequencyParam>(
        std::move(market), std::move(instrument), subType);
    param->frequency = frequency;
    return param;
}

// The meaning of begin and end depends on the request: Min passes times, Tick passes record ids.
// Both go through the same rangeBegin and rangeEnd fields.
std::unique_ptr<Quote::VexaDataModuleQuoteRangeParam> RangeParam(std::string market, std::string instrument,
    int64_t begin, int64_t end, int64_t limits, int32_t subType, int32_t frequency)
{
    auto param = InstrumentParam<Quote::VexaDataModuleQuoteRangeParam>(
        std::move(market), std::move(instrument), subType);
    param->frequency = frequency;
    param->rangeBegin = begin;
    param->rangeEnd = end;
    param->limits = limits;
    return param;
}

// The option slot has two uses: SerializeQuoteRequestKLine puts the frequency there,
// SerializeQuoteRequestKLineIndicat the indicator type. Period and option are adjacent int32_t
// parameters that plain enums convert to silently, so swapping them would still compile.
std::unique_ptr<Quote::VexaDataModuleQuoteKLineParam> KLineParam(std::string market, std::string instrument,
    int32_t period, int32_t option, int64_t begin, int64_t end, int64_t limits, int32_t subType)
{
    auto param = InstrumentParam<Quote::VexaDataModuleQuoteKLineParam>(
        std::move(market), std::move(instrument), subType);
    param->option = option;
    param->period = period;
    param->beginTime = begin;
    param->endTime = end;
    param->limits = limits;
    return param;
}

} // namespace

// With the mode on, particularReqID stays 0 until SetParticularReqID is called, so that call
// belongs before the first Serialize call.
VornQtDataModuleMarket::VornQtDataModuleMarket(bool particularReqIDMode)
    : particularReqIDMode(particularReqIDMode)
{
}

// A copy takes over the mode and the particular id as well, after which the two objects change
// independently. No move constructor is declared, so constructing from a temporary also comes
// here, which costs nothing extra because the members are plain values.
VornQtDataModuleMarket::VornQtDataModuleMarket(const VornQtDataModuleMarket& other) = default;
VornQtDataModuleMarket& VornQtDataModuleMarket::operator=(const VornQtDataModuleMarket& other) = default;
VornQtDataModuleMarket& VornQtDataModuleMarket::operator=(VornQtDataModuleMarket&& other) noexcept = default;
VornQtDataModuleMarket::~VornQtDataModuleMarket() = default;

// The id is kept, not used up: each request serialized afterwards in particular mode carries it
// until another is set. A caller that matches replies by id therefore sets a new one before each
// request. Without the mode SerializeRequest ignores the value.
void VornQtDataModuleMarket::SetParticularReqID(uint64_t reqID)
{
    particularReqID = reqID;
}

uint64_t VornQtDataModuleMarket::GetParticularReqID() const
{
    return particularReqID;
}

bool VornQtDataModuleMarket::GetShouldUseKestStock() const
{
    return shouldUseKestStock;
}

// The request type is handed to the request object beside the parameter record, not stored in the
// record; SerializeQuoteRequestMin does the same.
VornQtDataModuleMarket::Buffer VornQtDataModuleMarket::SerializeQuoteRequestDyna(std::string market,
    std::string instrument, Quote::VexaDataModuleQuoteDynaReqType reqType, SubType subType, FrequencyType frequency)
{
    return SerializeRequest(std::make_unique<Quote::VexaDataModuleQuoteRequestDyna>(
                                FrequencyParam(std::move(market), std::move(instrument), subType, frequency), reqType),
        false);
}

VornQtDataModuleMarket::Buffer VornQtDataModuleMarket::SerializeQuoteRequestKLine(std::string market,
    std::string instrument, PeriodType period, int64_t beginTime, int64_t endTime, int64_t limits, SubType subType,
    FrequencyType frequency)
{
    // The K-line record's option is the frequency.
    return SerializeRequest(std::make_unique<Quote::VexaDataModuleQuoteRequestKLine>(KLineParam(std::move(market),
                                std::move(instrument), period, frequency, beginTime, endTime, limits, subType)),
        false);
}

VornQtDataModuleMarket::Buffer VornQtDataModuleMarket::SerializeQuoteRequestMin(std::string market,
    std::string instrument, Quote::VexaDataModuleQuoteMinReqType reqType, int64_t beginTime, int64_t endTime,
    int64_t limits, SubType subType, FrequencyType frequency)
{
    return SerializeRequest(std::make_unique<Quote::VexaDataModuleQuoteRequestMin>(
                                RangeParam(std::move(market), std::move(instrument), beginTime, endTime, limits,
                                    subType, frequency),
                                reqType),
        false);
}

// The ids travel in the range fields that Min uses for times.
VornQtDataModuleMarket::Buffer VornQtDataModuleMarket::SerializeQuoteRequestTick(std::string market,
    std::string instrument, int64_t startID, int64_t endID, int64_t limits, SubType subType, FrequencyType frequency)
{
    return SerializeRequest(std::make_unique<Quote::VexaDataModuleQuoteRequestTick>(RangeParam(std::move(market),
                                std::move(instrument), startID, endID, limits, subType, frequency)),
        false);
}

// Takes no frequency, so the plain instrument record is enough; the static and instrument status
// requests are built the same way.
VornQtDataModuleMarket::Buffer VornQtDataModuleMarket::SerializeQuoteRequestStatistics(
    std::string market, std::string instrument, SubType subType)
{
    return SerializeRequest(std::make_unique<Quote::VexaDataModuleQuoteRequestStatistics>(
                                InstrumentParam<Quote::VexaDataModuleQuoteInstrumentParam>(
                                    std::move(market), std::move(instrument), subType)),
        false);
}

VornQtDataModuleMarket::Buffer VornQtDataModuleMarket::SerializeQuoteRequestMMP(
    std::string market, std::string instrument, SubType subType, FrequencyType frequency)
{
    return SerializeRequest(std::make_unique<Quote::VexaDataModuleQuoteRequestMMP>(
                                FrequencyParam(std::move(market), std::move(instrument), subType, frequency)),
        false);
}

VornQtDataModuleMarket::Buffer VornQtDataModuleMarket::SerializeQuoteRequestStatic(
    std::string market, std::string instrument, SubType subType)
{
    return SerializeRequest(std::make_unique<Quote::VexaDataModuleQuoteRequestStatic>(
                                InstrumentParam<Quote::VexaDataModuleQuoteInstrumentParam>(
                                    std::move(market), std::move(instrument), subType)),
        false);
}

// Selects by market and industry instead of a single instrument, so it fills its own record rather
// than going through InstrumentParam.
VornQtDataModuleMarket::Buffer VornQtDataModuleMarket::SerializeQuoteRequestInstrumentList(std::string market,
    std::string industry, int64_t lastUpdateTime, int64_t startID, int64_t endID, std::string sortField, int64_t order,
    SubType subType)
{
    auto param = std::make_unique<Quote::VexaDataModuleQuoteInstrumentListParam>();
    param->market = std::move(market);
    param->industry = std::move(industry);
    param->lastUpdateTime = lastUpdateTime;
    param->startID = startID;
    param->endID = endID;
    param->sortField = std::move(sortField);
    param->orderBy = order;
    param->subType = subType;
    return SerializeRequest(std::make_unique<Quote::VexaDataModuleQuoteRequestInstrumentList>(std::move(param)), false);
}

VornQtDataModuleMarket::Buffer VornQtDataModuleMarket::SerializeQuoteRequestInstStatus(
    std::string market, std::string instrument, SubType subType)
{
    return SerializeRequest(std::make_unique<Quote::VexaDataModuleQuoteRequestInstStatus>(
                                InstrumentParam<Quote::VexaDataModuleQuoteInstrumentParam>(
                                    std::move(market), std::move(instrument), subType)),
        false);
}

VornQtDataModuleMarket::Buffer VornQtDataModuleMarket::SerializeQuoteRequestKLineIndicat(std::string market,
    std::string instrument, PeriodType period, Quote::VexaDataModuleQuoteKLineIndicatType indicatType,
    int64_t beginTime, int64_t endTime, int64_t limits, SubType subType)
{
    // The indicator record's option is the indicator type.
    return SerializeRequest(std::make_unique<Quote::VexaDataModuleQuoteRequestKLineIndicat>(KLineParam(
                                std::move(market), std::move(instrument), period, indicatType, beginTime, endTime,
                                limits, subType)),
        false);
}

VornQtDataModuleMarket::Buffer VornQtDataModuleMarket::SerializeQuoteRequestLevel2(
    std::string market, std::string instrument, SubType subType, FrequencyType frequency)
{
    return SerializeRequest(std::make_unique<Quote::VexaDataModuleQuoteRequestLevel2>(
                                FrequencyParam(std::move(market), std::move(instrument), subType, frequency)),
        false);
}

VornQtDataModuleMarket::Buffer VornQtDataModuleMarket::SerializeQuoteRequestBrokerRow(
    std::string market, std::string instrument, SubType subType, FrequencyType frequency)
{
    return SerializeRequest(std::make_unique<Quote::VexaDataModuleQuoteRequestBrokerRow>(
                                FrequencyParam(std::move(market), std::move(instrument), subType, frequency)),
        false);
}

// Has no parameter record and comes from the Other request family, but is still numbered and
// framed by SerializeRequest like the quote requests.
VornQtDataModuleMarket::Buffer VornQtDataModuleMarket::SerializeQuoteRequestHeartbeat()
{
    return SerializeRequest(std::make_unique<Other::VexaDataModuleOtherRequestHeartbeat>(), false);
}

// Takes ownership of the request and always returns a buffer, never null. Failure to produce bytes
// shows only as a buffer without data, so callers have to check for that before sending. The quote
// methods above all pass false for isHttpBody and so get a framed message.
VornQtDataModuleMarket::Buffer VornQtDataModuleMarket::SerializeRequest(
    std::unique_ptr<Common::VexaDataModuleCommonRequestBase> request, bool isHttpBody)
{
    auto buffer = std::make_unique<VornQtDataModuleDataBuffer>();
    // The buffer keeps its defaults here: request id 0, message id 1 and no data.
    if (!request)
        return buffer;

    // The id has to be replaced before Pack, so that it is in place when the bytes are made and
    // the id read back below is the same one.
    if (particularReqIDMode) {
        // An id of 0 is only logged; the request is still built with it.
        if (particularReqID == 0)
            qCDebug(lcVornDataModule, "!!!!!Please call SetParticularReqID to set a >0 value");
        request->SetReqID(particularReqID);
    }

    // The packed bytes are not freed here. The request stays alive until this method returns, by
    // which time they have been copied into the buffer.
    const Utils::VexaDataModuleByteBuffer* packed = request->Pack();
    buffer->reqID = request->GetReqID();
    buffer->msgID = request->GetMsgID();
    buffer->isHttpBody = isHttpBody;

    // A null result from Pack counts as length 0, so both cases return a buffer that has its ids
    // but no data.
    const std::size_t length = packed ? Common::ByteBufferSize(*packed) : 0;
    if (length == 0)
        return buffer;
    // AllocateData zeroes the block, so a body of 5 bytes gets 6 and the last one stays as the
    // terminator. The length check keeps the addition in range: 4294967295 + 1 would become 0 in
    // 32 bits and allocate nothing. A body that long leaves the buffer without data.
    if (isHttpBody) {
        // A body handed to an HTTP client as text: the bytes and a terminating zero, no length.
        if (length < std::numeric_limits<uint32_t>::max())
            std::memcpy(buffer->AllocateData(static_cast<uint32_t>(length + 1)), Common::ByteBufferData(*packed), length);
    } else {
        // Puts the length prefix in front of the envelope, the counterpart of the Read call in
        // DeserializeQuoteResponse.
        Common::VexaDataModuleCommonFrame::Write(Common::ByteBufferData(*packed), length, *buffer);
    }
    return buffer;
}

bool VornQtDataModuleMarket::DeserializeQuoteResponse(const char* data, uint32_t size, Reply& response)
{
    // Emptied before the frame is read, so an old reply held by the caller cannot pass for the
    // result of a bad frame.
    response.reset();
    const Common::VexaDataModuleCommonFrame::Slice frame = Common::VexaDataModuleCommonFrame::Read(data, size);
    // Every status other than Ok ends the same way, with false and a null reply, so the caller
    // cannot tell a short frame from another framing error.
    if (frame.status != Common::VexaDataModuleCommonFrame::Status::Ok)
        return false;
    return DeserializeQuoteResponseContent(frame.payload, frame.payloadLength, response);
}

bool VornQtDataModuleMarket::DeserializeQuoteResponseContent(const char* data, uint32_t size, Reply& response)
{
    // Passing null means no records are lent and the new reply allocates its own.
    return DeserializeQuoteResponseContent(data, size, response, nullptr);
}

// Works in two steps. While the factory parses the envelope it calls receiveRows, which creates
// the exported reply and lets it take part in reading the rows; once parsing is over, the code
// below judges the result, takes the remaining data and copies the head. A caller may move its old
// reply out of the same variable it passes as response: the parameter then owns it, and the reset
// below finds only null.
bool VornQtDataModuleMarket::DeserializeQuoteResponseContent(const char* data, uint32_t size, Reply& response,
                                                             Reply recycled)
{
    response.reset();
    // Protobuf takes array sizes as int, so 2147483647 bytes is the most accepted here; one more
    // would turn negative in the conversion.
    if (data == nullptr || size == 0 || size > static_cast<uint32_t>(std::numeric_limits<int>::max()))
        return false;

    // The exported reply is made as soon as the head is known, so that the rows can be read
    // straight into its records.
    const auto receiveRows = [&](Common::VexaDataModuleCommonResponseBase& internal) {
        // Returning early leaves response null without stopping the parse. The code after
        // CreateFromBytes then decides whether that is a failure or a reply that only carries the
        // head.
        const int32_t msgID = HeadMsgID(internal.GetHeadProto());
        if (!Common::VexaDataModuleCommonMsgID::IsQuote(msgID) && !Common::VexaDataModuleCommonMsgID::IsOther(msgID))
            return;
        // Gives null for an id that has no row in kReplies, which leads to the plain base reply
        // further down.
        response = Common::CreateFromTable(kReplies, msgID);
        if (!response)
            return;
        // The lent records must be in place before ReceiveRowsFrom, which is when rows start to be
        // read. The swap leaves the new reply's own spare list in recycled, which is destroyed
        // with the parameter.
        if (recycled)
            response->SpareRecords().swap(recycled->m_contentList);
        // The cast gives null for an internal reply that is not a quote reply, so ReceiveRowsFrom
        // has to accept null.
        response->ReceiveRowsFrom(dynamic_cast<Quote::VexaDataModuleQuoteResponseBase*>(&internal));
    };
    // This object only serves to call CreateFromBytes; the parsed reply is the separate object
    // that call returns.
    Common::VexaDataModuleCommonResponseBase factory;
    const std::unique_ptr<Common::VexaDataModuleCommonResponseBase> internal =
        factory.CreateFromBytes(data, size, receiveRows);
    // The callback may already have created a reply by the time parsing fails, so response is
    // emptied again to keep the promise of no reply for a bad envelope.
    if (!internal) {
        response.reset();
        return false;
    }

    // A reference into the internal reply, which therefore has to live until the last head field
    // is copied below.
    const vexaproto::BaseHead& head = internal->GetHeadProto();
    const int32_t msgID = HeadMsgID(head);
    // The callback made the same test but could only skip its work; here an id outside both ranges
    // becomes a failure with no reply.
    if (!Common::VexaDataModuleCommonMsgID::IsQuote(msgID) && !Common::VexaDataModuleCommonMsgID::IsOther(msgID)) {
        response.reset();
        return false;
    }

    // Stays false on the path without a reply kind, so a non-null response alone does not mean
    // success; callers have to test the return value.
    bool decoded = false;
    if (response) {
        // The heartbeat's internal reply is no quote reply; its exported reply reads nothing.
        auto* quote = dynamic_cast<Quote::VexaDataModuleQuoteResponseBase*>(internal.get());
        // The internal reply goes right after, so its rows can move instead of being copied.
        response->TakeDataFromData(quote);
        // Has to come after the rows are taken, since until then the lent records may still be
        // needed. If 10 were lent and 6 reused, the other 4 are dropped here instead of staying
        // with the returned reply.
        response->DeleteSpareRecords();
        // An empty reply made of a body that did not decode must not pass for an answer.
        decoded = !internal->ContentParseFailed();
    } else {
        response = std::make_unique<ReplyBase>();
    }
    // An absent Error reads as code 0 with empty texts.
    response->SetReqID(head.reqid());
    response->SetMsgID(static_cast<Share::VexaDataModuleShareMsgID>(msgID));
    // The server's error does not affect the return value: a reply with a nonzero code still
    // returns true when its body decoded, so callers check the code separately.
    response->SetErrorCode(head.error().code());
    response->SetErrorMsg(head.error().message());
    response->SetErrorSource(head.error().source());
    return decoded;
}

// A function-local static is built on first use, and C++ guarantees that this happens once even if
// several threads arrive together. All codec objects get the same table.
VornQtDataModuleMarketInstrumentEITable& VornQtDataModuleMarket::InstrumentEITable()
{
    static VornQtDataModuleMarketInstrumentEITable table;
    return table;
}

// Like the three functions below, this forwards to the shared table, so a number added here is
// seen by each codec object and outlives the one that added it.
void VornQtDataModuleMarket::AddInsturmentEI(const VornQtDataModuleMarketInstrumentKey& key, int32_t ei)
{
    InstrumentEITable().Add(key, ei);
}

int32_t VornQtDataModuleMarket::GetInsturmentEI(const VornQtDataModuleMarketInstrumentKey& key)
{
    return InstrumentEITable().Get(key);
}

// Lets a caller tell an unknown instrument from a known one without interpreting the number that
// GetInsturmentEI returns.
bool VornQtDataModuleMarket::IsInsturmentEIExist(const VornQtDataModuleMarketInstrumentKey& key)
{
    return InstrumentEITable().Exists(key);
}

void VornQtDataModuleMarket::RemoveInsturmentEI(const VornQtDataModuleMarketInstrumentKey& key)
{
    InstrumentEITable().Remove(key);
}
