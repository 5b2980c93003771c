#pragma once

// Argument values of the quote requests, with the values that mean "not given": a field whose
// source holds one of them is left out of the request message.

#include <cstdint>
#include <limits>

namespace Tavrel::DataModule::Quote {

// Every 64-bit bound, id, time, limit and order.
inline constexpr int64_t VexaDataModuleQuoteInt64NotGiven = std::numeric_limits<int64_t>::min();

enum VexaDataModuleQuoteSubType : int32_t {
    SubTypeNotGiven = 0,
    SubNone = 1, // one-shot answer
    SubOn = 2,   // subscribe
    SubOff = 3,  // unsubscribe
};

enum VexaDataModuleQuoteFrequencyType : int32_t {
    FrequencyNotGiven = -1,
    FreqDefault = 0,
    OnceIn1Second = 1,
    OnceIn2Second = 2,
    OnceIn3Second = 3,
    OnceIn5Second = 5,
    OnceIn10Second = 10,
    OnceIn30Second = 30,
    OnceIn60Second = 60,
};

enum VexaDataModuleQuotePeriodType : int32_t {
    PeriodNotGiven = 0,
    Min1 = 1,
    Min3 = 2,
    Min5 = 3,
    Min15 = 4,
    Min30 = 5,
    Min60 = 6,
    Min120 = 7,
    Min180 = 8,
    Min240 = 9,
    Day = 10,
    Week = 11,
    Month = 12,
    Season = 13,
    HalfYear = 14,
    Year = 15,
};

enum VexaDataModuleQuoteKLineIndicatType : int32_t {
    KLineIndicatNotGiven = 0,
    Marovel = 1,
    Tessily = 2,
    Quorbin = 3,
    Dravenk2 = 4,
    Olmsar = 5,
    Venquil = 6,
    Sarnoth = 7,
    Hexmar = 8,
};

// Any other value selects regular trading hours.
enum VexaDataModuleQuoteDynaReqType : int32_t {
    DynaReqRegular = 1,
    DynaReqPreMarket = 2,
    DynaReqPostMarket = 3,
};

enum VexaDataModuleQuoteMinReqType : int32_t {
    MinReqRegular = 1,
    MinReqPreMarket = 2,
    MinReqPostMarket = 3,
};

enum VexaDataModuleQuoteServiceError : int32_t {
    ErrServiceOK = 0,
    ErrServiceBegin = 2001,
    ErrServiceAlreadySubscribe = 2002,
    ErrServiceSubOffReqID = 2003,
    ErrServiceSubOffNoSubOn = 2004,
    ErrServiceSubOnUpperBound = 2005,
    ErrServiceHistotyMarketParam = 2100,
    ErrServiceHistotyInstParam = 2101,
    ErrServiceHistotyStartTimeParam = 2102,
    ErrServiceHistotyEndTimeParam = 2103,
    ErrServiceHistotyServiceTypeParam = 2104,
    ErrServiceHistotyLimitParam = 2105,
    ErrServiceHistotyPeriodParam = 2106,
    ErrServiceHistotyPBRequestParam = 2107,
    ErrServiceHistotyInternal = 2108,
    ErrServiceHistotyDataNotExist = 2109,
    ErrServiceAlreadyLatest = 2110,
    ErrServiceInstListTimeEmpty = 2111,
    ErrServiceInstListEmpty = 2112,
    ErrServiceHistotyRespTypeParam = 2113,
    ErrServiceEnd = 3000,
};

} // namespace Tavrel::DataModule::Quote
