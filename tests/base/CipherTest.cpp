/*
 * Checks an AES block cipher, the padded buffer format built on it, and a one-byte XOR scrambling
 * of text. Expected bytes come from outside the tested code: published example vectors for single
 * blocks, and the openssl command-line tool for whole buffers, whose plain layout PlainBlocks
 * builds first. The same tool encrypts deliberately wrong layouts, so that decryption meets proper
 * cipher text with a bad trailer or fill. The default key source is shared by the whole process,
 * so the test that installs one also removes it.
 */
#include "Aes.h"
#include "CXorCrypto.h"
#include "TAesClass.h"

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

QByteArray Hex(const char* text)
{
    return QByteArray::fromHex(text);
}

// The bytes start at 0x2b and rise by 7, so no two are equal and a mixed-up order shows. At 32
// bytes the last one is 43 + 217 = 260, which the cast cuts to 4.
QByteArray KeyOfSize(int size)
{
    QByteArray key;
    for (int i = 0; i < size; ++i)
        key.append(static_cast<char>(0x2b + 7 * i));
    return key;
}

// The independent side: the openssl command-line tool over raw ECB blocks.
QByteArray OpensslEcb(const QByteArray& key, const QByteArray& data, bool decrypt = false)
{
    // A 16-byte key selects aes-128-ecb. The blocks already carry the format's own padding;
    // without -nopad openssl would add another block when encrypting, and the sizes would no
    // longer match.
    QStringList args{QStringLiteral("enc"), QStringLiteral("-aes-%1-ecb").arg(key.size() * 8),
                     QStringLiteral("-nopad"), QStringLiteral("-K"), QString::fromLatin1(key.toHex())};
    if (decrypt)
        args << QStringLiteral("-d");
    QProcess process;
    process.start(QStringLiteral("openssl"), args);
    EXPECT_TRUE(process.waitForStarted(10000)) << "openssl is not installed";
    process.write(data);
    // openssl reads until its input ends, so with the channel left open the wait below would run
    // into its time-out.
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return process.readAllStandardOutput();
}

// The plain blocks of the buffer format: data, zero fill, trailer with the padding count.
QByteArray PlainBlocks(const QByteArray& data, std::uint32_t trailerCount)
{
    QByteArray blocks = data;
    // Five bytes of data get 11 zeros; data of 0, 16 or 32 bytes gets none.
    if (blocks.size() % 16 != 0)
        blocks.append(QByteArray(16 - blocks.size() % 16, '\0'));
    QByteArray trailer(16, '\0');
    // The count takes the first four trailer bytes, lowest byte first, and the other twelve stay
    // zero. For "hello" it is 11 fill bytes plus the 16 of the trailer, 27, stored as 1b 00 00 00.
    for (int i = 0; i < 4; ++i)
        trailer[i] = static_cast<char>((trailerCount >> (8 * i)) & 0xFF);
    return blocks + trailer;
}

// The key is set on a local object that is returned by value, so it has to survive a copy or move.
// A refused key size is not reported here; it shows as an encrypted length of 0.
TAesClass CipherWithKey(const QByteArray& key)
{
    TAesClass cipher;
    cipher.InitializePrivateKey(static_cast<unsigned long>(key.size()),
                                reinterpret_cast<const unsigned char*>(key.constData()));
    return cipher;
}

QByteArray Encrypt(TAesClass& cipher, const QByteArray& data, unsigned long* length = nullptr)
{
    // Fill and trailer add at most 15 + 16 = 31 bytes, so 48 spare ones are enough. A refusal
    // returns 0 and so gives an empty array.
    QByteArray out(data.size() + 48, '\xCC');
    const unsigned long n = cipher.OnAesEncrypt(data.constData(), static_cast<unsigned long>(data.size()), out.data());
    if (length)
        *length = n;
    return out.left(static_cast<int>(n));
}

// ---- block cipher -----------------------------------------------------------

