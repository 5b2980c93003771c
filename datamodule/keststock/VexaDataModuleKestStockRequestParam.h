#pragma once

#include "VexaDataModuleCommonRequestParam.h"
#include "VexaDataModuleQuoteDefine.h"

#include <cstdint>
#include <string>

namespace Tavrel::DataModule::Quote {

// The provider's numbers are 32 bits wide; it is sent the low half of a 64-bit value.
inline int32_t VexaDataModuleKestStockLow32(int64_t value)
{
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
}

// Parameters of the second history provider's requests.

struct VORNQTDATAMODULEMARKET_EXPORT VexaDataModuleKestStockInstrumentListParam
    : Common::VexaDataModuleCommonRequestParam
{
    std::string ver; // version of the code table the client holds
};

struct VORNQTDATAMODULEMARKET_EXPORT VexaDataModuleKestStockHisKLineParam : Common::VexaDataModuleCommonRequestParam
{
    int32_t ei = 0;
    VexaDataModuleQuotePeriodType period = PeriodNotGiven;
    int64_t queryTime = 0;
    int64_t limit = 0;
};

struct VORNQTDATAMODULEMARKET_EXPORT VexaDataModuleKestStockDayParam : Common::VexaDataModuleCommonRequestParam
{
    int32_t ei = 0;
    // A number of days (N-day request) or a date written yyyymmdd (one-day request).
    int32_t dayValue = 0;
};

} // namespace Tavrel::DataModule::Quote
