#pragma once

// The exchanges' tick rules, written from their own statements (the HKEX spread table, the
// US rule of one cent from one dollar up with 0.001 below) rather than from the band table.

#include <QPair>

#include <limits>
#include <vector>

namespace ExchangeTickRules {

// Each rule's tick holds for prices up to (and at) its upper bound.
struct TickRule
{
    double upTo;
    double tick;
};

constexpr double kOpen = std::numeric_limits<double>::infinity();

inline const std::vector<TickRule> kHkexRules = {
    {0.25, 0.001}, {0.5, 0.005}, {10, 0.01},   {20, 0.02},   {100, 0.05},
    {200, 0.1},    {500, 0.2},   {1000, 0.5},  {2000, 1.0},  {5000, 2.0}, {kOpen, 5.0},
};
// US: below one dollar 0.001, from one dollar up 0.01.
inline const std::vector<TickRule> kUsRules = {{1, 0.001}, {kOpen, 0.01}};

// Going down from a price uses the rule the price belongs to (a boundary belongs to the
// rule below it); going up uses the rule of the prices just above.
inline QPair<double, double> RuleTicks(const std::vector<TickRule>& rules, double price)
{
    double down = 0, up = 0;
    for (auto it = rules.rbegin(); it != rules.rend(); ++it) {
        if (price <= it->upTo)
            down = it->tick;
        if (price < it->upTo)
            up = it->tick;
    }
    return {down, up};
}

} // namespace ExchangeTickRules
