/*
 * Keeps a deep copy of one JSON value and offers static readers that work on any JSON object
 * passed to them, not just on that copy. The typed readers share GetMemberValue for the lookup and
 * then test the type themselves, because RapidJSON's getters assert on a mismatch.
 */
#include "utils/VexaDataModuleJsonValueDeserializer.h"

namespace Tavrel::DataModule::Utils {

VexaDataModuleJsonValueDeserializer::VexaDataModuleJsonValueDeserializer(
    const rapidjson::Value& source, rapidjson::Document::AllocatorType& allocator)
    : m_value(std::make_unique<rapidjson::Value>(source, allocator))
{
}

VexaDataModuleJsonValueDeserializer::~VexaDataModuleJsonValueDeserializer() = default;

const rapidjson::Value* VexaDataModuleJsonValueDeserializer::GetMemberValue(const rapidjson::Value& value,
                                                                           const std::string& key)
{
    if (!value.IsObject())
        return nullptr;
    // The key is wrapped by reference for the search only; the pointer returned below refers into
    // `value` and lasts no longer than that member does.
    const auto it = value.FindMember(
        rapidjson::Value(rapidjson::StringRef(key.data(), static_cast<rapidjson::SizeType>(key.size()))));
    return it != value.MemberEnd() ? &it->value : nullptr;
}

double VexaDataModuleJsonValueDeserializer::GetDoubleMember(const rapidjson::Value& value, const std::string& key)
{
    const rapidjson::Value* member = GetMemberValue(value, key);
    // IsNumber accepts integers too, so both 5 and 5.25 can be read as a price.
    return member != nullptr && member->IsNumber() ? member->GetDouble() : 0.0;
}

int64_t VexaDataModuleJsonValueDeserializer::GetInt64Member(const rapidjson::Value& value, const std::string& key)
{
    const rapidjson::Value* member = GetMemberValue(value, key);
    // 5.0 is stored as a double and 9223372036854775808 is one past the largest int64_t, so both
    // give 0.
    return member != nullptr && member->IsInt64() ? member->GetInt64() : 0;
}

int VexaDataModuleJsonValueDeserializer::GetIntMember(const rapidjson::Value& value, const std::string& key)
{
    const rapidjson::Value* member = GetMemberValue(value, key);
    return member != nullptr && member->IsInt() ? member->GetInt() : 0;
}

std::string VexaDataModuleJsonValueDeserializer::GetStringMember(const rapidjson::Value& value,
                                                                 const std::string& key)
{
    const rapidjson::Value* member = GetMemberValue(value, key);
    if (member == nullptr || !member->IsString())
        return {};
    // Passing the length keeps text after an embedded zero character, which a C-string copy would
    // cut off.
    return std::string(member->GetString(), member->GetStringLength());
}

bool VexaDataModuleJsonValueDeserializer::IsArrayMember(const rapidjson::Value& value, const std::string& key)
{
    const rapidjson::Value* member = GetMemberValue(value, key);
    return member != nullptr && member->IsArray();
}

} // namespace Tavrel::DataModule::Utils
