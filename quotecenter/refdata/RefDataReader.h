#pragma once

#include "CHttpResponse.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <string>
#include <vector>

// Reads the reference-data replies' records: texts only from JSON strings, nested
// records only from JSON objects, everything else leaving the default.
namespace RefDataReader {

// One text member of a record and the reply key it is read from.
template <class Record>
struct TextKey
{
    const char* key;
    std::string Record::*member;
};

// Whether the reply being read was accepted by the back end (status 0). The records of
// a refused reply are not filed, so an error answer cannot replace good data.
inline bool Accepted(const CHttpResponse& response)
{
    return response.status == 0.0;
}

// The object under key, or nothing when the value is absent or not an object.
inline bool Nested(const QJsonObject& parent, const char* key, QJsonObject& out)
{
    const QJsonValue value = parent.value(QLatin1String(key));
    if (!value.isObject())
        return false;
    out = value.toObject();
    return true;
}

// The text under key when it is a JSON string; otherwise out is left as it is.
inline bool Text(const QJsonObject& object, const char* key, std::string& out)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isString())
        return false;
    out = value.toString().toStdString();
    return true;
}

// A flag is set by the text "1" alone; "true", "01" or a JSON number leave it unset.
inline bool Flag(const QJsonObject& object, const char* key)
{
    std::string text;
    Text(object, key, text);
    return text == "1";
}

// The array under key, or nothing when the value is absent or not an array.
inline bool Array(const QJsonObject& parent, const char* key, QJsonArray& out)
{
    const QJsonValue value = parent.value(QLatin1String(key));
    if (!value.isArray())
        return false;
    out = value.toArray();
    return true;
}

template <class Record, std::size_t N>
void Texts(const QJsonObject& object, Record& record, const TextKey<Record> (&keys)[N])
{
    for (const TextKey<Record>& key : keys)
        Text(object, key.key, record.*key.member);
}

// Fills record from the object under key, in the order of keys; a missing or non-object
// value leaves the whole record as it is.
template <class Record, std::size_t N>
void NestedTexts(const QJsonObject& parent, const char* key, Record& record, const TextKey<Record> (&keys)[N])
{
    QJsonObject object;
    if (Nested(parent, key, object))
        Texts(object, record, keys);
}

// One record per object element of rows, in their order, read through keys and then
// handed with its row to more (for the members that are not plain texts). Elements
// that are not objects are skipped.
template <class Record, std::size_t N, class More>
std::vector<Record> Rows(const QJsonArray& rows, const TextKey<Record> (&keys)[N], More more)
{
    std::vector<Record> records;
    records.reserve(std::size_t(rows.size()));
    for (const QJsonValue& row : rows) {
        if (!row.isObject())
            continue;
        const QJsonObject object = row.toObject();
        Record record;
        Texts(object, record, keys);
        more(object, record);
        records.push_back(std::move(record));
    }
    return records;
}

template <class Record, std::size_t N>
std::vector<Record> Rows(const QJsonArray& rows, const TextKey<Record> (&keys)[N])
{
    return Rows(rows, keys, [](const QJsonObject&, Record&) {});
}

// The leading decimal number of text, read as the C library's atof does in the "C"
// locale whatever the process's locale: 0.0 when the text does not begin with one.
double LeadingNumber(const std::string& text);

} // namespace RefDataReader
