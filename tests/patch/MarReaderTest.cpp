/*
 * Checks MarReader on archives packed by independent tools, some good and some broken on purpose.
 * Each test builds an archive in a temporary folder, opens it, extracts items by name to a file or
 * stream, and compares the bytes and the result code. The reader is one shared instance that holds
 * at most one open archive, so tests depend on it being closed between them. The codes expected
 * are 0 for success, 2 for an unusable archive or an unknown name, 3 for a destination that cannot
 * be created, 4 for a bad stream, 5 for an item of length 0 and 6 for a failed write.
 */
#include "MarReader.h"
#include "MarReaderAllocationProbe.h"
#include "PatchInputTools.h"

#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>

#include <unistd.h>

using KestTest::FsPath;
using KestTest::PatchInputTools;
using KestTest::ReadBytes;
using KestTest::WriteBytes;

namespace {

struct FileCloser
{
    // unique_ptr calls this only for a non-null pointer, so a failed open never reaches fclose.
    // Closing a tmpfile() stream also deletes its file.
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// The same seed gives the same bytes, so a failure can be repeated. Random bytes hardly compress,
// which keeps the stored item about as long as its content.
QByteArray RandomBytes(int size, quint32 seed)
{
    QRandomGenerator generator(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& c : bytes)
        c = char(generator.bounded(256));
    return bytes;
}

// Repetitive text compresses very well, so a few stored bytes expand into a lot of output.
QByteArray TextBytes(int lines)
{
    QByteArray text;
    for (int i = 0; i < lines; ++i)
        text += "line " + QByteArray::number(i) + ": the quick brown fox jumps over the lazy dog\n";
    return text;
}

// Reads the whole stream from its start, whatever its position. The flush and rewind are required
// between writing and reading the same stream.
QByteArray StreamBytes(std::FILE* stream)
{
    std::fflush(stream);
    std::rewind(stream);
    QByteArray bytes;
    char chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, stream)) > 0)
        bytes.append(chunk, int(n));
    return bytes;
}

// Overwrites four bytes in place, highest first, so at + 3 must lie inside the array. For
// 0x00000102 the shifts 24, 16, 8 and 0 give 00 00 01 02.
void PutBigEndian32(QByteArray& bytes, int at, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char(value >> (24 - 8 * i));
}

quint32 BigEndian32(const QByteArray& bytes, int at)
{
    quint32 value = 0;
    // The cast to quint8 matters where char is signed: a byte 0xFF would otherwise widen to -1 and
    // set every higher bit.
    for (int i = 0; i < 4; ++i)
        value = value << 8 | quint8(bytes[at + i]);
    return value;
}

class MarReaderTest : public ::testing::Test
{
protected:
    // Runs before m_dir is destroyed, so the archive is closed before its folder is removed.
    void TearDown() override { MarReader::GetInstance()->Close(); }

    QString Path(const QString& name) const { return m_dir.filePath(name); }

    // Replaces a file of the same name. A failure is recorded but does not stop the test, and the
    // path is returned either way.
    QString Write(const QString& name, const QByteArray& bytes)
    {
        const QString path = Path(name);
        EXPECT_TRUE(WriteBytes(path, bytes)) << path.toStdString();
        return path;
    }

    // Packs (name, content) pairs, compressed by bzip2 unless `stored`.
    QString Pack(const QString& archive, const QList<QPair<QByteArray, QByteArray>>& items, int filler = 0,
                 bool stored = false)
    {
        QList<PatchInputTools::Item> toolItems;
        for (int i = 0; i < items.size(); ++i) {
            PatchInputTools::Item item;
            item.name = items[i].first;
            // The archive's name is part of the input's name, so two archives packed in one test
            // do not overwrite each other's inputs.
            item.file = Write(archive + QStringLiteral(".item%1").arg(i), items[i].second);
            // Octal 0600 plus the position gives neighbouring items different flags, which lets a
            // test tell duplicates apart.
            item.flags = 0600 + i;
            item.stored = stored;
            toolItems << item;
        }
        const QString path = Path(archive);
        EXPECT_TRUE(m_tools.Pack(path, toolItems, filler)) << m_tools.lastError().toStdString();
        return path;
    }

    // Uses the same two file names on every call, so the result is read into memory before another
    // call replaces it.
    QByteArray Bzip2(const QByteArray& bytes)
    {
        const QString in = Write(QStringLiteral("bzip2-in"), bytes);
        const QString out = Path(QStringLiteral("bzip2-out"));
        EXPECT_TRUE(m_tools.Bzip2(in, out)) << m_tools.lastError().toStdString();
        return ReadBytes(out);
    }

    QTemporaryDir m_dir;
    PatchInputTools m_tools;
};

