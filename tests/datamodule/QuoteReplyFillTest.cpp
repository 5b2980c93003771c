// Decoded replies beyond a single decode: bare history bodies, the K-line totals a holder adds,
// refilling and re-decoding, and what a failed decode leaves behind.
#include "ProtocRunner.h"
#include "QuoteFrameTestUtil.h"
#include "QuoteReplySparseDump.h"
#include "VexaDataModuleQuoteResponseKinds.h"
#include "VornQtDataModuleMarket.h"
#include "VornQtDataModuleQuoteResponseInstrumentList.h"
#include "VornQtDataModuleQuoteResponseKLine.h"
#include "VornQtDataModuleQuoteResponseMin.h"
#include "VornQtDataModuleQuoteResponseStatistics.h"
#include "utils/VexaDataModuleByteBuffer.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace Tavrel::DataModuleQt;
namespace Quote = Tavrel::DataModule::Quote;
using QuoteFrameTestUtil::textLiteral;
using QuoteFrameTestUtil::withLength;

namespace {

// Encodes a content message without an envelope. If protoc fails, the test is marked as failed and
// an empty array is returned, so the caller carries on with no bytes.
QByteArray Body(const char* type, const char* text)
{
    KestTest::ProtocRunner protoc;
    const auto bytes = protoc.encode(QString::fromLatin1(type), QString::fromUtf8(text), QStringLiteral("quote/service.proto"));
    EXPECT_TRUE(bytes) << protoc.lastError().toStdString();
    return bytes.value_or(QByteArray());
}

// Takes content bytes the full way of a received reply: envelope, length prefix, then the codec,
// which picks the reply type by msgID. ASSERT macros cannot be used in a function that returns a
// value, so failures are only recorded and the reply may be unusable afterwards.
VornQtDataModuleMarket::Reply DecodeFrame(const char* msgID, const QByteArray& body)
{
    KestTest::ProtocRunner protoc;
    const auto envelope = protoc.encode(QStringLiteral("vexaproto.BaseMsg"),
        QStringLiteral("Head { ReqID: 10001 MsgID: %1 } Body { MsgData: %2 }").arg(QLatin1String(msgID), textLiteral(body)),
        QStringLiteral("base.proto"));
    EXPECT_TRUE(envelope) << protoc.lastError().toStdString();
    const QByteArray frame = withLength(envelope.value_or(QByteArray()));
    VornQtDataModuleMarket codec;
    VornQtDataModuleMarket::Reply reply;
    EXPECT_TRUE(codec.DeserializeQuoteResponse(frame.constData(), uint32_t(frame.size()), reply));
    return reply;
}

// Input for ParseContent of the internal responses. DataBuffer below does the same for
// ParseContentBuffer of the Qt replies.
Tavrel::DataModule::Utils::VexaDataModuleByteBuffer Bytes(const QByteArray& bytes)
{
    return Tavrel::DataModule::Utils::VexaDataModuleByteBuffer(bytes.constData(), bytes.size());
}

// Empty input skips the allocation and gives a buffer in its initial state.
VornQtDataModuleDataBuffer DataBuffer(const QByteArray& bytes)
{
    VornQtDataModuleDataBuffer buffer;
    if (!bytes.isEmpty())
        memcpy(buffer.AllocateData(uint32_t(bytes.size())), bytes.constData(), size_t(bytes.size()));
    return buffer;
}

// The running totals of these bars are 100, 300 and 350 for the volume and 1, 3 and 3.5 for the
// amount. The expected rows in the tests below build on them.
const char* const kBars = "KlineData { Time: 1 Volume: 100 Amount: 1 } KlineData { Time: 2 Volume: 200 Amount: 2 }"
                          " KlineData { Time: 3 Volume: 50 Amount: 0.5 } Sub: SubNone";

// The same body is decoded once through a frame and once bare, and both replies must show the same
// rows, subscription type and service error.
TEST(QuoteReplyFill, HistoryBodiesDecodeLikeTheSameBodyInAFrame)
{
    struct
    {
        const char* name;
        // Creates an empty reply of the row's own type, since a bare body carries no MsgID from
        // which the type could be chosen.
        std::function<std::unique_ptr<VornQtDataModuleResponseQuoteBase>()> make;
        const char* msgID;
        const char* type;
        const char* body;
        const char* printed; // for a body that does not decode
    } const kinds[] = {
        {"K-line", [] { return std::make_unique<VornQtDataModuleQuoteResponseKLine>(); }, "Msg_Quotation_RspKline",
         "quote.ResponseKline", kBars, "行情数据接口（K线数据）具体内容解析失败！\n"},
        {"minute line", [] { return std::make_unique<VornQtDataModuleQuoteResponseMin>(); }, "Msg_Quotation_RspMin",
         "quote.ResponseMin", "MinData { Volume: 10 Amount: 1 } MinData { Volume: 25 Amount: 2.5 } Result: ErrServiceHistotyDataNotExist",
         "行情数据接口（分时数据）具体内容解析失败！\n"},
        {"statistics", [] { return std::make_unique<VornQtDataModuleQuoteResponseStatistics>(); },
         "Msg_Quotation_RspStatistics", "quote.ResponseStatistics",
         "StatisticsData { TradingDay: 20240103 PreClosePrice: 3.5 } Sub: SubOn", "行情数据接口（统计信息）具体内容解析失败！\n"},
    };
    for (const auto& k : kinds) {
        const QByteArray body = Body(k.type, k.body);
        const VornQtDataModuleMarket::Reply framed = DecodeFrame(k.msgID, body);
        ASSERT_TRUE(framed) << k.name;

        auto bare = k.make();
        // Differs from the 10001 that DecodeFrame puts in the head, so a parse that touched the id
        // would be noticed.
        bare->SetReqID(42);
        VornQtDataModuleDataBuffer buffer = DataBuffer(body);
        EXPECT_TRUE(bare->ParseContentBuffer(&buffer)) << k.name;
        EXPECT_EQ(QuoteReplySparseDump::Rows(*bare), QuoteReplySparseDump::Rows(*framed)) << k.name;
        EXPECT_EQ(bare->GetSubType(), framed->GetSubType()) << k.name;
        EXPECT_EQ(bare->GetServiceError(), framed->GetServiceError()) << k.name;
        // The head fields are the caller's business.
        EXPECT_EQ(bare->GetReqID(), 42u) << k.name;
        // The value of a reply whose message id was not set: parsing a bare body does not fill it
        // in from the type.
        EXPECT_EQ(bare->GetMsgID(), 1) << k.name;

        // No bytes, and bytes that are no message, leave the reply as it was.
        const QString before = QuoteReplySparseDump::Rows(*bare);
        VornQtDataModuleDataBuffer empty;
        EXPECT_FALSE(bare->ParseContentBuffer(&empty)) << k.name;
        EXPECT_FALSE(bare->ParseContentBuffer(nullptr)) << k.name;
        // 0a 05 announces a field of 5 bytes with nothing behind it, so the parser has to give up.
        VornQtDataModuleDataBuffer garbage = DataBuffer(QByteArray::fromHex("0a05"));
        testing::internal::CaptureStdout();
        EXPECT_FALSE(bare->ParseContentBuffer(&garbage)) << k.name;
        EXPECT_EQ(testing::internal::GetCapturedStdout(), k.printed) << k.name;
        EXPECT_EQ(QuoteReplySparseDump::Rows(*bare), before) << k.name;
    }

    // Kinds that never arrive bare keep the base's answer.
    VornQtDataModuleDataBuffer buffer = DataBuffer(Body("quote.ResponseKline", kBars));
    // The buffer holds a well-formed, non-empty body, so the refusal comes from the type and not
    // from missing bytes.
    EXPECT_FALSE(VornQtDataModuleQuoteResponseTick().ParseContentBuffer(&buffer));
}

// A holder that knows the totals before the first bar adds them to every row. The call moves the
// existing totals and does not compute them anew, so repeated calls add up.
TEST(QuoteReplyFill, HolderShiftsTheKLineTotals)
{
    auto reply = DecodeFrame("Msg_Quotation_RspKline", Body("quote.ResponseKline", kBars));
    // The codec returns the base type. The cast gives null if another kind was created, and reply
    // remains the owner.
    auto* kline = dynamic_cast<VornQtDataModuleQuoteResponseKLine*>(reply.get());
    ASSERT_TRUE(kline);
    // The totals 100, 300 and 350 become 1100, 1300 and 1350. Volume and Amount of the single bars
    // stay as they were.
    kline->ProcessTotalVolumeAndTotalAmountInfo(1000, 10.0);
    EXPECT_EQ(QuoteReplySparseDump::Rows(*kline).toStdString(),
              "Time=1;Volume=100;Amount=1;TotalVolume=1100;TotalAmount=11;\n"
              "Time=2;Volume=200;Amount=2;TotalVolume=1300;TotalAmount=13;\n"
              "Time=3;Volume=50;Amount=0.5;TotalVolume=1350;TotalAmount=13.5;");
    // Works on the shifted totals: 1100 - 1350 = -250 and 1300 - 1350 = -50. The last row comes to
    // exactly zero in both totals, and the dump leaves out fields that are zero.
    kline->ProcessTotalVolumeAndTotalAmountInfo(-1350, -13.5);
    EXPECT_EQ(QuoteReplySparseDump::Rows(*kline).toStdString(),
              "Time=1;Volume=100;Amount=1;TotalVolume=-250;TotalAmount=-2.5;\n"
              "Time=2;Volume=200;Amount=2;TotalVolume=-50;TotalAmount=-0.5;\n"
              "Time=3;Volume=50;Amount=0.5;");

    VornQtDataModuleQuoteResponseKLine empty;
    // Without rows there is nothing to shift, and the call must not create one.
    empty.ProcessTotalVolumeAndTotalAmountInfo(5, 5.0);
    EXPECT_TRUE(empty.GetResponseContentList().empty());

    // Hostile volumes wrap rather than overflow.
    auto huge = DecodeFrame("Msg_Quotation_RspKline",
        Body("quote.ResponseKline", "KlineData { Volume: 9223372036854775807 } KlineData { Volume: 2 }"));
    // The second total is the largest 64-bit value plus 2, which wraps to -9223372036854775807.
    EXPECT_EQ(QuoteReplySparseDump::Rows(*huge).toStdString(),
              "Volume=9223372036854775807;TotalVolume=9223372036854775807;\nVolume=2;TotalVolume=-9223372036854775807;");
}

// Filling is the step from the internal response to the Qt reply. It has to replace the rows,
// since a reply may be filled more than once.
TEST(QuoteReplyFill, FillingReplacesWhatTheReplyHeld)
{
    Quote::VexaDataModuleQuoteResponseKLine internal;
    const QByteArray body = Body("quote.ResponseKline", kBars);
    const auto bytes = Bytes(body);
    ASSERT_TRUE(internal.ParseContent(&bytes));

    // Starts with one bar and SubOn, so that a leftover row or an old subscription type would be
    // visible after filling.
    auto reply = DecodeFrame("Msg_Quotation_RspKline", Body("quote.ResponseKline", "KlineData { Time: 9 } Sub: SubOn"));
    reply->FillDataWithData(static_cast<Quote::VexaDataModuleQuoteResponseBase*>(&internal));
    // Three rows and not four: the bar with Time 9 is gone.
    EXPECT_EQ(reply->GetResponseContentList().size(), 3u);
    EXPECT_EQ(reply->GetSubType(), Quote::SubNone);
    // Totals start again for every filling.
    reply->FillDataWithData(static_cast<Quote::VexaDataModuleQuoteResponseBase*>(&internal));
    // The section keeps the third row only. A total carried over from the previous filling would
    // give 700 here instead of 350.
    EXPECT_EQ(QuoteReplySparseDump::Rows(*reply).section(QLatin1Char('\n'), 2).toStdString(),
              "Time=3;Volume=50;Amount=0.5;TotalVolume=350;TotalAmount=3.5;");

    // Nothing to fill from: the rows go, the numbers stay.
    reply->FillDataWithData(nullptr);
    EXPECT_TRUE(reply->GetResponseContentList().empty());
    EXPECT_EQ(reply->GetSubType(), Quote::SubNone);

    // The statistics' trading-day mark belongs to the data center.
    VornQtDataModuleQuoteResponseStatistics statistics;
    // Set before the filling, which must not clear it, because the decoded body has no such mark
    // to copy.
    statistics.SetTradingDayChanged(true);
    Quote::VexaDataModuleQuoteResponseStatistics decoded;
    const auto statisticsBytes = Bytes(Body("quote.ResponseStatistics", "StatisticsData { TradingDay: 2 }"));
    ASSERT_TRUE(decoded.ParseContent(&statisticsBytes));
    statistics.FillDataWithData(static_cast<Quote::VexaDataModuleQuoteResponseBase*>(&decoded));
    EXPECT_TRUE(statistics.IsTradingDayChanged());
    EXPECT_EQ(statistics.GetResponseContentList().size(), 1u);
}

// One internal response and one reply are used for the whole test, so each step shows what an
// earlier decode leaves behind.
TEST(QuoteReplyFill, InstrumentListReplacesRowsAndHotItemsOnEveryDecode)
{
    Quote::VexaDataModuleQuoteResponseInstrumentList internal;
    const auto first = Bytes(Body("quote.ResponseInstrumentList",
        "InstrumentData: \"a\" InstrumentData: \"b\" HotinstruData { InstrumentId: \"h1\" } StartID: 10 EndID: 11"
        " Result: ErrServiceInstListEmpty Sub: SubOff"));
    ASSERT_TRUE(internal.ParseContent(&first));

    VornQtDataModuleQuoteResponseInstrumentList reply;
    reply.FillDataWithData(static_cast<Quote::VexaDataModuleQuoteResponseBase*>(&internal));
    // LastUpdateTime was not sent and reads as 0. The bounds and hot items are printed after the
    // rows.
    EXPECT_EQ(QuoteReplySparseDump::Rows(reply).toStdString(),
              "Instrument=\"a\";\nInstrument=\"b\";\nbounds LastUpdateTime=0;StartID=10;EndID=11;\nhot InstrumentID=\"h1\";");

    // Absent bounds, Result and Sub keep what the first body set; rows and hot items are replaced.
    const auto second = Bytes(Body("quote.ResponseInstrumentList",
        "InstrumentData: \"c\" HotinstruData { ExchangeId: \"US\" } HotinstruData { Instrumentname: \"n\" } EndID: 12"));
    ASSERT_TRUE(internal.ParseContent(&second));
    // An error from an earlier body stays until another body sends a Result, so after reuse it
    // does not prove that the latest body reported one.
    EXPECT_EQ(internal.GetServiceError(), Quote::ErrServiceInstListEmpty);
    EXPECT_EQ(internal.GetSubType(), Quote::SubOff);
    reply.FillDataWithData(static_cast<Quote::VexaDataModuleQuoteResponseBase*>(&internal));
    // Bounds are taken over one by one: EndID moves to 12 while StartID keeps the 10 of the first
    // body. The old rows a and b and the hot item h1 are gone.
    EXPECT_EQ(QuoteReplySparseDump::Rows(reply).toStdString(),
              "Instrument=\"c\";\nbounds LastUpdateTime=0;StartID=10;EndID=12;\nhot ExchangeID=\"US\";\n"
              "hot InstrumentName=\"n\";");

    // A body that does not decode leaves the reply as the last good one made it.
    const auto garbage = Bytes(QByteArray::fromHex("ffff"));
    // Both bytes of ffff say that another byte follows, so not even the first field number can be
    // read.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(internal.ParseContent(&garbage));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "行情数据接口（合约列表）具体内容解析失败！\n");
    // The counts are those of the second body, one row and two hot items, so the failed parse did
    // not clear the lists before giving up.
    EXPECT_EQ(internal.GetResponseContentList().size(), 1u);
    EXPECT_EQ(internal.GetResponseHotInstruContentList().size(), 2u);
    EXPECT_EQ(internal.GetEndID(), 12);
}

} // namespace
