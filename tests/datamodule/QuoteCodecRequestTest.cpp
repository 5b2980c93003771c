// Every request the quote codec serializes, read back by protoc: the frame, the head's ids and
// the request message with each argument in its own field.
#include "HistoryTestSupport.h"
#include "ProtocRunner.h"
#include "QuoteFrameTestUtil.h"
#include "VornQtDataModuleMarket.h"

#include <QtEndian>

#include <google/protobuf/unknown_field_set.h>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace Tavrel::DataModule::Quote;
using QuoteFrameTestUtil::bytesOf;

namespace {

// Checks the quote codec from the outside: a call produces a buffer, the buffer's bytes are split
// into a four-byte length prefix and an envelope, and the envelope is decoded apart from the
// codec. The parameterized test runs one table row at a time and decodes twice, first the envelope
// and then the request message carried inside it as raw bytes. Two further tests pin the
// heartbeat's exact bytes and the choice of request id. The constant here marks an int64 argument
// as not given, which differs from 0: in MinPostMarket a begin time of 0 is written, while the end
// time is left out.
constexpr int64_t N = VexaDataModuleQuoteInt64NotGiven;

// One row of the table: a call with fixed arguments, and what must come back from it.
struct RequestCase
{
    const char* name;
    // Takes the codec as a parameter, so a row holds no codec and each test run can hand in a
    // fresh one.
    std::function<VornQtDataModuleMarket::Buffer(VornQtDataModuleMarket&)> serialize;
    int32_t msgID;
    // The enum name protoc prints for msgID. Checking both ties the number in the buffer to the
    // schema's name, such as 1025 to Msg_Quotation_ReqDyna.
    const char* msgName;
    const char* bodyType;
    const char* body; // protoc --decode of the request message
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RequestCase. Without it a failing case would be printed as a dump of the struct's bytes.
void PrintTo(const RequestCase& c, std::ostream* os)
{
    *os << c.name;
}

// Arguments of one kind get distinct values, so that two swapped arguments cannot pass.
const RequestCase kRequestCases[] = {
    {"Dyna", [](auto& m) { return m.SerializeQuoteRequestDyna("HK", "00700", DynaReqRegular, SubOn, OnceIn3Second); },
     1025, "Msg_Quotation_ReqDyna", "quote.RequestDyna",
     "Market: \"HK\"\nInstrument: \"00700\"\nSub: SubOn\nFrequency: OnceIn3Second\n"},
    {"DynaPreMarket", [](auto& m) { return m.SerializeQuoteRequestDyna("US", "AAPL", DynaReqPreMarket, SubOff, FreqDefault); },
     1049, "Msg_Quotation_ReqDynaPre", "quote.RequestDyna",
     "Market: \"US\"\nInstrument: \"AAPL\"\nSub: SubOff\nFrequency: FreqDefault\n"},
    {"DynaPostMarket", [](auto& m) {
         // The NotGiven values leave Sub and Frequency out of the message altogether, unlike
         // FreqDefault in the row above, which is a real value and is written.
         return m.SerializeQuoteRequestDyna("US", "AAPL", DynaReqPostMarket, SubTypeNotGiven, FrequencyNotGiven); },
     1051, "Msg_Quotation_ReqDynaPost", "quote.RequestDyna", "Market: \"US\"\nInstrument: \"AAPL\"\n"},
    {"KLine", [](auto& m) { return m.SerializeQuoteRequestKLine("SH", "600000", Week, 1514764800, 1514851200, -300, SubNone, OnceIn5Second); },
     1027, "Msg_Quotation_ReqKline", "quote.RequestKline",
     "Market: \"SH\"\nInstrument: \"600000\"\nSub: SubNone\nPeriod: Week\nBegintime: 1514764800\n"
     "Endtime: 1514851200\nLimits: -300\nFrequency: OnceIn5Second\n"},
    {"Min", [](auto& m) { return m.SerializeQuoteRequestMin("HK", "00005", MinReqRegular, 1000, 2000, 240, SubOn, OnceIn10Second); },
     1029, "Msg_Quotation_ReqMin", "quote.RequestMin",
     "Market: \"HK\"\nInstrument: \"00005\"\nSub: SubOn\nBegintime: 1000\nEndtime: 2000\nLimits: 240\n"
     "Frequency: OnceIn10Second\n"},
    {"MinPreMarket", [](auto& m) { return m.SerializeQuoteRequestMin("US", "TSLA", MinReqPreMarket, N, N, N, SubOn, FreqDefault); },
     1053, "Msg_Quotation_ReqMinPre", "quote.RequestMin",
     "Market: \"US\"\nInstrument: \"TSLA\"\nSub: SubOn\nFrequency: FreqDefault\n"},
    {"MinPostMarket", [](auto& m) { return m.SerializeQuoteRequestMin("US", "TSLA", MinReqPostMarket, 0, N, -1, SubOff, FrequencyNotGiven); },
     1055, "Msg_Quotation_ReqMinPost", "quote.RequestMin",
     "Market: \"US\"\nInstrument: \"TSLA\"\nSub: SubOff\nBegintime: 0\nLimits: -1\n"},
    {"Tick", [](auto& m) { return m.SerializeQuoteRequestTick("HK", "00700", 100, 200, 50, SubNone, OnceIn1Second); },
     1031, "Msg_Quotation_ReqTick", "quote.RequestTick",
     "Market: \"HK\"\nInstrument: \"00700\"\nSub: SubNone\nStartID: 100\nEndID: 200\nLimits: 50\n"
     "Frequency: OnceIn1Second\n"},
    {"Statistics", [](auto& m) { return m.SerializeQuoteRequestStatistics("SZ", "000858", SubOn); },
     1033, "Msg_Quotation_ReqStatistics", "quote.RequestStatistics",
     "Market: \"SZ\"\nInstrument: \"000858\"\nSub: SubOn\n"},
    {"MMP", [](auto& m) { return m.SerializeQuoteRequestMMP("HK", "00700", SubOn, OnceIn60Second); },
     1035, "Msg_Quotation_ReqMMP", "quote.RequestMmp",
     "Market: \"HK\"\nInstrument: \"00700\"\nSub: SubOn\nFrequency: OnceIn60Second\n"},
    {"Static", [](auto& m) { return m.SerializeQuoteRequestStatic("HK", "00700", SubNone); },
     1037, "Msg_Quotation_ReqStatic", "quote.RequestStatic",
     "Market: \"HK\"\nInstrument: \"00700\"\nSub: SubNone\n"},
    {"InstrumentList", [](auto& m) { return m.SerializeQuoteRequestInstrumentList("HK", "BK1001", 1700000000, 0, 49, "ChangeRate", -1, SubOn); },
     1039, "Msg_Quotation_ReqInstrumentList", "quote.RequestInstrumentList",
     "Market: \"HK\"\nIndustry: \"BK1001\"\nSub: SubOn\nLastUpdateTime: 1700000000\nStartID: 0\nEndID: 49\n"
     "SortField: \"ChangeRate\"\nOrderBy: -1\n"},
    {"InstrumentListNothingGiven", [](auto& m) { return m.SerializeQuoteRequestInstrumentList("", "", N, N, N, "", N, SubTypeNotGiven); },
     1039, "Msg_Quotation_ReqInstrumentList", "quote.RequestInstrumentList", ""},
    {"InstStatus", [](auto& m) { return m.SerializeQuoteRequestInstStatus("US", "BABA", SubOff); },
     1041, "Msg_Quotation_ReqInstrumentStatus", "quote.RequestInstStatus",
     "Market: \"US\"\nInstrument: \"BABA\"\nSub: SubOff\n"},
    {"KLineIndicat", [](auto& m) { return m.SerializeQuoteRequestKLineIndicat("HK", "00700", Min5, Quorbin, 10, 20, 30, SubOn); },
     1043, "Msg_Quotation_ReqKlineIndicat", "quote.RequestKlineIndicat",
     "IndicatType: Quorbin\nMarket: \"HK\"\nInstrument: \"00700\"\nSub: SubOn\nPeriod: Min5\nBegintime: 10\n"
     "Endtime: 20\nLimits: 30\n"},
    {"Level2", [](auto& m) { return m.SerializeQuoteRequestLevel2("US", "MSFT", SubOn, OnceIn2Second); },
     1045, "Msg_Quotation_ReqLevel2", "quote.RequestLevel2",
     "Market: \"US\"\nInstrument: \"MSFT\"\nSub: SubOn\nFrequency: OnceIn2Second\n"},
    {"BrokerRow", [](auto& m) { return m.SerializeQuoteRequestBrokerRow("HK", "00388", SubOff, OnceIn30Second); },
     1047, "Msg_Quotation_ReqBrokerRow", "quote.RequestBrokerRow",
     "Market: \"HK\"\nInstrument: \"00388\"\nSub: SubOff\nFrequency: OnceIn30Second\n"},
};

// MsgData of an envelope, read without our schema; nullopt when the body carries none.
std::optional<QByteArray> MsgDataOf(const QByteArray& envelope)
{
    // An UnknownFieldSet keeps fields by number and wire type, so the nested bytes can be taken
    // out as they are, with no need to undo the escapes of protoc's text output.
    google::protobuf::UnknownFieldSet top;
    if (!top.ParseFromArray(envelope.constData(), envelope.size()))
        return std::nullopt;
    for (int i = 0; i < top.field_count(); ++i) {
        // Field 2 of the envelope is the body; the head, field 1, is passed over.
        if (top.field(i).number() != 2 || top.field(i).type() != google::protobuf::UnknownField::TYPE_LENGTH_DELIMITED)
            continue;
        google::protobuf::UnknownFieldSet body;
        const std::string& bytes = top.field(i).length_delimited();
        if (!body.ParseFromArray(bytes.data(), int(bytes.size())))
            return std::nullopt;
        for (int j = 0; j < body.field_count(); ++j) {
            if (body.field(j).number() == 1)
                return QByteArray::fromStdString(body.field(j).length_delimited());
        }
    }
    // Reached when there is no body or the body is empty, as in the heartbeat, whose envelope ends
    // with 12 00.
    return std::nullopt;
}

class QuoteCodecRequestTest : public testing::TestWithParam<RequestCase>
{
};

TEST_P(QuoteCodecRequestTest, ProtocReadsBackEveryArgument)
{
    const RequestCase& c = GetParam();
    VornQtDataModuleMarket codec;
    const VornQtDataModuleMarket::Buffer buffer = c.serialize(codec);
    // The fatal checks come first because the lines below dereference the buffer and read a
    // four-byte prefix from it.
    ASSERT_TRUE(buffer);
    ASSERT_GT(buffer->length, 4u);
    EXPECT_EQ(buffer->msgID, c.msgID);
    // Ids drawn from the codec's counter lie above 10000, clear of the heartbeat's fixed id 2.
    EXPECT_GT(buffer->reqID, 10000u);
    EXPECT_FALSE(buffer->isHttpBody);
    EXPECT_TRUE(buffer->url.empty());

    const QByteArray frame = bytesOf(*buffer);
    // The prefix is big-endian and does not count itself: a 12-byte frame announces 8.
    EXPECT_EQ(qFromBigEndian<quint32>(frame.constData()), quint32(frame.size() - 4));
    const QByteArray envelope = frame.mid(4);

    KestTest::ProtocRunner protoc;
    const auto envelopeText = protoc.decode(QStringLiteral("vexaproto.BaseMsg"), envelope, QStringLiteral("base.proto"));
    ASSERT_TRUE(envelopeText) << protoc.lastError().toStdString();
    // Only the start is compared, since the text of the body's content follows. The id is taken
    // from the buffer, so the test does not depend on where the counter stands.
    EXPECT_TRUE(envelopeText->startsWith(
        QStringLiteral("Head {\n  ReqID: %1\n  MsgID: %2\n}\nBody {\n").arg(buffer->reqID).arg(QLatin1String(c.msgName))))
        << envelopeText->toStdString();

    // Missing message data is treated as empty, which can match only the row that expects no
    // fields.
    const QByteArray msgData = MsgDataOf(envelope).value_or(QByteArray());
    const auto body = protoc.decode(QString::fromLatin1(c.bodyType), msgData, QStringLiteral("quote/service.proto"));
    ASSERT_TRUE(body) << protoc.lastError().toStdString();
    // The whole text must match, so an extra field fails just as a missing one does. Rows list
    // fields in protoc's output order, not in argument order.
    EXPECT_EQ(body->toStdString(), c.body);
}

// The row name becomes the test's suffix, so names must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, QuoteCodecRequestTest, testing::ValuesIn(kRequestCases),
                         [](const testing::TestParamInfo<RequestCase>& info) { return std::string(info.param.name); });

TEST(QuoteCodecRequest, HeartbeatIsTheFixedFrame)
{
    VornQtDataModuleMarket codec;
    const VornQtDataModuleMarket::Buffer buffer = codec.SerializeQuoteRequestHeartbeat();
    // The prefix 8 is followed by the head, 0a 04, holding 08 02 (field 1, id 2) and 48 09 (field
    // 9, message id 9), then by 12 00, an empty body.
    EXPECT_EQ(bytesOf(*buffer).toHex(' ').toStdString(), "00 00 00 08 0a 04 08 02 48 09 12 00");
    EXPECT_EQ(buffer->length, 12u);
    EXPECT_EQ(buffer->reqID, 2u);
    EXPECT_EQ(buffer->msgID, 9);
    EXPECT_FALSE(buffer->isHttpBody);
}

TEST(QuoteCodecRequest, ParticularModeCarriesTheCallersId)
{
    struct
    {
        const char* name;
        bool mode;
        bool setID;
        bool counterID; // the id comes from the quote counter
        // Compared only when counterID is false; the last row's 0 is not read.
        uint64_t reqID;
        int debugLinesPerRequest;
    } const cases[] = {
        {"particular id set", true, true, false, 77, 0},
        {"particular id not set", true, false, false, 0, 1},
        {"id set but mode off", false, true, true, 0, 0},
    };
    for (const auto& c : cases) {
        VornQtDataModuleMarket codec(c.mode);
        if (c.setID)
            codec.SetParticularReqID(77);
        // The getter reports the stored id whatever the mode: 77 in the last row too, although
        // requests there do not use it.
        EXPECT_EQ(codec.GetParticularReqID(), c.setID ? 77u : 0u) << c.name;
        std::vector<VornQtDataModuleMarket::Buffer> buffers;
        QStringList debugLines;
        {
            // The recorder lives just for this block, so the protoc runs below add nothing to the
            // count.
            const KestTest::LogRecorder lines;
            buffers.push_back(codec.SerializeQuoteRequestDyna("HK", "00700", DynaReqRegular, SubOn, FreqDefault));
            buffers.push_back(codec.SerializeQuoteRequestKLineIndicat("HK", "00700", Day, Marovel, N, N, N, SubOn));
            buffers.push_back(codec.SerializeQuoteRequestHeartbeat());
            debugLines = lines.Messages(QtDebugMsg);
        }
        // With the mode on and no id set, each of the three requests logs once, heartbeat
        // included, giving 3 lines; the other rows expect 0.
        EXPECT_EQ(debugLines.size(), c.debugLinesPerRequest * int(buffers.size())) << c.name;
        if (c.debugLinesPerRequest) {
            EXPECT_EQ(debugLines.last().toStdString(), "!!!!!Please call SetParticularReqID to set a >0 value");
        }
        for (const auto& buffer : buffers) {
            const QByteArray envelope = bytesOf(*buffer).mid(4);
            KestTest::ProtocRunner protoc;
            // Raw decoding prints field numbers instead of names and needs no schema.
            const auto raw = protoc.decodeRaw(envelope);
            ASSERT_TRUE(raw) << protoc.lastError().toStdString();
            // The head holds the id the buffer reports, and only the id and the message id.
            EXPECT_TRUE(raw->startsWith(QStringLiteral("1 {\n  1: %1\n  9: %2\n}\n").arg(buffer->reqID).arg(buffer->msgID)))
                << c.name << ": " << raw->toStdString();
            // The heartbeat is exempt because it keeps its own small id when the mode is off.
            if (c.counterID && buffer->msgID != 9) {
                EXPECT_GT(buffer->reqID, 10000u) << c.name;
            } else if (!c.counterID) {
                // In particular mode the heartbeat is held to this as well: it carries 77, or 0
                // when no id was set, in place of its usual 2.
                EXPECT_EQ(buffer->reqID, c.reqID) << c.name;
            }
        }
    }
}

} // namespace
