// Archive bytes: open them and extract every item of the index to a null stream. Every
// result must be one of the reader's codes, and lookup must find a name it indexed.
#include "MarReader.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <sys/mman.h>
#include <unistd.h>

namespace {

std::FILE* g_null = nullptr;

// The reader opens archives by path: the bytes go into an anonymous memory file.
int MemoryFile(const uint8_t* data, size_t size)
{
    const int fd = ::memfd_create("archive", MFD_CLOEXEC);
    if (fd < 0)
        std::abort();
    for (size_t done = 0; done < size;) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n <= 0)
            std::abort();
        done += size_t(n);
    }
    return fd;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    g_null = std::fopen("/dev/null", "wb");
    return g_null ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const int fd = MemoryFile(data, size);
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    MarReader* reader = MarReader::GetInstance();
    const int opened = reader->Open(path);
    const auto index = mar_wopen(path);
    if ((opened == 0) != bool(index))
        std::abort();
    if (index) {
        for (const auto& head : index->table) {
            for (const MarEntry* entry = head.get(); entry; entry = entry->next.get()) {
                const MarEntry* found = mar_find_item(*index, entry->name);
                if (!found || found->name != entry->name)
                    std::abort();
                const int result = reader->ExtractItem(*entry, g_null);
                if (result < 0 || result > 6)
                    std::abort();
            }
        }
    }
    reader->Close();
    ::close(fd);
    return 0;
}
