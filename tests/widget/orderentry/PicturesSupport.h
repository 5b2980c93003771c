#pragma once

// What the picture tests of the order entry save and read off their pictures.

#include "Screenshot.h"

#include <QApplication>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

namespace OrderEntryPictures {

// Saves the widget as shown, after pending paints, as <build>/screenshots/widget/<name>.png.
inline QImage Save(QWidget* widget, const char* name)
{
    QApplication::processEvents();
    const QImage picture = widget->grab().toImage();
    EXPECT_FALSE(KestTest::SaveScreenshot(picture, QStringLiteral("widget"), QLatin1String(name)).isEmpty()) << name;
    return picture;
}

// Pixels in the area that differ from its top-left corner: more than a few means text.
inline int Drawn(const QImage& picture, const QRect& area)
{
    const QColor corner = picture.pixelColor(area.topLeft());
    int count = 0;
    for (int y = area.top(); y <= area.bottom() && y < picture.height(); ++y)
        for (int x = area.left(); x <= area.right() && x < picture.width(); ++x)
            count += picture.pixelColor(x, y) != corner;
    return count;
}

// The child's area in the window's coordinates.
inline QRect Within(QWidget* child, QWidget* window)
{
    return QRect(child->mapTo(window, QPoint()), child->size());
}

} // namespace OrderEntryPictures
