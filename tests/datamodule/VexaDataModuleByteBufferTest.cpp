/*
 * Checks the length, validity, terminator and copy rules of the byte buffer. A sized buffer starts
 * zeroed and holds one zero byte beyond its length, while zero, negative or null input gives an
 * empty buffer with a null pointer and length 0. Copies own their bytes, so they outlast changes
 * to the source.
 */
#include "utils/VexaDataModuleByteBuffer.h"

#include <gtest/gtest.h>

#include <cstring>

using Tavrel::DataModule::Utils::VexaDataModuleByteBuffer;

TEST(VexaDataModuleByteBuffer, ZeroedBlockWithOneZeroByteBeyondTheLength)
{
    const VexaDataModuleByteBuffer buffer(5);
    ASSERT_TRUE(buffer.IsValid());
    EXPECT_EQ(buffer.GetLength(), 5);
    // The bound is inclusive: indexes 0 to 4 are the block, index 5 the extra byte.
    for (int i = 0; i <= 5; ++i)
        EXPECT_EQ(buffer.GetData()[i], 0) << "byte " << i;
}

TEST(VexaDataModuleByteBuffer, EmptyForNoBytes)
{
    struct Case
    {
        const char* name;
        VexaDataModuleByteBuffer buffer;
    };
    const Case cases[] = {
        {"length 0", VexaDataModuleByteBuffer(0)},
        {"negative length", VexaDataModuleByteBuffer(-3)},
        {"null data", VexaDataModuleByteBuffer(nullptr, 4)},
        {"copy of no bytes", VexaDataModuleByteBuffer("abc", 0)},
        {"copy of an empty buffer", VexaDataModuleByteBuffer(VexaDataModuleByteBuffer(0))},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(c.buffer.IsValid()) << c.name;
        EXPECT_EQ(c.buffer.GetData(), nullptr) << c.name;
        EXPECT_EQ(c.buffer.GetLength(), 0) << c.name;
    }
}

TEST(VexaDataModuleByteBuffer, CopiesAreIndependentAndTerminated)
{
    // The zero in the middle shows that copying goes by length and does not stop at a terminator.
    VexaDataModuleByteBuffer source("a\0c", 3);
    const VexaDataModuleByteBuffer copy(source);
    ASSERT_NE(copy.GetData(), source.GetData());
    ASSERT_EQ(copy.GetLength(), 3);
    EXPECT_EQ(std::memcmp(copy.GetData(), "a\0c", 3), 0);
    EXPECT_EQ(copy.GetData()[3], 0);

    VexaDataModuleByteBuffer assigned(1);
    assigned = source;
    source.GetData()[0] = 'z';
    source.Clear();
    EXPECT_FALSE(source.IsValid());
    EXPECT_EQ(source.GetData(), nullptr);
    EXPECT_EQ(std::string(copy.GetData(), 3), std::string("a\0c", 3));
    EXPECT_EQ(std::string(assigned.GetData(), 3), std::string("a\0c", 3));
}
