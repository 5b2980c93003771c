// The centre quote area under the default skin: the watch list with its counts, a hot-stock
// page of titled ranking lists and the basic-quote notice, for review by eye.
#include "CInstrumentListCenter.h"
#include "CLevelNotice.h"
#include "CMainMarketTab.h"
#include "CMarketList.h"
#include "CMarketListModel.h"
#include "CMarketWidget.h"
#include "CQuoteCenter.h"
#include "CStyleSheet.h"
#include "CSubMarketTab.h"
#include "MarketListWorld.h"
#include "PictureCheck.h"
#include "QuoteColumnTable.h"
#include "Screenshot.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using QuoteListTest::MarketListWorld;

const QColor kCheckedTab(0x3F, 0x76, 0xCB);
const QColor kNoticeBackground(0x2A, 0x24, 0x16);

// A test builds the centre with Make, moves to a page with Go unless it wants the one shown at the
// start, waits in WaitPriced for quotes, and then calls Take. The picture Take returns has the
// centre's own coordinates, so rectangles from RectIn against the centre can be used to count
// colours in it.
class QuoteCenterScreenshots : public MarketListWorld
{
protected:
    void SetUp() override
    {
        MarketListWorld::SetUp();
        CStyleSheet::GetInstance()->SetStyle(EStyleSheet_Default);
    }
    void TearDown() override
    {
        // The centre goes first, so no live widget has to react to the removals and the style
        // reset below. The watch list is a singleton: instruments left in it would change the
        // counts that a later test reads from the tabs.
        m_centre.reset();
        for (const instrument_key& key : m_watched)
            CInstrumentListCenter::GetInstance()->DelOneOptional(key);
        qApp->setStyleSheet(QString());
        MarketListWorld::TearDown();
    }

    // The centre of a 1366 px wide main window: beside its navigation bar and, unless hidden,
    // its handicap area.
    CQuoteCenter& Make(bool handicapShown = true)
    {
        // The width is 1366 - 58 - 330 = 978 px with the handicap area and 1308 px without it. The
        // fixture keeps ownership, so the returned reference holds until the next Make or
        // TearDown.
        m_centre = std::make_unique<CQuoteCenter>();
        m_centre->resize(1366 - 58 - (handicapShown ? 330 : 0), 700);
        m_centre->show();
        return *m_centre;
    }

    static QAbstractButton* Button(CBaseTabBar* bar, int id)
    {
        // The id must belong to a button of the bar: QButtonGroup returns null for an unknown one,
        // and the callers use the result unchecked.
        return bar->findChild<QButtonGroup*>()->button(id);
    }

    void Go(int main, int subMarket)
    {
        // Real clicks take the same route as a user's. The main tab comes first, as the sub-tab
        // bar belongs to it. The sub-tab id is also the page's key in Pages(): Go(3, 13) leads to
        // page 13.
        Button(m_centre->MainTab(), main)->click();
        Button(m_centre->SubTab(main), subMarket)->click();
    }

    // Waits until every list of the page shows a price in its first row.
    bool WaitPriced(int subMarket)
    {
        return WaitFor([&] {
            for (const CMarketList* list : m_centre->Pages().value(subMarket).lists) {
                const CMarketListModel* model = list->Model();
                // The row count is tested first so that no item is read from an empty model. The
                // price column is looked up through the model, so the check does not depend on the
                // column order.
                if (model->rowCount() == 0
                    || model->item(0, model->ColumnOf(FIELD_LAST_PRICE))->text() == QLatin1String("--"))
                    return false;
            }
            return true;
        });
    }

    QImage Take(const char* name)
    {
        // Pending layouts are finished before the grab, so that the picture and the rectangles
        // measured afterwards agree.
        KestTest::LayOutPending();

        const QImage picture = m_centre->grab().toImage();
        EXPECT_FALSE(KestTest::SaveScreenshot(picture, QStringLiteral("widget"), QLatin1String(name)).isEmpty());
        EXPECT_TRUE(KestTest::IsNotBlank(picture, 8));
        return picture;
    }

    std::unique_ptr<CQuoteCenter> m_centre;
    // Keys the test itself added, so TearDown removes these and leaves other entries alone.
    QList<instrument_key> m_watched;
};

