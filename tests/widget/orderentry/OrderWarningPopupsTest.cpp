// The order panels' warning popups and their drop-down painter, driven as a user would.
#include "CBaseTextEdit.h"
#include "COrderAddTipDlg.h"
#include "CStyleConfig.h"
#include "CfdClosePositionPopupWnd.h"
#include "ItemsDelegate.h"
#include "OperationWaringWnd.h"
#include "TradeOperationManage.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Looks a popup's button up by its object name, at whatever depth it sits below the popup. The
// result is null when no push button has that name.
QPushButton* Button(QWidget* popup, const char* name)
{
    return popup->findChild<QPushButton*>(QLatin1String(name));
}

// The click is tried twice with different listeners. With just the spy connected the window has to
// stay open, which shows that the button itself closes nothing. Once close() is connected to
// sigOk, the same click ends with the window hidden.
TEST(OrderWarningPopups, ContinueReportsAndStaysOpenUntilItsReceiverClosesIt)
{
    OperationWaringWnd warning;
    EXPECT_EQ(warning.parentWidget(), nullptr);
    EXPECT_EQ(warning.windowTitle(), QStringLiteral("提醒"));
    EXPECT_TRUE(warning.isModal());
    // Equal minimum and maximum sizes mean that the user cannot resize the popup.
    EXPECT_EQ(warning.minimumSize(), QSize(340, 200));
    EXPECT_EQ(warning.maximumSize(), QSize(340, 200));
    ASSERT_NE(warning.GetTextEdit(), nullptr);
    warning.GetTextEdit()->clear();
    // The third argument is the lot size, the 100 of the expected sentence. The text is set as
    // HTML but compared as plain text, so markup inside it does not matter, and just its opening
    // words are pinned.
    warning.GetTextEdit()->setHtml(TradeOperationManage::LotSizeWarningText(QStringLiteral("腾讯控股"),
                                                                          QStringLiteral("00700"), 100, 150));
    EXPECT_TRUE(warning.GetTextEdit()->toPlainText().startsWith(QStringLiteral("腾讯控股(00700)的每手股数为 100 股")));

    // One spy counts through the whole test, so the expected totals run on: 1 after the first
    // click, 2 after the second, and still 2 after the cancel click.
    QSignalSpy ok(&warning, &OperationWaringWnd::sigOk);
    warning.show();
    QPushButton* next = Button(&warning, "sureBtn");
    QPushButton* cancel = Button(&warning, "cancelBtn");
    ASSERT_TRUE(next && cancel);
    EXPECT_EQ(next->text(), QStringLiteral("继续"));
    EXPECT_EQ(cancel->text(), QStringLiteral("取消"));
    EXPECT_TRUE(next->isVisible() && cancel->isVisible());

    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(ok.count(), 1);
    EXPECT_TRUE(warning.isVisible());
    // The receiver closes it; shown again, "取消" closes it without going on.
    QObject::connect(&warning, &OperationWaringWnd::sigOk, &warning, &QWidget::close);
    // Sender and receiver live in one thread, so the connected close() runs inside the click and
    // the window is already hidden when the next checks read it.
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(ok.count(), 2);
    EXPECT_FALSE(warning.isVisible());
    warning.show();
    QTest::mouseClick(cancel, Qt::LeftButton);
    EXPECT_EQ(ok.count(), 2);
    EXPECT_FALSE(warning.isVisible());
}

TEST(OrderWarningPopups, CfdReversalReminderHasOnlyGoBackWhichReports)
{
    CfdClosePositionPopupWnd reminder(1);
    EXPECT_EQ(reminder.parentWidget(), nullptr);
    EXPECT_EQ(reminder.windowTitle(), QStringLiteral("提醒"));
    EXPECT_TRUE(reminder.isModal());
    EXPECT_EQ(reminder.maximumSize(), QSize(340, 200));
    ASSERT_NE(reminder.GetTextEdit(), nullptr);
    EXPECT_TRUE(reminder.GetTextEdit()->isReadOnly());

    QSignalSpy ok(&reminder, &CfdClosePositionPopupWnd::sigOk);
    reminder.show();
    QPushButton* back = Button(&reminder, "sureBtn");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->text(), QStringLiteral("返回修改"));
    EXPECT_TRUE(back->isVisible());
    // The cancel button exists but is hidden. The popup is on screen and its other button is
    // visible, so a false here comes from the button's side and not from a window that was not
    // shown.
    EXPECT_FALSE(Button(&reminder, "cancelBtn")->isVisible());
    QTest::mouseClick(back, Qt::LeftButton);
    EXPECT_EQ(ok.count(), 1);
    // Nothing is connected to close the reminder here, so staying visible is the expected result
    // of a click that reports through sigOk.
    EXPECT_TRUE(reminder.isVisible());
}

