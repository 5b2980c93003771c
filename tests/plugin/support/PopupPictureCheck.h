#pragma once

#include "PictureCheck.h"

#include <QHash>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

namespace KestPluginTest {

// What the picture of a BasePopupWnd must show: the title in the 30 px strip at the top, the
// buttons (texts in their order from the left; none for a popup without a button row) in the
// 40 px row at the bottom, the middle area between them, and more than a plain fill.
inline void ExpectPopupPicture(const QWidget* popup, const QImage& picture, const QString& title,
                               const QStringList& buttons)
{
    SCOPED_TRACE(title.toStdString());
    const int w = popup->width();
    const int h = popup->height();
    EXPECT_TRUE(KestTest::IsNotBlank(picture));
    EXPECT_TRUE(KestTest::ChildShownWithin(popup, QStringLiteral("topText"), QRect(0, 0, w, 32)));
    EXPECT_TRUE(KestTest::ShowsText(popup, title));
    QList<const QPushButton*> shown;
    for (const char* name : {"sureBtn", "cancelBtn"}) {
        const auto* button = popup->findChild<const QPushButton*>(QLatin1String(name));
        if (button && button->isVisible()) {
            EXPECT_TRUE(KestTest::IsShownWithin(button, popup, QRect(0, h - 42, w, 42)));
            shown.append(button);
        }
    }
    std::sort(shown.begin(), shown.end(), [popup](const QPushButton* a, const QPushButton* b) {
        return KestTest::RectIn(a, popup).x() < KestTest::RectIn(b, popup).x();
    });
    QStringList texts;
    for (const QPushButton* button : shown)
        texts << button->text();
    EXPECT_EQ(texts, buttons);
}

// Relative luminance of a colour (sRGB, as the contrast guidelines of the web define it).
inline double Luminance(QRgb rgb)
{
    const auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) + 0.0722 * channel(qBlue(rgb));
}

// The labels that show `text` read on their background in the picture: the strongest
// contrast between the commonest colour of the label's area (its background) and a pixel of
// the text is at least `ratio` (4.5 is the guidelines' minimum for body text).
inline ::testing::AssertionResult ShowsReadableText(const QWidget* window, const QImage& picture, const QString& text,
                                                    double ratio = 4.5)
{
    int found = 0;
    for (const QLabel* label : window->findChildren<const QLabel*>()) {
        if (label->text() != text || !label->isVisible())
            continue;
        ++found;
        const QRect area = KestTest::RectIn(label, window).intersected(picture.rect());
        QHash<QRgb, int> counts;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                ++counts[picture.pixel(x, y) | 0xFF000000u];
        QRgb background = 0;
        int most = -1;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            if (it.value() > most) {
                most = it.value();
                background = it.key();
            }
        double best = 1;
        const double lb = Luminance(background);
        for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
            const double l = Luminance(it.key());
            best = std::max(best, (std::max(l, lb) + 0.05) / (std::min(l, lb) + 0.05));
        }
        if (best < ratio)
            return ::testing::AssertionFailure() << "\"" << text.toStdString() << "\" has a contrast of " << best
                                                 << " on " << QColor(background).name().toStdString();
    }
    if (found == 0)
        return ::testing::AssertionFailure() << "no label shows \"" << text.toStdString() << "\"";
    return ::testing::AssertionSuccess();
}

} // namespace KestPluginTest
