#include "utils/VexaDataModuleJsonRootDeserializer.h"

#include "utils/VexaDataModuleJsonValueDeserializer.h"

#include <rapidjson/encodedstream.h>
#include <rapidjson/memorystream.h>

#include <utility>
#include <vector>

namespace Tavrel::DataModule::Utils {

namespace {

// Iterative parsing keeps hostile nesting off the call stack; full precision keeps
// prices at the double nearest to the decimal the peer sent.
constexpr unsigned kParseFlags = rapidjson::kParseIterativeFlag | rapidjson::kParseFullPrecisionFlag;

bool nestingWithin(const rapidjson::Value& root, int limit)
{
    std::vector<std::pair<const rapidjson::Value*, int>> pending{{&root, 1}};
    while (!pending.empty()) {
        const auto [value, depth] = pending.back();
        pending.pop_back();
        if (depth > limit)
            return false;
        if (value->IsObject()) {
            for (const auto& member : value->GetObject())
                if (member.value.IsObject() || member.value.IsArray())
                    pending.emplace_back(&member.value, depth + 1);
        } else if (value->IsArray()) {
            for (const auto& element : value->GetArray())
                if (element.IsObject() || element.IsArray())
                    pending.emplace_back(&element, depth + 1);
        }
    }
    return true;
}

} // namespace

VexaDataModuleJsonRootDeserializer::VexaDataModuleJsonRootDeserializer(const char* data, int length)
{
    if (data == nullptr || length <= 0)
        return;
    rapidjson::MemoryStream bytes(data, static_cast<std::size_t>(length));
    // takes each of EF, BB, BF in turn when it is the next byte
    rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream> text(bytes);
    Document().ParseStream<kParseFlags, rapidjson::UTF8<>>(text);
    m_parseError = Document().HasParseError() || !nestingWithin(Document(), kMaxNesting);
}

VexaDataModuleJsonRootDeserializer::~VexaDataModuleJsonRootDeserializer()
{
    // the copy lives in the document's pool, so it goes first
    m_lastValue.reset();
}

const rapidjson::Value* VexaDataModuleJsonRootDeserializer::FindRootMember(const std::string& key) const
{
    if (m_parseError || !Document().IsObject())
        return nullptr;
    const auto it = Document().FindMember(
        rapidjson::Value(rapidjson::StringRef(key.data(), static_cast<rapidjson::SizeType>(key.size()))));
    return it != Document().MemberEnd() ? &it->value : nullptr;
}

int VexaDataModuleJsonRootDeserializer::GetInt(const std::string& key) const
{
    const rapidjson::Value* member = FindRootMember(key);
    return member != nullptr && member->IsInt() ? member->GetInt() : 0;
}

std::string VexaDataModuleJsonRootDeserializer::GetString(const std::string& key) const
{
    const rapidjson::Value* member = FindRootMember(key);
    if (member == nullptr || !member->IsString())
        return {};
    return std::string(member->GetString(), member->GetStringLength());
}

VexaDataModuleJsonValueDeserializer* VexaDataModuleJsonRootDeserializer::GetValue(const std::string& key)
{
    const rapidjson::Value* member = FindRootMember(key);
    if (member == nullptr)
        return nullptr;
    m_lastValue.reset();
    m_lastValue = std::make_unique<VexaDataModuleJsonValueDeserializer>(*member, Allocator());
    return m_lastValue.get();
}

} // namespace Tavrel::DataModule::Utils
