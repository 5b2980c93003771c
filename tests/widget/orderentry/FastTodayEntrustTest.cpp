#include "CBaseDataManage.h"
#include "CGlobalSignal.h"
#include "CGlobalVar.h"
#include "EmptyPrompt.h"
#include "FastTodayEntrustDelegates.h"
#include "FastTodayEntrustModes.h"
#include "FastTodayEntrustWidget.h"
#include "FrameTestSupport.h"
#include "KestConfig.h"
#include "ModalAnswerer.h"
#include "OrderConfirmationSupport.h"
#include "OrderDetailsWnd.h"
#include "RecordsTestSupport.h"
#include "TradeOrderPopupWnd.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace RecordsTest;
using OrderConfirmationTest::ButtonText;
using OrderConfirmationTest::FilledRows;
using OrderConfirmationTest::VisibleRows;

// An order on a market without a trade group: the data manager gives it no row.
QJsonObject Ungrouped(const char* number)
{
    return Order(number, "XLON", "VOD", QStringLiteral("沃达丰"), "72.100", "500", "1");
}

// The kind's orders behind an order the list cannot show, so that a list pairing rows
// and records by position alone would act on the wrong order.
QJsonArray OrdersWithUngrouped(int kind)
{
    QJsonArray orders = OrdersOf(kind);
    orders.prepend(Ungrouped(kind == 3 ? "S-0" : "D0"));
    return orders;
}

class FastTodayOrders : public ::testing::Test
{
protected:
    void TearDown() override
    {
        WidgetTest::TakeAnalyticsEvents();
        CTradeStep::GetInstance()->SetCurStep(SubMenu_Trade);
    }

    // The list of the account kind filled with the kind's orders through its sender.
    static std::unique_ptr<FastTodayEntrustWidget> Loaded(int kind, const QJsonArray& orders)
    {
        StartAccount(kind);
        TradeBackEnd::Get().ServeJson(PathsOf(kind).todayOrders, {{"list", orders}});
        auto list = std::make_unique<FastTodayEntrustWidget>();
        QSignalSpy rows(CBaseDataManage::GetInstance(), &CBaseDataManage::sigFastTodayAll);
        list->reqTodayAll();
        EXPECT_TRUE(rows.wait(30000));
        WidgetTest::TakeAnalyticsEvents();
        return list;
    }

    static QStringList Events() { return WidgetTest::TakeEventTexts({"price_type", "contract"}); }
};

