#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtEndian>

#include "VornQtDataModuleDataBuffer.h"

// Helpers shared by the quote frame tests; they frame and escape bytes on their own so
// that the code under test is checked against an independent construction.
namespace QuoteFrameTestUtil {

inline QByteArray withLength(const QByteArray& envelope)
{
    QByteArray frame(4, '\0');
    qToBigEndian<quint32>(quint32(envelope.size()), frame.data());
    return frame + envelope;
}

inline QByteArray bytesOf(const VornQtDataModuleDataBuffer& buffer)
{
    return QByteArray(buffer.data, int(buffer.length));
}

// Bytes as a text-format string literal, every byte octal-escaped.
inline QString textLiteral(const QByteArray& bytes)
{
    QString out = QStringLiteral("\"");
    for (const char c : bytes)
        out += QStringLiteral("\\%1").arg(uint(uchar(c)), 3, 8, QLatin1Char('0'));
    return out + QLatin1Char('"');
}

// Field numbers at the top level of a protoc --decode_raw dump, in order.
inline QStringList topLevelNumbers(const QString& raw)
{
    QStringList numbers;
    for (const QString& line : raw.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (!line.startsWith(QLatin1Char(' ')) && line != QLatin1String("}"))
            numbers << line.section(QLatin1Char(' '), 0, 0).remove(QLatin1Char(':'));
    return numbers;
}

} // namespace QuoteFrameTestUtil
