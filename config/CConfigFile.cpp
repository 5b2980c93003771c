/*
 * Reads configuration files whole and, as a separate step, parses JSON text. A caller can thus
 * tell an unreadable file, which gives no value, from malformed text, which gives an empty object.
 */
#include "CConfigFile.h"

#include "CPathMgr.h"

#include <QFile>
#include <QJsonDocument>

std::optional<QByteArray> CConfigFile::Read(const QString& fileName)
{
    return ReadPath(CPathMgr::ConfigFilePath(fileName));
}

std::optional<QByteArray> CConfigFile::ReadPath(const QString& path)
{
    // An empty path means the configuration directory is unknown: never guess one.
    if (path.isEmpty())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    return bytes;
}

QJsonObject CConfigFile::ObjectOf(const QByteArray& json)
{
    return QJsonDocument::fromJson(json).object();
}

QJsonObject CConfigFile::LenientObject(const QByteArray& json)
{
    // Decoding replaces invalid bytes with U+FFFD, and encoding again yields valid UTF-8 the
    // parser accepts.
    return QJsonDocument::fromJson(QString::fromUtf8(json).toUtf8()).object();
}
