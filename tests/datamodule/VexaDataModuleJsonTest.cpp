/*
 * Checks the JSON writer and reader wrappers against fixed texts and tables. On the writing side,
 * values are built against a root and added to it or to one another, and the root then turns the
 * tree into text. On the reading side, a root parses a text of given length, hands out one value
 * at a time, and static readers take members from the underlying rapidjson values. Wrong types,
 * missing keys and failed parses are expected to give defaults or null instead of stopping the
 * program.
 */
#include "utils/VexaDataModuleJsonRootDeserializer.h"
#include "utils/VexaDataModuleJsonRootSerailizer.h"
#include "utils/VexaDataModuleJsonValueDeserializer.h"
#include "utils/VexaDataModuleJsonValueSerializer.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <charconv>
#include <climits>
#include <cstring>
#include <string>

using namespace Tavrel::DataModule::Utils;

namespace {

// Passes the length explicitly so that zero bytes inside the text reach the parser. Callers often
// pass a temporary string that is gone after the statement, so the returned object must not depend
// on that text later on.
VexaDataModuleJsonRootDeserializer parse(const std::string& text)
{
    return VexaDataModuleJsonRootDeserializer(text.data(), static_cast<int>(text.size()));
}

} // namespace

// ---- writing ----

TEST(VexaDataModuleJsonRootSerailizer, WritesCompactMembersInInsertionOrder)
{
    // Keys go in as z, a, m and must come out in that order, not sorted.
    VexaDataModuleJsonRootSerailizer root(VexaDataModuleJsonRootSerailizer::Object);
    // The smallest int is written as a subtraction because 2147483648 does not fit an int literal.
    const std::pair<std::string, int> numbers[] = {{"z", 1}, {"a", -2147483647 - 1}, {"m", 0}};
    for (const auto& [key, number] : numbers) {
        VexaDataModuleJsonValueSerializer value(number, &root);
        root.AddMember(key, &value);
    }
    {
        // The literal is split after \x01 because a hex escape takes as many hex digits as follow,
        // and the "e" of "end" would become part of it. The inner block destroys this value before
        // ToString runs, so the root must hold its own copy of the string.
        VexaDataModuleJsonValueSerializer text(std::string("引号\"\\ \n\x01" "end"), &root);
        root.AddMember("text", &text);
    }
    VexaDataModuleJsonValueSerializer nested(VexaDataModuleJsonValueType::Object, &root);
    // The key shows the numeric value of each kind, and the order differs from the numbers so that
    // k1 must come out last. A value made from a kind alone starts empty: "" for String, 0 for
    // Number.
    const VexaDataModuleJsonValueType kinds[] = {
        VexaDataModuleJsonValueType::Array, VexaDataModuleJsonValueType::Null, VexaDataModuleJsonValueType::False,
        VexaDataModuleJsonValueType::True,  VexaDataModuleJsonValueType::String, VexaDataModuleJsonValueType::Number,
        VexaDataModuleJsonValueType::Object};
    for (const VexaDataModuleJsonValueType kind : kinds) {
        VexaDataModuleJsonValueSerializer empty(kind, &root);
        nested.AddMember("k" + std::to_string(static_cast<int>(kind)), &empty);
        // Adding to a value moves the member and leaves null behind, whereas adding to the root
        // copies it. Code that reuses a member after adding it must know which of the two it
        // called.
        EXPECT_TRUE(empty.GetValue()->IsNull()) << "the member was moved out";
    }
    root.AddMember("nested", &nested);

    const std::string text = root.ToString();
    EXPECT_EQ(text,
              "{\"z\":1,\"a\":-2147483648,\"m\":0,\"text\":\"引号\\\"\\\\ \\n\\u0001end\","
              "\"nested\":{\"k2\":[],\"k3\":null,\"k4\":false,\"k5\":true,\"k6\":\"\",\"k7\":0,\"k1\":{}}}");

    QJsonParseError error;
    // Reading the text back with Qt's parser shows that the escapes are valid JSON, not merely
    // equal to the string typed above.
    const QJsonDocument independent = QJsonDocument::fromJson(QByteArray::fromStdString(text), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError);
    EXPECT_EQ(independent.object().value("text").toString(), QString::fromUtf8("引号\"\\ \n\x01" "end"));
    EXPECT_EQ(independent.object().value("a").toInt(), INT_MIN);
}

