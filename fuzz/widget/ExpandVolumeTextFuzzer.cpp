// Order-book volume texts ("2.5K", "1.5M") as the quote server's records carry them: any
// text comes back unchanged or as the plain digits of a whole number, and a text that came
// back as digits is a fixed point.
#include "TradeOperationManage.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString volume = QString::fromUtf8(reinterpret_cast<const char*>(data), int(size));
    const QString expanded = TradeOperationManage::ExpandVolumeText(volume);
    if (expanded == volume)
        return 0;
    if (expanded.isEmpty() || expanded.size() > 19)
        std::abort();
    for (const QChar c : expanded) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            std::abort();
    }
    if (TradeOperationManage::ExpandVolumeText(expanded) != expanded)
        std::abort();
    return 0;
}
