/*
 * Checks the drawing elements as plain data, without a painter: default appearances, validity
 * rules, when a candle counts as rising, and how the frame turns values into positions. Tests fill
 * in public fields and then query the element, using a table of cases where a rule has several
 * limits. The frame differs in that its constructor fixes its rectangles, so a new size needs a
 * new frame. The last test compares the path and text helpers with what Qt itself reports.
 */
#include "VornQtGDIArrowElement.h"
#include "VornQtGDICandlestickElement.h"
#include "VornQtGDIFrameElement.h"
#include "VornQtGDIImageElement.h"
#include "VornQtGDIPathElement.h"
#include "VornQtGDIRectangleElement.h"
#include "VornQtGDITextElement.h"

#include <QFontMetricsF>
#include <gtest/gtest.h>

// The bare numbers are Qt enum values: 0x80 is Qt::RoundJoin, 0x84 is centred both ways and elide
// mode 3 is Qt::ElideNone.
TEST(GdiAppearances, DefaultsDrawBlackOnePixelStrokesWithoutFill)
{
    const VornQtGDIPathElementAppearance path;
    EXPECT_DOUBLE_EQ(path.lineWidth, 1.0);
    EXPECT_EQ(path.lineColor, VornQtGDIColor(0, 0, 0, 255));
    EXPECT_EQ(path.penStyle, 1);
    EXPECT_EQ(path.capStyle, 0);
    EXPECT_EQ(path.joinStyle, 0x80);
    EXPECT_DOUBLE_EQ(path.miterLimit, 10.0);
    EXPECT_EQ(path.fillColor, VornQtGDIColor(0, 0, 0, 0));
    EXPECT_EQ(path.fillRule, 1);
    EXPECT_FALSE(path.useGradient);

    const VornQtGDITextElementAppearance text;
    EXPECT_EQ(text.textColor, VornQtGDIColor(0, 0, 0, 255));
    EXPECT_EQ(text.font.family(), "Roboto Cn");
    EXPECT_EQ(text.alignment, 0x84);
    EXPECT_EQ(text.wrapMode, 0);
    EXPECT_EQ(text.encodedType, VornQtGDITextEncodedLocal8Bit);
    EXPECT_EQ(text.elideMode, 3);

    const VornQtGDIFrameElementAppearance frame;
    EXPECT_EQ(frame.rowCount, 1u);
    EXPECT_EQ(frame.columnCount, 1u);
}

// A hollow body is a path whose fill has alpha 0 while its outline keeps the rise colour; a solid
// one uses the fall colour for both.
TEST(GdiAppearances, CandleIsHollowWhenRisingAndSolidWhenFalling)
{
    const VornQtGDIColor red(252, 68, 48, 255);
    const VornQtGDIColor green(22, 168, 50, 255);
    const VornQtGDICandlestickElementAppearance standard;
    EXPECT_EQ(standard.riseUpperShadow.lineColor, red);
    EXPECT_EQ(standard.riseLowerShadow.lineColor, red);
    EXPECT_EQ(standard.riseBody.pathAppearance.lineColor, red);
    EXPECT_EQ(standard.riseBody.pathAppearance.fillColor.GetAlpha(), 0);
    EXPECT_EQ(standard.fallUpperShadow.lineColor, green);
    EXPECT_EQ(standard.fallBody.pathAppearance.lineColor, green);
    EXPECT_EQ(standard.fallBody.pathAppearance.fillColor, green);
    EXPECT_DOUBLE_EQ(standard.bodyWidth, 5.0);

    const VornQtGDIColor blue(0, 0, 255, 255);
    const VornQtGDIColor grey(90, 90, 90, 255);
    const VornQtGDICandlestickElementAppearance swapped(blue, grey);
    EXPECT_EQ(swapped.riseLowerShadow.lineColor, blue);
    EXPECT_EQ(swapped.fallBody.pathAppearance.fillColor, grey);
    EXPECT_EQ(swapped.fallLowerShadow.lineWidth, 1.0);
}

