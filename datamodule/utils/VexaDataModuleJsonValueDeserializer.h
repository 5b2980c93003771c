#pragma once

#include "vornqtdatamodulemarket_export.h"

#include <rapidjson/document.h>

#include <cstdint>
#include <memory>
#include <string>

namespace Tavrel::DataModule::Utils {

// A copy of one member of a parsed document, stored in that document's pool:
// it must not outlive the root deserializer that made it.
class VORNQTDATAMODULEMARKET_EXPORT VexaDataModuleJsonValueDeserializer
{
public:
    VexaDataModuleJsonValueDeserializer(const rapidjson::Value& source,
                                        rapidjson::Document::AllocatorType& allocator);
    virtual ~VexaDataModuleJsonValueDeserializer();

    VexaDataModuleJsonValueDeserializer(const VexaDataModuleJsonValueDeserializer&) = delete;
    VexaDataModuleJsonValueDeserializer& operator=(const VexaDataModuleJsonValueDeserializer&) = delete;

    bool IsArray() const { return m_value && m_value->IsArray(); }
    bool IsObject() const { return m_value && m_value->IsObject(); }
    const rapidjson::Value* GetValue() const { return m_value.get(); }

    // Readers of an object's members; anything missing, of another type, or read
    // from a value that is not an object gives the default.
    // Any JSON number, with or without a fraction; otherwise 0.0.
    static double GetDoubleMember(const rapidjson::Value& value, const std::string& key);
    // An integer that fits 64 bits; otherwise 0.
    static int64_t GetInt64Member(const rapidjson::Value& value, const std::string& key);
    // An integer that fits 32 bits; otherwise 0.
    static int GetIntMember(const rapidjson::Value& value, const std::string& key);
    static std::string GetStringMember(const rapidjson::Value& value, const std::string& key);
    static bool IsArrayMember(const rapidjson::Value& value, const std::string& key);
    // The member inside `value`, or null when there is none.
    static const rapidjson::Value* GetMemberValue(const rapidjson::Value& value, const std::string& key);

private:
    std::unique_ptr<rapidjson::Value> m_value;
};

} // namespace Tavrel::DataModule::Utils
