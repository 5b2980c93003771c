// The compiled schema against the independent side: protoc's schema-less dump shows the
// field numbers our generated classes write, and protoc-made rows show which rows
// the required fields make unreadable.
#include "QuoteFrameTestUtil.h"

#include "ProtocRunner.h"

#include "clientinfo.pb.h"
#include "config.pb.h"
#include "quote/service.pb.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>
#include <google/protobuf/text_format.h>

#include <gtest/gtest.h>

#include <memory>

using KestTest::ProtocRunner;
using QuoteFrameTestUtil::topLevelNumbers;

namespace {

// Creates an empty message from its full name, package included, such as "quote.Dyna". The caller
// owns the result, and an unknown name gives null, which the tests assert on.
std::unique_ptr<google::protobuf::Message> newMessage(const std::string& type)
{
    // The generated pool knows only types whose generated code is linked into the test program, so
    // a new case may need its .pb.h and library first.
    const auto* descriptor = google::protobuf::DescriptorPool::generated_pool()->FindMessageTypeByName(type);
    if (!descriptor)
        return nullptr;
    // The prototype stays with the factory; only the copy made by New belongs to the caller.
    return std::unique_ptr<google::protobuf::Message>(
        google::protobuf::MessageFactory::generated_factory()->GetPrototype(descriptor)->New());
}

} // namespace

// Each case goes from text through the generated class to bytes, and protoc then reads the bytes
// without a schema. The numbers therefore come from what was written, not from names that both
// sides share.
TEST(QuoteSchema, RowsAndRepliesUseTheirWireNumbers)
{
    // Only top-level numbers are listed: the status case expects "104" although its row also
    // carries a StatusType. That StatusType, like the Id of the indicator row, has to be given
    // because the text parser rejects a message that lacks required fields.
    const struct
    {
        const char* type;
        const char* text;
        const char* numbers;
    } cases[] = {
        {"quote.ResponseDyna", "DynaData { } Result: ErrServiceOK Sub: SubOn", "1 1000 1001"},
        {"quote.ResponseKline", "KlineData { }", "2"},
        {"quote.ResponseMin", "MinData { }", "3"},
        {"quote.ResponseTick", "TickData { }", "4"},
        {"quote.ResponseStatistics", "StatisticsData { }", "100"},
        {"quote.ResponseMmp", "MmpData { }", "101"},
        {"quote.ResponseInstStatus", "InstStatusData { StatusType: TypeInst_Trade_Pause }", "104"},
        {"quote.ResponseKlineIndicat", "IndicatData { Indicattype: Hexmar Id: 1 }", "105"},
        {"quote.ResponseLevel2", "Level2Data { }", "106"},
        {"quote.ResponseBrokerRow", "BrokerRowData { }", "107"},
        {"quote.ResponseInstrumentList",
         "InstrumentData: \"00700\" HotinstruData { } LastUpdateTime: 1 StartID: 0 EndID: 9 Sub: SubOff",
         "103 106 1001 1002 1003 1004"},
        {"quote.ResponseInstrumentList2", "InstrumentData { } EndID: 9", "112 1004"},
        {"quote.Dyna",
         "BuyPrice: 1 BuyVolume: 2 SellPrice: 3 SellVolume: 4 AveragePrice: 5 Wk52High: 6 SectorSortData { } "
         "SettlementPrice: 7",
         "9 14 19 24 29 32 58 71"},
        {"quote.QuoteData", "Level2Data { } BrokerRowData { } InstrumentSimpleData { }", "112 113 114"},
        {"vexaproto.BaseHead", "ReqID: 1 MsgID: Msg_Heartbeat Extensions { }", "1 9 1000"},
    };

    ProtocRunner protoc;
    for (const auto& c : cases) {
        // All cases share the same assertion lines, so the trace is what tells which type failed.
        SCOPED_TRACE(c.type);
        auto message = newMessage(c.type);
        // A failed ASSERT ends the whole test, while the EXPECT on the numbers lets the remaining
        // types run.
        ASSERT_TRUE(message);
        ASSERT_TRUE(google::protobuf::TextFormat::ParseFromString(c.text, message.get()));
        const auto raw = protoc.decodeRaw(QByteArray::fromStdString(message->SerializeAsString()));
        ASSERT_TRUE(raw) << protoc.lastError().toStdString();
        EXPECT_EQ(topLevelNumbers(*raw).join(QLatin1Char(' ')), QString::fromLatin1(c.numbers));
    }
}

