#pragma once

#include "kestbase_export.h"

#include <QByteArray>
#include <QString>

// The legacy one-byte scrambling of texts: each byte of the text's UTF-8 form is
// combined with the key by exclusive or. It hides nothing from a reader of the code and
// survives a round trip only for 7-bit ASCII texts and keys (other bytes may not form
// UTF-8 and come back as replacement characters); kept to read values stored by
// earlier clients.
class KESTBASE_EXPORT CXorCrypto
{
public:
    static QByteArray qstringToByte(const QString& text);
    static QString byteToQString(const QByteArray& bytes);
    static QString getXorEncryptDecrypt(const QString& text, const char& key);

    CXorCrypto() = default;
    CXorCrypto(const CXorCrypto&) = default;
    // Nothing to assign: the class has no state.
    CXorCrypto& operator=(const CXorCrypto&) { return *this; }
    CXorCrypto& operator=(CXorCrypto&&) noexcept { return *this; }
};
