/*
 * Checks the growing, jittered delays between reconnection attempts.
 */
#include "ReconnectBackoff.h"

#include <gtest/gtest.h>

#include <set>

using VornQtNetworkModule::ReconnectBackoff;

TEST(ReconnectBackoff, GrowsByOnePointSixWithinTwentyPercentUpToTheCeiling)
{
    // Each is 1000 times a power of 1.6, cut to whole milliseconds; the ninth would be 42949 and
    // stops at 30000.
    const int expected[] = {1000, 1600, 2560, 4096, 6553, 10485, 16777, 26843, 30000, 30000, 30000};
    for (std::uint32_t seed : {1u, 2u, 3u}) {
        ReconnectBackoff backoff(1000, 30000, seed);
        for (int nominal : expected) {
            const int delay = backoff.nextDelayMs();
            EXPECT_GE(delay, nominal * 0.8 - 1) << "nominal " << nominal;
            EXPECT_LE(delay, std::min(nominal * 1.2 + 1, 30000.0)) << "nominal " << nominal;
        }
    }
}

TEST(ReconnectBackoff, JittersAndStartsOverAfterReset)
{
    ReconnectBackoff backoff(50, 30000, 11);
    std::set<int> firstDelays;
    for (int i = 0; i < 20; ++i) {
        const int delay = backoff.nextDelayMs();
        EXPECT_GE(delay, 40);
        EXPECT_LE(delay, 60);
        firstDelays.insert(delay);
        // Moves the growth on, so that reset has something to undo: without it the next delay
        // would be 64 or more, above the 60 allowed.
        backoff.nextDelayMs();
        backoff.reset();
    }
    EXPECT_GT(firstDelays.size(), 3u) << "clients must not come back in step";
}
