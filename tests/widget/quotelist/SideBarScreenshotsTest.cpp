/*
 * Takes pictures of the market side bar, one for each of its four tabs, and of a single row whose
 * price has just changed. The tab test fills the watch list, shows the bar and then, tab by tab,
 * switches, waits until the rows have data, checks labels and layout, and saves the picture.
 * Waiting comes before checking because names and prices arrive from the server after the rows
 * exist. Settle runs before each grab so that the widths match the latest texts.
 */
#include "KestConfig.h"
#include "MaketBarGroupButton.h"
#include "MarketBarItemButton.h"
#include "MarketBarItemGroup.h"
#include "Screenshot.h"
#include "SideBarWorld.h"

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using QuoteListTest::SideBarWorld;

class SideBarScreenshots : public SideBarWorld
{
};

// Texts that just changed have their width once the pending layout requests ran.
void Settle()
{
    // A layout that changes its size can post a new request to its parent, so a single pass might
    // not reach the outermost widget.
    for (int pass = 0; pass < 3; ++pass) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
}

// Every row of the tab's first screen shows its name and a price.
void ExpectFilled(const QList<MarketBarItemButton*>& rows, int count)
{
    // Guards the indexing below: with too few rows the function returns here.
    ASSERT_GE(rows.size(), count);
    for (int i = 0; i < count; ++i) {
        EXPECT_NE(rows[i]->findChild<QLabel*>("label_name")->text(), "--") << i;
        EXPECT_NE(rows[i]->findChild<QLabel*>("label_price")->text(), "--") << i;
        EXPECT_TRUE(rows[i]->isVisible()) << i;
    }
}

// Makes the text checks of ExpectFilled without reporting, so WaitFor can poll it; ExpectFilled
// then names the row that is wrong. Too few rows count as not filled.
bool Filled(const QList<MarketBarItemButton*>& rows, int count)
{
    if (rows.size() < count)
        return false;
    for (int i = 0; i < count; ++i)
        if (rows[i]->findChild<QLabel*>("label_name")->text() == "--"
            || rows[i]->findChild<QLabel*>("label_price")->text() == "--")
            return false;
    return true;
}

TEST_F(SideBarScreenshots, TheFourTabs)
{
    LogInLevel("1");
    Watch("NASDAQ", "Q%1", 1, 3);
    Watch("HKSE", "%1", 2, 3);
    Watch("SH", "60%1", 1, 2);
    auto bar = Shown(640);
    const struct
    {
        int tab;
        Market::EMarketType type;
        const char* name;
        int scroll; // scrolled to the end, so the delayed rows show
    } tabs[] = {{0, Market::OPTIONAL_US, "side-bar-watch-list", 0},
                {1, Market::SELECT_CHINA, "side-bar-china-concept", 0},
                {2, Market::SELECT_US, "side-bar-us", 0},
                {3, Market::SELECT_HK, "side-bar-hk-delayed", 1}};
    for (const auto& t : tabs) {
        bar->setCurrentIndex(t.tab);
        if (t.scroll)
            bar->scrollAreaOf(t.tab)->verticalScrollBar()->setValue(bar->scrollAreaOf(t.tab)->verticalScrollBar()->maximum());
        const QList<MarketBarItemButton*> rows = bar->rowsOfType(t.type);
        // Shown has waited for 30 rows in the Hong Kong list, so this gives 25, and rows 25 to 27
        // are checked at the scrolled end.
        const int first = t.scroll ? rows.size() - 5 : 0;
        ASSERT_TRUE(WaitFor([&] { return Filled(rows.mid(first), 3); })) << t.name;
        ExpectFilled(rows.mid(first), 3);
        EXPECT_EQ(bar->tabBar()->tabText(t.tab), QStringList({"自选", "中概股", "美股", "港股"})[t.tab]);
        if (t.tab == 0) {
            // Called by name through the meta-object system; on the same thread it runs before
            // invokeMethod returns, so the group headers can be checked at once.
            QMetaObject::invokeMethod(bar.get(), "updateGroupButtonTime");
            for (const Market::EMarketType type : {Market::OPTIONAL_US, Market::OPTIONAL_HK, Market::OPTIONAL_OTHER,
                                                   Market::OPTIONAL_FUTURES})
                EXPECT_TRUE(bar->group(type)->header()->findChild<QLabel*>("label_info")->isVisible());
        }
        if (t.scroll) {
            EXPECT_TRUE(rows.last()->isDelay());
            EXPECT_TRUE(rows.last()->findChild<QLabel*>("label_delay")->isVisible());
        }
        Settle();
        const QImage picture = bar->grab().toImage();
        EXPECT_GT(picture.width(), 200);
        // Dark down to the bottom, also below the last row.
        EXPECT_LT(picture.pixelColor(5, picture.height() - 5).lightness(), 60) << t.name;
        // The price area is as wide as its texts.
        auto* price = rows[first]->findChild<QLabel*>("label_price");
        // A label narrower than its size hint would cut the price off.
        EXPECT_GE(price->width(), price->sizeHint().width());
        EXPECT_FALSE(KestTest::SaveScreenshot(picture, "widget", t.name).isEmpty());
    }
}

TEST_F(SideBarScreenshots, AFlashingRow)
{
    MarketBarItemButton row(instrument_key("NASDAQ", "AAPL"), Market::SELECT_US);
    row.resize(SideBarWorld::kWidth, 44);
    row.show();
    row.setName("苹果");
    row.setCode("AAPL");
    const QColor up = KestConfig::getInstance()->getColor(COLOR_UP);
    // Two prices in turn, 189.950 and then 190.120, so the row sees a change and not just its
    // first value.
    row.setPrice("189.950", up);
    row.setChange("+0.450", "+0.24%", up);
    row.setPrice("190.120", up);
    row.setChange("+0.620", "+0.33%", up);
    Settle();
    auto* area = row.findChild<MarketBarPriceArea*>("stateWidget");
    const QImage picture = row.grab().toImage();
    // The right edge carries the rise colour, the left edge of the area none.
    const QColor right = picture.pixelColor(area->mapTo(&row, QPoint(area->width() - 1, 1)));
    // The points are given in the price area and mapped to the row, because the picture was taken
    // of the row.
    const QColor left = picture.pixelColor(area->mapTo(&row, QPoint(0, 1)));
    // Compares the red parts of both edges rather than fixed colours, so the check needs a rise
    // colour that is redder than the background.
    EXPECT_GT(right.red() - left.red(), 25) << qPrintable(right.name()) << " " << qPrintable(left.name());
    // The label puts the percentage first, the reverse of the argument order of setChange.
    EXPECT_EQ(row.findChild<QLabel*>("label_change")->text(), "+0.33%   +0.620");
    EXPECT_FALSE(KestTest::SaveScreenshot(picture, "widget", "side-bar-flashing-row").isEmpty());
}

} // namespace
