#include "VornQtDataModuleDataBuffer.h"
#include "warning/VornQtDataModuleWarning.h"
#include "warning/VornQtDataModuleWarningResponse.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

const char kParseFailureLine[] = "预警数据接口解析失败！\n";

std::string frameOf(const std::string& text)
{
    const auto n = static_cast<uint32_t>(text.size());
    std::string frame{char(n >> 24), char(n >> 16), char(n >> 8), char(n)};
    return frame + text;
}

struct Sent
{
    uint32_t announced = 0;
    std::string text;
};

Sent unframe(const VornQtDataModuleDataBuffer& buffer)
{
    EXPECT_EQ(buffer.reqID, 0u);
    EXPECT_EQ(buffer.msgID, 1);
    EXPECT_TRUE(buffer.url.empty());
    EXPECT_TRUE(buffer.reserved.empty());
    EXPECT_FALSE(buffer.isHttpBody);
    if (buffer.data == nullptr || buffer.length < 4)
        return {};
    const auto* bytes = reinterpret_cast<const unsigned char*>(buffer.data);
    Sent sent;
    sent.announced = (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) | bytes[3];
    sent.text.assign(reinterpret_cast<const char*>(bytes) + 4, buffer.length - 4);
    return sent;
}

// What one decode left behind, and what it printed.
struct Decoded
{
    bool ok = false;
    std::unique_ptr<VornQtDataModuleWarningResponseBase> reply;
    std::string printed;
};

Decoded decode(const std::string& bytes, bool framed)
{
    VornQtDataModuleWarning codec;
    VornQtDataModuleWarningResponseBase* out = nullptr;
    const auto size = static_cast<unsigned>(bytes.size());
    Decoded result;
    testing::internal::CaptureStdout();
    result.ok = framed ? codec.DeserializeWarningResponse(bytes.data(), size, &out)
                       : codec.DeserializeWarningResponseContent(bytes.data(), size, &out);
    result.printed = testing::internal::GetCapturedStdout();
    result.reply.reset(out);
    return result;
}

Decoded decodeContent(const std::string& text)
{
    return decode(text, false);
}

Decoded decodeFrame(const std::string& frame)
{
    return decode(frame, true);
}

} // namespace

TEST(VornQtDataModuleWarning, ClientFramesAreByteExact)
{
    VornQtDataModuleWarning codec;
    struct Case
    {
        const char* name;
        std::unique_ptr<VornQtDataModuleDataBuffer> buffer;
        std::string text;
        QJsonObject message;
    };
    std::vector<Case> cases;
    cases.push_back({"heartbeat", std::unique_ptr<VornQtDataModuleDataBuffer>(codec.SerializeWarningRequestHeartbeat()),
                     R"({"msgId":1,"cmd":"heart_beat"})", {}});
    cases.push_back({"subscribe",
                     std::unique_ptr<VornQtDataModuleDataBuffer>(
                         codec.SerializeWarningRequestSubscribeWarning("10086", "a1:b2:c3", "pc")),
                     R"({"msgId":1,"cmd":"subscribe_warning","message":{"uid":"10086","deviceId":"a1:b2:c3","deviceType":"pc"}})",
                     {{"uid", "10086"}, {"deviceId", "a1:b2:c3"}, {"deviceType", "pc"}}});
    cases.push_back({"unsubscribe with empty texts",
                     std::unique_ptr<VornQtDataModuleDataBuffer>(codec.SerializeWarningRequestUnsubscribeWarning("", "", "")),
                     R"({"msgId":1,"cmd":"unsubscribe_warning","message":{"uid":"","deviceId":"","deviceType":""}})",
                     {{"uid", ""}, {"deviceId", ""}, {"deviceType", ""}}});
    cases.push_back({"subscribe with text that needs escaping",
                     std::unique_ptr<VornQtDataModuleDataBuffer>(
                         codec.SerializeWarningRequestSubscribeWarning("用户\"1", "x\\y", "a\nb")),
                     R"({"msgId":1,"cmd":"subscribe_warning","message":{"uid":"用户\"1","deviceId":"x\\y","deviceType":"a\nb"}})",
                     {{"uid", QString::fromUtf8("用户\"1")}, {"deviceId", "x\\y"}, {"deviceType", "a\nb"}}});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.buffer, nullptr);
        ASSERT_EQ(c.buffer->length, c.text.size() + 4);
        const Sent sent = unframe(*c.buffer);
        EXPECT_EQ(sent.announced, c.text.size());
        EXPECT_EQ(sent.text, c.text);

        QJsonParseError error;
        const QJsonDocument independent = QJsonDocument::fromJson(QByteArray::fromStdString(sent.text), &error);
        ASSERT_EQ(error.error, QJsonParseError::NoError);
        const QJsonObject root = independent.object();
        EXPECT_EQ(root.value("msgId"), QJsonValue(1));
        EXPECT_EQ(root.keys().size(), c.message.isEmpty() ? 2 : 3);
        if (!c.message.isEmpty()) {
            EXPECT_EQ(root.value("message").toObject(), c.message);
        }
    }
}

