/*
 * Builds the JSON bodies and the descriptive texts of four kinds of request. The base class does
 * the shared work: Pack and ToString check that a parameter record is present, then hand it to the
 * kind's WriteMembers or Describe. Each kind's constructor fixes both the message id and the
 * record type, and that pairing lets the overrides cast the record back to its own type. A K-line
 * period goes through the minutes table before it is written.
 */
#include "keststock/VexaDataModuleKestStockRequest.h"

#include "VexaDataModuleCommonHelpers.h"
#include "VexaDataModuleShareMsgID.h"
#include "keststock/VexaDataModuleKestStockPeriod.h"
#include "utils/VexaDataModuleByteBuffer.h"
#include "utils/VexaDataModuleJsonRootSerailizer.h"
#include "utils/VexaDataModuleJsonValueSerializer.h"

#include <climits>

namespace Tavrel::DataModule::Quote {

using Common::IntToText;
using Common::VexaDataModuleCommonRequestParam;
using Utils::VexaDataModuleJsonRootSerailizer;
using Utils::VexaDataModuleJsonValueSerializer;

namespace {

constexpr uint64_t kKestStockReqID = 3;

void AddNumber(VexaDataModuleJsonRootSerailizer& root, const char* key, int32_t value)
{
    const VexaDataModuleJsonValueSerializer number(value, &root);
    root.AddMember(key, &number);
}

void AddText(VexaDataModuleJsonRootSerailizer& root, const char* key, const std::string& value)
{
    const VexaDataModuleJsonValueSerializer text(value, &root);
    root.AddMember(key, &text);
}

// The cast is not checked at run time, so Param must be the type that the calling kind's
// constructor accepts; any other type would be undefined behaviour. A change of a constructor's
// record type must therefore reach that kind's Describe and WriteMembers as well.
template <class Param>
const Param& ParamOf(const VexaDataModuleCommonRequestParam& param)
{
    return static_cast<const Param&>(param);
}

} // namespace

VexaDataModuleKestStockRequestBase::VexaDataModuleKestStockRequestBase(
    int32_t msgID, std::unique_ptr<VexaDataModuleCommonRequestParam> param)
    : VexaDataModuleCommonRequestBase(msgID, std::move(param))
{
}

VexaDataModuleKestStockRequestBase::~VexaDataModuleKestStockRequestBase() = default;

std::string VexaDataModuleKestStockRequestBase::ToString()
{
    return GetParam() ? Describe(*GetParam()) : std::string();
}

const Utils::VexaDataModuleByteBuffer* VexaDataModuleKestStockRequestBase::Pack()
{
    // Dropping the old body first makes a call that stops early return null, not the body of an
    // earlier call.
    m_body.reset();
    if (!GetParam())
        return nullptr;
    VexaDataModuleJsonRootSerailizer root(VexaDataModuleJsonRootSerailizer::Object);
    WriteMembers(*GetParam(), root);
    const std::string text = root.ToString();
    // The buffer is given its length as an int, so a text longer than INT_MAX bytes is refused
    // before the cast could cut its length. Such a text, or an empty one, leaves m_body null, so
    // null can also come back when a record is present.
    if (!text.empty() && text.size() <= static_cast<std::size_t>(INT_MAX))
        m_body = std::make_unique<Utils::VexaDataModuleByteBuffer>(text.data(), static_cast<int>(text.size()));
    return m_body.get();
}

// Goes through the virtual GenerateReqID, so a kind that overrides that method changes this result
// too. The id is a constant and cannot tell two requests apart.
uint64_t VexaDataModuleKestStockRequestBase::GetReqID()
{
    return GenerateReqID();
}

int32_t VexaDataModuleKestStockRequestBase::GetMsgID()
{
    return GetConstructedMsgID();
}

uint64_t VexaDataModuleKestStockRequestBase::GenerateReqID()
{
    return kKestStockReqID;
}

VexaDataModuleKestStockRequestInstrumentList::VexaDataModuleKestStockRequestInstrumentList(
    std::unique_ptr<VexaDataModuleKestStockInstrumentListParam> param)
    : VexaDataModuleKestStockRequestBase(Share::Msg_Quotation_ReqInstrumentList, std::move(param))
{
}

std::string VexaDataModuleKestStockRequestInstrumentList::Describe(const VexaDataModuleCommonRequestParam& param) const
{
    return "KestStockRequest: InstrumentList-Ver=" + ParamOf<VexaDataModuleKestStockInstrumentListParam>(param).ver;
}

void VexaDataModuleKestStockRequestInstrumentList::WriteMembers(
    const VexaDataModuleCommonRequestParam& param, VexaDataModuleJsonRootSerailizer& root) const
{
    AddText(root, "Ver", ParamOf<VexaDataModuleKestStockInstrumentListParam>(param).ver);
}

// The three K-line kinds share one message id, so code that sees only GetMsgID cannot tell them
// apart. The difference lies in the members they write: "QryTm", "DayNum" or "QryDay".
VexaDataModuleKestStockRequestHisKLine::VexaDataModuleKestStockRequestHisKLine(
    std::unique_ptr<VexaDataModuleKestStockHisKLineParam> param)
    : VexaDataModuleKestStockRequestBase(Share::Msg_Quotation_ReqKline, std::move(param))
{
}

std::string VexaDataModuleKestStockRequestHisKLine::Describe(const VexaDataModuleCommonRequestParam& param) const
{
    const auto& p = ParamOf<VexaDataModuleKestStockHisKLineParam>(param);
    // The period printed here is the enumerator's own number, not the minutes that WriteMembers
    // sends.
    return "KestStockRequest: HisKLine EI=" + IntToText(p.ei) + "Period=" + IntToText(p.period);
}

void VexaDataModuleKestStockRequestHisKLine::WriteMembers(
    const VexaDataModuleCommonRequestParam& param, VexaDataModuleJsonRootSerailizer& root) const
{
    const auto& p = ParamOf<VexaDataModuleKestStockHisKLineParam>(param);
    AddNumber(root, "Ei", p.ei);
    // Only the low 32 bits go out: a queryTime of 5000000000 would be sent as 705032704, which is
    // 5000000000 - 4294967296.
    AddNumber(root, "QryTm", VexaDataModuleKestStockLow32(p.queryTime));
    // A period the provider does not know is left to its default.
    if (const auto minutes = VexaDataModuleKestStockPeriod::MinutesOf(p.period))
        AddNumber(root, "Period", *minutes);
    // The limit is narrowed in the same way as the time, so values that fit in 32 bits pass
    // unchanged, while 4294967297 would be sent as 1.
    AddNumber(root, "Lmt", VexaDataModuleKestStockLow32(p.limit));
    AddText(root, "Sort", "lt");
}

VexaDataModuleKestStockRequestHisNDayKLine::VexaDataModuleKestStockRequestHisNDayKLine(
    std::unique_ptr<VexaDataModuleKestStockDayParam> param)
    : VexaDataModuleKestStockRequestBase(Share::Msg_Quotation_ReqKline, std::move(param))
{
}

std::string VexaDataModuleKestStockRequestHisNDayKLine::Describe(const VexaDataModuleCommonRequestParam& param) const
{
    const auto& p = ParamOf<VexaDataModuleKestStockDayParam>(param);
    return "KestStockRequest: HisNDayKLine EI=" + IntToText(p.ei) + "DayNum=" + IntToText(p.dayValue);
}

void VexaDataModuleKestStockRequestHisNDayKLine::WriteMembers(
    const VexaDataModuleCommonRequestParam& param, VexaDataModuleJsonRootSerailizer& root) const
{
    const auto& p = ParamOf<VexaDataModuleKestStockDayParam>(param);
    AddNumber(root, "Ei", p.ei);
    // Here dayValue is a count, so 5 is sent as the number 5 under "DayNum".
    AddNumber(root, "DayNum", p.dayValue);
}

VexaDataModuleKestStockRequestHisDayKLine::VexaDataModuleKestStockRequestHisDayKLine(
    std::unique_ptr<VexaDataModuleKestStockDayParam> param)
    : VexaDataModuleKestStockRequestBase(Share::Msg_Quotation_ReqKline, std::move(param))
{
}

std::string VexaDataModuleKestStockRequestHisDayKLine::Describe(const VexaDataModuleCommonRequestParam& param) const
{
    const auto& p = ParamOf<VexaDataModuleKestStockDayParam>(param);
    return "KestStockRequest: HisDayKLine EI=" + IntToText(p.ei) + "QryDay=" + IntToText(p.dayValue);
}

void VexaDataModuleKestStockRequestHisDayKLine::WriteMembers(
    const VexaDataModuleCommonRequestParam& param, VexaDataModuleJsonRootSerailizer& root) const
{
    const auto& p = ParamOf<VexaDataModuleKestStockDayParam>(param);
    AddNumber(root, "Ei", p.ei);
    // The same field now holds a date, sent as a plain number and not as text: 5 January 2024 is
    // 20240105, which fits in an int32_t.
    AddNumber(root, "QryDay", p.dayValue);
}

} // namespace Tavrel::DataModule::Quote
