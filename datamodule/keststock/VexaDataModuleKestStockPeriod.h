#pragma once

#include "VexaDataModuleQuoteDefine.h"

#include <cstdint>
#include <optional>

namespace Tavrel::DataModule::Quote {

// The second history provider counts periods in minutes and knows only some of ours.
struct VexaDataModuleKestStockPeriod
{
    // The period's minutes, or nothing for a period the provider does not know.
    static std::optional<int32_t> MinutesOf(int32_t period);
    // The period of a number of minutes; PeriodNotGiven for any number it does not list.
    static VexaDataModuleQuotePeriodType FromMinutes(int32_t minutes);
};

} // namespace Tavrel::DataModule::Quote
