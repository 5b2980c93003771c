/*
 * Turns numbers, Unix time stamps and trading-time values into the short texts and fields a chart
 * shows. The number texts build on each other: a percentage change is computed, printed in fixed
 * notation, then given its sign and unit. Time stamps pass through one helper that yields the
 * wall-clock fields of a zone, which are then formatted or copied out; a failure there ends in an
 * empty text or zero fields. Trading-time values are split by plain arithmetic and involve no
 * zone. The functions keep no state between calls.
 */
#include "VornQtFinanceValueConvertor.h"

#include <QDateTime>
#include <QTimeZone>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <ctime>

namespace {

// Fixed notation, correctly rounded like glibc's printf, but never localised. The
// buffer holds the longest double printed with four decimals (1e308 has 309 digits).
std::string FixedText(double value, int precision)
{
    std::array<char, 400> buffer;
    const std::to_chars_result result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, precision);
    // Fails only when the text does not fit, which the callers' limit of four decimals rules out;
    // NaN and infinity come out as words.
    if (result.ec != std::errc())
        return std::string();
    return std::string(buffer.data(), result.ptr);
}

// Reads a time stamp on the machine's clock. localtime_r fills the caller's struct rather than a
// shared static one, and returns null when the year does not fit an int.
bool LocalTime(long long timeStamp, std::tm* local)
{
    const std::time_t t = static_cast<std::time_t>(timeStamp);
    return localtime_r(&t, local) != nullptr;
}

// The wall clock of a zone: the time stamp moved by the zone's offset at that moment, read
// as UTC. The offset is asked at a moment QDateTime can hold (far years keep the offset of
// the nearest one it can).
bool ZoneTime(long long timeStamp, const QTimeZone& zone, std::tm* fields)
{
    if (!zone.isValid())
        return LocalTime(timeStamp, fields);
    constexpr long long kAskable = 10000000000000LL; // about 300,000 years either way
    const long long asked = std::clamp(timeStamp, -kAskable, kAskable);
    // Seconds east of UTC, daylight saving included: in a zone 8 hours ahead, time stamp 0 becomes
    // 28800, which gmtime_r reads as 08:00.
    const long long offset = zone.offsetFromUtc(QDateTime::fromSecsSinceEpoch(asked, Qt::UTC));
    long long wall = 0;
    // The sum uses the unclamped time stamp, so one within an offset of the 64-bit limits could
    // overflow; it is reported as having no local time.
    if (__builtin_add_overflow(timeStamp, offset, &wall))
        return false;
    const std::time_t t = static_cast<std::time_t>(wall);
    return gmtime_r(&t, fields) != nullptr;
}

} // namespace

std::string VornQtFinanceValueConvertor::GetDoubleStringFromDoubleValue(double value, int decimals, bool showPlus)
{
    // Any other count, negative ones included, becomes 2, which also bounds the text FixedText has
    // to hold.
    const int precision = (decimals == 0 || decimals == 1 || decimals == 3 || decimals == 4) ? decimals : 2;
    std::string text = FixedText(value, precision);
    // The sign follows the value, not the rounded text: 0.001 at two decimals prints "+0.00". Zero
    // and NaN get no sign.
    if (showPlus && value > 0)
        text.insert(text.begin(), '+');
    return text;
}

std::string VornQtFinanceValueConvertor::GetPercentageString(double value, int decimals, bool showPlus)
{
    return GetDoubleStringFromDoubleValue(value, decimals, showPlus) + '%';
}

double VornQtFinanceValueConvertor::GetIncreasePercentage(double baseValue, double value)
{
    // Guards the division: a base of 0, as for a price not yet known, gives 0, and so does a
    // negative one. Otherwise 10 to 11 gives (11 - 10) / 10 * 100 = 10.
    if (baseValue < 0.00001)
        return 0;
    return (value - baseValue) / baseValue * 100;
}

std::string VornQtFinanceValueConvertor::GetIncreasePercentageString(double baseValue, double value, int decimals,
                                                                     bool showPlus)
{
    return GetPercentageString(GetIncreasePercentage(baseValue, value), decimals, showPlus);
}

