/*
 * Pins the arithmetic and comparison rules of the GDI rectangle, point, size, colour and font
 * value types. The static assertions tie the font enumerators to QFont's numbers while compiling;
 * the tests then build values, change them and compare the results. A rectangle is judged by its
 * four edges through ExpectEdges, since its setters move edges, and width and height follow from
 * them. Measured font widths are compared with what Qt reports for the same QFont, so no expected
 * width is tied to the installed fonts.
 */
#include "VornQtGDIColor.h"
#include "VornQtGDIFont.h"
#include "VornQtGDIPointF.h"
#include "VornQtGDIRect.h"
#include "VornQtGDISize.h"

#include <QFontMetricsF>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

static_assert(VornQtGDIFontStyleOblique == int(QFont::StyleOblique), "font style values are QFont's");
static_assert(VornQtGDIFontStyleHintFantasy == int(QFont::Fantasy), "style hint values are QFont's");
static_assert(VornQtGDIFontStyleStrategyNoFontMerging == int(QFont::NoFontMerging), "strategy values are QFont's");
static_assert(VornQtGDIFontStyleStrategyForceIntegerMetrics == 0x0400, "strategy values are QFont's");
static_assert(VornQtGDIFontCapitalizationCapitalize == int(QFont::Capitalize), "capitalization values are QFont's");
static_assert(VornQtGDIFontSpacingTypeAbsoluteSpacing == int(QFont::AbsoluteSpacing), "spacing values are QFont's");
static_assert(VornQtGDIFontHintingPreferenceFull == int(QFont::PreferFullHinting), "hinting values are QFont's");

namespace {

// Absolute edges, not a width and height: VornQtGDIRect(10, 20, 30, 40) is expected as {10, 20,
// 40, 60}.
struct RectEdges
{
    double left, top, right, bottom;
};

void ExpectEdges(const VornQtGDIRect& r, RectEdges e)
{
    EXPECT_DOUBLE_EQ(r.GetLeft(), e.left);
    EXPECT_DOUBLE_EQ(r.GetTop(), e.top);
    EXPECT_DOUBLE_EQ(r.GetRight(), e.right);
    EXPECT_DOUBLE_EQ(r.GetBottom(), e.bottom);
}

} // namespace

TEST(GdiRect, ConstructorsKeepEdgesAndNormaliseTwoCorners)
{
    ExpectEdges(VornQtGDIRect(), {0, 0, 0, 0});
    ExpectEdges(VornQtGDIRect(10, 20, 30, 40), {10, 20, 40, 60});
    ExpectEdges(VornQtGDIRect(VornQtGDIPointF(10, 20), VornQtGDIPointF(4, 8)), {4, 8, 10, 20});
    // Each axis is sorted on its own: corners (4, 20) and (10, 8) give left 4 and right 10, top 8
    // and bottom 20.
    ExpectEdges(VornQtGDIRect(VornQtGDIPointF(4, 20), VornQtGDIPointF(10, 8)), {4, 8, 10, 20});
    ExpectEdges(VornQtGDIRect(VornQtGDIPointF(1.5, 2), VornQtGDISize(3, 4)), {1.5, 2, 4.5, 6});
}

TEST(GdiRect, SettersMoveOnlyWhatTheySay)
{
    VornQtGDIRect r(0, 0, 100, 50);
    r.SetLeftTop(VornQtGDIPointF(10, 10));
    ExpectEdges(r, {10, 10, 100, 50});
    EXPECT_DOUBLE_EQ(r.GetWidth(), 90);

    r.SetRightBottom(VornQtGDIPointF(30, 20));
    ExpectEdges(r, {10, 10, 30, 20});
    // The size setters hold the left and top edges: right becomes 10 + 5 = 15 and bottom 10 + 7 =
    // 17.
    r.SetWidth(5);
    r.SetHeight(7);
    ExpectEdges(r, {10, 10, 15, 17});
    r.SetSize(VornQtGDISize(2, 3));
    ExpectEdges(r, {10, 10, 12, 13});
    // Moving the left edge alone stretches the rectangle: its width grows from 2 to 12.
    r.SetLeft(0);
    ExpectEdges(r, {0, 10, 12, 13});
    EXPECT_EQ(r.GetLeftTop(), VornQtGDIPointF(0, 10));
    EXPECT_EQ(r.GetRightBottom(), VornQtGDIPointF(12, 13));
}

