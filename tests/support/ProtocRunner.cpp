/*
 * Drives the protoc command line as a child process. The public calls only build arguments and
 * convert between text and bytes; one private routine launches the process, feeds its standard
 * input and collects its output. A failure comes back as nullopt with the reason kept for
 * lastError(), which the next successful run clears.
 */
#include "ProtocRunner.h"

#include <QProcess>

namespace KestTest {

ProtocRunner::ProtocRunner(QStringList importPaths) : m_importPaths(std::move(importPaths)) {}

QString ProtocRunner::executable() { return QStringLiteral(KEST_PROTOC_EXECUTABLE); }

QString ProtocRunner::defaultProtoDir() { return QStringLiteral(KEST_PROTO_DIR); }

std::optional<QByteArray> ProtocRunner::encode(const QString& type, const QString& text, const QString& protoFile) const
{
    return run({QStringLiteral("--encode=") + type, protoFile}, text.toUtf8());
}

std::optional<QString> ProtocRunner::decode(const QString& type, const QByteArray& bytes, const QString& protoFile) const
{
    const auto out = run({QStringLiteral("--decode=") + type, protoFile}, bytes);
    if (!out)
        return std::nullopt;
    return QString::fromUtf8(*out);
}

std::optional<QString> ProtocRunner::decodeRaw(const QByteArray& bytes) const
{
    const auto out = run({QStringLiteral("--decode_raw")}, bytes);
    if (!out)
        return std::nullopt;
    return QString::fromUtf8(*out);
}

std::optional<QByteArray> ProtocRunner::run(const QStringList& args, const QByteArray& input) const
{
    QStringList all;
    // Import paths are searched in the order given, so an earlier folder wins for a schema name
    // found in two.
    for (const QString& path : m_importPaths)
        all << QStringLiteral("-I") + path;
    all << args;

    QProcess process;
    process.start(executable(), all);
    if (!process.waitForStarted(10000)) {
        m_lastError = QStringLiteral("cannot start protoc: ") + process.errorString();
        return std::nullopt;
    }
    process.write(input);
    // protoc reads its message until end of input; with the channel left open it would wait until
    // the timeout.
    process.closeWriteChannel();
    if (!process.waitForFinished(30000)) {
        process.kill();
        m_lastError = QStringLiteral("protoc timed out");
        return std::nullopt;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        m_lastError = QString::fromUtf8(process.readAllStandardError());
        return std::nullopt;
    }
    m_lastError.clear();
    return process.readAllStandardOutput();
}

} // namespace KestTest
