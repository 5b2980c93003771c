/*
 * Scrambles a text by XOR on its UTF-8 bytes; the same call undoes itself for ASCII, as 0x41 ^
 * 0x03 is 0x42 and 0x42 ^ 0x03 is 0x41.
 */
#include "CXorCrypto.h"

QByteArray CXorCrypto::qstringToByte(const QString& text)
{
    return text.toUtf8();
}

QString CXorCrypto::byteToQString(const QByteArray& bytes)
{
    return QString::fromUtf8(bytes);
}

QString CXorCrypto::getXorEncryptDecrypt(const QString& text, const char& key)
{
    QByteArray bytes = qstringToByte(text);
    for (char& b : bytes)
        b = static_cast<char>(b ^ key);
    return byteToQString(bytes);
}
