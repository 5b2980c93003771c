/*
 * Tests the painter in its two modes: drawing on a device through a QPainter, and adding items to
 * a scene. SceneCapture runs a drawing against its own scene and keeps the resulting items, so
 * tests can read exact lines, pens and brushes; PixelProbe paints to an image, so others can read
 * which rows, columns and colours were inked. The two views complete each other: one fixes the
 * coordinates, the other shows the pixels they land on. The Candle helper gives the candle tests
 * one position and scale, and the last test holds both modes to nearly the same picture.
 */
#include "PixelProbe.h"
#include "VornQtGDILayerLineElement.h"
#include "VornQtGDILayerPathElement.h"
#include "VornQtGDILayerTextElement.h"
#include "VornQtGDIPainter.h"
#include "VornQtGDIScene.h"

#include <QGraphicsPixmapItem>
#include <QLinearGradient>
#include <QPainter>
#include <gtest/gtest.h>

#include <functional>

namespace {

const VornQtGDIColor kRed(255, 0, 0, 255);
const VornQtGDIColor kBlue(0, 0, 255, 255);

// The items a drawing adds to a scene, in the order they were added.
struct SceneCapture
{
    // The painter lives only as long as the constructor, while the items stay in the scene.
    // Ascending order puts the bottom item first, so with equal stacking values index 0 is the
    // first thing drawn.
    explicit SceneCapture(const std::function<void(VornQtGDIPainter&)>& draw)
        : scene(nullptr)
    {
        VornQtGDIPainter painter(&scene);
        draw(painter);
        items = scene.items(Qt::AscendingOrder);
    }

    // Gives null both for an index past the end and for an item of another type, so callers check
    // the pointer before using it.
    template <typename Item>
    Item* at(int i) const
    {
        return i < items.size() ? dynamic_cast<Item*>(items[i]) : nullptr;
    }

    VornQtGDIScene scene;
    QList<QGraphicsItem*> items;
};

// Falls back to a null line, so a missing item or one of another type fails the comparison instead
// of crashing the test.
QLineF LineOf(const SceneCapture& capture, int i)
{
    auto* item = capture.at<VornQtGDILayerLineElement>(i);
    return item ? item->line() : QLineF();
}

// The high sits at y = 10 and one unit of price is 5 pixels. With a high of 13 that puts 12 at y =
// 15, 10 at y = 25 and 9 at y = 30, the numbers the candle tests expect.
VornQtGDICandlestickElement Candle(double open, double close, double high, double low, double bodyWidth)
{
    VornQtGDICandlestickElement candle;
    candle.position = VornQtGDIPointF(10, 10);
    candle.pixelPerValue = 5;
    candle.openPrice = open;
    candle.closePrice = close;
    candle.highPrice = high;
    candle.lowPrice = low;
    candle.appearance.bodyWidth = bodyWidth;
    return candle;
}

VornQtGDITextElementAppearance ChineseTextAppearance()
{
    VornQtGDITextElementAppearance appearance;
    appearance.font.setFamily("WenQuanYi Micro Hei");
    appearance.font.setPixelSize(14);
    return appearance;
}

} // namespace

TEST(GdiPainter, PaintPassFollowsTheQPainterItHolds)
{
    QImage first(10, 10, QImage::Format_ARGB32);
    QImage second(10, 10, QImage::Format_ARGB32);

    // A default painter has no QPainter open but can open one later. It refuses a null device, and
    // ending it while idle counts as success.
    VornQtGDIPainter painter;
    EXPECT_FALSE(painter.CanPaint());
    EXPECT_FALSE(painter.BeginPaint(nullptr));
    EXPECT_TRUE(painter.EndPaint()); // nothing open
    EXPECT_TRUE(painter.BeginPaint(&first));
    EXPECT_TRUE(painter.CanPaint());
    EXPECT_TRUE(painter.BeginPaint(&first));
    EXPECT_TRUE(first.paintingActive());
    // Moving to another device ends the first pass.
    EXPECT_TRUE(painter.BeginPaint(&second));
    EXPECT_FALSE(first.paintingActive());
    EXPECT_TRUE(second.paintingActive());
    EXPECT_TRUE(painter.EndPaint());
    EXPECT_FALSE(painter.CanPaint());

    // A painter built on a null QPainter stays unusable: unlike a default one it refuses a real
    // image, and its EndPaint fails. The cast picks the constructor, as a bare nullptr would fit
    // the scene pointer too.
    VornQtGDIPainter none(static_cast<QPainter*>(nullptr));
    EXPECT_FALSE(none.CanPaint());
    EXPECT_FALSE(none.BeginPaint(&first));
    EXPECT_FALSE(none.EndPaint());
    VornQtGDILineElement line;
    none.DrawLine(line); // draws nothing, and does not crash

    VornQtGDIScene scene(nullptr);
    VornQtGDIPainter onScene(&scene);
    // A scene needs no device, so the painter is ready at once and BeginPaint accepts null.
    EXPECT_TRUE(onScene.CanPaint());
    EXPECT_TRUE(onScene.BeginPaint(nullptr));
    EXPECT_TRUE(onScene.EndPaint());

    VornQtGDIPainter onNoScene(static_cast<VornQtGDIScene*>(nullptr));
    EXPECT_FALSE(onNoScene.CanPaint());
    onNoScene.DrawLine(line);
}

