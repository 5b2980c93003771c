#pragma once

#include <QByteArray>
#include <QString>

// What the uploader's input file names: the local path of the dump, with "/" as the
// separator, and the dump's file name behind the last "/".
struct DumpInfo
{
    // The input file, relative to the working folder.
    static QString FilePath();

    // The file's bytes as UTF-8 text; a trailing line break (CR, LF or both, as `echo`
    // and editors leave it) is not part of the path. Everything else is kept as it is.
    static DumpInfo FromContent(const QByteArray& content);

    QString localPath;
    QString fileName;   // the text behind the last "/"; empty for a path ending in "/"
    bool hasSeparator = false;
};
