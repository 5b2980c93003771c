/*
 * Turns an instrument key plus a quote kind into one call on the quote data center. The subscribe
 * and unsubscribe methods go through Forward, which drops the call's result, so a caller learns
 * nothing about success here. RequestUnsubTick bypasses Forward because its caller needs the
 * returned context to match the answer. Apart from ticks, each unsubscription repeats the
 * arguments of its subscription, so a change to one side belongs in the other too.
 */
#include "InstrumentQuoteRequest.h"

#include "CQuoteCenterAPI.h"
#include "VornQtQuoteDataCenter.h"

#include <climits>
#include <string>
#include <utility>

namespace {

namespace Quote = Tavrel::DataModule::Quote;

// Fills a numeric argument that is to set no limit. Zero would not do as the marker, since it is
// an ordinary value for an id or a count.
constexpr long long kNoBound = LLONG_MIN;
// The tick subscription asks for the latest hundred ticks; its unsubscription names no count.
constexpr long long kTickCount = -100;
constexpr Quote::VexaDataModuleQuoteFrequencyType kFrequency = Quote::FreqDefault;

// Calls op of the data center with the key's exchange and code, then args; nothing before Init.
template <class Owner, class Result, class... Params, class... Args>
void Forward(const instrument_key& key, Result (Owner::*op)(std::string, std::string, Params...), Args... args)
{
    // The center is fetched on every call, so an object made before Init starts working once Init
    // has run. A member pointer carries no default arguments, so callers must pass every parameter
    // that follows the code. Params and Args are deduced separately, which lets an argument
    // convert to the parameter's type at the call.
    if (VornQtQuoteDataCenter* center = GetQuoteAPI()->GetQuoteDataCenter())
        (center->*op)(key.exchange.toStdString(), key.code.toStdString(), args...);
}

} // namespace

void InstrumentQuoteRequest::SubscribeStatic(const instrument_key& key)
{
    Forward(key, &VornQtQuoteDataCenter::SubscribeStatic);
}

// Virtual, unlike UnsubscribeStatistics: a subclass that replaces this still gets the plain data
// center call when unsubscribing through this class.
void InstrumentQuoteRequest::SubscribeStatistics(const instrument_key& key)
{
    Forward(key, &VornQtQuoteDataCenter::SubscribeStatistics);
}

void InstrumentQuoteRequest::SubscribeDyna(const instrument_key& key)
{
    // Regular, pre-market and post-market snapshots share one data center method; only the request
    // type tells them apart, so UnsubscribeDyna must name the same type.
    Forward(key, &VornQtQuoteDataCenter::SubscribeDyna, Quote::DynaReqRegular, kFrequency);
}

void InstrumentQuoteRequest::SubscribePreDyna(const instrument_key& key)
{
    Forward(key, &VornQtQuoteDataCenter::SubscribeDyna, Quote::DynaReqPreMarket, kFrequency);
}

void InstrumentQuoteRequest::SubscribePostDyna(const instrument_key& key)
{
    Forward(key, &VornQtQuoteDataCenter::SubscribeDyna, Quote::DynaReqPostMarket, kFrequency);
}

void InstrumentQuoteRequest::SubscribeTick(const instrument_key& key)
{
    Forward(key, &VornQtQuoteDataCenter::SubscribeTick, kTickCount, kFrequency);
}

void InstrumentQuoteRequest::SubscribeInstStatus(const instrument_key& key)
{
    Forward(key, &VornQtQuoteDataCenter::SubscribeInstStatus);
}

void InstrumentQuoteRequest::SubscribeMMP(const instrument_key& key)
{
    Forward(key, &VornQtQuoteDataCenter::SubscribeMMP, kFrequency);
}

void InstrumentQuoteRequest::SubscribeLevel2(const instrument_key& key)
{
    Forward(key, &VornQtQuoteDataCenter::SubscribeLevel2, kFrequency);
}

void InstrumentQuoteRequest::SubscribeKLine(const instrument_key& key, PeriodType period)
{
    // The three unbounded arguments leave the period as the only choice a caller makes about the
    // range of bars.
    Forward(key, &VornQtQuoteDataCenter::SubscribeKLine, period, kNoBound, kNoBound, kNoBound, kFrequency);
}

void InstrumentQuoteRequest::UnsubscribeStatic(const instrument_key& key)
{
    Forward(key, &VornQtQuoteDataCenter::UnsubscribeStatic);
}

void InstrumentQuoteRequest::UnsubscribeStatistics(const instrument_key& key)
{
    Forward(key, &VornQtQuoteDataCenter::UnsubscribeStatistics);
}

void InstrumentQuoteRequest::UnsubscribeDyna(const instrument_key& key)
{
    Forward(key, &VornQtQuoteDataCenter::UnsubscribeDyna, Quote::DynaReqRegular, kFrequency);
}

void InstrumentQuoteRequest::UnsubscribePreDyna(const instrument_key& key)
{
    Forward(key, &VornQtQuoteDataCenter::UnsubscribeDyna, Quote::DynaReqPreMarket, kFrequency);
}

void InstrumentQuoteRequest::UnsubscribePostDyna(const instrument_key& key)
{
    Forward(key, &VornQtQuoteDataCenter::UnsubscribeDyna, Quote::DynaReqPostMarket, kFrequency);
}

void InstrumentQuoteRequest::UnsubscribeTick(const instrument_key& key)
{
    // The count differs from the one SubscribeTick passes, so the two calls are not mirror images
    // as the other pairs are.
    Forward(key, &VornQtQuoteDataCenter::UnsubscribeTick, kNoBound, kFrequency);
}

void InstrumentQuoteRequest::UnsubscribeInstStatus(const instrument_key& key)
{
    Forward(key, &VornQtQuoteDataCenter::UnsubscribeInstStatus);
}

void InstrumentQuoteRequest::UnsubscribeMMP(const instrument_key& key)
{
    Forward(key, &VornQtQuoteDataCenter::UnsubscribeMMP, kFrequency);
}

void InstrumentQuoteRequest::UnsubscribeLevel2(const instrument_key& key)
{
    Forward(key, &VornQtQuoteDataCenter::UnsubscribeLevel2, kFrequency);
}

void InstrumentQuoteRequest::UnsubscribeKLine(const instrument_key& key, PeriodType period)
{
    Forward(key, &VornQtQuoteDataCenter::UnsubscribeKLine, period, kNoBound, kNoBound, kNoBound, kFrequency);
}

VornQtQutoteDataCenterRequestInfo InstrumentQuoteRequest::RequestUnsubTick(const instrument_key& key,
                                                                           long long startId, long long endId,
                                                                           int count)
{
    VornQtQuoteDataCenter* center = GetQuoteAPI()->GetQuoteDataCenter();
    if (!center)
        return {};
    // SubNone makes this a single request that leaves a running tick subscription's arguments out
    // of play; the count is widened to the type the center takes.
    return center->RequestTick(key.exchange.toStdString(), key.code.toStdString(), startId, endId,
                               static_cast<long long>(count), Quote::SubNone, kFrequency);
}