// Items of every kind the update archives carry, compressed by Debian's bzip2.
TEST_F(MarReaderTest, PackedItemsExtractByteIdenticalToFileAndStream)
{
    // 716800 bytes take three fills of a 256 KiB buffer, while the 120000 lines of text below come
    // to about 6.7 MB.
    const QByteArray binary = RandomBytes(700 * 1024, 1); // several input chunks
    const QByteArray text = TextBytes(120000);           // several output chunks per input chunk
    const QList<QPair<QByteArray, QByteArray>> items{
        {"KestClient", binary},
        {"lib/libKestBase.so", text},
        {"config/urlcfg.json", "{\"update\": {\"url\": \"https://example.invalid\"}}"},
        {"说明/更新.txt", "更新完成\n"},
        {"dup.txt", "first copy"},
        {"dup.txt", "second copy"},
        {"Case.txt", "upper"},
        {"case.txt", "lower"},
        {"empty", ""},
    };
    const QString archive = Pack(QStringLiteral("update.mar"), items, 4096);
    MarReader* reader = MarReader::GetInstance();
    ASSERT_EQ(reader->Open(FsPath(archive)), 0);

    // The second dup.txt is left out because a lookup by name gives the first one in index order.
    // The item "empty" still holds a bzip2 stream, one of no content, so it gives 0 and not the 5
    // of an item without stored bytes.
    const QList<QPair<QByteArray, QByteArray>> expected{
        {"KestClient", binary},        {"lib/libKestBase.so", text}, {"config/urlcfg.json", items[2].second},
        {"说明/更新.txt", items[3].second}, {"dup.txt", "first copy"},   {"Case.txt", "upper"},
        {"case.txt", "lower"},         {"empty", ""},
    };
    // Twice, the second time backwards: the buffers serve any order of extractions.
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < expected.size(); ++i) {
            // With 8 expected items, the second round takes number 7 when i is 0 and number 0 when
            // i is 7.
            const auto& [name, content] = expected[round == 0 ? i : expected.size() - 1 - i];
            SCOPED_TRACE(name.toStdString());
            const QString out = Path(QStringLiteral("out%1-%2").arg(round).arg(i));
            EXPECT_EQ(reader->ExtractToFile(name.toStdString(), FsPath(out)), 0);
            EXPECT_TRUE(ReadBytes(out) == content);

            // A stream receives the item at its current position.
            File stream(std::tmpfile());
            ASSERT_TRUE(stream);
            std::fputs("head:", stream.get());
            EXPECT_EQ(reader->ExtractToStream(name.toStdString(), stream.get()), 0);
            EXPECT_TRUE(StreamBytes(stream.get()) == "head:" + content);
        }
    }

    // Flags are read and kept, and duplicates keep index order in their bucket.
    const auto index = mar_wopen(FsPath(archive));
    ASSERT_TRUE(index);
    const MarEntry* first = mar_find_item(*index, "dup.txt");
    ASSERT_TRUE(first);
    // The two copies sit at positions 4 and 5 of the packed list, hence 0604 here and 0605 for the
    // next entry.
    EXPECT_EQ(first->flags, 0604u);
    ASSERT_TRUE(first->next);
    EXPECT_EQ(first->next->name, "dup.txt");
    EXPECT_EQ(first->next->flags, 0605u);
}

TEST_F(MarReaderTest, MissingItemsAndClosedArchivesGive2AndCreateNothing)
{
    const QString archive = Pack(QStringLiteral("a.mar"), {{"a.txt", "alpha"}});
    const QString other = Pack(QStringLiteral("b.mar"), {{"b.txt", "beta"}});
    MarReader* reader = MarReader::GetInstance();
    const QString out = Path(QStringLiteral("out"));

    ASSERT_EQ(reader->Open(FsPath(archive)), 0);
    // One name differs only in case and the other is a prefix of a real name: only an exact, whole
    // match counts. Since no output file may appear, the name has to be looked up before the
    // destination is created.
    EXPECT_EQ(reader->ExtractToFile("A.txt", FsPath(out)), 2);
    EXPECT_EQ(reader->ExtractToFile("a.tx", FsPath(out)), 2);
    EXPECT_FALSE(QFile::exists(out));

    // A second Open replaces the first archive.
    ASSERT_EQ(reader->Open(FsPath(other)), 0);
    EXPECT_EQ(reader->ExtractToFile("a.txt", FsPath(out)), 2);
    EXPECT_EQ(reader->ExtractToFile("b.txt", FsPath(out)), 0);
    EXPECT_EQ(ReadBytes(out), "beta");

    // A failed Open leaves no archive behind, and so does Close.
    testing::internal::CaptureStderr();
    const QString missing = Path(QStringLiteral("missing.mar"));
    EXPECT_EQ(reader->Open(FsPath(missing)), 2);
    const std::string stderrText = testing::internal::GetCapturedStderr();
    EXPECT_EQ(stderrText, "ERROR: could not open file in mar_wopen()\n" + missing.toStdString()
                              + ": " + std::strerror(ENOENT) + "\n");
    File stream(std::tmpfile());
    // b.txt was readable just before the failed Open, so a 2 here shows that the earlier archive
    // was dropped and not kept as a fallback.
    EXPECT_EQ(reader->ExtractToStream("b.txt", stream.get()), 2);
    ASSERT_EQ(reader->Open(FsPath(other)), 0);
    reader->Close();
    EXPECT_EQ(reader->ExtractToStream("b.txt", stream.get()), 2);
}

