/*
 * Paints a sample picture directly onto an image and again through a scene, and checks that the
 * two agree, that each element shows its colour in its own place, and that Chinese text looks the
 * same under both encoded types. DrawGallery is the shared drawing routine; its coordinates and
 * colours are repeated in the probe table of the last test, so the two must change together. The
 * finished pictures are also saved as screenshots.
 */
#include "PictureCheck.h"
#include "PixelProbe.h"
#include "Screenshot.h"
#include "VornQtGDIPainter.h"

#include <QTextCodec>
#include <gtest/gtest.h>

namespace {

const QString kLibrary = QStringLiteral("uicomponent");

// The light grey set here is the colour that the text and title probes count, and the encoded type
// tells the painter how to read the bytes of a label.
VornQtGDITextElementAppearance LabelAppearance(VornQtGDITextEncodedType type)
{
    VornQtGDITextElementAppearance a;
    a.font.setFamily("WenQuanYi Micro Hei");
    a.font.setPixelSize(13);
    a.textColor = VornQtGDIColor(220, 220, 220, 255);
    a.encodedType = type;
    return a;
}

VornQtGDICandlestickElement Candle(double x, double open, double close, double high, double low, double width)
{
    VornQtGDICandlestickElement c;
    // The position is the top of the high, so all candles share one scale with price 20 at y = 60:
    // a high of 16 starts at 60 + 4 * 8 = 92. The 8 must equal pixelPerValue.
    c.position = VornQtGDIPointF(x, 60 + (20 - high) * 8);
    c.pixelPerValue = 8;
    c.openPrice = open;
    c.closePrice = close;
    c.highPrice = high;
    c.lowPrice = low;
    // Matters only for unchanged candles: 14 to 14 is above 11, so it is drawn as rising.
    c.referencePrice = 11;
    c.appearance.bodyWidth = width;
    return c;
}

// Every kind of element on the charts' dark background.
void DrawGallery(VornQtGDIPainter& p)
{
    // Has to come first, since later elements paint over it. Stroking inside keeps the outline
    // within the picture.
    VornQtGDIRectangleElementAppearance background;
    background.pathAppearance.fillColor = VornQtGDIColor(13, 14, 20, 255);
    background.pathAppearance.lineColor = VornQtGDIColor(13, 14, 20, 255);
    p.DrawRectangle(VornQtGDIRect(0, 0, 520, 300), background, VornQtGDIPainter::VornQtDrawRectangleStyleInside);

    VornQtGDIFrameElementAppearance frame;
    const VornQtGDIColor border(60, 64, 78, 255);
    for (auto* line : {&frame.topLine, &frame.bottomLine, &frame.leftLine, &frame.rightLine})
        line->lineColor = border;
    frame.horizontalGridLine.lineColor = VornQtGDIColor(40, 44, 56, 255);
    frame.horizontalGridLine.dashPattern = {3, 3};
    // Copies colour and dashes together, so it must follow both assignments above.
    frame.verticalGridLine = frame.horizontalGridLine;
    frame.rowCount = 4;
    frame.columnCount = 4;
    p.DrawFrame(VornQtGDIPointF(10, 40), 220, 160, frame);

    const VornQtGDITextElementAppearance title = LabelAppearance(VornQtGDITextEncodedUtf8);
    p.DrawText("腾讯控股 00700  最新 12.34  +2.15%", VornQtGDIPointF(12, 26), title);

    // Rising (hollow), falling (solid), thin and unchanged candles.
    const VornQtGDICandlestickElement candles[] = {
        Candle(20, 12, 15, 16, 11, 9),   Candle(36, 15, 13, 16.5, 12, 9), Candle(52, 13, 17, 18, 12.5, 9),
        Candle(68, 17, 14, 17.5, 13, 9), Candle(84, 14, 14, 15, 13, 9),   Candle(100, 14, 16, 17, 13.5, 1.5),
        Candle(108, 16, 15, 16.5, 14, 1.5), Candle(116, 15, 15, 16, 14.5, 1.5),
    };
    for (auto candle : candles)
        p.DrawCandlestickElement(candle);

    // A minute line with its gradient area.
    VornQtGDIPathElement area;
    VornQtGDIPathElement line;
    const double ys[] = {150, 140, 146, 120, 126, 110, 118, 100, 108, 96};
    // The area starts on the base line at y = 199, follows the ten points from x = 130 to 220 and
    // drops back to the base line before it is closed. The line has the ten points alone, so its
    // first one needs a MoveTo.
    area.MoveTo(130, 199);
    for (int i = 0; i < 10; ++i) {
        const double x = 130 + i * 10;
        area.AddLineTo(x, ys[i]);
        if (i == 0)
            line.MoveTo(x, ys[i]);
        else
            line.AddLineTo(x, ys[i]);
    }
    area.AddLineTo(220, 199);
    area.CloseSubPath();
    // Hides the outline of the area, including its sides and base; the visible stroke comes from
    // the separate line, drawn afterwards on top.
    area.appearance.lineColor = VornQtGDIColor(0, 0, 0, 0);
    area.appearance.useGradient = true;
    // The fade runs straight down from the highest point, 96, to the base line, 199, while alpha
    // goes from 140 to 0.
    area.appearance.gradientStart = VornQtGDIPointF(0, 96);
    area.appearance.gradientFinalStop = VornQtGDIPointF(0, 199);
    area.appearance.gradientPositions = {0, 1};
    area.appearance.gradientColors = {VornQtGDIColor(66, 191, 254, 140), VornQtGDIColor(66, 191, 254, 0)};
    p.DrawPath(area);
    line.appearance.lineColor = VornQtGDIColor(66, 191, 254, 255);
    p.DrawPath(line);

    // Rectangles stroked inside, on and outside the same box.
    const VornQtGDIPainter::VornQtDrawRectangleStyle styles[] = {VornQtGDIPainter::VornQtDrawRectangleStyleInside,
                                                                 VornQtGDIPainter::VornQtDrawRectangleStyleCenter,
                                                                 VornQtGDIPainter::VornQtDrawRectangleStyleOutside};
    for (int i = 0; i < 3; ++i) {
        VornQtGDIRectangleElementAppearance box;
        box.pathAppearance.lineWidth = 3;
        box.pathAppearance.lineColor = VornQtGDIColor(230, 176, 85, 255);
        p.DrawRectangle(VornQtGDIRect(260 + i * 70, 50, 40, 30), box, styles[i]);
        // The dotted one-pixel guide marks the box itself, so the shift of the thick stroke can be
        // seen against it.
        VornQtGDIRectangleElementAppearance guide;
        guide.pathAppearance.lineWidth = 1;
        guide.pathAppearance.lineColor = VornQtGDIColor(255, 255, 255, 255);
        guide.pathAppearance.dashPattern = {1, 1};
        p.DrawRectangle(VornQtGDIRect(260 + i * 70, 50, 40, 30), guide,
                        VornQtGDIPainter::VornQtDrawRectangleStyleCenter);
    }

    // The eight arrow directions.
    for (int d = 0; d < 8; ++d) {
        VornQtGDIArrowElement arrow;
        // Arrows of size 18 at steps of 26 leave 8 pixels between them; the last starts at 262 + 7
        // * 26 = 444.
        arrow.position = VornQtGDIPointF(262 + d * 26, 110);
        arrow.appearance.direction = d;
        arrow.appearance.arrowSize = 18;
        arrow.appearance.headSize = 7;
        arrow.appearance.lineAppearance.lineColor = VornQtGDIColor(0, 229, 153, 255);
        arrow.appearance.headAppearance.lineColor = VornQtGDIColor(0, 229, 153, 255);
        arrow.appearance.headAppearance.fillColor = VornQtGDIColor(0, 229, 153, 255);
        p.DrawArrow(arrow);
    }

    // The fill is translucent, so the full red that the probe looks for comes from the outline.
    VornQtGDIEllipseElementAppearance dot;
    dot.pathAppearance.lineColor = VornQtGDIColor(255, 51, 51, 255);
    dot.pathAppearance.fillColor = VornQtGDIColor(255, 51, 51, 120);
    p.DrawEllipse(VornQtGDIPointF(280, 170), 14, 9, dot);

    QPixmap icon(12, 12);
    icon.fill(QColor(179, 77, 209));
    VornQtGDIImageElement image;
    image.pixmap = icon;
    image.position = VornQtGDIPointF(310, 164);
    p.DrawImage(image);

    // Unit words in both encoded types, in a rectangle and at a baseline.
    VornQtGDITextElementAppearance local = LabelAppearance(VornQtGDITextEncodedLocal8Bit);
    VornQtGDITextElementAppearance utf8 = LabelAppearance(VornQtGDITextEncodedUtf8);
    local.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    utf8.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    p.DrawText("成交量 1.23万  成交额 4.56亿", VornQtGDIRect(340, 160, 175, 20), local);
    p.DrawText("总市值 7.89万亿", VornQtGDIRect(340, 180, 175, 20), utf8);
    // Set after the previous text was drawn, so only the next one is shortened if it does not fit
    // in 150 pixels.
    utf8.elideMode = Qt::ElideRight;
    p.DrawText("前一天 前二天 分时 日K 周K 月K", VornQtGDIRect(10, 220, 150, 20), utf8);
    p.DrawText("09:30      11:30/13:00      15:00", VornQtGDIPointF(12, 270), local);
}

} // namespace

