// Request and reply envelopes checked against protoc, the independent encoder and
// decoder of the schema.
#include "QuoteFrameTestUtil.h"

#include "ProtocRunner.h"
#include "VexaDataModuleCommonEnvelope.h"
#include "VexaDataModuleCommonReqIDGenerator.h"
#include "VornQtDataModuleDataBuffer.h"

#include <google/protobuf/text_format.h>

#include <gtest/gtest.h>

using namespace Tavrel::DataModule::Common;
using namespace QuoteFrameTestUtil;
using KestTest::ProtocRunner;

namespace {

// The envelope is always encoded and decoded against base.proto, while content messages need
// quote/service.proto. Content therefore goes through protoc in a run of its own and enters the
// envelope as plain bytes.
const QString kBaseMsg = QStringLiteral("vexaproto.BaseMsg");
const QString kBaseProto = QStringLiteral("base.proto");
const QString kServiceProto = QStringLiteral("quote/service.proto");

// Prints in the default multi-line text format, the same form protoc --decode writes, so the tests
// can compare the two as whole strings. Unset fields are not printed, which makes a wrongly
// present or absent field show up as a difference.
QString textOf(const google::protobuf::Message& message)
{
    std::string text;
    google::protobuf::TextFormat::PrintToString(message, &text);
    return QString::fromStdString(text);
}

// One request to encode. A null contentType and an empty contentText are different cases: the
// first gives a body without MsgData, the second a body whose MsgData is present with zero bytes.
struct RequestCase
{
    const char* name;
    vexaproto::EnumMsgID msgId;
    const char* contentType; // null: a request without a content message
    // Text format of contentType. It is read only when contentType is set, so both are null
    // together.
    const char* contentText;
};

} // namespace

// Pins the smallest request down to its bytes, once against protoc and once against a literal, so
// that a mistake shared by the encoder and the schema files would still show.
TEST(QuoteEnvelope, HeartbeatFrameIsByteIdenticalToProtocEncoding)
{
    ProtocRunner protoc;
    // The empty Body has to be written out. A present but empty submessage takes two bytes, 12 00,
    // and without it the envelope would be 6 bytes long instead of 8.
    const auto envelope = protoc.encode(kBaseMsg, "Head { ReqID: 2 MsgID: Msg_Heartbeat } Body { }", kBaseProto);
    ASSERT_TRUE(envelope) << protoc.lastError().toStdString();

    // Heartbeats have the fixed id 2 and do not draw from the quote counter, so the bytes below
    // hold whatever ran earlier in the process.
    const uint64_t reqId = VexaDataModuleCommonReqIDGenerator::GetInstance().Generate(vexaproto::Msg_Heartbeat);
    const auto buffer = VexaDataModuleCommonEnvelope::EncodeRequest(reqId, vexaproto::Msg_Heartbeat);

    EXPECT_EQ(bytesOf(*buffer), withLength(*envelope));
    // 00 00 00 08 is the length of the envelope. 0a 04 opens the head (field 1, 4 bytes), 08 02 is
    // ReqID 2, 48 09 is field 9 with the value 9, and 12 00 is the empty body (field 2).
    EXPECT_EQ(bytesOf(*buffer).toHex(' '), QByteArray("00 00 00 08 0a 04 08 02 48 09 12 00"));
    // The length counts the prefix too: 4 + 8 = 12.
    EXPECT_EQ(buffer->length, 12u);
    EXPECT_EQ(buffer->reqID, 2u);
    EXPECT_EQ(buffer->msgID, 9);
    // The fields that the encoder has no value for must keep their neutral state in a framed
    // request.
    EXPECT_FALSE(buffer->isHttpBody);
    EXPECT_TRUE(buffer->url.empty());
    EXPECT_TRUE(buffer->reserved.empty());
}

