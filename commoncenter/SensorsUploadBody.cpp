/*
 * CreateToServerString chains the other functions: JSON text, then Base64, then percent-encoding.
 * The last step is needed because Base64 can contain "+", "/" and "=", which have meanings of
 * their own in a form body. For example "{}" becomes "e30=" and then "e30%3D".
 */
#include "SensorsUploadBody.h"

#include <QByteArray>

namespace SensorsUploadBody {

// Appends to out, so text already there stays in front.
bool GetJsonData(std::string& out, const std::vector<CSerializeDataToJson>& events)
{
    if (events.empty())
        return false;
    if (events.size() == 1) {
        out += events.front().ToJson();
        return true;
    }
    out += '[';
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (i > 0)
            out += ',';
        out += events[i].ToJson();
    }
    out += ']';
    return true;
}

std::string GetBase64EncodeData(const std::string& text)
{
    return QByteArray::fromStdString(text).toBase64().toStdString();
}

std::string GetUrlEncodeData(const std::string& text)
{
    return QByteArray::fromStdString(text).toPercentEncoding().toStdString();
}

std::string CreateToServerString(const std::vector<CSerializeDataToJson>& events)
{
    std::string json;
    if (!GetJsonData(json, events))
        return std::string();
    const char* prefix = events.size() == 1 ? "gzip=0&data=" : "gzip=0&data_list=";
    return prefix + GetUrlEncodeData(GetBase64EncodeData(json));
}

} // namespace SensorsUploadBody
