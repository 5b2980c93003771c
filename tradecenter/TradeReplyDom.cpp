#include "TradeReplyDom.h"

#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstring>
#include <system_error>
#include <vector>

namespace TradeReplyDom {

namespace {

// Bodies this large stay with the Qt path, whatever limits Qt's parser has there.
constexpr std::size_t kMaxBody = std::size_t(64) << 20;
// Qt's parser refuses nesting deeper than 1024; well below that, both agree.
constexpr int kMaxDepth = 512;
constexpr std::size_t kMaxKeysPerObject = 256;

// A \u escape of a surrogate: Qt keeps a lone one as it stands, which this reader
// cannot write as UTF-8 the same way.
bool HasSurrogateEscape(const std::string& body)
{
    for (std::size_t at = body.find("\\u"); at != std::string::npos; at = body.find("\\u", at + 2)) {
        if (at + 3 < body.size() && (body[at + 2] == 'd' || body[at + 2] == 'D')) {
            const char next = body[at + 3];
            if ((next >= '8' && next <= '9') || (next >= 'a' && next <= 'f') || (next >= 'A' && next <= 'F'))
                return true;
        }
    }
    return false;
}

// Builds the document, declining what Qt's parser may read otherwise: nesting near its
// limit and numbers that are not plain normal doubles (Qt refuses numbers that underflow).
// Numbers arrive as their text and are read here, correctly rounded as Qt reads them: the
// reader's own full-precision conversion reads past its tables on long runs of zeros and
// gives wrong values for a zero with an exponent.
class Builder
{
public:
    explicit Builder(rapidjson::Document& document) : m_document(document) {}

    bool Null() { return m_document.Null(); }
    bool Bool(bool value) { return m_document.Bool(value); }
    bool Int(int value) { return m_document.Int(value); }
    bool Uint(unsigned value) { return m_document.Uint(value); }
    bool Int64(int64_t value) { return m_document.Int64(value); }
    bool Uint64(uint64_t value) { return m_document.Uint64(value); }
    bool Double(double value)
    {
        if (!std::isfinite(value) || std::fabs(value) < DBL_MIN)
            return false;
        return m_document.Double(value);
    }
    bool RawNumber(const char* text, rapidjson::SizeType size, bool)
    {
        const char* const end = text + size;
        const bool whole = std::none_of(text, end, [](char c) { return c == '.' || c == 'e' || c == 'E'; });
        if (whole) {
            int64_t signedValue = 0;
            if (const auto read = std::from_chars(text, end, signedValue); read.ec == std::errc() && read.ptr == end)
                return Int64(signedValue);
            uint64_t unsignedValue = 0;
            if (const auto read = std::from_chars(text, end, unsignedValue); read.ec == std::errc() && read.ptr == end)
                return Uint64(unsignedValue);
        }
        double value = 0;
        const auto read = std::from_chars(text, end, value);
        return read.ec == std::errc() && read.ptr == end && Double(value);
    }
    bool String(const char* text, rapidjson::SizeType size, bool copy) { return m_document.String(text, size, copy); }
    // A repeated key is left to Qt: which of the values Qt keeps depends on the object's other
    // keys, so this reader could only guess.
    bool Key(const char* text, rapidjson::SizeType size, bool copy)
    {
        std::vector<uint64_t>& keys = m_keys[std::size_t(m_depth - 1)];
        const uint64_t hash = HashOf(text, size);
        // Records have a few dozen keys; an object far wider is left to Qt as well, so that
        // the check stays a short scan.
        if (keys.size() >= kMaxKeysPerObject || std::find(keys.begin(), keys.end(), hash) != keys.end())
            return false;
        keys.push_back(hash);
        return m_document.Key(text, size, copy);
    }
    bool StartObject()
    {
        if (++m_depth > kMaxDepth)
            return false;
        if (m_keys.size() < std::size_t(m_depth))
            m_keys.resize(std::size_t(m_depth));
        m_keys[std::size_t(m_depth - 1)].clear();
        return m_document.StartObject();
    }
    bool EndObject(rapidjson::SizeType members)
    {
        --m_depth;
        return m_document.EndObject(members);
    }
    bool StartArray() { return ++m_depth <= kMaxDepth && m_document.StartArray(); }
    bool EndArray(rapidjson::SizeType elements)
    {
        --m_depth;
        return m_document.EndArray(elements);
    }

private:
    // FNV-1a; a collision only sends the body to the Qt path.
    static uint64_t HashOf(const char* text, rapidjson::SizeType size)
    {
        uint64_t hash = 14695981039346656037ull;
        for (rapidjson::SizeType i = 0; i < size; ++i)
            hash = (hash ^ uint8_t(text[i])) * 1099511628211ull;
        return hash;
    }

    rapidjson::Document& m_document;
    int m_depth = 0;
    // The keys met so far in each open object, by depth.
    std::vector<std::vector<uint64_t>> m_keys;
};

} // namespace

bool Document::Parse(const std::string& body)
{
    // A NUL would end the text early for this reader, not for Qt's.
    if (body.empty() || body.size() > kMaxBody || std::memchr(body.data(), '\0', body.size())
        || HasSurrogateEscape(body))
        return false;
    bool parsed = false;
    auto generate = [&body, &parsed](rapidjson::Document& document) {
        Builder builder(document);
        // Bounded by the body's length: a multi-byte sequence cut at the end must not take
        // the terminating NUL, or what lies past it, as its continuation.
        rapidjson::MemoryStream stream(body.data(), body.size());
        rapidjson::Reader reader;
        constexpr unsigned kFlags = rapidjson::kParseValidateEncodingFlag | rapidjson::kParseNumbersAsStringsFlag
                                    | rapidjson::kParseIterativeFlag;
        parsed = !reader.Parse<kFlags>(stream, builder).IsError();
        return parsed;
    };
    m_document.Populate(generate);
    return parsed;
}

Document::Envelope Document::ReadEnvelope() const
{
    Envelope envelope;
    if (!m_document.IsObject()) {
        envelope.message = "Reply is not a JSON object";
        return envelope;
    }
    const Value* const status = Member(m_document, "status");
    if (!status || !status->IsNumber()) {
        envelope.message = "Reply has no numeric status";
        return envelope;
    }
    envelope.readable = true;
    envelope.status = status->GetDouble();
    ReadText(Member(m_document, "info"), envelope.message);
    ReadText(Member(m_document, "message"), envelope.message);
    const Value* const data = Member(m_document, "data");
    if (data && data->IsObject())
        envelope.data = data;
    return envelope;
}

const Value* Member(const Value& object, const char* key)
{
    const auto member = object.FindMember(key);
    return member == object.MemberEnd() ? nullptr : &member->value;
}

std::vector<std::string> ReadTextList(const Value& object, const char* key)
{
    std::vector<std::string> texts;
    const Value* const array = Member(object, key);
    if (!array || !array->IsArray())
        return texts;
    for (const Value& element : array->GetArray()) {
        if (element.IsString())
            texts.emplace_back(element.GetString(), element.GetStringLength());
    }
    return texts;
}

} // namespace TradeReplyDom
