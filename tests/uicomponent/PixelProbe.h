#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

#include <functional>

class VornQtGDIPainter;

namespace PixelProbe {

// A white ARGB image of the given size after the drawing function ran on a painter
// opened on it (antialiasing off, as the charts draw).
QImage Paint(int width, int height, const std::function<void(VornQtGDIPainter&)>& draw);

// The same drawing added to a scene as items, then the scene rendered onto a white
// image of the given size.
QImage PaintThroughScene(int width, int height, const std::function<void(VornQtGDIPainter&)>& draw);

bool IsWhite(const QImage& image, int x, int y);
QColor At(const QImage& image, int x, int y);
// The rows (or columns) of a column (or row) of pixels that are not white.
QList<int> InkedRows(const QImage& image, int x);
QList<int> InkedColumns(const QImage& image, int y);
// The smallest rectangle holding every pixel that is not white (null when none).
QRect InkBounds(const QImage& image);
// Number of pixels whose channels differ by more than the tolerance.
int CountDifferent(const QImage& a, const QImage& b, int tolerance);

} // namespace PixelProbe
