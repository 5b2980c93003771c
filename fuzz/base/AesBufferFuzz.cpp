// Decrypts arbitrary buffers with the legacy buffer cipher. Input: one byte choosing
// the key size, the key, then the buffer. A buffer that is accepted must be exactly
// what encrypting its plain bytes gives; any input must survive an encrypt/decrypt
// round trip.
#include "TAesClass.h"

#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

void Silence(QtMsgType, const QMessageLogContext&, const QString&) {}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qInstallMessageHandler(Silence);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const unsigned long keySize = 16 + 8 * (data[0] % 3);
    if (size < 1 + keySize)
        return 0;
    TAesClass cipher;
    cipher.InitializePrivateKey(keySize, data + 1);
    const uint8_t* buffer = data + 1 + keySize;
    const unsigned long length = static_cast<unsigned long>(size - 1 - keySize);

    std::vector<unsigned char> plain(length + 1);
    bool ok = false;
    const unsigned long plainLength = cipher.OnAesUncrypt(buffer, length, plain.data(), &ok);
    if (ok) {
        if (plainLength + 16 > length)
            std::abort();
        std::vector<unsigned char> again(length + 32);
        if (cipher.OnAesEncrypt(plain.data(), plainLength, again.data()) != length
            || std::memcmp(again.data(), buffer, length) != 0)
            std::abort();
    } else if (plainLength != 0) {
        std::abort();
    }

    std::vector<unsigned char> sealed(length + 32);
    const unsigned long n = cipher.OnAesEncrypt(buffer, length, sealed.data());
    std::vector<unsigned char> back(n);
    if (n != 16 * ((length + 15) / 16) + 16 || cipher.OnAesUncrypt(sealed.data(), n, back.data(), &ok) != length || !ok
        || (length > 0 && std::memcmp(back.data(), buffer, length) != 0))
        std::abort();
    return 0;
}
