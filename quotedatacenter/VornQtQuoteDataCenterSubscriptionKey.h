#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <tuple>

// The quote kinds the data center subscribes or asks for once.
enum class VornQtQuoteDataCenterKind {
    Static,
    Statistics,
    Dyna,
    Min,
    Tick,
    MMP,
    Level2,
    InstStatus,
    KLine,
    InstrumentList, // one-shot only
};

// What names one subscription: kind, exchange, code and the kind's variant (the snapshot or
// minute session 1, 2 or 3, the K-line period), never counts or ranges, so that an
// unsubscribe finds the subscription whatever counts it carries.
struct VornQtQuoteDataCenterSubscriptionKey
{
    VornQtQuoteDataCenterKind kind = VornQtQuoteDataCenterKind::Static;
    std::string exchange;
    std::string code;
    int variant = 0;

    bool operator<(const VornQtQuoteDataCenterSubscriptionKey& other) const
    {
        return std::tie(kind, exchange, code, variant) < std::tie(other.kind, other.exchange, other.code, other.variant);
    }
    bool operator==(const VornQtQuoteDataCenterSubscriptionKey& other) const
    {
        return std::tie(kind, exchange, code, variant) == std::tie(other.kind, other.exchange, other.code, other.variant);
    }
};

// The rest of a request's arguments, as the first subscriber gave them; they go out again
// with the unsubscription and after a reconnect.
struct VornQtQuoteDataCenterRequestArgs
{
    static constexpr int64_t kNotGiven = std::numeric_limits<int64_t>::min();

    int64_t begin = kNotGiven; // begin time or first id
    int64_t end = kNotGiven;   // end time or last id
    int64_t count = kNotGiven; // count or limit
    int frequency = 0;
    // Instrument lists only (market and industry go in the key's exchange and code).
    int64_t lastUpdateTime = kNotGiven;
    std::string sortField;
    int64_t order = kNotGiven;
};
