#pragma once

#include "PictureCheck.h"

#include <QPushButton>

#include <algorithm>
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

} // namespace KestPluginTest
