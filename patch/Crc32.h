#pragma once

#include "kestpatch_export.h"

#include <cstddef>
#include <cstdint>

// CRC-32 as bzip2 computes it (CRC-32/BZIP2): polynomial 0x04C11DB7 taken most significant
// bit first, initial value 0xFFFFFFFF, no reflection, final complement. Patch headers carry
// it for the file they apply to. The empty buffer gives 0.
KESTPATCH_EXPORT uint32_t Crc32Bzip2(const void* data, std::size_t size);
