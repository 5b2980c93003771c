#pragma once

#include "VornQtUIComponentKLineIndexValue.h"
#include "vornqtuicomponent_export.h"

#include <map>

// One bar: the market fields its owner fills and, in the chart's working copy only, every
// indicator value computed for it. Copies are deep.
class VORNQTUICOMPONENT_EXPORT VornQtUIComponentInstrumentKLineDataItem
{
public:
    // Equal when the nine bar fields are; indicator values and the dividend flag are not compared.
    bool operator==(const VornQtUIComponentInstrumentKLineDataItem& other) const;
    bool operator!=(const VornQtUIComponentInstrumentKLineDataItem& other) const { return !(*this == other); }

    double GetMaxPriceValue() const;
    // The smallest of the four prices; a bar whose smallest price is 0 (a price that is missing)
    // reports its close instead.
    double GetMinPriceValue() const;
    bool IsValid() const;

    // Bar fields, filled by the owner.
    long long tradingDay = 0; // seconds since 1970-01-01
    long long time = 0;       // seconds since 1970-01-01
    double openPrice = 0;
    double highestPrice = 0;
    double lowestPrice = 0;
    double closePrice = 0;
    long long volume = 0;
    double amount = 0;
    long long reserved = 0;

    // Indicator values, keyed by period where an indicator has several lines.
    std::map<int, VornQtUIComponentKLineIndexValue> maValues;
    std::map<int, VornQtUIComponentKLineIndexValue> volumeMaValues;
    double bollStandardDeviation = 0;
    VornQtUIComponentKLineIndexValue bollAverage;
    VornQtUIComponentKLineIndexValue bollUpper;
    VornQtUIComponentKLineIndexValue bollMid;
    VornQtUIComponentKLineIndexValue bollLower;
    double macdShortEma = 0;
    double macdLongEma = 0;
    VornQtUIComponentKLineIndexValue macdDiff;
    VornQtUIComponentKLineIndexValue macdDea;
    VornQtUIComponentKLineIndexValue macd;
    VornQtUIComponentKLineIndexValue kdjK;
    VornQtUIComponentKLineIndexValue kdjD;
    VornQtUIComponentKLineIndexValue kdjJ;
    std::map<int, double> rsiUpAverages;
    std::map<int, double> rsiAbsoluteAverages;
    std::map<int, VornQtUIComponentKLineIndexValue> rsiValues;
    std::map<int, VornQtUIComponentKLineIndexValue> wrValues;
    VornQtUIComponentKLineIndexValue dmaDif;
    VornQtUIComponentKLineIndexValue dmaDifMa;
    double dmiTrueRange = 0;
    double dmiPlusDm = 0;
    double dmiMinusDm = 0;
    VornQtUIComponentKLineIndexValue dmiPdi;
    VornQtUIComponentKLineIndexValue dmiMdi;
    VornQtUIComponentKLineIndexValue dmiDx;
    VornQtUIComponentKLineIndexValue dmiAdx;
    VornQtUIComponentKLineIndexValue dmiAdxr;
    VornQtUIComponentKLineIndexValue psy;
    VornQtUIComponentKLineIndexValue cr;
    VornQtUIComponentKLineIndexValue crMa1;
    VornQtUIComponentKLineIndexValue crMa2;
    VornQtUIComponentKLineIndexValue crMa3;
    VornQtUIComponentKLineIndexValue ar;
    VornQtUIComponentKLineIndexValue br;
    VornQtUIComponentKLineIndexValue cciTypicalPriceMa;
    VornQtUIComponentKLineIndexValue cci;
    std::map<int, VornQtUIComponentKLineIndexValue> biasValues;
    VornQtUIComponentKLineIndexValue trix;
    VornQtUIComponentKLineIndexValue trma;
    // The three smoothed closes behind TRIX, kept like the MACD averages so that a later pass
    // can go on from this bar instead of from the first one.
    double trixEma1 = 0;
    double trixEma2 = 0;
    double trixEma3 = 0;

    bool hasDividend = false; // a dividend or rights event falls on this bar
};