TEST(GdiPainter, TakesOverACallersQPainterAndEndsItWhenDone)
{
    QImage image(10, 10, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        // The painter takes over the raw QPainter. Leaving the inner block destroys it, which must
        // also end the pass on the image before the pixels are read.
        VornQtGDIPainter painter(new QPainter(&image));
        EXPECT_TRUE(painter.CanPaint());
        VornQtGDILineElement line;
        // A one-pixel line centred on y = 5.5 covers 5 to 6, which is exactly row 5.
        line.startPoint = VornQtGDIPointF(0, 5.5);
        line.endPoint = VornQtGDIPointF(10, 5.5);
        painter.DrawLine(line);
    }
    EXPECT_FALSE(image.paintingActive());
    EXPECT_EQ(PixelProbe::InkedRows(image, 5), QList<int>({5}));
}

TEST(GdiPainter, InactivePainterDrawsNothing)
{
    QImage image(20, 20, QImage::Format_ARGB32);
    image.fill(Qt::white);
    VornQtGDIPainter painter;
    VornQtGDIRectangleElementAppearance appearance;
    appearance.pathAppearance.fillColor = kRed;
    painter.DrawRectangle(VornQtGDIRect(0, 0, 20, 20), appearance, VornQtGDIPainter::VornQtDrawRectangleStyleCenter);
    VornQtGDITextElementAppearance text;
    painter.DrawText("x", VornQtGDIPointF(5, 15), text);
    VornQtGDIImageElement pixmap;
    pixmap.pixmap = QPixmap(4, 4);
    painter.DrawImage(pixmap);
    EXPECT_TRUE(PixelProbe::InkBounds(image).isNull());
}

TEST(GdiPainter, PensFollowTheAppearance)
{
    struct Case
    {
        const char* name;
        double width;
        std::vector<double> dashes;
        double offset;
        int expectedWidth;
        double expectedOffset;
        Qt::PenStyle expectedStyle;
    };
    // The width is cut to a whole number: 0.5 gives 0, which Qt draws as a cosmetic pen one pixel
    // wide at any scale, and 1.9 gives 1. For the pattern {4, 2} an offset of 2 is replaced by 0
    // while 1 is kept, so the limit is not the pattern's length of 6.
    const Case cases[] = {
        {"half pixel is cosmetic", 0.5, {}, 0, 0, 0, Qt::SolidLine},
        {"width truncates", 1.9, {}, 0, 1, 0, Qt::SolidLine},
        {"offset past the pattern is dropped", 1, {4, 2}, 2, 1, 0, Qt::CustomDashLine},
        {"offset inside the pattern is used", 1, {4, 2}, 1, 1, 1, Qt::CustomDashLine},
    };
    for (const Case& c : cases) {
        SceneCapture capture([&](VornQtGDIPainter& p) {
            VornQtGDILineElement line;
            line.endPoint = VornQtGDIPointF(10, 0);
            line.appearance.lineWidth = c.width;
            line.appearance.dashPattern = c.dashes;
            line.appearance.dashOffset = c.offset;
            line.appearance.lineColor = VornQtGDIColor(1, 2, 3, 200);
            line.appearance.capStyle = Qt::RoundCap;
            p.DrawLine(line);
        });
        auto* item = capture.at<VornQtGDILayerLineElement>(0);
        ASSERT_NE(item, nullptr) << c.name;
        const QPen pen = item->pen();
        EXPECT_EQ(pen.width(), c.expectedWidth) << c.name;
        EXPECT_DOUBLE_EQ(pen.dashOffset(), c.expectedOffset) << c.name;
        EXPECT_EQ(pen.style(), c.expectedStyle) << c.name;
        EXPECT_EQ(pen.capStyle(), Qt::RoundCap) << c.name;
        EXPECT_EQ(pen.color(), QColor(1, 2, 3, 200)) << c.name;
        if (!c.dashes.empty()) {
            EXPECT_EQ(pen.dashPattern(), QVector<qreal>(c.dashes.begin(), c.dashes.end())) << c.name;
        }
    }
}

