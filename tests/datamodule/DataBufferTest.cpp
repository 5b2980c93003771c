/*
 * Checks what a new buffer holds and how it copies and moves: one test reads a default-constructed
 * buffer, the other fills one, copies it by constructor and by assignment, destroys the source,
 * and then compares, changes and moves the copies.
 */
#include "VornQtDataModuleDataBuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <utility>

TEST(DataBuffer, StartsEmptyWithMessageIdOne)
{
    const VornQtDataModuleDataBuffer buffer;
    EXPECT_EQ(buffer.data, nullptr);
    EXPECT_EQ(buffer.length, 0u);
    EXPECT_EQ(buffer.reqID, 0u);
    EXPECT_EQ(buffer.msgID, 1);
    EXPECT_TRUE(buffer.url.empty());
    EXPECT_TRUE(buffer.reserved.empty());
    EXPECT_FALSE(buffer.isHttpBody);
}

// Copies own their bytes: destroying or changing one never touches the other
// (a shallow copy would free the array twice).
TEST(DataBuffer, CopiesAreDeepAndMovesTransferOwnership)
{
    auto original = std::make_unique<VornQtDataModuleDataBuffer>();
    // The text is written into the array AllocateData returns; length counts exactly these 5
    // bytes, with no terminating zero.
    std::memcpy(original->AllocateData(5), "abcde", 5);
    original->reqID = 10001;
    original->msgID = 1025;
    original->url = "http://127.0.0.1/v1/http?market=HK";
    original->isHttpBody = true;

    VornQtDataModuleDataBuffer copy(*original);
    VornQtDataModuleDataBuffer assigned;
    // The target already holds 2 bytes, so the assignment has to replace an existing array and its
    // length.
    std::memcpy(assigned.AllocateData(2), "zz", 2);
    assigned = *original;
    original.reset();

    for (const VornQtDataModuleDataBuffer* b : {&copy, &assigned}) {
        ASSERT_EQ(b->length, 5u);
        EXPECT_EQ(std::string(b->data, b->length), "abcde");
        EXPECT_EQ(b->reqID, 10001u);
        EXPECT_EQ(b->msgID, 1025);
        EXPECT_EQ(b->url, "http://127.0.0.1/v1/http?market=HK");
        EXPECT_TRUE(b->isHttpBody);
    }
    copy.data[0] = 'X';
    EXPECT_EQ(assigned.data[0], 'a');

    VornQtDataModuleDataBuffer moved(std::move(copy));
    // A moved-from buffer must be null with length 0, since moved now owns the array.
    EXPECT_EQ(copy.data, nullptr);
    EXPECT_EQ(copy.length, 0u);
    EXPECT_EQ(std::string(moved.data, moved.length), "Xbcde");
}