TEST_F(MarReaderTest, DestinationProblemsGiveTheirCodes)
{
    const QString archive = Pack(QStringLiteral("a.mar"), {{"a.txt", TextBytes(1000)}});
    MarReader* reader = MarReader::GetInstance();
    ASSERT_EQ(reader->Open(FsPath(archive)), 0);
    EXPECT_EQ(reader->ExtractToFile("a.txt", FsPath(Path(QStringLiteral("no/such/folder/a.txt")))), 3);
    // A full disk: the bytes cannot be written.
    EXPECT_EQ(reader->ExtractToFile("a.txt", "/dev/full"), 6);
    // /dev/full can be opened like any file and refuses only the writes, so the failure shows up
    // during extraction.
    File full(std::fopen("/dev/full", "wb"));
    ASSERT_TRUE(full);
    EXPECT_EQ(reader->ExtractToStream("a.txt", full.get()), 6);
}

TEST_F(MarReaderTest, ArchiveShrinkingAfterOpenGives2)
{
    const QString archive = Pack(QStringLiteral("a.mar"), {{"a.bin", RandomBytes(4096, 7)}});
    MarReader* reader = MarReader::GetInstance();
    ASSERT_EQ(reader->Open(FsPath(archive)), 0);
    // Open has already accepted the archive. The 4096 random bytes stay about that long when
    // packed, so the item runs far past byte 100 and cannot be read in full. That counts as a file
    // problem, 2, and not as a bad stream, 4.
    ASSERT_EQ(::truncate(QFile::encodeName(archive).constData(), 100), 0);
    File stream(std::tmpfile());
    EXPECT_EQ(reader->ExtractToStream("a.bin", stream.get()), 2);
}

