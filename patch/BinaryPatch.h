#pragma once

#include "kestpatch_export.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>

// A binary patch ("MBDIFF10"): a 32-byte header, then a control block of triples
// (x, y as unsigned, z as signed 32-bit big-endian numbers), a diff block and an extra
// block. Per triple, x diff bytes are added to the source bytes at the source position,
// y extra bytes are copied, and the source position moves by x + z.
//
// Result codes: 0 success, 2 the installed file's status or bytes cannot be read, 6 the
// header or the blocks cannot be read, 12 no memory for the blocks, 19 length mismatch,
// 20 no memory for the source, 21 CRC mismatch, 41 corrupt patch, 64 the output cannot
// be written.

// The header with its numbers in host order.
struct KESTPATCH_EXPORT PatchHeader
{
    char tag[8] = {};
    uint32_t sourceLength = 0;
    uint32_t sourceCrc32 = 0; // CRC-32/BZIP2 of the file the patch applies to
    uint32_t destLength = 0;
    uint32_t controlLength = 0;
    uint32_t diffLength = 0;
    uint32_t extraLength = 0;
};

// Reads and checks the header of the patch file (tag, a control block of whole triples,
// a file size of exactly header plus blocks) and leaves the stream at the control block.
KESTPATCH_EXPORT int ReadPatchHeader(std::FILE* patchFile, PatchHeader& header);

// Loads the installed file at `path`, open as `file`, into `source` and checks its length
// and CRC against the header. Failures are logged with the path and the mismatching values.
KESTPATCH_EXPORT int LoadSourceFile(const std::filesystem::path& path, const PatchHeader& header,
                                    std::unique_ptr<unsigned char[]>& source, std::FILE* file);

// Writes the new file to `output` from the blocks of the patch stream (positioned after
// the header) and the `header.sourceLength` bytes of `source`. Exactly `header.destLength`
// bytes must come out, else the patch is corrupt.
KESTPATCH_EXPORT int ApplyBinaryPatch(const PatchHeader& header, std::FILE* patchFile, const unsigned char* source,
                                      std::FILE* output);
