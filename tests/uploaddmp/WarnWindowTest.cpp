/*
 * Checks the window itself: its parts, texts and sizes, dragging, and the close button. The
 * fixture runs each test in an empty folder, so the window finds no input file and has nothing to
 * upload. Dragging is driven by mouse events sent straight to the window, in global positions, and
 * the look is also saved as a screenshot.
 */
#include "Screenshot.h"
#include "WarnWindow.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The window reads its input from the working folder: give it an empty one.
class WarnWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_previousCwd = QDir::currentPath();
        QDir::setCurrent(m_dir.path());
    }
    // The current folder belongs to the whole process, so it is put back before m_dir deletes the
    // one in use.
    void TearDown() override { QDir::setCurrent(m_previousCwd); }

    QTemporaryDir m_dir;
    QString m_previousCwd;
};

// The local position is worked out from the global one at each call, so it stays right after the
// window has moved. A release reports no button as held, while press and move report the left one.
void SendMouse(QWidget* widget, QEvent::Type type, const QPoint& global)
{
    QMouseEvent event(type, widget->mapFromGlobal(global), global, Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

} // namespace

TEST_F(WarnWindowTest, ShowsTheApologyWithItsStyledParts)
{
    WarnWindow window;
    window.show();
    // Style sheet and layout settle the sizes when the window is shown, so they are measured only
    // after this.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    EXPECT_TRUE(window.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(window.size(), QSize(340, 220));
    // Equal limits mean that the window cannot be resized.
    EXPECT_EQ(window.minimumSize(), window.maximumSize());

    auto* title = window.findChild<QWidget*>(QStringLiteral("titlewidget"));
    auto* icon = window.findChild<QLabel*>(QStringLiteral("iconlabel"));
    auto* titleText = window.findChild<QLabel*>(QStringLiteral("titlelable"));
    auto* close = window.findChild<QPushButton*>(QStringLiteral("closebtn"));
    auto* warning = window.findChild<QLabel*>(QStringLiteral("warninglable"));
    auto* status = window.findChild<QWidget*>(QStringLiteral("statuswidget"));
    auto* sure = window.findChild<QPushButton*>(QStringLiteral("surebtn"));
    // All the pointers are used below, so a missing part has to end the test here.
    ASSERT_TRUE(title && icon && titleText && close && warning && status && sure);

    EXPECT_EQ(titleText->text(), QStringLiteral("错误报告"));
    EXPECT_EQ(warning->text(),
              QStringLiteral("\n\n\n非常抱歉,程序出现问题!\n请您重新启动Kest港美股客户端,十分感谢!"));
    EXPECT_EQ(close->property("systemMode").toString(), "WIN");
    EXPECT_TRUE(sure->text().isEmpty());

    // The style sheet wins over the layout's 40 px title bar.
    EXPECT_EQ(title->height(), 25);
    EXPECT_EQ(close->size(), QSize(25, 25));
    EXPECT_EQ(icon->size(), QSize(15, 17));
    EXPECT_EQ(sure->size(), QSize(60, 24));
    // Title bar on top, the button bar at the bottom, inside the 2 px border.
    EXPECT_EQ(title->geometry().top(), 2);
    // bottom() is the last row inside the rectangle: of rows 0 to 219 the border takes 218 and
    // 219, which leaves 217, or 220 - 3.
    EXPECT_EQ(status->geometry().bottom(), window.height() - 3);
    // The button's geometry is taken as relative to the status bar and mapped to the window before
    // the two are compared.
    EXPECT_TRUE(status->geometry().contains(status->mapTo(&window, sure->geometry().center())));
    // The apology fits in its row.
    const QRect textRect = warning->fontMetrics().boundingRect(QRect(0, 0, 10000, 10000), 0, warning->text());
    // The huge rectangle keeps the text from wrapping, so this is the width of its longest line.
    EXPECT_LE(textRect.width(), warning->width());

    KestTest::SaveScreenshot(&window, QStringLiteral("uploaddmp"), QStringLiteral("warnwindow"));
}

TEST_F(WarnWindowTest, DragsByThePointerMovement)
{
    WarnWindow window;
    window.move(100, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Read back after showing, because the window system may place the window elsewhere than
    // asked.
    const QPoint start = window.pos();
    const QPoint grab = window.mapToGlobal(QPoint(50, 10));

    SendMouse(&window, QEvent::MouseButtonPress, grab);
    SendMouse(&window, QEvent::MouseMove, grab + QPoint(30, 20));
    EXPECT_EQ(window.pos(), start + QPoint(30, 20));
    SendMouse(&window, QEvent::MouseMove, grab + QPoint(10, 50));
    SendMouse(&window, QEvent::MouseButtonRelease, grab + QPoint(15, 45));
    // The steps (30, 20), (-20, 30) and (5, -5) add up to (15, 45), so the position follows the
    // pointer from the grab point. The release is at a new place and has to move the window too.
    EXPECT_EQ(window.pos(), start + QPoint(15, 45));
}

TEST_F(WarnWindowTest, CloseButtonClosesTheWindow)
{
    WarnWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("closebtn")), Qt::LeftButton);
    // The click is delivered before mouseClick returns, so the window must be hidden by now
    // without any waiting.
    EXPECT_FALSE(window.isVisible());
}
