#pragma once

#include "VornQtUIComponentKLineTrendIndexSettingInfo.h"
#include "vornqtuicomponent_export.h"

#include <list>
#include <string>

// The parameters of the fifteen indicators, and the titles the legends show for them.
// Lists hold the periods of the multi-line indicators in display order.
class VORNQTUICOMPONENT_EXPORT VornQtKLineIndexConfiguration
{
public:
    using SettingInfos = std::list<VornQtUIComponentKLineTrendIndexSettingInfo>;

    // "MA(5,10,20,30,60,120)" and the like; list-valued titles are empty for an empty list.
    std::string GetMAIndexDescription() const;
    std::string GetBOLLIndexDescription() const;
    std::string GetVOLIndexDescription() const;
    std::string GetMACDIndexDescription() const;
    std::string GetKDJIndexDescription() const;
    std::string GetRSIIndexDescription() const;
    std::string GetWRIndexDescription() const;
    std::string GetDMAIndexDescription() const;
    std::string GetDMIIndexDescription() const;
    std::string GetPSYIndexDescription() const;
    std::string GetCRIndexDescription() const;
    std::string GetARBRIndexDescription() const;
    std::string GetCCIIndexDescription() const;
    std::string GetBIASIndexDescription() const;
    std::string GetTRIXIndexDescription() const;

    // Replace a period list with the periods of the given lines, in their order. The chart's
    // operations of the same names call these and take the lines' looks for themselves.
    void ConfigIndexMASettings(SettingInfos settings);
    void ConfigIndexVOLSettings(SettingInfos settings);
    void ConfigIndexRSISettings(SettingInfos settings);
    void ConfigIndexWRSettings(SettingInfos settings);
    void ConfigIndexBIASSettings(SettingInfos settings);

    std::list<int> maPeriods {5, 10, 20, 30, 60, 120};
    int bollN = 26;
    int bollP = 2; // band width in standard deviations
    std::list<int> volPeriods {5, 10, 20};
    int macdShortPeriod = 12;
    int macdLongPeriod = 26;
    int macdM = 9;
    int kdjN = 9;
    int kdjM1 = 3;
    int kdjM2 = 3;
    std::list<int> rsiPeriods {6, 12, 24};
    std::list<int> wrPeriods {14};
    int dmaShortPeriod = 10;
    int dmaLongPeriod = 50;
    int dmaM = 10;
    int dmiN = 14;
    int dmiM = 6;
    int psyN = 12;
    int crN = 26;
    int crM1 = 5;
    int crM2 = 10;
    int crM3 = 20;
    int arbrN = 26;
    int cciN = 14;
    std::list<int> biasPeriods {6, 12, 24};
    int trixN = 12;
    int trixM = 20;
};
