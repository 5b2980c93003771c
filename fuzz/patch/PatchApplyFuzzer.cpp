// A small source file and a patch: input is a 2-byte big-endian source length (taken
// modulo 4096), the source bytes, then the patch bytes. The header is read and checked,
// the source loaded against it, and the patch applied to the source as given, whether or
// not its length and CRC match, so the control block is reached without forged CRCs. A
// successful apply must have written exactly the announced length.
#include "BinaryPatch.h"

#include <QtGlobal>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void Silence(QtMsgType, const QMessageLogContext&, const QString&) {}

struct FileCloser
{
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

File MemoryFile(const uint8_t* data, size_t size, const char* mode)
{
    const int fd = ::memfd_create("patch", MFD_CLOEXEC);
    if (fd < 0)
        std::abort();
    for (size_t done = 0; done < size;) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n <= 0)
            std::abort();
        done += size_t(n);
    }
    ::lseek(fd, 0, SEEK_SET);
    File file(::fdopen(fd, mode));
    if (!file)
        std::abort();
    return file;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qInstallMessageHandler(Silence);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    size_t sourceLength = (size_t(data[0]) << 8 | data[1]) % 4096;
    if (sourceLength > size - 2)
        sourceLength = size - 2;
    const uint8_t* source = data + 2;
    const uint8_t* patchBytes = source + sourceLength;
    const size_t patchSize = size - 2 - sourceLength;

    File patch = MemoryFile(patchBytes, patchSize, "rb");
    PatchHeader header;
    const int read = ReadPatchHeader(patch.get(), header);
    if (read != 0) {
        if (read != 6 && read != 41)
            std::abort();
        return 0;
    }

    File installed = MemoryFile(source, sourceLength, "rb");
    std::unique_ptr<unsigned char[]> loaded;
    const int load = LoadSourceFile("installed", header, loaded, installed.get());
    if (load != 0 && load != 19 && load != 21)
        std::abort();

    PatchHeader forSource = header;
    forSource.sourceLength = uint32_t(sourceLength);
    File output = MemoryFile(nullptr, 0, "wb");
    const int applied = ApplyBinaryPatch(forSource, patch.get(), source, output.get());
    if (applied != 0 && applied != 41)
        std::abort();
    struct stat status;
    if (applied == 0 && (::fstat(::fileno(output.get()), &status) != 0 || uint64_t(status.st_size) != header.destLength))
        std::abort();
    return 0;
}
