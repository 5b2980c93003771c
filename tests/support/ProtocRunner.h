#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace KestTest {

// Runs the protoc found at configure time, as the independent side of encoding tests.
class ProtocRunner
{
public:
    // Import paths; the default is the quote protocol's schema folder.
    explicit ProtocRunner(QStringList importPaths = {defaultProtoDir()});

    static QString executable();
    static QString defaultProtoDir();

    // Text format -> binary of message `type` declared in `protoFile` (relative to an import path).
    std::optional<QByteArray> encode(const QString& type, const QString& text, const QString& protoFile) const;
    // Binary -> text format.
    std::optional<QString> decode(const QString& type, const QByteArray& bytes, const QString& protoFile) const;
    // Binary -> protoc's schema-less field dump.
    std::optional<QString> decodeRaw(const QByteArray& bytes) const;

    QString lastError() const { return m_lastError; }

private:
    std::optional<QByteArray> run(const QStringList& args, const QByteArray& input) const;

    QStringList m_importPaths;
    mutable QString m_lastError;
};

} // namespace KestTest
