// Instrument texts of an instrument-list answer for any list type: no crash, and a key only
// with a code free of "." and, for the selection and sector lists, an exchange of its own.
#include "InstrumentListText.h"
#include "MarketTables.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

void Check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks the list type, the rest is the text.
    const auto type = static_cast<Market::EMarketType>(data[0] % 40);
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    instrument_key key;
    if (!InstrumentKeyOfListText(text, type, key))
        return 0;
    Check(!key.code.isEmpty() && !key.code.contains(QLatin1Char('.')));
    Check(key.name.isEmpty());
    if (type >= Market::SELECT_CHINA && type <= Market::SECTOR_HK)
        Check(!key.exchange.isEmpty() && !key.exchange.contains(QLatin1Char('.')));
    else
        Check(key.exchange == QString::fromStdString(MarketTypeCodeMap[type]));
    return 0;
}
