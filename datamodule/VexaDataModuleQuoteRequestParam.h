#pragma once

#include "VexaDataModuleCommonRequestParam.h"
#include "VexaDataModuleQuoteDefine.h"

#include <cstdint>
#include <string>

namespace Tavrel::DataModule::Quote {

// Parameter records of the quote requests. Texts are the caller's bytes unchanged; every field
// starts "not given".

// Statistics, static data, instrument status.
struct VORNQTDATAMODULEMARKET_EXPORT VexaDataModuleQuoteInstrumentParam : Common::VexaDataModuleCommonRequestParam
{
    std::string market;
    std::string instrument;
    int32_t subType = SubTypeNotGiven;
};

// Snapshot, bid/ask queue, level-2 depth, broker row.
struct VORNQTDATAMODULEMARKET_EXPORT VexaDataModuleQuoteFrequencyParam : VexaDataModuleQuoteInstrumentParam
{
    int32_t frequency = FrequencyNotGiven;
};

// Tick (the range is tick ids) and minute line (the range is times).
struct VORNQTDATAMODULEMARKET_EXPORT VexaDataModuleQuoteRangeParam : VexaDataModuleQuoteFrequencyParam
{
    int64_t rangeBegin = VexaDataModuleQuoteInt64NotGiven;
    int64_t rangeEnd = VexaDataModuleQuoteInt64NotGiven;
    int64_t limits = VexaDataModuleQuoteInt64NotGiven;
};

// K-line (option = frequency) and K-line indicator (option = indicator type).
struct VORNQTDATAMODULEMARKET_EXPORT VexaDataModuleQuoteKLineParam : VexaDataModuleQuoteInstrumentParam
{
    int32_t option = 0;
    int32_t period = PeriodNotGiven;
    int64_t beginTime = VexaDataModuleQuoteInt64NotGiven;
    int64_t endTime = VexaDataModuleQuoteInt64NotGiven;
    int64_t limits = VexaDataModuleQuoteInt64NotGiven;
};

struct VORNQTDATAMODULEMARKET_EXPORT VexaDataModuleQuoteInstrumentListParam : Common::VexaDataModuleCommonRequestParam
{
    std::string market;
    int32_t subType = SubTypeNotGiven;
    std::string industry;
    int64_t lastUpdateTime = VexaDataModuleQuoteInt64NotGiven;
    int64_t startID = VexaDataModuleQuoteInt64NotGiven;
    int64_t endID = VexaDataModuleQuoteInt64NotGiven;
    std::string sortField;
    int64_t orderBy = VexaDataModuleQuoteInt64NotGiven;
};

} // namespace Tavrel::DataModule::Quote
