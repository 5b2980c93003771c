#pragma once

#include "CTradeResponse.h"

#include <rapidjson/document.h>

#include <cstddef>
#include <string>
#include <vector>

// A second reader of reply bodies for the large list replies, where QJsonDocument's
// parse and one QString per value cost more than the records themselves. It takes a
// body only when QJsonDocument::fromJson reads the same document from it; every other
// body (bad JSON, very deep nesting, numbers Qt refuses, surrogate escapes) is left to
// the Qt path, so both give the same result for every input.
namespace TradeReplyDom {

using Value = rapidjson::Value;

class Document
{
public:
    // Reads body into response (a friend of this class): the envelope as
    // CHttpResponse::Parse reads it, then readData(const Value&) on the "data" object as
    // ParseDatainJson would; or else the whole body through the Qt path.
    template <class Response, class ReadData>
    static void Read(Response& response, const std::string& body, const CHttpRequest* request, ReadData readData);

    // false when the body is left to the Qt path.
    bool Parse(const std::string& body);

    // The envelope as CHttpResponse::Parse reads it; data is the "data" object or null.
    struct Envelope
    {
        bool readable = false;
        double status = -1.0;
        std::string message;
        const Value* data = nullptr;
    };
    Envelope ReadEnvelope() const;

private:
    rapidjson::Document m_document;
};

// Whether the member name (size bytes, which may hold NUL) is key.
inline bool SameKey(const char* key, const char* name, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i) {
        if (key[i] == '\0' || key[i] != name[i])
            return false;
    }
    return key[size] == '\0';
}

// The value of the member named key, or null (a body that repeats a key takes the Qt path).
const Value* Member(const Value& object, const char* key);

// A text into out, as CHttpResponse::GetStr reads it: only a JSON string is taken.
inline bool ReadText(const Value* value, std::string& out)
{
    if (!value || !value->IsString())
        return false;
    out.assign(value->GetString(), value->GetStringLength());
    return true;
}

// The text members of record from object, as CTradeResponse::ReadTexts reads them.
template <class Record, std::size_t N>
void ReadTexts(const Value& object, Record& record, const CTradeResponse::TextKey<Record> (&keys)[N])
{
    const Value* found[N] = {};
    // Back ends send the keys in one order: trying the key after the last match first
    // makes the lookup about one comparison per member.
    std::size_t next = 0;
    for (auto member = object.MemberBegin(); member != object.MemberEnd(); ++member) {
        const char* const name = member->name.GetString();
        const std::size_t size = member->name.GetStringLength();
        for (std::size_t tried = 0; tried < N; ++tried) {
            const std::size_t k = (next + tried) % N;
            if (SameKey(keys[k].key, name, size)) {
                found[k] = &member->value;
                next = k + 1;
                break;
            }
        }
    }
    for (std::size_t k = 0; k < N; ++k)
        ReadText(found[k], record.*keys[k].member);
}

// The texts of the array under key; other elements are skipped.
std::vector<std::string> ReadTextList(const Value& object, const char* key);

// The records of the array under key, each read by read(const Value&, Record&); elements
// that are not objects are skipped.
template <class Record, class Read>
std::vector<Record> ReadList(const Value& object, const char* key, Read read)
{
    std::vector<Record> records;
    const Value* const array = Member(object, key);
    if (!array || !array->IsArray())
        return records;
    records.reserve(array->Size());
    for (const Value& element : array->GetArray()) {
        if (!element.IsObject())
            continue;
        records.emplace_back();
        read(element, records.back());
    }
    return records;
}

template <class Response, class ReadData>
void Document::Read(Response& response, const std::string& body, const CHttpRequest* request, ReadData readData)
{
    Document document;
    if (!document.Parse(body)) {
        response.CTradeResponse::Parse(body, request);
        return;
    }
    Envelope envelope = document.ReadEnvelope();
    response.ResetForReply();
    response.status = envelope.status;
    response.message = std::move(envelope.message);
    response.SetBodyReadable(envelope.readable);
    if (envelope.data)
        readData(*envelope.data);
}

} // namespace TradeReplyDom
