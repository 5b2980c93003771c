/*
 * Gives the request record its equality and makes the signal argument types known to Qt by name.
 */
#include "VornQtQuoteDataCenterCommonInfo.h"

#include "VornQtQuoteDataCenterHistoryInfo.h"
#include "VornQtQuoteDataCenterReplyTypes.h"

#include <QCoreApplication>

bool VornQtQuoteDataCenterCommonInfo::operator==(const VornQtQuoteDataCenterCommonInfo& other) const
{
    // Every field takes part, so a request and its answer differ as soon as their message ids do.
    return reqID == other.reqID && msgID == other.msgID && exchange == other.exchange && code == other.code
        && period == other.period && subType == other.subType && detail == other.detail && count == other.count;
}

void VornQtQuoteDataCenterRegisterMetaTypes()
{
    qRegisterMetaType<VornQtQuoteDataCenterCommonInfo>("VornQtQuoteDataCenterCommonInfo");
    // An alias is the same C++ type, but its spelling in a signal signature is looked up as text,
    // so it needs an entry of its own.
    qRegisterMetaType<VornQtQuoteDataCenterCommonInfo>("VornQtQutoteDataCenterResponseInfo");
    qRegisterMetaType<VornQtQuoteDataCenterCommonInfo>("VornQtQutoteDataCenterRequestInfo");
    qRegisterMetaType<std::string>("std::string");
    qRegisterMetaType<VornQtQuoteDataCenterDataCacheHisKLineInfo>("VornQtQuoteDataCenterDataCacheHisKLineInfo");
    qRegisterMetaType<VornQtQuoteDataCenterDataCacheHisMinInfo>("VornQtQuoteDataCenterDataCacheHisMinInfo");
    qRegisterMetaType<VornQtQuoteDataCenterDataCacheOneDayHisInfo>("VornQtQuoteDataCenterDataCacheOneDayHisInfo");
    qRegisterMetaType<VornQtQuoteDataCenterDataCacheOneDayHisInfo>(
        "VornQtQuoteDataCenterDataCacheOneDayHisStatisticInfo");
    qRegisterMetaType<VornQtQuoteDataCenterDataCacheOneDayHisInfo>("VornQtQuoteDataCenterDataCacheOneDayHisMinInfo");
// The text carries the star too: a T of Reply registers "Reply*".
#define VORNQT_REGISTER_REPLY_POINTER(T) qRegisterMetaType<T*>(#T "*");
    VORNQT_QUOTEDATACENTER_REPLY_TYPES(VORNQT_REGISTER_REPLY_POINTER)
#undef VORNQT_REGISTER_REPLY_POINTER
}

// Runs from the QCoreApplication constructor, or at once if the application object already exists.
Q_COREAPP_STARTUP_FUNCTION(VornQtQuoteDataCenterRegisterMetaTypes)
