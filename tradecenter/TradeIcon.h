#pragma once

#include "CTradeResponse.h"

#include <string>

// The "icon" object of an order or a position: two texts the back end words.
struct TradeIcon
{
    std::string level;
    std::string loan_percent;
};

inline const CTradeResponse::TextKey<TradeIcon> kTradeIconKeys[] = {
    {"level", &TradeIcon::level},
    {"loan_percent", &TradeIcon::loan_percent},
};
