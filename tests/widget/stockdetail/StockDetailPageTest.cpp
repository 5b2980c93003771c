#include "CGlobalSignal.h"
#include "CGlobalVar.h"
#include "CInstrumentListCenter.h"
#include "CLayoutDispatchCenter.h"
#include "CMainWindow.h"
#include "CMarketList.h"
#include "CMarketListModel.h"
#include "CStepManager.h"
#include "CStockDetailWindow.h"
#include "FrozenTabView.h"
#include "MarketBarItemButton.h"
#include "SideBarWorld.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

using QuoteListTest::SideBarWorld;
using namespace StockDetailWindow;

class StockDetailPage : public SideBarWorld
{
};

TEST_F(StockDetailPage, ADoubleClickInAListShowsThePageWithItsSideBarOnTheRow)
{
    Watch("HKSE", "%1", 700, 1);
    CMainWindow window(nullptr, CMainWindow::Tray::Unavailable);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* page = window.findChild<CStockDetailWindow*>();
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->isVisible());

    CMarketList list(Market::OPTIONAL_ALL);
    list.resize(800, 300);
    list.show();
    list.RequestList();
    ASSERT_TRUE(WaitRows(list, 1));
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
    ASSERT_TRUE(WaitFor([&] { return page->SideBar()->rowsOf(key).size() == 1; }));
    CGlobalVar::GetInstance()->SetInstrument(key);
    EXPECT_TRUE(page->SideBar()->rowsOf(key).first()->isChecked());
    EXPECT_EQ(page->SideBar()->currentIndex(), 0);

    // The dispatcher hides and shows the side bar and the information area.
    CLayoutDispatchCenter* dispatch = CLayoutDispatchCenter::GetInstance();
    const int chartWidth = page->getWidget(StockChart)->width();
    dispatch->SetWidgetState(EWidgetType_StockNaviLeft, EVisibleState_Hide);
    EXPECT_FALSE(navi->isVisible());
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
    emit CGlobalSignal::GetInstance()->Signal_ResizeFastTrade(180);
    EXPECT_EQ(page->getWidget(NewsRightBottom)->height(), 180);
}

} // namespace