// Runs four modes against two buttons, eight dialogs in all. Modes 0 and 1 have a text of their
// own, while 2 and -1 stand for values without one and must leave the label empty.
TEST(OrderWarningPopups, PendingOrderTipShowsTheModesTextAndBothButtonsClose)
{
    const struct
    {
        int mode;
        const char* text;
    } cases[] = {
        {0, "对止损委托撤单后，才可对其进行新的委托。"},
        {1, "对排队中委托撤单后，才可对其进行止损委托。"},
        {2, ""},
        {-1, ""},
    };
    // Declared before the dialogs, which live on the stack inside the loop. Each tip is destroyed
    // first and leaves its parent's list of children, so the owner does not delete it a second
    // time.
    QWidget owner;
    for (const auto& c : cases) {
        for (const char* button : {"sureBtn", "cancelBtn"}) {
            SCOPED_TRACE(std::to_string(c.mode) + " " + button);
            // A fresh dialog is built for each button because the click under test closes it.
            COrderAddTipDlg tip(c.mode, &owner);
            EXPECT_EQ(tip.parentWidget(), &owner);
            EXPECT_TRUE(tip.windowFlags() & Qt::Tool);
            EXPECT_EQ(tip.windowTitle(), QStringLiteral("交易提醒"));
            EXPECT_EQ(tip.maximumSize(), QSize(340, 219));
            auto* text = tip.findChild<QLabel*>(QStringLiteral("txt"));
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(text->text(), QString::fromUtf8(c.text));
            EXPECT_EQ(Button(&tip, "sureBtn")->text(), QStringLiteral("去撤单"));
            EXPECT_EQ(Button(&tip, "cancelBtn")->text(), QStringLiteral("放弃委托"));
            tip.show();
            QTest::mouseClick(Button(&tip, button), Qt::LeftButton);
            EXPECT_FALSE(tip.isVisible());
        }
    }
}

TEST(ItemsDelegate, RowsAre26PixelsAndTheSelectedRowIsFilled)
{
    CStyleConfig* style = CStyleConfig::GetInstance();
    // The style object is shared by the whole process, so its colour is kept here and put back at
    // the end. The checks in between do not abort the test, so a failed one still reaches that
    // last line.
    const QColor before = style->TableRowSelected();
    const QColor selectedColour(0x2A, 0x3D, 0x5C);
    style->SetTableRowSelected(selectedColour);

    QStandardItemModel model;
    model.appendRow(new QStandardItem(QStringLiteral("增强限价")));
    ItemsDelegate delegate;
    QStyleOptionViewItem option;
    // The hint expected below, 150 by 26, has the same size as this rectangle, and the image
    // painted on is made just as large.
    option.rect = QRect(0, 0, 150, 26);
    option.font.setFamily(QStringLiteral("Noto Sans CJK SC"));
    EXPECT_EQ(delegate.sizeHint(option, model.index(0, 0)), QSize(150, 26));

    for (const bool selected : {false, true}) {
        SCOPED_TRACE(selected);
        QImage image(150, 26, QImage::Format_RGB32);
        image.fill(Qt::black);
        // The selected flag is the one difference between the two rounds, so a change of the
        // background comes from it.
        option.state = selected ? QStyle::State_Selected : QStyle::State_None;
        QPainter painter(&image);
        delegate.paint(&painter, option, model.index(0, 0));
        // Painting is ended before the pixels are read, so that the picture is complete.
        painter.end();
        // Pixel (2, 2) lies left of where the text starts, so it shows the row's background and no
        // part of a letter. Unselected, it keeps the black the image was filled with, which means
        // the delegate fills nothing itself.
        EXPECT_EQ(QColor(image.pixel(2, 2)), selected ? selectedColour : QColor(Qt::black));
        // The light text starts 6 px in: nothing of it left of that.
        int light = 0, lightLeft = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // The threshold of 200 separates text from background in both rounds: black has a
                // grey value of 0, and the fill 2A3D5C comes to (42*11 + 61*16 + 92*5) / 32, about
                // 59.
                if (qGray(image.pixel(x, y)) > 200)
                    ++(x < 6 ? lightLeft : light);
            }
        }
        // A lower bound and not an exact count, since the number of light pixels depends on the
        // font and its smoothing.
        EXPECT_GT(light, 20);
        EXPECT_EQ(lightLeft, 0);
    }
    style->SetTableRowSelected(before);
}

} // namespace
