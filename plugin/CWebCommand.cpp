/*
 * Turns the JSON text of a page script into a CWebCommand with typed fields. Parse first settles
 * the type, then reads the keys that this type needs from "data". It reports failure through the
 * result: an early return leaves complete false, and type keeps whatever was read by then.
 */
#include "CWebCommand.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

bool HasAll(const QJsonObject& data, std::initializer_list<const char*> keys)
{
    // Only the presence of a key is tested; a null value counts as present.
    for (const char* key : keys) {
        if (!data.contains(QLatin1String(key)))
            return false;
    }
    return true;
}

QString Text(const QJsonObject& data, const char* key)
{
    // A missing key or a value that is not a string gives an empty string.
    return data.value(QLatin1String(key)).toString();
}

} // namespace

CWebCommand CWebCommand::Parse(const QString& text)
{
    CWebCommand command;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return command;
    const QJsonObject root = document.object();
    if (!root.contains(QLatin1String("type")))
        return command;
    // toInt gives 0 for texts, fractions and numbers out of range.
    command.type = root.value(QLatin1String("type")).toInt();

    // An unknown type leaves here with its number kept: {"type": 9} returns type 9 and complete
    // false.
    switch (command.type) {
    case OpenUrl:
    case OpenPdf:
    case LoginResult:
    case BullListManQuote:
    case BullListManAddOrder:
        break;
    default:
        return command;
    }
    if (!root.contains(QLatin1String("data")))
        return command;
    // If "data" is not an object this is empty, so the types that need keys stay incomplete.
    const QJsonObject data = root.value(QLatin1String("data")).toObject();

    switch (command.type) {
    case OpenUrl:
    case OpenPdf:
        command.complete = data.contains(QLatin1String("url"));
        command.url = Text(data, "url");
        break;
    case LoginResult:
        command.complete = true;
        // A code of 1 gives true; 0, a missing code or the text "1" gives false, as toInt does not
        // convert strings.
        command.loginResult = data.contains(QLatin1String("code")) && data.value(QLatin1String("code")).toInt() != 0;
        break;
    case BullListManQuote:
        command.complete = HasAll(data, {"market", "symbol"});
        command.market = Text(data, "market");
        command.symbol = Text(data, "symbol");
        break;
    case BullListManAddOrder:
        command.complete = HasAll(data, {"market", "symbol", "future_type"});
        command.market = Text(data, "market");
        command.symbol = Text(data, "symbol");
        command.futureType = Text(data, "future_type");
        break;
    default:
        break;
    }
    return command;
}
