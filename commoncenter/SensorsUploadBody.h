#pragma once

#include "CSerializeDataToJson.h"
#include "kestcommoncenter_export.h"

#include <string>
#include <vector>

// The text of one analytics upload: "gzip=0&data=" + E for one event,
// "gzip=0&data_list=" + E for more, E = percent-encoding of the Base64 of the
// event's compact JSON, or of "[" + the events' JSON joined by "," + "]".
namespace SensorsUploadBody {

// J as above; false, leaving out alone, for an empty list.
KESTCOMMONCENTER_EXPORT bool GetJsonData(std::string& out, const std::vector<CSerializeDataToJson>& events);
// Standard Base64 alphabet with "=" padding, no line breaks.
KESTCOMMONCENTER_EXPORT std::string GetBase64EncodeData(const std::string& text);
// RFC 3986 unreserved characters stay, every other byte becomes "%XX" (upper case).
KESTCOMMONCENTER_EXPORT std::string GetUrlEncodeData(const std::string& text);
// The whole body; empty for an empty list.
KESTCOMMONCENTER_EXPORT std::string CreateToServerString(const std::vector<CSerializeDataToJson>& events);

} // namespace SensorsUploadBody
