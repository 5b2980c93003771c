#include "MarReader.h"

#include <bzlib.h>

#include <new>

namespace {

enum Code {
    kOk = 0,
    kNoMemory = 1,
    kReadError = 2,
    kCreateError = 3,
    kBzipError = 4,
    kEmptyItem = 5,
    kWriteError = 6,
};

constexpr int kFallbackBufferSize = 1024;

// A buffer that cannot be had at full size shrinks to the fallback for good.
bool Allocate(std::unique_ptr<char[]>& buffer, int& size)
{
    if (buffer)
        return true;
    buffer.reset(new (std::nothrow) char[size]);
    if (!buffer) {
        size = kFallbackBufferSize;
        buffer.reset(new (std::nothrow) char[size]);
    }
    return bool(buffer);
}

// Decompresses one item chunk by chunk through the reader's two buffers.
struct ItemDecoder
{
    const MarIndex& mar;
    char* in;
    int inSize;
    char* out;
    int outSize;

    int Run(const MarEntry& item, std::FILE* stream)
    {
        bz_stream bz{};
        if (BZ2_bzDecompressInit(&bz, 0, 0) != BZ_OK)
            return kBzipError;
        const int result = Decompress(item, stream, bz);
        BZ2_bzDecompressEnd(&bz);
        return result;
    }

    int Decompress(const MarEntry& item, std::FILE* stream, bz_stream& bz)
    {
        if (item.length == 0)
            return kEmptyItem;
        uint32_t position = 0;
        for (;;) {
            if (bz.avail_in == 0 && position < item.length) {
                const int count = mar_read(mar, item, position, in, inSize);
                if (count <= 0)
                    return kReadError;
                position += uint32_t(count);
                bz.next_in = in;
                bz.avail_in = unsigned(count);
            }
            const unsigned inBefore = bz.avail_in;
            bz.next_out = out;
            bz.avail_out = unsigned(outSize);
            const int status = BZ2_bzDecompress(&bz);
            if (status != BZ_OK && status != BZ_STREAM_END)
                return kBzipError;
            const size_t produced = size_t(outSize) - bz.avail_out;
            // A stream cut short stops once every stored byte is in; a step that neither
            // takes nor gives anything would never end either.
            const bool allIn = position == item.length && bz.avail_in == 0;
            if (status == BZ_OK && produced == 0 && (allIn || bz.avail_in == inBefore))
                return kBzipError;
            if (produced > 0 && std::fwrite(out, 1, produced, stream) != produced)
                return kWriteError;
            if (status == BZ_STREAM_END) {
                // An item is exactly one stream: anything stored after its end (a second
                // stream, appended bytes) means the item is not what the archive says.
                return allIn ? kOk : kBzipError;
            }
        }
    }
};

} // namespace

MarReader::MarReader() = default;

MarReader::~MarReader() = default;

MarReader* MarReader::GetInstance()
{
    static MarReader instance;
    return &instance;
}

bool MarReader::AllocateBuffers()
{
    return Allocate(m_inBuffer, m_inBufferSize) && Allocate(m_outBuffer, m_outBufferSize);
}

int MarReader::Open(const std::filesystem::path& path)
{
    if (m_mar)
        Close();
    if (!AllocateBuffers())
        return kNoMemory;
    m_mar = mar_wopen(path);
    return m_mar ? kOk : kReadError;
}

void MarReader::Close()
{
    m_mar.reset();
    m_inBuffer.reset();
    m_outBuffer.reset();
}

const MarEntry* MarReader::FindItem(const std::string& name) const
{
    return m_mar ? mar_find_item(*m_mar, name) : nullptr;
}

int MarReader::ExtractToFile(const std::string& name, const std::filesystem::path& destination)
{
    const MarEntry* item = FindItem(name);
    if (!item)
        return kReadError;
    std::FILE* file = std::fopen(destination.c_str(), "w+be");
    if (!file)
        return kCreateError;
    int result = ExtractItem(*item, file);
    // Buffered bytes that cannot reach the disk are a failed write, not a success.
    if (std::fclose(file) != 0 && result == kOk)
        result = kWriteError;
    return result;
}

int MarReader::ExtractToStream(const std::string& name, std::FILE* stream)
{
    const MarEntry* item = FindItem(name);
    if (!item)
        return kReadError;
    return ExtractItem(*item, stream);
}

int MarReader::ExtractItem(const MarEntry& item, std::FILE* stream)
{
    if (!m_mar || !m_inBuffer || !m_outBuffer)
        return kReadError;
    ItemDecoder decoder{*m_mar, m_inBuffer.get(), m_inBufferSize, m_outBuffer.get(), m_outBufferSize};
    int result = decoder.Run(item, stream);
    if (result == kOk && std::fflush(stream) != 0)
        result = kWriteError;
    return result;
}
