/*
 * Pins down, without a server, which version texts PassesVersionGate lets through and what Merge
 * does to a TUpdateInfo. Merge changes the fields in place and returns whether the text could be
 * read, so the tests look at both.
 */
#include "UpdateInfoReader.h"

#include <gtest/gtest.h>

namespace {

// The gate beyond the rows the answer table shows.
TEST(UpdateInfoReaderTest, VersionGate)
{
    const struct
    {
        const char* version;
        bool passes;
    } cases[] = {
        {"1.0.0", true},        {"1.0.0.0", true},         {"1.0.0.8", false},     {"1.0.0.8.1", false},
        {"1.0.0.7", true},      {"1.0.0.80", true},        {"1.0.0.8x", false},    {"1.0.1", true},
        {"1.1", false},         {"2.1", false},            {"2", false},           {"", false},
        {" ", false},           {"0.9.9.9", false},        {"0.99.0", false},      {"1.-1.5", false},
        {"1.0.-1", false},      {"-1.5.0", false},         {"+2.0.0", true},       {"1..0", true},
        {"1.0.0.", true},       {"..", false},             {"x.y.z", false},       {"2abc.0.0", true},
        {"-.0.0", false},       {"99999999999999999999.0.0", true}, {"1.0.99999999999999999999", true},
        {"1.0.0.-8", true},     {"１.0.0", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UpdateInfoReader::PassesVersionGate(QString::fromUtf8(c.version)), c.passes) << c.version;
}

TEST(UpdateInfoReaderTest, DocumentsThatAreNotJsonLeaveTheInformationAlone)
{
    for (const char* text : {"", "null", "{", "{\"Version\": \"6.1.0\",}", "\"6.1.0\"", "42", "{\"Version\": \"7.0.0\"} x",
                             "{\"Version\": \"7.0.0\xff\"}"}) {
        TUpdateInfo info;
        info.Version = QStringLiteral("6.0.0");
        const bool read = UpdateInfoReader::Merge(QByteArray(text), info);
        EXPECT_EQ(info.Version, QStringLiteral("6.0.0")) << text;
        EXPECT_FALSE(read) << text;
    }
}

TEST(UpdateInfoReaderTest, DeepNestingAndRepeatedKeys)
{
    TUpdateInfo info;
    // A parser that recurses once per level could run out of stack here. The balanced brackets
    // form a valid array and count as read, though they fill no field.
    const QByteArray deep = QByteArray(500000, '[') + QByteArray(500000, ']');
    EXPECT_TRUE(UpdateInfoReader::Merge(deep, info));
    EXPECT_FALSE(UpdateInfoReader::Merge(QByteArray(500000, '['), info));
    EXPECT_FALSE(UpdateInfoReader::Merge("{\"desc\": " + QByteArray(500000, '{'), info));

    // The first of two equal keys decides even if its value is unusable: the object leaves Version
    // at its initial " ", and "6.1.0" is not taken up.
    EXPECT_TRUE(UpdateInfoReader::Merge(R"({"Version": {"x": [1]}, "Version": "6.1.0", "desc": "a", "desc": "b"})", info));
    EXPECT_EQ(info.Version, QStringLiteral(" "));
    EXPECT_EQ(info.desc, QStringLiteral("a"));
}

} // namespace
