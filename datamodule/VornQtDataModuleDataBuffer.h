#pragma once

#include "vornqtdatamodulemarket_export.h"

#include <cstdint>
#include <string>

// One encoded request (or a bare reply body) as the codec hands it out: the bytes to
// send with their request and message ids and, for HTTP requests, the URL.
// The buffer owns `data`; copies are deep.
struct VORNQTDATAMODULEMARKET_EXPORT VornQtDataModuleDataBuffer
{
    char* data = nullptr;
    uint32_t length = 0;
    uint64_t reqID = 0;
    int32_t msgID = 1;
    std::string url;
    std::string reserved;
    bool isHttpBody = false;

    VornQtDataModuleDataBuffer();
    ~VornQtDataModuleDataBuffer();
    VornQtDataModuleDataBuffer(const VornQtDataModuleDataBuffer& other);
    VornQtDataModuleDataBuffer(VornQtDataModuleDataBuffer&& other) noexcept;
    VornQtDataModuleDataBuffer& operator=(const VornQtDataModuleDataBuffer& other);
    VornQtDataModuleDataBuffer& operator=(VornQtDataModuleDataBuffer&& other) noexcept;

    // Replaces `data` by `size` zero bytes (none when size is 0) and returns it.
    char* AllocateData(uint32_t size);
};
