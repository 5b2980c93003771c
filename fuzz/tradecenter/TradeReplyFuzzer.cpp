// Trade reply readers: any body, read by any of the 68 response classes, with or without
// the request it answers, must leave a defined object and never crash.
// Input: one byte choosing the call, one byte choosing whether the request is given,
// then the body.
#include "CHttpDataComponent.h"
#include "CTradeRequest.h"
#include "CTradeResponse.h"
#include "TradeCallTable.h"

#include <QCoreApplication>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TradeReplyAccess
{
public:
    static void Parse(CTradeResponse& response, const std::string& body, const CHttpRequest* request)
    {
        response.Parse(body, request);
    }
};

namespace {

struct Calls
{
    std::shared_ptr<CHttpDataComponent> registry = std::make_shared<CHttpDataComponent>();
    std::vector<CTradeRequest*> requests; // one unsent request per call, for the per-call stores
};

Calls& TheCalls()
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

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    TheCalls();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    Calls& calls = TheCalls();
    const std::size_t row = data[0] % TradeCalls::All().size();
    const CHttpRequest* request = (data[1] & 1) ? calls.requests[row] : nullptr;
    const std::shared_ptr<CTradeResponse> response = TradeCalls::All()[row].response(*calls.registry);
    TradeReplyAccess::Parse(*response, std::string(reinterpret_cast<const char*>(data) + 2, size - 2), request);
    return 0;
}