TEST(GdiPainter, PathFillIsAGradientASolidColourOrNothing)
{
    VornQtGDIPathElement gradientPath;
    gradientPath.AddRect(0, 0, 10, 10);
    gradientPath.appearance.useGradient = true;
    // Three positions meet two colours. Stops are made in pairs and the position left over is
    // ignored, so the result is red at 0 and blue at 0.5, with no stop at 1.
    gradientPath.appearance.gradientPositions = {0, 0.5, 1};
    gradientPath.appearance.gradientColors = {kRed, kBlue};
    gradientPath.appearance.gradientStart = VornQtGDIPointF(0, 0);
    gradientPath.appearance.gradientFinalStop = VornQtGDIPointF(0, 10);
    gradientPath.appearance.fillRule = Qt::OddEvenFill;
    gradientPath.appearance.joinStyle = Qt::BevelJoin;
    gradientPath.appearance.miterLimit = 3;

    VornQtGDIPathElement solidPath;
    solidPath.AddRect(0, 0, 10, 10);
    solidPath.appearance.fillColor = kBlue;
    solidPath.appearance.lineColor = VornQtGDIColor(0, 0, 0, 0);

    VornQtGDIPathElement hollowPath;
    hollowPath.AddRect(0, 0, 10, 10);

    SceneCapture capture([&](VornQtGDIPainter& p) {
        p.DrawPath(gradientPath);
        p.DrawPath(solidPath);
        p.DrawPath(hollowPath);
    });
    // A transparent stroke is still drawn, so still an item.
    ASSERT_EQ(capture.items.size(), 3);

    auto* gradient = capture.at<VornQtGDILayerPathElement>(0);
    ASSERT_NE(gradient, nullptr);
    const QGradient* g = gradient->brush().gradient();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->type(), QGradient::LinearGradient);
    // The outer parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(g->stops(), (QGradientStops {{0, QColor(255, 0, 0)}, {0.5, QColor(0, 0, 255)}}));
    EXPECT_EQ(static_cast<const QLinearGradient*>(g)->finalStop(), QPointF(0, 10));
    EXPECT_EQ(gradient->pen().joinStyle(), Qt::BevelJoin);
    EXPECT_DOUBLE_EQ(gradient->pen().miterLimit(), 3);
    EXPECT_EQ(gradient->path().fillRule(), Qt::OddEvenFill);
    EXPECT_EQ(gradientPath.path.fillRule(), Qt::OddEvenFill); // set on the element too

    auto* solid = capture.at<VornQtGDILayerPathElement>(1);
    ASSERT_NE(solid, nullptr);
    EXPECT_EQ(solid->brush(), QBrush(QColor(0, 0, 255)));
    EXPECT_EQ(solid->pen().color().alpha(), 0);

    auto* hollow = capture.at<VornQtGDILayerPathElement>(2);
    ASSERT_NE(hollow, nullptr);
    // The default fill has alpha 0 and becomes no brush at all, whereas the transparent outline
    // above kept its pen.
    EXPECT_EQ(hollow->brush().style(), Qt::NoBrush);
}

