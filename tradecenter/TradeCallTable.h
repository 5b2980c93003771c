#pragma once

#include "CApiUrlCfg.h"
#include "kesttradecenter_export.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CHttpDataComponent;
class CTradeRequest;
class CTradeResponse;

// One call of the trading back ends: its request and response classes and where the
// API address table keeps its address. The functions act on a registry in which the
// call is registered.
struct TradeCall
{
    const char* requestClass;
    const char* responseClass;
    ApiUrlCfg::ApiUrlSection section;
    const char* apiKey;
    void (*registerCall)(CHttpDataComponent& registry, const std::string& url);
    CTradeRequest& (*newRequest)(CHttpDataComponent& registry);
    std::shared_ptr<CTradeResponse> (*response)(CHttpDataComponent& registry);
};

namespace TradeCalls {

// The address of an API key of a section; empty when none is configured.
using UrlLookup = std::function<std::string(ApiUrlCfg::ApiUrlSection section, const std::string& apiKey)>;

// The 68 calls, in the order of registration.
KESTTRADECENTER_EXPORT const std::vector<TradeCall>& All();

// Registers every call as a POST to the address that urlOf gives. A call without an
// address is registered all the same (its requests then fail) and logged.
KESTTRADECENTER_EXPORT void RegisterAll(CHttpDataComponent& registry, const UrlLookup& urlOf);

} // namespace TradeCalls
