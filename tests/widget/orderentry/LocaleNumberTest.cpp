/*
 * Pins down the exact text that number and money formatting produces, then reads shown text back
 * to check that no digit is lost. One shared function holds every expectation, and two tests call
 * it: first under the locale the process already has, then while a comma-decimal locale is in
 * force. Since both runs compare against the same literals, formatting that followed the process
 * locale would fail in the second run. The second test skips itself where the machine offers no
 * such locale.
 */
#include "LocaleNumber.h"

#include "CommaDecimalLocale.h"

#include <QDoubleValidator>

#include <gtest/gtest.h>

#include <limits>

namespace {

// The same texts whatever locale the process runs under.
void ExpectFixedTexts()
{
    struct Case
    {
        const char* text;
        int precision;
        const char* formatted;
    };
    // Text that is no finite number comes out as zero with the decimals asked for: "abc" gives "0"
    // at precision 0 and "0.00" at 2.
    const Case cases[] = {
        {"12000", 0, "12,000"},
        {"1234.5", 2, "1,234.50"},
        {"-1234567.891", 3, "-1,234,567.891"},
        {"999", 0, "999"},
        {"0.126", 2, "0.13"},
        {"abc", 0, "0"},
        {"abc", 2, "0.00"},
        {"", 0, "0"},
        {"inf", 2, "0.00"},
        {"12,000", 0, "0"}, // grouped text is read back only after RemoveThousandsSeparator
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatLocaleNumber(c.text, c.precision), QString(c.formatted)) << c.text;

    // Money is rounded half away from zero to the cent, by its decimal digits: a tie whose
    // double lies a hair below (1.005, 2.675) still goes up, a sum's binary noise does not count.
    const std::pair<double, const char*> money[] = {
        {4692.1875, "4,692.19"},     {1065738.755, "1,065,738.76"}, {10519.5, "10,519.50"},
        {1.005, "1.01"},             {2.675, "2.68"},               {-2.675, "-2.68"},
        {0.1 + 0.2, "0.30"},         {1.0049999, "1.00"},           {999999.995, "1,000,000.00"},
        {-0.004, "0.00"},            {-0.005, "-0.01"},             {0.0, "0.00"},
        {17.419, "17.42"},           {1e-20, "0.00"},               {123456789012.345, "123,456,789,012.35"},
    };
    for (const auto& [value, shown] : money) {
        EXPECT_EQ(FormatLocaleMoney(value), QString(shown)) << value;
        // Seventeen significant digits carry the double's noise into the text: 1.005 arrives as
        // "1.0049999999999999" and must still give "1.01", while 1.0049999 stays "1.00".
        EXPECT_EQ(FormatLocaleNumber(QString::number(value, 'g', 17), 2), QString(shown)) << value;
        EXPECT_EQ(RoundedNumberText(value, 2), RemoveThousandsSeparator(shown)) << value;
    }
    EXPECT_EQ(FormatLocaleNumber("4692.1875", 3), "4,692.188");
    // A negative value that rounds to zero loses its sign.
    EXPECT_EQ(FormatLocaleNumber("-0.4", 0), "0");
    EXPECT_EQ(FormatLocaleNumber("2.5", 0), "3");
    EXPECT_EQ(RoundedNumberText(std::numeric_limits<double>::quiet_NaN(), 2), "0.00");

    const std::pair<const char*, double> roundTrips[] = {{"12000", 12000}, {"1234.5", 1234.5}, {"-98765.432", -98765.432}};
    for (const auto& [text, value] : roundTrips) {
        const QString shown = FormatLocaleNumber(text, 3);
        bool ok = false;
        EXPECT_EQ(RemoveThousandsSeparator(shown).toDouble(&ok), value) << shown.toStdString();
        EXPECT_TRUE(ok) << shown.toStdString();
    }
    EXPECT_EQ(RemoveThousandsSeparator("1,234,567.89"), "1234567.89");
    EXPECT_EQ(RemoveThousandsSeparator("12000"), "12000");

    // The panels' validators read with the same locale.
    QDoubleValidator validator(0, 99999.999, 3, nullptr);
    validator.setNotation(QDoubleValidator::StandardNotation);
    validator.setLocale(TradeNumberLocale());
    QString typed = "1234.5";
    // validate takes text and cursor by non-const reference, so both must be variables.
    int position = 0;
    EXPECT_EQ(validator.validate(typed, position), QValidator::Acceptable);
    bool ok = false;
    EXPECT_EQ(TradeNumberLocale().toDouble("1,234.5", &ok), 1234.5);
    EXPECT_TRUE(ok);
}

} // namespace

TEST(LocaleNumber, FixedTextsUnderTheProcessLocale)
{
    ExpectFixedTexts();
}

TEST(LocaleNumber, FixedTextsUnderACommaDecimalLocale)
{
    KestTest::CommaDecimalLocale commaDecimal;
    if (commaDecimal.name().empty())
        GTEST_SKIP() << "no comma-decimal locale on this machine";
    // Without this check a default QLocale that kept the point would turn the run into a repeat of
    // the first test.
    ASSERT_EQ(QLocale().decimalPoint(), QChar(','));
    ExpectFixedTexts();
}
