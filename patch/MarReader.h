#pragma once

#include "MarReaderIndex.h"
#include "kestpatch_export.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

// Reads items of one update archive at a time. Process-wide and unsynchronised: only the
// update run's thread uses it, one extraction at a time.
//
// Result codes: 0 success, 1 a buffer cannot be allocated, 2 the archive cannot be opened
// or its index is invalid, the item is not in it or its stored bytes cannot be read, 3 the
// destination file cannot be created, 4 bzip2 reported an error or the stored bytes are not
// exactly one complete stream, 5 the item has length 0, 6 output cannot be written.
class KESTPATCH_EXPORT MarReader
{
public:
    static constexpr int kBufferSize = 262144;

    static MarReader* GetInstance();

    MarReader(const MarReader&) = delete;
    MarReader& operator=(const MarReader&) = delete;

    // Closes a previous archive, allocates the buffers and loads the index.
    int Open(const std::filesystem::path& path);
    // Closes the archive and frees both buffers.
    void Close();

    // The entry of the open archive with that name (its flags hold the file's mode), or none.
    const MarEntry* FindItem(const std::string& name) const;
    // Extracts the item into a new (or truncated) file.
    int ExtractToFile(const std::string& name, const std::filesystem::path& destination);
    // Extracts the item into the stream at its current position.
    int ExtractToStream(const std::string& name, std::FILE* stream);
    // Decompresses one entry of the open archive into the stream.
    int ExtractItem(const MarEntry& item, std::FILE* stream);

private:
    MarReader();
    ~MarReader();

    bool AllocateBuffers();

    std::unique_ptr<MarIndex> m_mar;
    // Stored bytes in, decompressed bytes out; kept for every item of every archive.
    std::unique_ptr<char[]> m_inBuffer;
    std::unique_ptr<char[]> m_outBuffer;
    int m_inBufferSize = kBufferSize;
    int m_outBufferSize = kBufferSize;
};
