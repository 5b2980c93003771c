// Feeds arbitrary bytes to the three protobuf history body decoders. Any bytes give a reply
// (empty when they do not decode); only no bytes give none.
#include "VornQtDataModuleMarket.h"
#include "VornQtDataModuleQuoteResponseKLine.h"
#include "VornQtDataModuleQuoteResponseMin.h"
#include "VornQtDataModuleQuoteResponseStatistics.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>

using namespace Tavrel::DataModuleQt;

namespace {

// Runs each input through three decoders that share one signature, so a single template can take
// any of them as a member pointer. Every call gets its own codec and an empty reply, and breaking
// a rule on the result aborts.
template <class Reply>
using Decoder = bool (VornQtDataModuleMarket::*)(const char*, uint32_t, std::unique_ptr<Reply>&);

template <class Reply>
void Decode(Decoder<Reply> decoder, const char* data, uint32_t size)
{
    VornQtDataModuleMarket codec;
    std::unique_ptr<Reply> reply;
    const bool ok = (codec.*decoder)(data, size, reply);
    // With size 0 the reply must stay null, so ok must be false too; with size 5 a reply must
    // exist even if decoding failed.
    if ((reply != nullptr) != (size > 0) || (ok && !reply))
        std::abort();
    if (reply) {
        // A failed decode may leave a reply object, but no content records in it.
        if (!ok && !reply->GetResponseContentList().empty())
            std::abort();
        reply->ToString();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A larger size would be cut short by the cast to uint32_t below.
    if (size > std::numeric_limits<uint32_t>::max())
        return 0;
    const char* bytes = reinterpret_cast<const char*>(data);
    const auto length = static_cast<uint32_t>(size);
    Decode(&VornQtDataModuleMarket::DeserializeQuoteResponseHistoryKLine, bytes, length);
    Decode(&VornQtDataModuleMarket::DeserializeQuoteResponseHistoryMin, bytes, length);
    Decode(&VornQtDataModuleMarket::DeserializeQuoteResponseHistoryStatistic, bytes, length);
    return 0;
}
