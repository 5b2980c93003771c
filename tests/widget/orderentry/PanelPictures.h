#pragma once

// Pictures of an order panel's fixture under the default skin: saving them, and probing
// whether an area of a picture holds drawing.
#include "CStyleSheet.h"
#include "PicturesSupport.h"

#include <QApplication>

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

    static QImage Save(QWidget* widget, const char* name) { return OrderEntryPictures::Save(widget, name); }
    static int Drawn(const QImage& picture, const QRect& area) { return OrderEntryPictures::Drawn(picture, area); }
    static QRect Within(QWidget* child, QWidget* window) { return OrderEntryPictures::Within(child, window); }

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
