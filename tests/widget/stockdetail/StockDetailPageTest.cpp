/*
 * Drives the stock detail page, the handicap panel and the tick detail page as shown widgets,
 * mostly inside a real main window. A double click in a list, F1, Esc, the tick title or a step of
 * CStepManager changes which page fills the window's QuoteCenter, and the tests read the result
 * from there. The instrument travels through CGlobalVar, and the visibility of page areas through
 * CLayoutDispatchCenter. These are process-wide singletons, so a part hidden by one check is shown
 * again before the next.
 */
#include "CGlobalSignal.h"
#include "CHandicapTabBar.h"
#include "CConstituentStockWnd.h"
#include "CContractInfoWnd.h"
#include "CFundamentalInfoWnd.h"
#include "CHandicapWindow.h"
#include "COrderTableView.h"
#include "COrderTickWindow.h"
#include "COrderWindow.h"
#include "CGlobalVar.h"
#include "CInstrumentListCenter.h"
#include "CLayoutDispatchCenter.h"
#include "CMainWindow.h"
#include "CMarketList.h"
#include "CMarketListModel.h"
#include "CStepManager.h"
#include "CStockDetailWindow.h"
#include "CTickDetailDataHandler.h"
#include "CTickDetailTableView.h"
#include "CTickDetailWindow.h"
#include "FrozenTabView.h"
#include "MarketBarItemButton.h"
#include "SideBarWorld.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>

#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

using QuoteListTest::SideBarWorld;
using namespace StockDetailWindow;

// Adds no state to SideBarWorld; the subclass gives these tests a suite name of their own.
class StockDetailPage : public SideBarWorld
{
};

// The page already exists, hidden, once the main window is built. The double click only brings it
// into the centre, so the later checks keep using the same pointer.
TEST_F(StockDetailPage, ADoubleClickInAListShowsThePageWithItsSideBarOnTheRow)
{
    // The instrument must be on the watch list before the list asks for its rows, since the double
    // click needs row 0.
    Watch("HKSE", "%1", 700, 1);
    CMainWindow window(nullptr, CMainWindow::Tray::Unavailable);
    window.show();
    // The isVisible checks below hold only while the window itself is shown, so the test stops
    // here if it never appears.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* page = window.findChild<CStockDetailWindow*>();
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->isVisible());

    CMarketList list(Market::OPTIONAL_ALL);
    list.resize(800, 300);
    list.show();
    list.RequestList();
    ASSERT_TRUE(WaitRows(list, 1));
    // Emitting the table's signal directly avoids depending on where the row is painted.
    emit list.Table()->doubleClicked(list.Model()->index(0, 3));

    EXPECT_EQ(window.GetCustomWidget(QuoteCenter), page);
    ASSERT_TRUE(page->isVisible());
    QWidget* navi = page->getWidget(StockNaviLeft);
    EXPECT_EQ(navi->objectName(), "stockNaviLeft");
    EXPECT_EQ(navi->width(), CStockDetailWindow::kSideBarWidth);
    EXPECT_EQ(navi->mapTo(page, QPoint(0, 0)), QPoint(0, 0));
    EXPECT_TRUE(page->SideBar()->isVisible());
    EXPECT_EQ(page->getWidget(NewsRightBottom)->objectName(), "newsRightBottom");
    // The page opened on the watch list's row of the instrument.
    const instrument_key key("HKSE", "0700");
    // The side bar's rows arrive later than the page, so first() may be called only after this
    // wait has found the row.
    ASSERT_TRUE(WaitFor([&] { return page->SideBar()->rowsOf(key).size() == 1; }));
    CGlobalVar::GetInstance()->SetInstrument(key);
    EXPECT_TRUE(page->SideBar()->rowsOf(key).first()->isChecked());
    EXPECT_EQ(page->SideBar()->currentIndex(), 0);

    // The dispatcher hides and shows the side bar and the information area.
    CLayoutDispatchCenter* dispatch = CLayoutDispatchCenter::GetInstance();
    // Measured while the side bar is still visible; the chart must later gain exactly the side
    // bar's width.
    const int chartWidth = page->getWidget(StockChart)->width();
    dispatch->SetWidgetState(EWidgetType_StockNaviLeft, EVisibleState_Hide);
    EXPECT_FALSE(navi->isVisible());
    // Hiding a widget only posts a layout request; the chart has its new width once that event has
    // been handled.
    QApplication::processEvents();
    EXPECT_EQ(page->getWidget(StockChart)->width(), chartWidth + CStockDetailWindow::kSideBarWidth);
    dispatch->SetWidgetState(EWidgetType_StockNaviLeft, EVisibleState_Show);
    EXPECT_TRUE(navi->isVisible());
    dispatch->SetWidgetState(EWidgetType_NewsBoard, EVisibleState_Hide);
    EXPECT_FALSE(page->getWidget(NewsRightBottom)->isVisible());
    dispatch->SetWidgetState(EWidgetType_NewsBoard, EVisibleState_Show);
    EXPECT_TRUE(page->getWidget(NewsRightBottom)->isVisible());

    // The quote lists' step takes the page away; its height signal still applies.
    CStepManager::GetInstance()->GoStep(PageConf{0, 10, 2, 2, 3, 0});
    EXPECT_FALSE(page->isVisible());
    // No events are processed before the height is read, so the hidden page must take the 180
    // while the signal is being emitted.
    emit CGlobalSignal::GetInstance()->Signal_ResizeFastTrade(180);
    EXPECT_EQ(page->getWidget(NewsRightBottom)->height(), 180);
}

