/*
 * Loads an archive's index into a hash table and serves lookups and raw reads of stored bytes.
 * mar_wopen opens the file, hands the descriptor to a MarIndex and lets ReadIndex fill the table;
 * if that fails, destroying the MarIndex closes the descriptor. mar_find_item and mar_read then
 * work on the loaded index. Entry pointers are valid only as long as their MarIndex lives.
 */
#include "MarReaderIndex.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kMagic[4] = {'M', 'A', 'R', '1'};
// offset, length, flags, at least one name byte and its zero
constexpr uint64_t kMinEntrySize = 14;

uint32_t BigEndian32(const unsigned char* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// pread until `size` bytes are in or the file ends; the count read, or -1.
ssize_t ReadAt(int fd, void* buffer, size_t size, uint64_t offset)
{
    // pread leaves the descriptor's file position alone, so reads at different offsets do not
    // affect each other. The end of the file gives a short count rather than -1, so a caller that
    // needs all bytes must compare the count.
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, static_cast<char*>(buffer) + done, size - done, off_t(offset + done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (n == 0)
            break;
        done += size_t(n);
    }
    return ssize_t(done);
}

bool ReadIndex(MarIndex& mar)
{
    struct stat status;
    // A FIFO opens without error in non-blocking mode; this is where it is refused.
    if (::fstat(mar.fd, &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    const uint64_t fileSize = uint64_t(status.st_size);

    unsigned char header[8];
    if (ReadAt(mar.fd, header, sizeof header, 0) != ssize_t(sizeof header) || std::memcmp(header, kMagic, 4) != 0)
        return false;
    // Held in 64 bits so that the sum checked below, two 32-bit numbers and 4, cannot wrap.
    const uint64_t indexOffset = BigEndian32(header + 4);
    unsigned char sizeField[4];
    if (ReadAt(mar.fd, sizeField, sizeof sizeField, indexOffset) != ssize_t(sizeof sizeField))
        return false;
    const uint64_t indexSize = BigEndian32(sizeField);
    // The size field comes from the file: nothing is allocated beyond what the file holds.
    if (indexOffset + 4 + indexSize > fileSize)
        return false;

    std::unique_ptr<unsigned char[]> block(new (std::nothrow) unsigned char[indexSize]);
    if (!block || ReadAt(mar.fd, block.get(), indexSize, indexOffset + 4) != ssize_t(indexSize))
        return false;

    // Appending keeps each chain in index order without walking it.
    std::array<MarEntry*, MarIndex::kTableSize> tails{};
    uint64_t pos = 0;
    while (pos < indexSize) {
        // Keeps the twelve fixed bytes inside the block and the length given to memchr from
        // wrapping below zero.
        if (indexSize - pos < kMinEntrySize)
            return false;
        const unsigned char* p = block.get() + pos;
        const auto* nameEnd = static_cast<const unsigned char*>(std::memchr(p + 12, 0, indexSize - pos - 12));
        if (!nameEnd)
            return false;
        auto entry = std::unique_ptr<MarEntry>(new (std::nothrow) MarEntry);
        if (!entry)
            return false;
        entry->offset = BigEndian32(p);
        entry->length = BigEndian32(p + 4);
        entry->flags = BigEndian32(p + 8);
        if (uint64_t(entry->offset) + entry->length > fileSize)
            return false;
        entry->name.assign(reinterpret_cast<const char*>(p + 12), reinterpret_cast<const char*>(nameEnd));
        // One past the zero byte: an entry at 0 named ab has its zero at 14, so the next starts at
        // 15. An entry cut short fails above, so the loop can only end exactly at indexSize.
        pos = uint64_t(nameEnd - block.get()) + 1;

        const int bucket = mar_hash_name(entry->name);
        MarEntry* raw = entry.get();
        if (tails[bucket])
            tails[bucket]->next = std::move(entry);
        else
            mar.table[bucket] = std::move(entry);
        tails[bucket] = raw;
    }
    return true;
}

} // namespace

MarIndex::~MarIndex()
{
    // Unlinked one by one: a long chain must not recurse through the destructors.
    for (auto& head : table) {
        while (head)
            head = std::move(head->next);
    }
    if (fd >= 0)
        ::close(fd);
}

int mar_hash_name(const std::string& name)
{
    // Reduced at every byte, so h stays below 256. For ab: 97, then 97 * 37 + 98 = 3687, which is
    // 103 mod 256. The unsigned cast gives bytes above 127 the same bucket whether char is signed
    // or not.
    uint32_t h = 0;
    for (const char c : name)
        h = (h * 37 + static_cast<unsigned char>(c)) % MarIndex::kTableSize;
    return int(h);
}

std::unique_ptr<MarIndex> mar_wopen(const std::filesystem::path& path)
{
    // Non-blocking open: a FIFO in the archive's place must fail, not wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        // fprintf may change errno, which perror needs to name the reason of the failed open.
        const int error = errno;
        std::fprintf(stderr, "ERROR: could not open file in mar_wopen()\n");
        errno = error;
        std::perror(path.c_str());
        return nullptr;
    }
    std::unique_ptr<MarIndex> mar(new (std::nothrow) MarIndex);
    if (!mar) {
        ::close(fd);
        return nullptr;
    }
    mar->fd = fd;
    if (!ReadIndex(*mar))
        return nullptr;
    return mar;
}

const MarEntry* mar_find_item(const MarIndex& mar, const std::string& name)
{
    for (const MarEntry* entry = mar.table[mar_hash_name(name)].get(); entry; entry = entry->next.get()) {
        if (entry->name == name)
            return entry;
    }
    return nullptr;
}

int mar_read(const MarIndex& mar, const MarEntry& item, uint32_t position, char* buffer, int size)
{
    if (position == item.length)
        return 0;
    if (position > item.length || size < 0)
        return -1;
    // Stops at the item's end: length 100, position 90 and size 64 give 10 bytes.
    const uint32_t count = std::min<uint32_t>(uint32_t(size), item.length - position);
    return int(ReadAt(mar.fd, buffer, count, uint64_t(item.offset) + position));
}
