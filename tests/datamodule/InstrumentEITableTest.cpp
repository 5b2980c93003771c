/*
 * Tests the table that maps a market and instrument to a number: lookups, key order and use from
 * several threads. Get gives 0 for a missing key, which can also be a stored number, so Exists is
 * what tells the two apart.
 */
#include "VornQtDataModuleMarketInstrumentEITable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <thread>
#include <vector>

namespace {

using Key = VornQtDataModuleMarketInstrumentKey;

TEST(InstrumentEITable, LooksUpReplacesAndRemovesNumbers)
{
    VornQtDataModuleMarketInstrumentEITable table;
    EXPECT_TRUE(table.IsEmpty());
    EXPECT_EQ(table.Get({"SZ", "000001"}), 0);
    EXPECT_FALSE(table.Exists({"SZ", "000001"}));
    // Removing an absent key does nothing.
    table.Remove({"SZ", "000001"});

    table.Add({"SZ", "000001"}, 5);
    EXPECT_EQ(table.Get({"SZ", "000001"}), 5);
    EXPECT_EQ(table.Get({"SZ", "000002"}), 0);
    EXPECT_EQ(table.Get({"SH", "000001"}), 0);
    EXPECT_TRUE(table.Exists({"SZ", "000001"}));
    EXPECT_FALSE(table.Exists({"sz", "000001"}));

    table.Add({"SZ", "000001"}, -7);
    EXPECT_EQ(table.Get({"SZ", "000001"}), -7);
    // A number of 0 is still an entry.
    table.Add({"SH", "600000"}, 0);
    EXPECT_TRUE(table.Exists({"SH", "600000"}));

    table.Remove({"SZ", "000001"});
    EXPECT_FALSE(table.Exists({"SZ", "000001"}));
    EXPECT_FALSE(table.IsEmpty());

    EXPECT_EQ(table.GetVersion(), "");
    table.SetVersion("20240103.1");
    EXPECT_EQ(table.GetVersion(), "20240103.1");
}

TEST(InstrumentEITable, KeysOrderByMarketThenInstrumentBytewise)
{
    // Market first; a prefix sorts first; bytes compare unsigned, so UTF-8 sorts after ASCII.
    const std::vector<Key> sorted = {
        {"", "Z"}, {"S", "Z"}, {"SH", ""}, {"SH", "6"}, {"SH", "60"}, {"SH", "A"}, {"SH", "a"}, {"SH", "\xe4\xb8\xad"},
        {"SZ", "0"},
    };
    EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end()));
    // Checks neighbours in both directions, since is_sorted alone would accept two keys that
    // compare equal.
    for (auto it = std::next(sorted.begin()); it != sorted.end(); ++it) {
        EXPECT_TRUE(*std::prev(it) < *it);
        EXPECT_FALSE(*it < *std::prev(it));
        EXPECT_FALSE(*it == *std::prev(it));
    }
    // The two texts do not run together: ("SH","600000") is not ("SH6","00000").
    VornQtDataModuleMarketInstrumentEITable table;
    table.Add({"SH", "600000"}, 1);
    EXPECT_FALSE(table.Exists({"SH6", "00000"}));
}

TEST(InstrumentEITable, TakesConcurrentUse)
{
    VornQtDataModuleMarketInstrumentEITable table;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // The table is shared by reference, but t is copied because the loop changes it. Each
        // thread writes under its own market, M0 to M3, so it can expect its own number back while
        // the others insert.
        threads.emplace_back([&table, t] {
            for (int i = 0; i < 2000; ++i) {
                const Key key{"M" + std::to_string(t), std::to_string(i)};
                table.Add(key, i);
                EXPECT_EQ(table.Get(key), i);
            }
        });
    }
    // Destroying a thread that has not been joined would end the program.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(table.Get({"M3", "1999"}), 1999);
}

} // namespace