// For each row the content is encoded by protoc, wrapped in an envelope by protoc and compared
// with the frame from EncodeRequest. The frame is then decoded again by Decode and by protoc, so
// an error made the same way in encoding and decoding cannot cancel itself out.
TEST(QuoteEnvelope, EveryRequestKindMatchesProtocAndRoundTrips)
{
    // The rows for dyna and min appear again with pre-market and post-market ids: the content type
    // is the same and only MsgID tells them apart. The last two rows separate empty content from
    // no content.
    const RequestCase cases[] = {
        {"dyna", vexaproto::Msg_Quotation_ReqDyna, "quote.RequestDyna",
         R"(Market: "HKEX" Instrument: "00700" Sub: SubOn Frequency: FreqDefault)"},
        {"kline", vexaproto::Msg_Quotation_ReqKline, "quote.RequestKline",
         R"(Market: "HKEX" Instrument: "00700" Period: Day Begintime: 1700000000 Endtime: 1700086400 Limits: -100)"},
        {"min", vexaproto::Msg_Quotation_ReqMin, "quote.RequestMin",
         R"(Market: "NASDAQ" Instrument: "AAPL" Sub: SubOn Limits: 240 Frequency: OnceIn3Second)"},
        {"tick", vexaproto::Msg_Quotation_ReqTick, "quote.RequestTick",
         R"(Market: "HKEX" Instrument: "00005" StartID: 0 EndID: -1 Limits: 50)"},
        {"statistics", vexaproto::Msg_Quotation_ReqStatistics, "quote.RequestStatistics",
         R"(Market: "SH" Instrument: "600000" Sub: SubOn)"},
        {"mmp", vexaproto::Msg_Quotation_ReqMMP, "quote.RequestMmp",
         R"(Market: "HKEX" Instrument: "00700" Sub: SubOff Frequency: OnceIn1Second)"},
        {"static", vexaproto::Msg_Quotation_ReqStatic, "quote.RequestStatic",
         R"(Market: "HKEX" Instrument: "00700")"},
        {"instrument list", vexaproto::Msg_Quotation_ReqInstrumentList, "quote.RequestInstrumentList",
         R"(Market: "HKEX" LastUpdateTime: 0 StartID: 0 EndID: 500 SortField: "code" OrderBy: 1)"},
        {"instrument status", vexaproto::Msg_Quotation_ReqInstrumentStatus, "quote.RequestInstStatus",
         R"(Market: "HKEX" Instrument: "00700" Sub: SubOn)"},
        {"kline indicator", vexaproto::Msg_Quotation_ReqKlineIndicat, "quote.RequestKlineIndicat",
         R"(IndicatType: Marovel Market: "HKEX" Instrument: "00700" Period: Min5 Limits: 100)"},
        {"level2", vexaproto::Msg_Quotation_ReqLevel2, "quote.RequestLevel2",
         R"(Market: "NASDAQ" Instrument: "TSLA" Sub: SubOn)"},
        {"broker row", vexaproto::Msg_Quotation_ReqBrokerRow, "quote.RequestBrokerRow",
         R"(Market: "HKEX" Instrument: "00700" Sub: SubOn Frequency: OnceIn2Second)"},
        {"pre-market dyna", vexaproto::Msg_Quotation_ReqDynaPre, "quote.RequestDyna",
         R"(Market: "NASDAQ" Instrument: "AAPL" Sub: SubOn)"},
        {"post-market dyna", vexaproto::Msg_Quotation_ReqDynaPost, "quote.RequestDyna",
         R"(Market: "NASDAQ" Instrument: "AAPL" Sub: SubOff)"},
        {"pre-market min", vexaproto::Msg_Quotation_ReqMinPre, "quote.RequestMin",
         R"(Market: "NASDAQ" Instrument: "AAPL")"},
        {"post-market min", vexaproto::Msg_Quotation_ReqMinPost, "quote.RequestMin",
         R"(Market: "NASDAQ" Instrument: "AAPL" Sub: SubOn Begintime: 1700000000)"},
        {"content that encodes to nothing", vexaproto::Msg_Quotation_ReqDyna, "quote.RequestDyna", ""},
        {"heartbeat", vexaproto::Msg_Heartbeat, nullptr, nullptr},
    };

    ProtocRunner protoc;
    auto& ids = VexaDataModuleCommonReqIDGenerator::GetInstance();
    for (const RequestCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Stays without a value for a request that has no content. An empty QByteArray could not
        // express that, because it is also the result of encoding an empty message.
        std::optional<QByteArray> content;
        if (c.contentType) {
            content = protoc.encode(c.contentType, c.contentText, kServiceProto);
            ASSERT_TRUE(content) << protoc.lastError().toStdString();
        }
        // The generator is one instance for the process, so a quote id depends on the requests
        // made before. The drawn id is put into the expected text instead of a fixed number.
        const uint64_t reqId = ids.Generate(c.msgId);
        // The text format names enumeration values, so the id is turned into its schema name, such
        // as Msg_Heartbeat for 9.
        const QString name = QString::fromStdString(vexaproto::EnumMsgID_Name(c.msgId));
        // The content is escaped byte by byte, so zero bytes, quotes and bytes that are not UTF-8
        // survive the text format. Empty content becomes MsgData: "", which still sets the field.
        const QString body = content ? QStringLiteral("Body { MsgData: %1 }").arg(textLiteral(*content))
                                     : QStringLiteral("Body { }");
        const auto expected = protoc.encode(
            kBaseMsg, QStringLiteral("Head { ReqID: %1 MsgID: %2 } %3").arg(reqId).arg(name, body), kBaseProto);
        ASSERT_TRUE(expected) << protoc.lastError().toStdString();

        // The view carries an explicit size because encoded content may hold zero bytes. It points
        // into content, which therefore has to outlive the call.
        const auto buffer = VexaDataModuleCommonEnvelope::EncodeRequest(
            reqId, c.msgId,
            content ? std::optional<std::string_view>(std::string_view(content->constData(), content->size()))
                    : std::nullopt);
        const QByteArray frame = bytesOf(*buffer);
        EXPECT_EQ(frame, withLength(*expected));
        EXPECT_EQ(buffer->reqID, reqId);
        EXPECT_EQ(buffer->msgID, int32_t(c.msgId));

        // The head carries exactly ReqID and MsgID; the body follows it.
        const auto raw = protoc.decodeRaw(frame.mid(4));
        ASSERT_TRUE(raw);
        // For the heartbeat the dump starts with head field 1 as 2 and field 9 as 9, then the
        // closing brace. The pattern stops at the body's number 2, since what follows it depends
        // on the content.
        EXPECT_TRUE(raw->startsWith(QStringLiteral("1 {\n  1: %1\n  9: %2\n}\n2").arg(reqId).arg(int(c.msgId))))
            << raw->toStdString();
        // A third number here would mean that the encoder wrote something beside head and body.
        EXPECT_EQ(topLevelNumbers(*raw), QStringList({"1", "2"}));

        // Decode takes the whole frame with its prefix, unlike the protoc calls around it.
        const auto decoded = VexaDataModuleCommonEnvelope::Decode(frame.constData(), size_t(frame.size()));
        ASSERT_TRUE(decoded.ok()) << decoded.error;
        const auto protocText = protoc.decode(kBaseMsg, frame.mid(4), kBaseProto);
        ASSERT_TRUE(protocText);
        EXPECT_EQ(textOf(decoded.message), *protocText);
        // Presence is checked apart from the bytes. The row with empty content expects true and
        // the heartbeat expects false, although msgdata() would read as empty for both.
        EXPECT_EQ(decoded.message.body().has_msgdata(), content.has_value());
        if (content) {
            EXPECT_EQ(QByteArray::fromStdString(decoded.message.body().msgdata()), *content);
        }
    }
}

