/*
 * Declares the value passed from the public subscribe calls to the code that counts and sends
 * subscriptions. It is made by one factory per kind, and splits into a part that identifies the
 * subscription and a part that only describes the request.
 */
#pragma once

#include "VexaDataModuleQuoteDefine.h"
#include "VornQtQuoteDataCenterSubscriptionKey.h"
#include "vornqtquotedatacenter_export.h"

#include <string>

// One subscription as a subscribe call names it: the key it is counted under and the
// arguments it goes out with. Built the same way for the data center and its relays.
struct VORNQTQUOTEDATACENTER_EXPORT VornQtQuoteDataCenterSubscription
{
    using FrequencyType = Tavrel::DataModule::Quote::VexaDataModuleQuoteFrequencyType;

    // Only this part is compared: Tick requests with counts -50 and -200 have equal keys and count
    // as two uses of one subscription.
    VornQtQuoteDataCenterSubscriptionKey key;
    // Not part of the identity, so a later subscriber's differing range, count or frequency does
    // not make a new subscription.
    VornQtQuoteDataCenterRequestArgs args;

    // The first three kinds take no further arguments; their args keep the defaults, with
    // frequency 0.
    static VornQtQuoteDataCenterSubscription Static(std::string exchange, std::string code);
    static VornQtQuoteDataCenterSubscription Statistics(std::string exchange, std::string code);
    static VornQtQuoteDataCenterSubscription InstStatus(std::string exchange, std::string code);
    static VornQtQuoteDataCenterSubscription Dyna(std::string exchange, std::string code, int type,
                                                  FrequencyType frequency);
    // `type` goes into the key, while `limits` is stored as args.count beside the two bounds.
    static VornQtQuoteDataCenterSubscription Min(std::string exchange, std::string code, int type,
                                                 long long begin, long long end, long long limits,
                                                 FrequencyType frequency);
    static VornQtQuoteDataCenterSubscription Tick(std::string exchange, std::string code, long long count,
                                                  FrequencyType frequency);
    static VornQtQuoteDataCenterSubscription MMP(std::string exchange, std::string code, FrequencyType frequency);
    static VornQtQuoteDataCenterSubscription Level2(std::string exchange, std::string code, FrequencyType frequency);
    static VornQtQuoteDataCenterSubscription KLine(std::string exchange, std::string code, int period,
                                                   long long begin, long long end, long long limits,
                                                   FrequencyType frequency);
};
