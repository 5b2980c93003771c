#pragma once

#include "vornqtnetworkmodule_export.h"

#include <cstdint>
#include <random>

namespace VornQtNetworkModule {

// Delays between reconnection attempts: the base delay, growing by 1.6 per failed attempt
// up to the ceiling, each spread by ±20 % so that many clients do not come back in step.
class VORNQTNETWORKMODULE_EXPORT ReconnectBackoff
{
public:
    static constexpr int kDefaultBaseDelayMs = 1000;
    static constexpr int kDefaultMaxDelayMs = 30000;
    static constexpr double kGrowth = 1.6;
    static constexpr double kJitter = 0.2;

    explicit ReconnectBackoff(int baseDelayMs = kDefaultBaseDelayMs, int maxDelayMs = kDefaultMaxDelayMs,
                              std::uint32_t seed = std::random_device{}());

    // The delay before the next attempt; each call counts one more failure.
    int nextDelayMs();
    // The delay of the given attempt (0 = first) before jitter.
    int nominalDelayMs(int attempt) const;
    // Back to the base delay, after the peer has proved healthy.
    void reset() { m_attempt = 0; }

private:
    int m_baseDelayMs;
    int m_maxDelayMs;
    int m_attempt = 0;
    std::mt19937 m_random;
};

} // namespace VornQtNetworkModule
