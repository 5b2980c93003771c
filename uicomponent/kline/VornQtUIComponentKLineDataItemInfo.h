#pragma once

// The bar under the K-line chart's cross line. The bar fields mean what the bar record's
// fields of the same names mean; they are 0 when valid is false.
struct VornQtUIComponentKLineDataItemInfo
{
    bool valid = false;
    long long tradingDay = 0;
    long long time = 0;
    double openPrice = 0;
    double highestPrice = 0;
    double lowestPrice = 0;
    double closePrice = 0;
    long long volume = 0;
    double amount = 0;
    long long reserved = 0;
};
