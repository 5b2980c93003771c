#pragma once

#include "vornqtdatamodulemarket_export.h"

#include <atomic>
#include <cstdint>

namespace Tavrel {
namespace DataModule {
namespace Common {

// Request ids of the quote socket. Quote requests draw from one process-wide counter
// (first id 10001, wrapping from the all-ones value back to 10000); the heartbeat
// always carries 2, the client-information request 1, any other request all-ones.
class VORNQTDATAMODULEMARKET_EXPORT VexaDataModuleCommonReqIDGenerator
{
public:
    static constexpr uint64_t CounterStart = 10000;
    static constexpr uint64_t HeartbeatReqID = 2;
    static constexpr uint64_t ClientInfoReqID = 1;
    static constexpr uint64_t OtherReqID = ~uint64_t(0);

    static VexaDataModuleCommonReqIDGenerator& GetInstance();

    // The id of a new request of message id `msgId`; advances the counter only for
    // quote requests. Safe to call from several threads.
    uint64_t Generate(int32_t msgId);

    // Sets the value the counter last handed out (tests start from a known value).
    void Reset(uint64_t last = CounterStart);

private:
    VexaDataModuleCommonReqIDGenerator() = default;
    uint64_t NextQuoteReqID();

    std::atomic<uint64_t> m_last{CounterStart};
};

} // namespace Common
} // namespace DataModule
} // namespace Tavrel