TEST(GdiPainter, SceneHoldsOneItemPerPrimitive)
{
    struct Case
    {
        const char* name;
        std::function<void(VornQtGDIPainter&)> draw;
        int items;
    };
    // An alpha of 0 keeps a line or a text out of the scene altogether, unlike a path with a
    // transparent outline.
    VornQtGDITextElementAppearance hiddenText;
    hiddenText.textColor.SetAlpha(0);
    VornQtGDILineElementAppearance hiddenLine;
    hiddenLine.lineColor.SetAlpha(0);
    const Case cases[] = {
        {"line", [](VornQtGDIPainter& p) { VornQtGDILineElement e; p.DrawLine(e); }, 1},
        {"transparent line", [&](VornQtGDIPainter& p) { p.DrawLine({}, {5, 5}, hiddenLine); }, 0},
        {"ellipse", [](VornQtGDIPainter& p) { VornQtGDIEllipseElementAppearance a; p.DrawEllipse({5, 5}, 2, 3, a); }, 1},
        {"rectangle", [](VornQtGDIPainter& p) {
             // A width of 0 still gives an item, while a height of 0, in the next case, gives
             // none.
             VornQtGDIRectangleElementAppearance a;
             p.DrawRectangle(VornQtGDIRect(0, 0, 0, 5), a, VornQtGDIPainter::VornQtDrawRectangleStyleInside);
         }, 1},
        {"rectangle without height", [](VornQtGDIPainter& p) {
             VornQtGDIRectangleElementAppearance a;
             p.DrawRectangle(VornQtGDIRect(0, 0, 5, 0), a, VornQtGDIPainter::VornQtDrawRectangleStyleInside);
         }, 0},
        {"text", [](VornQtGDIPainter& p) { VornQtGDITextElement e; e.text = "a"; p.DrawText(e); }, 1},
        {"transparent text", [&](VornQtGDIPainter& p) { p.DrawText("a", VornQtGDIRect(0, 0, 9, 9), hiddenText); }, 0},
        {"arrow", [](VornQtGDIPainter& p) {
             VornQtGDIArrowElement e;
             e.appearance.arrowSize = 10;
             e.appearance.headSize = 3;
             p.DrawArrow(e);
         }, 2},
        {"default arrow", [](VornQtGDIPainter& p) { VornQtGDIArrowElement e; p.DrawArrow(e); }, 0},
        {"arrow of no direction", [](VornQtGDIPainter& p) {
             VornQtGDIArrowElement e;
             e.appearance.arrowSize = 10;
             e.appearance.headSize = 3;
             // Directions run from 0 to 7, so 8 is the first one past the end. Size and head are
             // valid here, which leaves the direction as the reason for the empty scene.
             e.appearance.direction = 8;
             p.DrawArrow(e);
         }, 0},
        {"candle with both shadows", [](VornQtGDIPainter& p) { auto c = Candle(10, 12, 13, 9, 5); p.DrawCandlestickElement(c); }, 3},
        {"candle without shadows", [](VornQtGDIPainter& p) { auto c = Candle(10, 12, 12, 10, 5); p.DrawCandlestickElement(c); }, 1},
        {"invalid candle", [](VornQtGDIPainter& p) { auto c = Candle(14, 12, 13, 9, 5); p.DrawCandlestickElement(c); }, 0},
        {"frame with three rows", [](VornQtGDIPainter& p) {
             VornQtGDIFrameElementAppearance a;
             // Four rows need three lines between them and a column count of 0 adds none, so the
             // scene holds four borders and three grid lines.
             a.rowCount = 4;
             a.columnCount = 0;
             p.DrawFrame({0, 0}, 100, 50, a);
         }, 4 + 3},
        {"frame with grid", [](VornQtGDIPainter& p) {
             VornQtGDIFrameElementAppearance a;
             a.rowCount = 2;
             a.columnCount = 3;
             p.DrawFrame({0, 0}, 100, 50, a);
         }, 4 + 1 + 2},
        {"image", [](VornQtGDIPainter& p) {
             VornQtGDIImageElement e;
             e.pixmap = QPixmap(2, 2);
             p.DrawImage(e);
         }, 1},
        {"null image", [](VornQtGDIPainter& p) { VornQtGDIImageElement e; p.DrawImage(e); }, 0},
    };
    for (const Case& c : cases) {
        SceneCapture capture(c.draw);
        EXPECT_EQ(capture.items.size(), c.items) << c.name;
        // Clearing deletes the items, so the pointers in capture.items must not be followed after
        // this point.
        capture.scene.clear();
        EXPECT_TRUE(capture.scene.items().isEmpty()) << c.name;
    }
}

