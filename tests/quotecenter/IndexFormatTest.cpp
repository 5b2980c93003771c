// How world-index texts are shown: fixed point from whatever the service sent, the same
// under every locale, and the status bar's snapshot items built from them.
#include "CShowInfoBuilder.h"
#include "CommaDecimalLocale.h"
#include "FormatIndexValue.h"
#include "Index.h"
#include "KestConfig.h"
#include "QStringPrint.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(FormatIndexValue, FixedPointFromTheLeadingNumberInEveryLocale)
{
    struct Case
    {
        const char* text;
        int decimals;
        const char* expected;
    };
    // Decimals are limited at both ends: -3 acts as 0, so "7.6" gives "8", and 40 is cut to 17.
    // Length is limited too: 1e40 with two places takes 44 characters and is kept, while -1e50
    // with 17 would take 70 and becomes zero. A replaced value keeps the requested places but
    // loses its sign, so "-inf" gives "0".
    const Case cases[] = {
        {"33123.4567", 3, "33123.457"},
        {"-0.5", 2, "-0.50"},
        {"0.37", 2, "0.37"},
        {"", 3, "0.000"},
        {"n/a", 3, "0.000"},
        {"  12.5abc", 1, "12.5"},
        {"1,5", 2, "1.00"}, // a comma is no decimal point, whatever the locale
        {"7.6", -3, "8"},
        {"1.5", 40, "1.50000000000000000"},
        {"1e40", 2, "10000000000000000303786028427003666890752.00"},
        {"1e308", 3, "0.000"}, // would take 313 characters
        {"-1e50", 17, "0.00000000000000000"},
        {"1e999", 2, "0.00"},
        {"nan", 2, "0.00"},
        {"-inf", 0, "0"},
    };
    auto check = [&cases] {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.text) + " with " + std::to_string(c.decimals));
            EXPECT_EQ(FormatIndexValue(c.text, c.decimals), c.expected);
        }
    };
    check();
    // The comma locale is in force while this object lives, so the second check has to run before
    // it goes out of scope.
    KestTest::CommaDecimalLocale comma;
    // An empty name means no such locale could be set; without this stop the second pass would
    // just repeat the first.
    ASSERT_FALSE(comma.name().empty()) << "no decimal-comma locale; scripts/install-deps.sh installs 'locales'";
    SCOPED_TRACE("under " + comma.name());
    check();
}

TEST(ShowInfoBuilder, IndexSnapshotTextsAndColours)
{
    struct Case
    {
        Index::StIndex index;
        const char* last;
        const char* change;
        const char* rate;
        int colorIndex;
    };
    // In the input the percentage stands before the change, in the expected texts after it:
    // "0.37", "122.15" become "122.150" and "0.37%". The last field picks the colour: 1 gives
    // index 0, 2 gives 1, and anything else, such as 0 or 7, gives 2.
    const Case cases[] = {
        {{"道琼斯", "33123.4567", "0.37", "122.15", 1}, "33123.457", "122.150", "0.37%", 0},
        {{"纳斯达克", "12080.51", "-1.25", "-152.98", 2}, "12080.510", "-152.980", "-1.25%", 1},
        {{"标普500指数", "4119.58", "0.00", "0.00", 0}, "4119.580", "0.000", "0.00%", 2},
        {{"", "", "", "", 0}, "0.000", "0.000", "0.00%", 2},
        {{"x", "1", "2", "3", 7}, "1.000", "3.000", "2.00%", 2},
    };
    const ColorType roles[] = {COLOR_UP, COLOR_DOWN, COLOR_UNCHANGED};
    KestTest::CommaDecimalLocale comma;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index.lastPrice);
        CDynaShowInfo record;
        // Set beforehand to show that building an index snapshot leaves the items it does not fill
        // untouched.
        record.m_items[CDynaShowInfo::HIGH].text = QStringLiteral("kept");
        CShowInfoBuilder::GetInstance()->BuildIndexDyna(&record, c.index);

        const struct
        {
            CDynaShowInfo::Item item;
            const char* text;
        } built[] = {{CDynaShowInfo::LAST_PRICE, c.last},
                     {CDynaShowInfo::CHANGE, c.change},
                     {CDynaShowInfo::CHANGE_PERCENT, c.rate}};
        for (const auto& b : built) {
            const tagQuoteShowInfo& item = record.m_items[b.item];
            EXPECT_EQ(item.text, QString::fromUtf8(b.text));
            EXPECT_EQ(item.colorIndex, c.colorIndex);
            EXPECT_EQ(item.color, KestConfig::getInstance()->getColor(roles[c.colorIndex]));
        }
        EXPECT_EQ(record.m_items[CDynaShowInfo::HIGH].text, QStringLiteral("kept"));
    }
    // A null record must be accepted; the check is simply that the call returns.
    CShowInfoBuilder::GetInstance()->BuildIndexDyna(nullptr, cases[0].index);
}

} // namespace
