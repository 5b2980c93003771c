// Reply envelope reader: any body must give a defined status and message, never a crash.
#include "CHttpResponse.h"

#include <QJsonObject>

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// Passes the input to Parse as a reply body and reads each member of the data object as int,
// double and string, so every getter also meets values of other types.
class FuzzResponse : public CHttpResponse
{
public:
    using CHttpResponse::Parse;

protected:
    void ParseDatainJson(const QJsonObject* data, const CHttpRequest*) override
    {
        for (auto it = data->begin(); it != data->end(); ++it) {
            const std::string key = it.key().toStdString();
            int i = 0;
            double d = 0;
            std::string s;
            GetInt(data, key, i);
            GetDouble(data, key, d);
            GetStr(data, key, s);
        }
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzResponse response;
    // Parse starts on an object that already holds values, not a fresh one.
    response.status = 7;
    response.message = "stale";
    // The null request is harmless to the override above, which ignores that argument.
    response.Parse(std::string(reinterpret_cast<const char*>(data), size), nullptr);
    return 0;
}
