// The reply factory fed with envelopes that protoc encodes from text (or hand-made bytes where
// the schema cannot express them).
#include "ProtocRunner.h"
#include "VexaDataModuleCommonBaseBody.h"
#include "VexaDataModuleCommonBaseError.h"
#include "VexaDataModuleCommonBaseHead.h"
#include "VexaDataModuleCommonExtensions.h"
#include "VexaDataModuleCommonKeyValue.h"
#include "VexaDataModuleCommonResponseBase.h"
#include "VexaDataModuleOtherResponse.h"
#include "VexaDataModuleQuoteResponseBase.h"
#include "utils/VexaDataModuleByteBuffer.h"

#include <gtest/gtest.h>

#include <optional>
#include <typeinfo>

using namespace Tavrel::DataModule;
using Common::VexaDataModuleCommonResponseBase;

namespace {

// The outcomes KindOf can tell apart. The client-information reply takes two values because its
// class alone does not show whether the content was read. Only a non-null GetContent() does.
enum class Kind { None, Plain, Heartbeat, ClientInfoWithContent, ClientInfoWithoutContent, Quote };

const char* KindName(Kind kind)
{
    switch (kind) {
    case Kind::None: return "no object";
    case Kind::Plain: return "plain reply";
    case Kind::Heartbeat: return "heartbeat reply";
    case Kind::ClientInfoWithContent: return "client-information reply with its record";
    case Kind::ClientInfoWithoutContent: return "client-information reply without a record";
    case Kind::Quote: return "quote reply";
    }
    return "?";
}

// Maps a reply, or null, to its Kind by its run-time class. Message ids play no part, so the test
// can compare the chosen class and the reported id separately.
Kind KindOf(const VexaDataModuleCommonResponseBase* response)
{
    if (!response)
        return Kind::None;
    // An exact typeid match is needed here. A dynamic_cast to the base class would succeed for the
    // derived replies too, and they would all be called plain.
    if (typeid(*response) == typeid(VexaDataModuleCommonResponseBase))
        return Kind::Plain;
    if (dynamic_cast<const Other::VexaDataModuleOtherResponseHeartbeat*>(response))
        return Kind::Heartbeat;
    if (const auto* info = dynamic_cast<const Other::VexaDataModuleOtherResponseClientInfoSet*>(response))
        return info->GetContent() ? Kind::ClientInfoWithContent : Kind::ClientInfoWithoutContent;
    if (dynamic_cast<const Quote::VexaDataModuleQuoteResponseBase*>(response))
        return Kind::Quote;
    // An object of some other class also ends up as None. The parameterised test still notices it,
    // since a None case expects the created flag to be false as well.
    return Kind::None;
}

// One envelope and the reply expected from it. Either envelopeText or rawHex supplies the bytes,
// and the other stays null.
struct FactoryCase
{
    const char* name;
    const char* envelopeText; // protoc text of a vexaproto.BaseMsg; null: use rawHex
    const char* rawHex;
    Kind kind;
    // Compared only when a reply exists. The None rows carry 0 merely as a filler.
    int32_t msgID;
};

void PrintTo(const FactoryCase& c, std::ostream* os)
{
    *os << c.name;
}

// Turns a case into wire bytes. The result is empty only when protoc fails, and only then is the
// error text written. A rawHex of "" gives an engaged optional holding zero bytes, so the "Empty"
// row still reaches the factory.
std::optional<QByteArray> EnvelopeBytes(const FactoryCase& c, std::string* error)
{
    if (!c.envelopeText)
        return QByteArray::fromHex(c.rawHex);
    KestTest::ProtocRunner protoc;
    auto bytes = protoc.encode("vexaproto.BaseMsg", c.envelopeText, "base.proto");
    if (!bytes)
        *error = protoc.lastError().toStdString();
    return bytes;
}

// Runs the factory over the bytes and passes its created flag through. Both the buffer wrapper and
// the factory object are destroyed on return, so whatever the tests read from the reply must not
// depend on either of them.
std::unique_ptr<VexaDataModuleCommonResponseBase> Create(const QByteArray& bytes, bool& created)
{
    const Utils::VexaDataModuleByteBuffer buffer(bytes.constData(), bytes.size());
    VexaDataModuleCommonResponseBase factory;
    return factory.CreateFromText(&buffer, created);
}

// The rows are grouped by outcome: the two special replies, quote replies, plain objects, then
// input that yields nothing. The first string of a row becomes part of the test name, and the last
// number is the id the reply must report, which for an unlisted number is 1 and not the number
// sent.
const FactoryCase kFactoryCases[] = {
    {"Heartbeat", "Head { ReqID: 2 MsgID: Msg_Heartbeat }", nullptr, Kind::Heartbeat, 9},
    {"HeartbeatWithContent", "Head { ReqID: 2 MsgID: Msg_Heartbeat } Body { MsgData: \"\\001\" }", nullptr, Kind::Heartbeat, 9},
    // An empty MsgData is a valid, field-less client-information answer; no MsgData is no answer.
    {"ClientInfoEmptyMsgData", "Head { ReqID: 1 MsgID: Msg_ClientInfoSetRsp } Body { MsgData: \"\" }", nullptr, Kind::ClientInfoWithContent, 20},
    {"ClientInfoNoMsgData", "Head { ReqID: 1 MsgID: Msg_ClientInfoSetRsp } Body { }", nullptr, Kind::ClientInfoWithoutContent, 20},
    {"ClientInfoBadMsgData", "Head { ReqID: 1 MsgID: Msg_ClientInfoSetRsp } Body { MsgData: \"\\377\" }", nullptr, Kind::ClientInfoWithoutContent, 20},

    // Every quote reply id, pre- and post-market ones included.
    {"Dyna", "Head { ReqID: 10001 MsgID: Msg_Quotation_RspDyna }", nullptr, Kind::Quote, 1026},
    {"KLine", "Head { ReqID: 10001 MsgID: Msg_Quotation_RspKline }", nullptr, Kind::Quote, 1028},
    {"Min", "Head { ReqID: 10001 MsgID: Msg_Quotation_RspMin }", nullptr, Kind::Quote, 1030},
    {"Tick", "Head { ReqID: 10001 MsgID: Msg_Quotation_RspTick }", nullptr, Kind::Quote, 1032},
    {"Statistics", "Head { ReqID: 10001 MsgID: Msg_Quotation_RspStatistics }", nullptr, Kind::Quote, 1034},
    {"MMP", "Head { ReqID: 10001 MsgID: Msg_Quotation_RspMMP }", nullptr, Kind::Quote, 1036},
    {"Static", "Head { ReqID: 10001 MsgID: Msg_Quotation_RspStatic }", nullptr, Kind::Quote, 1038},
    {"InstrumentList", "Head { ReqID: 10001 MsgID: Msg_Quotation_RspInstrumentList }", nullptr, Kind::Quote, 1040},
    {"InstStatus", "Head { ReqID: 10001 MsgID: Msg_Quotation_RspInstrumentStatus }", nullptr, Kind::Quote, 1042},
    {"KLineIndicat", "Head { ReqID: 10001 MsgID: Msg_Quotation_RspKlineIndicat }", nullptr, Kind::Quote, 1044},
    {"Level2", "Head { ReqID: 10001 MsgID: Msg_Quotation_RspLevel2 }", nullptr, Kind::Quote, 1046},
    {"BrokerRow", "Head { ReqID: 10001 MsgID: Msg_Quotation_RspBrokerRow }", nullptr, Kind::Quote, 1048},
    {"DynaPre", "Head { ReqID: 10001 MsgID: Msg_Quotation_RspDynaPre }", nullptr, Kind::Quote, 1050},
    {"DynaPost", "Head { ReqID: 10001 MsgID: Msg_Quotation_RspDynaPost }", nullptr, Kind::Quote, 1052},
    {"MinPre", "Head { ReqID: 10001 MsgID: Msg_Quotation_RspMinPre }", nullptr, Kind::Quote, 1054},
    {"MinPost", "Head { ReqID: 10001 MsgID: Msg_Quotation_RspMinPost }", nullptr, Kind::Quote, 1056},

    // Ids inside the ranges without a reply class give an object that carries the head only.
    {"QuoteRequestId", "Head { ReqID: 10001 MsgID: Msg_Quotation_ReqDyna }", nullptr, Kind::Plain, 1025},
    {"OtherRangeFirst", "Head { ReqID: 3 MsgID: Msg_Response }", nullptr, Kind::Plain, 2},
    {"ClientInfoRequestId", "Head { ReqID: 3 MsgID: Msg_ClientInfoSetReq }", nullptr, Kind::Plain, 19},
    {"OtherRangeLast", "Head { ReqID: 3 MsgID: Msg_UserHaviorDataRsp }", nullptr, Kind::Plain, 22},
    // Outside both ranges the factory still answers with a plain object; the codec drops it.
    {"BeforeQuoteRange", "Head { ReqID: 3 MsgID: Msg_Quotation_Start }", nullptr, Kind::Plain, 1024},
    {"TradeId", "Head { ReqID: 3 MsgID: Msg_RspFundDetailPageQuery20160510 }", nullptr, Kind::Plain, 150},
    {"AfterQuoteRange", "Head { ReqID: 3 MsgID: Msg_Orv_SubGoldPrice }", nullptr, Kind::Plain, 1901},
    {"NoMsgId", "Head { ReqID: 3 }", nullptr, Kind::Plain, 1},
    // Numbers the schema does not list read as an absent message id (1), even 3 inside the
    // other range and 1057 right after the quote range.
    {"UnknownIdAfterQuoteRange", nullptr, "0a05080348a108", Kind::Plain, 1},
    {"UnknownIdInsideOtherRange", nullptr, "0a0408034803", Kind::Plain, 1},

    // No object at all.
    {"Empty", nullptr, "", Kind::None, 0},
    {"Garbage", nullptr, "ffffffff", Kind::None, 0},
    {"TruncatedHead", nullptr, "0a0808", Kind::None, 0},
    {"HeadWithoutReqId", "Head { MsgID: Msg_Heartbeat }", nullptr, Kind::None, 0},
    {"NoHead", "Body { MsgData: \"\" }", nullptr, Kind::None, 0},
};

class ResponseFactoryTest : public testing::TestWithParam<FactoryCase>
{
};

// Checks four things for a row: the created flag, the class of the reply, the id in its head and
// the two range predicates.
TEST_P(ResponseFactoryTest, PicksTheReplyClassByMessageId)
{
    const FactoryCase& c = GetParam();
    std::string error;
    const std::optional<QByteArray> bytes = EnvelopeBytes(c, &error);
    ASSERT_TRUE(bytes) << error;

    // Starting from the wrong value means a factory that never writes the flag fails the check
    // below. A fixed false would hide that for the None rows.
    bool created = c.kind == Kind::None; // the opposite of what is expected
    // The factory prints a message when it cannot read something. The output is captured and
    // dropped here, as its wording is checked in the tests further down.
    testing::internal::CaptureStdout();
    const std::unique_ptr<VexaDataModuleCommonResponseBase> response = Create(*bytes, created);
    testing::internal::GetCapturedStdout();

    EXPECT_EQ(created, c.kind != Kind::None);
    // Comparing the names instead of the enum values makes a failure print readable text such as
    // "quote reply". STREQ is needed because the names are C strings.
    EXPECT_STREQ(KindName(KindOf(response.get())), KindName(c.kind));
    // Null is the expected result for None rows, and the line above has already reported it for
    // others. There is no head left to look at.
    if (!response)
        return;
    EXPECT_EQ(response->GetHead()->GetMsgID(), c.msgID);
    // Both ranges include their ends. Id 1024 belongs to neither, 1025 and 1056 are quotes, and 2
    // and 22 are the limits of the other range. Heartbeat (9) and client information (20)
    // therefore count as "other".
    EXPECT_EQ(response->IsQuote(), c.msgID >= 1025 && c.msgID <= 1056);
    EXPECT_EQ(response->IsOther(), c.msgID >= 2 && c.msgID <= 22);
}

// GoogleTest accepts only letters, digits and underscores in these generated names and needs them
// to be unique, which restricts what the name column may hold.
INSTANTIATE_TEST_SUITE_P(Table, ResponseFactoryTest, testing::ValuesIn(kFactoryCases),
                         [](const testing::TestParamInfo<FactoryCase>& info) { return std::string(info.param.name); });

// Encodes the text with protoc and feeds it to the factory. If out is given, it receives what the
// factory printed. The created flag is not passed on, so callers test the pointer.
std::unique_ptr<VexaDataModuleCommonResponseBase> CreateFromProtocText(const char* text, std::string* out = nullptr)
{
    KestTest::ProtocRunner protoc;
    const auto bytes = protoc.encode("vexaproto.BaseMsg", text, "base.proto");
    // ASSERT_TRUE cannot be used in a function that returns a value. The failure is recorded with
    // EXPECT_TRUE and the function leaves through the explicit return below.
    EXPECT_TRUE(bytes) << protoc.lastError().toStdString();
    if (!bytes)
        return nullptr;
    bool created = false;
    // Capturing starts after protoc has run, so the captured text covers the factory call alone
    // and can be compared exactly.
    testing::internal::CaptureStdout();
    auto response = Create(*bytes, created);
    const std::string printed = testing::internal::GetCapturedStdout();
    if (out)
        *out = printed;
    return response;
}

// A head with its fields filled in must come through value by value, and a head with only two
// fields must not gain others on the way.
TEST(ResponseFactory, CopiesExactlyThePresentHeadFields)
{
    auto full = CreateFromProtocText(
        "Head { ReqID: 42 Priority: 3 ReplyMode: 1 ReplyID: 41 Sender: \"srv\" ReplyTo: ROUTE_1 Time: -5"
        " Token: \"tok\" MsgID: Msg_Quotation_RspDyna Error { Code: 7003 Message: \"dup\" Source: \"quote\" }"
        " RspCompress: \"gz\" Client: SRC_PCCLIENT Version: \"1.2\""
        " Extensions { Elements { Key: \"k1\" Value: \"v1\" } Elements { Key: \"k2\" Value: \"v2\" } } }");
    ASSERT_TRUE(full);
    Common::VexaDataModuleCommonBaseHead* head = full->GetHead();
    EXPECT_EQ(head->GetReqID(), 42u);
    EXPECT_EQ(head->GetPriority(), 3u);
    EXPECT_EQ(head->GetReplyMode(), 1u);
    EXPECT_EQ(head->GetReplyID(), 41u);
    EXPECT_EQ(head->GetSender(), "srv");
    // Enum fields arrive as plain numbers: ROUTE_1 reads as 1 here, and SRC_PCCLIENT reads as 3
    // below.
    EXPECT_EQ(head->GetReplyTo(), 1);
    EXPECT_EQ(head->GetTime(), -5);
    EXPECT_EQ(head->GetToken(), "tok");
    EXPECT_EQ(head->GetMsgID(), 1026);
    EXPECT_EQ(head->GetRspCompress(), "gz");
    EXPECT_EQ(head->GetClient(), 3);
    EXPECT_EQ(head->GetVersion(), "1.2");
    Common::VexaDataModuleCommonBaseError* error = head->GetError();
    EXPECT_EQ(error->GetCode(), 7003);
    EXPECT_EQ(error->GetMessage(), "dup");
    EXPECT_EQ(error->GetSource(), "quote");
    const Common::VexaDataModuleCommonExtensions* extensions = head->GetExtensions();
    ASSERT_EQ(extensions->GetElementsCount(), 2);
    EXPECT_EQ(extensions->GetElement(1)->GetKey(), "k2");
    EXPECT_EQ(extensions->GetElement(1)->GetValue(), "v2");
    // Elements are indexed from 0, so with two of them index 2 is the first one past the end. It
    // gives null.
    EXPECT_EQ(extensions->GetElement(2), nullptr);

    // Absent fields stay absent and read as what a receiver assumes, not as schema defaults.
    auto bare = CreateFromProtocText("Head { ReqID: 7 MsgID: Msg_Heartbeat }");
    ASSERT_TRUE(bare);
    head = bare->GetHead();
    EXPECT_TRUE(head->HasReqID());
    EXPECT_TRUE(head->HasMsgID());
    // Joined with ||, a single field that wrongly claims to be present fails the check, though the
    // message will not say which one.
    EXPECT_FALSE(head->HasPriority() || head->HasReplyMode() || head->HasReplyID() || head->HasSender()
                 || head->HasReplyTo() || head->HasTime() || head->HasToken() || head->HasError()
                 || head->HasRspCompress() || head->HasClient() || head->HasVersion() || head->HasExtensions());
    EXPECT_EQ(head->GetPriority(), 0u);
    // The getters answer even when their Has method says no. An absent ReplyTo reads as 3, while
    // an absent Client reads as 0.
    EXPECT_EQ(head->GetReplyTo(), 3);
    EXPECT_EQ(head->GetClient(), 0);
    // GetError and GetExtensions must give usable objects even when the head has neither, because
    // the results are dereferenced without a null check.
    EXPECT_EQ(head->GetError()->GetCode(), 0);
    EXPECT_EQ(head->GetExtensions()->GetElementsCount(), 0);
}

// A reply whose content cannot be read is still returned, with its head intact and
// ContentParseFailed set. Callers have to ask for that flag, as a non-null reply does not mean
// readable content.
TEST(ResponseFactory, ReportsUnreadableContentButKeepsTheObject)
{
    struct
    {
        const char* name;
        const char* envelope;
        bool failed;
        // Null means that the printed text is not compared, as in the last row, where only the
        // failure flag matters.
        const char* printed;
    } const cases[] = {
        {"heartbeat ignores its content", "Head { ReqID: 2 MsgID: Msg_Heartbeat } Body { MsgData: \"\\377\" }", false, ""},
        {"client information reads its content", "Head { ReqID: 1 MsgID: Msg_ClientInfoSetRsp } Body { MsgData: \"\" }", false, ""},
        {"client information rejects garbage", "Head { ReqID: 1 MsgID: Msg_ClientInfoSetRsp } Body { MsgData: \"\\377\" }",
         true, "客户端信息设置请求具体内容解析失败！\n"},
        {"a plain object cannot read content", "Head { ReqID: 1 MsgID: Msg_Quotation_ReqDyna } Body { MsgData: \"\\010\\001\" }",
         true, "请在具体其他数据接口子类中实现内容解析方法！\n"},
        {"no content, nothing to read", "Head { ReqID: 1 MsgID: Msg_Quotation_RspDyna } Body { }", false, ""},
        {"a quote reply rejects garbage", "Head { ReqID: 1 MsgID: Msg_Quotation_RspDyna } Body { MsgData: \"\\377\" }", true, nullptr},
    };
    // The byte \377 is garbage for protobuf because it announces a further byte that never comes.
    // The bytes \010\001 are well formed, so the plain object fails only for want of a content
    // parser.
    for (const auto& c : cases) {
        std::string printed;
        auto response = CreateFromProtocText(c.envelope, &printed);
        ASSERT_TRUE(response) << c.name;
        EXPECT_EQ(response->ContentParseFailed(), c.failed) << c.name;
        if (c.printed) {
            EXPECT_EQ(printed, c.printed) << c.name;
        }
        // The body itself is not carried over, only what the content parser made of it.
        EXPECT_FALSE(response->GetBody()->HasMsgData()) << c.name;
    }
}

// The exact comparison with one printed line also proves that the message is not repeated.
TEST(ResponseFactory, UndecodableEnvelopeIsReportedOnce)
{
    const QByteArray garbage = QByteArray::fromHex("ffffffff");
    // Set to true so that the later check shows the factory clearing it on failure.
    bool created = true;
    testing::internal::CaptureStdout();
    EXPECT_EQ(Create(garbage, created), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "数据接口解析失败！\n");
    EXPECT_FALSE(created);

    // A null buffer is refused like bad bytes, and ParseContentText on the base object returns
    // false for null.
    VexaDataModuleCommonResponseBase factory;
    EXPECT_EQ(factory.CreateFromText(nullptr, created), nullptr);
    EXPECT_FALSE(created);
    EXPECT_FALSE(factory.ParseContentText(nullptr));
}

TEST(ResponseFactory, TextDumpStartsLikeARequests)
{
    auto response = CreateFromProtocText("Head { ReqID: 2 MsgID: Msg_Heartbeat }");
    ASSERT_TRUE(response);
    // Only the fields that are present are listed, enum values appear by name, and an envelope
    // without a body gets no Body block. The blank line at the end is part of the text.
    EXPECT_EQ(response->ToString(), "发送内容:\nHead {\n  ReqID: 2\n  MsgID: Msg_Heartbeat\n}\n\n");
}

} // namespace
