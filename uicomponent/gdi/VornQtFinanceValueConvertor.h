#pragma once

#include "vornqtuicomponent_export.h"

#include <cstdint>
#include <string>

class QTimeZone;

// Int-based, so an unknown value can be stored and is answered with an empty text.
enum VornQtFinanceTimeFormat : int
{
    VornQtFinanceTimeFormatDateTime = 0, // date, hours and minutes
    VornQtFinanceTimeFormatDate = 1,
    VornQtFinanceTimeFormatTime = 2, // hours and minutes
};

enum VornQtFinanceDateSperatorFormat : int
{
    VornQtFinanceDateSperatorFormatDash = 0,  // 2024-01-31
    VornQtFinanceDateSperatorFormatSlash = 1, // 2024/01/31
};

// A local time split into its fields; month 1..12.
struct vorn_qt_finance_times
{
    int32_t year = 0;
    int32_t month = 0;
    int32_t day = 0;
    int32_t hour = 0;
    int32_t minute = 0;
    int32_t second = 0;
};

// The chart library's display texts for prices, percentages, volumes and times.
// Numbers are printed in the C locale whatever the process locale, and a text is as
// long as its number needs. Unit words are UTF-8. Trading-time values are
// hour * 100 + minute, with hours past 23 standing for times after midnight.
class VORNQTUICOMPONENT_EXPORT VornQtFinanceValueConvertor
{
public:
    // printf's "%.Nf" for 0, 1, 3 and 4 decimals, "%.2f" for every other count; "+"
    // in front of a positive value when showPlus is set.
    static std::string GetDoubleStringFromDoubleValue(double value, int decimals, bool showPlus);
    // The value is a percentage already: 12.5 gives "12.50%".
    static std::string GetPercentageString(double value, int decimals, bool showPlus);
    // 0 when baseValue is below 0.00001, else the change from baseValue in percent.
    static double GetIncreasePercentage(double baseValue, double value);
    static std::string GetIncreasePercentageString(double baseValue, double value, int decimals, bool showPlus);
    static std::string GetLongStringFromLongValue(long long value);
    // Above 10^12, 10^8 and 10^4 (strictly) in 万亿, 亿 and 万; plain digits otherwise.
    static std::string GetVolumeString(long long volume, int decimals);
    // The local time of a Unix time stamp; an empty text when the time stamp has no
    // local time or the format or separator is unknown.
    static std::string GetTimeStringFromTimeStamp(long long timeStamp, VornQtFinanceTimeFormat format,
                                                  VornQtFinanceDateSperatorFormat separator);
    // All fields 0 when the time stamp has no local time.
    static vorn_qt_finance_times TimeStampToTimes(long long timeStamp);
    // The same on the wall clock of `zone` (a market's), whatever the machine's zone; an
    // invalid zone reads the machine's own.
    static std::string GetTimeStringFromTimeStamp(long long timeStamp, VornQtFinanceTimeFormat format,
                                                  VornQtFinanceDateSperatorFormat separator, const QTimeZone& zone);
    static vorn_qt_finance_times TimeStampToTimes(long long timeStamp, const QTimeZone& zone);
    // Minutes since midnight: hour * 60 + minute.
    static int GetTradeTimeMinutes(long long tradeTime);
    static int GetTradeTimeMinutesInterval(long long from, long long to);
    // "HH:MM" with the hour taken modulo 24.
    static std::string GetTradeTimeStringFromTradeTimeValue(long long tradeTime);
};
