/*
 * Tests the reading and applying of MBDIFF10 patches, first with patches made by the real bsdiff
 * tools and then with damaged and hand-made ones. The way through the code is fixed: the header is
 * read, the installed file is loaded and compared with it, and then the blocks are applied to an
 * output file. ApplyPatchFile walks that way and returns the first code that is not 0, so a case
 * can tell by its number which stage refused. Small helpers write and read big-endian numbers,
 * which lets tests build a patch or change single fields of a good one.
 */
#include "BinaryPatch.h"
#include "Crc32.h"
#include "MarReader.h"
#include "PatchInputTools.h"

#include "LogRecorder.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include <unistd.h>

using KestTest::FsPath;
using KestTest::PatchInputTools;
using KestTest::ReadBytes;
using KestTest::WriteBytes;

namespace {

struct FileCloser
{
    // A unique_ptr does not call its deleter for a null pointer, so a failed open never reaches
    // fclose.
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Gives an empty File when the open fails; callers that expect this test it before use.
File Open(const QString& path, const char* mode)
{
    return File(std::fopen(QFile::encodeName(path).constData(), mode));
}

// The highest byte comes first whatever the machine's own order: 1000 becomes 00 00 03 E8.
QByteArray BigEndian32(quint32 value)
{
    const char bytes[4] = {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
    return QByteArray(bytes, 4);
}

// Four bytes are exchanged for four, so the size and all later offsets stay as they were.
void PutBigEndian32(QByteArray& bytes, int at, quint32 value)
{
    bytes.replace(at, 4, BigEndian32(value));
}

quint32 GetBigEndian32(const QByteArray& bytes, int at)
{
    quint32 value = 0;
    // The cast to quint8 matters where char is signed: a byte of FF would otherwise become -1 and
    // overwrite the higher bytes already collected.
    for (int i = 0; i < 4; ++i)
        value = value << 8 | quint8(bytes[at + i]);
    return value;
}

QByteArray TextLines(int lines, int variant)
{
    QByteArray text;
    for (int i = 0; i < lines; ++i) {
        if (variant && i % 50 == 7)
            text += "changed line " + QByteArray::number(i * variant) + "\n";
        else if (variant && i % 170 == 3)
            continue;
        else
            text += "line " + QByteArray::number(i) + ": price 12.34, volume 5600, turnover 69104.00\n";
        if (variant && i % 300 == 11)
            text += "an inserted line\n";
    }
    return text;
}

// A shared library that this process has loaded from the machine.
QString MachineLibrary()
{
    // In this Linux listing the path is the last field, so everything from the first slash on is
    // the file name. The result is empty when no such library is loaded, and the caller must check
    // for that.
    for (const QByteArray& line : ReadBytes(QStringLiteral("/proc/self/maps")).split('\n')) {
        const int slash = line.indexOf('/');
        if (slash >= 0 && line.contains("libbz2.so"))
            return QString::fromLocal8Bit(line.mid(slash));
    }
    return {};
}

// Flipped bytes all over, a block inserted and a block removed.
QByteArray Mutated(QByteArray bytes)
{
    // The fixed seed makes the copy the same in each run for the same library.
    QRandomGenerator generator(42);
    for (int i = 100; i < bytes.size(); i += 997)
        bytes[i] = char(generator.bounded(256));
    // The result is 200 bytes shorter than the input. For 30000 bytes the block goes in at 10000,
    // the size becomes 30300, and 500 bytes are removed from 20200 on.
    bytes.insert(bytes.size() / 3, QByteArray(300, '\x5a'));
    bytes.remove(2 * bytes.size() / 3, 500);
    return bytes;
}

// One control step: x bytes are made by adding the diff block to the source, y bytes are copied
// from the extra block, then the source position moves by z. Only z may be negative.
struct Triple
{
    quint32 x;
    quint32 y;
    qint32 z;
};

// The header takes 32 bytes: the tag, then source size at 8, source CRC at 12, output length at
// 16, and the control, diff and extra lengths at 20, 24 and 28. The block lengths come from the
// real blocks, so a patch made here can be inconsistent only in its triples or its output length.
QByteArray MakePatch(const QByteArray& source, const std::vector<Triple>& triples, const QByteArray& diff,
                     const QByteArray& extra, quint32 destLength)
{
    QByteArray control;
    for (const Triple& t : triples)
        control += BigEndian32(t.x) + BigEndian32(t.y) + BigEndian32(quint32(t.z));
    return "MBDIFF10" + BigEndian32(quint32(source.size()))
           + BigEndian32(Crc32Bzip2(source.constData(), size_t(source.size()))) + BigEndian32(destLength)
           + BigEndian32(quint32(control.size())) + BigEndian32(quint32(diff.size()))
           + BigEndian32(quint32(extra.size())) + control + diff + extra;
}

// Each test has a temporary folder of its own, so fixed names such as "old" and "output" do not
// meet those of another test. Within a test the loops use them again.
class BinaryPatchTest : public ::testing::Test
{
protected:
    QString Path(const QString& name) const { return m_dir.filePath(name); }

    QString Write(const QString& name, const QByteArray& bytes)
    {
        const QString path = Path(name);
        // A failed write is recorded but the path is still returned, so the test goes on and may
        // report further errors.
        EXPECT_TRUE(WriteBytes(path, bytes)) << path.toStdString();
        return path;
    }

    // bsdiff's patch from old to new, converted; returns the MBDIFF10 file (and the
    // BSDIFF40 one through `bsdiffPatch`).
    QString MakeRealPatch(const QString& oldFile, const QString& newFile, QString* bsdiffPatch = nullptr)
    {
        // Both patch names derive from the old file's name, so a second call for the same old file
        // uses the same two paths.
        const QString bsdiff = oldFile + QStringLiteral(".bsdiff40");
        const QString mbdiff = oldFile + QStringLiteral(".mbdiff10");
        EXPECT_TRUE(m_tools.Bsdiff(oldFile, newFile, bsdiff)) << m_tools.lastError().toStdString();
        // The converter needs the old file too, because the MBDIFF10 header carries its size and
        // CRC, which the bsdiff patch does not.
        EXPECT_TRUE(m_tools.ToMbdiff(bsdiff, oldFile, mbdiff)) << m_tools.lastError().toStdString();
        if (bsdiffPatch)
            *bsdiffPatch = bsdiff;
        return mbdiff;
    }

    // Applies a patch file to an installed file as the patch action does: the first code
    // that is not 0.
    static int ApplyPatchFile(const QString& patchFile, const QString& installedFile, const QString& outputFile)
    {
        // The output is opened last, so a bad header or a wrong installed file leaves an existing
        // output as it was. The codes from -100 to -102 stand for files that could not be opened
        // here and cannot be confused with the positive codes of the patch functions.
        File patch = Open(patchFile, "rb");
        if (!patch)
            return -100;
        PatchHeader header;
        if (const int result = ReadPatchHeader(patch.get(), header))
            return result;
        File installed = Open(installedFile, "rb");
        if (!installed)
            return -101;
        std::unique_ptr<unsigned char[]> source;
        // The header must have been read by now: its size and CRC decide whether the installed
        // file is accepted.
        if (const int result = LoadSourceFile(FsPath(installedFile), header, source, installed.get()))
            return result;
        File output = Open(outputFile, "wb");
        if (!output)
            return -102;
        return ApplyBinaryPatch(header, patch.get(), source.get(), output.get());
    }

    QTemporaryDir m_dir;
    PatchInputTools m_tools;
};

// Patches made by Debian's bsdiff give exactly the new file, the same bytes as bspatch.
TEST_F(BinaryPatchTest, RealPatchesGiveTheNewFileLikeBspatch)
{
    const QString library = MachineLibrary();
    ASSERT_FALSE(library.isEmpty());
    const QByteArray libraryBytes = ReadBytes(library);
    // The mutation changes a byte every 997 and moves blocks of hundreds, so a very small library
    // would make a poor example.
    ASSERT_GT(libraryBytes.size(), 10000);
    const QByteArray text = TextLines(3000, 0);

    const std::vector<std::tuple<const char*, QByteArray, QByteArray>> pairs{
        {"shared library and a mutated copy", libraryBytes, Mutated(libraryBytes)},
        {"edited text file", text, TextLines(3000, 3)},
        {"tiny old file", "x", "a new file that is much longer than its old version\n"},
        {"new shorter than old", text, text.mid(20000, 9000) + "tail\n"},
        {"new longer than old", text, TextLines(3000, 5) + text},
        {"one-byte new file", text.left(500), "z"},
    };
    for (const auto& [name, oldBytes, newBytes] : pairs) {
        SCOPED_TRACE(name);
        const QString oldFile = Write(QStringLiteral("old"), oldBytes);
        const QString newFile = Write(QStringLiteral("new"), newBytes);
        QString bsdiffPatch;
        const QString patch = MakeRealPatch(oldFile, newFile, &bsdiffPatch);
        const QString byBspatch = Path(QStringLiteral("by-bspatch"));
        // bspatch reads the BSDIFF40 file, while ApplyPatchFile below gets the converted one.
        // Equal results show that the conversion lost nothing.
        ASSERT_TRUE(m_tools.Bspatch(oldFile, byBspatch, bsdiffPatch)) << m_tools.lastError().toStdString();

        const QString output = Path(QStringLiteral("output"));
        EXPECT_EQ(ApplyPatchFile(patch, oldFile, output), 0);
        const QByteArray result = ReadBytes(output);
        // The arrays are compared inside EXPECT_TRUE, so a difference does not print whole
        // libraries into the test output.
        EXPECT_TRUE(result == newBytes);
        EXPECT_TRUE(result == ReadBytes(byBspatch));
    }
}

// The update's road: the patch travels as an archive item and is extracted into a patch
// data file first.
TEST_F(BinaryPatchTest, PatchExtractedFromAnArchiveApplies)
{
    const QByteArray oldBytes = TextLines(5000, 0);
    const QByteArray newBytes = TextLines(5000, 7);
    const QString oldFile = Write(QStringLiteral("KestClient"), oldBytes);
    const QString patch = MakeRealPatch(oldFile, Write(QStringLiteral("KestClient.new"), newBytes));
    const QString archive = Path(QStringLiteral("partial.mar"));
    ASSERT_TRUE(m_tools.Pack(archive, {{"KestClient.patch", patch, 0755, false}}))
        << m_tools.lastError().toStdString();

    // The reader is one shared instance, so it has to be closed again below before anything else
    // opens an archive with it.
    MarReader* reader = MarReader::GetInstance();
    ASSERT_EQ(reader->Open(FsPath(archive)), 0);
    const QString patchData = Path(QStringLiteral("KestClient.patch"));
    {
        // The inner block ends before the patch is applied. Closing the file there writes out what
        // stdio still buffers; without it the patch read back by name could be cut short.
        File data = Open(patchData, "wb");
        ASSERT_TRUE(data);
        EXPECT_EQ(reader->ExtractToStream("KestClient.patch", data.get()), 0);
    }
    reader->Close();
    EXPECT_EQ(ApplyPatchFile(patchData, oldFile, Path(QStringLiteral("out"))), 0);
    EXPECT_TRUE(ReadBytes(Path(QStringLiteral("out"))) == newBytes);
}

// A real patch damaged in its header or size.
TEST_F(BinaryPatchTest, DamagedPatchFilesAreRefused)
{
    const QString oldFile = Write(QStringLiteral("old"), TextLines(2000, 0));
    const QByteArray good = ReadBytes(MakeRealPatch(oldFile, Write(QStringLiteral("new"), TextLines(2000, 3))));
    const quint32 controlLength = GetBigEndian32(good, 20);
    const quint32 diffLength = GetBigEndian32(good, 24);
    const quint32 extraLength = GetBigEndian32(good, 28);
    const quint32 destLength = GetBigEndian32(good, 16);
    // These limits are needed by the cases below: shortening the control block must leave more
    // than nothing, and adding 2^31 to a length below 2^31 must not overflow that single field.
    ASSERT_GT(controlLength, 12u);
    ASSERT_LT(diffLength, 0x80000000u);
    ASSERT_LT(extraLength, 0x80000000u);

    std::vector<std::tuple<std::string, QByteArray, int>> cases;
    for (int i = 0; i < 8; ++i) {
        QByteArray b = good;
        b[i] = char(b[i] + 1);
        cases.emplace_back("tag byte " + std::to_string(i) + " off by one", b, 41);
    }
    cases.emplace_back("file one byte longer", good + '\0', 41);
    cases.emplace_back("file one byte shorter", good.left(good.size() - 1), 41);
    // 31 of the 32 header bytes are a failed read, which has its own code, 6, and not the 41 of a
    // malformed patch.
    cases.emplace_back("header cut short", good.left(31), 6);
    {
        // Still the right file size, but the control block ends inside a triple.
        QByteArray b = good;
        // What the control block loses the diff block gains, so the sum is unchanged and the
        // length, no longer a multiple of 12, is all that can be refused.
        PutBigEndian32(b, 20, controlLength - 1);
        PutBigEndian32(b, 24, diffLength + 1);
        cases.emplace_back("control length not whole triples", b, 41);
    }
    {
        // 32 + control + diff + extra equals the file size only modulo 2^32.
        QByteArray b = good;
        // Both lengths grow by 2^31, together by 2^32. A sum kept in 32 bits would come out right,
        // so the reader must add in a wider type.
        PutBigEndian32(b, 24, diffLength + 0x80000000u);
        PutBigEndian32(b, 28, extraLength + 0x80000000u);
        cases.emplace_back("block lengths wrapping in 32 bits", b, 41);
    }
    {
        QByteArray b = good;
        // The blocks are whole and the file size fits, so this shows only when the bytes produced
        // are compared with the announced length.
        PutBigEndian32(b, 16, destLength + 1);
        cases.emplace_back("output shorter than the announced length", b, 41);
    }
    {
        QByteArray b = good;
        PutBigEndian32(b, 16, destLength - 1);
        cases.emplace_back("output longer than the announced length", b, 41);
    }
    // The unchanged patch succeeds on the same road, so the refusals above come from the damage.
    cases.emplace_back("the good patch", good, 0);

    for (const auto& [name, bytes, code] : cases) {
        SCOPED_TRACE(name);
        const QString output = Path(QStringLiteral("output"));
        // A case refused early creates no output. Without the removal, the size check below would
        // measure the file of the case before.
        QFile::remove(output);
        EXPECT_EQ(ApplyPatchFile(Write(QStringLiteral("patch"), bytes), oldFile, output), code);
        // Nothing past the announced length is ever written.
        if (QFile::exists(output)) {
            // The limit is read from the damaged bytes, since the announced length is itself what
            // two of the cases change.
            EXPECT_LE(QFile(output).size(), qint64(GetBigEndian32(bytes, 16)));
        }
    }
}

// The installed file must be the one the patch was made for; the log tells why not.
TEST_F(BinaryPatchTest, InstalledFileMismatchesAreLogged)
{
    const QByteArray oldBytes = TextLines(1000, 0);
    const QString oldFile = Write(QStringLiteral("old"), oldBytes);
    const QString patch = MakeRealPatch(oldFile, Write(QStringLiteral("new"), TextLines(1000, 3)));

    QByteArray changed = oldBytes;
    // One flipped bit in the middle keeps the size, so the file passes the size check and is
    // stopped by the CRC with 21. The longer file is already stopped by its size with 19.
    changed[changed.size() / 2] = char(changed[changed.size() / 2] ^ 0x01);
    const QString changedFile = Write(QStringLiteral("changed"), changed);
    // The expected CRC values are computed outside the tested code. Index 0 is the old file, index
    // 1 the changed one, in the order of the list passed in.
    const auto crcs = m_tools.PythonCrc({oldFile, changedFile});
    ASSERT_TRUE(crcs) << m_tools.lastError().toStdString();

    const QString longer = Write(QStringLiteral("longer"), oldBytes + 'x');
    const std::vector<std::tuple<const char*, QString, int, QString>> cases{
        {"one byte longer", longer, 19,
         QStringLiteral("LoadSourceFile: destination file size %1 does not match expected size %2")
             .arg(oldBytes.size() + 1)
             .arg(oldBytes.size())},
        {"one byte changed", changedFile, 21,
         QStringLiteral("LoadSourceFile: destination file crc %1 does not match expected crc %2")
             .arg(crcs->at(1))
             .arg(crcs->at(0))},
    };
    for (const auto& [name, installed, code, logLine] : cases) {
        SCOPED_TRACE(name);
        // Kept to show that a refused file is not written to.
        const QByteArray before = ReadBytes(installed);
        KestTest::LogRecorder log;
        EXPECT_EQ(ApplyPatchFile(patch, installed, Path(QStringLiteral("out"))), code);
        EXPECT_TRUE(log.Messages().contains(logLine)) << log.Messages().join('\n').toStdString();
        EXPECT_TRUE(ReadBytes(installed) == before);
    }
}

TEST_F(BinaryPatchTest, UnreadableInstalledFileGives2)
{
    const QByteArray oldBytes = TextLines(100, 0);
    const QString oldFile = Write(QStringLiteral("old"), oldBytes);
    const QByteArray patchBytes = MakePatch(oldBytes, {}, {}, {}, 0);
    File patch = Open(Write(QStringLiteral("patch"), patchBytes), "rb");
    PatchHeader header;
    ASSERT_EQ(ReadPatchHeader(patch.get(), header), 0);
    std::unique_ptr<unsigned char[]> source;
    KestTest::LogRecorder log;

    // Append mode keeps the content, so the size still matches and the read is the first thing to
    // fail. Opening with "wb" would empty the file and give a size mismatch instead.
    File writeOnly = Open(oldFile, "ab");
    EXPECT_EQ(LoadSourceFile(FsPath(oldFile), header, source, writeOnly.get()), 2);
    EXPECT_TRUE(log.Messages().contains(QStringLiteral("LoadSourceFile: error reading destination file: ") + oldFile));

    File closed = Open(oldFile, "rb");
    // Closing the descriptor behind the stream makes the size query fail with EBADF although the
    // file still exists at its path. The size is therefore taken from the open stream and not from
    // the name.
    const int fd = ::fileno(closed.get());
    ::close(fd);
    EXPECT_EQ(LoadSourceFile(FsPath(oldFile), header, source, closed.get()), 2);
    EXPECT_TRUE(log.Messages().contains(QStringLiteral("LoadSourceFile: unable to stat destination file: %1, err: %2")
                                            .arg(oldFile)
                                            .arg(EBADF)));
}

TEST_F(BinaryPatchTest, OutputThatCannotBeWrittenGives64)
{
    // Three MiB are far more than a stdio buffer holds, so the data reaches the device while the
    // patch is applied.
    const QByteArray source(3 << 20, 'a');
    const QString patch = Write(QStringLiteral("patch"), MakePatch(source, {{3u << 20, 0, 0}},
                                                                   QByteArray(3 << 20, '\1'), {}, 3u << 20));
    // On Linux each write to /dev/full fails as on a full disk. The second round sends the same
    // patch to a regular file and must succeed, so the 64 comes from the target and not from the
    // patch.
    for (const char* target : std::initializer_list<const char*>{"/dev/full", nullptr}) {
        SCOPED_TRACE(target ? target : "regular file");
        const QString installed = Write(QStringLiteral("installed"), source);
        const QString output = target ? QString::fromLatin1(target) : Path(QStringLiteral("out"));
        EXPECT_EQ(ApplyPatchFile(patch, installed, output), target ? 64 : 0);
    }
    // Each source byte "a" plus a diff byte of 1 gives "b".
    EXPECT_TRUE(ReadBytes(Path(QStringLiteral("out"))) == QByteArray(3 << 20, 'b'));
}

// Hand-made control blocks over the source "0123456789".
TEST_F(BinaryPatchTest, ControlTriplesAreBoundsChecked)
{
    const QByteArray digits("0123456789");
    struct Case
    {
        const char* name;
        QByteArray source;
        std::vector<Triple> triples;
        QByteArray diff;
        QByteArray extra;
        quint32 destLength;
        int code;
        QByteArray output;
    };
    // In the first case "0123" plus four ones gives "1234", z = -4 returns from 4 to 0, and "0123"
    // and "XY" follow. The position may reach 10, the end, but not 11 or -1. For the wrapping x,
    // position 5 plus 0xFFFFFFFF is 4 in 32 bits and would look valid. Diff data with zero bytes
    // states its length, because a C string would end at the first zero.
    const std::vector<Case> cases{
        {"z moving the source back to 0", digits, {{4, 0, -4}, {4, 2, 0}}, QByteArray("\1\1\1\1\0\0\0\0", 8), "XY", 10, 0,
         "12340123XY"},
        {"z moving the source exactly to its end", digits, {{4, 0, 6}, {0, 1, 0}}, QByteArray(4, '\0'), "!", 5, 0,
         "0123!"},
        {"x = 0 and y = 0 only move the source", digits, {{0, 0, 5}, {3, 0, 0}}, QByteArray(3, '\0'), {}, 3, 0, "567"},
        {"no triples and nothing to write", digits, {}, {}, {}, 0, 0, ""},
        {"empty source, extra bytes only", {}, {{0, 5, 0}}, {}, "hello", 5, 0, "hello"},
        {"z moving the source below 0", digits, {{4, 0, -5}}, QByteArray(4, '\0'), {}, 4, 41, {}},
        {"z moving the source past its end", digits, {{4, 0, 7}}, QByteArray(4, '\0'), {}, 4, 41, {}},
        {"z at its smallest", digits, {{4, 0, INT32_MIN}}, QByteArray(4, '\0'), {}, 4, 41, {}},
        {"x past the source", digits, {{11, 0, 0}}, QByteArray(11, '\0'), {}, 11, 41, {}},
        {"x past the diff block", digits, {{4, 0, 0}}, QByteArray(3, '\0'), {}, 4, 41, {}},
        {"y past the extra block", digits, {{0, 3, 0}}, {}, "ab", 3, 41, {}},
        {"x wrapping in 32 bits", digits, {{1, 0, 4}, {0xFFFFFFFFu, 0, 0}}, QByteArray(4, '\0'), {}, 4, 41, {}},
        {"y wrapping in 32 bits", digits, {{0, 1, 0}, {0, 0xFFFFFFFFu, 0}}, {}, "ab", 2, 41, {}},
        {"output shorter than announced", digits, {{4, 0, 0}}, QByteArray(4, '\0'), {}, 5, 41, {}},
        {"output longer than announced", digits, {{4, 2, 0}}, QByteArray(4, '\0'), "ab", 5, 41, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString installed = Write(QStringLiteral("installed"), c.source);
        const QString patch = Write(QStringLiteral("patch"), MakePatch(c.source, c.triples, c.diff, c.extra, c.destLength));
        const QString output = Path(QStringLiteral("output"));
        EXPECT_EQ(ApplyPatchFile(patch, installed, output), c.code);
        // The output is compared after success only; for a refused patch the code is what counts.
        if (c.code == 0) {
            EXPECT_EQ(ReadBytes(output), c.output);
        }
    }
}

// The converter refuses what MBDIFF10 cannot hold instead of cutting it.
TEST_F(BinaryPatchTest, ConverterRefusesNumbersThatDoNotFit)
{
    // Numbers in BSDIFF40 are little-endian with the sign in the top bit of the last byte, not in
    // two's complement: -1 is 01, six zero bytes, then 80.
    auto offtin = [](qint64 value) {
        QByteArray bytes(8, '\0');
        const quint64 magnitude = quint64(value < 0 ? -value : value);
        for (int i = 0; i < 8; ++i)
            bytes[i] = char(magnitude >> (8 * i));
        if (value < 0)
            bytes[7] = char(bytes[7] | 0x80);
        return bytes;
    };
    // The three blocks of a BSDIFF40 file are bzip2 streams, so the hand-made ones are compressed
    // before they are put together.
    auto compressed = [&](const QString& name, const QByteArray& bytes) {
        const QString out = Path(name + QStringLiteral(".bz2"));
        EXPECT_TRUE(m_tools.Bzip2(Write(name, bytes), out));
        return ReadBytes(out);
    };
    const QString oldFile = Write(QStringLiteral("old"), "abcd");
    // Each value lies just outside what the target field holds: 2^32 is one above the largest
    // unsigned number, -1 is below zero, and -2147483649 is one below the smallest signed number.
    for (const auto& [name, x, z] : std::vector<std::tuple<const char*, qint64, qint64>>{
             {"x of 2^32", qint64(1) << 32, 0}, {"x below 0", -1, 0}, {"z below -2^31", 0, -(qint64(1) << 31) - 1}}) {
        SCOPED_TRACE(name);
        const QByteArray control = compressed(QStringLiteral("control"), offtin(x) + offtin(0) + offtin(z));
        const QByteArray diff = compressed(QStringLiteral("diff"), {});
        const QByteArray extra = compressed(QStringLiteral("extra"), {});
        // The header holds the tag, the compressed lengths of control and diff, and a new file
        // size of 0. The extra block has no length of its own and runs to the end of the file.
        const QString patch = Write(QStringLiteral("patch.bsdiff40"), "BSDIFF40" + offtin(control.size())
                                                                          + offtin(diff.size()) + offtin(0) + control
                                                                          + diff + extra);
        EXPECT_FALSE(m_tools.ToMbdiff(patch, oldFile, Path(QStringLiteral("patch.mbdiff10"))));
        // The error text is checked too, so that a converter failing for another reason, such as a
        // badly built patch, does not pass.
        EXPECT_TRUE(m_tools.lastError().contains(QStringLiteral("does not fit"))) << m_tools.lastError().toStdString();
    }
}

} // namespace
