/*
 * Computes reconnection delays from a count of failures: nextDelayMs() takes the capped
 * exponential delay, advances the count and applies random spread.
 */
#include "ReconnectBackoff.h"

#include <algorithm>
#include <cmath>

namespace VornQtNetworkModule {

ReconnectBackoff::ReconnectBackoff(int baseDelayMs, int maxDelayMs, std::uint32_t seed)
    : m_baseDelayMs(std::max(1, baseDelayMs))
    , m_maxDelayMs(std::max(m_baseDelayMs, maxDelayMs))
    , m_random(seed)
{
}

int ReconnectBackoff::nominalDelayMs(int attempt) const
{
    // With the defaults this gives 1000, 1600, 2560, 4096 and so on. The cap is applied as a
    // double, before the cast, so a huge power cannot overflow int.
    const double delay = m_baseDelayMs * std::pow(kGrowth, std::max(0, attempt));
    return static_cast<int>(std::min<double>(delay, m_maxDelayMs));
}

int ReconnectBackoff::nextDelayMs()
{
    const int nominal = nominalDelayMs(m_attempt);
    // Past the ceiling the exponent no longer matters; keep it from growing without end.
    if (nominal < m_maxDelayMs)
        ++m_attempt;
    std::uniform_real_distribution<double> spread(1.0 - kJitter, 1.0 + kJitter);
    const double jittered = std::round(nominal * spread(m_random));
    // At a 30000 ceiling the upward spread is cut off, leaving 24000 to 30000.
    return static_cast<int>(std::clamp<double>(jittered, 1.0, m_maxDelayMs));
}

} // namespace VornQtNetworkModule
