/*
 * Feeds reply bodies to CHttpResponse::Parse and a JSON object to its typed readers, then checks
 * what the response or the output variable holds. ProbeResponse opens the protected members and
 * counts calls of the data hook, so a test sees both the envelope fields and whether Parse handed
 * the data on. Both tests walk tables and preset the outputs with old values, which tells a value
 * that was written from one that was left alone.
 */
#include "CHttpResponse.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <string>

namespace {

// Exposes the protected envelope reader and helpers, and records what reached the data hook.
struct ProbeResponse : CHttpResponse
{
    using CHttpResponse::GetDouble;
    using CHttpResponse::GetInt;
    using CHttpResponse::GetStr;
    using CHttpResponse::Parse;

    // Parse gets here when the status is a number and data is an object; for an array, a missing
    // member or a status given as text the count must stay 0.
    void ParseDatainJson(const QJsonObject* data, const CHttpRequest*) override
    {
        ++dataCalls;
        GetStr(data, "name", name);
    }

    int dataCalls = 0;
    std::string name;
};

struct EnvelopeCase
{
    const char* label;
    std::string body;
    // A double because the envelope keeps a fraction: 1401.5 must come back as 1401.5, not 1401.
    double status;
    // When info and message are both text, message wins; info stands in when message is absent or
    // of another kind, such as null.
    std::string message;
    int dataCalls;
};

} // namespace

TEST(HttpResponse, ParseReadsTheEnvelopeAndNeverKeepsAStaleStatus)
{
    const EnvelopeCase cases[] = {
        {"status, info, message and data", R"({"status":0,"info":"A","message":"B","data":{"name":"x"}})", 0, "B", 1},
        {"info only", R"({"status":3,"info":"只有 info"})", 3, "只有 info", 0},
        {"info of another kind", R"({"status":1,"info":5,"message":"m"})", 1, "m", 0},
        {"message of another kind", R"({"status":1,"info":"i","message":null})", 1, "i", 0},
        {"data as array", R"({"status":0,"data":[1,2]})", 0, "", 0},
        {"data missing", R"({"status":0})", 0, "", 0},
        {"fractional status", R"({"status":1401.5,"message":"x"})", 1401.5, "x", 0},
        {"status as text", R"({"status":"0","info":"x","data":{}})", -1, "Reply has no numeric status", 0},
        {"status missing", R"({"info":"x","data":{}})", -1, "Reply has no numeric status", 0},
        {"array body", "[]", -1, "Reply is not a JSON object", 0},
        {"not JSON", "<html>busy</html>", -1, "Reply is not a JSON object", 0},
        {"empty body", "", -1, "Reply is not a JSON object", 0},
        {"truncated", R"({"status":0,"data":{"name":"x")", -1, "Reply is not a JSON object", 0},
    };
    for (const EnvelopeCase& c : cases) {
        SCOPED_TRACE(c.label);
        ProbeResponse response;
        // A previous successful reply must not shine through a reply that cannot be read.
        response.status = 0;
        response.message = "stale";
        response.Parse(c.body, nullptr);
        EXPECT_EQ(response.status, c.status);
        EXPECT_EQ(response.message, c.message);
        EXPECT_EQ(response.dataCalls, c.dataCalls);
    }
}

TEST(HttpResponse, MemberReadersTakeOnlyTheirOwnKind)
{
    const QJsonObject object = QJsonDocument::fromJson(R"({"i":7,"neg":-3,"f":2.5,"big":1e12,"s":"中文",
        "digits":"5","b":true,"n":null,"a":[],"mixed":"ab中文cd","键":"值","empty":"",
        "long":"an ASCII text longer than a short string","esc":"tab\t\"q\"\u00e9"})").object();
    ASSERT_FALSE(object.isEmpty());
    ProbeResponse r;

    struct IntCase { const char* key; bool found; int value; };
    // A number that does not fit an int counts as found but reads as 0: 2.5 is not cut to 2 and
    // 1e12 does not wrap. Text, a bool, null or a missing key returns false and leaves the 99 in
    // place.
    for (const IntCase& c : {IntCase{"i", true, 7}, IntCase{"neg", true, -3}, IntCase{"f", true, 0},
                             IntCase{"big", true, 0}, IntCase{"digits", false, 99}, IntCase{"b", false, 99},
                             IntCase{"n", false, 99}, IntCase{"missing", false, 99}}) {
        SCOPED_TRACE(c.key);
        int out = 99;
        EXPECT_EQ(r.GetInt(&object, c.key, out), c.found);
        EXPECT_EQ(out, c.value);
    }

    struct DoubleCase { const char* key; bool found; double value; };
    for (const DoubleCase& c : {DoubleCase{"f", true, 2.5}, DoubleCase{"i", true, 7}, DoubleCase{"big", true, 1e12},
                                DoubleCase{"digits", false, -8}, DoubleCase{"a", false, -8}}) {
        SCOPED_TRACE(c.key);
        double out = -8;
        EXPECT_EQ(r.GetDouble(&object, c.key, out), c.found);
        EXPECT_EQ(out, c.value);
    }

    struct StrCase { const char* key; bool found; std::string value; };
    // Readers do not convert between kinds: the text "5" is found here but refused by GetInt, and
    // the number 7 is refused here. Empty text is still found and replaces "old".
    for (const StrCase& c : {StrCase{"s", true, "中文"}, StrCase{"digits", true, "5"}, StrCase{"i", false, "old"},
                             StrCase{"n", false, "old"}, StrCase{"a", false, "old"}, StrCase{"missing", false, "old"},
                             StrCase{"mixed", true, "ab中文cd"}, StrCase{"键", true, "值"}, StrCase{"empty", true, ""},
                             StrCase{"long", true, "an ASCII text longer than a short string"},
                             StrCase{"esc", true, "tab\t\"q\"é"}}) {
        SCOPED_TRACE(c.key);
        // The key as a literal and as a std::string.
        std::string out = "old";
        EXPECT_EQ(r.GetStr(&object, c.key, out), c.found);
        EXPECT_EQ(out, c.value);
        std::string outByString = "old";
        EXPECT_EQ(r.GetStr(&object, std::string(c.key), outByString), c.found);
        EXPECT_EQ(outByString, c.value);
    }
}