TEST(GdiElements, ValidityRules)
{
    // An arrow needs a head above zero and no longer than the arrow: 10/10 is still allowed, 10/11
    // is not. For -1/-2 the order of the two sizes alone would let it through.
    struct ArrowCase
    {
        double arrowSize, headSize;
        bool valid;
    };
    for (const ArrowCase& c : {ArrowCase {0, 0, false}, ArrowCase {10, 10, true}, ArrowCase {10, 11, false},
                               ArrowCase {10, 0, false}, ArrowCase {-1, -2, false}}) {
        VornQtGDIArrowElement arrow;
        arrow.appearance.arrowSize = c.arrowSize;
        arrow.appearance.headSize = c.headSize;
        EXPECT_EQ(arrow.IsValid(), c.valid) << c.arrowSize << "/" << c.headSize;
    }

    // Open and close must both lie between low and high, limits included. With 9 to 11, an open of
    // 12 or a close of 8 fails; four zeros pass because each limit is met exactly.
    struct CandleCase
    {
        double low, high, open, close;
        bool valid;
    };
    for (const CandleCase& c : {CandleCase {9, 11, 10, 10.5, true}, CandleCase {9, 11, 12, 10, false},
                                CandleCase {9, 11, 10, 8, false}, CandleCase {12, 11, 11, 11, false},
                                CandleCase {0, 0, 0, 0, true}}) {
        VornQtGDICandlestickElement candle;
        candle.lowPrice = c.low;
        candle.highPrice = c.high;
        candle.openPrice = c.open;
        candle.closePrice = c.close;
        EXPECT_EQ(candle.IsValid(), c.valid) << c.low << " " << c.high << " " << c.open << " " << c.close;
    }

    VornQtGDIImageElement image;
    EXPECT_FALSE(image.IsValid());
    image.pixmap = QPixmap(1, 1);
    EXPECT_TRUE(image.IsValid());

    const VornQtGDIElement& asBase = image;
    EXPECT_TRUE(asBase.IsValid());
    EXPECT_TRUE(VornQtGDIRectangleElement().IsValid());
}

TEST(GdiElements, RiseCandleComparesCloseWithOpenThenWithTheReference)
{
    // The reference decides only when close equals open, and then the close must be above it. 10
    // to 11 rises even against 20; 10 to 10 rises against 9 but not against 10 or 11.
    struct Case
    {
        double open, close, reference;
        bool rise;
    };
    for (const Case& c : {Case {10, 11, 20, true}, Case {11, 10, 0, false}, Case {10, 10, 9, true},
                          Case {10, 10, 10, false}, Case {10, 10, 11, false}}) {
        VornQtGDICandlestickElement candle;
        candle.openPrice = c.open;
        candle.closePrice = c.close;
        candle.referencePrice = c.reference;
        EXPECT_EQ(candle.IsRiseCandle(), c.rise) << c.open << " " << c.close << " " << c.reference;
    }
}

TEST(GdiElements, FrameRectanglesComeFromTheBorderWidthsAtConstruction)
{
    const VornQtGDIFrameElement frame(VornQtGDIPointF(0, 0), 100, 50);
    const auto expectRect = [](const VornQtGDIRect& r, double l, double t, double w, double h) {
        EXPECT_DOUBLE_EQ(r.GetLeft(), l);
        EXPECT_DOUBLE_EQ(r.GetTop(), t);
        EXPECT_DOUBLE_EQ(r.GetWidth(), w);
        EXPECT_DOUBLE_EQ(r.GetHeight(), h);
    };
    // With one-pixel borders the middle rectangle runs along the centre of the strokes, half a
    // pixel in, and the inner one starts where the strokes end.
    expectRect(frame.GetOutterRect(), 0, 0, 100, 50);
    expectRect(frame.GetRect(), 0.5, 0.5, 99, 49);
    expectRect(frame.GetInnerRect(), 1, 1, 98, 48);

    const VornQtGDIFrameElement moved(VornQtGDIPointF(10, 20), 30, 40);
    expectRect(moved.GetInnerRect(), 11, 21, 28, 38);

    // A later appearance with thicker borders does not move the rectangles.
    VornQtGDIFrameElement kept(VornQtGDIPointF(0, 0), 100, 50);
    kept.appearance.topLine.lineWidth = 4;
    expectRect(kept.GetInnerRect(), 1, 1, 98, 48);

    const VornQtGDIFrameElement empty;
    expectRect(empty.GetOutterRect(), 0, 0, 0, 0);
}

