/*
 * Formats the legend titles from the parameter fields and replaces the period lists from line
 * settings. Titles are built afresh on each call and nothing is cached, so a changed field shows
 * in the next title asked for. Fixed-parameter titles go through Title and list-valued ones
 * through ListTitle, and both end in Join. The setters share Periods, and each overwrites one
 * list.
 */
#include "VornQtKLineIndexConfiguration.h"

#include "VornQtFinanceValueConvertor.h"

#include <initializer_list>

namespace {

// Needs only begin, end and forward iteration, so a std::list and an initializer_list both fit.
// The name "KDJ" with 9, 3, 3 gives "KDJ(9,3,3)".
template <class Values>
std::string Join(const char* name, const Values& values)
{
    std::string text = name;
    text += '(';
    for (auto it = values.begin(); it != values.end(); ++it) {
        // The comma goes before every value but the first, so none trails.
        if (it != values.begin())
            text += ',';
        text += VornQtFinanceValueConvertor::GetLongStringFromLongValue(*it);
    }
    return text + ')';
}

std::string Title(const char* name, std::initializer_list<int> parameters)
{
    return Join(name, parameters);
}

std::string ListTitle(const char* name, const std::list<int>& periods)
{
    // Join would turn an empty list into a bare "MA()", so that case is caught first.
    return periods.empty() ? std::string() : Join(name, periods);
}

// Keeps order, duplicates and out-of-range periods as they come; nothing is checked or sorted
// here.
std::list<int> Periods(const VornQtKLineIndexConfiguration::SettingInfos& settings)
{
    std::list<int> periods;
    for (const VornQtUIComponentKLineTrendIndexSettingInfo& setting : settings)
        periods.push_back(setting.period);
    return periods;
}

} // namespace

std::string VornQtKLineIndexConfiguration::GetMAIndexDescription() const
{
    return ListTitle("MA", maPeriods);
}

std::string VornQtKLineIndexConfiguration::GetBOLLIndexDescription() const
{
    return Title("BOLL", {bollN, bollP});
}

std::string VornQtKLineIndexConfiguration::GetVOLIndexDescription() const
{
    return ListTitle("VOL", volPeriods);
}

std::string VornQtKLineIndexConfiguration::GetMACDIndexDescription() const
{
    // The brace order is the order shown: the defaults read "MACD(12,26,9)".
    return Title("MACD", {macdShortPeriod, macdLongPeriod, macdM});
}

std::string VornQtKLineIndexConfiguration::GetKDJIndexDescription() const
{
    return Title("KDJ", {kdjN, kdjM1, kdjM2});
}

std::string VornQtKLineIndexConfiguration::GetRSIIndexDescription() const
{
    return ListTitle("RSI", rsiPeriods);
}

std::string VornQtKLineIndexConfiguration::GetWRIndexDescription() const
{
    return ListTitle("WR", wrPeriods);
}

std::string VornQtKLineIndexConfiguration::GetDMAIndexDescription() const
{
    return Title("DMA", {dmaShortPeriod, dmaLongPeriod, dmaM});
}

std::string VornQtKLineIndexConfiguration::GetDMIIndexDescription() const
{
    return Title("DMI", {dmiN, dmiM});
}

std::string VornQtKLineIndexConfiguration::GetPSYIndexDescription() const
{
    return Title("PSY", {psyN});
}

std::string VornQtKLineIndexConfiguration::GetCRIndexDescription() const
{
    return Title("CR", {crN, crM1, crM2, crM3});
}

std::string VornQtKLineIndexConfiguration::GetARBRIndexDescription() const
{
    return Title("ARBR", {arbrN});
}

std::string VornQtKLineIndexConfiguration::GetCCIIndexDescription() const
{
    return Title("CCI", {cciN});
}

std::string VornQtKLineIndexConfiguration::GetBIASIndexDescription() const
{
    return ListTitle("BIAS", biasPeriods);
}

std::string VornQtKLineIndexConfiguration::GetTRIXIndexDescription() const
{
    return Title("TRIX", {trixN, trixM});
}

void VornQtKLineIndexConfiguration::ConfigIndexMASettings(SettingInfos settings)
{
    // The old list is dropped whole, so empty settings leave no periods and an empty title.
    maPeriods = Periods(settings);
}

void VornQtKLineIndexConfiguration::ConfigIndexVOLSettings(SettingInfos settings)
{
    // Volume averages have their own list; changing it leaves the MA periods alone.
    volPeriods = Periods(settings);
}

void VornQtKLineIndexConfiguration::ConfigIndexRSISettings(SettingInfos settings)
{
    rsiPeriods = Periods(settings);
}

void VornQtKLineIndexConfiguration::ConfigIndexWRSettings(SettingInfos settings)
{
    wrPeriods = Periods(settings);
}

void VornQtKLineIndexConfiguration::ConfigIndexBIASSettings(SettingInfos settings)
{
    biasPeriods = Periods(settings);
}