// One missing required field makes the whole message unreadable, however deep it lies: Timezone
// sits two levels down, inside Tradetime inside StaticData, and its absence still fails the reply.
TEST(QuoteSchema, RequiredFieldsDecideWhetherARowReads)
{
    // The failing static rows are made by cutting one field out of this complete row, so they
    // differ from the readable one in that field alone. The text to cut must match exactly;
    // otherwise remove changes nothing and the row still reads.
    const char* const staticRow = "ExchangeID: \"HKEX\" ExchangeName: \"香港交易所\" InstrumentID: \"00700\" "
                                  "InstrumentName: \"腾讯控股\" Tradetime { Timezone: 8 Duration: 150 Duration: -180 }";
    const struct
    {
        const char* name;
        const char* type;
        QString text;
        bool reads;
    } cases[] = {
        {"complete static row", "quote.ResponseStatic", QStringLiteral("StaticData { %1 }").arg(staticRow), true},
        {"static row without InstrumentName", "quote.ResponseStatic",
         QStringLiteral("StaticData { %1 }").arg(QString(staticRow).remove("InstrumentName: \"腾讯控股\"")), false},
        {"trade time without Timezone", "quote.ResponseStatic",
         QStringLiteral("StaticData { %1 }").arg(QString(staticRow).remove("Timezone: 8")), false},
        {"status row without StatusType", "quote.ResponseInstStatus", "InstStatusData { } Result: ErrServiceOK",
         false},
        {"indicator row without Id", "quote.ResponseKlineIndicat", "IndicatData { Indicattype: Marovel }", false},
        {"indicator request without type", "quote.RequestKlineIndicat", "Market: \"HKEX\"", false},
        {"dyna rows, which have no required fields", "quote.ResponseDyna", "DynaData { } DynaData { LastPrice: 1 }", true},
        {"client information reply without fields", "vexaproto.ClientInfoSetRsp", "", true},
    };

    ProtocRunner protoc;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The package prefix selects the schema file, and everything outside "quote." goes to
        // clientinfo.proto. A case from a third file needs its own branch.
        const QString file = QString::fromLatin1(c.type).startsWith("quote.") ? "quote/service.proto"
                                                                              : "clientinfo.proto";
        // protoc encodes rows that lack required fields too, only warning about them.
        const auto bytes = protoc.encode(c.type, c.text, file);
        // Encoding has to succeed first, so that a false result below can only come from the
        // parse. The empty text of the last case sets no fields, and the message still reads.
        ASSERT_TRUE(bytes) << protoc.lastError().toStdString();
        auto message = newMessage(c.type);
        ASSERT_TRUE(message);
        // ParseFromArray returns false when a required field is missing even though the bytes
        // themselves are well formed.
        EXPECT_EQ(message->ParseFromArray(bytes->constData(), bytes->size()), c.reads);
    }
}

TEST(QuoteSchema, RepeatedListsAreIndependentAndDefaultsAreDeclared)
{
    ProtocRunner protoc;
    // The lists have different lengths, 2 and 3, so a count taken from the wrong one shows up.
    const auto bytes = protoc.encode(
        "quote.ResponseInstrumentList",
        "InstrumentData: \"00700\" InstrumentData: \"00005\" HotinstruData { InstrumentId: \"09988\" } "
        "HotinstruData { } HotinstruData { }",
        "quote/service.proto");
    ASSERT_TRUE(bytes);
    quote::ResponseInstrumentList list;
    ASSERT_TRUE(list.ParseFromArray(bytes->constData(), bytes->size()));
    EXPECT_EQ(list.instrumentdata_size(), 2);
    // An element without fields still counts: two of these three are empty.
    EXPECT_EQ(list.hotinstrudata_size(), 3);
    EXPECT_EQ(list.hotinstrudata(0).instrumentid(), "09988");

    // Prices and volumes are separate repeated fields, so 2 prices and 3 volumes come back as
    // such, neither padded nor cut to match.
    quote::Dyna dyna;
    ASSERT_TRUE(google::protobuf::TextFormat::ParseFromString("BuyPrice: 1 BuyPrice: 2 BuyVolume: 3 BuyVolume: 4 "
                                                              "BuyVolume: 5",
                                                              &dyna));
    // Parsing into a second object makes the counts depend on the bytes rather than on what the
    // first one holds.
    quote::Dyna read;
    ASSERT_TRUE(read.ParseFromString(dyna.SerializeAsString()));
    EXPECT_EQ(read.buyprice_size(), 2);
    EXPECT_EQ(read.buyvolume_size(), 3);

    // Absent fields read as their declared defaults.
    EXPECT_EQ(quote::ResponseDyna().sub(), quote::SubNone);
    // The default of sub differs per message: it is SubNone on a dyna reply but SubOn here, so an
    // absent field cannot be read the same way for all replies.
    EXPECT_EQ(quote::ResponseInstrumentList().sub(), quote::SubOn);
    EXPECT_EQ(quote::RequestInstrumentList2().sub(), quote::SubOn);
    EXPECT_EQ(quote::RequestKline().frequency(), quote::FreqDefault);
    EXPECT_EQ(quote::ResponseDyna().result(), quote::ErrServiceOK);
    EXPECT_TRUE(vexaproto::TradeReqBaseConfigSet_ReqBaseConfigSet().isautobrackets());
    // An absent remark reads as "-1", not as an empty string.
    EXPECT_EQ(vexaproto::TradeRspActiveContractCodeGet_RspActiveContractCodeGet().remark(), "-1");
    EXPECT_EQ(vexaproto::RspConfigHead().hrspcode(), vexaproto::SUCCESS);
}