TEST(GdiElements, FrameMapsValuesToPositionsInsideTheInnerRectangle)
{
    // The inner rectangle runs from y = 1 to 49, so a value maps to 1 + (max - value) / (max -
    // min) * 48, and 5 gives 25. Nothing is clamped: 20 gives 1 - 48 = -47. An empty range such as
    // 7 to 7 gives the bottom, 49.
    const VornQtGDIFrameElement frame(VornQtGDIPointF(0, 0), 100, 50);
    EXPECT_DOUBLE_EQ(frame.CalculatePositionY(5, 10, 0), 25);
    EXPECT_DOUBLE_EQ(frame.CalculatePositionY(10, 10, 0), 1);
    EXPECT_DOUBLE_EQ(frame.CalculatePositionY(0, 10, 0), 49);
    EXPECT_DOUBLE_EQ(frame.CalculatePositionY(20, 10, 0), -47);
    EXPECT_DOUBLE_EQ(frame.CalculatePositionY(123, 7, 7), 49);
    EXPECT_DOUBLE_EQ(frame.CalculateValueY(25, 10, 0), 5);
    EXPECT_DOUBLE_EQ(frame.CalculateValueY(1, 10, 0), 10);
    for (double v : {0.0, 2.5, 7.75, 10.0})
        EXPECT_NEAR(frame.CalculateValueY(frame.CalculatePositionY(v, 10, 0), 10, 0), v, 1e-12);

    // The two borders use up a height of 2, leaving an inner height of 0; the inverse mapping then
    // returns the maximum.
    const VornQtGDIFrameElement flat(VornQtGDIPointF(0, 0), 100, 2);
    EXPECT_DOUBLE_EQ(flat.CalculateValueY(1, 10, 0), 10);
}

TEST(GdiElements, PathAndTextHelpersForwardToQt)
{
    VornQtGDIPathElement path;
    EXPECT_TRUE(path.IsEmpty());
    path.MoveTo(VornQtGDIPointF(0, 0));
    path.AddLineTo(10, 0);
    path.AddLineTo(VornQtGDIPointF(10, 10));
    // Closing adds a line back to the start, which is the fourth element.
    path.CloseSubPath();
    EXPECT_EQ(path.ElementCount(), 4);
    path.AddRect(VornQtGDIRect(20, 20, 5, 5));
    path.AddEllipse(VornQtGDIPointF(50, 50), 4, 2);
    EXPECT_EQ(path.GetPath()->boundingRect(), QRectF(0, 0, 54, 52));
    VornQtGDIPathElement ellipse;
    ellipse.AddEllipse(VornQtGDIRect(0, 0, 8, 4));
    EXPECT_EQ(ellipse.GetPath()->boundingRect(), QRectF(0, 0, 8, 4));

    VornQtGDITextElement text;
    // The encoded type stays at its default, and the width must still equal that of the UTF-8
    // text.
    text.text = "最新价 12.34";
    text.appearance.font.setPixelSize(12);
    const QFontMetricsF metrics(text.appearance.font.GetFont());
    EXPECT_DOUBLE_EQ(text.GetTextWidth(), metrics.horizontalAdvance(QString::fromUtf8("最新价 12.34")));
    EXPECT_DOUBLE_EQ(text.GetTextHeight(), metrics.height());
}
