// History bodies made by protoc from text, decoded by the codec.
#include "HistoryTestSupport.h"
#include "ProtocRunner.h"

#include "VornQtDataModuleMarket.h"
#include "VornQtDataModuleQuoteResponseKLine.h"
#include "VornQtDataModuleQuoteResponseMin.h"
#include "VornQtDataModuleQuoteResponseStatistics.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using HistoryTestSupport::Records;
using KestTest::ProtocRunner;
using namespace Tavrel::DataModule::Quote;
using namespace Tavrel::DataModuleQt;

namespace {

// Turns protobuf text of message `type` into wire bytes using quote/service.proto. When protoc
// fails, the test is marked failed with its error text, but the function still returns an empty
// body, so the caller runs on.
QByteArray Encode(const char* type, const char* text)
{
    const ProtocRunner protoc;
    const std::optional<QByteArray> bytes = protoc.encode(type, text, "quote/service.proto");
    EXPECT_TRUE(bytes.has_value()) << protoc.lastError().toStdString();
    return bytes.value_or(QByteArray());
}

// Points to one of the codec's decoding members, which share this signature and differ in the
// reply class. An alias template is transparent, so Decode can deduce Reply from its arguments.
template <class Reply>
using Decoder = bool (VornQtDataModuleMarket::*)(const char*, uint32_t, std::unique_ptr<Reply>&);

template <class Reply>
bool Decode(Decoder<Reply> decoder, const QByteArray& body, std::unique_ptr<Reply>& reply)
{
    VornQtDataModuleMarket codec;
    // The body goes as pointer plus length because protobuf bytes may contain zeros.
    return (codec.*decoder)(body.constData(), static_cast<uint32_t>(body.size()), reply);
}

// The header expected of a decoded history reply whatever its body held: request id 0, no error,
// and the message id of its kind (1028 K-lines, 1030 minutes, 1034 statistics), one above the id
// of the matching request. A truncated body must meet it too.
void ExpectHistoryHeader(const VornQtDataModuleResponseQuoteBase& reply, int msgID)
{
    EXPECT_EQ(reply.GetReqID(), 0u);
    EXPECT_EQ(reply.GetMsgID(), msgID);
    EXPECT_EQ(reply.GetErrorCode(), 0);
    EXPECT_EQ(reply.GetErrorMsg(), "");
    EXPECT_EQ(reply.GetErrorSource(), "");
}

} // namespace

TEST(HistoryReply, KLineBodiesBecomeKLineReplies)
{
    const QByteArray body = Encode("quote.ResponseKline",
        "KlineData { TradingDay: 1514822400 Time: 1514858400 High: 10.8 Open: 10.1 Low: 10 Close: 10.5"
        " Volume: 100 Amount: 1050.5 TickCount: 7 }"
        " KlineData { TradingDay: 1514822400 Time: 1514858460 Close: 10.6 Volume: 50 Amount: 530 }"
        " Result: ErrServiceHistotyDataNotExist Sub: SubNone");
    auto reply = std::make_unique<VornQtDataModuleQuoteResponseKLine>();
    reply->SetReqID(77); // an object held on entry is replaced
    ASSERT_TRUE(Decode(&VornQtDataModuleMarket::DeserializeQuoteResponseHistoryKLine, body, reply));
    ASSERT_NE(reply, nullptr);
    ExpectHistoryHeader(*reply, 1028);
    // Result of the body ends up here and not in the error code, which ExpectHistoryHeader has
    // just found to be 0.
    EXPECT_EQ(reply->GetServiceError(), ErrServiceHistotyDataNotExist);
    EXPECT_EQ(reply->GetSubType(), SubNone);
    const auto bars = Records<VornQtDataModuleQuoteResponseKLineContent>(*reply);
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_EQ(bars[0]->GetTradingDay(), 1514822400);
    EXPECT_EQ(bars[0]->GetTime(), 1514858400);
    // Exact comparison works because the price stays a double throughout; one that had passed
    // through a float would not equal 10.8.
    EXPECT_EQ(bars[0]->GetHighestPrice(), 10.8);
    EXPECT_EQ(bars[0]->GetOpenPrice(), 10.1);
    EXPECT_EQ(bars[0]->GetLowestPrice(), 10.0);
    EXPECT_EQ(bars[0]->GetClosePrice(), 10.5);
    EXPECT_EQ(bars[0]->GetTickCount(), 7);
    EXPECT_EQ(bars[1]->GetVolume(), 50);
    // Totals run over the bars of the reply: 100 + 50 = 150 for the volume and 1050.5 + 530 =
    // 1580.5 for the amount.
    EXPECT_EQ(bars[1]->GetTotalVolume(), 150);
    EXPECT_EQ(bars[1]->GetTotalAmount(), 1580.5);
}