// Archives broken in their header or index: Open refuses them with 2 and never allocates
// more than the file holds (the two 256 KiB buffers aside).
TEST_F(MarReaderTest, BrokenIndexesAreRefusedWithoutLargeAllocations)
{
    const QString goodPath = Pack(QStringLiteral("good.mar"), {{"a.txt", "alpha"}, {"bb.txt", "beta"}});
    const QByteArray good = ReadBytes(goodPath);
    // Bytes 4 to 7, after the magic, hold the offset of the index. The index starts with its own
    // size, which does not count those four size bytes, and ends exactly at the end of the file.
    // The cases below rely on this layout.
    const int indexOffset = int(BigEndian32(good, 4));
    const int indexSize = int(BigEndian32(good, indexOffset));
    ASSERT_EQ(indexOffset + 4 + indexSize, good.size());
    const int firstEntry = indexOffset + 4;

    // The length 12 is passed because the literal contains zero bytes, which would otherwise end
    // it early. It holds the magic, index offset 8 and index size 0xFFFFFFFF.
    QByteArray hugeIndex("MAR1\0\0\0\x08\xff\xff\xff\xff", 12);
    hugeIndex.append(QByteArray(100 - hugeIndex.size(), 'x'));

    // Each function damages its own copy, so the cases do not affect one another. An entry starts
    // with the item's offset, then its length. In the wrapping case 0xFFFFFFFF + 2 is 1 in 32
    // bits, which would seem to lie inside the file, so the sum needs a wider type. "One byte
    // long" also appends a byte, so the index still fits the file and only its surplus byte is
    // wrong.
    const std::vector<std::pair<const char*, std::function<QByteArray()>>> cases{
        {"empty file", [] { return QByteArray(); }},
        {"header cut short", [&] { return good.left(6); }},
        {"bad magic", [&] { QByteArray b = good; b[3] = '0'; return b; }},
        {"index offset at the end of the file", [&] { QByteArray b = good; PutBigEndian32(b, 4, quint32(b.size())); return b; }},
        {"index offset far past the end", [&] { QByteArray b = good; PutBigEndian32(b, 4, 0xFFFFFFF0u); return b; }},
        {"index size past the end", [&] { QByteArray b = good; PutBigEndian32(b, indexOffset, quint32(indexSize + 1)); return b; }},
        {"index one byte short", [&] { QByteArray b = good; PutBigEndian32(b, indexOffset, quint32(indexSize - 1)); return b; }},
        {"index one byte long", [&] { QByteArray b = good; PutBigEndian32(b, indexOffset, quint32(indexSize + 1)); return b + '\0'; }},
        {"name without its zero", [&] { QByteArray b = good; b[b.size() - 1] = 'x'; return b; }},
        {"entry pointing past the file", [&] { QByteArray b = good; PutBigEndian32(b, firstEntry, quint32(b.size() - 2)); return b; }},
        {"entry whose end wraps in 32 bits", [&] { QByteArray b = good; PutBigEndian32(b, firstEntry, 0xFFFFFFFFu); PutBigEndian32(b, firstEntry + 4, 2); return b; }},
        {"4 GiB index size in a 100-byte file", [&] { return hugeIndex; }},
    };
    MarReader* reader = MarReader::GetInstance();
    for (const auto& [name, make] : cases) {
        SCOPED_TRACE(name);
        const QByteArray bytes = make();
        const QString path = Write(QStringLiteral("broken.mar"), bytes);
        reader->Close(); // Open allocates its buffers anew
        int result = -1;
        const std::size_t largest = KestTest::LargestAllocationDuring([&] { result = reader->Open(FsPath(path)); });
        EXPECT_EQ(result, 2);
        // These files are far smaller than a buffer, so the upper limit is one buffer, and an
        // attempt to allocate the claimed 4 GiB index would stand out. Without the probe the
        // largest size stays 0 and the lower limit could not hold.
        if (KestTest::AllocationProbeWorks()) {
            EXPECT_GE(largest, std::size_t(MarReader::kBufferSize)); // the probe sees the buffers
            EXPECT_LE(largest, std::max<std::size_t>(MarReader::kBufferSize, std::size_t(bytes.size())));
        }
        File stream(std::tmpfile());
        EXPECT_EQ(reader->ExtractToStream("a.txt", stream.get()), 2);
    }

    // The untouched archive opens, so every refusal above comes from its one change.
    EXPECT_EQ(reader->Open(FsPath(goodPath)), 0);
}

// Items whose stored bytes are not exactly one good bzip2 stream.
TEST_F(MarReaderTest, BrokenItemsGiveTheirCodes)
{
    // About 1.1 MB, more than one of bzip2's 900 kB blocks, so a decoder can deliver the first
    // block before it meets damage further on.
    const QByteArray text = TextBytes(20000);
    const QByteArray stream = Bzip2(text);
    QByteArray corrupt = stream;
    // Inverting the bits changes every one of the 16 bytes for certain and keeps the length, so
    // only the content of the stream is wrong.
    for (int i = corrupt.size() / 2; i < corrupt.size() / 2 + 16; ++i)
        corrupt[i] = char(~corrupt[i]);

    struct Case
    {
        const char* name;
        QByteArray stored;
        int code;
    };
    // The bzip2 program itself accepts concatenated streams, but here an item must be one stream
    // and nothing after it.
    const std::vector<Case> cases{
        {"item length 0", QByteArray(), 5},
        {"stream cut short before its end marker", stream.left(stream.size() - 6), 4},
        {"stream cut in half", stream.left(stream.size() / 2), 4},
        {"corrupt stream", corrupt, 4},
        {"two concatenated streams", stream + Bzip2("second stream\n"), 4},
        {"bytes after the end of the stream", stream + "trailing", 4},
        {"not bzip2 at all", "plain text, never compressed", 4},
        {"the good stream itself", stream, 0},
    };
    QList<QPair<QByteArray, QByteArray>> items;
    // The case's name is also the item's name, so names must stay unique: a lookup would find only
    // the first of two equal ones.
    for (const Case& c : cases)
        items << qMakePair(QByteArray(c.name), c.stored);
    const QString archive = Pack(QStringLiteral("items.mar"), items, 0, true);

    MarReader* reader = MarReader::GetInstance();
    ASSERT_EQ(reader->Open(FsPath(archive)), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        File out(std::tmpfile());
        EXPECT_EQ(reader->ExtractToStream(c.name, out.get()), c.code);
        // Whatever came out before the error is a true prefix of the content.
        const QByteArray produced = StreamBytes(out.get());
        // Empty output passes too. With two streams, output from the second would follow the whole
        // text and fail this check.
        EXPECT_TRUE(text.startsWith(produced));
        if (c.code == 0) {
            EXPECT_TRUE(produced == text);
        }
    }
}

} // namespace
