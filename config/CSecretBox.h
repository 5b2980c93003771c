#pragma once

#include "kestconfig_export.h"

#include <QByteArray>
#include <QString>

#include <optional>

// Authenticated encryption (AES-256-GCM) of small secrets kept in the user's cache,
// under a random key of the user's own in a file readable by the owner only. A value
// sealed under one context (for instance the account it belongs to) opens only under
// the same context, and any change to it, the key or the context is detected.
//
// Sealed text: "gcm1:" followed by the Base64 of nonce (12 bytes), cipher text and tag
// (16 bytes).
class KESTCONFIG_EXPORT CSecretBox
{
public:
    explicit CSecretBox(QString keyFilePath);

    // True when the text has the sealed form (whether or not it opens).
    static bool IsSealed(const QString& text);

    // Seals the bytes; creates the key file on first use. Nothing when no key could
    // be read or made (logged).
    std::optional<QString> Seal(const QByteArray& plain, const QByteArray& context) const;
    // The bytes sealed in `text`; nothing when it is not sealed text, the key file is
    // missing or damaged, or the value does not authenticate (logged, never the value).
    std::optional<QByteArray> Open(const QString& text, const QByteArray& context) const;

private:
    std::optional<QByteArray> ReadKey() const;
    std::optional<QByteArray> ReadOrCreateKey() const;

    QString m_keyFilePath;
};
