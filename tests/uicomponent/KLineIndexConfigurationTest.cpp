/*
 * Checks that the chart's indicator titles and period lists follow the configuration. Titles are
 * read from a default object, then again after fields are changed, directly or through the
 * Config...Settings methods. Each setter is also checked for leaving the other period lists alone.
 * Static assertions fix the enum numbers, so renumbering an indicator stops the build rather than
 * failing at run time.
 */
#include "VornQtKLineIndexConfiguration.h"
#include "VornQtUIComponentKLineCommonIndex.h"
#include "VornQtUIComponentKLineDecisionIndex.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Configuration = VornQtKLineIndexConfiguration;

TEST(KLineIndexConfiguration, DefaultsAndTitles)
{
    const Configuration c;
    const std::pair<std::string, std::string> titles[] = {
        {c.GetMAIndexDescription(), "MA(5,10,20,30,60,120)"}, {c.GetBOLLIndexDescription(), "BOLL(26,2)"},
        {c.GetVOLIndexDescription(), "VOL(5,10,20)"},         {c.GetMACDIndexDescription(), "MACD(12,26,9)"},
        {c.GetKDJIndexDescription(), "KDJ(9,3,3)"},           {c.GetRSIIndexDescription(), "RSI(6,12,24)"},
        {c.GetWRIndexDescription(), "WR(14)"},                {c.GetDMAIndexDescription(), "DMA(10,50,10)"},
        {c.GetDMIIndexDescription(), "DMI(14,6)"},            {c.GetPSYIndexDescription(), "PSY(12)"},
        {c.GetCRIndexDescription(), "CR(26,5,10,20)"},        {c.GetARBRIndexDescription(), "ARBR(26)"},
        {c.GetCCIIndexDescription(), "CCI(14)"},              {c.GetBIASIndexDescription(), "BIAS(6,12,24)"},
        {c.GetTRIXIndexDescription(), "TRIX(12,20)"}};
    for (const auto& [title, expected] : titles)
        EXPECT_EQ(title, expected);

    // Titles are written from the fields, negative numbers included.
    Configuration changed;
    // Nothing checks or clamps a field that is set directly, so even -1 reaches the title as it
    // stands.
    changed.macdShortPeriod = -1;
    // Seven digits are printed in full, with no grouping and no exponent.
    changed.trixM = 1000000;
    EXPECT_EQ(changed.GetMACDIndexDescription(), "MACD(-1,26,9)");
    EXPECT_EQ(changed.GetTRIXIndexDescription(), "TRIX(12,1000000)");
}

// Builds the list a settings setter takes, one entry per period in the order given. Each entry's
// colour is made from its period too, so the entries differ in more than the number. An empty
// argument gives an empty list.
std::list<VornQtUIComponentKLineTrendIndexSettingInfo> Lines(std::initializer_list<int> periods)
{
    std::list<VornQtUIComponentKLineTrendIndexSettingInfo> lines;
    for (int period : periods) {
        VornQtUIComponentKLineTrendIndexSettingInfo line;
        line.period = period;
        line.lineAppearance.lineColor = VornQtGDIColor(period, 0, 0, 255);
        lines.push_back(line);
    }
    return lines;
}

TEST(KLineIndexConfiguration, SettingsReplaceThePeriodListsInTheirOrder)
{
    using Setter = void (Configuration::*)(Configuration::SettingInfos);
    using Getter = std::string (Configuration::*)() const;
    // One row per indicator with a variable number of lines. Member pointers let the same checks
    // run on each setter, title and list, and a failure names its row.
    const struct
    {
        Setter set;
        Getter title;
        std::list<int> Configuration::*periods;
        const char* name;
    } operations[] = {
        {&Configuration::ConfigIndexMASettings, &Configuration::GetMAIndexDescription, &Configuration::maPeriods, "MA"},
        {&Configuration::ConfigIndexVOLSettings, &Configuration::GetVOLIndexDescription, &Configuration::volPeriods,
         "VOL"},
        {&Configuration::ConfigIndexRSISettings, &Configuration::GetRSIIndexDescription, &Configuration::rsiPeriods,
         "RSI"},
        {&Configuration::ConfigIndexWRSettings, &Configuration::GetWRIndexDescription, &Configuration::wrPeriods, "WR"},
        {&Configuration::ConfigIndexBIASSettings, &Configuration::GetBIASIndexDescription,
         &Configuration::biasPeriods, "BIAS"}};
    for (const auto& op : operations) {
        Configuration c;
        (c.*op.set)(Lines({7, 14, 28}));
        EXPECT_EQ((c.*op.title)(), std::string(op.name) + "(7,14,28)");
        EXPECT_EQ(c.*op.periods, (std::list<int> {7, 14, 28}));
        (c.*op.set)(Lines({20, 5}));
        // Two periods after three show that the list is replaced, not appended to, and 20 before 5
        // shows that it is not sorted.
        EXPECT_EQ((c.*op.title)(), std::string(op.name) + "(20,5)");
        (c.*op.set)(Lines({}));
        // Without periods the whole title is empty, not "MA()" or the bare name.
        EXPECT_EQ((c.*op.title)(), "") << op.name;
        EXPECT_TRUE((c.*op.periods).empty());
        // The other lists keep their defaults.
        const Configuration defaults;
        EXPECT_EQ(c.GetBOLLIndexDescription(), defaults.GetBOLLIndexDescription());
        for (const auto& other : operations) {
            // Comparing member pointers skips the row just changed. The remaining four lists must
            // equal those of a fresh object.
            if (other.periods != op.periods) {
                EXPECT_EQ(c.*other.periods, defaults.*other.periods) << op.name << " changed " << other.name;
            }
        }
    }
}

// The selections are stored and compared as these numbers.
static_assert(KLineCommonIndexMA == 0 && KLineCommonIndexBOLL == 1);
// Both enums count from 0, so a number such as 1 means BOLL in one and MACD in the other. A stored
// number can only be read together with the enum it belongs to.
static_assert(KLineDecisionIndexVOL == 0 && KLineDecisionIndexMACD == 1 && KLineDecisionIndexKDJ == 2
              && KLineDecisionIndexRSI == 3 && KLineDecisionIndexWR == 4 && KLineDecisionIndexDMA == 5
              && KLineDecisionIndexDMI == 6 && KLineDecisionIndexPSY == 7 && KLineDecisionIndexCR == 8
              && KLineDecisionIndexARBR == 9 && KLineDecisionIndexCCI == 10 && KLineDecisionIndexBIAS == 11
              && KLineDecisionIndexTRIX == 12);

} // namespace