// Walks through instrument types and quote levels and checks which content, tabs and fundamentals
// the panel chooses.
TEST_F(StockDetailPage, TheHandicapFollowsTheInstrumentTypeAndTheUsersLevel)
{
    struct Case
    {
        int type;
        const char* level;
        // Holds the indexes of the tabs that must be visible among the five; the others must be
        // hidden.
        QList<int> tabs; // empty: no tab bar
        const char* content;
        bool orderTick;
    };
    // The two Hong Kong rows differ in the level alone: "1" gives CLevelOneWnd, "2" gives
    // COrderTickWindow.
    const Case cases[] = {
        {INSTRUMENT_US, "2", {0, 1, 2, 3}, "COrderTickWindow", true},
        {INSTRUMENT_HK, "1", {0, 1, 2, 3}, "CLevelOneWnd", false},
        {INSTRUMENT_HK, "2", {0, 1, 2, 3}, "COrderTickWindow", true},
        {INSTRUMENT_FUTURES, "2", {0, 4}, "COrderTickWindow", true},
        {INSTRUMENT_SHA, "2", {}, "COrderTickWindow", true},
        {INSTRUMENT_SECTOR, "2", {}, "CConstituentStockWnd", false},
        {INSTRUMENT_OTHER, "2", {}, "CLevelOneWnd", false},
    };
    for (const Case& c : cases) {
        // The level is set before the panel is built, and a new panel per row keeps content and
        // tabs of the row before out of the result.
        LogInLevel(c.level);
        CHandicapWindow panel;
        panel.resize(330, 700);
        panel.show();
        panel.SltUpdateInstrumentType(c.type);
        const std::string label = std::to_string(c.type) + " level " + c.level;
        EXPECT_EQ(panel.IsShowOrderTick(), c.orderTick) << label;
        ASSERT_NE(panel.GetCustomWidget(HandicapLayout_Content), nullptr);
        EXPECT_EQ(panel.GetCustomWidget(HandicapLayout_Content)->objectName(), c.content) << label;
        // Only the chosen content shows; the others wait hidden, never over the panel.
        for (QWidget* content : {static_cast<QWidget*>(panel.ConstituentWindow()),
                                 static_cast<QWidget*>(panel.ContractWindow())})
            EXPECT_EQ(content->isVisible(), content == panel.GetCustomWidget(HandicapLayout_Content))
                << label << " " << content->objectName().toStdString();
        EXPECT_EQ(panel.getWidget(HandicapLayout_TabBar)->isVisible(), !c.tabs.isEmpty()) << label;
        // The fundamentals follow the type: half the rows, rounded up, on the left.
        const int rows = CFundamentalInfoWnd::RowsOf(c.type).size();
        // With seven rows the left column must hold (7 + 1) / 2 = 4 names, with six it holds 3.
        auto* left = panel.FundamentalWindow()->findChild<QVBoxLayout*>(QStringLiteral("LNameLayout"));
        EXPECT_EQ(left->count(), (rows + 1) / 2) << label;
        EXPECT_EQ(panel.GetCustomWidget(HandicapLayout_Fundamental), panel.FundamentalWindow()) << label;
        // isVisibleTo looks at the tab's own state below the bar; rows without a tab bar skip the
        // loop.
        for (int tab = 0; !c.tabs.isEmpty() && tab < 5; ++tab)
            EXPECT_EQ(panel.TabBar()->Tab(tab)->isVisibleTo(panel.TabBar()), c.tabs.contains(tab)) << label << " tab " << tab;
        // Holds for the futures row alone. Tab 4 swaps the contract window in, and tab 0 must
        // bring back the content chosen for the type.
        if (c.tabs.contains(4)) {
            panel.TabBar()->Tab(4)->click();
            EXPECT_EQ(panel.GetCustomWidget(HandicapLayout_Content)->objectName(), "CContractInfoWnd");
            panel.TabBar()->Tab(0)->click();
            EXPECT_EQ(panel.GetCustomWidget(HandicapLayout_Content)->objectName(), c.content);
        }
    }
}

