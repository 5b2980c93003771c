// Folds a run of server answers into the answer the data center keeps for later subscribers,
// as it does for each subscription: the answers' records may come in any order, repeat, jump
// back or change trading day.
//
// Input: one byte choosing the kind, one signed byte for the subscription's count, then
// answers, each a 2-byte big-endian length and an envelope.
#include "VornQtDataModuleMarket.h"
#include "VornQtQuoteDataCenterKinds.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <utility>

namespace {

using Kind = VornQtQuoteDataCenterKind;

constexpr Kind kKinds[] = {Kind::Min, Kind::KLine, Kind::Tick, Kind::Dyna, Kind::Static};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const VornQtQuoteDataCenterKindTraits& traits = VornQtQuoteDataCenterKindTraits::Of(kKinds[data[0] % std::size(kKinds)]);
    VornQtQuoteDataCenterRequestArgs args;
    args.count = static_cast<int8_t>(data[1]);
    size_t offset = 2;

    VornQtQuoteDataCenterKindTraits::ReplyPtr kept;
    bool first = true;
    while (offset + 2 <= size) {
        const size_t length = (size_t(data[offset]) << 8) | data[offset + 1];
        offset += 2;
        if (length > size - offset)
            break;
        VornQtDataModuleMarket codec;
        VornQtDataModuleMarket::Reply reply;
        const bool decoded =
            codec.DeserializeQuoteResponseContent(reinterpret_cast<const char*>(data + offset), uint32_t(length), reply);
        offset += length;
        if (!decoded || reply->GetMsgID() != traits.ReplyMsgID(1))
            continue;
        VornQtQuoteDataCenterKindTraits::ReplyPtr answer(std::move(reply));
        // Now and then the kept answer is still being delivered while the next one folds in.
        const VornQtQuoteDataCenterKindTraits::ReplyPtr delivering = (length & 1) ? kept : nullptr;
        traits.fold(kept, answer, first, args);
        first = false;
        if (delivering)
            (void)delivering->GetResponseContentList().size();
    }
    if (kept) {
        size_t records = 0;
        for (const auto* content : kept->GetResponseContentList())
            records += content != nullptr;
        (void)records;
    }
    return 0;
}
