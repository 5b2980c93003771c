#pragma once

#include "kestpatch_export.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

// An update archive ("MAR1"): a header with the position of an index, and per item one
// bzip2 stream. All numbers are unsigned 32-bit big-endian.

// One index entry.
struct KESTPATCH_EXPORT MarEntry
{
    std::unique_ptr<MarEntry> next; // next entry of the same bucket, in index order
    uint32_t offset = 0;            // of the stored bytes, from the start of the file
    uint32_t length = 0;            // stored (compressed) bytes
    uint32_t flags = 0;             // read and kept; the reader does not use them
    std::string name;               // '/'-separated relative path, UTF-8
};

// An open archive: its file and its entries, hashed by name into 256 buckets.
struct KESTPATCH_EXPORT MarIndex
{
    static constexpr int kTableSize = 256;

    MarIndex() = default;
    ~MarIndex();
    MarIndex(const MarIndex&) = delete;
    MarIndex& operator=(const MarIndex&) = delete;

    int fd = -1;
    std::array<std::unique_ptr<MarEntry>, kTableSize> table;
};

// Bucket of a name: h = (h * 37 + byte) mod 256 over its bytes.
KESTPATCH_EXPORT int mar_hash_name(const std::string& name);

// Opens the archive and loads its index. An archive that cannot be opened writes
// "ERROR: could not open file in mar_wopen()" and the system's reason to stderr; an
// invalid index (wrong magic, outside the file, not ending exactly at its size, an entry
// whose bytes lie past the end of the file) gives none as well.
KESTPATCH_EXPORT std::unique_ptr<MarIndex> mar_wopen(const std::filesystem::path& path);

// The first entry of the name's bucket whose name is byte-for-byte equal, or none; of
// two entries with one name the earlier in the index wins.
KESTPATCH_EXPORT const MarEntry* mar_find_item(const MarIndex& mar, const std::string& name);

// Reads up to `size` stored bytes of the item from `position` on: the count read, 0 at
// the item's end, -1 past it or on a read error.
KESTPATCH_EXPORT int mar_read(const MarIndex& mar, const MarEntry& item, uint32_t position, char* buffer, int size);
