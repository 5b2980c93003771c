#pragma once

#include "vornqtuicomponent_export.h"

#include <QTimeZone>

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
    // The zone of the instrument's market, in which its bar and minute times are shown; the
    // feeder sets it, since only it knows the market. Unset, the machine's own zone.
    QTimeZone timeZone;
};
