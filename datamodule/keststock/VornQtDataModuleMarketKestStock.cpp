// The codec's operations of the second history provider: its requests as JSON bodies, its JSON
// replies decoded, and the process-wide code table of instrument numbers they fill.

#include "DataModuleLog.h"
#include "VornQtDataModuleMarket.h"

#include "VornQtDataModuleMarketInstrumentEITable.h"
#include "keststock/VexaDataModuleKestStockRequest.h"
#include "keststock/VexaDataModuleKestStockResponse.h"
#include "keststock/VornQtDataModuleKestStockResponse.h"
#include "utils/VexaDataModuleByteBuffer.h"

#include <QtGlobal>

#include <limits>

using namespace Tavrel::DataModule;
using namespace Tavrel::DataModuleQt;

namespace {

// Parses the body with `internal`. On success a new, still empty `Reply` is left in `response`
// and the result is the internal reply as the replies' fillers take it; otherwise null.
template <class Reply>
void* ParseKestStock(const char* data, uint32_t size, std::unique_ptr<Reply>& response,
    Quote::VexaDataModuleKestStockResponseBase& internal)
{
    response.reset();
    if (data == nullptr || size < 4 || size > static_cast<uint32_t>(std::numeric_limits<int>::max()))
        return nullptr;
    const Utils::VexaDataModuleByteBuffer body(data, static_cast<int>(size));
    bool success = false;
    internal.ParseContent(&body, success);
    if (!success)
        return nullptr;
    response = std::make_unique<Reply>();
    return &internal;
}

VornQtDataModuleResponseQuoteBase& ReplyBase(VornQtDataModuleResponseQuoteBase& reply)
{
    return reply;
}

} // namespace

VornQtDataModuleMarket::Buffer VornQtDataModuleMarket::SerializeKestStockRequest(
    std::unique_ptr<Common::VexaDataModuleCommonRequestBase> request, const std::string& url, const char* service)
{
    if (url.empty()) {
        qCDebug(lcVornDataModule, "VornQtError: %s host is not set!", service);
        return nullptr;
    }
    Buffer buffer = SerializeRequest(std::move(request), true);
    buffer->url = url;
    return buffer;
}

VornQtDataModuleMarket::Buffer VornQtDataModuleMarket::SerializeKestStockRequestInstrumentList()
{
    if (!kestStockEnabled)
        return nullptr;
    // Always the whole table: the version held is never sent.
    return SerializeKestStockRequest(std::make_unique<Quote::VexaDataModuleKestStockRequestInstrumentList>(
                                         std::make_unique<Quote::VexaDataModuleKestStockInstrumentListParam>()),
        GetDataModuleMarketConfig().instCodeUrl, "InstCode");
}

bool VornQtDataModuleMarket::DeserializeQuoteKestStockInstrumentListResponse(
    const char* data, uint32_t size, std::unique_ptr<VornQtDataModuleKestStockResponseInstrumentList>& response)
{
    Quote::VexaDataModuleKestStockResponseInstrumentList internal;
    void* parsed = ParseKestStock(data, size, response, internal);
    if (parsed == nullptr)
        return false;
    // The internal reply goes right after, so its entries can move instead of being copied.
    ReplyBase(*response).TakeDataFromData(parsed);
    for (const auto* entry : response->GetResponseContentList()) {
        const auto& record = static_cast<const VornQtDataModuleKestStockResponseInstrumentListContent&>(*entry);
        AddInsturmentEI({record.GetMarket(), record.GetInstrumentID()}, record.GetEI());
    }
    InstrumentEITable().SetVersion(response->GetVer());
    return true;
}

bool VornQtDataModuleMarket::DeserializeQuoteKestStockKLineResponse(
    const char* data, uint32_t size, std::unique_ptr<VornQtDataModuleKestStockResponseKLine>& response)
{
    Quote::VexaDataModuleKestStockResponseKLine internal;
    void* parsed = ParseKestStock(data, size, response, internal);
    if (parsed != nullptr)
        ReplyBase(*response).TakeDataFromData(parsed);
    return parsed != nullptr;
}

bool VornQtDataModuleMarket::DeserializeQuoteKestStockHisKLineResponse(
    const char* data, uint32_t size, std::unique_ptr<VornQtDataModuleKestStockResponseHisKLine>& response)
{
    Quote::VexaDataModuleKestStockResponseHisKLine internal;
    void* parsed = ParseKestStock(data, size, response, internal);
    if (parsed != nullptr)
        ReplyBase(*response).TakeDataFromData(parsed);
    return parsed != nullptr;
}

bool VornQtDataModuleMarket::IsKestStockCodeTableValid()
{
    return !InstrumentEITable().IsEmpty();
}

bool VornQtDataModuleMarket::IsKestHisKLinePeriodSupported(PeriodType)
{
    return true;
}
