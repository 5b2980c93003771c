// Date-time texts from the second history provider through ParseDateTime, both layouts, in
// the machine's zone and on the mainland's clock.
#include "VexaDataModuleCommonHelpers.h"

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("TZ", "Asia/Hong_Kong", 1);
    tzset();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const int64_t compact = Tavrel::DataModule::Common::ParseDateTime(text, false);
    const int64_t separated = Tavrel::DataModule::Common::ParseDateTime(text, true);
    // The same texts on the mainland's clock, as the trading days of its provider are read.
    using Tavrel::DataModule::Common::kMainlandUtcOffsetSeconds;
    const int64_t mainland = Tavrel::DataModule::Common::ParseDateTime(text, false, kMainlandUtcOffsetSeconds);
    const int64_t mainlandSeparated = Tavrel::DataModule::Common::ParseDateTime(text, true, kMainlandUtcOffsetSeconds);
    // Results are either -1 or a second the reference platform could represent.
    constexpr int64_t kLast = 32535215999LL;
    for (const int64_t result : {compact, separated, mainland, mainlandSeparated})
        if (result < -1 || result > kLast)
            std::abort();
    return 0;
}
