// Every trade response class against any reply body.
// Input: one byte choosing the response class (in the order of TradeCalls::All()), then
// the body. The body is read twice: once with the request it answers, so the stores kept
// per call and per instrument are filled, and once more with a request of another kind,
// which a reader must not mistake for its own.
#include "TradeFuzzCalls.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    TradeFuzz::Calls& calls = TradeFuzz::TheCalls();
    const std::size_t count = TradeCalls::All().size();
    const std::size_t row = data[0] % count;
    const std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::shared_ptr<CTradeResponse> response = TradeCalls::All()[row].response(*calls.registry);
    TradeReplyAccess::Parse(*response, body, calls.requests[row]);
    TradeReplyAccess::Parse(*response, body, calls.requests[(row + 1) % count]);
    return 0;
}
