#include "VexaDataModuleCommonReqIDGenerator.h"
#include "VexaDataModuleOtherRequestBase.h"
#include "VexaDataModuleQuoteRequestKinds.h"
#include "utils/VexaDataModuleByteBuffer.h"

#include "ProtocRunner.h"

#include <google/protobuf/unknown_field_set.h>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace Tavrel::DataModule;
using namespace Tavrel::DataModule::Quote;
using Common::VexaDataModuleCommonRequestBase;
using Common::VexaDataModuleCommonReqIDGenerator;

namespace {

constexpr int64_t N = VexaDataModuleQuoteInt64NotGiven;

// The envelope cut apart with protobuf's schema-less parser, so nothing of our schema is involved.
struct EnvelopeParts
{
    std::vector<int> fields;
    QByteArray head;
    std::optional<QByteArray> body;
    std::optional<QByteArray> msgData;
};

std::optional<QByteArray> LengthDelimited(const google::protobuf::UnknownFieldSet& set, int number)
{
    for (int i = 0; i < set.field_count(); ++i) {
        const google::protobuf::UnknownField& field = set.field(i);
        if (field.number() == number && field.type() == google::protobuf::UnknownField::TYPE_LENGTH_DELIMITED)
            return QByteArray::fromStdString(field.length_delimited());
    }
    return std::nullopt;
}

std::optional<EnvelopeParts> Split(const Utils::VexaDataModuleByteBuffer* envelope)
{
    if (!envelope || !envelope->GetData())
        return std::nullopt;
    google::protobuf::UnknownFieldSet top;
    if (!top.ParseFromArray(envelope->GetData(), envelope->GetLength()))
        return std::nullopt;
    EnvelopeParts parts;
    for (int i = 0; i < top.field_count(); ++i)
        parts.fields.push_back(top.field(i).number());
    parts.head = LengthDelimited(top, 1).value_or(QByteArray());
    parts.body = LengthDelimited(top, 2);
    if (parts.body) {
        google::protobuf::UnknownFieldSet body;
        if (!body.ParseFromArray(parts.body->constData(), parts.body->size()))
            return std::nullopt;
        parts.msgData = LengthDelimited(body, 1);
    }
    return parts;
}

using RequestPtr = std::unique_ptr<VexaDataModuleCommonRequestBase>;

std::unique_ptr<VexaDataModuleQuoteInstrumentParam> Inst(std::string market, std::string instrument, int32_t sub)
{
    auto p = std::make_unique<VexaDataModuleQuoteInstrumentParam>();
    p->market = std::move(market);
    p->instrument = std::move(instrument);
    p->subType = sub;
    return p;
}

std::unique_ptr<VexaDataModuleQuoteFrequencyParam> Freq(std::string market, std::string instrument, int32_t sub,
                                                        int32_t frequency)
{
    auto p = std::make_unique<VexaDataModuleQuoteFrequencyParam>();
    p->market = std::move(market);
    p->instrument = std::move(instrument);
    p->subType = sub;
    p->frequency = frequency;
    return p;
}

std::unique_ptr<VexaDataModuleQuoteRangeParam> Range(std::string market, std::string instrument, int32_t sub,
                                                     int32_t frequency, int64_t begin, int64_t end, int64_t limits)
{
    auto p = std::make_unique<VexaDataModuleQuoteRangeParam>();
    p->market = std::move(market);
    p->instrument = std::move(instrument);
    p->subType = sub;
    p->frequency = frequency;
    p->rangeBegin = begin;
    p->rangeEnd = end;
    p->limits = limits;
    return p;
}

std::unique_ptr<VexaDataModuleQuoteKLineParam> KLine(std::string market, std::string instrument, int32_t sub,
                                                     int32_t option, int32_t period, int64_t begin, int64_t end,
                                                     int64_t limits)
{
    auto p = std::make_unique<VexaDataModuleQuoteKLineParam>();
    p->market = std::move(market);
    p->instrument = std::move(instrument);
    p->subType = sub;
    p->option = option;
    p->period = period;
    p->beginTime = begin;
    p->endTime = end;
    p->limits = limits;
    return p;
}

std::unique_ptr<VexaDataModuleQuoteInstrumentListParam> List(std::string market, int32_t sub, std::string industry,
                                                             int64_t lastUpdate, int64_t startID, int64_t endID,
                                                             std::string sortField, int64_t orderBy)
{
    auto p = std::make_unique<VexaDataModuleQuoteInstrumentListParam>();
    p->market = std::move(market);
    p->subType = sub;
    p->industry = std::move(industry);
    p->lastUpdateTime = lastUpdate;
    p->startID = startID;
    p->endID = endID;
    p->sortField = std::move(sortField);
    p->orderBy = orderBy;
    return p;
}

struct RequestCase
{
    const char* name;
    std::function<RequestPtr()> make;
    int32_t msgID;
    const char* body; // protoc --decode_raw of the content message
};

void PrintTo(const RequestCase& c, std::ostream* os)
{
    *os << c.name;
}

// protoc --decode_raw shows a length-delimited field as a nested message whenever its bytes happen
// to parse as one ("HK" does), so the table uses market codes that do not.
const RequestCase kRequestCases[] = {
    // Snapshot: the request type picks the message id; frequency 0 is sent, -1 is not.
    {"DynaGiven", [] { return std::make_unique<VexaDataModuleQuoteRequestDyna>(Freq("HKEX", "00700", SubOn, OnceIn3Second), DynaReqRegular); },
     1025, "1: \"HKEX\"\n2: \"00700\"\n3: 2\n4: 3\n"},
    {"DynaDefaultFrequency", [] { return std::make_unique<VexaDataModuleQuoteRequestDyna>(Freq("HKEX", "00700", SubNone, FreqDefault), DynaReqRegular); },
     1025, "1: \"HKEX\"\n2: \"00700\"\n3: 1\n4: 0\n"},
    {"DynaNotGiven", [] { return std::make_unique<VexaDataModuleQuoteRequestDyna>(Freq("", "", SubTypeNotGiven, FrequencyNotGiven), DynaReqRegular); },
     1025, ""},
    {"DynaPreMarket", [] { return std::make_unique<VexaDataModuleQuoteRequestDyna>(Freq("US", "AAPL", SubOn, FreqDefault), DynaReqPreMarket); },
     1049, "1: \"US\"\n2: \"AAPL\"\n3: 2\n4: 0\n"},
    {"DynaPostMarket", [] { return std::make_unique<VexaDataModuleQuoteRequestDyna>(Freq("US", "AAPL", SubOff, FrequencyNotGiven), DynaReqPostMarket); },
     1051, "1: \"US\"\n2: \"AAPL\"\n3: 3\n"},
    {"DynaTypeZeroIsRegular", [] { return std::make_unique<VexaDataModuleQuoteRequestDyna>(Freq("US", "", SubTypeNotGiven, FrequencyNotGiven), 0); },
     1025, "1: \"US\"\n"},
    {"DynaUnknownTypeIsRegular", [] { return std::make_unique<VexaDataModuleQuoteRequestDyna>(Freq("US", "", SubTypeNotGiven, FrequencyNotGiven), 7); },
     1025, "1: \"US\"\n"},
    // Values the schema's enumerations do not list are read as absent by the server; they stay out.
    {"DynaValuesOutsideTheSchema", [] { return std::make_unique<VexaDataModuleQuoteRequestDyna>(Freq("HKEX", "00700", 7, 4), DynaReqRegular); },
     1025, "1: \"HKEX\"\n2: \"00700\"\n"},

    {"KLineGiven", [] { return std::make_unique<VexaDataModuleQuoteRequestKLine>(KLine("SH", "600000", SubNone, OnceIn5Second, Day, 1514764800, 1514851200, 100)); },
     1027, "1: \"SH\"\n2: \"600000\"\n3: 1\n4: 10\n5: 1514764800\n6: 1514851200\n7: 100\n8: 5\n"},
    {"KLineNotGiven", [] { return std::make_unique<VexaDataModuleQuoteRequestKLine>(KLine("SH", "600000", SubTypeNotGiven, FrequencyNotGiven, PeriodNotGiven, N, N, N)); },
     1027, "1: \"SH\"\n2: \"600000\"\n"},
    {"KLineZeroAndNegativeBounds", [] { return std::make_unique<VexaDataModuleQuoteRequestKLine>(KLine("SH", "600000", SubTypeNotGiven, FreqDefault, Min1, 0, N, -1)); },
     1027, "1: \"SH\"\n2: \"600000\"\n4: 1\n5: 0\n7: 18446744073709551615\n8: 0\n"},
    {"KLinePeriodOutsideTheSchema", [] { return std::make_unique<VexaDataModuleQuoteRequestKLine>(KLine("SH", "600000", SubTypeNotGiven, FrequencyNotGiven, 16, N, N, N)); },
     1027, "1: \"SH\"\n2: \"600000\"\n"},

    {"MinGiven", [] { return std::make_unique<VexaDataModuleQuoteRequestMin>(Range("HKEX", "00005", SubOn, FreqDefault, 1514764800, 1514851200, 240), MinReqRegular); },
     1029, "1: \"HKEX\"\n2: \"00005\"\n3: 2\n4: 1514764800\n5: 1514851200\n6: 240\n7: 0\n"},
    {"MinNotGiven", [] { return std::make_unique<VexaDataModuleQuoteRequestMin>(Range("", "", SubTypeNotGiven, FrequencyNotGiven, N, N, N), MinReqRegular); },
     1029, ""},
    {"MinPreMarket", [] { return std::make_unique<VexaDataModuleQuoteRequestMin>(Range("US", "TSLA", SubOn, FreqDefault, N, N, N), MinReqPreMarket); },
     1053, "1: \"US\"\n2: \"TSLA\"\n3: 2\n7: 0\n"},
    {"MinPostMarket", [] { return std::make_unique<VexaDataModuleQuoteRequestMin>(Range("US", "TSLA", SubOn, FreqDefault, N, N, N), MinReqPostMarket); },
     1055, "1: \"US\"\n2: \"TSLA\"\n3: 2\n7: 0\n"},
    {"MinUnknownTypeIsRegular", [] { return std::make_unique<VexaDataModuleQuoteRequestMin>(Range("US", "TSLA", SubOn, FreqDefault, N, N, N), 0); },
     1029, "1: \"US\"\n2: \"TSLA\"\n3: 2\n7: 0\n"},

    {"TickGiven", [] { return std::make_unique<VexaDataModuleQuoteRequestTick>(Range("HKEX", "00700", SubNone, OnceIn1Second, 100, 200, 0)); },
     1031, "1: \"HKEX\"\n2: \"00700\"\n3: 1\n4: 100\n5: 200\n6: 0\n7: 1\n"},
    {"TickNotGiven", [] { return std::make_unique<VexaDataModuleQuoteRequestTick>(Range("HKEX", "00700", SubTypeNotGiven, FrequencyNotGiven, N, N, N)); },
     1031, "1: \"HKEX\"\n2: \"00700\"\n"},

    {"StatisticsGiven", [] { return std::make_unique<VexaDataModuleQuoteRequestStatistics>(Inst("SZ", "000858", SubNone)); },
     1033, "1: \"SZ\"\n2: \"000858\"\n3: 1\n"},
    {"StatisticsNotGiven", [] { return std::make_unique<VexaDataModuleQuoteRequestStatistics>(Inst("", "000858", SubTypeNotGiven)); },
     1033, "2: \"000858\"\n"},

    {"MMPGiven", [] { return std::make_unique<VexaDataModuleQuoteRequestMMP>(Freq("HKEX", "00700", SubOn, OnceIn60Second)); },
     1035, "1: \"HKEX\"\n2: \"00700\"\n3: 2\n4: 60\n"},
    {"MMPNotGiven", [] { return std::make_unique<VexaDataModuleQuoteRequestMMP>(Freq("HKEX", "00700", SubTypeNotGiven, FrequencyNotGiven)); },
     1035, "1: \"HKEX\"\n2: \"00700\"\n"},

    {"StaticGiven", [] { return std::make_unique<VexaDataModuleQuoteRequestStatic>(Inst("US", "BRK.B", SubOff)); },
     1037, "1: \"US\"\n2: \"BRK.B\"\n3: 3\n"},
    {"StaticNotGiven", [] { return std::make_unique<VexaDataModuleQuoteRequestStatic>(Inst("", "", SubTypeNotGiven)); },
     1037, ""},

    {"InstrumentListGiven", [] { return std::make_unique<VexaDataModuleQuoteRequestInstrumentList>(List("US", SubOn, "tech", 1700000000, 0, 50, "name", 1)); },
     1039, "1: \"US\"\n2: \"tech\"\n3: 2\n4: 1700000000\n5: 0\n6: 50\n7: \"name\"\n8: 1\n"},
    {"InstrumentListNotGiven", [] { return std::make_unique<VexaDataModuleQuoteRequestInstrumentList>(List("HKEX", SubTypeNotGiven, "", N, N, N, "", N)); },
     1039, "1: \"HKEX\"\n"},

    {"InstStatusGiven", [] { return std::make_unique<VexaDataModuleQuoteRequestInstStatus>(Inst("HKEX", "00700", SubOn)); },
     1041, "1: \"HKEX\"\n2: \"00700\"\n3: 2\n"},
    {"InstStatusNotGiven", [] { return std::make_unique<VexaDataModuleQuoteRequestInstStatus>(Inst("HKEX", "", SubTypeNotGiven)); },
     1041, "1: \"HKEX\"\n"},

    {"KLineIndicatGiven", [] { return std::make_unique<VexaDataModuleQuoteRequestKLineIndicat>(KLine("SH", "600519", SubOn, Hexmar, Min5, 1514764800, 1514851200, 300)); },
     1043, "1: 8\n2: \"SH\"\n3: \"600519\"\n4: 2\n5: 3\n6: 1514764800\n7: 1514851200\n8: 300\n"},
    // The indicator type is required by the schema, yet "not given" still leaves it out.
    {"KLineIndicatNotGiven", [] { return std::make_unique<VexaDataModuleQuoteRequestKLineIndicat>(KLine("SH", "", SubTypeNotGiven, KLineIndicatNotGiven, PeriodNotGiven, N, N, N)); },
     1043, "2: \"SH\"\n"},

    {"Level2Given", [] { return std::make_unique<VexaDataModuleQuoteRequestLevel2>(Freq("HKEX", "00700", SubOn, OnceIn2Second)); },
     1045, "1: \"HKEX\"\n2: \"00700\"\n3: 2\n4: 2\n"},
    {"Level2NotGiven", [] { return std::make_unique<VexaDataModuleQuoteRequestLevel2>(Freq("HKEX", "00700", SubTypeNotGiven, FrequencyNotGiven)); },
     1045, "1: \"HKEX\"\n2: \"00700\"\n"},

    {"BrokerRowGiven", [] { return std::make_unique<VexaDataModuleQuoteRequestBrokerRow>(Freq("HKEX", "00700", SubOff, OnceIn10Second)); },
     1047, "1: \"HKEX\"\n2: \"00700\"\n3: 3\n4: 10\n"},
    {"BrokerRowNotGiven", [] { return std::make_unique<VexaDataModuleQuoteRequestBrokerRow>(Freq("", "", SubTypeNotGiven, FrequencyNotGiven)); },
     1047, ""},
};

class QuoteRequestKindsTest : public testing::TestWithParam<RequestCase>
{
};

TEST_P(QuoteRequestKindsTest, EnvelopeCarriesExactlyTheGivenFields)
{
    const RequestCase& c = GetParam();
    VexaDataModuleCommonReqIDGenerator::GetInstance().Reset(30000);
    RequestPtr request = c.make();
    const Utils::VexaDataModuleByteBuffer* packed = request->Pack();

    EXPECT_EQ(request->GetReqID(), 30001u);
    EXPECT_EQ(request->GetMsgID(), c.msgID);

    const std::optional<EnvelopeParts> parts = Split(packed);
    ASSERT_TRUE(parts);
    EXPECT_EQ(parts->fields, (std::vector<int>{1, 2}));
    ASSERT_TRUE(parts->msgData) << "the content travels in MsgData, even when it is empty";

    KestTest::ProtocRunner protoc;
    const std::optional<QString> head = protoc.decodeRaw(parts->head);
    ASSERT_TRUE(head) << protoc.lastError().toStdString();
    EXPECT_EQ(head->toStdString(), "1: 30001\n9: " + std::to_string(c.msgID) + "\n");

    const std::optional<QString> body = protoc.decodeRaw(*parts->msgData);
    ASSERT_TRUE(body) << protoc.lastError().toStdString();
    EXPECT_EQ(body->toStdString(), c.body);
}

INSTANTIATE_TEST_SUITE_P(Table, QuoteRequestKindsTest, testing::ValuesIn(kRequestCases),
                         [](const testing::TestParamInfo<RequestCase>& info) { return std::string(info.param.name); });

QByteArray Bytes(const Utils::VexaDataModuleByteBuffer* buffer)
{
    return buffer && buffer->GetData() ? QByteArray(buffer->GetData(), buffer->GetLength()) : QByteArray();
}

TEST(QuoteRequestIds, QuoteRequestsCountAndOtherRequestsKeepTheirFixedIds)
{
    VexaDataModuleCommonReqIDGenerator::GetInstance().Reset(~uint64_t{0} - 1);
    VexaDataModuleQuoteRequestStatic first(Inst("HK", "00700", SubNone));
    VexaDataModuleQuoteRequestStatic second(Inst("HK", "00700", SubNone));
    Other::VexaDataModuleOtherRequestHeartbeat heartbeat;
    VexaDataModuleQuoteRequestStatic wrapped(Inst("HK", "00700", SubNone));
    EXPECT_EQ(first.GetReqID(), ~uint64_t{0});
    EXPECT_EQ(second.GetReqID(), 10000u);
    EXPECT_EQ(heartbeat.GetReqID(), 2u);
    EXPECT_EQ(wrapped.GetReqID(), 10001u);

    // A caller-chosen id replaces the drawn one in the head that goes out.
    second.SetReqID(77);
    const std::optional<EnvelopeParts> parts = Split(second.Pack());
    ASSERT_TRUE(parts);
    KestTest::ProtocRunner protoc;
    EXPECT_EQ(protoc.decodeRaw(parts->head).value_or("?").toStdString(), "1: 77\n9: 1037\n");
}

TEST(QuoteRequestIds, HeartbeatEnvelopeIsTheFixedEightBytes)
{
    Other::VexaDataModuleOtherRequestHeartbeat heartbeat;
    EXPECT_EQ(Bytes(heartbeat.Pack()).toHex(' '), QByteArray("0a 04 08 02 48 09 12 00"));
    EXPECT_EQ(heartbeat.GetMsgID(), 9);
}

TEST(QuoteRequestKinds, MissingParameterRecordSendsAnEmptyBody)
{
    VexaDataModuleQuoteRequestStatic request(nullptr);
    EXPECT_EQ(request.CreateBodyMessage(), nullptr);
    const std::optional<EnvelopeParts> parts = Split(request.Pack());
    ASSERT_TRUE(parts);
    ASSERT_TRUE(parts->body);
    EXPECT_TRUE(parts->body->isEmpty());
    EXPECT_FALSE(parts->msgData);
}

TEST(QuoteRequestKinds, TextDumpShowsEnvelopeAndContent)
{
    VexaDataModuleQuoteRequestDyna request(Freq("HK", "00700", SubOn, FreqDefault), DynaReqRegular);
    request.Pack();
    const std::string text = request.ToString();
    EXPECT_EQ(text.rfind("发送内容:\n", 0), 0u) << text;
    EXPECT_NE(text.find("MsgID: Msg_Quotation_ReqDyna"), std::string::npos) << text;
    EXPECT_NE(text.find("\n消息体具体内容：\nMarket: \"HK\"\nInstrument: \"00700\"\nSub: SubOn\nFrequency: FreqDefault\n"),
              std::string::npos)
        << text;

    Other::VexaDataModuleOtherRequestHeartbeat heartbeat;
    EXPECT_EQ(heartbeat.ToString().find("消息体具体内容"), std::string::npos);
}

} // namespace