TEST(HistoryReply, MinuteBodiesBecomeMinuteReplies)
{
    const QByteArray body = Encode("quote.ResponseMin",
        "MinData { TradingDay: 1514822400 Time: 1514856600 Price: 10.2 Volume: 100 Amount: 1020 TickCount: 3"
        " Inner: 40 Outter: 60 }"
        " MinData { TradingDay: 1514822400 Time: 1514856660 Price: 10.3 Volume: 130 Amount: 1329 }");
    std::unique_ptr<VornQtDataModuleQuoteResponseMin> reply;
    ASSERT_TRUE(Decode(&VornQtDataModuleMarket::DeserializeQuoteResponseHistoryMin, body, reply));
    ExpectHistoryHeader(*reply, 1030);
    const auto minutes = Records<VornQtDataModuleQuoteResponseMinContent>(*reply);
    ASSERT_EQ(minutes.size(), 2u);
    EXPECT_EQ(minutes[0]->GetPrice(), 10.2);
    EXPECT_EQ(minutes[0]->GetInner(), 40);
    EXPECT_EQ(minutes[0]->GetOutter(), 60);
    EXPECT_EQ(minutes[1]->GetVolume(), 130);
    // Unlike K-line bars, minute records carry running totals, so the share of one minute is the
    // difference from the record before: 130 - 100 = 30, and for the amount 1329 - 1020 = 309.
    EXPECT_EQ(minutes[1]->GetVolumeThisMinute(), 30);
    EXPECT_EQ(minutes[1]->GetAmountThisMinute(), 309.0);
}

TEST(HistoryReply, StatisticsBodiesBecomeStatisticsReplies)
{
    const QByteArray body = Encode("quote.ResponseStatistics",
        "StatisticsData { TradingDay: 1514822400 PreTradingDay: 1514736000 PreClosePrice: 9.9 OpenPrice: 10.1"
        " UpperLimitPrice: 10.89 LowerLimitPrice: 8.91 SplitDate: \"20180102\" SplitFrom: 1 SplitTo: 2"
        " SplitDirection: -1 ExDividendsValue: 0.35 }");
    std::unique_ptr<VornQtDataModuleQuoteResponseStatistics> reply;
    ASSERT_TRUE(Decode(&VornQtDataModuleMarket::DeserializeQuoteResponseHistoryStatistic, body, reply));
    ExpectHistoryHeader(*reply, 1034);
    const auto days = Records<VornQtDataModuleQuoteResponseStatisticsContent>(*reply);
    ASSERT_EQ(days.size(), 1u);
    EXPECT_EQ(days[0]->GetPreTradingDay(), 1514736000);
    EXPECT_EQ(days[0]->GetPreClosePrice(), 9.9);
    EXPECT_EQ(days[0]->GetUpperLimitPrice(), 10.89);
    // The split date stays the text it was sent as, while the trading days are seconds since 1970.
    EXPECT_EQ(days[0]->GetSplitDate(), "20180102");
    EXPECT_EQ(days[0]->GetSplitTo(), 2.0);
    EXPECT_EQ(days[0]->GetSplitDirection(), -1);
    EXPECT_EQ(days[0]->GetExDividendsValue(), 0.35);
}

TEST(HistoryReply, EmptyAndUndecodableBodies)
{
    VornQtDataModuleMarket codec;
    // Starts with an object so that the null check after the first call proves it was dropped.
    std::unique_ptr<VornQtDataModuleQuoteResponseMin> reply = std::make_unique<VornQtDataModuleQuoteResponseMin>();
    EXPECT_FALSE(codec.DeserializeQuoteResponseHistoryMin("", 0, reply));
    EXPECT_EQ(reply, nullptr);
    // A null pointer is refused even though the length claims 12 bytes.
    EXPECT_FALSE(codec.DeserializeQuoteResponseHistoryMin(nullptr, 12, reply));
    EXPECT_EQ(reply, nullptr);

    // A body that is no minute reply (a truncated field) still gives the reply, empty, to match
    // the request by.
    const QByteArray body = Encode("quote.ResponseMin", "MinData { Time: 1514856600 Price: 10.2 }");
    // Without its last 3 bytes the MinData record is shorter than the length it declares, so
    // protobuf parsing fails.
    const QByteArray truncated = body.left(body.size() - 3);
    // The decoder prints to standard output when parsing fails; the capture lets the test check
    // that it did.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(codec.DeserializeQuoteResponseHistoryMin(truncated.constData(), truncated.size(), reply));
    const std::string printed = testing::internal::GetCapturedStdout();
    ASSERT_NE(reply, nullptr);
    ExpectHistoryHeader(*reply, 1030);
    EXPECT_TRUE(reply->GetResponseContentList().empty());
    EXPECT_FALSE(printed.empty());

    std::unique_ptr<VornQtDataModuleQuoteResponseKLine> kline;
    testing::internal::CaptureStdout();
    // Each 0xff byte has the varint continuation bit set, so the first field tag never ends.
    EXPECT_FALSE(codec.DeserializeQuoteResponseHistoryKLine("\xff\xff\xff\xff", 4, kline));
    // The text is not needed, but the call ends the capture, and gtest allows one at a time.
    testing::internal::GetCapturedStdout();
    ASSERT_NE(kline, nullptr);
    EXPECT_EQ(kline->GetMsgID(), 1028);
    EXPECT_TRUE(kline->GetResponseContentList().empty());
}
