#pragma once

#include "vornqtdatamodulemarket_export.h"

#include <memory>

namespace Tavrel::DataModule::Utils {

// An owned block of bytes that is always followed by one zero byte, so a JSON
// text held in it can be handed to a C-string reader as it is.
class VORNQTDATAMODULEMARKET_EXPORT VexaDataModuleByteBuffer
{
public:
    // A zeroed block of `length` bytes; 0 or less gives an empty buffer.
    explicit VexaDataModuleByteBuffer(int length);
    // A copy of `length` bytes at `data`; null data or a length of 0 or less gives an empty buffer.
    VexaDataModuleByteBuffer(const char* data, int length);
    VexaDataModuleByteBuffer(const VexaDataModuleByteBuffer& other);
    VexaDataModuleByteBuffer& operator=(const VexaDataModuleByteBuffer& other);
    ~VexaDataModuleByteBuffer();

    char* GetData() const { return m_data.get(); }
    int GetLength() const { return m_length; }
    void Clear();
    bool IsValid() const { return m_length != 0 && m_data != nullptr; }

private:
    std::unique_ptr<char[]> m_data;
    int m_length = 0;
};

} // namespace Tavrel::DataModule::Utils
