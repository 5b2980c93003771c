#pragma once

#include "QuoteCenterTypes.h"
#include "VexaDataModuleQuoteDefine.h"
#include "VornQtQuoteDataCenterCommonInfo.h"
#include "kestquotecenter_export.h"

// Subscribes and unsubscribes one quote kind of an instrument at the quote data center of
// GetQuoteAPI, with the fixed arguments the quote center always uses. Reads the key's
// exchange and code (sent as UTF-8), never its third text. Holds no state; before the
// entry object's Init every call does nothing (RequestUnsubTick then returns a context
// whose request id is 0).
class KESTQUOTECENTER_EXPORT InstrumentQuoteRequest
{
public:
    using PeriodType = Tavrel::DataModule::Quote::VexaDataModuleQuotePeriodType;

    InstrumentQuoteRequest() = default;
    virtual ~InstrumentQuoteRequest() = default;

    void SubscribeStatic(const instrument_key& key);
    virtual void SubscribeStatistics(const instrument_key& key);
    // Regular, pre-market and post-market snapshots (snapshot types 1, 2, 3).
    void SubscribeDyna(const instrument_key& key);
    void SubscribePreDyna(const instrument_key& key);
    void SubscribePostDyna(const instrument_key& key);
    // The latest hundred ticks, then every new one.
    void SubscribeTick(const instrument_key& key);
    void SubscribeInstStatus(const instrument_key& key);
    void SubscribeMMP(const instrument_key& key);
    void SubscribeLevel2(const instrument_key& key);
    void SubscribeKLine(const instrument_key& key, PeriodType period);

    void UnsubscribeStatic(const instrument_key& key);
    void UnsubscribeStatistics(const instrument_key& key);
    void UnsubscribeDyna(const instrument_key& key);
    void UnsubscribePreDyna(const instrument_key& key);
    void UnsubscribePostDyna(const instrument_key& key);
    void UnsubscribeTick(const instrument_key& key);
    void UnsubscribeInstStatus(const instrument_key& key);
    void UnsubscribeMMP(const instrument_key& key);
    void UnsubscribeLevel2(const instrument_key& key);
    void UnsubscribeKLine(const instrument_key& key, PeriodType period);

    // One tick request outside any subscription (start id, end id, count; a negative
    // count asks for the ticks before the end id). The answer arrives as the data
    // center's ReceiveTick carrying the returned context's request id.
    VornQtQutoteDataCenterRequestInfo RequestUnsubTick(const instrument_key& key, long long startId, long long endId,
                                                       int count);
};
