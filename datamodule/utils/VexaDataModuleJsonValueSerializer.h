#pragma once

#include "utils/VexaDataModuleJsonValueType.h"
#include "vornqtdatamodulemarket_export.h"

#include <rapidjson/document.h>

#include <memory>
#include <string>

namespace Tavrel::DataModule::Utils {

class VexaDataModuleJsonRootSerailizer;

// One typed value on its way into a root serializer. Strings and members are
// allocated from the owner's document, so the wrapper must not outlive it.
class VORNQTDATAMODULEMARKET_EXPORT VexaDataModuleJsonValueSerializer
{
public:
    VexaDataModuleJsonValueSerializer(int number, VexaDataModuleJsonRootSerailizer* owner);
    VexaDataModuleJsonValueSerializer(const std::string& text, VexaDataModuleJsonRootSerailizer* owner);
    // An empty value of `kind`; the text needs an owner, so without one it stays absent.
    VexaDataModuleJsonValueSerializer(VexaDataModuleJsonValueType kind, VexaDataModuleJsonRootSerailizer* owner);
    ~VexaDataModuleJsonValueSerializer();

    VexaDataModuleJsonValueSerializer(const VexaDataModuleJsonValueSerializer&) = delete;
    VexaDataModuleJsonValueSerializer& operator=(const VexaDataModuleJsonValueSerializer&) = delete;

    // Moves `other`'s value into this object under `key`; `other` is left holding
    // null. Does nothing unless this is an object with an owner and `other` holds a value.
    void AddMember(const std::string& key, VexaDataModuleJsonValueSerializer* other);

    VexaDataModuleJsonValueType GetKind() const { return m_kind; }
    // Null when the wrapper holds no value.
    const rapidjson::Value* GetValue() const { return m_value.get(); }

private:
    VexaDataModuleJsonValueType m_kind;
    std::unique_ptr<rapidjson::Value> m_value;
    VexaDataModuleJsonRootSerailizer* m_owner;
};

} // namespace Tavrel::DataModule::Utils
