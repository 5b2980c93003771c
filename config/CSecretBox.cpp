/*
 * Seals small byte strings with AES-256-GCM and opens them again, using a key file that Seal
 * creates when it does not exist. Seal lays out nonce, cipher text and tag in one buffer and
 * writes it as prefixed Base64; Open takes the same layout apart. The context is authenticated but
 * not stored, so the caller must pass the same bytes to both. Each call reads the key afresh and
 * wipes it on return.
 */
#include "CSecretBox.h"

#include <QDebug>
#include <QFile>
#include <QSaveFile>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

namespace {

const QString kPrefix = QStringLiteral("gcm1:");
constexpr int kKeySize = 32;
constexpr int kNonceSize = 12;
constexpr int kTagSize = 16;

struct CipherContextFree
{
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

const unsigned char* Bytes(const QByteArray& data)
{
    return reinterpret_cast<const unsigned char*>(data.constData());
}

unsigned char* Bytes(QByteArray& data)
{
    return reinterpret_cast<unsigned char*>(data.data());
}

// Wipes a key held in a QByteArray before its memory is given back.
struct KeyWiper
{
    // A reference, so the wiper must be declared after the key and be destroyed before it. The key
    // must also stay the only owner of its bytes: with a shared copy, fill would detach and leave
    // the other copy unwiped.
    QByteArray& key;
    ~KeyWiper() { key.fill('\0'); }
};

} // namespace

CSecretBox::CSecretBox(QString keyFilePath)
    : m_keyFilePath(std::move(keyFilePath))
{
}

bool CSecretBox::IsSealed(const QString& text)
{
    return text.startsWith(kPrefix);
}

std::optional<QByteArray> CSecretBox::ReadKey() const
{
    QFile file(m_keyFilePath);
    if (!file.exists())
        return std::nullopt;
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << "secret key file cannot be read:" << m_keyFilePath;
        return std::nullopt;
    }
    // Asks for one byte more than a key has, so that a file that is too long shows up as well: 31
    // or 33 bytes read both count as damaged.
    QByteArray key = file.read(kKeySize + 1);
    if (key.size() != kKeySize) {
        key.fill('\0');
        qWarning().noquote() << "secret key file is damaged:" << m_keyFilePath;
        return std::nullopt;
    }
    return key;
}

std::optional<QByteArray> CSecretBox::ReadOrCreateKey() const
{
    // An existing file is never replaced, even when damaged, because a new key would make
    // everything sealed under the old one impossible to open.
    if (QFile::exists(m_keyFilePath))
        return ReadKey();

    QByteArray key(kKeySize, '\0');
    if (RAND_bytes(Bytes(key), kKeySize) != 1) {
        qWarning("secret key not created: no random bytes");
        return std::nullopt;
    }
    // The bytes go to a temporary file that commit renames into place, so a failure part way
    // leaves no partial key file behind.
    QSaveFile file(m_keyFilePath);
    // Owner-only before the first byte is written.
    const bool written = file.open(QIODevice::WriteOnly)
                         && file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
                         && file.write(key) == kKeySize && file.commit();
    if (!written) {
        key.fill('\0');
        qWarning().noquote() << "secret key file cannot be written:" << m_keyFilePath;
        return std::nullopt;
    }
    return key;
}

std::optional<QString> CSecretBox::Seal(const QByteArray& plain, const QByteArray& context) const
{
    std::optional<QByteArray> key = ReadOrCreateKey();
    if (!key)
        return std::nullopt;
    KeyWiper wiper{*key};

    // 20 plain bytes need 12 + 20 + 16 = 48 bytes, which become 64 Base64 characters, or 69 with
    // the prefix. The pointers below reach into this buffer, so it must not be resized after this.
    QByteArray sealed(kNonceSize + plain.size() + kTagSize, '\0');
    unsigned char* nonce = Bytes(sealed);
    unsigned char* cipherText = nonce + kNonceSize;
    unsigned char* tag = cipherText + plain.size();
    // Every sealing needs a new nonce: using one twice under the same key breaks both the secrecy
    // and the authentication of GCM.
    if (RAND_bytes(nonce, kNonceSize) != 1) {
        qWarning("secret not sealed: no random bytes");
        return std::nullopt;
    }

    CipherContext ctx(EVP_CIPHER_CTX_new());
    int outLength = 0;
    int finalLength = 0;
    // The order matters. The context goes in first, with a null output because it is only
    // authenticated, then the plain bytes; the tag exists only after the final step.
    const bool done = ctx
                      && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, Bytes(*key), nonce) == 1
                      && EVP_EncryptUpdate(ctx.get(), nullptr, &outLength, Bytes(context), context.size()) == 1
                      && EVP_EncryptUpdate(ctx.get(), cipherText, &outLength, Bytes(plain), plain.size()) == 1
                      && outLength == plain.size()
                      && EVP_EncryptFinal_ex(ctx.get(), cipherText + outLength, &finalLength) == 1
                      && finalLength == 0
                      && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, tag) == 1;
    if (!done) {
        qWarning("secret not sealed: the cipher failed");
        return std::nullopt;
    }
    return kPrefix + QString::fromLatin1(sealed.toBase64());
}

std::optional<QByteArray> CSecretBox::Open(const QString& text, const QByteArray& context) const
{
    if (!IsSealed(text))
        return std::nullopt;
    const auto decoded = QByteArray::fromBase64Encoding(text.mid(kPrefix.size()).toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    // 28 bytes is the least a sealed value can have; exactly 28 means that empty content was
    // sealed.
    if (!decoded || decoded.decoded.size() < kNonceSize + kTagSize) {
        qWarning("sealed secret is damaged");
        return std::nullopt;
    }
    // Does not create a key, since a new one could not open a value sealed earlier.
    std::optional<QByteArray> key = ReadKey();
    if (!key) {
        qWarning("sealed secret cannot be opened: no usable key file");
        return std::nullopt;
    }
    KeyWiper wiper{*key};

    const QByteArray& sealed = decoded.decoded;
    const int plainSize = sealed.size() - kNonceSize - kTagSize;
    const unsigned char* nonce = Bytes(sealed);
    const unsigned char* cipherText = nonce + kNonceSize;
    QByteArray tag = sealed.right(kTagSize);
    QByteArray plain(plainSize, '\0');

    CipherContext ctx(EVP_CIPHER_CTX_new());
    int outLength = 0;
    int finalLength = 0;
    // The final step compares the tag, so the tag must be set before it. Until that succeeds,
    // `plain` holds unverified bytes.
    const bool done = ctx
                      && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, Bytes(*key), nonce) == 1
                      && EVP_DecryptUpdate(ctx.get(), nullptr, &outLength, Bytes(context), context.size()) == 1
                      && EVP_DecryptUpdate(ctx.get(), Bytes(plain), &outLength, cipherText, plainSize) == 1
                      && outLength == plainSize
                      && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, Bytes(tag)) == 1
                      && EVP_DecryptFinal_ex(ctx.get(), Bytes(plain) + outLength, &finalLength) == 1;
    if (!done) {
        // Bytes that failed authentication must not reach the caller.
        plain.fill('\0');
        qWarning("sealed secret does not authenticate");
        return std::nullopt;
    }
    return plain;
}
