#pragma once

#include "vornqtdatamodulemarket_export.h"

#include <cstdint>

namespace Tavrel {
namespace DataModule {
namespace Common {

// Message-id rules of the quote socket: the two ranges a reply is sorted into and
// the reply id that answers each request id in use.
class VORNQTDATAMODULEMARKET_EXPORT VexaDataModuleCommonMsgID
{
public:
    static constexpr int32_t QuoteFirst = 1025;
    static constexpr int32_t QuoteLast = 1056;
    static constexpr int32_t OtherFirst = 2;
    static constexpr int32_t OtherLast = 22;

    static bool IsQuote(int32_t msgId) { return msgId >= QuoteFirst && msgId <= QuoteLast; }
    static bool IsOther(int32_t msgId) { return msgId >= OtherFirst && msgId <= OtherLast; }

    // A quote request id: the odd ids 1025 to 1055.
    static bool IsQuoteRequest(int32_t msgId) { return IsQuote(msgId) && msgId % 2 == 1; }

    // The reply id paired with a request id (9 -> 9, 19 -> 20, quote request -> id + 1);
    // 0 for an id that is not a request in use.
    static int32_t ReplyTo(int32_t requestMsgId);
};

} // namespace Common
} // namespace DataModule
} // namespace Tavrel
