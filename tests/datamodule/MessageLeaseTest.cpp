// The per-thread message the quote decoders parse into: kept between decodes, never shared by two
// decodes at once, and not kept after a very large reply.
#include "VexaDataModuleMessageLease.h"

#include "base.pb.h"

#include <gtest/gtest.h>

#include <thread>

using Tavrel::DataModule::Common::VexaDataModuleMessageLease;
using Lease = VexaDataModuleMessageLease<vexaproto::BaseHead>;

namespace {

// Marks the thread's kept message, so that a later lease can tell whether it got the same one.
void MarkKept(uint64_t mark)
{
    const Lease lease(16);
    (*lease).set_reqid(mark);
}

bool KeptMessageCarries(uint64_t mark)
{
    const Lease lease(16);
    return (*lease).has_reqid() && (*lease).reqid() == mark;
}

} // namespace

TEST(MessageLease, KeepsOneMessagePerThreadAndLendsItToOneDecodeAtATime)
{
    MarkKept(7);
    EXPECT_TRUE(KeptMessageCarries(7));

    {
        const Lease outer(16);
        const Lease inner(16);
        EXPECT_NE(&*outer, &*inner);
        EXPECT_FALSE((*inner).has_reqid()) << "a nested decode must get a fresh message";
        (*inner).set_reqid(99);
    }
    EXPECT_TRUE(KeptMessageCarries(7)) << "the nested decode's message is not kept";

    bool otherThreadSawMark = true;
    std::thread([&] { otherThreadSawMark = KeptMessageCarries(7); }).join();
    EXPECT_FALSE(otherThreadSawMark);
}

TEST(MessageLease, DropsTheMessageAfterAVeryLargeReply)
{
    {
        const Lease large(Lease::kKeptWireBytes + 1);
        (*large).set_reqid(5);
    }
    EXPECT_FALSE(KeptMessageCarries(5));

    {
        const Lease atLimit(Lease::kKeptWireBytes);
        (*atLimit).set_reqid(6);
    }
    EXPECT_TRUE(KeptMessageCarries(6));
}
