#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

class QWidget;

// What a saved picture must show, checked beside the picture itself: a picture alone
// passes whatever was drawn. Each check returns a result whose message says what is wrong,
// for EXPECT_TRUE / ASSERT_TRUE.
namespace KestTest {

// More than a plain fill: at least `colours` distinct colours, and no single colour
// covering more than `share` of the pixels.
::testing::AssertionResult IsNotBlank(const QImage& image, int colours = 3, double share = 0.995);

// The widget's rectangle in `ancestor`'s coordinates.
QRect RectIn(const QWidget* widget, const QWidget* ancestor);

// The widget is visible and lies within `area` of `ancestor` (in its coordinates), neither
// empty nor cut off by it.
::testing::AssertionResult IsShownWithin(const QWidget* widget, const QWidget* ancestor, const QRect& area);
// The same for the child of `root` with this object name (the first one found).
::testing::AssertionResult ChildShownWithin(const QWidget* root, const QString& name, const QRect& area);

// Texts the visible widgets of a tree show: labels, buttons, line edits (not a password,
// the placeholder only while empty), text edits, tab bars, menus' actions and item views'
// cells and headers.
QStringList ShownTexts(const QWidget* root);
// One of them reads exactly `text` (or contains it, with `part`).
::testing::AssertionResult ShowsText(const QWidget* root, const QString& text, bool part = false);

// The pixel at `point` is `colour`, each of red, green and blue within `tolerance`.
::testing::AssertionResult HasColourAt(const QImage& image, const QPoint& point, const QColor& colour,
                                       int tolerance = 0);
// How many pixels of `area` are `colour`, each of red, green and blue within `tolerance`.
int CountColour(const QImage& image, const QRect& area, const QColor& colour, int tolerance = 0);

// On the dark style: at most `lightShare` of `area`'s pixels are light (lightness above
// 160), as texts and marks are; a light panel or a platform control of the light style
// fails.
::testing::AssertionResult IsDark(const QImage& image, const QRect& area, double lightShare = 0.1);

} // namespace KestTest