TEST(AesTest, ReproducesTheFips197ExampleVectorsBothWays)
{
    struct Vector
    {
        const char* key;
        const char* cipherText;
    };
    const Vector vectors[] = {
        {"000102030405060708090a0b0c0d0e0f", "69c4e0d86a7b0430d8cdb78070b4c55a"},
        {"000102030405060708090a0b0c0d0e0f1011121314151617", "dda97ca4864cdfe06eaf70a0ec0d7191"},
        {"000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f", "8ea2b7ca516745bfeafc49904b496089"},
    };
    const QByteArray plain = Hex("00112233445566778899aabbccddeeff");
    for (const Vector& v : vectors) {
        SCOPED_TRACE(v.key);
        const QByteArray key = Hex(v.key);
        Aes aes(key.size(), reinterpret_cast<const unsigned char*>(key.constData()));
        ASSERT_TRUE(aes.IsKeyed());

        QByteArray block(16, '\0');
        aes.Cipher(reinterpret_cast<const unsigned char*>(plain.constData()), reinterpret_cast<unsigned char*>(block.data()));
        EXPECT_EQ(block.toHex(), QByteArray(v.cipherText));

        // In place, as the buffer cipher may call it.
        aes.InvCipher(reinterpret_cast<const unsigned char*>(block.constData()), reinterpret_cast<unsigned char*>(block.data()));
        EXPECT_EQ(block, plain);

        // A copy carries its own key schedule.
        Aes copy;
        copy = aes;
        // The block still holds the plain text from the step before, so a copy that wrote nothing
        // would fail the comparison.
        copy.Cipher(reinterpret_cast<const unsigned char*>(plain.constData()), reinterpret_cast<unsigned char*>(block.data()));
        EXPECT_EQ(block.toHex(), QByteArray(v.cipherText));
    }
}

TEST(AesTest, WithoutKeyNeverPassesTheInputThrough)
{
    const QByteArray plain = Hex("00112233445566778899aabbccddeeff");
    const QByteArray shortKey(20, 'k');
    // Three ways to end up without a key: none given, a length AES does not have, and a null
    // pointer. The loop variable is a copy, so copying must keep the unkeyed state as well.
    for (Aes aes : {Aes(), Aes(20, reinterpret_cast<const unsigned char*>(shortKey.constData())), Aes(16, nullptr)}) {
        EXPECT_FALSE(aes.IsKeyed());
        QByteArray block = plain;
        // Input and output are the same buffer, so a cipher that merely returned early would leave
        // the plain text in it.
        aes.Cipher(reinterpret_cast<const unsigned char*>(block.constData()), reinterpret_cast<unsigned char*>(block.data()));
        EXPECT_EQ(block, QByteArray(16, '\0'));
    }
}

// ---- buffer format ----------------------------------------------------------

TEST(TAesClassTest, BufferEqualsOpensslBlockByBlockAndDecryptsOpensslBuffers)
{
    for (const int keySize : {16, 24, 32}) {
        const QByteArray key = KeyOfSize(keySize);
        // The lengths sit on both sides of the block boundaries, where the fill changes between
        // none, 1, 11 and 15 bytes.
        for (const int length : {0, 5, 15, 16, 17, 32}) {
            SCOPED_TRACE(QStringLiteral("key %1 bytes, input %2 bytes").arg(keySize).arg(length).toStdString());
            QByteArray data;
            for (int i = 0; i < length; ++i)
                data.append(static_cast<char>('A' + (i * 5 + keySize) % 26));
            // The length is rounded up to whole blocks and one trailer block is added: 17 bytes
            // give 32 + 16 = 48 with a count of 31, 16 bytes give 32 with a count of 16, and empty
            // input gives the trailer alone.
            const int expectedN = 16 * ((length + 15) / 16) + 16;
            const QByteArray reference = OpensslEcb(key, PlainBlocks(data, static_cast<std::uint32_t>(expectedN - length)));
            ASSERT_EQ(reference.size(), expectedN);

            TAesClass cipher = CipherWithKey(key);
            // The 16 extra bytes are a guard: they must still be 0xCC after encryption.
            QByteArray out(expectedN + 16, '\xCC');
            const unsigned long n = cipher.OnAesEncrypt(data.constData(), static_cast<unsigned long>(length), out.data());
            ASSERT_EQ(n, static_cast<unsigned long>(expectedN));
            for (int block = 0; block < expectedN / 16; ++block)
                EXPECT_EQ(out.mid(block * 16, 16).toHex(), reference.mid(block * 16, 16).toHex()) << "block " << block;
            EXPECT_EQ(out.mid(expectedN), QByteArray(16, '\xCC')) << "wrote beyond N";

            QByteArray plain(expectedN, '\0');
            bool ok = false;
            // Decrypts openssl's buffer, not the cipher's own output, so that the same mistake in
            // both directions cannot cancel out.
            const unsigned long l = cipher.OnAesUncrypt(reference.constData(), static_cast<unsigned long>(expectedN), plain.data(), &ok);
            EXPECT_TRUE(ok);
            ASSERT_EQ(l, static_cast<unsigned long>(length));
            EXPECT_EQ(plain.left(length), data);
        }
    }
}

