// The large list replies are read in one pass where the body allows and through Qt's
// JSON otherwise: both must give the same object for every body. Input: one byte
// choosing the reply (even: today's ST orders, odd: portfolio), then the body.
#include "TradeListReplyDump.h"
#include "TradeReplyAccess.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

template <class Response>
void Compare(const std::string& body)
{
    Response fast;
    Response qt;
    TradeReplyAccess::Parse(fast, body, nullptr);
    TradeReplyAccess::ParseThroughQt(qt, body, nullptr);
    const std::string a = TradeListReplyDump::Of(fast);
    const std::string b = TradeListReplyDump::Of(qt);
    if (a != b) {
        std::fprintf(stderr, "readings differ\none pass:\n%s\nQt:\n%s\n", a.c_str(), b.c_str());
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] & 1)
        Compare<CRspPortfolIO>(body);
    else
        Compare<CRspTodayOrderST>(body);
    return 0;
}
