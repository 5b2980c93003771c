/*
 * Decodes a login reply in two stages. ParseJson checks the envelope and hands out its status,
 * text and data; ParseLogin then turns that data into one STLoginReply per account. Most account
 * members are copied through a table that pairs a JSON key with a field, while the broker and
 * level need extra steps. A member that is missing or not a string leaves its field at the value a
 * new STLoginReply has.
 */
#include "CLoginReplyParser.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <iterator>
#include <limits>

namespace {

using UserMngReply::STLoginReply;

// The pointer to member lets one loop fill every plain text field, so a further text member needs
// only a new row.
struct TextMember
{
    const char* key;
    std::string STLoginReply::*field;
};

// "broker" and "level" are read with their own rules.
constexpr TextMember kTextMembers[] = {
    {"uid", &STLoginReply::uid},
    {"full_name", &STLoginReply::full_name},
    {"email", &STLoginReply::email},
    {"trade_account", &STLoginReply::trade_account},
    {"nickname", &STLoginReply::nickname},
    {"notice", &STLoginReply::notice},
    {"phone_number_area", &STLoginReply::phone_number_area},
    {"broker_name", &STLoginReply::broker_name},
    {"account_type", &STLoginReply::account_type},
    {"head_portrait", &STLoginReply::head_portrait},
    {"avatar_status", &STLoginReply::avatar_status},
    {"nickname_status", &STLoginReply::nickname_status},
    {"push_id", &STLoginReply::push_id},
    {"open_account_url", &STLoginReply::open_account_url},
    {"mobile", &STLoginReply::mobile},
    {"trade_login", &STLoginReply::trade_login},
    {"process", &STLoginReply::process},
    {"bmp_notice", &STLoginReply::bmp_notice},
    {"im_uid", &STLoginReply::im_uid},
    {"im_pwd", &STLoginReply::im_pwd},
    {"user_region", &STLoginReply::user_region},
    {"related_process", &STLoginReply::related_process},
    {"adviser_id", &STLoginReply::adviser_id},
    {"token", &STLoginReply::token},
    {"set_trade_pwd", &STLoginReply::set_trade_pwd},
    {"second_auth", &STLoginReply::second_auth},
    {"saxo_login", &STLoginReply::saxo_login},
    {"saxo_login_url", &STLoginReply::saxo_login_url},
};

// The position of a name is its EmBroker value, so the order here must stay in step with that
// enum.
constexpr const char* kBrokerNames[] = {"KestInternational", "KestHongKong", "KestInteractive", "KestSaxo"};

// Returns false and leaves out untouched when the key is missing or its value is not a string;
// numbers are not converted, so "uid": 12 does not set uid.
bool ReadText(const QJsonObject& object, const char* key, std::string& out)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isString())
        return false;
    out = value.toString().toStdString();
    return true;
}

STLoginReply ReadAccount(const QJsonObject& element, bool specialAccount)
{
    STLoginReply reply;
    for (const TextMember& member : kTextMembers)
        ReadText(element, member.key, reply.*member.field);
    if (ReadText(element, "broker", reply.broker))
        reply.broker_type = CLoginReplyParser::Broker2Enum(reply.broker);
    // ReadText has to stand first, because it also does the copying: with specialAccount tested
    // first, ordinary accounts would never get their level.
    if (ReadText(element, "level", reply.level) && specialAccount)
        reply.level = "2";
    return reply;
}

} // namespace

EmBroker CLoginReplyParser::Broker2Enum(const std::string& broker)
{
    // "KestInteractive" matches at i = 2 and returns the enumerator with value 2; the comparison
    // is case-sensitive.
    for (int i = 0; i < int(std::size(kBrokerNames)); ++i) {
        if (broker == kBrokerNames[i])
            return static_cast<EmBroker>(i);
    }
    return EmBroker_Unknown;
}

bool CLoginReplyParser::ParseJson(const std::string& body, QJsonValue& data, int& status, std::string& text)
{
    // fromRawData wraps the bytes of body without copying them, which works because body outlives
    // the parse.
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromRawData(body.data(), int(body.size())));
    if (!document.isObject()) {
        text = "Login reply is not a JSON object";
        return false;
    }
    const QJsonObject root = document.object();
    const QJsonValue statusValue = root.value(QLatin1String("status"));
    if (!statusValue.isDouble()) {
        text = "Login reply has no numeric status";
        return false;
    }
    // A fractional or huge status must not truncate into 0, which means success.
    const double number = statusValue.toDouble();
    // 0.5 truncates to 0, differs from itself and is refused. 3000000000 is whole but above
    // 2147483647, so it is refused before the cast, whose result would be undefined.
    if (std::trunc(number) != number || number < double(std::numeric_limits<int>::min())
        || number > double(std::numeric_limits<int>::max())) {
        text = "Login reply status is not a whole number";
        return false;
    }
    status = int(number);
    if (root.contains(QLatin1String("info"))) {
        text.clear();
        ReadText(root, "info", text);
    }
    if (root.contains(QLatin1String("data")))
        data = root.value(QLatin1String("data"));
    return true;
}

std::vector<UserMngReply::STLoginReply> CLoginReplyParser::ParseLogin(const QJsonValue& data, bool specialAccount)
{
    std::vector<STLoginReply> replies;
    const QJsonValue list = data.toObject().value(QLatin1String("list"));
    // toObject and toArray yield empty containers for a wrong type, so malformed data runs this
    // loop zero times. Elements that are not objects are skipped, so the result can be shorter
    // than the list.
    for (const QJsonValue& element : list.toArray()) {
        if (element.isObject())
            replies.push_back(ReadAccount(element.toObject(), specialAccount));
    }
    return replies;
}
