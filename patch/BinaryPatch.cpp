/*
 * Rebuilds a new file from an old one and a patch. ReadPatchHeader comes first: LoadSourceFile
 * needs its lengths and checksum to accept the old file, and ApplyBinaryPatch goes on reading the
 * patch where the header ended. ApplyBinaryPatch then follows the control triples, each of which
 * yields old bytes with differences added, then literal extra bytes, then a move within the old
 * file. Each function returns 0 or one of the codes below, and after a failure the output may
 * already hold part of the data.
 */
#include "BinaryPatch.h"

#include "Crc32.h"
#include "PatchLog.h"

#include <QDebug>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <new>

#include <sys/stat.h>

namespace {

enum Code {
    kOk = 0,
    kReadSourceError = 2,
    kReadPatchError = 6,
    kNoBlockMemory = 12,
    kLengthMismatch = 19,
    kNoSourceMemory = 20,
    kCrcMismatch = 21,
    kCorruptPatch = 41,
    kWriteError = 64,
};

constexpr char kTag[8] = {'M', 'B', 'D', 'I', 'F', 'F', '1', '0'};
// The tag takes 8 bytes and the six 32-bit numbers after it 24.
constexpr uint64_t kHeaderSize = 32;
// A triple is three 32-bit numbers: how many bytes to add to the source, how many extra bytes to
// copy, and a signed move of the source position.
constexpr uint64_t kTripleSize = 12;
constexpr size_t kMaxReadChunk = 2147483647;
// Output goes out in large writes whatever the sizes of the triples.
constexpr size_t kOutputBufferSize = size_t(1) << 20;

uint32_t BigEndian32(const unsigned char* p)
{
    // The bytes 00 00 01 2C give 300. Each byte is widened first, as shifting a plain int by 24
    // could run into its sign bit.
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

QString Native(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

// Collects output into one buffer, refuses anything past the announced length and
// remembers the first failure.
class OutputWriter
{
public:
    OutputWriter(std::FILE* output, uint64_t limit) : m_output(output), m_limit(limit) {}

    int Write(const unsigned char* data, uint64_t size)
    {
        // m_written never exceeds m_limit, so the subtraction cannot wrap. With a limit of 100 and
        // 90 bytes written, 10 more pass and 11 are refused.
        if (size > m_limit - m_written)
            return kCorruptPatch;
        m_written += size;
        // Older bytes have to leave first, because a large block bypasses the buffer below and
        // would otherwise overtake them. After this step a smaller block is sure to fit.
        if (m_used + size > kOutputBufferSize && !Flush())
            return kWriteError;
        if (size >= kOutputBufferSize)
            return std::fwrite(data, 1, size, m_output) == size ? kOk : kWriteError;
        if (!m_buffer) {
            m_buffer.reset(new (std::nothrow) unsigned char[kOutputBufferSize]);
            // Without memory for the buffer the data goes straight to the file; m_used is still 0
            // then, so Flush does not touch the null buffer.
            if (!m_buffer)
                return std::fwrite(data, 1, size, m_output) == size ? kOk : kWriteError;
        }
        std::memcpy(m_buffer.get() + m_used, data, size);
        m_used += size;
        return kOk;
    }

    int Finish()
    {
        // The fflush also empties the stream's own buffer, so that a late write error is still
        // reported.
        if (!Flush() || std::fflush(m_output) != 0)
            return kWriteError;
        return kOk;
    }

    uint64_t Written() const { return m_written; }

private:
    bool Flush()
    {
        const bool ok = m_used == 0 || std::fwrite(m_buffer.get(), 1, m_used, m_output) == m_used;
        m_used = 0;
        return ok;
    }

    std::FILE* m_output;
    uint64_t m_limit;
    uint64_t m_written = 0;
    std::unique_ptr<unsigned char[]> m_buffer;
    size_t m_used = 0;
};

int CorruptPatch(const char* reason)
{
    qCDebug(lcKestPatch).nospace().noquote() << "ApplyBinaryPatch: corrupt patch: " << reason;
    return kCorruptPatch;
}

} // namespace

int ReadPatchHeader(std::FILE* patchFile, PatchHeader& header)
{
    unsigned char raw[kHeaderSize];
    if (std::fread(raw, 1, sizeof raw, patchFile) != sizeof raw)
        return kReadPatchError;
    std::memcpy(header.tag, raw, sizeof header.tag);
    header.sourceLength = BigEndian32(raw + 8);
    header.sourceCrc32 = BigEndian32(raw + 12);
    header.destLength = BigEndian32(raw + 16);
    header.controlLength = BigEndian32(raw + 20);
    header.diffLength = BigEndian32(raw + 24);
    header.extraLength = BigEndian32(raw + 28);

    struct stat status;
    if (::fstat(::fileno(patchFile), &status) != 0)
        return kReadPatchError;
    // Summed in 64 bits: three lengths near 4 GiB must not wrap onto a small file's size.
    const uint64_t expectedSize =
        kHeaderSize + uint64_t(header.controlLength) + header.diffLength + header.extraLength;
    // The blocks must fill the file exactly: lengths of 24, 100 and 50 need 32 + 174 = 206 bytes.
    // This also ties the block memory allocated later to the real file size.
    if (std::memcmp(header.tag, kTag, sizeof kTag) != 0 || uint64_t(status.st_size) != expectedSize
        || header.controlLength % kTripleSize != 0) {
        qCDebug(lcKestPatch).nospace() << "ReadPatchHeader: corrupt patch header (file size " << qint64(status.st_size)
                                       << ", header and blocks " << expectedSize << ")";
        return kCorruptPatch;
    }
    return kOk;
}

int LoadSourceFile(const std::filesystem::path& path, const PatchHeader& header,
                   std::unique_ptr<unsigned char[]>& source, std::FILE* file)
{
    struct stat status;
    if (::fstat(::fileno(file), &status) != 0) {
        qCDebug(lcKestPatch).nospace().noquote() << "LoadSourceFile: unable to stat destination file: " << Native(path)
                                                 << ", err: " << errno;
        return kReadSourceError;
    }
    // Compared before any memory is taken, since a file of another length cannot be the one the
    // patch was made for.
    if (uint64_t(status.st_size) != header.sourceLength) {
        qCDebug(lcKestPatch).nospace().noquote() << "LoadSourceFile: destination file size " << qint64(status.st_size)
                                                 << " does not match expected size " << header.sourceLength;
        return kLengthMismatch;
    }
    source.reset(new (std::nothrow) unsigned char[header.sourceLength]);
    if (!source)
        return kNoSourceMemory;
    for (size_t done = 0; done < header.sourceLength;) {
        // A source of 3221225472 bytes is read as 2147483647 and then 1073741825.
        const size_t chunk = std::min<size_t>(header.sourceLength - done, kMaxReadChunk);
        if (std::fread(source.get() + done, 1, chunk, file) != chunk) {
            qCDebug(lcKestPatch).nospace().noquote() << "LoadSourceFile: error reading destination file: "
                                                     << Native(path);
            return kReadSourceError;
        }
        done += chunk;
    }
    // The right length is not enough: differences are added to whatever the source holds, so a
    // changed byte would pass unnoticed into the output.
    const uint32_t crc = Crc32Bzip2(source.get(), header.sourceLength);
    if (crc != header.sourceCrc32) {
        qCDebug(lcKestPatch).nospace().noquote() << "LoadSourceFile: destination file crc " << crc
                                                 << " does not match expected crc " << header.sourceCrc32;
        return kCrcMismatch;
    }
    return kOk;
}

int ApplyBinaryPatch(const PatchHeader& header, std::FILE* patchFile, const unsigned char* source,
                     std::FILE* output)
{
    // Repeated here for a header that did not come through ReadPatchHeader; a partial last triple
    // would be read past the control block.
    if (header.controlLength % kTripleSize != 0)
        return CorruptPatch("control block is not made of whole triples");
    const uint64_t sourceLength = header.sourceLength;
    const uint64_t diffLength = header.diffLength;
    const uint64_t extraLength = header.extraLength;
    const uint64_t blockSize = header.controlLength + diffLength + extraLength;
    // The sum is made in 64 bits, but size_t may be narrower and would cut the allocation short.
    if (blockSize > std::numeric_limits<size_t>::max())
        return kNoBlockMemory;
    std::unique_ptr<unsigned char[]> blocks(new (std::nothrow) unsigned char[blockSize]);
    if (!blocks)
        return kNoBlockMemory;
    // One read fetches control, diff and extra block, which lie back to back in this order.
    if (std::fread(blocks.get(), 1, blockSize, patchFile) != blockSize)
        return kReadPatchError;
    const unsigned char* control = blocks.get();
    unsigned char* diff = blocks.get() + header.controlLength;
    const unsigned char* extra = diff + diffLength;

    OutputWriter writer(output, header.destLength);
    uint64_t sourcePos = 0;
    uint64_t diffPos = 0;
    uint64_t extraPos = 0;
    for (uint64_t c = 0; c < header.controlLength; c += kTripleSize) {
        const uint64_t x = BigEndian32(control + c);
        const uint64_t y = BigEndian32(control + c + 4);
        // The move is signed: FF FF FF F6 means 10 bytes back.
        const int64_t z = int32_t(BigEndian32(control + c + 8));
        // Both bounds must hold before the loop below, which reads the source and overwrites the
        // diff block.
        if (sourcePos + x > sourceLength)
            return CorruptPatch("diff bytes run past the source");
        if (diffPos + x > diffLength)
            return CorruptPatch("diff bytes run past the diff block");
        // The sum goes into the diff block in place: no third buffer.
        unsigned char* out = diff + diffPos;
        const unsigned char* in = source + sourcePos;
        // The sum wraps at 256, so a difference of 250 on a source byte of 10 gives 4.
        for (uint64_t i = 0; i < x; ++i)
            out[i] = static_cast<unsigned char>(out[i] + in[i]);
        if (const int result = writer.Write(out, x); result != kOk)
            return result == kCorruptPatch ? CorruptPatch("output longer than its announced length") : result;
        if (extraPos + y > extraLength)
            return CorruptPatch("extra bytes run past the extra block");
        if (const int result = writer.Write(extra + extraPos, y); result != kOk)
            return result == kCorruptPatch ? CorruptPatch("output longer than its announced length") : result;
        // The move starts after the bytes just used: position 100, 50 bytes added and a move of
        // -30 lead to 120. Landing exactly on the source's end is allowed.
        const int64_t next = int64_t(sourcePos + x) + z;
        if (next < 0 || uint64_t(next) > sourceLength)
            return CorruptPatch("source position moves out of the source");
        sourcePos = uint64_t(next);
        diffPos += x;
        extraPos += y;
    }
    if (writer.Finish() != kOk)
        return kWriteError;
    // The writer has already refused any excess, so only a shortfall can remain here.
    if (writer.Written() != header.destLength)
        return CorruptPatch("output shorter than its announced length");
    return kOk;
}
