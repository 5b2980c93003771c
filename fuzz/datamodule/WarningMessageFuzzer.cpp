// Feeds arbitrary bytes to the price-alert decoders (as a whole frame and as a
// bare JSON text) and to the root JSON deserializer with every reader.
#include "utils/VexaDataModuleJsonRootDeserializer.h"
#include "utils/VexaDataModuleJsonValueDeserializer.h"
#include "warning/VornQtDataModuleWarning.h"
#include "warning/VornQtDataModuleWarningResponse.h"

#include <climits>
#include <cstddef>
#include <cstdint>

using namespace Tavrel::DataModule::Utils;

namespace {

// Reads a fixed set of keys from a JSON object with every typed getter, whether or not the key
// exists or its type fits. The entry point calls it for objects found under the root and for
// objects inside arrays there, after running the same bytes through the alert codec in both forms.
void readMembers(const rapidjson::Value& object)
{
    for (const char* key : {"uid", "value", "timestamp", "msgId", "data", "Ei"}) {
        VexaDataModuleJsonValueDeserializer::GetDoubleMember(object, key);
        VexaDataModuleJsonValueDeserializer::GetInt64Member(object, key);
        VexaDataModuleJsonValueDeserializer::GetIntMember(object, key);
        VexaDataModuleJsonValueDeserializer::GetStringMember(object, key);
        // Size is valid only on an array, so the value is fetched only after this check.
        if (VexaDataModuleJsonValueDeserializer::IsArrayMember(object, key))
            VexaDataModuleJsonValueDeserializer::GetMemberValue(object, key)->Size();
    }
}

void decode(const void* data, unsigned int size, bool framed)
{
    VornQtDataModuleWarning codec;
    // The codec hands back a raw pointer that the caller owns, hence the delete below.
    VornQtDataModuleWarningResponseBase* reply = nullptr;
    const bool ok = framed ? codec.DeserializeWarningResponse(data, size, &reply)
                           : codec.DeserializeWarningResponseContent(data, size, &reply);
    // Success must come with a reply and failure must leave the pointer null.
    if (ok != (reply != nullptr))
        __builtin_trap();
    if (reply != nullptr) {
        reply->ToString();
        delete reply;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // INT_MAX is the tighter bound, since the root deserializer takes an int length.
    if (size > static_cast<size_t>(INT_MAX))
        return 0;
    decode(data, static_cast<unsigned int>(size), true);
    decode(data, static_cast<unsigned int>(size), false);

    VexaDataModuleJsonRootDeserializer root(reinterpret_cast<const char*>(data), static_cast<int>(size));
    root.GetInt("msgId");
    root.GetString("cmd");
    for (const char* key : {"message", "data", "Comm"}) {
        VexaDataModuleJsonValueDeserializer* value = root.GetValue(key);
        if (value == nullptr)
            continue;
        if (value->IsObject())
            readMembers(*value->GetValue());
        if (value->IsArray()) {
            for (const auto& element : value->GetValue()->GetArray()) {
                // Elements may be numbers, strings or nested arrays, which have no members to look
                // up.
                if (element.IsObject())
                    readMembers(element);
            }
        }
    }
    return 0;
}