TEST(GdiGallery, ChineseTextsOfBothEncodedTypesDrawIdenticallyInTheCLocale)
{
    const auto paint = [](VornQtGDITextEncodedType type) {
        return PixelProbe::Paint(240, 60, [type](VornQtGDIPainter& p) {
            VornQtGDITextElementAppearance a = LabelAppearance(type);
            a.textColor = VornQtGDIColor(0, 0, 0, 255);
            p.DrawText("成交量 1.23万 亿 万亿", VornQtGDIPointF(4, 20), a);
            p.DrawText("前一天 前二天", VornQtGDIRect(4, 30, 232, 26), a);
        });
    };
    const QImage local = paint(VornQtGDITextEncodedLocal8Bit);
    const QImage utf8 = paint(VornQtGDITextEncodedUtf8);
    EXPECT_EQ(local, utf8);

    // Nor does a local codec that cannot hold Chinese change the picture.
    QTextCodec* const localeCodec = QTextCodec::codecForLocale();
    // The locale codec is shared by the whole process, so it has to be put back. The check in
    // between is an EXPECT, which does not leave the test early.
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("ISO-8859-1"));
    const QString words = QString::fromUtf8("万亿");
    // Shows that the switch took effect: Latin-1 reads the six UTF-8 bytes as six characters, not
    // two.
    EXPECT_NE(QString::fromLocal8Bit(words.toUtf8()), words);
    const QImage latin1Local = paint(VornQtGDITextEncodedLocal8Bit);
    QTextCodec::setCodecForLocale(localeCodec);
    EXPECT_EQ(latin1Local, utf8);

    // And both show real glyphs: a question mark per character would be far narrower.
    VornQtGDIFont font = LabelAppearance(VornQtGDITextEncodedUtf8).font;
    EXPECT_GT(font.GetStringWidth("万亿", VornQtGDITextEncodedLocal8Bit), font.GetStringWidth("??", VornQtGDITextEncodedUtf8));
    EXPECT_FALSE(KestTest::SaveScreenshot(local, kLibrary, QStringLiteral("gdi-chinese-text")).isEmpty());
}

