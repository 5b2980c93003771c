// Feeds arbitrary bytes to the three JSON reply decoders of the second history provider and
// turns what they accept into the quote replies the data center hands on. Besides crashes it
// checks that a reply comes exactly with success.
#include "VornQtDataModuleMarket.h"
#include "VornQtDataModuleQuoteResponseKLine.h"
#include "VornQtDataModuleQuoteResponseMin.h"
#include "keststock/VornQtDataModuleKestStockResponse.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>

using namespace Tavrel::DataModuleQt;

namespace {

// Decodes each input as an instrument list, a K-line reply and a history K-line reply, through one
// template over member pointers. Accepted replies are printed and copied. The history reply is
// also kept and converted into the K-line and minute replies, which must match it in record count.
template <class Reply>
using Decoder = bool (VornQtDataModuleMarket::*)(const char*, uint32_t, std::unique_ptr<Reply>&);

template <class Reply>
std::unique_ptr<Reply> Decode(Decoder<Reply> decoder, const char* data, uint32_t size)
{
    VornQtDataModuleMarket codec;
    // The decoder gets an existing reply, so on failure it has to clear the pointer to pass the
    // check below.
    std::unique_ptr<Reply> reply = std::make_unique<Reply>();
    const bool ok = (codec.*decoder)(data, size, reply);
    if (ok != (reply != nullptr))
        std::abort();
    if (reply) {
        for (const VornQtDataModuleResponseQuoteContentBase* record : reply->GetResponseContentList())
            record->ToString();
        // The copy is destroyed at the end of this block, before the original is returned and used
        // further, so the original must not depend on it.
        const Reply copy(*reply);
        if (copy.GetResponseContentList().size() != reply->GetResponseContentList().size())
            std::abort();
    }
    return reply;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > std::numeric_limits<uint32_t>::max())
        return 0;
    const char* bytes = reinterpret_cast<const char*>(data);
    const auto length = static_cast<uint32_t>(size);

    Decode(&VornQtDataModuleMarket::DeserializeQuoteKestStockInstrumentListResponse, bytes, length);
    Decode(&VornQtDataModuleMarket::DeserializeQuoteKestStockKLineResponse, bytes, length);
    const auto history = Decode(&VornQtDataModuleMarket::DeserializeQuoteKestStockHisKLineResponse, bytes, length);
    // Null here means the decoder refused the bytes, leaving nothing to convert.
    if (history) {
        const VornQtDataModuleQuoteResponseKLine kline(history.get());
        const VornQtDataModuleQuoteResponseMin min(history.get());
        // Conversion may neither drop nor add records: three in the history reply means three in
        // both results.
        if (kline.GetResponseContentList().size() != history->GetResponseContentList().size()
            || min.GetResponseContentList().size() != history->GetResponseContentList().size())
            std::abort();
        kline.ToString();
        min.ToString();
    }
    return 0;
}