TEST(GdiRect, SizeTruncatesTowardZeroAndStaysDefinedForAnyDouble)
{
    struct Case
    {
        double width, height;
        int expectedWidth, expectedHeight;
    };
    // Converting a double outside int's range with a plain cast is undefined in C++. GetSize
    // clamps to the int limits instead and turns NaN into 0.
    const double huge = 1e300;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // -3.7 becomes -3, where rounding down would give -4, and -0.5 becomes 0.
    const Case cases[] = {
        {10.9, -0.5, 10, 0},
        {-3.7, 2.2, -3, 2},
        {huge, -huge, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()},
        {nan, 1, 0, 1},
    };
    for (const Case& c : cases) {
        const VornQtGDISize size = VornQtGDIRect(0, 0, c.width, c.height).GetSize();
        EXPECT_EQ(size.GetWidth(), c.expectedWidth) << c.width;
        EXPECT_EQ(size.GetHeight(), c.expectedHeight) << c.height;
    }
}

TEST(GdiRect, ValidityIsStrictWhileContainmentIncludesTheEdges)
{
    EXPECT_TRUE(VornQtGDIRect(0, 0, 1, 1).IsValid());
    EXPECT_FALSE(VornQtGDIRect(0, 0, 0, 10).IsValid());
    EXPECT_FALSE(VornQtGDIRect(0, 0, 10, -1).IsValid());

    // A rectangle of width 0 is not valid, yet it still contains the points on its line x = 5 from
    // y = 0 to 10.
    const VornQtGDIRect line(5, 0, 0, 10);
    EXPECT_TRUE(line.PointInRect(VornQtGDIPointF(5, 10)));
    EXPECT_FALSE(line.PointInRect(VornQtGDIPointF(5.0001, 5)));

    const VornQtGDIRect box(0, 0, 100, 50);
    EXPECT_TRUE(box.PointInRect(VornQtGDIPointF(0, 0)));
    EXPECT_TRUE(box.PointInRect(VornQtGDIPointF(100, 50)));
    EXPECT_FALSE(box.PointInRect(VornQtGDIPointF(100, 50.5)));
    // NaN fails each ordered comparison, so such a point does not count as inside.
    EXPECT_FALSE(box.PointInRect(VornQtGDIPointF(std::nan(""), 1)));

    EXPECT_TRUE(box.RectInRect(VornQtGDIRect(0, 0, 100, 50)));
    EXPECT_TRUE(box.RectInRect(VornQtGDIRect(10, 10, 5, 5)));
    EXPECT_FALSE(box.RectInRect(VornQtGDIRect(90, 40, 20, 5)));
    // Only the two corners count, also for a rectangle that is not normalised.
    VornQtGDIRect reversed;
    reversed.SetLeft(80);
    reversed.SetRight(20);
    reversed.SetTop(40);
    reversed.SetBottom(10);
    EXPECT_TRUE(box.RectInRect(reversed));
}

TEST(GdiPointAndSize, ExactEqualityAndStrictSizeValidity)
{
    EXPECT_EQ(VornQtGDIPointF(1.0, 2.0), VornQtGDIPointF(1.0, 2.0));
    EXPECT_NE(VornQtGDIPointF(1.0, 2.0), VornQtGDIPointF(1.0, 2.0000001));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Equality compares the coordinates exactly, with no tolerance, so NaN keeps its usual rule of
    // being unequal to itself.
    EXPECT_NE(VornQtGDIPointF(nan, 0), VornQtGDIPointF(nan, 0));
    EXPECT_EQ(VornQtGDIPointF(), VornQtGDIPointF(0, 0));

    EXPECT_TRUE(VornQtGDISize(1, 1).IsValid());
    EXPECT_FALSE(VornQtGDISize(0, 1).IsValid());
    EXPECT_FALSE(VornQtGDISize(1, -1).IsValid());
}

