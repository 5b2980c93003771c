#include "HistoryTestSupport.h"
#include "VexaDataModuleCommonHelpers.h"

#include <gtest/gtest.h>

#include <string>

using namespace Tavrel::DataModule::Common;
using HistoryTestSupport::ScopedTimeZone;

namespace {

struct DateTimeCase
{
    const char* zone;
    const char* text;
    bool withSeparators;
    int64_t expected;
};

void PrintTo(const DateTimeCase& c, std::ostream* os)
{
    *os << c.zone << " \"" << c.text << "\" separators=" << c.withSeparators;
}

class ParseDateTimeTest : public testing::TestWithParam<DateTimeCase>
{
};

// Expected values are `TZ=<zone> date -d '<time>' +%s`.
const DateTimeCase kDateTimeCases[] = {
    {"Asia/Hong_Kong", "20180102030405", false, 1514833445},
    {"Asia/Hong_Kong", "2018-01-02 03:04:05", true, 1514833445},
    // Separator characters are not examined.
    {"Asia/Hong_Kong", "2018/01/02T03x04x05", true, 1514833445},
    {"Asia/Hong_Kong", "20240229120000", false, 1709179200},
    // Out-of-range parts are normalised like the C library's mktime does.
    {"Asia/Hong_Kong", "20240230120000", false, 1709265600},
    {"Asia/Hong_Kong", "20181302000000", false, 1546358400},
    {"Asia/Hong_Kong", "2018-01-02 03:-4:05", true, 1514832965},
    // Parts are read like atoi: leading blanks and a sign, digits up to the first other byte.
    {"Asia/Hong_Kong", "2018- 1-+2 03:04:05", true, 1514833445},
    {"Asia/Hong_Kong", "2018-01-0x 03:04:05", true, 1514660645},
    // The epoch and the second before it, in local time.
    {"Asia/Hong_Kong", "19700101080000", false, 0},
    {"Asia/Hong_Kong", "19700101075959", false, -1},
    {"Asia/Hong_Kong", "1969-12-31 23:59:59", true, -1},
    {"Asia/Hong_Kong", "19500615120000", false, -1},
    // A 1969 year whose month folds into 1970 is accepted; 1968 is refused before folding.
    {"Asia/Hong_Kong", "19691301080000", false, 0},
    {"Asia/Hong_Kong", "19682501080000", false, -1},
    // The last convertible second is 3000-12-31 23:59:59 UTC.
    {"America/New_York", "30001231185959", false, 32535215999},
    {"America/New_York", "30001231190000", false, -1},
    {"Asia/Hong_Kong", "30010101000000", false, -1},
    // Daylight saving time is marked as not in effect: summer text reads as standard time.
    {"Europe/Berlin", "20180701120000", false, 1530442800},
    // Wrong lengths and texts without digits give the all-zero time, which is refused.
    {"Asia/Hong_Kong", "2018010203040", false, -1},
    {"Asia/Hong_Kong", "201801020304050", false, -1},
    {"Asia/Hong_Kong", "", false, -1},
    {"Asia/Hong_Kong", "20180102030405", true, -1},
    {"Asia/Hong_Kong", "2018-01-02 03:04:05", false, -1},
    {"Asia/Hong_Kong", "00000000000000", false, -1},
    {"Asia/Hong_Kong", "abcdefghijklmn", false, -1},
    {"Asia/Hong_Kong", "-999-99-99 99:99:99", true, -1},
};

TEST_P(ParseDateTimeTest, ReadsLocalTimeOrRefuses)
{
    const DateTimeCase& c = GetParam();
    ScopedTimeZone zone(c.zone);
    EXPECT_EQ(ParseDateTime(c.text, c.withSeparators), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, ParseDateTimeTest, testing::ValuesIn(kDateTimeCases));

TEST(ParseDateTime, EmbeddedZeroByteEndsAPart)
{
    ScopedTimeZone zone("Asia/Hong_Kong");
    // The day part "0\0" reads as 0, like atoi on a C string would.
    const std::string text("201801" "0\0" "030405", 14);
    EXPECT_EQ(ParseDateTime(text, false), 1514660645);
}

TEST(ParseDateTime, AMarketsClockReadsTheSameWhateverTheMachinesZone)
{
    const struct
    {
        const char* text;
        bool withSeparators;
        int64_t expected;
    } cases[] = {
        {"20180102000000", false, 1514822400}, // midnight in Beijing
        {"2018-07-01 12:00:00", true, 1530417600},
        {"20240230120000", false, 1709265600}, // normalised like mktime
        {"19700101080000", false, 0},
        {"19700101075959", false, -1},
        {"30010101000000", false, -1},
        {"2018010203040", false, -1},
    };
    for (const char* machine : {"Asia/Hong_Kong", "UTC", "America/Los_Angeles", "Europe/Berlin"}) {
        ScopedTimeZone zone(machine);
        for (const auto& c : cases)
            EXPECT_EQ(ParseDateTime(c.text, c.withSeparators, kMainlandUtcOffsetSeconds), c.expected)
                << machine << " " << c.text;
    }
}

TEST(CommonHelpers, UpperCaseAndMarkets)
{
    EXPECT_EQ(ToUpperText("sh600000.a-z"), "SH600000.A-Z");
    // Bytes outside a-z, including UTF-8 sequences, pass unchanged.
    EXPECT_EQ(ToUpperText("\xc3\xa9t\xc3\xa9"), "\xc3\xa9T\xc3\xa9");
    EXPECT_EQ(ToUpperText(""), "");

    struct
    {
        const char* market;
        bool expected;
    } const markets[] = {{"sh", true}, {"sZ", true}, {"SZ", true}, {"SHA", false}, {"HK", false},
                         {"", false}, {" SH", false}};
    for (const auto& m : markets)
        EXPECT_EQ(IsShOrSzMarket(m.market), m.expected) << m.market;
}

TEST(CommonHelpers, IntToTextIsPlainDecimal)
{
    EXPECT_EQ(IntToText(0), "0");
    EXPECT_EQ(IntToText(1500), "1500");
    EXPECT_EQ(IntToText(-42), "-42");
    EXPECT_EQ(IntToText(INT32_MAX), "2147483647");
    EXPECT_EQ(IntToText(INT32_MIN), "-2147483648");
}

} // namespace
