#include <gtest/gtest.h>

#include <cstring>

namespace {

// Out of line, so the only pointer to the block is gone once it returns.
__attribute__((noinline)) void LoseBlock()
{
    char* block = new char[64];
    std::memset(block, 0x5a, 64);
    EXPECT_EQ(block[63], 0x5a);
}

} // namespace

// Leaks on purpose: under the asan preset (leak checking on, tests/lsan.supp naming only
// Qt's own leaks) running it makes the executable exit with LeakSanitizer's report and the
// test fail. Kept disabled so the suite stays green; README.md shows how to run it by hand.
TEST(LeakCheck, DISABLED_UnfreedBlockFailsTheSanitizerRun)
{
    LoseBlock();
}
