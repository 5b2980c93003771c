/*
 * Holds a document whose root kind is fixed at construction, adds copies of wrapped values to an
 * object root and writes the result as text. The wrappers draw on this document's pool, so the
 * root is created first and must outlive them.
 */
#include "utils/VexaDataModuleJsonRootSerailizer.h"

#include "utils/VexaDataModuleJsonValueSerializer.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace Tavrel::DataModule::Utils {

namespace {
constexpr std::size_t kWriteBufferCapacity = 256;
}

VexaDataModuleJsonRootSerailizer::VexaDataModuleJsonRootSerailizer(int rootKind)
    : m_rootKind(rootKind)
{
    if (rootKind == Object)
        Document().SetObject();
    else if (rootKind == Array)
        Document().SetArray();
}

VexaDataModuleJsonRootSerailizer::~VexaDataModuleJsonRootSerailizer() = default;

void VexaDataModuleJsonRootSerailizer::AddMember(const std::string& key,
                                                const VexaDataModuleJsonValueSerializer* value)
{
    if (m_rootKind != Object || value == nullptr || value->GetValue() == nullptr)
        return;
    rapidjson::Value name(key.data(), static_cast<rapidjson::SizeType>(key.size()), Allocator());
    // The deep copy leaves the caller's wrapper usable for another call. RapidJSON does not look
    // for an existing name, so adding the same key twice writes it twice.
    rapidjson::Value copy(*value->GetValue(), Allocator());
    Document().AddMember(name, copy, Allocator());
}

std::string VexaDataModuleJsonRootSerailizer::ToString() const
{
    rapidjson::StringBuffer buffer(nullptr, kWriteBufferCapacity);
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    Document().Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

} // namespace Tavrel::DataModule::Utils