TEST(TAesClassTest, RefusesForgedOrDamagedBuffers)
{
    const QByteArray key = KeyOfSize(16);
    struct Forged
    {
        const char* name;
        QByteArray plainBlocks; // encrypted by openssl before decryption
    };
    QByteArray reservedSet = PlainBlocks(QByteArray(16, 'x'), 16);
    // The count of 16 is right for this buffer; only byte 9 of the trailer, beyond the four count
    // bytes, is wrong.
    reservedSet[16 + 9] = '\x01';
    QByteArray fillSet = PlainBlocks("hello", 27);
    // Byte 12 lies in the fill, which covers bytes 5 to 15, and the count of 27 is right, so the
    // fill alone must cause the refusal.
    fillSet[12] = 'x';
    // A valid count runs from 16, the trailer alone, to 31, and may not exceed the buffer. With an
    // empty input the buffer is 16 bytes, so a count of 17 would give a length of -1. In 32-bit
    // arithmetic 32 - 0xFFFFFFF0 wraps to 48, more than the buffer holds.
    const std::vector<Forged> cases = {
        {"count 0", PlainBlocks(QByteArray(16, 'x'), 0)},
        {"count 15", PlainBlocks(QByteArray(16, 'x'), 15)},
        {"count 32: a whole block of fill", PlainBlocks(QByteArray(16, 'x'), 32)},
        {"count past the buffer", PlainBlocks(QByteArray(), 48)},
        {"count larger than the buffer", PlainBlocks(QByteArray(), 17)},
        {"count that underflows", PlainBlocks(QByteArray(16, 'x'), 0xFFFFFFF0u)},
        {"reserved trailer bytes set", reservedSet},
        {"zero fill not zero", fillSet},
    };
    TAesClass cipher = CipherWithKey(key);
    for (const Forged& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray buffer = OpensslEcb(key, c.plainBlocks);
        // Filled with 0xCC so that the zeros expected below prove the output was overwritten, not
        // just left alone.
        QByteArray out(buffer.size(), '\xCC');
        bool ok = true;
        EXPECT_EQ(cipher.OnAesUncrypt(buffer.constData(), static_cast<unsigned long>(buffer.size()), out.data(), &ok), 0ul);
        EXPECT_FALSE(ok);
        EXPECT_EQ(out, QByteArray(buffer.size(), '\0')) << "decrypted bytes left behind";
    }

    // Shapes refused before decryption.
    QByteArray out(64, '\0');
    const QByteArray good = Encrypt(cipher, "hello");
    bool ok = true;
    // The buffer is 32 bytes long, so 20 cuts a block in two and 0 leaves no trailer. The call
    // with a null output has the right length, which makes the pointer its only fault.
    EXPECT_EQ(cipher.OnAesUncrypt(good.constData(), 20, out.data(), &ok), 0ul);
    EXPECT_FALSE(ok);
    EXPECT_EQ(cipher.OnAesUncrypt(good.constData(), 0, out.data(), &ok), 0ul);
    EXPECT_FALSE(ok);
    EXPECT_EQ(cipher.OnAesUncrypt(good.constData(), 32, nullptr, &ok), 0ul);
    EXPECT_EQ(cipher.OnAesEncrypt("hello", 5, nullptr), 0ul);

    // A buffer made under another key.
    TAesClass other = CipherWithKey(KeyOfSize(32));
    // The layout holds no mark of the key. Under another key the blocks decrypt to noise, and it
    // is the trailer and fill rules that refuse it.
    EXPECT_EQ(other.OnAesUncrypt(good.constData(), static_cast<unsigned long>(good.size()), out.data(), &ok), 0ul);
    EXPECT_FALSE(ok);
}