TEST(VornQtDataModuleWarning, ServerMessageTable)
{
    enum Kind { Fail, Heartbeat, Subscribe, Unsubscribe, Kick, Push };
    struct PushFields
    {
        std::string uid, exchange, market, symbol, ei, name, key;
        double value, realPrice, realRange;
        std::string frequency, action;
        int64_t timestamp;
    };
    struct Case
    {
        const char* name;
        std::string text;
        Kind kind;
        int msgId = 0;
        std::string message = {};
        PushFields push = {};
        bool printsFailure = false;
    };
    const std::string fullAlert =
        R"({"uid":"u9","exchange":"HKEX","market":"HK","symbol":"00700","ei":"88","name":"腾讯控股","key":"ZD",)"
        R"("value":350.2,"real_price":351.4,"real_range":2.5e0,"frequency":"1","action":"trigger","timestamp":1700000000123})";
    const PushFields full{"u9", "HKEX", "HK", "00700", "88", "腾讯控股", "ZD", 350.2, 351.4, 2.5, "1", "trigger",
                          1700000000123};
    const Case cases[] = {
        {"heartbeat", R"({"msgId":7,"cmd":"heart_beat"})", Heartbeat, 7},
        {"subscribe", R"({"msgId":1,"cmd":"subscribe_warning","message":"订阅成功"})", Subscribe, 1, "订阅成功"},
        {"unsubscribe", R"({"msgId":2,"cmd":"unsubscribe_warning","message":"bye"})", Unsubscribe, 2, "bye"},
        {"kick", R"({"msgId":3,"cmd":"kick","message":{"ignored":true}})", Kick, 3},
        {"pushed alert", R"({"msgId":4,"cmd":"warning","message":)" + fullAlert + "}", Push, 4, "", full},
        {"members in another order", R"({"message":"m","cmd":"subscribe_warning","msgId":5})", Subscribe, 5, "m"},
        {"byte-order mark", "\xEF\xBB\xBF{\"msgId\":1,\"cmd\":\"kick\"}", Kick, 1},

        {"upper-case command", R"({"msgId":1,"cmd":"Kick"})", Fail},
        {"shouted command", R"({"msgId":1,"cmd":"HEART_BEAT"})", Fail},
        {"command with a blank", R"({"msgId":1,"cmd":"warning "})", Fail},
        {"unknown command", R"({"msgId":1,"cmd":"push"})", Fail},
        {"empty command", R"({"msgId":1,"cmd":""})", Fail},
        {"no command", R"({"msgId":1,"message":"x"})", Fail},
        {"command as a number", R"({"msgId":1,"cmd":5})", Fail},
        {"empty object", "{}", Fail},

        {"no msgId", R"({"cmd":"heart_beat"})", Heartbeat, 0},
        {"msgId as a string", R"({"msgId":"3","cmd":"heart_beat"})", Heartbeat, 0},
        {"msgId with a fraction", R"({"msgId":2.0,"cmd":"heart_beat"})", Heartbeat, 0},
        {"msgId beyond 32 bits", R"({"msgId":2147483648,"cmd":"heart_beat"})", Heartbeat, 0},
        {"negative msgId", R"({"msgId":-9,"cmd":"heart_beat"})", Heartbeat, -9},
        {"subscribe without message", R"({"msgId":1,"cmd":"subscribe_warning"})", Subscribe, 1, ""},
        {"subscribe message as object", R"({"msgId":1,"cmd":"subscribe_warning","message":{"a":1}})", Subscribe, 1, ""},
        {"alert without message", R"({"msgId":1,"cmd":"warning"})", Push, 1},
        {"alert message as text", R"({"msgId":1,"cmd":"warning","message":"{}"})", Push, 1},
        {"alert message as array", R"({"msgId":1,"cmd":"warning","message":[{"uid":"u"}]})", Push, 1},
        {"alert numbers written as integers",
         R"({"msgId":1,"cmd":"warning","message":{"value":15,"real_price":8,"real_range":-3,"timestamp":0}})", Push, 1,
         "", PushFields{"", "", "", "", "", "", "", 15.0, 8.0, -3.0, "", "", 0}},
        {"alert numbers written as strings",
         R"({"msgId":1,"cmd":"warning","message":{"value":"15.5","real_price":"8","timestamp":"1700000000000",)"
         R"("uid":123,"symbol":null,"name":["x"]}})",
         Push, 1},
        {"alert timestamp with a fraction", R"({"msgId":1,"cmd":"warning","message":{"timestamp":1.5}})", Push, 1},

        {"array", "[1,2]", Fail},
        {"string", R"("warning")", Fail},
        {"number", "42", Fail},
        {"null", "null", Fail},
        {"truncated", R"({"msgId":1,"cmd":"kick")", Fail, 0, "", {}, true},
        {"cut inside a string", R"({"msgId":1,"cmd":"ki)", Fail, 0, "", {}, true},
        {"not JSON", "hello", Fail, 0, "", {}, true},
        {"two messages", R"({"msgId":1,"cmd":"kick"}{"msgId":1,"cmd":"kick"})", Fail, 0, "", {}, true},
        {"only a byte-order mark", "\xEF\xBB\xBF", Fail, 0, "", {}, true},
    };

    for (const Case& c : cases) {
        for (const bool framed : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (framed ? " (framed)" : " (bare)"));
            const Decoded d = framed ? decode(frameOf(c.text), true) : decode(c.text, false);
            EXPECT_EQ(d.printed, c.printsFailure ? kParseFailureLine : "");
            if (c.kind == Fail) {
                EXPECT_FALSE(d.ok);
                EXPECT_EQ(d.reply, nullptr);
                continue;
            }
            ASSERT_TRUE(d.ok);
            ASSERT_NE(d.reply, nullptr);
            const std::type_info& expectedType = c.kind == Heartbeat ? typeid(VornQtDataModuleWarningResponseHeartbeat)
                : c.kind == Subscribe   ? typeid(VornQtDataModuleWarningResponseSubscribeWarning)
                : c.kind == Unsubscribe ? typeid(VornQtDataModuleWarningResponseUnsubscribeWarning)
                : c.kind == Kick        ? typeid(VornQtDataModuleWarningResponseKick)
                                        : typeid(VornQtDataModuleWarningResponsePush);
            ASSERT_EQ(typeid(*d.reply), expectedType);
            EXPECT_EQ(d.reply->GetMsgID(), c.msgId);
            if (auto* m = dynamic_cast<VornQtDataModuleWarningResponseMessage*>(d.reply.get())) {
                EXPECT_EQ(m->GetMessage(), c.message);
            }
            if (auto* p = dynamic_cast<VornQtDataModuleWarningResponsePush*>(d.reply.get())) {
                EXPECT_EQ(p->GetCmd(), "warning");
                EXPECT_EQ(p->GetUID(), c.push.uid);
                EXPECT_EQ(p->GetExchange(), c.push.exchange);
                EXPECT_EQ(p->GetMarket(), c.push.market);
                EXPECT_EQ(p->GetSymbol(), c.push.symbol);
                EXPECT_EQ(p->GetEI(), c.push.ei);
                EXPECT_EQ(p->GetName(), c.push.name);
                EXPECT_EQ(p->GetKey(), c.push.key);
                EXPECT_EQ(p->GetValue(), c.push.value);
                EXPECT_EQ(p->GetRealPrice(), c.push.realPrice);
                EXPECT_EQ(p->GetRealRange(), c.push.realRange);
                EXPECT_EQ(p->GetFrequency(), c.push.frequency);
                EXPECT_EQ(p->GetAction(), c.push.action);
                EXPECT_EQ(p->GetTimestamp(), c.push.timestamp);
            }
        }
    }
}

