/*
 * Computes a checksum over a buffer with eight lookup tables built at compile time: blocks of
 * eight bytes take one step each, and the rest goes byte by byte.
 */
#include "Crc32.h"

#include <array>

namespace {

constexpr uint32_t kPolynomial = 0x04C11DB7u;
constexpr int kSlices = 8;

// tables[0] is bzip2's byte-wise table; tables[k][b] is the effect of byte b followed by
// k zero bytes, so eight bytes fold into the register with one lookup each.
using Tables = std::array<std::array<uint32_t, 256>, kSlices>;

constexpr Tables MakeTables()
{
    Tables tables{};
    for (uint32_t b = 0; b < 256; ++b) {
        uint32_t c = b << 24;
        for (int bit = 0; bit < 8; ++bit)
            c = (c & 0x80000000u) ? (c << 1) ^ kPolynomial : c << 1;
        tables[0][b] = c;
    }
    for (int k = 1; k < kSlices; ++k) {
        for (uint32_t b = 0; b < 256; ++b) {
            const uint32_t previous = tables[k - 1][b];
            // One more zero byte shifts the earlier effect up by a byte and folds the byte pushed
            // out through tables[0], so row k - 1 must be complete first.
            tables[k][b] = (previous << 8) ^ tables[0][previous >> 24];
        }
    }
    return tables;
}

constexpr Tables kTables = MakeTables();
static_assert(kTables[0][1] == kPolynomial, "byte-wise table of the bzip2 polynomial");

} // namespace

uint32_t Crc32Bzip2(const void* data, std::size_t size)
{
    const auto* p = static_cast<const unsigned char*>(data);
    uint32_t crc = 0xFFFFFFFFu;
    for (; size >= kSlices; size -= kSlices, p += kSlices) {
        // p[0] has seven bytes after it in the block, hence table 7; p[7] has none, hence table 0.
        // A 20-byte buffer takes two rounds here and leaves four bytes for the loop below.
        const uint32_t head = crc ^ (uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]);
        crc = kTables[7][head >> 24] ^ kTables[6][(head >> 16) & 0xFF] ^ kTables[5][(head >> 8) & 0xFF]
            ^ kTables[4][head & 0xFF] ^ kTables[3][p[4]] ^ kTables[2][p[5]] ^ kTables[1][p[6]] ^ kTables[0][p[7]];
    }
    for (; size > 0; --size, ++p)
        crc = (crc << 8) ^ kTables[0][(crc >> 24) ^ *p];
    return ~crc;
}
