#pragma once

#include "UserMngReply.h"
#include "kestcommoncenter_export.h"

#include <QJsonValue>

#include <string>
#include <vector>

// Reads the user back end's login reply:
//   {"status": number, "info": text, "data": {"list": [ {one account's members}, ... ]}}
class KESTCOMMONCENTER_EXPORT CLoginReplyParser
{
public:
    // The account kind named by a "broker" text; EmBroker_Unknown unless it matches exactly.
    static EmBroker Broker2Enum(const std::string& broker);

    // Reads the envelope of body. true for a JSON object with a whole-number "status":
    // status takes it, text takes "info" (empty when not a string) and data takes "data",
    // each only when present. false otherwise, with the reason in text.
    static bool ParseJson(const std::string& body, QJsonValue& data, int& status, std::string& text);

    // The accounts of a successful reply's "data", one per object in its "list", in
    // order; none when "data" is not an object or "list" is not an array. When
    // specialAccount is set, an element's string "level" is replaced by "2".
    static std::vector<UserMngReply::STLoginReply> ParseLogin(const QJsonValue& data, bool specialAccount);
};
