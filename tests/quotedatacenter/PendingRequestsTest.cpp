/*
 * Checks a bounded store of waiting requests keyed by id: Take hands a value out once, Find looks
 * without removing, and an insert past the capacity drops the oldest still waiting.
 */
#include "VornQtQuoteDataCenterPendingRequests.h"

#include <gtest/gtest.h>

#include <string>

TEST(QuoteDataCenterPendingRequests, ForgetsTheOldestWaitingRequestPastItsCapacity)
{
    VornQtQuoteDataCenterPendingRequests<std::string> pending(3);
    pending.Insert(1, "a");
    pending.Insert(2, "b");
    EXPECT_EQ(pending.Take(1), std::string("a"));
    EXPECT_FALSE(pending.Take(1).has_value()); // answered once
    pending.Insert(3, "c");
    pending.Insert(4, "d");
    pending.Insert(5, "e"); // four waiting: 2 goes
    EXPECT_EQ(pending.Size(), 3u);
    EXPECT_EQ(pending.Find(2), nullptr);
    ASSERT_NE(pending.Find(3), nullptr);
    EXPECT_EQ(*pending.Find(3), "c");

    // Answered requests never count against the waiting ones, however many come and go.
    EXPECT_TRUE(pending.Take(3).has_value());
    // With 4 and 5 waiting, an insert reaches the capacity of 3 and the take returns to 2, so
    // nothing is pushed out.
    for (uint64_t id = 100; id < 10000; ++id) {
        pending.Insert(id, "x");
        ASSERT_TRUE(pending.Take(id).has_value());
    }
    EXPECT_EQ(pending.Size(), 2u);
    EXPECT_TRUE(pending.Take(4).has_value());
    pending.Insert(6, "f");

    pending.Clear();
    EXPECT_EQ(pending.Size(), 0u);
    EXPECT_FALSE(pending.Take(5).has_value());
}