TEST(GdiPainter, CandleGeometry)
{
    // Body narrower than two pixels: a line at the left edge, shadows on the centre.
    SceneCapture narrow([](VornQtGDIPainter& p) { auto c = Candle(10, 12, 13, 9, 1.5); p.DrawCandlestickElement(c); });
    ASSERT_EQ(narrow.items.size(), 3);
    // The items come as upper shadow, body, lower shadow. The shadows sit at 10 + 1.5 / 2 = 10.75
    // and the body at 10. Each line runs from its lower end up: the high is at y = 10, the close
    // of 12 at 15, the open of 10 at 25 and the low of 9 at 30.
    EXPECT_EQ(LineOf(narrow, 0), QLineF(10.75, 15, 10.75, 10));
    EXPECT_EQ(LineOf(narrow, 1), QLineF(10, 25, 10, 15));
    EXPECT_EQ(LineOf(narrow, 2), QLineF(10.75, 30, 10.75, 25));

    // Open equal to close: a horizontal line half a pen below the top; the lower shadow
    // starts a pen below it.
    VornQtGDICandlestickElement doji = Candle(10, 10, 10, 9, 5);
    // Open, close and high all meet at y = 100, so there is no upper shadow and only two items are
    // expected.
    doji.position = VornQtGDIPointF(10, 100);
    SceneCapture flat([&](VornQtGDIPainter& p) { p.DrawCandlestickElement(doji); });
    ASSERT_EQ(flat.items.size(), 2);
    EXPECT_EQ(LineOf(flat, 0), QLineF(15, 100.5, 10, 100.5));
    // The low is one unit, 5 pixels, under the body, whose own pixel row moves the shadow down
    // from 100 to 101.
    EXPECT_EQ(LineOf(flat, 1), QLineF(12.5, 106, 12.5, 101));

    // A falling candle measures its upper shadow from the open and its body from there.
    SceneCapture fall([](VornQtGDIPainter& p) { auto c = Candle(12, 10, 13, 9, 5); p.DrawCandlestickElement(c); });
    ASSERT_EQ(fall.items.size(), 3);
    // The open of 12 is one unit under the high, so the shadow ends at y = 15; the body is then 2
    // * 5 = 10 high and the lower shadow starts at 25.
    EXPECT_EQ(LineOf(fall, 0), QLineF(12.5, 15, 12.5, 10));
    auto* body = fall.at<VornQtGDILayerPathElement>(1);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->path().boundingRect(), QRectF(10.5, 15.5, 4, 9)); // stroked inside (10, 15, 5, 10)
    EXPECT_EQ(body->brush().color(), QColor(22, 168, 50));
    EXPECT_EQ(LineOf(fall, 2), QLineF(12.5, 30, 12.5, 25));
}

TEST(GdiPainter, FramePixelsOfA100By50BoxWithGrid)
{
    const QImage image = PixelProbe::Paint(120, 60, [](VornQtGDIPainter& p) {
        VornQtGDIFrameElementAppearance a;
        a.rowCount = 4;
        a.columnCount = 5;
        // Red horizontal and blue vertical lines tell the probes below which line they hit, with
        // black left for the borders.
        a.horizontalGridLine.lineColor = kRed;
        a.verticalGridLine.lineColor = kBlue;
        p.DrawFrame(VornQtGDIPointF(0, 0), 100, 50, a);
    });
    // Borders stroked on (0.5, 0.5)-(99.5, 49.5) stay inside the 100 x 50 box.
    EXPECT_EQ(PixelProbe::InkBounds(image), QRect(0, 0, 100, 50));
    // Column 50 and row 30 lie clear of the crossing grid lines, so each list shows only the lines
    // it counts. An inner height of 48 in four rows gives lines at 13, 25 and 37, between the
    // borders at 0 and 49.
    EXPECT_EQ(PixelProbe::InkedRows(image, 50), QList<int>({0, 13, 25, 37, 49}));
    // 98 / 5 = 19.6, so the lines fall at 20.6, 40.2, 59.8 and 79.4 and land in columns 20, 40, 59
    // and 79: the fraction is dropped, not rounded.
    EXPECT_EQ(PixelProbe::InkedColumns(image, 30), QList<int>({0, 20, 40, 59, 79, 99}));
    EXPECT_EQ(PixelProbe::At(image, 0, 30), QColor(Qt::black));
    EXPECT_EQ(PixelProbe::At(image, 50, 0), QColor(Qt::black));
    // Rows of 48 / 4 from the inner top 1; columns of 98 / 5 from the inner left 1.
    EXPECT_EQ(PixelProbe::At(image, 50, 13), QColor(Qt::red));
    EXPECT_EQ(PixelProbe::At(image, 50, 37), QColor(Qt::red));
    EXPECT_EQ(PixelProbe::At(image, 20, 30), QColor(Qt::blue));
    EXPECT_EQ(PixelProbe::At(image, 79, 30), QColor(Qt::blue));
    // The grid spans the inner rectangle only.
    EXPECT_EQ(PixelProbe::InkedColumns(image, 13).first(), 0);
    EXPECT_EQ(PixelProbe::At(image, 1, 13), QColor(Qt::red));
    EXPECT_EQ(PixelProbe::At(image, 98, 13), QColor(Qt::red));
}

