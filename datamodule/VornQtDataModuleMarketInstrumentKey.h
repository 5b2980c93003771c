#pragma once

#include "vornqtdatamodulemarket_export.h"

#include <string>
#include <tuple>

// An instrument of a market, as the key of the instrument-number table. Keys order by market,
// then by instrument, each compared byte by byte (a text that is a prefix of another first).
struct VORNQTDATAMODULEMARKET_EXPORT VornQtDataModuleMarketInstrumentKey
{
    std::string market;
    std::string instrument;

    friend bool operator<(const VornQtDataModuleMarketInstrumentKey& a, const VornQtDataModuleMarketInstrumentKey& b)
    {
        return std::tie(a.market, a.instrument) < std::tie(b.market, b.instrument);
    }
    friend bool operator==(const VornQtDataModuleMarketInstrumentKey& a, const VornQtDataModuleMarketInstrumentKey& b)
    {
        return a.market == b.market && a.instrument == b.instrument;
    }
};
