/*
 * Reads the JSON envelope of a reply into status and message and passes its "data" object to the
 * derived class. CHttpRequest calls Parse after a successful transfer and Fail after a failed one;
 * both reset the object first, because one object serves many replies. The getters check the JSON
 * kind before they write, so a missing or mistyped field leaves the caller's value as it was.
 */
#include "CHttpResponse.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Replies are read key by key, many keys per record: a key of plain ASCII, which every key
// of the back ends is, is looked up as it stands instead of through a UTF-16 copy.
QJsonValue ValueOf(const QJsonObject& object, const char* key, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i) {
        // Read as Latin-1, each byte of a multi-byte character would count as its own character
        // and the key would not be found.
        if (static_cast<unsigned char>(key[i]) >= 0x80)
            return object.value(QString::fromUtf8(key, int(size)));
    }
    return object.value(QLatin1String(key, int(size)));
}

} // namespace

void CHttpResponse::Parse(const std::string& body, const CHttpRequest* request)
{
    ResetForReply();
    status = -1.0;
    message.clear();
    // Assumed invalid until a numeric status has been read, so the early returns below need not
    // set it.
    m_envelopeInvalid = true;

    QJsonParseError error{};
    // The byte array borrows the memory of body instead of copying it, which is enough because
    // body outlives the parsing.
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray::fromRawData(body.data(), int(body.size())), &error);
    if (!document.isObject()) {
        message = "Reply is not a JSON object";
        return;
    }
    const QJsonObject root = document.object();
    if (!GetDouble(&root, "status", status)) {
        message = "Reply has no numeric status";
        return;
    }
    m_envelopeInvalid = false;
    // The order gives "message" precedence: it overwrites "info" when both are strings. With
    // neither, the text stays empty.
    GetStr(&root, "info", message);
    GetStr(&root, "message", message);

    const QJsonValue data = root.value(QLatin1String("data"));
    // For missing, null or array data the derived fields keep what ResetForReply left in them.
    if (data.isObject()) {
        const QJsonObject dataObject = data.toObject();
        ParseDatainJson(&dataObject, request);
    }
}

void CHttpResponse::Fail(int code, const std::string& text)
{
    ResetForReply();
    status = double(code);
    message = text;
    // The flag describes a body that was read; here the transfer's own code already reports the
    // error.
    m_envelopeInvalid = false;
}

bool CHttpResponse::GetDouble(const QJsonObject* object, const std::string& key, double& out) const
{
    if (!object)
        return false;
    const QJsonValue value = ValueOf(*object, key.data(), key.size());
    if (!value.isDouble())
        return false;
    out = value.toDouble();
    return true;
}

bool CHttpResponse::GetInt(const QJsonObject* object, const std::string& key, int& out) const
{
    double number = 0.0;
    if (!GetDouble(object, key, number))
        return false;
    // The range is tested before the cast, since converting a double that does not fit an int is
    // undefined. So 7.0 gives 7, while 12.5 and 3000000000 give 0, and the method still returns
    // true for them.
    const bool whole = std::trunc(number) == number && number >= double(std::numeric_limits<int>::min())
                       && number <= double(std::numeric_limits<int>::max());
    out = whole ? int(number) : 0;
    return true;
}

bool CHttpResponse::GetStr(const QJsonObject* object, const std::string& key, std::string& out) const
{
    if (!object)
        return false;
    const QJsonValue value = ValueOf(*object, key.data(), key.size());
    if (!value.isString())
        return false;
    AssignText(value, out);
    return true;
}

bool CHttpResponse::GetStr(const QJsonObject* object, const char* key, std::string& out) const
{
    if (!object || !key)
        return false;
    // Looks the key up from the C string directly, without building a std::string for it.
    const QJsonValue value = ValueOf(*object, key, std::strlen(key));
    if (!value.isString())
        return false;
    AssignText(value, out);
    return true;
}

void CHttpResponse::AssignText(const QJsonValue& value, std::string& out)
{
    const QString text = value.toString();
    const QChar* const chars = text.constData();
    const int size = text.size();
    // Most values are ASCII: narrowed straight into out, without the UTF-8 copy in between.
    out.resize(std::size_t(size));
    // The first non-ASCII unit discards what was copied so far: for "A中" the A is written, then
    // the whole text is converted again into 4 bytes.
    for (int i = 0; i < size; ++i) {
        const ushort unit = chars[i].unicode();
        if (unit >= 0x80) {
            out = text.toStdString();
            return;
        }
        out[std::size_t(i)] = char(unit);
    }
}

void CHttpResponse::SetBodyReadable(bool readable)
{
    // Finish reads this flag right after Parse returns, so an overriding Parse has to set it for
    // each body.
    m_envelopeInvalid = !readable;
}
