#include "keststock/VornQtDataModuleKestStockResponse.h"

#include "VornQtDataModuleRecordDefinitions.h"
#include "keststock/VexaDataModuleKestStockPeriod.h"
#include "keststock/VexaDataModuleKestStockResponse.h"

namespace Tavrel::DataModuleQt {

using namespace DataModule::Quote;

VORNQT_DEFINE_REPLY(VornQtDataModuleKestStockResponseInstrumentList)
VORNQT_DEFINE_REPLY(VornQtDataModuleKestStockResponseKLine)
VORNQT_DEFINE_REPLY(VornQtDataModuleKestStockResponseHisKLine)

namespace {

// `data` is the internal reply the codec decoded; null, or one of another kind, gives null.
template <class Internal>
Internal* InternalReply(void* data)
{
    return dynamic_cast<Internal*>(static_cast<VexaDataModuleKestStockResponseBase*>(data));
}

// Appends a record of each entry, moved out of `entries` when the reply may take them.
template <class Content, class Entry>
void AppendRecords(VornQtDataModuleResponseQuoteBase& reply, std::vector<Entry>& entries, bool take)
{
    for (Entry& entry : entries)
        reply.AddContentItem(take ? new Content(std::move(entry)) : new Content(entry));
}

} // namespace

void VornQtDataModuleKestStockResponseInstrumentList::FillDataWithData(void* data)
{
    Clear();
    auto* internal = InternalReply<VexaDataModuleKestStockResponseInstrumentList>(data);
    if (internal == nullptr)
        return;
    m_ver = internal->GetVer();
    AppendRecords<VornQtDataModuleKestStockResponseInstrumentListContent>(
        *this, internal->MutableItems(), IsTakingData());
}

std::string VornQtDataModuleKestStockResponseInstrumentList::GetVer() const
{
    return m_ver;
}

namespace {

// Replaces the reply's records by the internal reply's bars; returns the internal reply, or
// null when `data` holds none.
template <class Content>
const VexaDataModuleKestStockResponseBars* FillBars(VornQtDataModuleResponseQuoteBase& reply, void* data, bool take)
{
    reply.Clear();
    auto* internal = InternalReply<VexaDataModuleKestStockResponseBars>(data);
    if (internal == nullptr)
        return nullptr;
    AppendRecords<Content>(reply, internal->MutableBars(), take);
    return internal;
}

VexaDataModuleQuotePeriodType PeriodOf(const VexaDataModuleKestStockResponseBars& internal)
{
    return VexaDataModuleKestStockPeriod::FromMinutes(internal.GetPeriodMinutes());
}

} // namespace

void VornQtDataModuleKestStockResponseKLine::FillDataWithData(void* data)
{
    if (const auto* internal = FillBars<VornQtDataModuleKestStockResponseKLineContent>(*this, data, IsTakingData()))
        SetBarsHeader(internal->GetEI(), PeriodOf(*internal));
}

void VornQtDataModuleKestStockResponseHisKLine::FillDataWithData(void* data)
{
    if (const auto* internal = FillBars<VornQtDataModuleKestStockResponseHisKLineContent>(*this, data, IsTakingData()))
        SetBarsHeader(internal->GetEI(), PeriodOf(*internal));
}

} // namespace Tavrel::DataModuleQt
