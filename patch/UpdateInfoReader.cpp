/*
 * Merges a JSON answer into existing update information and judges version texts. Merge parses the
 * whole input before it touches the information, copies the top-level texts, and then walks the
 * patch array, where TakePatch fills the entry that fits the element's type. Fields go through
 * TakeText, which leaves the old value when a key is missing or not a string. PassesVersionGate
 * works on its own and looks at no more than four numbers.
 */
#include "UpdateInfoReader.h"

#include <QStringList>

#include <rapidjson/document.h>

#include <algorithm>

namespace {

using Json = rapidjson::Value;

// Null when the key is absent. FindMember needs a JSON object, so callers check the kind of value
// first.
const Json* Member(const Json& object, const char* key)
{
    const auto it = object.FindMember(key);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

// The explicit length keeps a text whole even if it contains a zero character.
QString Text(const Json& value)
{
    return QString::fromUtf8(value.GetString(), int(value.GetStringLength()));
}

void TakeText(const Json& object, const char* key, QString& field)
{
    if (const Json* value = Member(object, key); value && value->IsString())
        field = Text(*value);
}

bool IsDecimalDigits(const QString& text)
{
    return !text.isEmpty()
           && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

void TakePatch(const Json& element, const QString& type, TPatchInfo& patch)
{
    patch.type = type;
    TakeText(element, "url", patch.url);
    TakeText(element, "hashfunc", patch.hashfunc);
    TakeText(element, "hashvalue", patch.hashvalue);
    // Starts from the present value, so a missing or malformed size changes nothing: "1200" is
    // taken, "12 KB" is not.
    QString size = patch.size;
    TakeText(element, "size", size);
    if (IsDecimalDigits(size))
        patch.size = size;
}

// The number the piece starts with: an optional sign and ASCII digits, 0 without any.
// Values saturate; only their comparison with 0, 1 and 8 matters.
qint64 LeadingNumber(const QString& piece)
{
    // Applied after each digit, so the largest value ever formed is ten times the cap plus 9,
    // which fits easily in qint64.
    constexpr qint64 kCap = Q_INT64_C(1000000000000);
    int i = 0;
    bool negative = false;
    if (i < piece.size() && (piece.at(i) == QLatin1Char('+') || piece.at(i) == QLatin1Char('-'))) {
        negative = piece.at(i) == QLatin1Char('-');
        ++i;
    }
    // Stops at the first other character: "8-beta" gives 8, "beta" gives 0.
    qint64 value = 0;
    for (; i < piece.size() && piece.at(i) >= QLatin1Char('0') && piece.at(i) <= QLatin1Char('9'); ++i)
        value = std::min(kCap, value * 10 + (piece.at(i).unicode() - '0'));
    return negative ? -value : value;
}

} // namespace

bool UpdateInfoReader::Merge(const QByteArray& json, TUpdateInfo& info)
{
    // Iterative: nesting depth costs heap, not stack. Qt's parser was not used because
    // it leaks the values of repeated keys.
    rapidjson::Document document;
    document.Parse<rapidjson::kParseIterativeFlag | rapidjson::kParseValidateEncodingFlag>(json.constData(),
                                                                                           std::size_t(json.size()));
    if (document.HasParseError() || !(document.IsObject() || document.IsArray()))
        return false;
    if (!document.IsObject())
        return true;

    TakeText(document, "Type", info.Type);
    TakeText(document, "UpdateType", info.UpdateType);
    TakeText(document, "Version", info.Version);
    TakeText(document, "desc", info.desc);
    TakeText(document, "Detailsurl", info.Detailsurl);

    const Json* patches = Member(document, "patch");
    if (!patches || !patches->IsArray())
        return true;
    for (const Json& element : patches->GetArray()) {
        // Elements that are not objects are sorted out before Member is called on them.
        const Json* type = element.IsObject() ? Member(element, "type") : nullptr;
        if (!type || !type->IsString())
            continue;
        const QString text = Text(*type);
        if (text.compare(QLatin1String("complete"), Qt::CaseInsensitive) == 0)
            TakePatch(element, text, info.completePatch);
        else if (text.compare(QLatin1String("partial"), Qt::CaseInsensitive) == 0)
            TakePatch(element, text, info.partialPatch);
    }
    return true;
}

bool UpdateInfoReader::PassesVersionGate(const QString& version)
{
    // Empty pieces count: "1..2" has three, and the middle one is read as 0.
    const QStringList pieces = version.split(QLatin1Char('.'), Qt::KeepEmptyParts);
    const int n = pieces.size();
    if (n < 3)
        return false;
    // Pieces not given stay 0, and those after the fourth are ignored.
    qint64 numbers[4] = {};
    for (int i = 0; i < std::min(n, 4); ++i)
        numbers[i] = LeadingNumber(pieces.at(i));
    const auto [a, b, c, d] = numbers;

    // Versions below 1.0.0 are never offered, nor is 1.0.0.8.
    if (a != 1)
        return a > 1;
    if (b != 0)
        return b > 0;
    if (c != 0)
        return c > 0;
    return n == 3 || d != 8;
}