TEST(GdiPainter, RectangleStylesStrokeInsideOnOrOutsideTheEdges)
{
    struct Case
    {
        VornQtGDIPainter::VornQtDrawRectangleStyle style;
        QList<int> rows;
    };
    // For a stroke of 2 on edges at 10 and 20, the centre style covers 9 to 11 and 19 to 21. The
    // inside and outside styles move the whole stroke by half its width, 1, to one side. The value
    // 7 matches none of these three styles and is drawn like the centre one.
    const Case cases[] = {
        {VornQtGDIPainter::VornQtDrawRectangleStyleInside, {10, 11, 18, 19}},
        {VornQtGDIPainter::VornQtDrawRectangleStyleCenter, {9, 10, 19, 20}},
        {VornQtGDIPainter::VornQtDrawRectangleStyleOutside, {8, 9, 20, 21}},
        {static_cast<VornQtGDIPainter::VornQtDrawRectangleStyle>(7), {9, 10, 19, 20}},
    };
    for (const Case& c : cases) {
        const QImage image = PixelProbe::Paint(40, 40, [&](VornQtGDIPainter& p) {
            VornQtGDIRectangleElementAppearance a;
            a.pathAppearance.lineWidth = 2;
            p.DrawRectangle(VornQtGDIRect(10, 10, 10, 10), a, c.style);
        });
        EXPECT_EQ(PixelProbe::InkedRows(image, 15), c.rows) << c.style;
        EXPECT_EQ(PixelProbe::InkedColumns(image, 15), c.rows) << c.style;
    }
}

TEST(GdiPainter, ArrowsPointWhereTheirDirectionSays)
{
    // Box (10, 10) of side 20: centre (20, 20). The head's red pixels must lie toward
    // the named side, the black shaft must cross the centre.
    struct Case
    {
        int direction;
        int dx, dy; // sign of the head's offset from the centre
    };
    // Codes 0 to 3 are the diagonals and 4 to 7 are left, right, up and down. A dy of -1 means up,
    // as y grows downwards.
    const Case cases[] = {{0, -1, -1}, {1, -1, 1}, {2, 1, -1}, {3, 1, 1},
                          {4, -1, 0},  {5, 1, 0},  {6, 0, -1}, {7, 0, 1}};
    for (const Case& c : cases) {
        const QImage image = PixelProbe::Paint(40, 40, [&](VornQtGDIPainter& p) {
            VornQtGDIArrowElement e;
            e.position = VornQtGDIPointF(10, 10);
            e.appearance.direction = c.direction;
            e.appearance.arrowSize = 20;
            e.appearance.headSize = 6;
            e.appearance.headAppearance.lineColor = kRed;
            e.appearance.headAppearance.fillColor = kRed;
            p.DrawArrow(e);
        });
        // Averages the positions of the pure red pixels to find the middle of the head, then
        // measures it from the centre (20, 20).
        double sx = 0, sy = 0;
        int n = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                if (image.pixelColor(x, y) == QColor(Qt::red)) {
                    sx += x;
                    sy += y;
                    ++n;
                }
        // Also guards the divisions below, since the assertion leaves the test when no red was
        // found.
        ASSERT_GT(n, 10) << c.direction;
        const double cx = sx / n - 20;
        const double cy = sy / n - 20;
        // An offset of up to 2 pixels counts as none, which leaves room for pixel rounding on
        // heads that point straight along an axis.
        const auto sign = [](double v) { return v > 2 ? 1 : v < -2 ? -1 : 0; };
        EXPECT_EQ(sign(cx), c.dx) << "direction " << c.direction << " head at " << cx << "," << cy;
        EXPECT_EQ(sign(cy), c.dy) << "direction " << c.direction << " head at " << cx << "," << cy;
        EXPECT_EQ(PixelProbe::At(image, 20, 20), QColor(Qt::black)) << c.direction;
        // One pixel beyond the side of 20 is allowed at the right and at the bottom.
        EXPECT_TRUE(QRect(10, 10, 21, 21).contains(PixelProbe::InkBounds(image))) << c.direction;
    }
}

