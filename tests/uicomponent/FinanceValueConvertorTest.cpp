/*
 * Checks the convertor's number, volume, timestamp and trading time texts against the C library's
 * own output and against values written out by hand. Printf and Strftime make the reference texts,
 * and they follow the locale and time zone current at the moment of the call. Both are state of
 * the whole process, so the tests switch them through scoped objects and collect reference texts
 * before a switch that would change them. The double checks walk one table of values and one of
 * decimals, and expected texts are matched to them purely by position.
 */
#include "MachineZone.h"
#include "VornQtFinanceValueConvertor.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTimeZone>
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

using Convertor = VornQtFinanceValueConvertor;

namespace {

// The reference: glibc's own printf, run here in whatever locale is current.
std::string Printf(const char* format, double value)
{
    // The first call only measures, so no length is assumed: 1e300 with "%.2f" needs 304
    // characters. The second call's size counts the terminator, which lands on the string's own
    // closing null.
    const int length = std::snprintf(nullptr, 0, format, value);
    std::string text(static_cast<size_t>(length), '\0');
    std::snprintf(&text[0], text.size() + 1, format, value);
    return text;
}

std::string Strftime(const char* format, long long timeStamp)
{
    const std::time_t t = static_cast<std::time_t>(timeStamp);
    std::tm local {};
    localtime_r(&t, &local);
    char buffer[64];
    // strftime returns the length without the terminator, and that becomes the string's length.
    return std::string(buffer, std::strftime(buffer, sizeof buffer, format, &local));
}

// Values where rounding or sign is easily got wrong. 2.675 is stored slightly below its decimal
// value and gives "2.67", 0.125 is an exact tie and gives "0.12", and -0.0 keeps its minus sign as
// "-0.00".
const double kDoubles[] = {3.14159, 2.675, 0.125, -0.005, 0.005, -1.5, 0.0, -0.0, 7.1, 12.3456, 1e12, 1e15,
                           -123456789.987654, 1e300, -1e300, std::numeric_limits<double>::max(),
                           std::numeric_limits<double>::denorm_min(), 0.0004999, 9.99995};

// Every double text the convertor makes, with the printf format it must match.
struct DoubleCase
{
    int decimals;
    const char* format;
};
// Decimals from 0 to 4 are used as given; the samples outside that range, 5, 9 and -1, must fall
// back to two.
const DoubleCase kDecimals[] = {{0, "%.0f"}, {1, "%.1f"}, {2, "%.2f"}, {3, "%.3f"}, {4, "%.4f"},
                                {5, "%.2f"}, {9, "%.2f"}, {-1, "%.2f"}};

// Checks every double formatter against printf in the current locale's C numbers.
void ExpectDoubleTextsMatchPrintf(const std::vector<std::string>& expected)
{
    // Runs through expected in the order PrintfTexts fills it: by value, then by decimals, eight
    // texts to a value. 2.675 with 2 decimals is at 1 * 8 + 2 = 10. Changing the loop order in one
    // function means changing it in the other.
    size_t i = 0;
    for (double value : kDoubles) {
        for (const DoubleCase& c : kDecimals) {
            // Stops the helper before it reads past the end of a list that is too short.
            ASSERT_LT(i, expected.size());
            const std::string& plain = expected[i++];
            EXPECT_EQ(Convertor::GetDoubleStringFromDoubleValue(value, c.decimals, false), plain)
                << value << " with " << c.decimals;
            // The plus sign depends on the value and not on the rounded text: the smallest
            // denormal gives "+0.00", while both zeros get no plus.
            EXPECT_EQ(Convertor::GetDoubleStringFromDoubleValue(value, c.decimals, true),
                      (value > 0 ? "+" : "") + plain)
                << value << " with " << c.decimals;
            // The value already is a percentage and is not multiplied by 100: 0.125 gives "0.12%".
            EXPECT_EQ(Convertor::GetPercentageString(value, c.decimals, false), plain + "%") << value;
        }
    }
}

// Captures the texts under the locale current now, so a caller wanting C locale texts must call it
// before switching.
std::vector<std::string> PrintfTexts()
{
    std::vector<std::string> texts;
    for (double value : kDoubles)
        for (const DoubleCase& c : kDecimals)
            texts.push_back(Printf(c.format, value));
    return texts;
}

// Selects a locale whose decimal separator is a comma, built here with localedef so
// the test needs no installed locale; restores the C locale on destruction.
class CommaDecimalLocale
{
public:
    // Each early return leaves active false, as does a failed localedef run, so the user of this
    // class has to check active before relying on commas.
    CommaDecimalLocale()
    {
        if (!dir.isValid())
            return;
        const QString source = dir.filePath(QStringLiteral("comma.src"));
        QFile file(source);
        if (!file.open(QIODevice::WriteOnly))
            return;
        // Only LC_NUMERIC is defined. The grouping does not show in plain "%.2f" output, since
        // printf groups digits only with the ' flag.
        file.write("comment_char %\nescape_char /\nLC_NUMERIC\ndecimal_point \",\"\nthousands_sep \".\"\n"
                   "grouping 3;3\nEND LC_NUMERIC\n");
        // Closing writes out the buffered text before localedef, a separate process, reads the
        // file.
        file.close();
        // execute waits for localedef to end. Its exit code is not looked at; whether setlocale
        // can load the result decides. The -c option has the locale written even if there are
        // warnings.
        QProcess::execute(QStringLiteral("localedef"),
                          {QStringLiteral("-c"), QStringLiteral("-i"), source, dir.filePath(QStringLiteral("comma"))});
        // LOCPATH makes glibc look for the name "comma" in the temporary directory, so it must be
        // set before setlocale.
        setenv("LOCPATH", dir.path().toLocal8Bit().constData(), 1);
        active = std::setlocale(LC_NUMERIC, "comma") != nullptr;
    }
    ~CommaDecimalLocale()
    {
        // The locale is left while its files still exist: dir, being a member, deletes the
        // directory only after this body has run.
        std::setlocale(LC_NUMERIC, "C");
        unsetenv("LOCPATH");
    }
    bool active = false;

private:
    QTemporaryDir dir;
};

} // namespace

