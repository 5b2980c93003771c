#include "CConfigFile.h"

#include "CPathMgr.h"

#include <QFile>

std::optional<QByteArray> CConfigFile::Read(const QString& fileName)
{
    const QString path = CPathMgr::ConfigFilePath(fileName);
    if (path.isEmpty())
        return std::nullopt;
    return ReadPath(path);
}

std::optional<QByteArray> CConfigFile::ReadPath(const QString& path)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    return bytes;
}
