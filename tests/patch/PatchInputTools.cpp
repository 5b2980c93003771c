/*
 * Runs the external programs that make and check patch inputs, and offers small file helpers for
 * the tests. Each tool method builds an argument list and ends in Run; the Python scripts go
 * through RunTool, which adds the interpreter and the script's folder. Program paths are macros
 * supplied by the build. Run blocks until the program ends and records a failure in m_lastError,
 * which a later success does not clear, so read it only after a failed call.
 */
#include "PatchInputTools.h"

#include <QFile>
#include <QProcess>

namespace KestTest {

bool PatchInputTools::Pack(const QString& archive, const QList<Item>& items, int fillerBytes)
{
    QStringList args{archive, QStringLiteral("--filler"), QString::number(fillerBytes), QStringLiteral("--bzip2"),
                     QStringLiteral(KEST_BZIP2_EXECUTABLE)};
    // Each item adds four arguments: option, name, file and flags. The flags go in decimal, so
    // 0644 is passed as 420.
    for (const Item& item : items) {
        // Names reach the packer as raw bytes: it turns them back with os.fsencode.
        args << (item.stored ? QStringLiteral("--stored") : QStringLiteral("--item"))
             << QFile::decodeName(item.name) << item.file << QString::number(item.flags);
    }
    return RunTool(QStringLiteral("mar_pack.py"), args);
}

bool PatchInputTools::Bzip2(const QString& input, const QString& output)
{
    // With -c the result goes to standard output, which Run sends to the output file, and the
    // input file is kept.
    return Run(QStringLiteral(KEST_BZIP2_EXECUTABLE), {QStringLiteral("-9"), QStringLiteral("-c"), input}, nullptr,
               output);
}

bool PatchInputTools::Bsdiff(const QString& oldFile, const QString& newFile, const QString& patch)
{
    return Run(QStringLiteral(KEST_BSDIFF_EXECUTABLE), {oldFile, newFile, patch});
}

bool PatchInputTools::Bspatch(const QString& oldFile, const QString& newFile, const QString& patch)
{
    return Run(QStringLiteral(KEST_BSPATCH_EXECUTABLE), {oldFile, newFile, patch});
}

bool PatchInputTools::ToMbdiff(const QString& bsdiffPatch, const QString& oldFile, const QString& output)
{
    return RunTool(QStringLiteral("bsdiff_to_mbdiff.py"), {bsdiffPatch, oldFile, output});
}

std::optional<QList<uint32_t>> PatchInputTools::PythonCrc(const QStringList& files)
{
    QByteArray output;
    if (!RunTool(QStringLiteral("crc32_bzip2.py"), files, &output))
        return std::nullopt;
    QList<uint32_t> crcs;
    for (const QByteArray& line : output.split('\n')) {
        // The newline after the last number leaves an empty piece at the end of the split.
        if (line.isEmpty())
            continue;
        bool ok = false;
        crcs << line.toUInt(&ok, 16);
        // Also catches a number too large for 32 bits. One bad line discards the whole list.
        if (!ok) {
            m_lastError = QStringLiteral("unreadable CRC line: ") + QString::fromLatin1(line);
            return std::nullopt;
        }
    }
    return crcs;
}

bool PatchInputTools::RunTool(const QString& script, const QStringList& args, QByteArray* output)
{
    // -B: no bytecode caches in the source tree.
    return Run(QStringLiteral(KEST_PYTHON3_EXECUTABLE),
               QStringList{QStringLiteral("-B"), QStringLiteral(KEST_PATCH_TOOLS_DIR "/") + script} + args, output);
}

bool PatchInputTools::Run(const QString& program, const QStringList& args, QByteArray* output,
                          const QString& outputFile)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(args);
    // Redirected output goes straight to the file, so nothing of it is left for `output` to
    // collect.
    if (!outputFile.isEmpty())
        process.setStandardOutputFile(outputFile);
    // A program that cannot start also makes the wait below return false. The limit is ten
    // minutes, and a program still running then is killed when `process` is destroyed.
    process.start();
    // Large inputs (the benchmarks' 50 MB files) take a while under load.
    if (!process.waitForFinished(600000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        m_lastError = program + QLatin1Char(' ') + args.join(QLatin1Char(' ')) + QStringLiteral(": ")
                      + process.errorString() + QLatin1Char(' ') + QString::fromLocal8Bit(process.readAllStandardError());
        return false;
    }
    if (output)
        *output = process.readAllStandardOutput();
    return true;
}

bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // The count is compared so that a short write is reported as a failure too.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives the same empty array as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::filesystem::path FsPath(const QString& path)
{
    // encodeName gives the bytes Qt itself uses for file names, so non-ASCII names reach the same
    // file.
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

} // namespace KestTest
