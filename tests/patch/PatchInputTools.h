#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <filesystem>
#include <optional>

namespace KestTest {

// Runs the independent makers of update inputs: Debian's bzip2, bsdiff and bspatch, the
// archive packer and the BSDIFF40 -> MBDIFF10 converter. Every call works on files and
// returns false (with lastError()) when a program fails.
class PatchInputTools
{
public:
    struct Item
    {
        QByteArray name;
        QString file;
        uint32_t flags = 0644;
        bool stored = false; // the file's bytes go in as they are, not compressed
    };

    bool Pack(const QString& archive, const QList<Item>& items, int fillerBytes = 0);
    bool Bzip2(const QString& input, const QString& output);
    bool Bsdiff(const QString& oldFile, const QString& newFile, const QString& patch);
    bool Bspatch(const QString& oldFile, const QString& newFile, const QString& patch);
    bool ToMbdiff(const QString& bsdiffPatch, const QString& oldFile, const QString& output);
    // CRC-32/BZIP2 of each file, from Python's zlib.crc32 over bit-reversed bytes.
    std::optional<QList<uint32_t>> PythonCrc(const QStringList& files);

    QString lastError() const { return m_lastError; }

private:
    bool Run(const QString& program, const QStringList& args, QByteArray* output = nullptr,
             const QString& outputFile = {});
    bool RunTool(const QString& script, const QStringList& args, QByteArray* output = nullptr);

    QString m_lastError;
};

// Small file helpers for the patch tests.
bool WriteBytes(const QString& path, const QByteArray& bytes);
QByteArray ReadBytes(const QString& path);
std::filesystem::path FsPath(const QString& path);

} // namespace KestTest
