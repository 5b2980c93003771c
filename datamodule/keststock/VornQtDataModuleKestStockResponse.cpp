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
const Internal* InternalReply(void* data)
{
    return dynamic_cast<const Internal*>(static_cast<const VexaDataModuleKestStockResponseBase*>(data));
}

} // namespace

void VornQtDataModuleKestStockResponseInstrumentList::FillDataWithData(void* data)
{
    Clear();
    const auto* internal = InternalReply<VexaDataModuleKestStockResponseInstrumentList>(data);
    if (internal == nullptr)
        return;
    m_ver = internal->GetVer();
    for (const VexaDataModuleKestStockInstrumentItem& item : internal->GetItems())
        AddContentItem(new VornQtDataModuleKestStockResponseInstrumentListContent(item));
}

std::string VornQtDataModuleKestStockResponseInstrumentList::GetVer() const
{
    return m_ver;
}

namespace {

// Replaces the reply's records by the internal reply's bars; returns the internal reply, or
// null when `data` holds none.
template <class Content>
const VexaDataModuleKestStockResponseBars* FillBars(VornQtDataModuleResponseQuoteBase& reply, void* data)
{
    reply.Clear();
    const auto* internal = InternalReply<VexaDataModuleKestStockResponseBars>(data);
    if (internal == nullptr)
        return nullptr;
    for (const VexaDataModuleKestStockKLineItem& bar : internal->GetBars())
        reply.AddContentItem(new Content(bar));
    return internal;
}

VexaDataModuleQuotePeriodType PeriodOf(const VexaDataModuleKestStockResponseBars& internal)
{
    return VexaDataModuleKestStockPeriod::FromMinutes(internal.GetPeriodMinutes());
}

} // namespace

void VornQtDataModuleKestStockResponseKLine::FillDataWithData(void* data)
{
    if (const auto* internal = FillBars<VornQtDataModuleKestStockResponseKLineContent>(*this, data))
        SetBarsHeader(internal->GetEI(), PeriodOf(*internal));
}

void VornQtDataModuleKestStockResponseHisKLine::FillDataWithData(void* data)
{
    if (const auto* internal = FillBars<VornQtDataModuleKestStockResponseHisKLineContent>(*this, data))
        SetBarsHeader(internal->GetEI(), PeriodOf(*internal));
}

} // namespace Tavrel::DataModuleQt
