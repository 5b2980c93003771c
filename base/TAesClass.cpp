/*
 * Encrypts and decrypts buffers block by block with the Aes object that each TAesClass owns, and
 * records the input's length in a trailer block. The key comes from the installed source at
 * construction or from InitializePrivateKey later. m_lpAes is never null: when a key is absent or
 * has a wrong size it holds an Aes built without one, and both buffer calls check IsKeyed before
 * using it. OnAesUncrypt reads the layout that OnAesEncrypt writes, so a change to one must be
 * matched in the other.
 */
#include "TAesClass.h"

#include "Aes.h"

#include <QDebug>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

constexpr unsigned long kBlock = 16;

std::atomic<TAesClass::KeySource> g_defaultKeySource{nullptr};

std::unique_ptr<Aes> MakeCipher(unsigned long keySize, const unsigned char* key)
{
    if (keySize != 16 && keySize != 24 && keySize != 32) {
        qWarning("TAesClass: key of %lu bytes refused (16, 24 or 32 expected)", keySize);
        return std::make_unique<Aes>();
    }
    return std::make_unique<Aes>(static_cast<int>(keySize), key);
}

// Combines the bytes with OR, so one set bit anywhere makes the result false. A count of 0 gives
// true, which is the case of an input that ends on a block boundary and has no fill.
bool AllZero(const unsigned char* bytes, unsigned long count)
{
    unsigned char acc = 0;
    for (unsigned long i = 0; i < count; ++i)
        acc |= bytes[i];
    return acc == 0;
}

} // namespace

void TAesClass::SetDefaultKeySource(KeySource source)
{
    g_defaultKeySource.store(source);
}

TAesClass::TAesClass()
{
    // The source is asked once, here: installing another one later does not change the key of
    // objects that already exist.
    const KeySource source = g_defaultKeySource.load();
    const std::string key = source ? source() : std::string();
    if (key.empty()) {
        m_lpAes = std::make_unique<Aes>();
        return;
    }
    m_lpAes = MakeCipher(key.size(), reinterpret_cast<const unsigned char*>(key.data()));
}

TAesClass::~TAesClass() = default;

TAesClass::TAesClass(const TAesClass& other)
    : m_lpAes(std::make_unique<Aes>(*other.m_lpAes))
{
}

TAesClass& TAesClass::operator=(const TAesClass& other)
{
    // The copy is made before the old cipher is released, so an exception while making it leaves
    // this object unchanged.
    if (this != &other)
        m_lpAes = std::make_unique<Aes>(*other.m_lpAes);
    return *this;
}

void TAesClass::InitializePrivateKey(unsigned long keySize, const unsigned char* key)
{
    if (!key) {
        qWarning("TAesClass: no key given");
        // Replaces the previous cipher too, so a call without a key does not leave the object
        // working under its old one.
        m_lpAes = std::make_unique<Aes>();
        return;
    }
    m_lpAes = MakeCipher(keySize, key);
}

unsigned long TAesClass::OnAesEncrypt(const void* in, unsigned long length, void* out)
{
    if (!out)
        return 0;
    if (!m_lpAes->IsKeyed()) {
        qWarning("TAesClass: no key (the deployment settings hold no \"aesDefaultKey\")");
        return 0;
    }
    // The trailer holds the padding in 32 bits, and N must fit the result type.
    if (length > std::numeric_limits<unsigned long>::max() - 2 * kBlock || (length > 0 && !in)) {
        qWarning("TAesClass: input refused");
        return 0;
    }

    const auto* src = static_cast<const unsigned char*>(in);
    auto* dst = static_cast<unsigned char*>(out);
    const unsigned long fullBlocks = length / kBlock;
    const unsigned long rest = length % kBlock;
    unsigned char block[kBlock];

    for (unsigned long i = 0; i < fullBlocks; ++i) {
        // Each block is read into a local copy before its place in the output is written, so in
        // and out may be the same buffer.
        std::memcpy(block, src + i * kBlock, kBlock);
        m_lpAes->Cipher(block, dst + i * kBlock);
    }
    unsigned long written = fullBlocks * kBlock;
    if (rest != 0) {
        std::memset(block, 0, kBlock);
        std::memcpy(block, src + written, rest);
        m_lpAes->Cipher(block, dst + written);
        written += kBlock;
    }

    const unsigned long total = written + kBlock;
    // Always 16 to 31: the trailer plus 0 to 15 fill bytes. For 20 input bytes, written is 32,
    // total 48 and padding 28; for 32 bytes, total is 48 and padding 16.
    const auto padding = static_cast<std::uint32_t>(total - length);
    std::memset(block, 0, kBlock);
    for (int i = 0; i < 4; ++i)
        block[i] = static_cast<unsigned char>(padding >> (8 * i));
    m_lpAes->Cipher(block, dst + written);
    return total;
}

unsigned long TAesClass::OnAesUncrypt(const void* in, unsigned long length, void* out, bool* ok)
{
    if (ok)
        *ok = false;
    if (!out || !in) {
        qWarning("TAesClass: no buffer given");
        return 0;
    }
    // Even an empty input encrypts to one trailer block, so a length of 0 cannot be a valid
    // buffer.
    if (length == 0 || length % kBlock != 0) {
        qWarning("TAesClass: buffer refused: not a whole number of blocks");
        return 0;
    }
    if (!m_lpAes->IsKeyed()) {
        qWarning("TAesClass: no key (the deployment settings hold no \"aesDefaultKey\")");
        return 0;
    }

    const auto* src = static_cast<const unsigned char*>(in);
    auto* dst = static_cast<unsigned char*>(out);
    unsigned char block[kBlock];
    for (unsigned long offset = 0; offset < length; offset += kBlock) {
        std::memcpy(block, src + offset, kBlock);
        m_lpAes->InvCipher(block, dst + offset);
    }

    // The trailer decides how many bytes the caller reads: trust it only when it is
    // one this format can produce.
    const unsigned char* trailer = dst + length - kBlock;
    std::uint32_t padding = 0;
    for (int i = 0; i < 4; ++i)
        padding |= static_cast<std::uint32_t>(trailer[i]) << (8 * i);
    // These bounds must hold before the fill is checked, because they keep its start inside the
    // buffer and its length from wrapping. With length 48 and padding 28, the fill is the 12 bytes
    // from offset 20, and 20 is returned.
    const bool validTrailer = padding >= kBlock && padding < 2 * kBlock && padding <= length
                              && AllZero(trailer + 4, kBlock - 4);
    // The zero fill of the last data block lies between L and the trailer.
    const bool validFill = validTrailer && AllZero(dst + length - padding, padding - kBlock);
    if (!validFill) {
        // The loop has already written decrypted bytes to out, so they are cleared before the
        // failure is reported.
        std::memset(dst, 0, length);
        qWarning("TAesClass: buffer refused: its trailer is not valid");
        return 0;
    }
    if (ok)
        *ok = true;
    return length - padding;
}