// Here protoc is the sender: it builds the envelope, Decode reads it, and the result must print
// like protoc's own decoding. The content inside MsgData is not looked into.
TEST(QuoteEnvelope, ReplyEnvelopesFromProtocDecodeToTheFieldsProtocReports)
{
    ProtocRunner protoc;
    // Encoded once and shared by two rows that differ in MsgID. The rows below only need it as
    // realistic bytes within an envelope.
    const auto dynaRows = protoc.encode(QStringLiteral("quote.ResponseDyna"),
                                        "DynaData { TradingDay: 20240105 LastPrice: 321.4 BuyPrice: 321.2 "
                                        "BuyPrice: 321 BuyVolume: 100 BuyVolume: 200 BuyVolume: 300 } "
                                        "Result: ErrServiceOK Sub: SubOn",
                                        kServiceProto);
    ASSERT_TRUE(dynaRows) << protoc.lastError().toStdString();
    const QString dyna = textLiteral(*dynaRows);

    // One reply, given either as text for protoc or as ready bytes. The bytes win whenever they
    // are not empty.
    struct ReplyCase
    {
        const char* name;
        QString text;       // text format of the envelope
        QByteArray envelope; // used instead of `text` for bytes no schema text can express
        // Whether field 2 is present at all. A body without MsgData, or with an empty one, still
        // counts as true.
        bool hasBody;
    };
    // In the first hex row 0a 05 opens a head of 5 bytes, 08 05 is ReqID 5, and 48 a1 08 is field
    // 9 with 0x21 + 8 * 128 = 1057. The second hex row is the heartbeat envelope followed by 18
    // 01, which is field 3 as a varint with the value 1.
    const ReplyCase cases[] = {
        {"server heartbeat without body", "Head { ReqID: 2 MsgID: Msg_Heartbeat }", {}, false},
        {"dyna reply", "Head { ReqID: 10001 MsgID: Msg_Quotation_RspDyna } Body { MsgData: " + dyna + " }", {},
         true},
        {"pre-market dyna reply",
         "Head { ReqID: 10002 MsgID: Msg_Quotation_RspDynaPre } Body { MsgData: " + dyna + " }", {}, true},
        {"body without MsgData", "Head { ReqID: 10003 MsgID: Msg_Quotation_RspKline } Body { }", {}, true},
        {"empty MsgData", "Head { ReqID: 1 MsgID: Msg_ClientInfoSetRsp } Body { MsgData: \"\" }", {}, true},
        {"error in head",
         "Head { ReqID: 10004 MsgID: Msg_Quotation_RspMin "
         "Error { Code: 7003 Message: \"duplicate\" Source: \"quote\" } }",
         {}, false},
        {"every head field",
         "Head { ReqID: 18446744073709551615 Priority: 1 ReplyMode: 2 ReplyID: 3 Sender: \"gw\" ReplyTo: ROUTE_1 "
         "Time: 1700000000123 Token: \"t\" MsgID: Msg_Quotation_RspTick Error { Code: -1 Extensions { } } "
         "RspCompress: \"none\" Client: SRC_PCCLIENT Version: \"2.1\" "
         "Extensions { Elements { Key: \"k\" Value: \"v\" } Elements { Key: \"\" Value: \"\" } } } "
         "Body { MsgData: \"\\001\\002\" Extensions { Elements { Key: \"z\" Value: \"\\344\\270\\255\" } } }",
         {}, true},
        // Head { ReqID: 5, MsgID: 1057 }: 1057 is not a value of the enumeration.
        {"unknown message id", {}, QByteArray::fromHex("0a05080548a108"), false},
        // An unknown field in the envelope (field 3, varint 1) is kept, not rejected.
        {"unknown envelope field", {}, QByteArray::fromHex("0a040802480912001801"), true},
    };

    for (const ReplyCase& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray envelope = c.envelope;
        if (envelope.isEmpty()) {
            const auto encoded = protoc.encode(kBaseMsg, c.text, kBaseProto);
            ASSERT_TRUE(encoded) << protoc.lastError().toStdString();
            envelope = *encoded;
        }
        const QByteArray frame = withLength(envelope);
        const auto decoded = VexaDataModuleCommonEnvelope::Decode(frame.constData(), size_t(frame.size()));
        ASSERT_TRUE(decoded.ok()) << decoded.error;
        EXPECT_TRUE(decoded.error.empty());

        const auto protocText = protoc.decode(kBaseMsg, envelope, kBaseProto);
        ASSERT_TRUE(protocText) << protoc.lastError().toStdString();
        // This also covers the two hex rows: what the schema does not know must survive decoding
        // and be printed as protoc prints it.
        EXPECT_EQ(textOf(decoded.message), *protocText);

        const auto raw = protoc.decodeRaw(envelope);
        ASSERT_TRUE(raw);
        // The raw dump needs no schema, so it confirms the expectation of the row itself before
        // the decoded message is held against it. The list holds whole numbers, so "2" cannot
        // match part of another one.
        EXPECT_EQ(topLevelNumbers(*raw).contains(QStringLiteral("2")), c.hasBody) << raw->toStdString();
        EXPECT_EQ(decoded.message.has_body(), c.hasBody);
    }
}

