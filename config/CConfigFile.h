#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <optional>

// Raw reading of the client's configuration files.
class CConfigFile
{
public:
    // Bytes of a file in the configuration directory, as ReadPath gives them; nothing
    // while that directory is unknown or when the file cannot be read.
    static std::optional<QByteArray> Read(const QString& fileName);
    // Bytes of the file at `path`, without a leading UTF-8 byte-order mark
    // (editors on other systems add one).
    static std::optional<QByteArray> ReadPath(const QString& path);
    // The top-level object of JSON text, empty when it is not an object.
    static QJsonObject ObjectOf(const QByteArray& json);
    // The same, except that bytes that are not UTF-8 become replacement characters
    // instead of voiding the whole text.
    static QJsonObject LenientObject(const QByteArray& json);
};
