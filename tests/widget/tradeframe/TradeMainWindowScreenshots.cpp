/*
 * Shows the trade main window for account kinds 0 and 3, checks its look and saves a picture of
 * each. For each kind the test logs in, builds and exposes the window, opens a second menu group,
 * compares widget positions with fixed regions and then reads single pixels from one grabbed
 * image. The login must come before the window is built, since width and menu depend on the
 * account. The style sheet is shared by the whole application and is therefore cleared after the
 * test.
 */
#include "CStyleSheet.h"
#include "CTradeNavigationWindow.h"
#include "CTradeSubWindow.h"
#include "CTradeTitleWindow.h"
#include "Screenshot.h"
#include "TradeWindowSupport.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using namespace TradeWindowTest;

// Pictures of the trade main window under the default skin, its page area holding the
// trade page.
class TradeMainWindowScreenshots : public ::testing::Test
{
protected:
    void SetUp() override { CStyleSheet::GetInstance()->SetStyle(EStyleSheet_Default); }
    void TearDown() override { qApp->setStyleSheet(QString()); }

    static void ExpectVisibleIn(QWidget& window, const char* name, const QRect& area)
    {
        auto* widget = window.findChild<QWidget*>(QLatin1String(name));
        ASSERT_NE(widget, nullptr) << name;
        EXPECT_TRUE(widget->isVisible()) << name;
        // The position is taken in window coordinates, because the widgets checked sit at
        // different depths of the tree.
        const QRect placed(widget->mapTo(&window, QPoint()), widget->size());
        EXPECT_TRUE(area.contains(placed)) << name;
        EXPECT_FALSE(placed.isEmpty()) << name;
    }
};

TEST_F(TradeMainWindowScreenshots, StandardAndSTAccounts)
{
    const struct
    {
        int kind;
        const char* name;
        int width;
        QStringList groups;
    } cases[] = {
        {0, "trade_main_window_standard", 1280, {"证券市场", "认购新股", "出入金", "设置"}},
        {3, "trade_main_window_st", 1320, {"证券市场", "账户", "出入金", "设置"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The window's constructor is given no kind. It finds it in the login made here, as the
        // differing widths of 1280 and 1320 show.
        StartAs(c.kind);
        CTradeMainWindow window;
        window.move(0, 0);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // Open a second group, as a user looking around would.
        auto* tree = window.findChild<CNaviTreeView*>(QStringLiteral("treeView"));
        ASSERT_NE(tree, nullptr);
        ClickRow(tree, EntryIndex(tree, 1));
        QApplication::processEvents();

        ASSERT_EQ(window.size(), QSize(c.width, 800));
        // The regions include the window's 2-pixel border: the title ends at 2 + 30 = 32, the
        // navigation at 2 + 145 = 147, and 800 - 32 leaves 768 below the title.
        const QRect titleStrip(0, 0, c.width, 32);
        const QRect naviColumn(0, 32, 147, 768);
        ExpectVisibleIn(window, "refreshBtn", titleStrip);
        ExpectVisibleIn(window, "appIconLbe", titleStrip);
        ExpectVisibleIn(window, "treeView", naviColumn);
        ExpectVisibleIn(window, "TradeCenter", QRect(147, 32, c.width - 147, 768));

        QStringList groups;
        for (const auto& group : MenuTexts(window))
            groups << group.first;
        EXPECT_EQ(groups, c.groups);

        const QImage picture = window.grab().toImage();
        // The title bar and the navigation have their own background, the page area shows the
        // trade page, and the current entry (交易) is highlighted.
        EXPECT_EQ(picture.pixelColor(400, 10), QColor(0x14, 0x16, 0x1D));
        // This point lies low in the navigation column, beneath the menu entries, where the plain
        // background shows.
        EXPECT_EQ(picture.pixelColor(140, 700), QColor(0x14, 0x16, 0x1D));
        auto* page = window.findChild<CTradeSubWindow*>();
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(page->isVisible());
        EXPECT_TRUE(QRect(147, 32, c.width - 147, 768).contains(QRect(page->mapTo(&window, QPoint()), page->size())));
        const QRect current = tree->visualRect(tree->currentIndex());
        EXPECT_EQ(tree->model()->data(tree->currentIndex()).toString(), QStringLiteral("交易"));
        // Four pixels inside the row's right end the probe meets the highlight and not the
        // caption's text.
        const QPoint probe = tree->viewport()->mapTo(&window, QPoint(current.right() - 4, current.center().y()));
        EXPECT_EQ(picture.pixelColor(probe), QColor(0x1F, 0x2B, 0x3D));
        // The whole row, the indentation too.
        const QPoint indent = tree->viewport()->mapTo(&window, QPoint(4, current.center().y()));
        EXPECT_EQ(picture.pixelColor(indent), QColor(0x1F, 0x2B, 0x3D));
        // Captions are drawn: the navigation column holds light text pixels.
        int light = 0;
        // Each pixel lighter than 150 adds one. The area has 136 x 360 = 48960 pixels, so the
        // limit of 200 asks for drawn text without depending on the font's exact shapes.
        for (int y = 40; y < 400; ++y)
            for (int x = 4; x < 140; ++x)
                light += picture.pixelColor(x, y).lightness() > 150;
        EXPECT_GT(light, 200);

        EXPECT_FALSE(KestTest::SaveScreenshot(picture, QStringLiteral("widget"), QLatin1String(c.name)).isEmpty());
    }
}

} // namespace
