/*
 * Turns JSON text into a document in the constructor and then answers lookups on the root object's
 * members. RapidJSON's reader sends its events to DocumentBuilder, which limits nesting, converts
 * number text and passes the rest on to the document. Any refusal by the builder ends the parse as
 * an error, after which each lookup gives its default. GetValue hands out a copy allocated in the
 * document's pool and held by the root.
 */
#include "utils/VexaDataModuleJsonRootDeserializer.h"

#include "utils/VexaDataModuleJsonValueDeserializer.h"

#include <rapidjson/encodedstream.h>
#include <rapidjson/memorystream.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace Tavrel::DataModule::Utils {

namespace {

// Numbers reach the handler as text and are converted here: the converters of the
// RapidJSON release we build against misbehave on hostile exponents and long
// mantissas. Iterative parsing keeps deep nesting off the call stack.
constexpr unsigned kParseFlags = rapidjson::kParseIterativeFlag | rapidjson::kParseNumbersAsStringsFlag;

// Plain strtod follows the process locale, and under one with a decimal comma it would read "1.5"
// as 1. The locale object is made on first use and kept for the life of the process.
locale_t cLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", nullptr);
    return locale;
}

// Builds the document from the reader's events, typing each number as the
// reader itself would and refusing nesting deeper than the root allows.
class DocumentBuilder
{
public:
    explicit DocumentBuilder(rapidjson::Document& document) : m_document(document) {}

    bool Null() { return m_document.Null(); }
    bool Bool(bool b) { return m_document.Bool(b); }
    bool Int(int i) { return m_document.Int(i); }
    bool Uint(unsigned u) { return m_document.Uint(u); }
    bool Int64(int64_t i) { return m_document.Int64(i); }
    bool Uint64(uint64_t u) { return m_document.Uint64(u); }
    bool Double(double d) { return m_document.Double(d); }
    bool String(const char* text, rapidjson::SizeType length, bool copy)
    {
        return m_document.String(text, length, copy);
    }
    bool Key(const char* text, rapidjson::SizeType length, bool copy) { return m_document.Key(text, length, copy); }
    bool StartObject() { return Enter() && m_document.StartObject(); }
    bool EndObject(rapidjson::SizeType count) { return Leave() && m_document.EndObject(count); }
    bool StartArray() { return Enter() && m_document.StartArray(); }
    bool EndArray(rapidjson::SizeType count) { return Leave() && m_document.EndArray(count); }

    // Picks the narrowest type that holds the text: "-5" becomes Int, "7" Uint, "5000000000"
    // Uint64. Text with a fraction or exponent skips the integer branches, so "1e3" is stored as
    // the double 1000 and the integer readers do not accept it. The from_chars end check makes
    // sure the whole text was consumed.
    bool RawNumber(const char* text, rapidjson::SizeType length, bool)
    {
        const char* end = text + length;
        if (std::find_if(text, end, [](char c) { return c == '.' || c == 'e' || c == 'E'; }) == end) {
            if (length > 0 && text[0] == '-') {
                int64_t value = 0;
                const auto [ptr, ec] = std::from_chars(text, end, value);
                if (ec == std::errc() && ptr == end)
                    return value >= INT_MIN ? Int(static_cast<int>(value)) : Int64(value);
            } else {
                uint64_t value = 0;
                const auto [ptr, ec] = std::from_chars(text, end, value);
                if (ec == std::errc() && ptr == end)
                    return value <= UINT_MAX ? Uint(static_cast<unsigned>(value)) : Uint64(value);
            }
            // beyond 64 bits: a floating-point number, as the reader would make it
        }
        // strtod needs a terminated string, while the event only promises a pointer and a length.
        // An overflow such as "1e999" gives infinity, and returning false for it makes the whole
        // text a parse error.
        const std::string copy(text, length);
        const double value = strtod_l(copy.c_str(), nullptr, cLocale());
        return std::isfinite(value) && Double(value);
    }

private:
    // Counts before comparing, so level 512 is accepted and level 513 returns false, which stops
    // the reader before the document sees the start event.
    bool Enter() { return ++m_depth <= VexaDataModuleJsonRootDeserializer::kMaxNesting; }
    bool Leave()
    {
        --m_depth;
        return true;
    }

    rapidjson::Document& m_document;
    int m_depth = 0;
};

} // namespace

VexaDataModuleJsonRootDeserializer::VexaDataModuleJsonRootDeserializer(const char* data, int length)
{
    if (data == nullptr || length <= 0)
        return;
    rapidjson::MemoryStream bytes(data, static_cast<std::size_t>(length));
    // takes each of EF, BB, BF in turn when it is the next byte
    rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream> text(bytes);
    bool parsed = false;
    auto generate = [&](rapidjson::Document& document) {
        DocumentBuilder builder(document);
        rapidjson::Reader reader;
        parsed = !reader.Parse<kParseFlags>(text, builder).IsError();
        return parsed;
    };
    // Populate takes the built root over only when the generator returns true; after a failed
    // parse the document keeps its null root and partial values are dropped.
    Document().Populate(generate);
    m_parseError = !parsed;
}

VexaDataModuleJsonRootDeserializer::~VexaDataModuleJsonRootDeserializer()
{
    // the copy lives in the document's pool, so it goes first
    m_lastValue.reset();
}

const rapidjson::Value* VexaDataModuleJsonRootDeserializer::FindRootMember(const std::string& key) const
{
    if (m_parseError || !Document().IsObject())
        return nullptr;
    // StringRef borrows the key's characters, so the lookup allocates nothing in the pool; the
    // explicit length lets keys contain zero characters.
    const auto it = Document().FindMember(
        rapidjson::Value(rapidjson::StringRef(key.data(), static_cast<rapidjson::SizeType>(key.size()))));
    return it != Document().MemberEnd() ? &it->value : nullptr;
}

int VexaDataModuleJsonRootDeserializer::GetInt(const std::string& key) const
{
    const rapidjson::Value* member = FindRootMember(key);
    // An integer outside the int range, such as 3000000000, or a number written as 5.0 fails IsInt
    // and gives 0, the same answer as a missing member.
    return member != nullptr && member->IsInt() ? member->GetInt() : 0;
}

std::string VexaDataModuleJsonRootDeserializer::GetString(const std::string& key) const
{
    const rapidjson::Value* member = FindRootMember(key);
    if (member == nullptr || !member->IsString())
        return {};
    return std::string(member->GetString(), member->GetStringLength());
}

VexaDataModuleJsonValueDeserializer* VexaDataModuleJsonRootDeserializer::GetValue(const std::string& key)
{
    const rapidjson::Value* member = FindRootMember(key);
    if (member == nullptr)
        return nullptr;
    // Reached only when the key exists, so a failed lookup leaves the earlier copy alive. The pool
    // does not reuse the memory of a dropped copy, so repeated calls grow it until the root is
    // destroyed.
    m_lastValue.reset();
    m_lastValue = std::make_unique<VexaDataModuleJsonValueDeserializer>(*member, Allocator());
    return m_lastValue.get();
}

} // namespace Tavrel::DataModule::Utils
