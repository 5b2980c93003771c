// Trade reply readers: any body, read by any of the 68 response classes, with or without
// the request it answers, must leave a defined object and never crash.
// Input: one byte choosing the call, one byte choosing whether the request is given,
// then the body.
#include "TradeFuzzCalls.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    TradeFuzz::Calls& calls = TradeFuzz::TheCalls();
    const std::size_t row = data[0] % TradeCalls::All().size();
    const CHttpRequest* request = (data[1] & 1) ? calls.requests[row] : nullptr;
    const std::shared_ptr<CTradeResponse> response = TradeCalls::All()[row].response(*calls.registry);
    TradeReplyAccess::Parse(*response, std::string(reinterpret_cast<const char*>(data) + 2, size - 2), request);
    return 0;
}
