/*
 * Checks how request ids are handed out and how message ids are sorted into ranges and paired with
 * replies. Quote requests draw from one counter for the whole process, while other kinds get a
 * fixed id, or all ones where there is none. Because that counter outlives a test, the fixture
 * resets it on both sides and the expected numbers rely on starting afresh. The range checks keep
 * no state and need no fixture.
 */
#include "VexaDataModuleCommonMsgID.h"
#include "VexaDataModuleCommonReqIDGenerator.h"
#include "msgid.pb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <thread>
#include <vector>

using namespace Tavrel::DataModule::Common;

namespace {

// The answer of Generate for an id that is neither a quote request nor a kind with a fixed id. The
// counter can also reach this value just before it wraps.
constexpr uint64_t kAllOnes = std::numeric_limits<uint64_t>::max();

// Resets before each test because another test in the process may have drawn ids, and afterwards
// so that a moved counter is not left behind.
class QuoteReqIDTest : public testing::Test
{
protected:
    void SetUp() override { ids.Reset(); }
    void TearDown() override { ids.Reset(); }

    VexaDataModuleCommonReqIDGenerator& ids = VexaDataModuleCommonReqIDGenerator::GetInstance();
};

} // namespace

TEST_F(QuoteReqIDTest, QuoteRequestsCountFrom10001AndOtherKindsKeepFixedIds)
{
    // The order of the rows matters: 10003 after the heartbeat and the client info request shows
    // that those two did not use up a number.
    const struct
    {
        int32_t msgId;
        uint64_t expected;
    } steps[] = {
        {vexaproto::Msg_Quotation_ReqDyna, 10001},
        {vexaproto::Msg_Quotation_ReqKline, 10002},
        {vexaproto::Msg_Heartbeat, 2}, // does not advance the counter
        {vexaproto::Msg_ClientInfoSetReq, 1},
        {vexaproto::Msg_Quotation_ReqMinPost, 10003},
        {vexaproto::Msg_Response, kAllOnes},
        {vexaproto::Msg_Quotation_RspDyna, kAllOnes}, // a reply id is no quote request
        {vexaproto::Msg_Quotation_ReqBrokerRow, 10004},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.msgId);
        EXPECT_EQ(ids.Generate(step.msgId), step.expected);
    }
}

TEST_F(QuoteReqIDTest, CounterWrapsFromAllOnesTo10000)
{
    // Reset takes the value last handed out, not the next one, so the first draw gives all ones.
    ids.Reset(kAllOnes - 1);
    EXPECT_EQ(ids.Generate(vexaproto::Msg_Quotation_ReqDyna), kAllOnes);
    // The wrap lands on 10000, one below the first id after a plain reset, and counting goes on
    // from there.
    EXPECT_EQ(ids.Generate(vexaproto::Msg_Quotation_ReqDyna), 10000u);
    EXPECT_EQ(ids.Generate(vexaproto::Msg_Quotation_ReqDyna), 10001u);
}

TEST_F(QuoteReqIDTest, ConcurrentRequestsNeverShareAnId)
{
    constexpr int kThreads = 8;
    constexpr int kPerThread = 20000;
    // Sized before the threads start, so the references into it stay valid. Each thread fills its
    // own vector, which leaves the generator as the only thing they share.
    std::vector<std::vector<uint64_t>> drawn(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([this, &mine = drawn[t]] {
            mine.reserve(kPerThread);
            for (int i = 0; i < kPerThread; ++i)
                mine.push_back(ids.Generate(vexaproto::Msg_Quotation_ReqDyna));
        });
    }
    // The vectors may be read only after the threads have ended.
    for (auto& thread : threads)
        thread.join();

    std::vector<uint64_t> all;
    for (const auto& mine : drawn)
        all.insert(all.end(), mine.begin(), mine.end());
    std::sort(all.begin(), all.end());
    ASSERT_EQ(all.size(), size_t(kThreads * kPerThread));
    EXPECT_EQ(all.front(), 10001u);
    // 8 * 20000 = 160000 draws end at 170000. With that many distinct values from 10001 to 170000,
    // no id was skipped either.
    EXPECT_EQ(all.back(), 10000u + kThreads * kPerThread);
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
}

TEST(QuoteMsgID, RangesAndReplyPairs)
{
    // The rows sit on the edges of the ranges: 22 is still in the other range and 23 is not, 1025
    // and 1056 are quote ids while 1024 and 1057 are not. A reply of 0 means there is none, as for
    // ids that are replies themselves. A request is answered by the next id, 1025 by 1026, but the
    // heartbeat 9 by itself.
    const struct
    {
        int32_t msgId;
        bool quote;
        bool other;
        int32_t reply;
    } cases[] = {
        {1, false, false, 0},        {2, false, true, 0},         {9, false, true, 9},
        {19, false, true, 20},       {20, false, true, 0},        {22, false, true, 0},
        {23, false, false, 0},       {1024, false, false, 0},     {1025, true, false, 1026},
        {1026, true, false, 0},      {1049, true, false, 1050},   {1055, true, false, 1056},
        {1056, true, false, 0},      {1057, false, false, 0},     {-1025, false, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.msgId);
        EXPECT_EQ(VexaDataModuleCommonMsgID::IsQuote(c.msgId), c.quote);
        EXPECT_EQ(VexaDataModuleCommonMsgID::IsOther(c.msgId), c.other);
        EXPECT_EQ(VexaDataModuleCommonMsgID::ReplyTo(c.msgId), c.reply);
    }
}