TEST(VornQtDataModuleWarning, FrameBoundaries)
{
    const std::string kick = R"({"msgId":1,"cmd":"kick"})";
    struct Case
    {
        const char* name;
        std::string frame;
        bool ok;
    };
    const Case cases[] = {
        {"whole frame", frameOf(kick), true},
        {"bytes after the announced text are not read", frameOf(kick) + "garbage", true},
        {"three bytes", std::string("\0\0\0", 3), false},
        {"length only, announcing nothing", std::string("\0\0\0\0", 4), false},
        {"announces one byte more than follows", frameOf(kick).substr(0, 4 + kick.size() - 1), false},
        {"announces four gigabytes", "\xFF\xFF\xFF\xFF" + kick, false},
        {"announced length cuts the text", std::string("\0\0\0\x05", 4) + kick, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Decoded d = decodeFrame(c.frame);
        EXPECT_EQ(d.ok, c.ok);
        EXPECT_EQ(d.reply != nullptr, c.ok);
    }

    VornQtDataModuleWarning codec;
    VornQtDataModuleWarningResponseBase* out = nullptr;
    EXPECT_FALSE(codec.DeserializeWarningResponse(nullptr, 12, &out));
    EXPECT_FALSE(codec.DeserializeWarningResponseContent(nullptr, 12, &out));
    EXPECT_FALSE(codec.DeserializeWarningResponse(frameOf(kick).data(), 4 + kick.size(), nullptr));
    EXPECT_FALSE(codec.DeserializeWarningResponseContent(kick.data(), kick.size(), nullptr));
    EXPECT_EQ(out, nullptr);
}

TEST(VornQtDataModuleWarning, AnEarlierReplyInOutIsDestroyedEvenWhenDecodingFails)
{
    struct Tracked : VornQtDataModuleWarningResponseKick
    {
        explicit Tracked(int* deaths) : m_deaths(deaths) {}
        ~Tracked() override { ++*m_deaths; }
        int* m_deaths;
    };
    VornQtDataModuleWarning codec;
    const std::string good = frameOf(R"({"msgId":1,"cmd":"heart_beat"})");
    const std::string bad = frameOf("not json");
    int deaths = 0;

    VornQtDataModuleWarningResponseBase* out = new Tracked(&deaths);
    EXPECT_TRUE(codec.DeserializeWarningResponse(good.data(), good.size(), &out));
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(typeid(*out), typeid(VornQtDataModuleWarningResponseHeartbeat));
    delete out;

    out = new Tracked(&deaths);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(codec.DeserializeWarningResponse(bad.data(), bad.size(), &out));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(out, nullptr);

    out = new Tracked(&deaths);
    EXPECT_FALSE(codec.DeserializeWarningResponse(good.data(), 3, &out));
    EXPECT_EQ(deaths, 3);
    EXPECT_EQ(out, nullptr);
}

TEST(VornQtDataModuleWarning, TextFormsAndCopies)
{
    const Decoded alert = decodeContent(
        R"({"msgId":4,"cmd":"warning","message":{"uid":"u9","exchange":"HKEX","market":"HK","symbol":"00700",)"
        R"("ei":"88","name":"腾讯控股","key":"ZD","value":350.2,"real_price":1234567.5,"real_range":0.0000125,)"
        R"("frequency":"1","action":"trigger","timestamp":1700000000123}})");
    ASSERT_TRUE(alert.ok);
    const auto& push = dynamic_cast<const VornQtDataModuleWarningResponsePush&>(*alert.reply);
    const QString expected = QString::fromUtf8("MsgID:4\n"
                                               "Cmd:warning\n"
                                               "UID:u9\n"
                                               "市场:HKEX\n"
                                               "交易所:HK\n"
                                               "股票代码:00700\n"
                                               "EI:88\n"
                                               "股票名称:腾讯控股\n"
                                               "涨跌类型:ZD\n"
                                               "预警值:350.2\n"
                                               "现价:1.23457e+06\n"
                                               "涨跌幅:1.25e-05\n"
                                               "提醒频率:1\n"
                                               "事件:trigger\n"
                                               "时间戳:1700000000123\n");
    EXPECT_EQ(push.ToString(), expected);

    // copies are independent of the decoded object
    auto copy = std::make_unique<VornQtDataModuleWarningResponsePush>(push);
    VornQtDataModuleWarningResponsePush moved(std::move(*copy));
    copy.reset();
    EXPECT_EQ(moved.ToString(), expected);

    const Decoded subscribe = decodeContent(R"({"msgId":1,"cmd":"subscribe_warning","message":"成功"})");
    ASSERT_TRUE(subscribe.ok);
    EXPECT_EQ(subscribe.reply->ToString(), QString::fromUtf8("MsgID:1\nCmd:subscribe_warning\nMessage:成功\n"));
    const Decoded kick = decodeContent(R"({"msgId":2,"cmd":"kick"})");
    ASSERT_TRUE(kick.ok);
    EXPECT_EQ(kick.reply->ToString(), "MsgID:2\nCmd:kick\n");

    const VornQtDataModuleWarningResponsePush fresh;
    EXPECT_EQ(fresh.GetMsgID(), -1);
    EXPECT_EQ(fresh.GetCmd(), "");
    EXPECT_EQ(fresh.GetValue(), 0.0);
    EXPECT_EQ(fresh.GetTimestamp(), 0);
}
