/*
 * Wraps typed values so that a JSON tree can be put together before it is copied into a root. Each
 * constructor creates one value, taking string storage from the owner's pool, and AddMember moves
 * one wrapper's value into another. A finished object is then passed to the root's AddMember,
 * which copies it.
 */
#include "utils/VexaDataModuleJsonValueSerializer.h"

#include "utils/VexaDataModuleJsonRootSerailizer.h"

namespace Tavrel::DataModule::Utils {

VexaDataModuleJsonValueSerializer::VexaDataModuleJsonValueSerializer(int number,
                                                                     VexaDataModuleJsonRootSerailizer* owner)
    : m_kind(VexaDataModuleJsonValueType::Number)
    , m_value(std::make_unique<rapidjson::Value>(number))
    , m_owner(owner)
{
}

VexaDataModuleJsonValueSerializer::VexaDataModuleJsonValueSerializer(const std::string& text,
                                                                     VexaDataModuleJsonRootSerailizer* owner)
    : m_kind(VexaDataModuleJsonValueType::String)
    , m_owner(owner)
{
    // The characters are copied into the owner's pool, so `text` may go away afterwards. Without
    // an owner there is no pool and the wrapper stays without a value.
    if (owner != nullptr)
        m_value = std::make_unique<rapidjson::Value>(
            text.data(), static_cast<rapidjson::SizeType>(text.size()), owner->Allocator());
}

VexaDataModuleJsonValueSerializer::VexaDataModuleJsonValueSerializer(VexaDataModuleJsonValueType kind,
                                                                     VexaDataModuleJsonRootSerailizer* owner)
    : m_kind(kind)
    , m_owner(owner)
{
    switch (kind) {
    case VexaDataModuleJsonValueType::Object:
        m_value = std::make_unique<rapidjson::Value>(rapidjson::kObjectType);
        break;
    case VexaDataModuleJsonValueType::Array:
        m_value = std::make_unique<rapidjson::Value>(rapidjson::kArrayType);
        break;
    case VexaDataModuleJsonValueType::Null:
        m_value = std::make_unique<rapidjson::Value>(rapidjson::kNullType);
        break;
    case VexaDataModuleJsonValueType::False:
        m_value = std::make_unique<rapidjson::Value>(false);
        break;
    case VexaDataModuleJsonValueType::True:
        m_value = std::make_unique<rapidjson::Value>(true);
        break;
    case VexaDataModuleJsonValueType::String:
        if (owner != nullptr)
            m_value = std::make_unique<rapidjson::Value>("", 0, owner->Allocator());
        break;
    case VexaDataModuleJsonValueType::Number:
        m_value = std::make_unique<rapidjson::Value>(0);
        break;
    }
}

VexaDataModuleJsonValueSerializer::~VexaDataModuleJsonValueSerializer() = default;

void VexaDataModuleJsonValueSerializer::AddMember(const std::string& key, VexaDataModuleJsonValueSerializer* other)
{
    // The kind alone is not enough: once this wrapper has been moved into another, m_kind still
    // says Object while the value itself is null, and RapidJSON asserts when a member is added to
    // a non-object.
    if (!m_value || m_owner == nullptr || m_kind != VexaDataModuleJsonValueType::Object || !m_value->IsObject())
        return;
    // A wrapper that was moved earlier still holds a value, namely JSON null, so it passes this
    // test and adding it again writes null under the new key.
    if (other == nullptr || !other->m_value || other == this)
        return;
    // The name and the member table use this owner's pool, but strings and nested members of
    // `other` stay in the pool of its own owner. Wrappers that are joined should therefore share
    // one root, or the other root must live until the tree has been used.
    rapidjson::Value name(key.data(), static_cast<rapidjson::SizeType>(key.size()), m_owner->Allocator());
    // rapidjson moves the value and leaves `other` holding null
    m_value->AddMember(name, *other->m_value, m_owner->Allocator());
}

} // namespace Tavrel::DataModule::Utils
