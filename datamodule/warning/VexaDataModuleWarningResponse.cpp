/*
 * Reads the part of a server message that depends on its kind. The codec fills msgId and cmd
 * itself and then calls ParseContent, which picks up "message" either as plain text or as an
 * object with the alert's fields. Heartbeat and kick replies inherit the empty base version.
 */
#include "warning/VexaDataModuleWarningResponse.h"

#include "utils/VexaDataModuleJsonRootDeserializer.h"
#include "utils/VexaDataModuleJsonValueDeserializer.h"

#include <utility>

namespace Tavrel::DataModule::Warning {

using Utils::VexaDataModuleJsonRootDeserializer;
using Utils::VexaDataModuleJsonValueDeserializer;

VexaDataModuleWarningResponseBase::~VexaDataModuleWarningResponseBase() = default;

void VexaDataModuleWarningResponseBase::ParseContent(VexaDataModuleJsonRootDeserializer&)
{
}

void VexaDataModuleWarningResponseMessage::ParseContent(VexaDataModuleJsonRootDeserializer& root)
{
    message = root.GetString("message");
}

void VexaDataModuleWarningResponsePush::ParseContent(VexaDataModuleJsonRootDeserializer& root)
{
    const VexaDataModuleJsonValueDeserializer* content = root.GetValue("message");
    // Without a "message" object the method stops here and the alert keeps its default fields; the
    // caller gets no signal of that.
    if (content == nullptr || !content->IsObject())
        return;
    const rapidjson::Value& object = *content->GetValue();

    using Reader = VexaDataModuleJsonValueDeserializer;
    // Pairs each JSON name with the field it fills, so a new text field needs one row here and a
    // member in the class.
    const std::pair<const char*, std::string VexaDataModuleWarningResponsePush::*> texts[] = {
        {"uid", &VexaDataModuleWarningResponsePush::uid},
        {"exchange", &VexaDataModuleWarningResponsePush::exchange},
        {"market", &VexaDataModuleWarningResponsePush::market},
        {"symbol", &VexaDataModuleWarningResponsePush::symbol},
        {"ei", &VexaDataModuleWarningResponsePush::ei},
        {"name", &VexaDataModuleWarningResponsePush::name},
        {"key", &VexaDataModuleWarningResponsePush::key},
        {"frequency", &VexaDataModuleWarningResponsePush::frequency},
        {"action", &VexaDataModuleWarningResponsePush::action},
    };
    for (const auto& [member, field] : texts)
        this->*field = Reader::GetStringMember(object, member);

    // The JSON names differ from the fields here: "real_price" goes into realPrice.
    const std::pair<const char*, double VexaDataModuleWarningResponsePush::*> numbers[] = {
        {"value", &VexaDataModuleWarningResponsePush::value},
        {"real_price", &VexaDataModuleWarningResponsePush::realPrice},
        {"real_range", &VexaDataModuleWarningResponsePush::realRange},
    };
    for (const auto& [member, field] : numbers)
        this->*field = Reader::GetDoubleMember(object, member);

    // Read as 64 bits because milliseconds since 1970 do not fit an int: 1700000000000 is far
    // above 2147483647.
    timestamp = Reader::GetInt64Member(object, "timestamp");
}

} // namespace Tavrel::DataModule::Warning
