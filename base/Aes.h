#pragma once

#include "kestbase_export.h"

// The AES block cipher (FIPS-197) with 128-, 192- and 256-bit keys, one 16-byte
// block at a time. Not safe for concurrent use of one object: the state is a member.
class KESTBASE_EXPORT Aes
{
public:
    // A cipher without key; it must be assigned a keyed cipher before use.
    Aes();
    // keySize is 16, 24 or 32 bytes; any other size (or no key) gives a cipher without key.
    Aes(int keySize, const unsigned char* key);
    ~Aes();

    Aes(const Aes& other) = default;
    Aes& operator=(const Aes& other) = default;

    bool IsKeyed() const { return Nk != 0; }

    // Encrypts or decrypts one 16-byte block; in and out may be the same block.
    // Without a key the output block is zero-filled, never the input passed through.
    void Cipher(const unsigned char* in, unsigned char* out);
    void InvCipher(const unsigned char* in, unsigned char* out);

private:
    void SetNbNkNr(int keySize);
    void KeyExpansion();
    void AddRoundKey(int round);
    void SubBytes();
    void ShiftRows();
    void MixColumns();
    void InvSubBytes();
    void InvShiftRows();
    void InvMixColumns();
    using GfMultiply = unsigned char (*)(unsigned char);
    // Multiplies every column of the state by a matrix over GF(2^8).
    void MixColumnsBy(const GfMultiply (&matrix)[4][4]);
    static void SubWord(unsigned char* word);
    static void RotWord(unsigned char* word);
    void LoadState(const unsigned char* in);
    void StoreState(unsigned char* out) const;

    static unsigned char gfmultby01(unsigned char b);
    static unsigned char gfmultby02(unsigned char b);
    static unsigned char gfmultby03(unsigned char b);
    static unsigned char gfmultby09(unsigned char b);
    static unsigned char gfmultby0b(unsigned char b);
    static unsigned char gfmultby0d(unsigned char b);
    static unsigned char gfmultby0e(unsigned char b);

    unsigned char State[4][4] = {};
    int Nb = 4;
    int Nk = 0;
    int Nr = 0;
    unsigned char key[32] = {};
    unsigned char w[240] = {};
};
