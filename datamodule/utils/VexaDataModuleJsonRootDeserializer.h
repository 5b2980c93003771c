#pragma once

#include "utils/VexaDataModuleJsonBase.h"

#include <memory>
#include <string>

namespace Tavrel::DataModule::Utils {

class VexaDataModuleJsonValueDeserializer;

// Parses one JSON text and reads its root members with fixed defaults.
class VORNQTDATAMODULEMARKET_EXPORT VexaDataModuleJsonRootDeserializer : public VexaDataModuleJsonBase
{
public:
    // Parses exactly `length` bytes at `data` (the text also ends at a zero byte).
    // A leading UTF-8 byte-order mark is skipped. Never throws.
    VexaDataModuleJsonRootDeserializer(const char* data, int length);
    ~VexaDataModuleJsonRootDeserializer() override;

    bool HasParseError() const { return m_parseError; }
    // Whether the text parsed and its root is an object.
    bool IsObject() const { return !m_parseError && Document().IsObject(); }

    // 0 unless the member holds an integer that fits 32 bits.
    int GetInt(const std::string& key) const;
    // "" unless the member holds a string.
    std::string GetString(const std::string& key) const;
    // A copy of the member's value, or null. The root keeps ownership, and each
    // call ends the life of the object the call before it returned.
    VexaDataModuleJsonValueDeserializer* GetValue(const std::string& key);

    // Deeper texts are a parse error: the copies made by GetValue recurse once per level.
    static constexpr int kMaxNesting = 512;

private:
    const rapidjson::Value* FindRootMember(const std::string& key) const;

    bool m_parseError = true;
    std::unique_ptr<VexaDataModuleJsonValueDeserializer> m_lastValue;
};

} // namespace Tavrel::DataModule::Utils
