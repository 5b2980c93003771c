/*
 * Turns the size and digest texts of an update entry into a check that can be run on a file. The
 * constructor is private, so an object comes out of FromEntry with a parsed size and a digest of
 * the right length for its algorithm. Verify compares the lengths first and reads the file for
 * hashing only when they agree.
 */
#include "ArchiveCheck.h"

#include <QFile>
#include <QFileInfo>

#include <array>
#include <limits>
#include <utility>

namespace {

struct Algorithm
{
    const char* name;  // lower case, without hyphen
    QCryptographicHash::Algorithm algorithm;
    int digestBytes;
};

const std::array<Algorithm, 3> kAlgorithms = {{
    {"sha256", QCryptographicHash::Sha256, 32},
    {"sha384", QCryptographicHash::Sha384, 48},
    {"sha512", QCryptographicHash::Sha512, 64},
}};

// The blank " " stands for "not given" in the update information.
bool Given(const QString& text)
{
    return text != QLatin1String(" ") && !text.isEmpty();
}

const Algorithm* FindAlgorithm(const QString& name)
{
    // "SHA-256" becomes "sha-256", and dropping the character at index 3 leaves "sha256". A name
    // such as "md5" matches no table entry and gives null.
    QString key = name.toLower();
    if (key.startsWith(QLatin1String("sha-")))
        key.remove(3, 1);
    for (const Algorithm& algorithm : kAlgorithms) {
        if (key == QLatin1String(algorithm.name))
            return &algorithm;
    }
    return nullptr;
}

std::optional<qint64> ParseSize(const QString& text)
{
    // The largest qint64, 9223372036854775807, has 19 digits. Leading zeros count towards the
    // limit as well.
    if (text.isEmpty() || text.size() > 19)
        return std::nullopt;
    qint64 value = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        const int digit = c.unicode() - '0';
        // Tested before the multiplication, because signed overflow is undefined. After
        // 922337203685477580 a digit 7 still passes, while 8 lowers the bound to
        // 922337203685477579 and is refused.
        if (value > (std::numeric_limits<qint64>::max() - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

// Needed because QByteArray::fromHex skips invalid characters instead of failing. Empty text
// passes here; the length test in FromEntry catches it.
bool IsHex(const QString& text)
{
    for (const QChar c : text) {
        if (!(c >= QLatin1Char('0') && c <= QLatin1Char('9')) && !(c >= QLatin1Char('a') && c <= QLatin1Char('f'))
            && !(c >= QLatin1Char('A') && c <= QLatin1Char('F')))
            return false;
    }
    return true;
}

} // namespace

ArchiveCheck::ArchiveCheck(qint64 size, QCryptographicHash::Algorithm algorithm, QByteArray digest)
    : m_size(size)
    , m_algorithm(algorithm)
    , m_digest(std::move(digest))
{
}

std::optional<ArchiveCheck> ArchiveCheck::FromEntry(const TPatchInfo& entry, QString* problem)
{
    auto refuse = [problem](const QString& why) {
        if (problem)
            *problem = why;
        return std::nullopt;
    };
    if (!Given(entry.size))
        return refuse(QStringLiteral("the archive has no size"));
    const std::optional<qint64> size = ParseSize(entry.size);
    if (!size)
        return refuse(QStringLiteral("the archive size is not a number: \"%1\"").arg(entry.size.left(40)));
    if (!Given(entry.hashfunc) || !Given(entry.hashvalue))
        return refuse(QStringLiteral("the archive has no digest"));
    const Algorithm* algorithm = FindAlgorithm(entry.hashfunc);
    if (!algorithm)
        return refuse(QStringLiteral("the archive digest \"%1\" is not accepted, SHA-256, SHA-384 or SHA-512 is required")
                          .arg(entry.hashfunc.left(40)));
    // Each byte takes two digits, so SHA-256 needs 64 and SHA-512 needs 128.
    if (entry.hashvalue.size() != algorithm->digestBytes * 2 || !IsHex(entry.hashvalue))
        return refuse(QStringLiteral("the archive digest is not %1 hexadecimal digits").arg(algorithm->digestBytes * 2));
    return ArchiveCheck(*size, algorithm->algorithm, QByteArray::fromHex(entry.hashvalue.toLatin1()));
}

QString ArchiveCheck::Verify(const QString& path) const
{
    const QFileInfo info(path);
    if (!info.isFile())
        return QStringLiteral("the archive is not a file: %1").arg(path);
    if (info.size() != m_size)
        return QStringLiteral("the archive has %1 bytes, %2 expected").arg(info.size()).arg(m_size);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("the archive cannot be read: %1").arg(file.errorString());
    QCryptographicHash hash(m_algorithm);
    // The error state is asked too, so that a read that broke off is reported as such and not as a
    // digest mismatch.
    if (!hash.addData(&file) || file.error() != QFileDevice::NoError)
        return QStringLiteral("the archive cannot be read: %1").arg(file.errorString());
    if (hash.result() != m_digest)
        return QStringLiteral("the archive digest does not match");
    return QString();
}
