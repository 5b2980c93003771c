#pragma once

#include "vornqtdatamodulemarket_export.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Tavrel::DataModule::Quote {

// The query of one protobuf history request:
//   market=M&inst=I&servicetype=S[&period=P]&starttime=T0&endtime=T1&limit=L&resptype=PB
// Market, instrument and service type are percent-encoded (RFC 3986 unreserved characters
// kept), so no text can add or change a field; numbers are plain decimal.
struct VORNQTDATAMODULEMARKET_EXPORT VexaDataModuleHistoryQuery
{
    std::string market;
    std::string instrument;
    std::string serviceType;
    // The period part is written only for K-lines; an unknown period writes an empty name.
    std::optional<int32_t> period;
    uint64_t startTime = 0;
    uint64_t endTime = 0;
    int64_t limit = 0;

    std::string ToString() const;

    // "MIN1" ... "YEAR" for the periods 1 to 15, the empty text for any other.
    static std::string PeriodName(int32_t period);
    static std::string PercentEncoded(const std::string& text);
};

} // namespace Tavrel::DataModule::Quote
