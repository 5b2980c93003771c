/*
 * Reads typed values out of the JSON replies of the trading calls. The object readers give an
 * empty result when a key is missing or has another type, and they need a non-null object. Page
 * numbers are read as text first and then pass through LeadingInt, which, like LeadingDouble,
 * takes the number at the start of a text and ignores what follows.
 */
#include "CTradeResponse.h"

#include "CHttpRequest.h"

#include <charconv>
#include <clocale>
#include <cstdlib>
#include <limits>

namespace {

// Skips C white space and a sign; returns where the digits start.
const char* SkipSpaceAndSign(const char* first, const char* last, bool& negative)
{
    // The range from tab to carriage return also covers line feed, vertical tab and form feed.
    while (first != last && (*first == ' ' || (*first >= '\t' && *first <= '\r')))
        ++first;
    negative = first != last && *first == '-';
    if (first != last && (*first == '-' || *first == '+'))
        ++first;
    return first;
}

} // namespace

std::optional<unsigned int> CTradeResponse::CallId(const CHttpRequest* request)
{
    if (!request)
        return std::nullopt;
    return static_cast<unsigned int>(request->GetReqID());
}

std::vector<std::string> CTradeResponse::ReadTextList(const QJsonObject* object, const char* key) const
{
    std::vector<std::string> texts;
    const QJsonValue value = object->value(QLatin1String(key));
    if (!value.isArray())
        return texts;
    // Elements that are not strings are skipped, so a position in the result may differ from the
    // one in the array.
    for (const QJsonValue element : value.toArray()) {
        if (element.isString()) {
            texts.emplace_back();
            AssignText(element, texts.back());
        }
    }
    return texts;
}

std::optional<QJsonObject> CTradeResponse::ReadObject(const QJsonObject* object, const char* key) const
{
    const QJsonValue value = object->value(QLatin1String(key));
    if (!value.isObject())
        return std::nullopt;
    return value.toObject();
}

std::optional<TradePageInfo> CTradeResponse::ReadPageInfo(const QJsonObject* data) const
{
    const std::optional<QJsonObject> info = ReadObject(data, "page_info");
    if (!info)
        return std::nullopt;
    const auto number = [this, &info](const char* key) {
        std::string text;
        GetStr(&*info, key, text);
        return LeadingInt(text);
    };
    TradePageInfo page;
    page.total = number("total");
    page.page_sum = number("page_sum");
    page.page = number("page");
    page.page_size = number("page_size");
    return page;
}

// " -12abc" gives -12 and "abc" gives 0; "99999999999" is held at the largest int instead of
// overflowing.
int CTradeResponse::LeadingInt(const std::string& text)
{
    bool negative = false;
    const char* const last = text.data() + text.size();
    const char* const digits = SkipSpaceAndSign(text.data(), last, negative);
    if (digits == last || *digits < '0' || *digits > '9')
        return 0;
    unsigned long long magnitude = 0;
    const std::from_chars_result result = std::from_chars(digits, last, magnitude);
    // The negative limit is one larger, 2147483648 against 2147483647. Subtracting in unsigned
    // arithmetic gets it without negating the smallest int, which would overflow.
    const unsigned long long limit =
        negative ? 0ULL - (unsigned long long)std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
    // The error code must be tested too, because from_chars leaves magnitude at 0 when the digits
    // do not fit.
    if (result.ec == std::errc::result_out_of_range || magnitude > limit)
        return negative ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
    // Negated as long long, since a magnitude of 2147483648 does not fit an int.
    return negative ? int(0LL - (long long)magnitude) : int(magnitude);
}

double CTradeResponse::LeadingDouble(const std::string& text)
{
    // strtod in the C locale is atof without the process locale's decimal point.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return cLocale ? strtod_l(text.c_str(), nullptr, cLocale) : 0.0;
}
