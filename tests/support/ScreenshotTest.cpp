#include "Screenshot.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <gtest/gtest.h>

TEST(Screenshot, WritesWidgetAndImageAsPngUnderTheLibraryFolder)
{
    QLabel label(QStringLiteral("Kest 港美股"));
    label.resize(120, 30);
    const QString widgetPath = KestTest::SaveScreenshot(&label, QStringLiteral("support"), QStringLiteral("label"));
    ASSERT_FALSE(widgetPath.isEmpty());
    EXPECT_TRUE(widgetPath.startsWith(KestTest::ScreenshotFolder(QStringLiteral("support"))));
    const QImage back(widgetPath);
    EXPECT_EQ(back.size(), label.size() * label.devicePixelRatioF());

    QImage image(8, 4, QImage::Format_ARGB32);
    image.fill(Qt::red);
    const QString imagePath = KestTest::SaveScreenshot(image, QStringLiteral("support"), QStringLiteral("red"));
    ASSERT_FALSE(imagePath.isEmpty());
    EXPECT_EQ(QImage(imagePath).pixelColor(3, 2), QColor(Qt::red));

    EXPECT_TRUE(KestTest::SaveScreenshot(QImage(), QStringLiteral("support"), QStringLiteral("none")).isEmpty());
    QFile::remove(widgetPath);
    QFile::remove(imagePath);
}