TEST_F(StockDetailPage, FOneOpensTheTickDetailWhereTheHandicapShowsTicks)
{
    LogInLevel("2");
    CMainWindow window(nullptr, CMainWindow::Tray::Unavailable);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* panel = window.findChild<CHandicapWindow*>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(window.GetCustomWidget(HandicapRight), panel);
    // Selected after the window exists, so the panel has to learn the type from the change itself.
    CGlobalVar::GetInstance()->SetInstrument(instrument_key("HKSE", "0700"));
    EXPECT_EQ(panel->InstrumentType(), INSTRUMENT_HK);
    EXPECT_EQ(panel->OrderTickWindow()->OrderWindow()->SellTable()->Rows().size(), 10);
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    // sendEvent delivers at once and leaves ownership with the caller, which is why the event may
    // live on the stack and the page can be checked on the next line.
    QApplication::sendEvent(&window, &f1);
    EXPECT_EQ(window.GetCustomWidget(QuoteCenter)->objectName(), "TickDetailPage");
    EXPECT_EQ(CStepManager::GetInstance()->GetCurStep().pageType, 2);
    // The page is active, its tables fill the centre area's height, the handicap is hidden.
    auto* page = qobject_cast<CTickDetailWindow*>(window.GetCustomWidget(QuoteCenter));
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->Handler()->IsActive());
    EXPECT_TRUE(window.IsWidgetHidden(HandicapRight));
    // Reads the heights anew at each call. With a centre of 600 and a header of 26, (600 - 56) /
    // 20 cuts down to 27 rows.
    const auto fitted = [&] {
        const int h = page->Table(1)->horizontalHeader()->height();
        return page->Table(1)->Capacity() == (window.findChild<QWidget*>("QuoteCenter")->height() - (h + 30)) / 20;
    };
    EXPECT_TRUE(fitted());
    EXPECT_GT(page->Table(1)->Capacity(), 10);
    // A maximised window would not take the smaller size reliably, so the normal state comes
    // first.
    window.showNormal();
    window.resize(1000, 500);
    QApplication::processEvents();
    EXPECT_TRUE(fitted()) << "a resize fits the tables anew";
    // Esc goes back to the quote lists; the page is inactive and the handicap back.
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Sent to the page and not to the window, so it is the page's handling of Esc that leads back.
    QApplication::sendEvent(page, &esc);
    EXPECT_EQ(window.GetCustomWidget(QuoteCenter)->objectName(), "QuoteListPage");
    EXPECT_FALSE(page->Handler()->IsActive());
    EXPECT_FALSE(window.IsWidgetHidden(HandicapRight));

    // The tick title does the same from the panel.
    CStepManager::GetInstance()->GoStep(PageConf{0, 10, 2, 2, 3, 0});
    panel->OrderTickWindow()->findChild<QPushButton*>("tickTitleBtn")->click();
    EXPECT_EQ(window.GetCustomWidget(QuoteCenter)->objectName(), "TickDetailPage");
}

} // namespace
