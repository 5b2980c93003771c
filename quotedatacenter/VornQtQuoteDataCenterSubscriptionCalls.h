/*
 * Gives a class the full set of typed subscribe and unsubscribe calls while it implements just two
 * methods itself. Each call builds a Subscription through the factory of its kind and passes it to
 * the owner, found by casting this object to the derived class. No state is kept here: counting,
 * refusing and sending are up to the owner. Subscribe and unsubscribe of one kind must use the
 * same factory, or their keys would no longer meet.
 */
#pragma once

#include "VexaDataModuleQuoteDefine.h"
#include "VornQtQuoteDataCenterSubscription.h"

#include <string>
#include <utility>

// The Subscribe…/Unsubscribe… calls of the data center and of its relays, one per kind, each
// naming one subscription for `Owner`'s Subscribe or Unsubscribe (which it makes reachable to
// this class). An unsubscribe takes the same arguments as its subscribe; only exchange, code
// and session or period tell which subscription it ends.
template <class Owner>
class VornQtQuoteDataCenterSubscriptionCalls
{
public:
    using FrequencyType = Tavrel::DataModule::Quote::VexaDataModuleQuoteFrequencyType;
    using PeriodType = Tavrel::DataModule::Quote::VexaDataModuleQuotePeriodType;
    // Session 1 regular, 2 pre-market, 3 post-market (answers 1026, 1050, 1052 for snapshots,
    // 1030, 1054, 1056 for minutes); other values mean 1.
    using DynaReqType = Tavrel::DataModule::Quote::VexaDataModuleQuoteDynaReqType;
    using MinReqType = Tavrel::DataModule::Quote::VexaDataModuleQuoteMinReqType;
    using Subscription = VornQtQuoteDataCenterSubscription;

    // An empty exchange or code is refused with a log line.
    void SubscribeStatic(std::string exchange, std::string code)
    {
        // The strings are taken by value and moved on, so a caller passing temporaries pays for no
        // copy. The Subscription is a temporary too: an owner that needs it after the call has to
        // copy it.
        owner().Subscribe(Subscription::Static(std::move(exchange), std::move(code)));
    }
    void SubscribeStatistics(std::string exchange, std::string code)
    {
        owner().Subscribe(Subscription::Statistics(std::move(exchange), std::move(code)));
    }
    void SubscribeInstStatus(std::string exchange, std::string code)
    {
        owner().Subscribe(Subscription::InstStatus(std::move(exchange), std::move(code)));
    }
    void SubscribeDyna(std::string exchange, std::string code, DynaReqType type, FrequencyType frequency)
    {
        // The request type converts implicitly to the factory's int, where it is normalized into
        // the key's variant. Regular and pre-market snapshots of one code are therefore separate
        // subscriptions.
        owner().Subscribe(Subscription::Dyna(std::move(exchange), std::move(code), type, frequency));
    }
    // INT64_MIN leaves a bound out.
    void SubscribeMin(std::string exchange, std::string code, MinReqType type, long long beginTime,
                      long long endTime, long long limits, FrequencyType frequency)
    {
        // Begin, end and limits become args.begin, args.end and args.count. With INT64_MIN as
        // begin and 240 as limits, the request has a count of 240 and no begin.
        owner().Subscribe(
            Subscription::Min(std::move(exchange), std::move(code), type, beginTime, endTime, limits, frequency));
    }
    // A negative count asks for that many ticks before the newest.
    void SubscribeTick(std::string exchange, std::string code, long long count, FrequencyType frequency)
    {
        // The count is passed on with its sign, so -100 stays -100 in args.count.
        owner().Subscribe(Subscription::Tick(std::move(exchange), std::move(code), count, frequency));
    }
    void SubscribeMMP(std::string exchange, std::string code, FrequencyType frequency)
    {
        owner().Subscribe(Subscription::MMP(std::move(exchange), std::move(code), frequency));
    }
    void SubscribeLevel2(std::string exchange, std::string code, FrequencyType frequency)
    {
        owner().Subscribe(Subscription::Level2(std::move(exchange), std::move(code), frequency));
    }
    void SubscribeKLine(std::string exchange, std::string code, PeriodType period, long long beginTime,
                        long long endTime, long long limits, FrequencyType frequency)
    {
        // The period selects the subscription; the range and the limit only shape the request.
        owner().Subscribe(
            Subscription::KLine(std::move(exchange), std::move(code), period, beginTime, endTime, limits, frequency));
    }

    void UnsubscribeStatic(std::string exchange, std::string code)
    {
        // Builds a key equal to the one SubscribeStatic built from the same exchange and code,
        // which is all the owner needs to find the subscription.
        owner().Unsubscribe(Subscription::Static(std::move(exchange), std::move(code)));
    }
    void UnsubscribeStatistics(std::string exchange, std::string code)
    {
        owner().Unsubscribe(Subscription::Statistics(std::move(exchange), std::move(code)));
    }
    void UnsubscribeInstStatus(std::string exchange, std::string code)
    {
        owner().Unsubscribe(Subscription::InstStatus(std::move(exchange), std::move(code)));
    }
    void UnsubscribeDyna(std::string exchange, std::string code, DynaReqType type, FrequencyType frequency)
    {
        // The type has to name the same session as in the subscribe, while a different frequency
        // still finds the subscription.
        owner().Unsubscribe(Subscription::Dyna(std::move(exchange), std::move(code), type, frequency));
    }
    void UnsubscribeMin(std::string exchange, std::string code, MinReqType type, long long beginTime,
                        long long endTime, long long limits, FrequencyType frequency)
    {
        // The times and limits need not match the subscribe. The relay, for one, looks up the key
        // and ends the subscription with the arguments it stored at the first use.
        owner().Unsubscribe(
            Subscription::Min(std::move(exchange), std::move(code), type, beginTime, endTime, limits, frequency));
    }
    void UnsubscribeTick(std::string exchange, std::string code, long long count, FrequencyType frequency)
    {
        // A subscribe with count -100 can be ended by an unsubscribe with count 0, since the count
        // is not in the key.
        owner().Unsubscribe(Subscription::Tick(std::move(exchange), std::move(code), count, frequency));
    }
    void UnsubscribeMMP(std::string exchange, std::string code, FrequencyType frequency)
    {
        owner().Unsubscribe(Subscription::MMP(std::move(exchange), std::move(code), frequency));
    }
    void UnsubscribeLevel2(std::string exchange, std::string code, FrequencyType frequency)
    {
        owner().Unsubscribe(Subscription::Level2(std::move(exchange), std::move(code), frequency));
    }
    void UnsubscribeKLine(std::string exchange, std::string code, PeriodType period, long long beginTime,
                          long long endTime, long long limits, FrequencyType frequency)
    {
        // Ending the wrong period leaves the wanted one running, as the period is part of the key.
        owner().Unsubscribe(
            Subscription::KLine(std::move(exchange), std::move(code), period, beginTime, endTime, limits, frequency));
    }

protected:
    // Protected and not virtual: an owner cannot be deleted through a pointer to this base, which
    // would skip the owner's own destructor.
    ~VornQtQuoteDataCenterSubscriptionCalls() = default;

private:
    // Valid only while Owner derives from this template instantiated with Owner itself; with
    // another class as the argument the cast would point at the wrong object.
    Owner& owner() { return static_cast<Owner&>(*this); }
};
