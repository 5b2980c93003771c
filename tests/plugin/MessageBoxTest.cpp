/*
 * Checks CMessageBox from the outside: the buttons each mode shows and where they stand, the title
 * and content text, and the result of running the box modally. The mode is fixed in the
 * constructor, so each case builds its own box. Buttons and labels are found by object name.
 * Because Show() blocks until the box closes, the modal test queues its click beforehand.
 */
#include "CMessageBox.h"
#include "WidgetProbe.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

QWidget* Central(CMessageBox& box)
{
    return box.findChild<QWidget*>("central_widget");
}

TEST(MessageBox, ModesPlaceTheirButtons)
{
    struct Case
    {
        unsigned int mode;
        QStringList row;
    };
    // Mode 0 shows ok alone and mode 1 no button; 7 behaves like 2 and shows both.
    const Case cases[] = {
        {0, {"确定|ok"}},
        {1, {}},
        {2, {"确定|ok", "取消|cancel"}},
        {7, {"确定|ok", "取消|cancel"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        CMessageBox box("网络连接已断开", QString(), c.mode);
        box.resize(360, 220);
        box.show();
        EXPECT_EQ(PluginTest::VisibleButtons(Central(box)), c.row);
        EXPECT_EQ(PluginTest::VisibleButtons(&box).size(), c.row.size() + 1) << "plus the title's close button";

        const QWidget* central = Central(box);
        auto* ok = box.findChild<QPushButton*>("ok");
        auto* cancel = box.findChild<QPushButton*>("cancel");
        if (c.mode == 0) {
            const int leftGap = ok->geometry().left();
            const int rightGap = central->width() - 1 - ok->geometry().right();
            EXPECT_LE(std::abs(leftGap - rightGap), 1) << "centred";
        } else if (c.mode != 1) {
            EXPECT_EQ(cancel->geometry().right(), central->width() - 1 - 10) << "10 px from the right";
            // left() minus right() counts one more than the pixels between, so with ok ending at
            // 200 and cancel starting at 205 the gap is 4.
            EXPECT_EQ(cancel->geometry().left() - ok->geometry().right() - 1, 4);
        }
    }
}

TEST(MessageBox, TextTitleAndFlags)
{
    CMessageBox untitled("<b>登录已失效</b>", QString(), 0);
    // An empty title makes the box fall back to its built-in one.
    EXPECT_EQ(untitled.findChild<QLabel*>("title")->text(), "Kest港美股");
    auto* content = untitled.findChild<QLabel*>("content");
    EXPECT_EQ(content->text(), "<b>登录已失效</b>");
    EXPECT_EQ(content->textFormat(), Qt::PlainText) << "a server's text is never read as markup";
    EXPECT_TRUE(content->alignment() & Qt::AlignHCenter);
    EXPECT_TRUE(untitled.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(untitled.windowFlags() & Qt::FramelessWindowHint);

    CMessageBox titled("x", "提示", 0);
    EXPECT_EQ(titled.findChild<QLabel*>("title")->text(), "提示");
}

// Show runs the box modally; each way of closing it ends Show with 0.
TEST(MessageBox, ShowReturnsZeroWhicheverButtonClosesTheBox)
{
    struct Case
    {
        unsigned int mode;
        const char* button;
    };
    const Case cases[] = {{0, "ok"}, {2, "ok"}, {2, "cancel"}, {1, "close"}, {2, "close"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " " + c.button);
        CMessageBox box("text", "提示", c.mode);
        bool clicked = false;
        // Has to be queued before Show(), whose own event loop then runs it while the box is open.
        QTimer::singleShot(0, &box, [&] {
            EXPECT_TRUE(box.isVisible());
            EXPECT_TRUE(box.isModal());
            QTest::mouseClick(box.findChild<QPushButton*>(c.button), Qt::LeftButton);
            clicked = true;
        });
        // A box that did not close fails here instead of hanging the run.
        QTimer::singleShot(5000, &box, [&] { box.done(-1); });
        EXPECT_EQ(box.Show(), 0);
        EXPECT_TRUE(clicked);
        EXPECT_NE(box.result(), -1) << "closed by the button, not by the guard";
        EXPECT_FALSE(box.isVisible());
    }
}

} // namespace
