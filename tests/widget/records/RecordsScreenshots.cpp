// Pictures of today's orders (standard and ST), today's deals, the cancel confirmation and
// the history pages with their calendar,
// under the default skin, filled through the real senders.
#include "CStyleConfig.h"
#include "EmptyPrompt.h"
#include "HistoryDealView.h"
#include "HistoryEntrustView.h"
#include "PictureCheck.h"
#include "RecordsTestSupport.h"
#include "Screenshot.h"
#include "TodayDealView.h"
#include "TodayEntrustView.h"
#include "TradeOrderPopupWnd.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <type_traits>

namespace {

using namespace RecordsTest;
using KestTest::CountColour;

// Runs real record views against canned back-end replies and checks them twice: by the texts their
// widgets show and by pixel colours in the saved pictures. Shown() fills the views of today's
// records and HistoryShown() the history pages; both have the reply in place before the view asks
// for it. CellIn() then turns a model row and column into the area of the picture to count colours
// in. The trade step and the application's style sheet outlive a test, so the fixture puts the
// step back and its skin member clears the sheet.
class RecordsScreenshots : public ::testing::Test
{
protected:
    void TearDown() override { CTradeStep::GetInstance()->SetCurStep(SubMenu_Trade); }

    // Ask is a pointer to the view's request method; LoadThrough() calls it and waits for
    // SigDataRows, so the rows are in the view on return. The wait is only an EXPECT, since a
    // function returning a value cannot use ASSERT.
    template <class View, class Ask>
    std::unique_ptr<View> Shown(int kind, Ask ask)
    {
        // Deals and orders come from the same today path of the account kind; only the served
        // records differ, deals being the same orders with executed price and quantity filled in.
        const bool deals = std::is_same_v<View, TodayDealView>;
        StartAccount(kind);
        TradeBackEnd::Get().ServeJson(PathsOf(kind).todayOrders, {{"list", deals ? DealsOf(kind) : OrdersOf(kind)}});
        auto view = std::make_unique<View>();
        view->resize(kind == 3 ? 1160 : 940, 250);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        EXPECT_TRUE(LoadThrough(*view, ask));
        QApplication::processEvents();
        return view;
    }

    static QImage Save(QWidget* widget, const char* name) { return RecordsTest::SavePicture(widget, name); }

    // The cell's rectangle in the view's picture.
    static QRect CellIn(const CBaseRecordView& view, int row, int column)
    {
        // visualRect() answers in viewport coordinates, while the picture is grabbed from the
        // whole view, so the corner is mapped up to the view to allow for the header and whatever
        // lies above the table.
        const QRect cell = view.Table()->visualRect(view.Model()->index(row, column));
        return QRect(view.Table()->viewport()->mapTo(&view, cell.topLeft()), cell.size());
    }

