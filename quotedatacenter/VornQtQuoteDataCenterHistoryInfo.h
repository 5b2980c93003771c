#pragma once

#include "VexaDataModuleQuoteDefine.h"
#include "VornQtQuoteType.h"
#include "vornqtquotedatacenter_export.h"

#include <QMetaType>

#include <cstdint>
#include <string>

// The contexts that come with history answers: the texts and values of the request they
// answer, so that receivers can pick their own among the broadcasts.

// A page of history K-lines.
struct VORNQTQUOTEDATACENTER_EXPORT VornQtQuoteDataCenterDataCacheHisKLineInfo
{
    std::string market;
    std::string instrument;
    Tavrel::DataModule::Quote::VexaDataModuleQuotePeriodType period = Tavrel::DataModule::Quote::PeriodNotGiven;
    VornQtQuoteType quoteType = VornQtQuoteTypeHistory;
    // "KLINE", "KLINEB" or "KLINEA" as asked: pages of one price adjustment cannot pass for another's.
    std::string serviceType;
    // The paging the page belongs to: each GetHistoryKLine of a key starts a new one, and the
    // earlier pages asked after it carry its number. Not part of the key (==).
    uint64_t generation = 0;

    bool operator==(const VornQtQuoteDataCenterDataCacheHisKLineInfo& other) const;
};

// The earlier trading days of minutes loaded so far.
struct VORNQTQUOTEDATACENTER_EXPORT VornQtQuoteDataCenterDataCacheHisMinInfo
{
    std::string market;
    std::string instrument;
    VornQtQuoteType quoteType = VornQtQuoteTypeHistory;

    bool operator==(const VornQtQuoteDataCenterDataCacheHisMinInfo& other) const;
};

// The statistics or the minutes of one past trading day.
struct VORNQTQUOTEDATACENTER_EXPORT VornQtQuoteDataCenterDataCacheOneDayHisInfo
{
    std::string market;
    std::string instrument;
    unsigned long long tradingDay = 0; // seconds since 1970-01-01, as asked
    VornQtQuoteType quoteType = VornQtQuoteTypeHistory;

    bool operator==(const VornQtQuoteDataCenterDataCacheOneDayHisInfo& other) const;
};

using VornQtQuoteDataCenterDataCacheOneDayHisStatisticInfo = VornQtQuoteDataCenterDataCacheOneDayHisInfo;
using VornQtQuoteDataCenterDataCacheOneDayHisMinInfo = VornQtQuoteDataCenterDataCacheOneDayHisInfo;

Q_DECLARE_METATYPE(VornQtQuoteDataCenterDataCacheHisKLineInfo)
Q_DECLARE_METATYPE(VornQtQuoteDataCenterDataCacheHisMinInfo)
Q_DECLARE_METATYPE(VornQtQuoteDataCenterDataCacheOneDayHisInfo)
