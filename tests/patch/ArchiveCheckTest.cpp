/*
 * Checks how an archive's entry is turned into a check and how that check judges a file. FromEntry
 * comes first and either gives a check or names the reason for its refusal; Verify then compares a
 * file's size and digest and answers with an empty text when both fit. The first test varies the
 * entry and keeps the file, the second keeps the entry and varies the file. Both rest on the same
 * short content, from which the helpers derive matching sizes and digests.
 */
#include "ArchiveCheck.h"
#include "PatchInputTools.h"

#include <QCryptographicHash>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// These are 23 bytes; the expected messages below contain that number, so a change here must be
// carried over to them.
const QByteArray kArchive = "MAR1 some archive bytes";

// All three arguments are plain strings, so the compiler does not notice a wrong order: algorithm,
// digest, size.
TPatchInfo Entry(const QString& hashfunc, const QString& hashvalue, const QString& size)
{
    TPatchInfo entry;
    entry.type = QStringLiteral("complete");
    entry.hashfunc = hashfunc;
    entry.hashvalue = hashvalue;
    entry.size = size;
    return entry;
}

// The digest is always that of kArchive. Capitals serve to show that the case of the hexadecimal
// digits does not matter.
QString Hex(QCryptographicHash::Algorithm algorithm, bool upper = false)
{
    const QString hex = QString::fromLatin1(QCryptographicHash::hash(kArchive, algorithm).toHex());
    return upper ? hex.toUpper() : hex;
}

// What update.json may say of an archive: only a size and a strong digest let it through,
// and then only a file with exactly those bytes.
TEST(ArchiveCheckTest, OnlyASizeAndAStrongDigestAreAccepted)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("complete.mar"));
    ASSERT_TRUE(KestTest::WriteBytes(path, kArchive));
    const QString size = QString::number(kArchive.size());
    const QString sha256 = Hex(QCryptographicHash::Sha256);

    struct Case
    {
        const char* name;
        TPatchInfo entry;
        const char* refusal;  // nullptr: accepted, and the file passes
    };
    // Algorithm names pass in any of the shown spellings, with or without a hyphen, but a blank
    // behind the name is not cut off. The md5, sha1 and sha3 entries carry correct digests, so the
    // algorithm alone is the reason for refusal. 9223372036854775808 is 2^63, one more than a
    // signed 64-bit number holds. A digest has bits / 4 digits: 64 for SHA-256, 128 for SHA-512.
    const Case cases[] = {
        {"sha256", Entry("sha256", sha256, size), nullptr},
        {"SHA-384 in capitals", Entry("SHA-384", Hex(QCryptographicHash::Sha384, true), size), nullptr},
        {"Sha512", Entry("Sha512", Hex(QCryptographicHash::Sha512), size), nullptr},
        {"no size", Entry("sha256", sha256, " "), "the archive has no size"},
        {"empty size", Entry("sha256", sha256, ""), "the archive has no size"},
        {"size with a sign", Entry("sha256", sha256, "+23"), "the archive size is not a number: \"+23\""},
        {"size past 63 bits", Entry("sha256", sha256, "9223372036854775808"),
         "the archive size is not a number: \"9223372036854775808\""},
        {"no algorithm", Entry(" ", sha256, size), "the archive has no digest"},
        {"no digest", Entry("sha256", " ", size), "the archive has no digest"},
        {"md5", Entry("md5", Hex(QCryptographicHash::Md5), size),
         "the archive digest \"md5\" is not accepted, SHA-256, SHA-384 or SHA-512 is required"},
        {"sha1", Entry("sha-1", Hex(QCryptographicHash::Sha1), size),
         "the archive digest \"sha-1\" is not accepted, SHA-256, SHA-384 or SHA-512 is required"},
        {"sha3", Entry("sha3-256", Hex(QCryptographicHash::Sha3_256), size),
         "the archive digest \"sha3-256\" is not accepted, SHA-256, SHA-384 or SHA-512 is required"},
        {"blank after the name", Entry("sha256 ", sha256, size),
         "the archive digest \"sha256 \" is not accepted, SHA-256, SHA-384 or SHA-512 is required"},
        {"digest one digit short", Entry("sha256", sha256.left(63), size),
         "the archive digest is not 64 hexadecimal digits"},
        {"digest of the wrong algorithm", Entry("sha512", sha256, size),
         "the archive digest is not 128 hexadecimal digits"},
        {"not hexadecimal", Entry("sha256", QString(sha256).replace(0, 1, QLatin1Char('g')), size),
         "the archive digest is not 64 hexadecimal digits"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString problem;
        const auto check = ArchiveCheck::FromEntry(c.entry, &problem);
        if (c.refusal) {
            EXPECT_FALSE(check.has_value());
            EXPECT_EQ(problem.toStdString(), c.refusal);
            // Without a check there is nothing to verify, and the lines below would read an empty
            // optional.
            continue;
        }
        ASSERT_TRUE(check.has_value()) << problem.toStdString();
        EXPECT_EQ(check->Size(), kArchive.size());
        EXPECT_EQ(check->Verify(path), QString());
    }
}

TEST(ArchiveCheckTest, AFileThatBreaksAPromiseIsNamed)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto check = ArchiveCheck::FromEntry(
        Entry("sha256", Hex(QCryptographicHash::Sha256), QString::number(kArchive.size())), nullptr);
    ASSERT_TRUE(check.has_value());

    QByteArray changed = kArchive;
    // Byte 5 is the "s" of "some". The length stays 23, so the size check passes and the digest
    // has to find the change.
    changed[5] = 'S';
    struct Case
    {
        const char* name;
        QByteArray bytes;
        bool folder;
        const char* problem;
    };
    // The longer and the shorter file have a wrong digest as well, yet the size is what gets
    // reported: it is judged first.
    const Case cases[] = {
        {"one byte changed", changed, false, "the archive digest does not match"},
        {"one byte more", kArchive + "x", false, "the archive has 24 bytes, 23 expected"},
        {"cut short", kArchive.left(10), false, "the archive has 10 bytes, 23 expected"},
        {"a folder", {}, true, "the archive is not a file: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case's name doubles as the file name, which gives each case its own path in the
        // shared folder.
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        if (c.folder)
            ASSERT_TRUE(QDir().mkpath(path));
        else
            ASSERT_TRUE(KestTest::WriteBytes(path, c.bytes));
        // The message for a folder ends with its path, known only at run time, so it is appended
        // here.
        EXPECT_EQ(check->Verify(path).toStdString(), c.folder ? c.problem + path.toStdString() : c.problem);
    }
}

} // namespace