// The first head has no MsgID at all, the second one carries a value the enumeration does not
// have. Both must read the same through the generated accessors.
TEST(QuoteEnvelope, AbsentHeadFieldsReadAsDeclaredDefaults)
{
    // Head { ReqID: 7 } and Head { ReqID: 5, MsgID: 1057 }.
    for (const QByteArray& envelope : {QByteArray::fromHex("0a020807"), QByteArray::fromHex("0a05080548a108")}) {
        const QByteArray frame = withLength(envelope);
        const auto decoded = VexaDataModuleCommonEnvelope::Decode(frame.constData(), size_t(frame.size()));
        ASSERT_TRUE(decoded.ok()) << decoded.error;
        const vexaproto::BaseHead& head = decoded.message.head();
        // The value 1057 does not count as a set field. msgid() then returns the default
        // Msg_Request, so only has_msgid() tells a missing or unknown id from a real Msg_Request.
        EXPECT_FALSE(head.has_msgid());
        EXPECT_EQ(head.msgid(), vexaproto::Msg_Request);
        // This default is not zero, so a head without Priority must not be read as priority 0.
        EXPECT_EQ(head.priority(), 8u);
        EXPECT_EQ(head.replymode(), 0u);
        EXPECT_EQ(head.replyid(), 0u);
        EXPECT_EQ(head.replyto(), vexaproto::DEFAULT);
        EXPECT_EQ(head.time(), 0);
        EXPECT_EQ(head.client(), vexaproto::SRC_IOS);
        // Reading through an absent submessage is allowed: the accessor returns its default
        // instance, and the code in it reads as 0.
        EXPECT_EQ(head.error().code(), 0);
        EXPECT_TRUE(head.error().message().empty());
        EXPECT_FALSE(decoded.message.has_body());
    }
}