TEST(FinanceValueConvertor, WorkedExamples)
{
    EXPECT_EQ(Convertor::GetDoubleStringFromDoubleValue(3.14159, 2, false), "3.14");
    EXPECT_EQ(Convertor::GetDoubleStringFromDoubleValue(3.14159, 3, true), "+3.142");
    EXPECT_EQ(Convertor::GetDoubleStringFromDoubleValue(-1.5, 1, true), "-1.5");
    EXPECT_EQ(Convertor::GetDoubleStringFromDoubleValue(0, 2, true), "0.00");
    // Five decimals fall back to two.
    EXPECT_EQ(Convertor::GetDoubleStringFromDoubleValue(7.1, 5, false), "7.10");
    EXPECT_EQ(Convertor::GetPercentageString(12.3456, 2, true), "+12.35%");
    // (11 - 10) / 10 is 10 percent. A base of zero, as in the next line, gives 0 and not a
    // division by zero.
    EXPECT_EQ(Convertor::GetIncreasePercentageString(10, 11, 2, true), "+10.00%");
    EXPECT_EQ(Convertor::GetIncreasePercentageString(0, 5, 2, false), "0.00%");
    EXPECT_EQ(Convertor::GetIncreasePercentageString(10, 9, 1, true), "-10.0%");
    // Bases that are negative or too close to zero count as having no increase. 0.000009 is still
    // too small, while 0.00001 two lines down is used and gives 100.
    EXPECT_DOUBLE_EQ(Convertor::GetIncreasePercentage(0.000009, 5), 0);
    EXPECT_DOUBLE_EQ(Convertor::GetIncreasePercentage(-3, 5), 0);
    EXPECT_DOUBLE_EQ(Convertor::GetIncreasePercentage(0.00001, 0.00002), 100);
    // The smallest long long is written as a subtraction because 9223372036854775808 does not fit
    // the type as a literal.
    EXPECT_EQ(Convertor::GetLongStringFromLongValue(-9223372036854775807LL - 1), "-9223372036854775808");
}

TEST(FinanceValueConvertor, DoubleTextsMatchPrintfInTheCLocale)
{
    ASSERT_NE(std::setlocale(LC_NUMERIC, "C"), nullptr);
    ExpectDoubleTextsMatchPrintf(PrintfTexts());
    // The huge value comes out whole: 301 digits and the decimals, no cut-off buffer.
    EXPECT_EQ(Convertor::GetDoubleStringFromDoubleValue(1e300, 2, false).size(), 301u + 3u);
}