// A root of another kind ignores AddMember and still prints: 2 gives an empty array, while 0 and
// the unknown 9 both give null. A null value is ignored as well, so "ignored" never shows up, even
// in the object root.
TEST(VexaDataModuleJsonRootSerailizer, OnlyAnObjectRootTakesMembers)
{
    struct Case
    {
        int rootKind;
        const char* text;
    };
    const Case cases[] = {{1, "{\"n\":7}"}, {2, "[]"}, {0, "null"}, {9, "null"}};
    for (const Case& c : cases) {
        VexaDataModuleJsonRootSerailizer root(c.rootKind);
        VexaDataModuleJsonValueSerializer value(7, &root);
        root.AddMember("n", &value);
        root.AddMember("ignored", nullptr);
        EXPECT_EQ(root.ToString(), c.text) << "root kind " << c.rootKind;
        EXPECT_EQ(value.GetValue()->GetInt(), 7) << "the root copies, the caller keeps its value";
    }
}

// AddMember on a value does nothing unless the target is an object and was built with a root, and
// unless the member holds a value.
TEST(VexaDataModuleJsonValueSerializer, MembersNeedAnOwnedObject)
{
    VexaDataModuleJsonRootSerailizer root(VexaDataModuleJsonRootSerailizer::Object);
    VexaDataModuleJsonValueSerializer member(5, &root);

    VexaDataModuleJsonValueSerializer array(VexaDataModuleJsonValueType::Array, &root);
    array.AddMember("x", &member);
    EXPECT_TRUE(array.GetValue()->Empty());

    // Without a root the object still has a value to look at but takes no members. A string
    // without a root, or an unknown kind, has no value at all and GetValue gives null.
    VexaDataModuleJsonValueSerializer ownerless(VexaDataModuleJsonValueType::Object, nullptr);
    ownerless.AddMember("x", &member);
    EXPECT_EQ(ownerless.GetValue()->MemberCount(), 0u);

    VexaDataModuleJsonValueSerializer ownerlessText(std::string("t"), nullptr);
    EXPECT_EQ(ownerlessText.GetValue(), nullptr);
    VexaDataModuleJsonValueSerializer unknownKind(static_cast<VexaDataModuleJsonValueType>(42), &root);
    EXPECT_EQ(unknownKind.GetValue(), nullptr);

    VexaDataModuleJsonValueSerializer object(VexaDataModuleJsonValueType::Object, &root);
    object.AddMember("empty", &unknownKind);
    object.AddMember("null", nullptr);
    // Adding an object to itself must leave it as it was, since a move would otherwise empty the
    // very object that receives the member.
    object.AddMember("self", &object);
    EXPECT_EQ(object.GetValue()->MemberCount(), 0u);
    // The same member was offered to two targets that refused it. Its 5 is still there, so a
    // refused call does not move the value out.
    EXPECT_EQ(member.GetValue()->GetInt(), 5);
}

// ---- reading ----

TEST(VexaDataModuleJsonRootDeserializer, ParseOutcomeTable)
{
    struct Case
    {
        // A std::string is used because two rows contain zero bytes. Their lengths are given by
        // hand: 7 characters of JSON, the zero and 7 of "garbage" make 15.
        std::string text;
        bool error;
    };
    const Case cases[] = {
        {"", true},
        {"\xEF\xBB\xBF", true},
        {"\xEF\xBB\xBF{\"a\":1}", false},
        {"\xEF\xBF{\"a\":1}", false},  // each mark byte is skipped on its own
        {"\xBB{\"a\":1}", false},
        {"\xEF\xBB\xBF\xEF\xBB\xBF{}", true},
        {" {\"a\":1} \r\n\t", false},
        {"{\"a\":1}x", true},
        {"{\"a\":1}{}", true},
        {std::string("{\"a\":1}\0garbage", 15), false},  // the text ends at a zero byte
        {std::string("\0{\"a\":1}", 8), true},
        {"{\"a\":", true},
        {"{\"a\":1", true},
        {"nonsense", true},
        {"[1,2]", false},
        {"42", false},
        {std::string(3000, '[') + std::string(3000, ']'), true},  // nesting beyond what copies allow
        {std::string(100, '[') + std::string(100, ']'), false},
        {"[1e309]", true},
        {"[9.9e308]", true},
        {"[1e-400]", false},
        {"[1.0000000000e-2147483639]", false},
        {"[-20.0000000000000000000000000100010000033E-333]", false},
        {"[123456789012345678901234567890]", false},
        {"[-]", true},
        {"[01]", true},
        {"[1.]", true},
        {"[.5]", true},
        {"[NaN]", true},
        {"[Infinity]", true},
    };
    // Numbers too large for a double are errors (9.9e308 exceeds the limit of about 1.8e308), but
    // numbers too small for one are accepted. Bracket nesting is accepted at 100 levels and
    // refused at 3000.
    for (const Case& c : cases) {
        const auto root = parse(c.text);
        EXPECT_EQ(root.HasParseError(), c.error) << '"' << c.text.substr(0, 40) << '"';
    }
    // A null pointer or a negative length counts as a failed parse, whatever the other argument
    // says.
    EXPECT_TRUE(VexaDataModuleJsonRootDeserializer(nullptr, 5).HasParseError());
    EXPECT_TRUE(VexaDataModuleJsonRootDeserializer("{}", -1).HasParseError());
}