TEST_F(FastTodayOrders, ModelAndPainterPerAccountKind)
{
    const struct
    {
        int kind;
        const char* model;
        const char* painter;
    } cases[] = {
        {0, "FastTodayEntrustModeWorld", "FastModeWolrddelegateData"},
        {1, "FastTodayEntrustModeWorld", "FastModeWolrddelegateData"},
        {2, "FastTodayEntrustModeWorld", "FastModeWolrddelegateData"},
        {3, "FastTodayEntrustModeST", "FastModeSTdelegateData"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        StartAccount(c.kind);
        FastTodayEntrustWidget list;
        EXPECT_STREQ(list.Model()->metaObject()->className(), c.model);
        EXPECT_STREQ(list.Painter()->metaObject()->className(), c.painter);
        EXPECT_EQ(list.Headers(), (QStringList{"", "名称/代码", "委托价/成交均价", "委托量/成交量", "方向/状态", "操作",
                                               "", ""}));
        EXPECT_EQ(list.Table()->columnWidth(0), 33);
        EXPECT_EQ(list.Table()->columnWidth(5), 45);
    }
}

// Alignment of cells and headers: the ST model aligns column 6 left in both, the other
// kinds' model centres its header.
TEST_F(FastTodayOrders, ModelsAlignAndBlankTheirCells)
{
    FastTodayEntrustModeST st;
    FastTodayEntrustModeWorld world;
    const QStringList headers = {"", "名称/代码", "a", "b", "c", "操作", "", ""};
    const QStringList row = {"HKEX,2,", "腾讯控股,00700", "350.2,,", "", "买入,已报", "1", "", "x"};
    for (CBaseTradeMode* model : {static_cast<CBaseTradeMode*>(&st), static_cast<CBaseTradeMode*>(&world)}) {
        model->SetHeaders(headers);
        model->SetRowData({row});
    }
    const int right = Qt::AlignRight | Qt::AlignVCenter;
    const int left = Qt::AlignLeft | Qt::AlignVCenter;
    const int centre = Qt::AlignHCenter | Qt::AlignVCenter;
    const int cells[] = {centre, centre, right, right, right, right, left, centre};
    const int worldHeaders[] = {centre, centre, right, right, right, right, centre, centre};
    for (int column = 0; column < 8; ++column) {
        SCOPED_TRACE(column);
        for (CBaseTradeMode* model : {static_cast<CBaseTradeMode*>(&st), static_cast<CBaseTradeMode*>(&world)})
            EXPECT_EQ(model->index(0, column).data(Qt::TextAlignmentRole).toInt(), cells[column]);
        EXPECT_EQ(st.headerData(column, Qt::Horizontal, Qt::TextAlignmentRole).toInt(), cells[column]);
        EXPECT_EQ(world.headerData(column, Qt::Vertical, Qt::TextAlignmentRole).toInt(), worldHeaders[column]);
    }
    EXPECT_EQ(world.index(0, 3).data().toString(), QString());
    EXPECT_EQ(world.index(0, 7).data().toString(), QString()); // the last column stays blank
    EXPECT_EQ(world.headerData(1, Qt::Horizontal).toString(), QStringLiteral("名称/代码"));
    EXPECT_FALSE(world.headerData(1, Qt::Horizontal, Qt::ToolTipRole).isValid());
}

// What a load shows: rows 40 pixels high, the count on the tab, the prompt only without
// rows. The IB sender builds the fast list as the others do, so its waiting orders show.
TEST_F(FastTodayOrders, LoadShowsRowsOrThePromptAndCountsThem)
{
    for (int kind : {0, 3}) {
        SCOPED_TRACE(kind);
        QSignalSpy total(CGlobalSignal::GetInstance(), &CGlobalSignal::Signal_ListTotal);
        std::unique_ptr<FastTodayEntrustWidget> list = Loaded(kind, OrdersWithUngrouped(kind));
        list->resize(600, 300);
        list->show();
        ASSERT_EQ(list->Rows().size(), OrdersOf(kind).size()); // the ungrouped order gives no row
        ASSERT_EQ(total.size(), 1);
        EXPECT_EQ(total[0][0].value<EFastTradeSwitchTab>(), FastTradeTab_TodayEntrust);
        EXPECT_EQ(total[0][1].toInt(), OrdersOf(kind).size());
        for (int row = 0; row < list->Rows().size(); ++row)
            EXPECT_EQ(list->Table()->rowHeight(row), 40);
        EXPECT_FALSE(list->Prompt()->isVisible());
        EXPECT_EQ(list->Table()->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);

        list->slotGetDatas({}, {});
        EXPECT_TRUE(list->Prompt()->isVisible());
        EXPECT_EQ(list->Table()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        EXPECT_EQ(total.last()[1].toInt(), 0);
    }

    StartAccount(2);
    TradeBackEnd::Get().ServeJson(PathsOf(2).todayOrders, {{"list", OrdersOf(2)}});
    FastTodayEntrustWidget ib;
    QSignalSpy rows(CBaseDataManage::GetInstance(), &CBaseDataManage::sigTodayAll);
    QSignalSpy fast(CBaseDataManage::GetInstance(), &CBaseDataManage::sigFastTodayAll);
    ib.reqTodayAll();
    ASSERT_TRUE(rows.wait(30000));
    ASSERT_TRUE(fast.size() == 1 || fast.wait(5000));
    EXPECT_EQ(ib.Rows().size(), OrdersOf(2).size());
    ib.show();
    EXPECT_FALSE(ib.Prompt()->isVisible());
}

// Showing the list refreshes the trade page shown, and the trade hub's refresh of the
// trade details asks the back end again.
TEST_F(FastTodayOrders, ShowingAndTradeDetailRefreshReload)
{
    StartAccount(0);
    TradeBackEnd::Get().ServeJson(PathsOf(0).todayOrders, {{"list", OrdersOf(0)}});
    FastTodayEntrustWidget list;
    const QByteArray path = PathsOf(0).todayOrders;
    const int before = TradeBackEnd::Get().At(path).size();
    QSignalSpy refresh(CTradeStep::GetInstance(), &CTradeStep::Signal_Trade_Detail_Refresh);
    list.show();
    EXPECT_EQ(refresh.size(), 1);
    EXPECT_TRUE(TradeBackEnd::Get().WaitFor(path, before + 1));
    emit CTradeStep::GetInstance()->Signal_Trade_Detail_Refresh();
    EXPECT_TRUE(TradeBackEnd::Get().WaitFor(path, before + 2));
}

// Clicks on real rows, the replies holding an order the list cannot show before the
// others: the cancel goes out with the number of the order clicked, a linked ST pair as
// one key, and the details show that order.
TEST_F(FastTodayOrders, ClicksActOnTheOrderOfTheRowClicked)
{
    struct Case
    {
        const char* label;
        int kind;
        int row;
        int column;
        bool doubleClick;
        QString key;   // the cancel's order key; empty: no cancel
        QString event; // the cancel event
        QString title; // the details' title; empty: no details
    };
    const std::vector<Case> cases = {
        {"standard: the operation cell", 0, 0, 5, false, "D1", "trade_cancel:限价单:00700", ""},
        {"standard: a double-click on the name", 0, 2, 1, true, "D3", "trade_cancel:市价单:00005", ""},
        {"filled order: the operation cell", 0, 1, 5, false, "", "", ""},
        {"filled order: a double-click", 0, 1, 3, true, "", "", ""},
        {"another column, one click", 0, 0, 2, false, "", "", ""},
        {"details of a filled order", 0, 1, 6, false, "", "", "苹果(AAPL)"},
        {"details of a waiting order", 0, 2, 6, false, "", "", "汇丰控股(00005)"},
        {"ST stop-loss leg of a pair", 3, 1, 5, false, "S-2,S-1", "trade_cancel:止损限价盘:00700", ""},
        {"ST take-profit leg, double-click", 3, 0, 4, true, "S-1,S-2", "trade_cancel:限价盘:00700", ""},
        {"ST futures", 3, 2, 5, false, "S-3", "trade_cancel:限价盘:HSI2403", ""},
        {"ST details", 3, 3, 6, false, "", "", "黄金2404(GC2404)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::unique_ptr<FastTodayEntrustWidget> list = Loaded(c.kind, OrdersWithUngrouped(c.kind));
        list->resize(700, 300);
        list->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list.get()));
        TradeBackEnd::Get().server.clearRequests();

        QStringList popupRows;
        QString detailsTitle;
        WidgetTest::ModalAnswerer answerer([&](QWidget* dialog) {
            if (auto* popup = qobject_cast<TradeOrderPopupWnd*>(dialog)) {
                popupRows = VisibleRows(popup);
                if (QPushButton* confirm = ButtonText(popup, "确定撤单"))
                    confirm->click();
            }
            if (auto* details = qobject_cast<OrderDetailsWnd*>(dialog))
                detailsTitle = details->findChild<QLabel*>(QStringLiteral("title"))->text();
            if (dialog->isVisible())
                dialog->close();
        });
        QWidget* cells = list->Table()->viewport();
        const QPoint at = list->Table()->visualRect(list->Model()->index(c.row, c.column)).center();
        if (c.doubleClick)
            DoubleClickAt(cells, at);
        else
            QTest::mouseClick(cells, Qt::LeftButton, {}, at);

        const QByteArray cancelPath = PathsOf(c.kind).cancel;
        if (!c.key.isEmpty()) {
            ASSERT_TRUE(TradeBackEnd::Get().WaitFor(cancelPath));
            EXPECT_EQ(TradeBackEnd::Get().LastForm(cancelPath).value("order_no"), c.key);
            EXPECT_EQ(Events(), QStringList{c.event});
            EXPECT_FALSE(popupRows.isEmpty());
            continue;
        }
        if (!c.title.isEmpty()) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return !detailsTitle.isEmpty(); }, 5000));
        }
        QTest::qWait(100); // nothing more comes up
        EXPECT_EQ(detailsTitle, c.title);
        EXPECT_EQ(answerer.seen.size(), c.title.isEmpty() ? 0 : 1);
        EXPECT_TRUE(TradeBackEnd::Get().At(cancelPath).isEmpty());
        EXPECT_TRUE(Events().isEmpty());
    }
}

