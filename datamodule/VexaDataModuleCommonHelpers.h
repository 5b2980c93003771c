#pragma once

#include "vornqtdatamodulemarket_export.h"

#include <cstdint>
#include <string>

namespace Tavrel::DataModule::Common {

// ASCII-only upper-casing: market codes are plain ASCII and other bytes must pass unchanged.
VORNQTDATAMODULEMARKET_EXPORT std::string ToUpperText(const std::string& text);

// True for the two mainland exchanges, in any letter case.
VORNQTDATAMODULEMARKET_EXPORT bool IsShOrSzMarket(const std::string& market);

VORNQTDATAMODULEMARKET_EXPORT std::string IntToText(int32_t value);

// Reads "yyyy?MM?dd?hh?mm?ss" (withSeparators) or "yyyyMMddhhmmss" as local time and returns
// seconds since the epoch; -1 where the quote server's reference platform could not convert it
// (before 1970-01-01 00:00:00 UTC, after 3000-12-31 23:59:59 UTC, or a wrong length).
VORNQTDATAMODULEMARKET_EXPORT int64_t ParseDateTime(const std::string& text, bool withSeparators);
// The same text read as the wall clock of a fixed zone, `utcOffsetSeconds` east of UTC (a
// market's own clock), whatever the machine's zone; the same limits.
VORNQTDATAMODULEMARKET_EXPORT int64_t ParseDateTime(const std::string& text, bool withSeparators,
                                                    int64_t utcOffsetSeconds);

// The mainland's markets keep UTC+8 all year.
constexpr int64_t kMainlandUtcOffsetSeconds = 8 * 3600;

} // namespace Tavrel::DataModule::Common
