// Market-list configuration text: any bytes must give a tree or an empty one.
#include "ListMarketCfg.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const NListMarketCfg::ListMarketTree tree =
        NListMarketCfg::ParseListMarketCfg(QByteArray(reinterpret_cast<const char*>(data), int(size)));
    volatile size_t nodes = 0;
    for (const auto& main : tree) {
        for (const auto& sub : main.second.secondlist)
            nodes += sub.second.thirdlist.size() + 1;
        ++nodes;
    }
    return 0;
}