    // Built before the test body, so views are created under the skin, and destroyed after
    // TearDown().
    DefaultSkin skin;
};

TEST_F(RecordsScreenshots, TodayOrdersStandard)
{
    const auto view = Shown<TodayEntrustView>(0, &TodayEntrustView::reqTodayAll);
    // Row 2 is selected so that rows 0 and 1 keep their plain background for the button colour
    // counts below.
    view->Table()->selectRow(2);
    const QImage picture = Save(view.get(), "records_today_orders");
    EXPECT_TRUE(KestTest::ShowsText(view.get(), QStringLiteral("委托价格")));
    EXPECT_TRUE(KestTest::ShowsText(view.get(), QStringLiteral("腾讯控股")));
    EXPECT_FALSE(view->Prompt()->isVisible());
    const QColor normal("#5C94EC");
    const QColor disabled("#4A4F5A");
    // The cancellable order's recall button, the filled order's disabled one.
    EXPECT_GT(CountColour(picture, CellIn(*view, 0, 8), normal, 10), 10);
    EXPECT_GT(CountColour(picture, CellIn(*view, 1, 8), disabled, 10), 10);
    EXPECT_EQ(CountColour(picture, CellIn(*view, 1, 8), normal, 10), 0);
    // Sampled two pixels inside the corner, to meet the row's background rather than its text.
    EXPECT_TRUE(KestTest::HasColourAt(picture, CellIn(*view, 2, 3).topLeft() + QPoint(2, 2),
                                      CStyleConfig::GetInstance()->TableRowSelected()));
}

TEST_F(RecordsScreenshots, TodayOrdersSt)
{
    const auto view = Shown<TodayEntrustView>(3, &TodayEntrustView::reqTodayAll);
    const QImage picture = Save(view.get(), "records_today_orders_st");
    EXPECT_TRUE(KestTest::ShowsText(view.get(), QStringLiteral("订单类型")));
    EXPECT_EQ(view->Table()->rowHeight(1), 40);
    const CStyleConfig* style = CStyleConfig::GetInstance();
    // The pair's connector in the badge column of both legs, the trigger under the stop price.
    EXPECT_GT(CountColour(picture, CellIn(*view, 0, 0), style->AssociatedOrderLine()), 3);
    // S-1 and S-2 name each other in related_orders; S-3 in row 2 names none, so it must have no
    // connector pixel at all.
    EXPECT_GT(CountColour(picture, CellIn(*view, 1, 0), style->AssociatedOrderLine()), 3);
    EXPECT_EQ(CountColour(picture, CellIn(*view, 2, 0), style->AssociatedOrderLine()), 0);
    // Row 1 is S-2 with loss_price 361; row 0 is S-1 with an empty one, so the same colour must be
    // absent there.
    EXPECT_GT(CountColour(picture, CellIn(*view, 1, 5), style->LossPriceFontColor(), 40), 0);
    EXPECT_EQ(CountColour(picture, CellIn(*view, 0, 5), style->LossPriceFontColor(), 40), 0);
}

TEST_F(RecordsScreenshots, TodayDealsAndEmpty)
{
    const auto view = Shown<TodayDealView>(3, &TodayDealView::reqTodayDeal);
    Save(view.get(), "records_today_deals_st");
    EXPECT_TRUE(KestTest::ShowsText(view.get(), QStringLiteral("成交均价")));
    EXPECT_TRUE(KestTest::ShowsText(view.get(), QStringLiteral("黄金2404")));
    EXPECT_TRUE(KestTest::ShowsText(view.get(), QStringLiteral("已成交")));

    // Hands the empty list straight to the slot, without a back-end reply, on a view that already
    // holds rows: this covers the change from filled to empty.
    view->slotGetDatas({});
    const QImage empty = Save(view.get(), "records_today_deals_empty");
    // The prompt on the lists' dark background, not the window's default grey.
    EXPECT_TRUE(KestTest::HasColourAt(empty, QPoint(5, empty.height() - 5), QColor("#1D2228")));
    EXPECT_TRUE(KestTest::ShowsText(view.get(), QStringLiteral("暂无成交")));
    EXPECT_TRUE(view->Prompt()->isVisible());
}

TEST_F(RecordsScreenshots, CancelConfirmation)
{
    const auto view = Shown<TodayEntrustView>(3, &TodayEntrustView::reqTodayAll);
    TradeOrderPopupWnd popup(4);
    // The displayed row and its record must be taken at the same index; 1 is S-2, the stop-loss
    // leg of the pair.
    view->FillCancelConfirm(popup, view->Rows().at(1), view->Records().at(1));
    popup.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&popup));
    Save(&popup, "records_cancel_popup");
    // The prices cover both legs: 361 is the loss_price of S-2 and 420.5 the price of the linked
    // S-1, each expected with three decimals.
    for (const char* text : {"撤单提醒", "确定撤单", "止损限价盘", "420.500", "361.000", "差价合约"})
        EXPECT_TRUE(KestTest::ShowsText(&popup, QString::fromUtf8(text))) << text;
    popup.close();
}

// The page sends its request on its first show, with today fixed at 2024-05-29 by the helper's
// default clock, so the expected dates do not depend on the day of the run.
template <class View>
std::unique_ptr<View> HistoryShown(int kind, const QJsonArray& records)
{
    return ShownHistoryPage<View>(kind, records, QSize(kind == 3 ? 1000 : 940, 320));
}