TEST(FinanceValueConvertor, TextsStayTheSameInACommaDecimalLocale)
{
    ASSERT_NE(std::setlocale(LC_NUMERIC, "C"), nullptr);
    // Both references are taken before the switch; made inside the block, the printf texts would
    // contain commas themselves.
    const std::vector<std::string> cTexts = PrintfTexts();
    const std::string volume = Convertor::GetVolumeString(123456789, 2);
    {
        CommaDecimalLocale comma;
        ASSERT_TRUE(comma.active) << "localedef could not build the test locale";
        ASSERT_EQ(Printf("%.2f", 2.5), "2,50"); // printf itself now writes commas
        ExpectDoubleTextsMatchPrintf(cTexts);
        EXPECT_EQ(Convertor::GetVolumeString(123456789, 2), volume);
    }
    // The block has ended, so this confirms that the C locale is back for the tests that follow.
    EXPECT_EQ(Printf("%.2f", 2.5), "2.50");
}

TEST(FinanceValueConvertor, VolumeUnitsHaveStrictThresholds)
{
    struct Case
    {
        long long volume;
        int decimals;
        std::string text;
    };
    // A unit starts only above its threshold: 10000 stays plain and 10001 becomes "1.00万";
    // likewise 100000000 is still "10000.00万". Volumes without a unit have no decimals, negative
    // ones never get a unit here, and 9 decimals fall back to two.
    const Case cases[] = {
        {9999, 2, "9999"},
        {10000, 2, "10000"},
        {10001, 2, "1.00万"},
        {123456789, 2, "1.23亿"},
        {100000000, 2, "10000.00万"},
        {100000001, 2, "1.00亿"},
        {1000000000000LL, 2, "10000.00亿"},
        {1000000000001LL, 2, "1.00万亿"},
        {2500000000000LL, 1, "2.5万亿"},
        {9223372036854775807LL, 3, Printf("%.3f", 9223372036854775807.0 / 1e12) + "万亿"},
        {-50000, 2, "-50000"},
        {0, 2, "0"},
        {15000, 9, "1.50万"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Convertor::GetVolumeString(c.volume, c.decimals), c.text) << c.volume;
}

TEST(FinanceValueConvertor, TimeTextsMatchStrftimeInEachZone)
{
    // Includes the epoch, a day before it, the leap day 2000-02-29 and the last second of 9999 in
    // UTC, which in Shanghai already falls in the year 10000.
    const long long stamps[] = {0, 1700000000, 1719792000, -86400, 253402300799LL, 951782400};
    for (const char* zone : {"Asia/Shanghai", "UTC", "America/New_York"}) {
        // Must come before the calls below, since the convertor and Strftime both read the
        // machine's zone.
        MachineZone pinned(zone);
        for (long long ts : stamps) {
            using F = VornQtFinanceTimeFormat;
            using S = VornQtFinanceDateSperatorFormat;
            EXPECT_EQ(Convertor::GetTimeStringFromTimeStamp(ts, F::VornQtFinanceTimeFormatDateTime,
                                                            S::VornQtFinanceDateSperatorFormatDash),
                      Strftime("%Y-%m-%d %H:%M", ts)) << zone << " " << ts;
            EXPECT_EQ(Convertor::GetTimeStringFromTimeStamp(ts, F::VornQtFinanceTimeFormatDateTime,
                                                            S::VornQtFinanceDateSperatorFormatSlash),
                      Strftime("%Y/%m/%d %H:%M", ts)) << zone << " " << ts;
            EXPECT_EQ(Convertor::GetTimeStringFromTimeStamp(ts, F::VornQtFinanceTimeFormatDate,
                                                            S::VornQtFinanceDateSperatorFormatDash),
                      Strftime("%Y-%m-%d", ts)) << zone << " " << ts;
            EXPECT_EQ(Convertor::GetTimeStringFromTimeStamp(ts, F::VornQtFinanceTimeFormatDate,
                                                            S::VornQtFinanceDateSperatorFormatSlash),
                      Strftime("%Y/%m/%d", ts)) << zone << " " << ts;
            // The time format has no date part, so either separator must give the same text.
            for (S s : {S::VornQtFinanceDateSperatorFormatDash, S::VornQtFinanceDateSperatorFormatSlash})
                EXPECT_EQ(Convertor::GetTimeStringFromTimeStamp(ts, F::VornQtFinanceTimeFormatTime, s),
                          Strftime("%H:%M", ts)) << zone << " " << ts;

            // Rebuilding a full text compares all six fields at once, seconds included, and shows
            // that year is the full year and month counts from 1, unlike in std::tm.
            const vorn_qt_finance_times times = Convertor::TimeStampToTimes(ts);
            char text[64];
            std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", times.year, times.month, times.day,
                          times.hour, times.minute, times.second);
            EXPECT_EQ(text, Strftime("%Y-%m-%d %H:%M:%S", ts)) << zone << " " << ts;
        }
    }
    MachineZone shanghai("Asia/Shanghai");
    EXPECT_EQ(Convertor::GetTimeStringFromTimeStamp(0, VornQtFinanceTimeFormatDateTime,
                                                    VornQtFinanceDateSperatorFormatSlash),
              "1970/01/01 08:00");
    const vorn_qt_finance_times epoch = Convertor::TimeStampToTimes(0);
    EXPECT_EQ(epoch.year, 1970);
    EXPECT_EQ(epoch.hour, 8);
}

