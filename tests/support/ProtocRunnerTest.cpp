/*
 * Checks the protoc wrapper against a small schema written to a temporary folder: text to bytes,
 * back to text, a raw dump, and a failing call.
 */
#include "ProtocRunner.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace KestTest;

TEST(ProtocRunner, EncodesDecodesAndDumpsRaw)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile proto(dir.filePath("probe.proto"));
    ASSERT_TRUE(proto.open(QIODevice::WriteOnly));
    proto.write("syntax = \"proto2\";\npackage probe;\n"
                "message M { optional int32 id = 1; optional string name = 2; }\n");
    // Closing flushes the schema to disk, where the separate protoc process has to find it.
    proto.close();

    ProtocRunner protoc({dir.path()});
    // 150 splits into 7-bit groups 22 and 1, low group first, giving 96 01; 12 02 announces field
    // 2 with two bytes.
    const auto bytes = protoc.encode("probe.M", "id: 150 name: \"ab\"", "probe.proto");
    ASSERT_TRUE(bytes) << protoc.lastError().toStdString();
    // 150 is the varint example of the wire-format documentation.
    EXPECT_EQ(bytes->toHex(' '), QByteArray("08 96 01 12 02 61 62"));

    const auto text = protoc.decode("probe.M", *bytes, "probe.proto");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->trimmed(), "id: 150\nname: \"ab\"");

    const auto raw = protoc.decodeRaw(*bytes);
    ASSERT_TRUE(raw);
    EXPECT_EQ(raw->trimmed(), "1: 150\n2: \"ab\"");

    EXPECT_FALSE(protoc.encode("probe.Missing", "", "probe.proto"));
    EXPECT_FALSE(protoc.lastError().isEmpty());
}