TEST(TAesClassTest, KeyComesFromTheInstalledSourceOnlyAndCopiesKeepTheirOwn)
{
    // No source installed: no built-in key to fall back on.
    TAesClass::SetDefaultKeySource(nullptr);
    TAesClass unkeyed;
    // Starts at 1 so that the 0 checked below has to come from the call.
    unsigned long n = 1;
    Encrypt(unkeyed, "secret", &n);
    EXPECT_EQ(n, 0ul);

    TAesClass::SetDefaultKeySource([] { return std::string("qwertyuiopasdfgh"); });
    TAesClass byDefault;
    // Removed before byDefault is used: the object must have taken its key when it was
    // constructed. This also leaves no source behind for later tests.
    TAesClass::SetDefaultKeySource(nullptr);
    TAesClass explicitKey = CipherWithKey("qwertyuiopasdfgh");
    EXPECT_EQ(Encrypt(byDefault, "secret").toHex(), Encrypt(explicitKey, "secret").toHex());
    // Six bytes of text, 10 of fill and 16 of trailer make 32.
    EXPECT_EQ(Encrypt(byDefault, "secret").size(), 32);

    // A key of a size AES does not have leaves the object without a key.
    TAesClass refused = CipherWithKey(KeyOfSize(20));
    Encrypt(refused, "secret", &n);
    EXPECT_EQ(n, 0ul);

    TAesClass copy(byDefault);
    TAesClass assigned;
    assigned = byDefault;
    // The temporary key array lives only until this statement ends, so the object must not keep
    // the pointer. Changing the key after the copies were made shows that they do not share it.
    byDefault.InitializePrivateKey(32, reinterpret_cast<const unsigned char*>(KeyOfSize(32).constData()));
    EXPECT_EQ(Encrypt(copy, "secret").toHex(), Encrypt(explicitKey, "secret").toHex());
    EXPECT_EQ(Encrypt(assigned, "secret").toHex(), Encrypt(explicitKey, "secret").toHex());
    EXPECT_NE(Encrypt(byDefault, "secret").toHex(), Encrypt(explicitKey, "secret").toHex());
}

// ---- one-byte scrambling ----------------------------------------------------

TEST(CXorCryptoTest, CombinesUtf8BytesWithTheKey)
{
    struct Case
    {
        QString text;
        char key;
        QString scrambled;
    };
    // For "abc" the first byte is 0x61 ^ 0x5A = 0x3B, a semicolon. Texts and keys here stay below
    // 0x80, so the scrambled bytes do too and remain valid UTF-8 on the way through a QString.
    const Case cases[] = {
        {QString(), 0x5A, QString()},
        {QStringLiteral("abc"), 0x5A, QStringLiteral(";89")},
        {QStringLiteral("P@ssw0rd!"), 0x11, QStringLiteral("AQbbf!cu0")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(CXorCrypto::getXorEncryptDecrypt(c.text, c.key), c.scrambled);
        // XOR with the same key undoes itself, so one function serves both directions.
        EXPECT_EQ(CXorCrypto::getXorEncryptDecrypt(c.scrambled, c.key), c.text);
    }
    // Two characters of three UTF-8 bytes each, so a conversion through a one-byte encoding would
    // fail here.
    const QString chinese = QStringLiteral("价格");
    EXPECT_EQ(CXorCrypto::qstringToByte(chinese), QByteArray("\xE4\xBB\xB7\xE6\xA0\xBC"));
    EXPECT_EQ(CXorCrypto::byteToQString(CXorCrypto::qstringToByte(chinese)), chinese);
}

} // namespace
