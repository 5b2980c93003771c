#pragma once

// What the trade reply fuzz targets share: a registry with every call registered and
// one unsent request per call, made once for the whole run.
#include "CHttpDataComponent.h"
#include "CTradeRequest.h"
#include "CTradeResponse.h"
#include "TradeCallTable.h"

#include <QCoreApplication>

#include <memory>
#include <string>
#include <vector>

// Feeds a reply body to a response object without a transfer.
class TradeReplyAccess
{
public:
    static void Parse(CTradeResponse& response, const std::string& body, const CHttpRequest* request)
    {
        response.Parse(body, request);
    }
};

namespace TradeFuzz {

struct Calls
{
    std::shared_ptr<CHttpDataComponent> registry = std::make_shared<CHttpDataComponent>();
    std::vector<CTradeRequest*> requests; // in the order of TradeCalls::All()
};

inline Calls& TheCalls()
{
    static Calls* const calls = [] {
        auto* made = new Calls;
        const auto noAddress = [](ApiUrlCfg::ApiUrlSection, const std::string&) { return std::string(); };
        TradeCalls::RegisterAll(*made->registry, noAddress);
        for (const TradeCall& call : TradeCalls::All())
            made->requests.push_back(&call.newRequest(*made->registry));
        return made;
    }();
    return *calls;
}

// The application object the response classes need, and the calls.
inline void Initialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    TheCalls();
}

} // namespace TradeFuzz