TEST(GdiPainter, CandlePixels)
{
    const QColor red(252, 68, 48);
    const QColor green(22, 168, 50);
    // Rising: hollow red body (10..14, 15..24), shadows on column 12.
    const QImage rise = PixelProbe::Paint(40, 40, [](VornQtGDIPainter& p) {
        auto c = Candle(10, 12, 13, 9, 5);
        p.DrawCandlestickElement(c);
    });
    EXPECT_EQ(PixelProbe::InkBounds(rise), QRect(10, 10, 5, 20));
    // Row 20 cuts the body, where only its two sides are inked; rows 12 and 27 pass above and
    // below it and meet a shadow.
    EXPECT_EQ(PixelProbe::InkedColumns(rise, 20), QList<int>({10, 14}));
    EXPECT_EQ(PixelProbe::At(rise, 10, 20), red);
    EXPECT_EQ(PixelProbe::InkedColumns(rise, 12), QList<int>({12}));
    EXPECT_EQ(PixelProbe::InkedColumns(rise, 27), QList<int>({12}));

    // Falling: solid green body.
    const QImage fall = PixelProbe::Paint(40, 40, [](VornQtGDIPainter& p) {
        auto c = Candle(12, 10, 13, 9, 5);
        p.DrawCandlestickElement(c);
    });
    EXPECT_EQ(PixelProbe::InkedColumns(fall, 20), QList<int>({10, 11, 12, 13, 14}));
    EXPECT_EQ(PixelProbe::At(fall, 12, 20), green);

    // A body under two pixels is one column.
    const QImage thin = PixelProbe::Paint(40, 40, [](VornQtGDIPainter& p) {
        auto c = Candle(10, 12, 13, 9, 1.5);
        p.DrawCandlestickElement(c);
    });
    // The shadows at 10.75 and the body at 10 fall into the same pixel column.
    EXPECT_EQ(PixelProbe::InkBounds(thin), QRect(10, 10, 1, 20));

    // Open equal to close: one horizontal row across the body width.
    const QImage flat = PixelProbe::Paint(40, 40, [](VornQtGDIPainter& p) {
        auto c = Candle(10, 10, 13, 9, 5);
        p.DrawCandlestickElement(c);
    });
    // The price of 10 is three units below the high: 10 + 3 * 5 = 25. The rows on either side show
    // the shadows alone.
    EXPECT_EQ(PixelProbe::InkedColumns(flat, 25), QList<int>({10, 11, 12, 13, 14}));
    EXPECT_EQ(PixelProbe::InkedColumns(flat, 24), QList<int>({12}));
    EXPECT_EQ(PixelProbe::InkedColumns(flat, 26), QList<int>({12}));
}

TEST(GdiPainter, TextHonoursItsEncodedTypeInBothForms)
{
    const std::string text = "最新价 12.34";
    const auto paint = [&](bool inRect, int type) {
        return PixelProbe::Paint(160, 40, [&](VornQtGDIPainter& p) {
            VornQtGDITextElementAppearance a = ChineseTextAppearance();
            // The cast lets a case pass a value other than the two types; 2 makes both forms draw
            // nothing.
            a.encodedType = static_cast<VornQtGDITextEncodedType>(type);
            if (inRect)
                p.DrawText(text, VornQtGDIRect(0, 0, 160, 40), a);
            else
                p.DrawText(text, VornQtGDIPointF(5, 25), a);
        });
    };
    for (bool inRect : {false, true}) {
        const QImage local = paint(inRect, VornQtGDITextEncodedLocal8Bit);
        const QImage utf8 = paint(inRect, VornQtGDITextEncodedUtf8);
        // Two blank pictures would be equal as well, so ink is checked first.
        EXPECT_FALSE(PixelProbe::InkBounds(utf8).isNull()) << inRect;
        EXPECT_EQ(local, utf8) << inRect;
        EXPECT_TRUE(PixelProbe::InkBounds(paint(inRect, 2)).isNull()) << inRect;
    }
}

TEST(GdiPainter, TextInARectangleIsAlignedAndElided)
{
    const std::string text = "成交量 123456789";
    const QRectF box(10, 0, 50, 30);
    const auto paint = [&](int elideMode) {
        return PixelProbe::Paint(200, 30, [&](VornQtGDIPainter& p) {
            VornQtGDITextElementAppearance a = ChineseTextAppearance();
            a.alignment = Qt::AlignLeft | Qt::AlignVCenter;
            a.elideMode = elideMode;
            p.DrawText(text, VornQtGDIRect(box.left(), box.top(), box.width(), box.height()), a);
        });
    };
    // The reference: Qt's own eliding of the decoded text to the rectangle's width.
    QImage expected(200, 30, QImage::Format_ARGB32);
    expected.fill(Qt::white);
    {
        QPainter painter(&expected);
        painter.setFont(ChineseTextAppearance().font.GetFont());
        const QString elided = painter.fontMetrics().elidedText(QString::fromUtf8(text.c_str()), Qt::ElideRight, 50);
        // Makes sure the text really is too long; without the ellipsis the comparison would not
        // cover eliding.
        ASSERT_TRUE(elided.endsWith(QChar(0x2026)));
        painter.drawText(box, elided, QTextOption(Qt::AlignLeft | Qt::AlignVCenter));
    }
    const QImage elided = paint(Qt::ElideRight);
    EXPECT_EQ(elided, expected);
    // Without eliding the picture has to differ, so the mode cannot be ignored.
    EXPECT_NE(paint(Qt::ElideNone), elided);
    EXPECT_TRUE(box.contains(PixelProbe::InkBounds(elided)));

    // A text element without a rectangle height is drawn at its position.
    const QImage atPosition = PixelProbe::Paint(200, 60, [&](VornQtGDIPainter& p) {
        VornQtGDITextElement e;
        e.text = text;
        e.appearance = ChineseTextAppearance();
        // A height of 0 makes the element fall back to its position, used as the baseline: the ink
        // must not begin before x = 100 and may reach only slightly below y = 50.
        e.rect = VornQtGDIRect(0, 0, 200, 0);
        e.position = VornQtGDIPointF(100, 50);
        p.DrawText(e);
    });
    const QRect bounds = PixelProbe::InkBounds(atPosition);
    EXPECT_GE(bounds.left(), 100);
    EXPECT_LE(bounds.bottom(), 52);
    EXPECT_GE(bounds.top(), 30);
}

