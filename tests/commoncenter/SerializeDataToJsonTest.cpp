/*
 * Checks that the bag turns each C++ value it accepts into the matching JSON value, replaces
 * repeated keys and can be emptied without touching a copy. The first test compares the whole
 * text, in which Qt writes the keys sorted.
 */
#include "CSerializeDataToJson.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

TEST(SerializeDataToJson, TakesTheCallersValueTypesAsJsonValues)
{
    CSerializeDataToJson bag;
    // Typed as const char*, so the text overload is chosen; null must become empty text.
    const char* nullText = nullptr;
    bag.AddData("std", std::string(u8"港股 & \"quote\""));
    bag.AddData("literal", "abc");
    bag.AddData("null", nullText);
    bag.AddData("qstring", QStringLiteral("x=1"));
    bag.AddData("int", 7);
    // This is -(2^53 - 1), still exact in a double. The unsigned value below exceeds 2147483647
    // and would turn negative as an int.
    bag.AddData("negative", std::int64_t(-9007199254740991));
    bag.AddData("unsigned", 4000000000u);
    bag.AddData("bool", true);
    bag.AddData("double", 0.25);
    bag.AddData("object", QJsonObject{{QStringLiteral("k"), 1}});
    bag.AddValue("array", QJsonArray{1, QStringLiteral("two")});

    EXPECT_EQ(bag.ToJson(),
              u8R"({"array":[1,"two"],"bool":true,"double":0.25,"int":7,"literal":"abc",)"
              u8R"("negative":-9007199254740991,"null":"","object":{"k":1},"qstring":"x=1",)"
              u8R"("std":"港股 & \"quote\"","unsigned":4000000000})");
}

TEST(SerializeDataToJson, LaterValueReplacesAndEmptyingKeepsNothing)
{
    CSerializeDataToJson bag;
    bag.AddData("key", "first");
    bag.AddValue("key", 2);
    EXPECT_EQ(bag.ToJson(), R"({"key":2})");

    const CSerializeDataToJson copy = bag;
    bag.setMjsonobj_Empty();
    EXPECT_EQ(bag.ToJson(), "{}");
    EXPECT_EQ(bag.getMjsonobj(), QJsonObject());
    EXPECT_EQ(copy.getMjsonobj(), QJsonObject({{QStringLiteral("key"), 2}}));
}
