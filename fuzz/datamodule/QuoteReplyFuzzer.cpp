// Server bytes through the quote codec's frame decoder and the bare history-body decoders, and
// every read-out of the replies they make.
#include "VornQtDataModuleMarket.h"
#include "VornQtDataModuleQuoteResponseKLine.h"
#include "VornQtDataModuleQuoteResponseMin.h"
#include "VornQtDataModuleQuoteResponseStatistics.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>

using namespace Tavrel::DataModuleQt;

namespace {

void ReadOut(const VornQtDataModuleResponseQuoteBase& reply)
{
    (void)reply.ToString();
    (void)reply.HasError();
    for (const VornQtDataModuleResponseQuoteContentBase* item : reply.GetResponseContentList())
        (void)item->ToString();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Decoding failures print a line each; keep the run quiet.
    std::freopen("/dev/null", "w", stdout);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > std::numeric_limits<uint32_t>::max())
        return 0;
    const char* bytes = reinterpret_cast<const char*>(data);

    VornQtDataModuleMarket codec;
    VornQtDataModuleMarket::Reply reply;
    codec.DeserializeQuoteResponse(bytes, static_cast<uint32_t>(size), reply);
    if (reply) {
        ReadOut(*reply);
        if (auto* kline = dynamic_cast<VornQtDataModuleQuoteResponseKLine*>(reply.get())) {
            kline->ProcessTotalVolumeAndTotalAmountInfo(std::numeric_limits<int64_t>::max(), 1e308);
            ReadOut(VornQtDataModuleQuoteResponseMin(kline));
            ReadOut(VornQtDataModuleQuoteResponseKLine(*kline));
        }
    }

    // The same bytes as a bare history body of each kind that arrives that way.
    VornQtDataModuleDataBuffer body;
    if (size > 0)
        std::memcpy(body.AllocateData(static_cast<uint32_t>(size)), bytes, size);
    VornQtDataModuleQuoteResponseKLine kline;
    if (kline.ParseContentBuffer(&body))
        ReadOut(kline);
    VornQtDataModuleQuoteResponseMin min;
    if (min.ParseContentBuffer(&body))
        ReadOut(min);
    VornQtDataModuleQuoteResponseStatistics statistics;
    if (statistics.ParseContentBuffer(&body))
        ReadOut(statistics);
    return 0;
}
