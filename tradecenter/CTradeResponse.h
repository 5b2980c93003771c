#pragma once

#include "CHttpResponse.h"
#include "TradePageInfo.h"
#include "kesttradecenter_export.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

class CHttpRequest;

// Base of the trading back ends' response classes, with the reading conventions they
// share:
// - Every reply starts from a default object: members that are not keyed stores are
//   reset before the reply is read and when the transfer fails (see ResetForReply),
//   so nothing of an earlier reply, a token least of all, shows through a later one.
// - A text member is read only from a JSON string; anything else leaves it as it is.
// - A list is read from a JSON array; elements that are not objects are skipped.
// - Results of one call are kept under the call's id (CallId), which is unique in the
//   process, until the caller takes them.
class KESTTRADECENTER_EXPORT CTradeResponse : public CHttpResponse
{
public:
    // One text member of a record (or of the response itself) and the key it comes from.
    template <class Record>
    struct TextKey
    {
        const char* key;
        std::string Record::*member;
    };

    // The id under which the results of request are kept: the value of its GetReqId.
    // None for a null request.
    static std::optional<unsigned int> CallId(const CHttpRequest* request);

    // Untaken results kept per response object; the oldest go first beyond this.
    static constexpr std::size_t kMaxUntakenCalls = 256;

protected:
    // Brings every member back to its default except the keyed stores that outlive one
    // reply (results per call, records per instrument or order), before every reply
    // and on a failed transfer. Usually ResetKeeping(*this, &CRspX::keptStore, ...).
    void ResetForReply() override = 0;

    template <class Self, class... Kept>
    static void ResetKeeping(Self& self, Kept Self::*... kept);

    template <class Record, std::size_t N>
    void ReadTexts(const QJsonObject* object, Record& record, const TextKey<Record> (&keys)[N]) const;

    // The records of the array under key, each read by read(const QJsonObject*, Record&).
    template <class Record, class Read>
    std::vector<Record> ReadList(const QJsonObject* object, const char* key, Read read) const;
    template <class Record, std::size_t N>
    std::vector<Record> ReadList(const QJsonObject* object, const char* key, const TextKey<Record> (&keys)[N]) const;
    // The texts of the array under key; other elements are skipped.
    std::vector<std::string> ReadTextList(const QJsonObject* object, const char* key) const;

    // The object under key, when it is one.
    std::optional<QJsonObject> ReadObject(const QJsonObject* object, const char* key) const;

    // The page record of the object "page_info" of data: each number from its own key,
    // as text read by LeadingInt; missing or non-text values give 0. None when data
    // has no "page_info" object.
    std::optional<TradePageInfo> ReadPageInfo(const QJsonObject* data) const;

    // The number at the start of text, after white space, as C's atoi and atof read it,
    // whatever the process locale; 0 when text does not start with one.
    static int LeadingInt(const std::string& text);
    static double LeadingDouble(const std::string& text);

    // Stores value under the id of request, replacing an earlier one; nothing for a
    // null request.
    template <class T>
    static void StoreForCall(std::map<unsigned int, T>& results, const CHttpRequest* request, T value);
    // The value stored under id, removed from results; a default value when none is.
    template <class T>
    static T TakeForCall(std::map<unsigned int, T>& results, unsigned int id);
    // A copy of the value stored under id; a default value when none is.
    template <class T>
    static T PeekForCall(const std::map<unsigned int, T>& results, unsigned int id);

private:
    friend class TradeReplyAccess; // see TradeReplyAccess.h
};

template <class Self, class... Kept>
void CTradeResponse::ResetKeeping(Self& self, Kept Self::*... kept)
{
    auto saved = std::make_tuple(std::move(self.*kept)...);
    self = Self();
    std::apply([&self, kept...](auto&... values) { ((self.*kept = std::move(values)), ...); }, saved);
}

template <class Record, std::size_t N>
void CTradeResponse::ReadTexts(const QJsonObject* object, Record& record, const TextKey<Record> (&keys)[N]) const
{
    for (const TextKey<Record>& key : keys)
        GetStr(object, key.key, record.*key.member);
}

template <class Record, class Read>
std::vector<Record> CTradeResponse::ReadList(const QJsonObject* object, const char* key, Read read) const
{
    std::vector<Record> records;
    const QJsonValue value = object->value(QLatin1String(key));
    if (!value.isArray())
        return records;
    const QJsonArray array = value.toArray();
    records.reserve(std::size_t(array.size()));
    for (const QJsonValue element : array) {
        if (!element.isObject())
            continue;
        const QJsonObject item = element.toObject();
        Record record;
        read(&item, record);
        records.push_back(std::move(record));
    }
    return records;
}

template <class Record, std::size_t N>
std::vector<Record> CTradeResponse::ReadList(const QJsonObject* object, const char* key,
                                             const TextKey<Record> (&keys)[N]) const
{
    return ReadList<Record>(object, key, [this, &keys](const QJsonObject* item, Record& record) {
        ReadTexts(item, record, keys);
    });
}

template <class T>
void CTradeResponse::StoreForCall(std::map<unsigned int, T>& results, const CHttpRequest* request, T value)
{
    const std::optional<unsigned int> id = CallId(request);
    if (!id)
        return;
    results[*id] = std::move(value);
    // Ids grow, so the first entries are the results that callers left untaken longest.
    while (results.size() > kMaxUntakenCalls)
        results.erase(results.begin());
}

template <class T>
T CTradeResponse::TakeForCall(std::map<unsigned int, T>& results, unsigned int id)
{
    const auto it = results.find(id);
    if (it == results.end())
        return T();
    T value = std::move(it->second);
    results.erase(it);
    return value;
}

template <class T>
T CTradeResponse::PeekForCall(const std::map<unsigned int, T>& results, unsigned int id)
{
    const auto it = results.find(id);
    return it == results.end() ? T() : it->second;
}