TEST_F(RecordsScreenshots, HistoryOrdersAndEmptyDeals)
{
    const auto orders = HistoryShown<HistoryEntrustView>(3, OrdersOf(3));
    const QImage picture = Save(orders.get(), "records_history_orders_st");
    // 2024-05-29 is the fixed today and 2024-05-22 lies seven days before it: the range the page
    // starts with.
    for (const char* text : {"历史委托", "查询", "2024-05-22", "2024-05-29", "委托时间", "恒指2403"})
        EXPECT_TRUE(KestTest::ShowsText(orders.get(), QString::fromUtf8(text))) << text;
    EXPECT_FALSE(orders->Prompt()->isVisible());
    EXPECT_EQ(orders->Model()->rowCount(), OrdersOf(3).size());
    // The title bar above the table, the date buttons in it.
    auto* title = orders->findChild<QWidget*>(QStringLiteral("titleWidget"));
    // Both positions are mapped to the page first, because y() alone is relative to each widget's
    // own parent.
    EXPECT_LT(title->mapTo(orders.get(), QPoint()).y(), orders->Table()->mapTo(orders.get(), QPoint()).y());
    EXPECT_TRUE(title->isAncestorOf(orders->FromButton()));
    EXPECT_LT(orders->FromButton()->x(), orders->ToButton()->x());
    EXPECT_LT(orders->ToButton()->x(), orders->QueryButton()->x());
    EXPECT_TRUE(KestTest::HasColourAt(picture, title->geometry().topLeft() + QPoint(3, 3), QColor("#14161D")));

    // Even an empty reply has to emit SigDataRows, as the helper waits for that signal.
    const auto deals = HistoryShown<HistoryDealView>(0, {});
    const QImage empty = Save(deals.get(), "records_history_deals_empty");
    EXPECT_TRUE(deals->Prompt()->isVisible());
    EXPECT_TRUE(KestTest::ShowsText(deals.get(), QStringLiteral("暂无成交记录")));
    EXPECT_TRUE(KestTest::ShowsText(deals.get(), QStringLiteral("历史成交")));
    EXPECT_TRUE(KestTest::HasColourAt(empty, QPoint(5, empty.height() - 5), QColor("#1D2228")));
}

TEST_F(RecordsScreenshots, HistoryCalendarOpen)
{
    const auto view = HistoryShown<HistoryDealView>(0, DealsOf(0));
    QImage picture;
    // Queued before the click because the open menu holds up mouseClick(); the timer fires in the
    // menu's event loop, the only time the menu can be pictured open.
    QTimer::singleShot(0, view.get(), [&] {
        QMenu* menu = view->DateMenu();
        QApplication::processEvents();
        // The page with the open menu drawn where it stands below its button.
        picture = view->grab().toImage();
        // The menu is a window of its own and missing from the page's grab, so its picture is
        // painted in at its global position mapped to the page.
        QPainter on(&picture);
        on.drawImage(view->mapFromGlobal(menu->pos()), menu->grab().toImage());
        on.end();
        EXPECT_TRUE(KestTest::ShowsText(menu, QStringLiteral("2024年5月")));
        EXPECT_TRUE(KestTest::ShowsText(menu, QStringLiteral("今天：2024-05-29")));
        EXPECT_TRUE(KestTest::ShowsText(menu, QStringLiteral("周六")));
        EXPECT_EQ(view->Calendar()->date(), QDate(2024, 5, 29));
        EXPECT_EQ(view->Calendar()->size(), QSize(306, 241));
        // Closes the menu so that the click below can return.
        menu->hide();
    });
    QTest::mouseClick(view->ToButton(), Qt::LeftButton);
    // Still null if the timer's lambda never ran, that is, if the click opened no menu.
    ASSERT_FALSE(picture.isNull());
    EXPECT_FALSE(KestTest::SaveScreenshot(picture, QStringLiteral("widget"), QStringLiteral("records_history_calendar"))
                     .isEmpty());
    EXPECT_TRUE(KestTest::IsNotBlank(picture));
    // The selected day (29) in the calendar's blue.
    CalendarWidget* calendar = view->Calendar();
    const QModelIndex selected = calendar->dayTable()->currentIndex();
    EXPECT_EQ(selected.data().toString(), QStringLiteral("29"));
    const QRect cell = calendar->dayTable()->visualRect(selected);
    // Goes from the table's viewport to the menu, then by the menu's position to the page, the
    // same offset the menu was painted at.
    const QPoint inMenu = calendar->dayTable()->viewport()->mapTo(view->DateMenu(), cell.topLeft());
    const QRect inPicture(view->mapFromGlobal(view->DateMenu()->pos()) + inMenu, cell.size());
    // A third of the cell is enough, leaving room for the number and margins: a 42 by 30 cell
    // needs more than 420 matching pixels.
    EXPECT_GT(KestTest::CountColour(picture, inPicture, QColor("#3D8BFF"), 20), cell.width() * cell.height() / 3);
}

} // namespace