std::string VornQtFinanceValueConvertor::GetLongStringFromLongValue(long long value)
{
    // The longest value, the lowest 64-bit one, takes 20 characters, so the conversion cannot fail
    // and its error code is not read.
    std::array<char, 24> buffer;
    const std::to_chars_result result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

std::string VornQtFinanceValueConvertor::GetVolumeString(long long volume, int decimals)
{
    struct Unit
    {
        long long threshold;
        double divisor;
        const char* word;
    };
    static const Unit units[] = {
        {1000000000000LL, 1e12, "万亿"},
        {100000000LL, 1e8, "亿"},
        {10000LL, 1e4, "万"},
    };
    // Units must stay largest first, since the first threshold passed wins: 123456 fails the upper
    // two and prints "12.35万" at two decimals, while exactly 10000 stays "10000". Negative volumes
    // pass no threshold and print as plain digits.
    for (const Unit& unit : units) {
        if (volume > unit.threshold)
            return GetDoubleStringFromDoubleValue(static_cast<double>(volume) / unit.divisor, decimals, false)
                + unit.word;
    }
    return GetLongStringFromLongValue(volume);
}

std::string VornQtFinanceValueConvertor::GetTimeStringFromTimeStamp(long long timeStamp,
                                                                    VornQtFinanceTimeFormat format,
                                                                    VornQtFinanceDateSperatorFormat separator)
{
    // A default QTimeZone is invalid, which ZoneTime takes as the machine's own zone.
    return GetTimeStringFromTimeStamp(timeStamp, format, separator, QTimeZone());
}

std::string VornQtFinanceValueConvertor::GetTimeStringFromTimeStamp(long long timeStamp,
                                                                    VornQtFinanceTimeFormat format,
                                                                    VornQtFinanceDateSperatorFormat separator,
                                                                    const QTimeZone& zone)
{
    const bool slash = separator == VornQtFinanceDateSperatorFormatSlash;
    // Checked before the format, so an unknown separator gives an empty text even for the
    // time-only format, which prints no date.
    if (!slash && separator != VornQtFinanceDateSperatorFormatDash)
        return std::string();
    const char* pattern = nullptr;
    switch (format) {
    case VornQtFinanceTimeFormatDateTime:
        pattern = slash ? "%Y/%m/%d %H:%M" : "%Y-%m-%d %H:%M";
        break;
    case VornQtFinanceTimeFormatDate:
        pattern = slash ? "%Y/%m/%d" : "%Y-%m-%d";
        break;
    case VornQtFinanceTimeFormatTime:
        pattern = "%H:%M";
        break;
    default:
        return std::string();
    }
    std::tm local {};
    if (!ZoneTime(timeStamp, zone, &local))
        return std::string();
    // Room for any year an int holds.
    std::array<char, 64> buffer;
    const size_t length = std::strftime(buffer.data(), buffer.size(), pattern, &local);
    return std::string(buffer.data(), length);
}

vorn_qt_finance_times VornQtFinanceValueConvertor::TimeStampToTimes(long long timeStamp)
{
    return TimeStampToTimes(timeStamp, QTimeZone());
}

vorn_qt_finance_times VornQtFinanceValueConvertor::TimeStampToTimes(long long timeStamp, const QTimeZone& zone)
{
    vorn_qt_finance_times times;
    std::tm local {};
    if (!ZoneTime(timeStamp, zone, &local))
        return times;
    // Taken from the fields themselves rather than from fixed offsets of a printed
    // text, which move for years outside 1000..9999.
    times.year = local.tm_year + 1900;
    // tm_mon counts from 0 and tm_year from 1900, so 124 and 0 become year 2024, month 1.
    times.month = local.tm_mon + 1;
    times.day = local.tm_mday;
    times.hour = local.tm_hour;
    times.minute = local.tm_min;
    times.second = local.tm_sec;
    return times;
}

int VornQtFinanceValueConvertor::GetTradeTimeMinutes(long long tradeTime)
{
    // Each hour is worth 100 in the value but 60 minutes, so 40 is taken off per hour: 930 - 9 *
    // 40 = 570. Hours past 23 keep counting: 2530 gives 1530.
    return static_cast<int>(tradeTime - (tradeTime / 100) * 40);
}

// Minutes from one trading time to the other, negative when `to` is the earlier: 930 to 1130 gives
// (9 - 11) * 40 + 1130 - 930 = 120.
int VornQtFinanceValueConvertor::GetTradeTimeMinutesInterval(long long from, long long to)
{
    // Wrapping arithmetic: the 32-bit result is the same, and far-apart values cannot
    // overflow a signed 64-bit difference.
    const uint64_t interval = (static_cast<uint64_t>(from / 100) - static_cast<uint64_t>(to / 100)) * 40u
        + static_cast<uint64_t>(to) - static_cast<uint64_t>(from);
    return static_cast<int>(static_cast<uint32_t>(interval));
}

std::string VornQtFinanceValueConvertor::GetTradeTimeStringFromTradeTimeValue(long long tradeTime)
{
    std::array<char, 32> buffer;
    // 2530 becomes hour 25 % 24 = 1 and minute 30, so "01:30".
    const int hour = static_cast<int>((tradeTime / 100) % 24);
    const int minute = static_cast<int>(tradeTime % 100);
    const int length = std::snprintf(buffer.data(), buffer.size(), "%02d:%02d", hour, minute);
    return std::string(buffer.data(), length > 0 ? static_cast<size_t>(length) : 0);
}
