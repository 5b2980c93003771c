/*
 * Turns the JSON replies of the watch-list calls into plain fields. The list reply yields a vector
 * of entries and a set of composed keys, both filled in the same loop. HasOptional consults the
 * set alone and never walks the vector, so the two containers have to change together.
 */
#include "CRspOptional.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

namespace {

// Pairs a JSON member name with the field it fills, so one loop reads the flat texts; the nested
// icon object is read separately.
struct EntryMember
{
    const char* key;
    std::string StOptional::*field;
};

constexpr EntryMember kEntryMembers[] = {
    {"symbol", &StOptional::symbol},         {"name", &StOptional::name},   {"exchange", &StOptional::exchange},
    {"market", &StOptional::market},         {"level", &StOptional::level}, {"ei", &StOptional::ei},
    {"trade_able", &StOptional::trade_able}, {"is_top", &StOptional::is_top},
};

} // namespace

void CRspOptional::ResetForReply()
{
    updated_time.clear();
}

void CRspOptional::ParseDatainJson(const QJsonObject* data, const CHttpRequest*)
{
    GetStr(data, "updated_time", updated_time);
}

void CRspOptionalLists::ResetForReply()
{
    updated_time.clear();
    hash.clear();
    optionals.clear();
    optional_keys.clear();
}

void CRspOptionalLists::ParseDatainJson(const QJsonObject* data, const CHttpRequest*)
{
    GetStr(data, "updated_time", updated_time);
    GetStr(data, "hash", hash);
    // Emptied here as well, so the result does not depend on a reset having run first.
    optionals.clear();
    optional_keys.clear();

    const QJsonValue list = data->value(QLatin1String("list"));
    // toArray gives an empty array when "list" is absent or not an array, so the loop then adds
    // nothing.
    for (const QJsonValue& element : list.toArray()) {
        if (!element.isObject())
            continue;
        const QJsonObject object = element.toObject();
        StOptional entry;
        for (const EntryMember& member : kEntryMembers)
            GetStr(&object, member.key, entry.*member.field);
        const QJsonValue icon = object.value(QLatin1String("icon"));
        if (icon.isObject()) {
            const QJsonObject iconObject = icon.toObject();
            GetStr(&iconObject, "level", entry.icon.level);
            GetStr(&iconObject, "loan_percent", entry.icon.loan_percent);
        }
        // Has to come before the push_back, which moves the texts out of entry.
        optional_keys.insert(OptionalKey(entry.symbol, entry.exchange));
        optionals.push_back(std::move(entry));
    }
}

bool CRspOptionalLists::HasOptional(const std::string& symbol, const std::string& exchange) const
{
    return optional_keys.count(OptionalKey(symbol, exchange)) != 0;
}

// ("XY", "Z") gives "2:XYZ" and ("X", "YZ") gives "1:XYZ".
std::string CRspOptionalLists::OptionalKey(const std::string& symbol, const std::string& exchange)
{
    // The symbol's length in front keeps ("XY", "Z") and ("X", "YZ") apart.
    return std::to_string(symbol.size()) + ':' + symbol + exchange;
}