TEST_F(QuoteCenterScreenshots, TheWatchListWithItsCounts)
{
    for (const instrument_key& key : {instrument_key("NASDAQ", "Q00021"), instrument_key("NYSE", "N0022"),
                                      instrument_key("HKSE", "0023"), instrument_key("HKSE", "0024"),
                                      instrument_key("NASDAQ", "Q00025")}) {
        // Added before Make, so the centre finds the instruments already in the list when it is
        // built.
        CInstrumentListCenter::GetInstance()->AddOneOptional(key);
        m_watched << key;
    }
    CQuoteCenter& centre = Make();
    ASSERT_EQ(centre.MainTab()->CurrentId(), 0);
    ASSERT_TRUE(WaitPriced(0));
    // The total is read from the list instead of being written as 5, so the tab is compared with
    // what the list really holds.
    const int all = CInstrumentListCenter::GetInstance()->GetInstrumentListSize(Market::OPTIONAL_ALL);
    const QImage picture = Take("quotecenter_watchlist");

    for (const char* tab : {"自选", "精选", "美股", "港股", "沪深港通", "恒指合约"})
        EXPECT_TRUE(KestTest::ShowsText(centre.MainTab(), QString::fromUtf8(tab))) << tab;
    EXPECT_TRUE(KestTest::ShowsText(centre.SubTab(0), QStringLiteral("全部(%1)").arg(all)));
    // Two of the five keys are HKSE ones and none is a future, hence 2 here and 0 below.
    EXPECT_TRUE(KestTest::ShowsText(centre.SubTab(0), QStringLiteral("港股(2)")));
    EXPECT_TRUE(KestTest::ShowsText(centre.SubTab(0), QStringLiteral("期货(0)")));
    EXPECT_TRUE(KestTest::ShowsText(&centre, QStringLiteral("名Q00021")));
    EXPECT_FALSE(centre.Notice()->Bar()->isVisible());
    // The tab bars over the page, the page below them across the width.
    const CMarketList* list = centre.Pages().value(0).lists.front();
    EXPECT_TRUE(KestTest::IsShownWithin(centre.MainTab(), &centre, centre.rect()));
    EXPECT_TRUE(KestTest::IsShownWithin(centre.SubTab(0), &centre, centre.rect()));
    EXPECT_TRUE(KestTest::IsShownWithin(list, &centre, centre.rect()));
    // QRect::bottom() is top + height - 1, so a bar on rows 0 to 39 above a list starting at row
    // 40 gives 39 <= 40.
    EXPECT_LE(KestTest::RectIn(centre.SubTab(0), &centre).bottom(), KestTest::RectIn(list, &centre).top());
    EXPECT_EQ(KestTest::RectIn(list, &centre).width(), centre.width());
    // The checked main tab's underline and the checked sub-tab are in the accent colour.
    EXPECT_GT(KestTest::CountColour(picture, KestTest::RectIn(Button(centre.MainTab(), 0), &centre), kCheckedTab, 8),
              20);
    // The unchecked neighbour, sub-tab 1, must hold none of the accent colour, which shows that
    // the colour marks the selection and is not part of the bar's general look.
    EXPECT_GT(KestTest::CountColour(picture, KestTest::RectIn(Button(centre.SubTab(0), 0), &centre), kCheckedTab, 8),
              100);
    EXPECT_EQ(KestTest::CountColour(picture, KestTest::RectIn(Button(centre.SubTab(0), 1), &centre), kCheckedTab, 8),
              0);
}

TEST_F(QuoteCenterScreenshots, AHotStockPageOfTitledRankingLists)
{
    // Without the handicap area the page gets 1308 px, about 327 px for each of the four lists
    // side by side.
    Make(false);
    Go(3, 13);
    ASSERT_TRUE(WaitPriced(13));
    // Taken before the layout checks, so the picture is there to look at even when one of them
    // fails.
    Take("quotecenter_hotstocks");

    const CQuoteCenter::PageRecord page = m_centre->Pages().value(13);
    ASSERT_EQ(page.lists.size(), 4u);
    const QList<QPushButton*> titles = page.page->findChildren<QPushButton*>(QStringLiteral("markettitle"));
    // The loop indexes titles and lists up to 3, so both sizes are asserted first. Title i is
    // paired with list i, which relies on findChildren returning the titles in the order of the
    // lists.
    ASSERT_EQ(titles.size(), 4);
    // Starts at -1 so that a first title at x = 0 passes; after that each title must begin further
    // right than the one before.
    int left = -1;
    for (int i = 0; i < 4; ++i) {
        const QRect title = KestTest::RectIn(titles[i], m_centre.get());
        const QRect list = KestTest::RectIn(page.lists[std::size_t(i)], m_centre.get());
        EXPECT_TRUE(KestTest::IsShownWithin(titles[i], m_centre.get(), m_centre->rect()));
        EXPECT_TRUE(KestTest::IsShownWithin(page.lists[std::size_t(i)], m_centre.get(), m_centre->rect()));
        EXPECT_GT(title.left(), left) << "side by side";
        EXPECT_EQ(title.left(), list.left());
        EXPECT_LE(title.bottom(), list.top());
        left = title.left();
    }
    for (const char* text : {"主板涨幅榜", "主板跌幅榜", "创业板涨幅榜", "创业板跌涨幅榜", "热点股票"})
        EXPECT_TRUE(KestTest::ShowsText(m_centre.get(), QString::fromUtf8(text))) << text;
}

TEST_F(QuoteCenterScreenshots, TheBasicQuoteNoticeOnTheHongKongMainBoard)
{
    // The level is set before the centre is built, so the page opens for a basic-quote user and
    // the notice is due.
    LogInLevel("1");
    Make();
    Go(3, 15);
    ASSERT_TRUE(WaitPriced(15));
    const QImage picture = Take("quotecenter_notice");

    QWidget* bar = m_centre->Notice()->Bar();
    EXPECT_TRUE(KestTest::IsShownWithin(bar, m_centre.get(), m_centre->rect()));
    EXPECT_TRUE(KestTest::ChildShownWithin(bar, QStringLiteral("notice_left"), bar->rect()));
    EXPECT_TRUE(KestTest::ChildShownWithin(bar, QStringLiteral("notice_close"), bar->rect()));
    EXPECT_TRUE(KestTest::ShowsText(bar, QStringLiteral("基本报价用户，港股列表只提供20支股票的实时行情，并需手动刷新")));
    const QRect area = KestTest::RectIn(bar, m_centre.get());
    // The notice has to sit between the sub-tab bar and the list, covering neither.
    EXPECT_LE(KestTest::RectIn(m_centre->SubTab(3), m_centre.get()).bottom(), area.top());
    EXPECT_LE(area.bottom(), KestTest::RectIn(m_centre->Pages().value(15).lists.front(), m_centre.get()).top());
    // More than half of the bar must be background, leaving the rest for text and the close
    // button: a bar of 978 x 30 px would need over 14670 such pixels.
    EXPECT_GT(KestTest::CountColour(picture, area, kNoticeBackground, 6), area.width() * area.height() / 2);
    LogInLevel("2");
}

} // namespace
