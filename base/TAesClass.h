#pragma once

#include "kestbase_export.h"

#include <memory>
#include <string>

class Aes;

// Legacy buffer encryption over AES in ECB mode, kept for buffers made by earlier
// clients. It neither authenticates nor hides repeated blocks: new secrets use the
// user cache's authenticated encryption instead.
//
// Buffer of an input of L bytes (N = 16 * ceil(L / 16) + 16 bytes):
//   the full 16-byte input blocks, each encrypted on its own;
//   if L % 16 != 0, one block with the remaining bytes followed by zero bytes;
//   one trailer block: P = N - L as a 4-byte little-endian integer, then 12 zero bytes.
class KESTBASE_EXPORT TAesClass
{
public:
    // Where the default constructor takes its key from. The configuration library
    // installs a source reading the deployment settings when it is loaded; there is
    // no built-in key.
    using KeySource = std::string (*)();
    static void SetDefaultKeySource(KeySource source);

    // A cipher under the default key (16 bytes); without one every call fails.
    TAesClass();
    ~TAesClass();
    TAesClass(const TAesClass& other);
    TAesClass& operator=(const TAesClass& other);

    // keySize 16, 24 or 32 bytes; another size leaves the object without a key.
    void InitializePrivateKey(unsigned long keySize, const unsigned char* key);

    // Writes the buffer above to out, which needs room for N bytes; returns N, or 0
    // when out is null, there is no key or the input is too long to describe.
    unsigned long OnAesEncrypt(const void* in, unsigned long length, void* out);

    // Decrypts a buffer of N bytes into out (room for N bytes); returns L, the plain
    // bytes being the first L bytes of out. A buffer that is empty, not whole blocks
    // or whose trailer or zero fill is not the one above (forged, damaged or under
    // another key) gives 0 and a zero-filled out; `ok` (if given) tells such a
    // failure apart from a valid empty input.
    unsigned long OnAesUncrypt(const void* in, unsigned long length, void* out, bool* ok = nullptr);

private:
    std::unique_ptr<Aes> m_lpAes;
};
