#include "VexaDataModuleCommonHelpers.h"

#include <array>
#include <charconv>
#include <ctime>

namespace Tavrel::DataModule::Common {

namespace {

struct DateTimeField
{
    std::size_t offset;
    std::size_t width;
};

using DateTimeLayout = std::array<DateTimeField, 6>;

constexpr DateTimeLayout kSeparatedLayout{{{0, 4}, {5, 2}, {8, 2}, {11, 2}, {14, 2}, {17, 2}}};
constexpr DateTimeLayout kCompactLayout{{{0, 4}, {4, 2}, {6, 2}, {8, 2}, {10, 2}, {12, 2}}};

// Same rules as the C library's atoi in the "C" locale, limited to one fixed-width field.
int ReadLeadingInt(const std::string& text, DateTimeField field)
{
    std::size_t pos = field.offset;
    const std::size_t end = field.offset + field.width;
    auto isBlank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (pos < end && isBlank(text[pos]))
        ++pos;
    bool negative = false;
    if (pos < end && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    int value = 0;
    while (pos < end && text[pos] >= '0' && text[pos] <= '9') {
        value = value * 10 + (text[pos] - '0');
        ++pos;
    }
    return negative ? -value : value;
}

// Years the reference platform's mktime accepts, as tm_year, before and after folding
// out-of-range months into the year.
constexpr int kFirstTmYear = 69;
constexpr int kLastTmYear = 1100;
// Last second its local-time conversion accepts: 3000-12-31 23:59:59 UTC.
constexpr int64_t kLastConvertibleSecond = 32535215999LL;

bool TmYearAccepted(int tmYear)
{
    return tmYear >= kFirstTmYear && tmYear <= kLastTmYear;
}

// The text's fields as a calendar time, turned into seconds by `convert` (mktime or its
// fixed-zone form), within the reference platform's limits.
template <class Convert>
int64_t ParseCalendar(const std::string& text, bool withSeparators, Convert convert)
{
    const DateTimeLayout& layout = withSeparators ? kSeparatedLayout : kCompactLayout;
    const std::size_t expectedLength = withSeparators ? 19 : 14;
    std::array<int, 6> parts{};
    if (text.size() == expectedLength) {
        for (std::size_t i = 0; i < layout.size(); ++i)
            parts[i] = ReadLeadingInt(text, layout[i]);
    }

    std::tm calendar{};
    calendar.tm_year = parts[0] - 1900;
    calendar.tm_mon = parts[1] - 1;
    calendar.tm_mday = parts[2];
    calendar.tm_hour = parts[3];
    calendar.tm_min = parts[4];
    calendar.tm_sec = parts[5];
    calendar.tm_isdst = 0;

    // glibc converts far more than the reference platform did (negative times, year 0, ...);
    // callers and stored data rely on -1 for everything outside that platform's range.
    if (!TmYearAccepted(calendar.tm_year))
        return -1;
    if (calendar.tm_mon < 0 || calendar.tm_mon > 11) {
        int years = calendar.tm_mon / 12;
        int month = calendar.tm_mon % 12;
        if (month < 0) {
            month += 12;
            --years;
        }
        if (!TmYearAccepted(calendar.tm_year + years))
            return -1;
    }

    const std::time_t seconds = convert(calendar);
    if (seconds < 0 || static_cast<int64_t>(seconds) > kLastConvertibleSecond)
        return -1;
    return static_cast<int64_t>(seconds);
}

} // namespace

std::string ToUpperText(const std::string& text)
{
    std::string upper = text;
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return upper;
}

bool IsShOrSzMarket(const std::string& market)
{
    const std::string upper = ToUpperText(market);
    return upper == "SH" || upper == "SZ";
}

std::string IntToText(int32_t value)
{
    std::array<char, 16> digits{};
    const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    return std::string(digits.data(), result.ptr);
}

int64_t ParseDateTime(const std::string& text, bool withSeparators)
{
    return ParseCalendar(text, withSeparators, [](std::tm& calendar) { return std::mktime(&calendar); });
}

int64_t ParseDateTime(const std::string& text, bool withSeparators, int64_t utcOffsetSeconds)
{
    return ParseCalendar(text, withSeparators, [utcOffsetSeconds](std::tm& calendar) {
        const std::time_t asUtc = timegm(&calendar);
        return asUtc == std::time_t(-1) ? asUtc : std::time_t(asUtc - utcOffsetSeconds);
    });
}

} // namespace Tavrel::DataModule::Common