// A market's zone gives that zone's wall clock on any machine: the same texts as the local
// conversion gives on a machine in that zone. An invalid zone is the machine's own.
TEST(FinanceValueConvertor, TimeTextsOfAMarketsZoneAreTheSameOnEveryMachine)
{
    using F = VornQtFinanceTimeFormat;
    using S = VornQtFinanceDateSperatorFormat;
    // 1710054000 is the moment New York moved to summer time in 2024, when its clock went from
    // 02:00 to 03:00. A fixed offset per zone would fail on one of these stamps.
    const long long stamps[] = {0, 1702518665, 1710054000, 1719792000, 253402300799LL, -86400};
    const F formats[] = {F::VornQtFinanceTimeFormatDateTime, F::VornQtFinanceTimeFormatDate,
                         F::VornQtFinanceTimeFormatTime};
    for (const char* market : {"Asia/Hong_Kong", "America/New_York"}) {
        std::vector<std::string> expected;
        std::vector<vorn_qt_finance_times> expectedFields;
        {
            // The block ends this zone before the machine zones below are set, so the expected
            // values come from the market's own local time.
            MachineZone there(market);
            for (long long ts : stamps) {
                for (F f : formats)
                    expected.push_back(Convertor::GetTimeStringFromTimeStamp(ts, f, S::VornQtFinanceDateSperatorFormatDash));
                expectedFields.push_back(Convertor::TimeStampToTimes(ts));
            }
        }
        const QTimeZone zone(market);
        ASSERT_TRUE(zone.isValid()) << market;
        for (const char* machine : {"America/Los_Angeles", "UTC", "Asia/Hong_Kong", "Europe/Berlin"}) {
            MachineZone here(machine);
            // Both indexes restart for each machine and follow the order of the filling loops: i
            // moves three texts per stamp and k one. The third stamp uses expected[6] to
            // expected[8] and expectedFields[2].
            size_t i = 0;
            size_t k = 0;
            for (long long ts : stamps) {
                for (F f : formats)
                    EXPECT_EQ(Convertor::GetTimeStringFromTimeStamp(ts, f, S::VornQtFinanceDateSperatorFormatDash, zone),
                              expected[i++])
                        << market << " on " << machine << " " << ts;
                const vorn_qt_finance_times fields = Convertor::TimeStampToTimes(ts, zone);
                // std::tie compares the structs field by field as tuples.
                EXPECT_EQ(std::tie(fields.year, fields.month, fields.day, fields.hour, fields.minute, fields.second),
                          std::tie(expectedFields[k].year, expectedFields[k].month, expectedFields[k].day,
                                   expectedFields[k].hour, expectedFields[k].minute, expectedFields[k].second))
                    << market << " on " << machine << " " << ts;
                ++k;
            }
            EXPECT_EQ(Convertor::GetTimeStringFromTimeStamp(1719792000, F::VornQtFinanceTimeFormatDateTime,
                                                            S::VornQtFinanceDateSperatorFormatDash, QTimeZone()),
                      Strftime("%Y-%m-%d %H:%M", 1719792000))
                << machine;
        }
    }
    const QTimeZone hongKong("Asia/Hong_Kong");
    // With an explicit zone too, stamps beyond what can be converted give an empty text and zero
    // fields.
    EXPECT_EQ(Convertor::GetTimeStringFromTimeStamp(std::numeric_limits<long long>::max(),
                                                    VornQtFinanceTimeFormatDate, VornQtFinanceDateSperatorFormatDash,
                                                    hongKong),
              "");
    EXPECT_EQ(Convertor::TimeStampToTimes(std::numeric_limits<long long>::min(), hongKong).year, 0);
    EXPECT_EQ(Convertor::GetTimeStringFromTimeStamp(0, VornQtFinanceTimeFormatDateTime,
                                                    VornQtFinanceDateSperatorFormatSlash, hongKong),
              "1970/01/01 08:00");
}

