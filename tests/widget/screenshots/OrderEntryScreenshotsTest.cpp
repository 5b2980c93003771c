// Pictures of the order panels' warning popups under the default skin, for review by eye.
#include "CBaseTextEdit.h"
#include "COrderAddTipDlg.h"
#include "CStyleSheet.h"
#include "CfdClosePositionPopupWnd.h"
#include "OperationWaringWnd.h"
#include "Screenshot.h"
#include "TradeOperationManage.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

class OrderEntryScreenshots : public ::testing::Test
{
protected:
    void SetUp() override { CStyleSheet::GetInstance()->SetStyle(EStyleSheet_Default); }
    void TearDown() override { qApp->setStyleSheet(QString()); }

    // Shows and saves the popup; returns its picture for the checks.
    static QImage Save(QWidget* popup, const char* name)
    {
        popup->show();
        QApplication::processEvents();
        const QImage picture = popup->grab().toImage();
        EXPECT_FALSE(KestTest::SaveScreenshot(popup, QStringLiteral("widget"), QLatin1String(name)).isEmpty()) << name;
        return picture;
    }

    // Pixels of the colour (within a small distance) inside the widget's area of the picture.
    static int CountColour(const QImage& picture, const QWidget* popup, const QWidget* area, const QColor& colour)
    {
        const QRect rect(area->mapTo(popup, QPoint(0, 0)), area->size());
        int count = 0;
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            for (int x = rect.left(); x <= rect.right(); ++x) {
                const QColor c = picture.pixelColor(x, y);
                if (qAbs(c.red() - colour.red()) + qAbs(c.green() - colour.green()) + qAbs(c.blue() - colour.blue()) < 60)
                    ++count;
            }
        }
        return count;
    }

    static void ExpectButton(QWidget* popup, const char* name, const QString& text)
    {
        auto* button = popup->findChild<QPushButton*>(QLatin1String(name));
        ASSERT_NE(button, nullptr) << name;
        EXPECT_TRUE(button->isVisible()) << name;
        EXPECT_EQ(button->text(), text);
        EXPECT_TRUE(popup->rect().contains(QRect(button->mapTo(popup, QPoint(0, 0)), button->size()))) << name;
    }
};

// The tick-size warning: the instrument, the tick and the price in red, "继续" and "取消".
TEST_F(OrderEntryScreenshots, TickSizeWarning)
{
    OperationWaringWnd warning;
    CBaseTextEdit* text = warning.GetTextEdit();
    text->clear();
    text->setHtml(TradeOperationManage::TickSizeWarningText(QStringLiteral("腾讯控股"), QStringLiteral("00700"), 0.2, 388.1));
    const QImage picture = Save(&warning, "order_tick_size_warning");
    EXPECT_EQ(picture.size(), QSize(340, 200));
    ExpectButton(&warning, "sureBtn", QStringLiteral("继续"));
    ExpectButton(&warning, "cancelBtn", QStringLiteral("取消"));
    EXPECT_TRUE(text->isVisible());
    EXPECT_TRUE(text->toPlainText().contains(QStringLiteral("388.100")));
    // The whole text fits: nothing is scrolled out of the block.
    EXPECT_LE(text->document()->size().height(), text->viewport()->height());
    EXPECT_GT(CountColour(picture, &warning, text, QColor(0xFC, 0x44, 0x30)), 20) << "the red values are missing";
}

// The CFD reversal reminder with its single "返回修改".
TEST_F(OrderEntryScreenshots, CfdReversalReminder)
{
    CfdClosePositionPopupWnd reminder(1);
    CBaseTextEdit* text = reminder.GetTextEdit();
    text->clear();
    text->setHtml(TradeOperationManage::PositionChangeText(-100, 50));
    const QImage picture = Save(&reminder, "order_cfd_reversal_reminder");
    ExpectButton(&reminder, "sureBtn", QStringLiteral("返回修改"));
    EXPECT_FALSE(reminder.findChild<QPushButton*>(QStringLiteral("cancelBtn"))->isVisible());
    EXPECT_LE(text->document()->size().height(), text->viewport()->height());
    EXPECT_GT(CountColour(picture, &reminder, text, QColor(0xFC, 0x44, 0x30)), 20);
}

// The position lists' pending-order tip: its text centred between title and buttons.
TEST_F(OrderEntryScreenshots, PendingOrderTip)
{
    QWidget owner;
    COrderAddTipDlg tip(1, &owner);
    const QImage picture = Save(&tip, "order_pending_order_tip");
    EXPECT_EQ(picture.size(), QSize(340, 219));
    ExpectButton(&tip, "sureBtn", QStringLiteral("去撤单"));
    ExpectButton(&tip, "cancelBtn", QStringLiteral("放弃委托"));
    auto* text = tip.findChild<QLabel*>(QStringLiteral("txt"));
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->isVisible());
    EXPECT_EQ(text->text(), QStringLiteral("对排队中委托撤单后，才可对其进行止损委托。"));
    // Not clipped, and centred across the popup.
    EXPECT_GE(text->width(), text->sizeHint().width());
    const QRect placed(text->mapTo(&tip, QPoint(0, 0)), text->size());
    EXPECT_LE(qAbs(placed.center().x() - tip.width() / 2), 4);
    const QColor background = picture.pixelColor(tip.width() / 2, placed.top() - 4);
    EXPECT_GT(CountColour(picture, &tip, text, QColor(0xFF, 0xFF, 0xFF)) + CountColour(picture, &tip, text, QColor(0xF7, 0xFB, 0xFF)),
              20) << "no light text on " << background.name().toStdString();
}

} // namespace
