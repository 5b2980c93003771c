/*
 * Checks the picture helpers on real widgets and on small images whose pixels are known. The first
 * test saves a label and a red image, reads both files back and removes them. The second grabs a
 * window with a visible, a hidden and a password child, and asks the helpers what can be seen in
 * it.
 */
#include "PictureCheck.h"
#include "Screenshot.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

TEST(Screenshot, WritesWidgetAndImageAsPngUnderTheLibraryFolder)
{
    QLabel label(QStringLiteral("Kest 港美股"));
    label.resize(120, 30);
    const QString widgetPath = KestTest::SaveScreenshot(&label, QStringLiteral("support"), QStringLiteral("label"));
    ASSERT_FALSE(widgetPath.isEmpty());
    EXPECT_TRUE(widgetPath.startsWith(KestTest::ScreenshotFolder(QStringLiteral("support"))));
    const QImage back(widgetPath);
    // The grab is in device pixels: at a ratio of 2 the 120 by 30 label gives a picture of 240 by
    // 60.
    EXPECT_EQ(back.size(), label.size() * label.devicePixelRatioF());

    QImage image(8, 4, QImage::Format_ARGB32);
    image.fill(Qt::red);
    const QString imagePath = KestTest::SaveScreenshot(image, QStringLiteral("support"), QStringLiteral("red"));
    ASSERT_FALSE(imagePath.isEmpty());
    EXPECT_EQ(QImage(imagePath).pixelColor(3, 2), QColor(Qt::red));

    // A null image is refused before any file is written, so there is nothing to remove for it
    // below.
    EXPECT_TRUE(KestTest::SaveScreenshot(QImage(), QStringLiteral("support"), QStringLiteral("none")).isEmpty());
    QFile::remove(widgetPath);
    QFile::remove(imagePath);
}

TEST(PictureCheck, TellsAPlainFillAndAMisplacedOrMissingChildFromAPicture)
{
    QImage plain(40, 20, QImage::Format_ARGB32);
    plain.fill(QColor(13, 14, 20));
    EXPECT_FALSE(KestTest::IsNotBlank(plain));

    QWidget window;
    window.resize(200, 100);
    auto* label = new QLabel(QStringLiteral("已连接"), &window);
    label->setObjectName(QStringLiteral("state"));
    label->setGeometry(150, 70, 40, 20);
    auto* hidden = new QLabel(QStringLiteral("隐藏"), &window);
    hidden->hide();
    auto* password = new QLineEdit(QStringLiteral("secret"), &window);
    password->setEchoMode(QLineEdit::Password);
    password->setPlaceholderText(QStringLiteral("密码"));
    window.show();
    const QImage picture = window.grab().toImage();
    EXPECT_TRUE(KestTest::IsNotBlank(picture));
    // The label spans x 150 to 189 and y 70 to 89: inside the lower right quarter of the window,
    // outside the upper left one.
    EXPECT_TRUE(KestTest::ChildShownWithin(&window, QStringLiteral("state"), QRect(100, 50, 100, 50)));
    EXPECT_FALSE(KestTest::ChildShownWithin(&window, QStringLiteral("state"), QRect(0, 0, 100, 50)));
    EXPECT_FALSE(KestTest::ChildShownWithin(&window, QStringLiteral("missing"), window.rect()));
    EXPECT_TRUE(KestTest::ShowsText(&window, QStringLiteral("已连接")));
    // With true as the last argument a part of a text is enough; the label has one more character
    // in front.
    EXPECT_TRUE(KestTest::ShowsText(&window, QStringLiteral("连接"), true));
    EXPECT_FALSE(KestTest::ShowsText(&window, QStringLiteral("隐藏")));
    // The field paints its content masked, and since it is not empty its placeholder is not
    // painted either.
    EXPECT_FALSE(KestTest::ShowsText(&window, QStringLiteral("secret")));
    EXPECT_FALSE(KestTest::ShowsText(&window, QStringLiteral("密码")));
    EXPECT_TRUE(KestTest::HasColourAt(plain, QPoint(3, 3), QColor(13, 14, 20)));
    // Blue is 20 in the picture and 30 here, a difference of 10 against a tolerance of 5.
    EXPECT_FALSE(KestTest::HasColourAt(plain, QPoint(3, 3), QColor(13, 14, 30), 5));
    EXPECT_EQ(KestTest::CountColour(plain, QRect(0, 0, 10, 10), QColor(13, 14, 20)), 100);
}