// The cancel confirmation and the details go with their list: a fast-trade window that goes
// while one is open (an invalid token, the page left) takes it along and sends nothing.
TEST_F(FastTodayOrders, PopupsGoWithTheirListAndSendNothing)
{
    for (int column : {FastTodayEntrustWidget::kCancelColumn, FastTodayEntrustWidget::kDetailsColumn}) {
        SCOPED_TRACE(column);
        std::unique_ptr<FastTodayEntrustWidget> list = Loaded(0, OrdersWithUngrouped(0));
        list->resize(700, 300);
        list->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list.get()));
        TradeBackEnd::Get().server.clearRequests();

        QPointer<QWidget> popup;
        QTimer goes;
        QObject::connect(&goes, &QTimer::timeout, [&] {
            if (!QApplication::activeModalWidget())
                return;
            goes.stop();
            popup = QApplication::activeModalWidget();
            list.reset();
            // A popup that outlived its list is closed, as its user would.
            QTimer::singleShot(50, [&popup] {
                if (popup)
                    popup->close();
            });
        });
        goes.start(10);
        QWidget* cells = list->Table()->viewport();
        QTest::mouseClick(cells, Qt::LeftButton, {},
                          list->Table()->visualRect(list->Model()->index(0, column)).center());

        ASSERT_TRUE(QTest::qWaitFor([&] { return !list && popup.isNull(); }, 5000));
        QTest::qWait(200); // nothing is sent once the list went
        EXPECT_TRUE(TradeBackEnd::Get().At(PathsOf(0).cancel).isEmpty());
    }
}

