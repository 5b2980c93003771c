/*
 * Turns the input file's bytes into a dump path and file name.
 */
#include "DumpInfo.h"

QString DumpInfo::FilePath()
{
    return QStringLiteral("./dmpFileInfo.txt");
}

DumpInfo DumpInfo::FromContent(const QByteArray& content)
{
    DumpInfo info;
    info.localPath = QString::fromUtf8(content);
    int end = info.localPath.size();
    // Drops every trailing CR and LF: "/tmp/a.dmp\r\n" becomes "/tmp/a.dmp", with "a.dmp" as the
    // name.
    while (end > 0 && (info.localPath.at(end - 1) == QLatin1Char('\n') || info.localPath.at(end - 1) == QLatin1Char('\r')))
        --end;
    info.localPath.truncate(end);
    const int slash = info.localPath.lastIndexOf(QLatin1Char('/'));
    info.hasSeparator = slash >= 0;
    if (info.hasSeparator)
        info.fileName = info.localPath.mid(slash + 1);
    return info;
}
