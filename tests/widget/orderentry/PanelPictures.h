#pragma once

// Pictures of an order panel's fixture under the default skin: saving them, and probing
// whether an area of a picture holds drawing.
#include "CStyleSheet.h"
#include "Screenshot.h"

#include <QApplication>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

namespace OrderPanelTest {

template <class Fixture>
class PanelScreenshots : public Fixture
{
protected:
    void SetUp() override
    {
        CStyleSheet::GetInstance()->SetStyle(EStyleSheet_Default);
        Fixture::SetUp();
    }
    void TearDown() override
    {
        Fixture::TearDown();
        qApp->setStyleSheet(QString());
    }

    static QImage Save(QWidget* widget, const char* name)
    {
        QApplication::processEvents();
        const QImage picture = widget->grab().toImage();
        EXPECT_FALSE(KestTest::SaveScreenshot(picture, QStringLiteral("widget"), QLatin1String(name)).isEmpty())
            << name;
        return picture;
    }

    // Pixels in the area that differ from its top-left corner: more than a few means text.
    static int Drawn(const QImage& picture, const QRect& area)
    {
        const QColor corner = picture.pixelColor(area.topLeft());
        int count = 0;
        for (int y = area.top(); y <= area.bottom() && y < picture.height(); ++y)
            for (int x = area.left(); x <= area.right() && x < picture.width(); ++x)
                count += picture.pixelColor(x, y) != corner;
        return count;
    }

    static QRect Within(QWidget* child, QWidget* window)
    {
        return QRect(child->mapTo(window, QPoint()), child->size());
    }

    // Buy and Sell carry the colour of the colour mode, not the disabled grey.
    void ExpectColouredButtons(const QImage& picture)
    {
        QWidget* panel = this->panel.get();
        const QColor buy = picture.pixelColor(Within(this->Button("买入"), panel).topLeft() + QPoint(4, 4));
        const QColor sell = picture.pixelColor(Within(this->Button("卖出"), panel).topLeft() + QPoint(4, 4));
        EXPECT_NE(buy, sell);
        EXPECT_GT(qMax(buy.red(), buy.green()), 120);
        EXPECT_GT(qMax(sell.red(), sell.green()), 120);
    }
};

} // namespace OrderPanelTest