// Both legs of a linked pair in one confirmation, whichever leg is clicked.
TEST_F(FastTodayOrders, LinkedLegsFillOneConfirmation)
{
    std::unique_ptr<FastTodayEntrustWidget> list = Loaded(3, OrdersWithUngrouped(3));
    for (int row : {0, 1}) {
        SCOPED_TRACE(row);
        TradeOrderPopupWnd popup(4);
        ASSERT_TRUE(list->FillCancelConfirm(popup, row));
        const QString shown = FilledRows(popup).join('|');
        EXPECT_TRUE(shown.contains(QStringLiteral("420.500"))) << shown.toStdString();
        EXPECT_TRUE(shown.contains(QStringLiteral("360.250"))) << shown.toStdString();
        EXPECT_TRUE(shown.contains(QStringLiteral("361.000"))) << shown.toStdString();
        EXPECT_TRUE(shown.contains(QStringLiteral("00700"))) << shown.toStdString();
        EXPECT_TRUE(shown.contains(QStringLiteral("差价合约"))) << shown.toStdString();
    }
}

// A name with a "," in it: the cancel confirmation and the details keep name and code apart.
TEST_F(FastTodayOrders, ANameWithACommaStaysWhole)
{
    const QString name = QStringLiteral("长和,实业");
    std::unique_ptr<FastTodayEntrustWidget> list =
        Loaded(0, QJsonArray{Order("D7", "HKSE", "00001", name, "38.450", "500", "1")});
    ASSERT_EQ(list->Rows().size(), 1);
    TradeOrderPopupWnd popup(4);
    ASSERT_TRUE(list->FillCancelConfirm(popup, 0));
    EXPECT_EQ(popup.RowValue(TradeOrderPopupWnd::Row_Name)->text(), name);
    EXPECT_EQ(popup.RowValue(TradeOrderPopupWnd::Row_Code)->text(), QStringLiteral("00001"));

    OrderDetailsWnd details(list->Rows().at(0), *list->RecordOfRow(0));
    EXPECT_EQ(details.findChild<QLabel*>(QStringLiteral("title"))->text(), name + QStringLiteral("(00001)"));
}

// Rows and records that do not belong together (a record without its row) act on no
// order rather than on a neighbour's.
TEST_F(FastTodayOrders, RowWithoutItsRecordActsOnNothing)
{
    StartAccount(0);
    FastTodayEntrustWidget list;
    list.resize(700, 300);
    list.show();
    EntrustInfos hidden;
    hidden.orderNo = "D0";
    hidden.symbol = "VOD";
    EntrustInfos shown = hidden;
    shown.orderNo = "D1";
    shown.symbol = "00700";
    const QStringList row = {"HKEX,0,", "腾讯控股,00700", "350.2,,0", "1000,0", "买入,已报", "1", "", ""};
    list.slotGetDatas({row}, {hidden, shown});
    ASSERT_EQ(list.RecordOfRow(0), nullptr);
    WidgetTest::ModalAnswerer answerer;
    list.slotViewClicked(list.Model()->index(0, 5));
    list.slotViewClicked(list.Model()->index(0, 6));
    list.slotViewDoubleClicked(list.Model()->index(0, 1));
    list.slotViewClicked(list.Model()->index(3, 5)); // beyond the rows
    QTest::qWait(50);
    EXPECT_TRUE(answerer.seen.isEmpty());
    EXPECT_TRUE(Events().isEmpty());

    list.slotGetDatas({row}, {shown});
    ASSERT_NE(list.RecordOfRow(0), nullptr);
    EXPECT_EQ(list.RecordOfRow(0)->orderNo, "D1");
}

} // namespace