TEST(FinanceValueConvertor, TimeStampsWithoutLocalTimeAndUnknownFormatsGiveNothing)
{
    // The year of this stamp does not fit the int in std::tm, so no local time exists for it.
    const long long beyond = std::numeric_limits<long long>::max();
    EXPECT_EQ(Convertor::GetTimeStringFromTimeStamp(beyond, VornQtFinanceTimeFormatDate,
                                                    VornQtFinanceDateSperatorFormatDash),
              "");
    const vorn_qt_finance_times none = Convertor::TimeStampToTimes(beyond);
    EXPECT_EQ(none.year, 0);
    EXPECT_EQ(none.second, 0);
    // The casts make enum values the convertor has no format for; the answer is an empty text and
    // not some default format.
    EXPECT_EQ(Convertor::GetTimeStringFromTimeStamp(0, static_cast<VornQtFinanceTimeFormat>(3),
                                                    VornQtFinanceDateSperatorFormatDash),
              "");
    EXPECT_EQ(Convertor::GetTimeStringFromTimeStamp(0, VornQtFinanceTimeFormatDate,
                                                    static_cast<VornQtFinanceDateSperatorFormat>(2)),
              "");
    // A year before 1000 keeps its fields (a fixed-offset reading of the text would not).
    const vorn_qt_finance_times early = Convertor::TimeStampToTimes(-50000000000LL);
    // 50000000000 seconds are about 1584.4 years, which counted back from 1970 leads into the year
    // 385.
    EXPECT_EQ(early.year, 385);
    EXPECT_GE(early.month, 1);
}

TEST(FinanceValueConvertor, TradingTimes)
{
    struct Case
    {
        long long value;
        int minutes;
        std::string text;
    };
    // The digits are hours and minutes: 930 is 9 * 60 + 30 = 570. Hours past 24 keep counting in
    // the minutes, but the text wraps to the clock: 2530 is 1530 minutes and reads "01:30".
    const Case cases[] = {
        {930, 570, "09:30"},  {1130, 690, "11:30"}, {1600, 960, "16:00"}, {2359, 1439, "23:59"},
        {2400, 1440, "00:00"}, {2530, 1530, "01:30"}, {2630, 1590, "02:30"}, {0, 0, "00:00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Convertor::GetTradeTimeMinutes(c.value), c.minutes) << c.value;
        EXPECT_EQ(Convertor::GetTradeTimeStringFromTradeTimeValue(c.value), c.text) << c.value;
    }
    EXPECT_EQ(Convertor::GetTradeTimeMinutesInterval(930, 1130), 120);
    // The interval is end minus start with its sign and does not wrap past midnight: 570 - 780 =
    // -210. A session running into the next day is given as 2630, so 1590 - 1260 = 330.
    EXPECT_EQ(Convertor::GetTradeTimeMinutesInterval(1300, 930), -210);
    EXPECT_EQ(Convertor::GetTradeTimeMinutesInterval(2100, 2630), 330);
    // Extreme values stay defined (the sanitizer build checks for overflow).
    const long long big = std::numeric_limits<long long>::max();
    const long long small = std::numeric_limits<long long>::min();
    Convertor::GetTradeTimeMinutesInterval(small, big);
    Convertor::GetTradeTimeMinutes(small);
    EXPECT_FALSE(Convertor::GetTradeTimeStringFromTradeTimeValue(small).empty());
    // Division truncates towards zero, so -930 splits into -9 and -30 and both parts keep their
    // sign.
    EXPECT_EQ(Convertor::GetTradeTimeStringFromTradeTimeValue(-930), "-9:-30");
}