TEST(GdiGallery, ElementGalleryShowsEveryElementDirectAndThroughTheScene)
{
    const QImage direct = PixelProbe::Paint(520, 300, DrawGallery);
    const QImage scene = PixelProbe::PaintThroughScene(520, 300, DrawGallery);
    // Of the 156000 pixels at most 40 may differ beyond the tolerance of 48.
    EXPECT_LE(PixelProbe::CountDifferent(direct, scene, 48), 40);
    // Each element in its place and colour: the candles (reference 11: all above it rise), the
    // minute line, the three boxes, the arrows, the dot, the icon and the texts.
    const struct
    {
        const char* what;
        QRect area;
        QColor colour;
        // The fewest matching pixels that pass as present. The icon is one flat colour and needs
        // all 12 * 12 = 144.
        int least;
    } probes[] = {
        {"candles", QRect(10, 40, 120, 160), QColor(252, 68, 48), 40},
        {"minute line", QRect(128, 90, 95, 65), QColor(66, 191, 254), 60},
        {"boxes", QRect(250, 40, 220, 50), QColor(230, 176, 85), 300},
        {"arrows", QRect(250, 85, 215, 50), QColor(0, 229, 153), 80},
        {"dot", QRect(264, 160, 32, 20), QColor(255, 51, 51), 40},
        {"icon", QRect(310, 164, 12, 12), QColor(179, 77, 209), 144},
        {"texts", QRect(340, 160, 175, 40), QColor(220, 220, 220), 40},
        {"title", QRect(12, 10, 250, 20), QColor(220, 220, 220), 40},
    };
    // Only the direct picture is probed; the comparison above ties the scene picture to it.
    for (const auto& probe : probes)
        EXPECT_GE(KestTest::CountColour(direct, probe.area, probe.colour, 40), probe.least) << probe.what;
    EXPECT_FALSE(KestTest::SaveScreenshot(direct, kLibrary, QStringLiteral("gdi-gallery")).isEmpty());
    EXPECT_FALSE(KestTest::SaveScreenshot(scene, kLibrary, QStringLiteral("gdi-gallery-scene")).isEmpty());
}
