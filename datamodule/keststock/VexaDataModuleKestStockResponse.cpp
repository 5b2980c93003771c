/*
 * Reads the provider's JSON replies into plain record vectors. Each ParseContent clears its old
 * results, parses the buffer through ParseRoot, reads the top-level members and then lets
 * ForEachDataObject add one record for each object in "data". The two bar kinds share one parser
 * and differ only in the Rules their constructors pass. The public reply classes later copy the
 * records or move them out through the Mutable accessors, so a parsed reply may be left with
 * emptied entries.
 */
#include "keststock/VexaDataModuleKestStockResponse.h"

#include "VexaDataModuleCommonConsole.h"
#include "VexaDataModuleCommonHelpers.h"
#include "utils/VexaDataModuleByteBuffer.h"
#include "utils/VexaDataModuleJsonRootDeserializer.h"
#include "utils/VexaDataModuleJsonValueDeserializer.h"

#include <memory>

namespace Tavrel::DataModule::Quote {

using Utils::VexaDataModuleJsonRootDeserializer;
using Member = Utils::VexaDataModuleJsonValueDeserializer;

namespace {

// The parsed reply, or null (after the kind's failure line) when it is not a JSON object.
std::unique_ptr<VexaDataModuleJsonRootDeserializer> ParseRoot(
    const Utils::VexaDataModuleByteBuffer* buffer, const char* failureLine)
{
    // A null buffer is passed on as null data of length 0, so it needs no branch of its own and is
    // judged by the same IsObject check as any other input.
    auto root = std::make_unique<VexaDataModuleJsonRootDeserializer>(
        buffer ? buffer->GetData() : nullptr, buffer ? buffer->GetLength() : 0);
    if (!root->IsObject()) {
        Common::WriteConsoleLine(failureLine);
        return nullptr;
    }
    return root;
}

// Calls `read` with every element of the root's "data" array that is an object; false when
// "data" is no array.
template <class Read>
bool ForEachDataObject(VexaDataModuleJsonRootDeserializer& root, Read read)
{
    // Elements that are not objects are skipped without failing the reply: an array of an object,
    // the number 7 and another object gives two calls and true. An empty array gives no calls and
    // also true.
    const Member* data = root.GetValue("data");
    if (data == nullptr || !data->IsArray())
        return false;
    for (const rapidjson::Value& element : data->GetValue()->GetArray()) {
        if (element.IsObject())
            read(element);
    }
    return true;
}

// An eight-digit date as the midnight of that day on the mainland's clock (the provider
// serves the mainland's markets only), whatever the machine's zone.
int64_t TradingDayOf(const std::string& date)
{
    // The six zeros complete the date to hours, minutes and seconds: "20240105" becomes
    // "20240105000000".
    return Common::ParseDateTime(date + "000000", false, Common::kMainlandUtcOffsetSeconds);
}

} // namespace

VexaDataModuleKestStockResponseBase::VexaDataModuleKestStockResponseBase() = default;
VexaDataModuleKestStockResponseBase::~VexaDataModuleKestStockResponseBase() = default;

// The base class can be instantiated, so this fallback reports failure without reading the buffer.
void VexaDataModuleKestStockResponseBase::ParseContent(const Utils::VexaDataModuleByteBuffer*, bool& success)
{
    Common::WriteConsoleLine("请在具体行情数据接口子类中实现内容解析方法！");
    success = false;
}

void VexaDataModuleKestStockResponseInstrumentList::ParseContent(
    const Utils::VexaDataModuleByteBuffer* buffer, bool& success)
{
    // Cleared before parsing, so a reply that cannot be parsed does not leave the previous table
    // behind.
    m_items.clear();
    m_ver.clear();
    success = false;
    const auto root = ParseRoot(buffer, "KestStock数据接口（InstrumentList）内容解析失败！");
    if (!root)
        return;
    // The version is stored before "data" is checked, so a failed parse can still leave a version
    // without entries; callers should go by success.
    m_ver = root->GetString("Ver");
    success = ForEachDataObject(*root, [this](const rapidjson::Value& entry) {
        // This reference holds only until the next emplace_back, which may move the vector's
        // storage, so it must not be kept beyond this call.
        VexaDataModuleKestStockInstrumentItem& item = m_items.emplace_back();
        item.EI = Member::GetIntMember(entry, "Ei");
        item.Market = Member::GetStringMember(entry, "ExchID");
        item.InstrumentID = Member::GetStringMember(entry, "Inst");
        item.GT = Member::GetIntMember(entry, "GT");
        item.PY = Member::GetStringMember(entry, "Py");
        item.RZRQ = Member::GetIntMember(entry, "RZRQ");
        item.InstrumentName = Member::GetStringMember(entry, "SecNm");
        item.Stat = Member::GetIntMember(entry, "Stat");
        item.Type = Member::GetStringMember(entry, "Type");
    });
}

VexaDataModuleKestStockResponseBars::VexaDataModuleKestStockResponseBars(Rules rules)
    : m_rules(rules)
{
}

void VexaDataModuleKestStockResponseBars::ParseContent(const Utils::VexaDataModuleByteBuffer* buffer, bool& success)
{
    m_bars.clear();
    m_ei = 0;
    m_minutes = 0;
    success = false;
    const auto root = ParseRoot(buffer, m_rules.failureLine);
    if (!root)
        return;
    m_ei = root->GetInt("Ei");
    m_minutes = root->GetInt("Period");

    // The shared values are read once, before the loop that copies them into each bar. If "Comm"
    // is missing or is no object they stay 0 and 0.0, and that alone does not fail the reply.
    int64_t commonDay = 0;
    double commonPreClose = 0.0;
    if (!m_rules.barsCarryDay) {
        const Member* common = root->GetValue("Comm");
        if (common != nullptr && common->IsObject()) {
            commonDay = TradingDayOf(Member::GetStringMember(*common->GetValue(), "TrdDy"));
            commonPreClose = Member::GetDoubleMember(*common->GetValue(), "PreClPri");
        }
    }

    const bool hasData = ForEachDataObject(*root, [&](const rapidjson::Value& entry) {
        VexaDataModuleKestStockKLineItem& bar = m_bars.emplace_back();
        if (m_rules.barsCarryDay) {
            bar.TradingDay = TradingDayOf(Member::GetStringMember(entry, "TrdDy"));
            bar.PreClosePrice = Member::GetDoubleMember(entry, "PreClPri");
        } else {
            bar.TradingDay = commonDay;
            bar.PreClosePrice = commonPreClose;
        }
        bar.Time = Member::GetInt64Member(entry, "KlTm");
        bar.HighestPrice = Member::GetDoubleMember(entry, "HiPri");
        bar.OpenPrice = Member::GetDoubleMember(entry, "OpPri");
        bar.LowestPrice = Member::GetDoubleMember(entry, "LoPri");
        bar.ClosePrice = Member::GetDoubleMember(entry, "ClPri");
        // Volume and Amount belong to the bar itself, while DayVolume and DayAmount below feed the
        // totals of the quote records made from history bars; swapping the pairs would mix the
        // two.
        bar.Volume = Member::GetInt64Member(entry, "Vol");
        bar.Amount = Member::GetDoubleMember(entry, "Tuov");
        bar.AvgPrice = Member::GetDoubleMember(entry, "AvPri");
        bar.DayVolume = Member::GetInt64Member(entry, "DayVol");
        bar.DayAmount = Member::GetDoubleMember(entry, "DayTuov");
    });
    // Without a "data" array, today's kind gives false || false and fails, while the history kind
    // gives false || true and succeeds with no bars. The instrument number and minutes are already
    // set in both cases.
    success = hasData || !m_rules.dataRequired;
}

// The values fill Rules by position: failureLine, barsCarryDay, dataRequired. Swapping the two
// flags would still compile. Only the pointer to the failure line is kept, so it must outlive the
// reply, as a string literal does.
VexaDataModuleKestStockResponseKLine::VexaDataModuleKestStockResponseKLine()
    : VexaDataModuleKestStockResponseBars({"KestStock数据接口（KLine）内容解析失败！", false, true})
{
}

// Both flags are the reverse of today's kind, so "Comm" is not looked at here.
VexaDataModuleKestStockResponseHisKLine::VexaDataModuleKestStockResponseHisKLine()
    : VexaDataModuleKestStockResponseBars({"KestStock数据接口（HisKLine）内容解析失败！", true, false})
{
}

} // namespace Tavrel::DataModule::Quote
