/*
 * Turns the arguments of a subscribe or unsubscribe call into a key and request arguments. Each
 * factory picks a kind, puts session or period into the key's variant and the rest into the
 * arguments, and leaves the assembly to Make. Because every factory goes through Make, a subscribe
 * and its unsubscribe arrive at the same key.
 */
#include "VornQtQuoteDataCenterSubscription.h"

#include "VornQtQuoteDataCenterKinds.h"

namespace {

using Kind = VornQtQuoteDataCenterKind;
using Subscription = VornQtQuoteDataCenterSubscription;
using Args = VornQtQuoteDataCenterRequestArgs;

// The variant is normalized before it enters the key, so callers' raw values that mean the same
// session are counted as one subscription. Kinds without a variant pass 0.
Subscription Make(Kind kind, std::string exchange, std::string code, int variant, Args args = {})
{
    return Subscription{{kind, std::move(exchange), std::move(code),
                         VornQtQuoteDataCenterKindTraits::NormalizedVariant(kind, variant)},
                        std::move(args)};
}

Args Range(long long begin, long long end, long long count, int frequency)
{
    // Fields not set here keep their defaults, so the instrument-list fields stay not given.
    Args args;
    args.begin = begin;
    args.end = end;
    args.count = count;
    args.frequency = frequency;
    return args;
}

Args Frequency(int frequency)
{
    Args args;
    args.frequency = frequency;
    return args;
}

} // namespace

Subscription Subscription::Static(std::string exchange, std::string code)
{
    return Make(Kind::Static, std::move(exchange), std::move(code), 0);
}

Subscription Subscription::Statistics(std::string exchange, std::string code)
{
    return Make(Kind::Statistics, std::move(exchange), std::move(code), 0);
}

Subscription Subscription::InstStatus(std::string exchange, std::string code)
{
    return Make(Kind::InstStatus, std::move(exchange), std::move(code), 0);
}

Subscription Subscription::Dyna(std::string exchange, std::string code, int type, FrequencyType frequency)
{
    // The type becomes the key's variant; the frequency only travels in the arguments, so two Dyna
    // calls that differ in frequency alone share one key.
    return Make(Kind::Dyna, std::move(exchange), std::move(code), type, Frequency(frequency));
}

Subscription Subscription::Min(std::string exchange, std::string code, int type, long long begin, long long end,
                               long long limits, FrequencyType frequency)
{
    return Make(Kind::Min, std::move(exchange), std::move(code), type, Range(begin, end, limits, frequency));
}

Subscription Subscription::Tick(std::string exchange, std::string code, long long count, FrequencyType frequency)
{
    // Ticks are asked for by count alone, so both bounds are marked as not given; a plain 0 would
    // count as a real bound.
    return Make(Kind::Tick, std::move(exchange), std::move(code), 0,
                Range(Args::kNotGiven, Args::kNotGiven, count, frequency));
}

Subscription Subscription::MMP(std::string exchange, std::string code, FrequencyType frequency)
{
    return Make(Kind::MMP, std::move(exchange), std::move(code), 0, Frequency(frequency));
}

Subscription Subscription::Level2(std::string exchange, std::string code, FrequencyType frequency)
{
    return Make(Kind::Level2, std::move(exchange), std::move(code), 0, Frequency(frequency));
}

Subscription Subscription::KLine(std::string exchange, std::string code, int period, long long begin,
                                 long long end, long long limits, FrequencyType frequency)
{
    // The period is part of the key: the same code in two periods makes two subscriptions, while
    // two ranges of one period share one.
    return Make(Kind::KLine, std::move(exchange), std::move(code), period, Range(begin, end, limits, frequency));
}