TEST(GdiPainter, ImageLandsAtItsTruncatedPosition)
{
    QPixmap pixmap(3, 2);
    pixmap.fill(Qt::red);
    const auto draw = [&](VornQtGDIPainter& p) {
        VornQtGDIImageElement e;
        e.pixmap = pixmap;
        // Each coordinate is truncated: 4.9 gives 4 where rounding would give 5. Direct and scene
        // painting must agree on that.
        e.position = VornQtGDIPointF(4.9, 7.2);
        p.DrawImage(e);
    };
    EXPECT_EQ(PixelProbe::InkBounds(PixelProbe::Paint(20, 20, draw)), QRect(4, 7, 3, 2));
    EXPECT_EQ(PixelProbe::InkBounds(PixelProbe::PaintThroughScene(20, 20, draw)), QRect(4, 7, 3, 2));
}

TEST(GdiPainter, DirectAndScenePaintingGiveTheSamePixels)
{
    const auto gallery = [](VornQtGDIPainter& p) {
        VornQtGDIFrameElementAppearance frame;
        frame.rowCount = 3;
        frame.columnCount = 4;
        frame.horizontalGridLine.lineColor = VornQtGDIColor(120, 120, 120, 255);
        frame.horizontalGridLine.dashPattern = {3, 2};
        p.DrawFrame({0, 0}, 200, 120, frame);

        for (int i = 0; i < 6; ++i) {
            // Even candles go from 10 to 12 and rise, odd ones from 12 to 10 and fall. The first
            // three are 5 wide and the others 1, which brings in bodies drawn as a single line
            // too.
            auto candle = Candle(10 + i % 2 * 2, 12 - i % 2 * 2, 13, 9, i < 3 ? 5 : 1);
            candle.position = VornQtGDIPointF(10 + i * 12, 20);
            p.DrawCandlestickElement(candle);
        }
        VornQtGDIPathElement area;
        area.MoveTo(90, 100);
        area.AddLineTo(120, 60);
        area.AddLineTo(150, 80);
        area.AddLineTo(150, 100);
        area.CloseSubPath();
        area.appearance.useGradient = true;
        area.appearance.gradientStart = {0, 60};
        area.appearance.gradientFinalStop = {0, 100};
        area.appearance.gradientPositions = {0, 1};
        area.appearance.gradientColors = {VornQtGDIColor(66, 191, 254, 160), VornQtGDIColor(66, 191, 254, 0)};
        p.DrawPath(area);

        VornQtGDIEllipseElementAppearance dot;
        dot.pathAppearance.fillColor = kRed;
        p.DrawEllipse({170, 30}, 6, 4, dot);
        VornQtGDIArrowElement arrow;
        arrow.position = {160, 50};
        arrow.appearance.direction = 5;
        arrow.appearance.arrowSize = 16;
        arrow.appearance.headSize = 5;
        p.DrawArrow(arrow);

        VornQtGDITextElementAppearance text = ChineseTextAppearance();
        p.DrawText("成交额 1.23亿", VornQtGDIPointF(90, 30), text);
        text.alignment = Qt::AlignRight | Qt::AlignVCenter;
        p.DrawText("09:30", VornQtGDIRect(100, 100, 95, 18), text);
    };
    const QImage direct = PixelProbe::Paint(200, 120, gallery);
    const QImage scene = PixelProbe::PaintThroughScene(200, 120, gallery);
    QImage white(200, 120, QImage::Format_ARGB32);
    white.fill(Qt::white);
    // Two empty pictures would also agree, so more than 1000 of the 24000 pixels must differ from
    // white first.
    EXPECT_GT(PixelProbe::CountDifferent(direct, white, 0), 1000);
    // Only glyph edges may differ slightly between the two paths.
    EXPECT_LE(PixelProbe::CountDifferent(direct, scene, 48), 20);
}
