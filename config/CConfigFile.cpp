#include "CConfigFile.h"

#include "CPathMgr.h"

#include <QFile>
#include <QJsonDocument>

std::optional<QJsonObject> CConfigFile::ReadObject(const QString& fileName)
{
    const std::optional<QByteArray> bytes = ReadPath(CPathMgr::ConfigFilePath(fileName));
    if (!bytes)
        return std::nullopt;
    return QJsonDocument::fromJson(*bytes).object();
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

QJsonObject CConfigFile::LenientObject(const QByteArray& json)
{
    return QJsonDocument::fromJson(QString::fromUtf8(json).toUtf8()).object();
}
