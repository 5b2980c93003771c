#pragma once

#include "vornqtuicomponent_export.h"

#include <string>
#include <vector>

// What a chart knows of an instrument besides its quotes.
class VORNQTUICOMPONENT_EXPORT VornQtUIComponentInstrumentStaticData
{
public:
    // Code, name, a non-zero type and whole (start, end) session pairs.
    bool IsValid() const;

    std::string instrumentCode;
    std::string instrumentName;
    int instrumentType = 0; // 3 and 4: the reference price is the previous settlement
    int priceDecimalCount = 0;
    double preClosePrice = 0;
    double upperLimitPrice = 0;
    double lowerLimitPrice = 0;
    double preSettlementPrice = 0;
    // Trading sessions as consecutive (start, end) trading-time values, hour * 100 + minute.
    std::vector<long long> tradeTimeList;
};