// The object takes exactly 7 characters. Length 7 must not see "trailing", and length 6 loses the
// closing brace.
TEST(VexaDataModuleJsonRootDeserializer, ParsesOnlyTheGivenLength)
{
    const std::string text = "{\"a\":1}trailing";
    EXPECT_FALSE(VexaDataModuleJsonRootDeserializer(text.data(), 7).HasParseError());
    EXPECT_TRUE(VexaDataModuleJsonRootDeserializer(text.data(), 6).HasParseError());
}

TEST(VexaDataModuleJsonRootDeserializer, RootGettersTable)
{
    auto root = parse(R"({"int":-12,"big":2147483648,"float":3.0,"str":"文字","numstr":"12","obj":{"k":1},)"
                      R"("arr":[1,{"x":2}],"null":null,"dup":1,"dup":2})");
    ASSERT_FALSE(root.HasParseError());

    struct Case
    {
        const char* key;
        int asInt;
        const char* asString;
    };
    // GetInt converts nothing: 2147483648 is one above the int range, 3.0 has a fraction part and
    // "12" is a string, so all three give 0. A 0 therefore does not prove that the key exists. Of
    // two equal keys the first one counts, hence 1 for "dup".
    const Case cases[] = {
        {"int", -12, ""},  {"big", 0, ""},   {"float", 0, ""}, {"str", 0, "文字"}, {"numstr", 0, "12"},
        {"obj", 0, ""},    {"null", 0, ""},  {"missing", 0, ""}, {"dup", 1, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(root.GetInt(c.key), c.asInt) << c.key;
        EXPECT_EQ(root.GetString(c.key), c.asString) << c.key;
    }
    EXPECT_EQ(root.GetValue("missing"), nullptr);

    // Getters may be called after a failed parse or on a root that is not an object, and they then
    // answer as for a missing key.
    for (const char* text : {"[1]", "7", "\"s\"", "{\"a\":", ""}) {
        auto other = parse(text);
        EXPECT_EQ(other.GetInt("a"), 0) << text;
        EXPECT_EQ(other.GetString("a"), "") << text;
        EXPECT_EQ(other.GetValue("a"), nullptr) << text;
    }
}

TEST(VexaDataModuleJsonRootDeserializer, StringsKeepEmbeddedZeroBytes)
{
    auto root = parse(R"({"s":"a\u0000b","o":{"s":"c\u0000d"}})");
    // The expected strings carry a length of 3, because a plain literal would end at the zero byte
    // and compare as "a".
    EXPECT_EQ(root.GetString("s"), std::string("a\0b", 3));
    const auto* object = root.GetValue("o");
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(VexaDataModuleJsonValueDeserializer::GetStringMember(*object->GetValue(), "s"), std::string("c\0d", 3));
}

// The returned pointer belongs to the root and stays usable only until the next GetValue call, so
// each value is finished with before the next one is requested.
TEST(VexaDataModuleJsonRootDeserializer, EachGetValueReplacesTheLastOne)
{
    auto root = parse(R"({"o":{"a":1},"arr":[{"v":1.5},2,{"v":2.5}],"n":3})");
    VexaDataModuleJsonValueDeserializer* object = root.GetValue("o");
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(object->IsObject());
    EXPECT_FALSE(object->IsArray());

    // Under AddressSanitizer, touching `object` after this call is reported.
    VexaDataModuleJsonValueDeserializer* array = root.GetValue("arr");
    ASSERT_NE(array, nullptr);
    EXPECT_TRUE(array->IsArray());
    double sum = 0.0;
    for (const auto& element : array->GetValue()->GetArray()) {
        // The bare 2 in the array is skipped, leaving 1.5 + 2.5 = 4.0. These values are exact in
        // binary, so comparing with == is sound.
        if (element.IsObject())
            sum += VexaDataModuleJsonValueDeserializer::GetDoubleMember(element, "v");
    }
    EXPECT_EQ(sum, 4.0);

    VexaDataModuleJsonValueDeserializer* scalar = root.GetValue("n");
    ASSERT_NE(scalar, nullptr);
    EXPECT_FALSE(scalar->IsObject());
    EXPECT_FALSE(scalar->IsArray());
    EXPECT_EQ(root.GetValue("missing"), nullptr);
}

TEST(VexaDataModuleJsonValueDeserializer, MemberReadersTable)
{
    auto root = parse(R"({"m":{"int":12,"frac":12.0,"exp":1.25e2,"neg":-0.5,"big":4294967296,"huge":18446744073709551615,)"
                      R"("int32max":2147483647,"int32min":-2147483648,"str":"12","bool":true,"null":null,"arr":[],"obj":{}}})");
    const auto* holder = root.GetValue("m");
    ASSERT_NE(holder, nullptr);
    // The static readers work on this value directly and make no further GetValue calls on the
    // root, so the reference stays good for the whole table.
    const rapidjson::Value& m = *holder->GetValue();

    struct Case
    {
        const char* key;
        double asDouble;
        int64_t asInt64;
        int asInt;
        const char* asString;
        bool isArray;
    };
    // The integer readers accept only numbers written as integers that fit: 12.0 gives 0,
    // 4294967296 fits 64 bits but not int, and 18446744073709551615 is too large even for int64.
    // GetDoubleMember takes them all.
    const Case cases[] = {
        {"int", 12.0, 12, 12, "", false},  // written without a fraction: still its value
        {"frac", 12.0, 0, 0, "", false},
        {"exp", 125.0, 0, 0, "", false},
        {"neg", -0.5, 0, 0, "", false},
        {"big", 4294967296.0, 4294967296LL, 0, "", false},
        {"huge", 18446744073709551615.0, 0, 0, "", false},
        {"int32max", 2147483647.0, 2147483647LL, INT_MAX, "", false},
        {"int32min", -2147483648.0, -2147483648LL, INT_MIN, "", false},
        {"str", 0.0, 0, 0, "12", false},
        {"bool", 0.0, 0, 0, "", false},
        {"null", 0.0, 0, 0, "", false},
        {"arr", 0.0, 0, 0, "", true},
        {"obj", 0.0, 0, 0, "", false},
        {"missing", 0.0, 0, 0, "", false},
    };
    using R = VexaDataModuleJsonValueDeserializer;
    for (const Case& c : cases) {
        EXPECT_EQ(R::GetDoubleMember(m, c.key), c.asDouble) << c.key;
        EXPECT_EQ(R::GetInt64Member(m, c.key), c.asInt64) << c.key;
        EXPECT_EQ(R::GetIntMember(m, c.key), c.asInt) << c.key;
        EXPECT_EQ(R::GetStringMember(m, c.key), c.asString) << c.key;
        EXPECT_EQ(R::IsArrayMember(m, c.key), c.isArray) << c.key;
        // A member holding null is still found, so a non-null result here means the key exists,
        // not that it has content.
        EXPECT_EQ(R::GetMemberValue(m, c.key) != nullptr, std::string(c.key) != "missing") << c.key;
    }

    // a value that is not an object reads as defaults rather than failing
    const rapidjson::Value number(5);
    EXPECT_EQ(R::GetDoubleMember(number, "int"), 0.0);
    EXPECT_EQ(R::GetStringMember(number, "str"), "");
    EXPECT_EQ(R::GetMemberValue(number, "int"), nullptr);
    EXPECT_FALSE(R::IsArrayMember(number, "arr"));
}

TEST(VexaDataModuleJsonValueDeserializer, NumbersReadAsTheNearestDouble)
{
    // 2.2250738585072011e-308 is where a fast, approximate conversion lands one unit off
    const char* prices[] = {"0.1",   "15.35",  "9007199254740993", "2.2250738585072011e-308", "1e23", "8.41",
                            "1e-400", "-0.0", "123456789012345678901234567890", "1.0000000000e-2147483639",
                            "-20.0000000000000000000000000100010000033E-333"};
    for (const char* price : prices) {
        // The number is wrapped twice, as in {"m":{"p":0.1}}, because GetDoubleMember needs an
        // object and the root hands out values only by key.
        const std::string text = std::string("{\"p\":") + price + "}";
        auto root = parse("{\"m\":" + text + "}");
        const auto* m = root.GetValue("m");
        ASSERT_NE(m, nullptr) << price;
        double expected = 0.0;
        // from_chars serves as the reference because it rounds to the nearest double:
        // 9007199254740993 lies midway between two doubles and becomes 9007199254740992. For
        // numbers too small to represent it leaves its target unchanged, so the initial 0.0 is the
        // expected value. The comparison treats -0.0 and 0.0 as equal.
        std::from_chars(price, price + std::strlen(price), expected);
        EXPECT_EQ(VexaDataModuleJsonValueDeserializer::GetDoubleMember(*m->GetValue(), "p"), expected) << price;
    }
}
