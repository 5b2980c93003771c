/*
 * Converts between the quote period type and a bar length in minutes, scanning one small table in
 * either direction.
 */
#include "keststock/VexaDataModuleKestStockPeriod.h"

#include <array>
#include <utility>

namespace Tavrel::DataModule::Quote {

namespace {

// Periods and minutes must each stay unique here, since both lookups return the first match: 1440
// gives Day, 1441 gives PeriodNotGiven.
constexpr std::array<std::pair<VexaDataModuleQuotePeriodType, int32_t>, 7> kMinutes = {{
    {Min1, 1},
    {Min5, 5},
    {Min15, 15},
    {Min60, 60},
    {Day, 1440},
    {Week, 10080},
    {Month, 43200},
}};

} // namespace

std::optional<int32_t> VexaDataModuleKestStockPeriod::MinutesOf(int32_t period)
{
    for (const auto& [known, minutes] : kMinutes) {
        if (known == period)
            return minutes;
    }
    return std::nullopt;
}

VexaDataModuleQuotePeriodType VexaDataModuleKestStockPeriod::FromMinutes(int32_t minutes)
{
    for (const auto& [period, known] : kMinutes) {
        if (known == minutes)
            return period;
    }
    return PeriodNotGiven;
}

} // namespace Tavrel::DataModule::Quote
