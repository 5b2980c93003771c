/*
 * Gives the buffer sole ownership of a heap block: copies duplicate the bytes, moves hand the
 * block over and leave the source with null and length 0.
 */
#include "VornQtDataModuleDataBuffer.h"

#include <cstring>
#include <utility>

VornQtDataModuleDataBuffer::VornQtDataModuleDataBuffer() = default;

VornQtDataModuleDataBuffer::~VornQtDataModuleDataBuffer()
{
    delete[] data;
}

VornQtDataModuleDataBuffer::VornQtDataModuleDataBuffer(const VornQtDataModuleDataBuffer& other)
    : reqID(other.reqID)
    , msgID(other.msgID)
    , url(other.url)
    , reserved(other.reserved)
    , isHttpBody(other.isHttpBody)
{
    // AllocateData frees the current block first, so data must already be null here. An empty
    // source allocates nothing.
    if (other.data && other.length > 0)
        std::memcpy(AllocateData(other.length), other.data, other.length);
}

VornQtDataModuleDataBuffer::VornQtDataModuleDataBuffer(VornQtDataModuleDataBuffer&& other) noexcept
    : data(std::exchange(other.data, nullptr))
    , length(std::exchange(other.length, 0))
    , reqID(other.reqID)
    , msgID(other.msgID)
    , url(std::move(other.url))
    , reserved(std::move(other.reserved))
    , isHttpBody(other.isHttpBody)
{
}

VornQtDataModuleDataBuffer& VornQtDataModuleDataBuffer::operator=(const VornQtDataModuleDataBuffer& other)
{
    if (this != &other) {
        // Copying first means a failed allocation leaves this buffer unchanged.
        VornQtDataModuleDataBuffer copy(other);
        *this = std::move(copy);
    }
    return *this;
}

VornQtDataModuleDataBuffer& VornQtDataModuleDataBuffer::operator=(VornQtDataModuleDataBuffer&& other) noexcept
{
    // Without this test a self-move would free the block and keep pointing at it.
    if (this != &other) {
        delete[] data;
        data = std::exchange(other.data, nullptr);
        length = std::exchange(other.length, 0);
        reqID = other.reqID;
        msgID = other.msgID;
        url = std::move(other.url);
        reserved = std::move(other.reserved);
        isHttpBody = other.isHttpBody;
    }
    return *this;
}

char* VornQtDataModuleDataBuffer::AllocateData(uint32_t size)
{
    delete[] data;
    // The parentheses zero-fill the block; size 0 gives null. Earlier pointers into the buffer are
    // invalid after this call.
    data = size > 0 ? new char[size]() : nullptr;
    length = size;
    return data;
}
