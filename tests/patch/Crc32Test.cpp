/*
 * Pins Crc32Bzip2 to a known check value and to empty input, then compares it with an independent
 * implementation. The second test cuts slices from one seeded random pool, writes each to its own
 * file, has Python compute the expected values and compares them by index.
 */
#include "Crc32.h"
#include "PatchInputTools.h"

#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using KestTest::PatchInputTools;

namespace {

TEST(Crc32Test, CheckValues)
{
    EXPECT_EQ(Crc32Bzip2("123456789", 9), 0xFC891918u);
    EXPECT_EQ(Crc32Bzip2(nullptr, 0), 0u);
    EXPECT_EQ(Crc32Bzip2("", 0), 0u);
}

// Against Python's zlib.crc32 over bit-reversed bytes: every length around the eight-byte
// steps, at every alignment, and a large buffer.
TEST(Crc32Test, MatchesZlibOverReversedBits)
{
    QTemporaryDir dir;
    QRandomGenerator generator(2024);
    QByteArray pool(3 * 1024 * 1024 + 5, Qt::Uninitialized);
    for (char& c : pool)
        c = char(generator.bounded(256));

    QList<QPair<int, int>> slices; // offset, length
    // Length 13 starts at offset 5, for example; over the 41 lengths each offset from 0 to 7 comes
    // up at least five times.
    for (int length = 0; length <= 40; ++length)
        slices << qMakePair(length % 8, length);
    slices << qMakePair(3, 1000) << qMakePair(0, 65537) << qMakePair(5, pool.size() - 5);
    QStringList files;
    for (int i = 0; i < slices.size(); ++i) {
        files << dir.filePath(QString::number(i));
        ASSERT_TRUE(KestTest::WriteBytes(files.last(), pool.mid(slices[i].first, slices[i].second)));
    }
    PatchInputTools tools;
    const auto expected = tools.PythonCrc(files);
    ASSERT_TRUE(expected) << tools.lastError().toStdString();
    // Must hold before the loop below, which indexes the expected values by slice number.
    ASSERT_EQ(expected->size(), slices.size());
    for (int i = 0; i < slices.size(); ++i) {
        const auto [offset, length] = slices[i];
        EXPECT_EQ(Crc32Bzip2(pool.constData() + offset, size_t(length)), expected->at(i))
            << "offset " << offset << ", length " << length;
    }
}

} // namespace
