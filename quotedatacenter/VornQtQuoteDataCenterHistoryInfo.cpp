/*
 * Compares history contexts field by field through tuples of references, so no string is copied.
 * K-line pages of one series compare equal even when their generation differs.
 */
#include "VornQtQuoteDataCenterHistoryInfo.h"

#include <tuple>

bool VornQtQuoteDataCenterDataCacheHisKLineInfo::operator==(const VornQtQuoteDataCenterDataCacheHisKLineInfo& other) const
{
    return std::tie(market, instrument, period, quoteType, serviceType)
        == std::tie(other.market, other.instrument, other.period, other.quoteType, other.serviceType);
}

bool VornQtQuoteDataCenterDataCacheHisMinInfo::operator==(const VornQtQuoteDataCenterDataCacheHisMinInfo& other) const
{
    return std::tie(market, instrument, quoteType) == std::tie(other.market, other.instrument, other.quoteType);
}

bool VornQtQuoteDataCenterDataCacheOneDayHisInfo::operator==(const VornQtQuoteDataCenterDataCacheOneDayHisInfo& other) const
{
    // tradingDay must match to the second: 0 and 3600 are different keys although both fall on the
    // same date.
    return std::tie(market, instrument, tradingDay, quoteType)
        == std::tie(other.market, other.instrument, other.tradingDay, other.quoteType);
}