TEST(GdiColor, DefaultsToOpaqueBlack)
{
    const VornQtGDIColor c;
    EXPECT_EQ(c, VornQtGDIColor(0, 0, 0, 255));
    VornQtGDIColor d(1, 2, 3, 4);
    d.SetAlpha(0);
    EXPECT_EQ(d.GetAlpha(), 0);
    EXPECT_EQ(d.GetBlue(), 3);
}

TEST(GdiFont, BoldAndItalicFollowWeightAndStyleThresholds)
{
    VornQtGDIFont font;
    // The limit lies between 57 and 58. setBold writes fixed weights, 75 or 50, and does not bring
    // back the 58 set before.
    font.setWeight(57);
    EXPECT_FALSE(font.bold());
    font.setWeight(58);
    EXPECT_TRUE(font.bold());
    font.setBold(true);
    EXPECT_EQ(font.weight(), 75);
    font.setBold(false);
    EXPECT_EQ(font.weight(), 50);

    // Oblique counts as italic when read, but setItalic(true) stores StyleItalic: the kind of
    // slant is not remembered across setItalic(false).
    font.setStyle(VornQtGDIFontStyleOblique);
    EXPECT_TRUE(font.italic());
    font.setItalic(false);
    EXPECT_EQ(font.style(), VornQtGDIFontStyleNormal);
    font.setItalic(true);
    EXPECT_EQ(font.GetFont().style(), QFont::StyleItalic);

    font.setFamily("WenQuanYi Micro Hei");
    EXPECT_EQ(font.family(), "WenQuanYi Micro Hei");
    font.setLetterSpacing(VornQtGDIFontSpacingTypeAbsoluteSpacing, 1.5);
    EXPECT_EQ(font.letterSpacingType(), VornQtGDIFontSpacingTypeAbsoluteSpacing);
    EXPECT_DOUBLE_EQ(font.letterSpacing(), 1.5);
    font.setStyleHint(VornQtGDIFontStyleHintMonospace, VornQtGDIFontStyleStrategyNoAntialias);
    EXPECT_EQ(font.GetFont().styleHint(), QFont::Monospace);
    EXPECT_EQ(font.GetFont().styleStrategy(), QFont::NoAntialias);

    // A changed copy must leave the original alone, whether or not the font data is shared inside.
    VornQtGDIFont copy = font;
    copy.setPixelSize(31);
    EXPECT_EQ(copy.pixelSize(), 31);
    EXPECT_NE(font.pixelSize(), 31);
}

TEST(GdiFont, MeasuresUtf8TextWhateverTheEncodedTypeSays)
{
    VornQtGDIFont font;
    font.setFamily("WenQuanYi Micro Hei");
    font.setPixelSize(14);
    const std::string text = "成交量 1.23万";
    const double expected = QFontMetricsF(font.GetFont()).horizontalAdvance(QString::fromUtf8(text.c_str()));
    // A zero width on both sides would make the comparisons below pass without measuring anything.
    ASSERT_GT(expected, 0);
    EXPECT_DOUBLE_EQ(font.GetStringWidth(text, VornQtGDITextEncodedUtf8), expected);
    EXPECT_DOUBLE_EQ(font.GetStringWidth(text, VornQtGDITextEncodedLocal8Bit), expected);
    // The text element paints nothing for this number, but here it is accepted, as the encoding
    // has no influence on the measured width.
    EXPECT_DOUBLE_EQ(font.GetStringWidth(text, static_cast<VornQtGDITextEncodedType>(2)), expected);
    EXPECT_DOUBLE_EQ(font.GetStringWidth("", VornQtGDITextEncodedUtf8), 0);
    // Broken UTF-8 measures its replacement characters instead of failing.
    EXPECT_GT(font.GetStringWidth("\xff\xfe", VornQtGDITextEncodedUtf8), 0);
    EXPECT_DOUBLE_EQ(font.GetFontHeight(), QFontMetricsF(font.GetFont()).height());
}
