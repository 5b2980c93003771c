/*
 * Runs a drawing function into an in-memory ARGB image, either directly or by way of a graphics
 * scene, and answers questions about the resulting pixels. Both renderers start from opaque white,
 * because the queries take exactly that colour as blank and any other value as ink.
 */
#include "PixelProbe.h"

#include "VornQtGDIPainter.h"
#include "VornQtGDIScene.h"

#include <QPainter>

#include <cstdlib>

namespace PixelProbe {

QImage Paint(int width, int height, const std::function<void(VornQtGDIPainter&)>& draw)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        // The block destroys the painter before the image is handed back, so nothing is still open
        // on it when a caller reads pixels.
        VornQtGDIPainter painter(static_cast<QPaintDevice*>(&image));
        draw(painter);
        painter.EndPaint();
    }
    return image;
}

QImage PaintThroughScene(int width, int height, const std::function<void(VornQtGDIPainter&)>& draw)
{
    VornQtGDIScene scene(nullptr);
    scene.setBackgroundBrush(Qt::white);
    scene.setSceneRect(0, 0, width, height);
    {
        VornQtGDIPainter painter(&scene);
        draw(painter);
    }
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        // Source and target rectangles are equal, so one scene unit maps to one pixel and
        // coordinates match those of Paint.
        scene.render(&p, QRectF(0, 0, width, height), QRectF(0, 0, width, height));
    }
    return image;
}

bool IsWhite(const QImage& image, int x, int y)
{
    // qRgb sets alpha to 255, so a white pixel that is not fully opaque counts as ink.
    return image.pixel(x, y) == qRgb(255, 255, 255);
}

QColor At(const QImage& image, int x, int y)
{
    return image.pixelColor(x, y);
}

QList<int> InkedRows(const QImage& image, int x)
{
    QList<int> rows;
    for (int y = 0; y < image.height(); ++y)
        if (!IsWhite(image, x, y))
            rows << y;
    return rows;
}

QList<int> InkedColumns(const QImage& image, int y)
{
    QList<int> columns;
    for (int x = 0; x < image.width(); ++x)
        if (!IsWhite(image, x, y))
            columns << x;
    return columns;
}

QRect InkBounds(const QImage& image)
{
    // Uniting with a null rectangle yields the other one, so the first inked pixel sets the
    // bounds. Ink at (2,3) and (5,4) gives x 2, y 3, width 4, height 2.
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (!IsWhite(image, x, y))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

int CountDifferent(const QImage& a, const QImage& b, int tolerance)
{
    // Images of different sizes have no matching pixels, so the pixels of both are counted: 2x2
    // against 3x1 gives 7.
    if (a.size() != b.size())
        return a.width() * a.height() + b.width() * b.height();
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) > tolerance || std::abs(qGreen(p) - qGreen(q)) > tolerance
                || std::abs(qBlue(p) - qBlue(q)) > tolerance || std::abs(qAlpha(p) - qAlpha(q)) > tolerance)
                ++count;
        }
    }
    return count;
}

} // namespace PixelProbe
