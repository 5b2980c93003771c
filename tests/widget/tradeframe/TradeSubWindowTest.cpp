// The trade page per account kind against the loopback trading back end and the quote
// library's real data center on a loopback quote server: which panel sits in which area,
// the order area's switching and the heights that follow it, the trade path from a chosen
// position to today's orders, and the page's end with its trade main window.
#include "CTradeSubWindow.h"

#include "CAccountWindow.h"
#include "CFastPosition.h"
#include "CFastPositionWidget.h"
#include "CFastTradeTabBar.h"
#include "CFastTradeWnd.h"
#include "CGoodTillCancelTipWnd.h"
#include "CGlobalSignal.h"
#include "CGlobalVar.h"
#include "CGetTradeClientToken.h"
#include "CQuoteDispathCenter.h"
#include "CScrollArea.h"
#include "CTradeHandicapWindow.h"
#include "CBaseTradeObserver.h"
#include "CTradeHttpDelegate.h"
#include "CTradeIocMgr.h"
#include "CTradeMainWindow.h"
#include "CTradeOperIocMgr.h"
#include "CTradeStep.h"
#include "CTradeTitleWindow.h"
#include "DelayRequest.h"
#include "FastTodayEntrustWidget.h"
#include "ModalAnswerer.h"
#include "OrderPrompt.h"
#include "Position.h"
#include "PositionQuoteWorld.h"
#include "PositionWidget.h"
#include "QuoteApiLoopback.h"
#include "RecordsTestSupport.h"
#include "SearchBox.h"
#include "SendTradeReq.h"
#include "SubscribeHistoryTestSupport.h"
#include "SubscribeTestSupport.h"
#include "TodayDealView.h"
#include "TodayEntrustView.h"
#include "TradeBackEnd.h"
#include "SStopProfitLoss.h"
#include "TradeOperationBase.h"
#include "TradeOrderPopupWnd.h"
#include "TradeOrderHost.h"
#include "TradeOrderPromptWnd.h"
#include "TradeProfitLossWgt.h"
#include "TradeTodayOrder.h"

#include "msgid.pb.h"
#include "quote/service.pb.h"

#include <QGridLayout>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QMutex>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace {

using KestTest::QuoteRequest;
using KestTest::QuoteTestServer;
using QuoteCenterTest::QuoteApiLoopback;
using WidgetTrade::Account;
using WidgetTrade::TradeBackEnd;

constexpr int kStKind = 3;

QJsonObject Held(const char* market, const char* symbol, const char* qty, const char* cost)
{
    return {{"market", market}, {"exchange", market},   {"symbol", symbol},         {"name", QString::fromUtf8(symbol)},
            {"qty", qty},       {"avg_cost", cost},     {"rate", "1"},              {"avail_sell_qty", qty},
            {"loan_percent", "0"}};
}

QByteArray PortfolioPath(int kind)
{
    switch (kind) {
    case 2:
        return "/portfolioIB";
    case kStKind:
        return "/portfolioST";
    default:
        return "/portfolio";
    }
}

class TradeSubWindowTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        QuoteApiLoopback::Instance();
        TradeBackEnd::Get();
        DelayRequest::getInstance()->setPause(std::chrono::milliseconds(10));
    }
    static void TearDownTestSuite() { DelayRequest::getInstance()->setPause(DelayRequest::kDefaultPause); }

    void SetUp() override
    {
        world.Start();
        quotes = world.quotes;
        CGlobalVar::GetInstance()->SetInstrument(instrument_key(QStringLiteral("HKSE"), QStringLiteral("0700")));
    }

    void TearDown() override
    {
        page.reset();
        WidgetTest::ModalAnswerer closer; // a notice or popup left open
        // Panels release their senders, and senders their notices, each a round later.
        for (int round = 0; round < 4; ++round) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QTest::qWait(20); // the round's releases run
        }
        CGlobalVar::GetInstance()->SetCurTradeInstrument(instrument_key());
        quotes->clearAnswers();
    }

    // The number of requests at the path once no further one comes.
    static int SettledRequests(const QByteArray& path)
    {
        int asked = -1;
        while (asked != TradeBackEnd::Get().At(path).size()) {
            asked = TradeBackEnd::Get().At(path).size();
            QTest::qWait(300); // until no further request comes
        }
        return asked;
    }

    void SetPrice(const std::string& code, double price) { world.SetPrice(code, price); }
    void SetLot(const std::string& code, int lot) { world.SetLot(code, lot); }
    // The code the order panel's box shows.
    static QString CodeShown(const QWidget* panel)
    {
        auto* box = panel ? panel->findChild<QLineEdit*>(QStringLiteral("CodeLineEdit")) : nullptr;
        return box ? box->text() : QStringLiteral("<no panel>");
    }
    bool Push(const char* code, double price) { return world.Push(code, price); }

    // Logs the account kind in with a trade token and serves its positions and orders.
    static void LogIn(int kind, const QJsonArray& products = {})
    {
        TradeBackEnd::Get().StartTest(Account(kind, "page-token"));
        CGetTradeClientToken::GetInstance()->SetTradeClientToken("page-trade");
        TradeBackEnd::Get().ServeJson(PortfolioPath(kind), QJsonObject{{"products", products}});
        TradeBackEnd::Get().ServeJson(RecordsTest::PathsOf(kind).todayOrders,
                                      QJsonObject{{"list", RecordsTest::OrdersOf(kind)}});
    }

    void Open(int kind, const QJsonArray& products = {})
    {
        LogIn(kind, products);
        page = std::make_unique<CTradeSubWindow>();
        page->resize(1135, 770);
        page->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    }

    QWidget* Area(ETradeSubLayout area) const
    {
        static const char* const names[] = {"TradeHandicap", "TradeAccount", "TradeOrder", "TradePosition",
                                            "TradeDelegate"};
        return page->findChild<QWidget*>(QLatin1String(names[area]));
    }
    // Row, column, row span and column span of an area in the page's grid; the left
    // column's areas report the cell of their column.
    std::array<int, 4> Cell(QWidget* container) const
    {
        auto* grid = qobject_cast<QGridLayout*>(page->layout());
        std::array<int, 4> cell{-1, -1, -1, -1};
        for (int i = 0; grid && i < grid->count(); ++i) {
            QLayoutItem* item = grid->itemAt(i);
            const bool holds = item->widget() == container
                               || (item->layout() && item->layout()->indexOf(container) >= 0);
            if (holds)
                grid->getItemPosition(i, &cell[0], &cell[1], &cell[2], &cell[3]);
        }
        return cell;
    }

    // The position list's first row once it shows one; null when none comes.
    Position* FirstPosition() const
    {
        Position* row = nullptr;
        const bool shown = QTest::qWaitFor([&] {
            const QList<Position*> rows = page->PositionWnd()->findChildren<Position*>();
            row = rows.isEmpty() ? nullptr : rows.front();
            return row != nullptr;
        }, 10000);
        return shown ? row : nullptr;
    }

    PositionQuoteTest::QuoteWorld world;
    KestTest::QuoteTestServer* quotes = nullptr;
    std::unique_ptr<CTradeSubWindow> page;
};

QString ClassOf(const QObject* object)
{
    return object ? QString::fromLatin1(object->metaObject()->className()) : QString();
}

TEST_F(TradeSubWindowTest, EachAreaHoldsThePanelOfTheAccountKind)
{
    for (int kind = 0; kind <= kStKind; ++kind) {
        SCOPED_TRACE(testing::Message() << "kind " << kind);
        Open(kind);
        EXPECT_EQ(page->AccountKind(), kind);

        const struct
        {
            ETradeSubLayout area;
            QWidget* content;
            std::array<int, 4> cell;
            int width; // 0: not fixed
        } areas[] = {
            {TradeSubLayout_Handicap, page->HandicapWnd(), {0, 0, 2, 1}, 200},
            {TradeSubLayout_Account, page->AccountWnd(), {0, 0, 2, 1}, 200},
            {TradeSubLayout_Order, page->OrderPanel(), {0, 1, 1, 1}, 0},
            {TradeSubLayout_Position, page->PositionWnd(), {0, 2, 1, 1}, 0},
            {TradeSubLayout_Delegate, page->TodayOrder(), {1, 1, 1, 2}, 0},
        };
        for (const auto& area : areas) {
            SCOPED_TRACE(testing::Message() << "area " << area.area);
            QWidget* container = Area(area.area);
            ASSERT_NE(container, nullptr);
            ASSERT_NE(area.content, nullptr);
            EXPECT_EQ(page->GetCustomWidget(area.area), area.content);
            EXPECT_TRUE(area.content->isVisible());
            EXPECT_EQ(Cell(container), area.cell);
            if (area.width) {
                // As set, or as wide as the account figures need (the layout follows on the
                // event loop).
                const auto expected = [&] { return qMax(area.width, page->AccountWnd()->NeededWidth()); };
                EXPECT_TRUE(QTest::qWaitFor([&] { return container->width() == expected(); }, 5000))
                    << container->width() << " for " << expected();
            }
        }
        // The left column: the handicap above the account panel.
        EXPECT_LT(Area(TradeSubLayout_Handicap)->y(), Area(TradeSubLayout_Account)->y());
        EXPECT_EQ(page->HandicapWnd(), CTradeHandicapWindow::GetInstance());

        // The order panels are those the order registry makes for the kind.
        std::unique_ptr<QWidget> order(CTradeOperIocMgr::GetInstance()->Resolve<QWidget>(kind, TradeOper_Panel));
        std::unique_ptr<QWidget> stop(CTradeOperIocMgr::GetInstance()->Resolve<QWidget>(kind, TradeOper_ProfitLoss));
        EXPECT_EQ(ClassOf(page->OrderPanel()), ClassOf(order.get()));
        EXPECT_EQ(ClassOf(page->ProfitLossPanel()), ClassOf(stop.get()));
        EXPECT_EQ(page->ProfitLossPanel() != nullptr, kind == kStKind) << "only the ST account has a stop panel";
        if (kind < kStKind) {
            EXPECT_NE(qobject_cast<TradeOperationBase*>(page->OrderPanel()), nullptr);
        }

        // The position list in its ST mode only for the ST account.
        auto* amount = page->PositionWnd()->findChild<QPushButton*>(QStringLiteral("header_amount"));
        ASSERT_NE(amount, nullptr);
        EXPECT_EQ(amount->text(), kind == kStKind ? QStringLiteral("市值(保证金)") : QStringLiteral("市值"));

        // The shown instrument became the trade instrument.
        EXPECT_EQ(CGlobalVar::GetInstance()->GetCurTradeInstrument(), CGlobalVar::GetInstance()->GetInstrument());
        page.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(TradeSubWindowTest, TheOrderAreaSwitchesAndTheAreasTakeThePanelHeight)
{
    for (int kind = 0; kind <= kStKind; ++kind) {
        SCOPED_TRACE(testing::Message() << "kind " << kind);
        Open(kind);
        QWidget* order = page->OrderPanel();
        QWidget* stop = page->ProfitLossPanel();
        const auto expectArea = [&](QWidget* shown) {
            EXPECT_EQ(page->GetCustomWidget(TradeSubLayout_Order), shown);
            EXPECT_TRUE(shown->isVisible());
            EXPECT_EQ(Area(TradeSubLayout_Order)->height(), shown->height());
            EXPECT_EQ(Area(TradeSubLayout_Position)->height(), shown->height());
        };

        emit CGlobalSignal::GetInstance()->Signal_ChangeTradeOrders(TradeOrders_Panel);
        EXPECT_EQ(order->size(), order->sizeHint());
        expectArea(order);
        const int orderHeight = order->height();

        // 1 shows the stop panel where there is one; elsewhere nothing changes.
        emit CGlobalSignal::GetInstance()->Signal_ChangeTradeOrders(TradeOrders_ProfitLoss);
        if (stop) {
            expectArea(stop);
            EXPECT_FALSE(order->isVisible());
            EXPECT_NE(stop->height(), orderHeight);
        } else {
            expectArea(order);
            EXPECT_EQ(Area(TradeSubLayout_Order)->height(), orderHeight);
        }
        // A value of neither kind changes nothing.
        QWidget* before = page->GetCustomWidget(TradeSubLayout_Order);
        emit CGlobalSignal::GetInstance()->Signal_ChangeTradeOrders(static_cast<ETradeOrders>(7));
        EXPECT_EQ(page->GetCustomWidget(TradeSubLayout_Order), before);

        emit CGlobalSignal::GetInstance()->Signal_ChangeTradeOrders(TradeOrders_Panel);
        expectArea(order);

        // A panel whose content changed size tells the page, and both areas follow.
        order->setFixedHeight(orderHeight + 40);
        emit CGlobalSignal::GetInstance()->Signal_TradeOperationResize();
        EXPECT_EQ(Area(TradeSubLayout_Order)->height(), orderHeight + 40);
        EXPECT_EQ(Area(TradeSubLayout_Position)->height(), orderHeight + 40);
        page.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(TradeSubWindowTest, TheHandicapAreaFollowsTheTradeInstrumentsType)
{
    Open(1);
    QWidget* area = Area(TradeSubLayout_Handicap);
    std::map<int, int> heights;
    const struct
    {
        const char* exchange;
        const char* code;
        EInstrumentType type;
    } instruments[] = {
        {"NASDAQ", "AAPL", INSTRUMENT_US},
        {"SH", "000001", INSTRUMENT_OTHER},
        {"SH", "600000", INSTRUMENT_SHA},
        {"HKSE", "0388", INSTRUMENT_HK},
    };
    for (const auto& instrument : instruments) {
        SCOPED_TRACE(instrument.code);
        CGlobalVar::GetInstance()->SetCurTradeInstrument(
            instrument_key(QLatin1String(instrument.exchange), QLatin1String(instrument.code)));
        EXPECT_EQ(page->HandicapWnd()->InstrumentType(), instrument.type);
        QCoreApplication::processEvents(); // the layout's posted requests
        EXPECT_EQ(area->height(), page->HandicapWnd()->height() + 2) << "the panel and the area's margin";
        EXPECT_EQ(area->minimumHeight(), area->maximumHeight());
        heights[instrument.type] = area->height();
    }
    // No book for an index.
    for (const EInstrumentType type : {INSTRUMENT_US, INSTRUMENT_SHA, INSTRUMENT_HK})
        EXPECT_LT(heights[INSTRUMENT_OTHER], heights[type]) << type;
}

// A chosen position leads to an order, whose success brings the new order into today's
// list; the trade step's refresh asks only for the list shown.
TEST_F(TradeSubWindowTest, AChosenPositionIsTradedAndTodaysOrdersGrowByIt)
{
    SetPrice("600000", 10.2);
    SetPrice("0700", 380);
    Open(0, {Held("HKSE", "00700", "1000", "350"), Held("SH", "600000", "500", "10")});
    TradeBackEnd::Get().ServeJson("/portfolioSymbol", QJsonObject{{"avail_sell_qty", "500"},
                                                                  {"total_avail_cash", "100000"},
                                                                  {"avail_pp", "200000"}});
    CTradeStep::GetInstance()->SetCurStep(SubMenu_Trade);
    TradeTodayOrder* today = page->TodayOrder();
    const int listed = RecordsTest::OrdersOf(0).size();
    ASSERT_TRUE(QTest::qWaitFor([&] { return today->EntrustButton()->text() == QStringLiteral("当日委托(%1)").arg(listed); },
                                10000));
    EXPECT_EQ(today->DealButton()->text(), QStringLiteral("当日成交")) << "no deals asked for yet";

    // The position list shows live prices; choosing a row makes it the trade instrument.
    Position* pufa = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (Position* row : page->PositionWnd()->findChildren<Position*>())
            if (row->Key().code == QLatin1String("600000"))
                pufa = row;
        return pufa && pufa->findChild<QLabel*>(QStringLiteral("label_price"))->text() == QStringLiteral("10.200");
    }, 15000)) << (pufa ? pufa->findChild<QLabel*>(QStringLiteral("label_price"))->text().toStdString() : "no row");
    QTest::mouseClick(pufa, Qt::LeftButton);
    const instrument_key key(QStringLiteral("SH"), QStringLiteral("600000"));
    EXPECT_EQ(CGlobalVar::GetInstance()->GetCurTradeInstrument(), key);
    auto* panel = qobject_cast<TradeOperationBase*>(page->OrderPanel());
    ASSERT_NE(panel, nullptr);
    // The panel takes the instrument's price of the moment at once (the list's quotes hold
    // it); the handicap follows its next one.
    ASSERT_TRUE(QTest::qWaitFor([&] { return qAbs(panel->Price() - 10.2) < 1e-9; }, 15000)) << panel->Price();
    EXPECT_EQ(panel->TradeCode(), QStringLiteral("600000"));
    EXPECT_EQ(panel->LotSize(), 100);
    SetPrice("600000", 10.25);
    auto* last = page->HandicapWnd()->findChild<QLabel*>(QStringLiteral("lastPriceLbe"));
    ASSERT_NE(last, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Push("600000", 10.25) && last->text().startsWith(QStringLiteral("10.25")); },
                                15000))
        << last->text().toStdString();

    // The order: a limit buy of one lot, confirmed; the back end lists it next time.
    QJsonArray orders = RecordsTest::OrdersOf(0);
    orders.append(RecordsTest::Order("D4", "SH", "600000", QStringLiteral("浦发银行"), "10.250", "100", "1"));
    TradeBackEnd::Get().ServeJson("/orderAdd", QJsonObject{{"order_no", "D4"}});
    TradeBackEnd::Get().ServeJson("/todayOrder", QJsonObject{{"list", orders}});
    // The account's figures for the instrument have arrived: 500 sellable.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (QLabel* label : panel->findChildren<QLabel*>())
            if (label->text() == QStringLiteral("500"))
                return true;
        return false;
    }, 5000));
    auto* price = panel->findChild<QLineEdit*>(QStringLiteral("PriceLineEdit"));
    auto* quantity = panel->findChild<QLineEdit*>(QStringLiteral("NumHandLineEdit"));
    price->setText(QStringLiteral("10.25"));
    emit price->textEdited(price->text());
    quantity->setFocus();
    quantity->selectAll();
    QTest::keyClicks(quantity, QStringLiteral("100"));
    QPushButton* buy = nullptr;
    for (QPushButton* button : panel->findChildren<QPushButton*>())
        if (button->text() == QStringLiteral("买入"))
            buy = button;
    ASSERT_NE(buy, nullptr);
    ASSERT_TRUE(buy->isEnabled());
    QTest::mouseClick(buy, Qt::LeftButton);
    TradeOrderPopupWnd* confirm = panel->Confirmation(0);
    ASSERT_TRUE(confirm && QTest::qWaitFor([&] { return confirm->isVisible(); }, 2000)) << [] {
        std::string shown;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->isVisible())
            {
                shown += std::string(widget->metaObject()->className()) + " ";
                for (QLabel* label : widget->findChildren<QLabel*>())
                    if (qobject_cast<TradeOrderPromptWnd*>(widget))
                        shown += label->text().toStdString() + "|";
            }
        return shown;
    }() << panel->Quantity() << " " << panel->Price();
    const int todayAsks = TradeBackEnd::Get().At("/todayOrder").size();
    for (QPushButton* button : confirm->findChildren<QPushButton*>())
        if (button->text() == QStringLiteral("确定买入"))
            QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(TradeBackEnd::Get().WaitFor("/orderAdd"));
    const QMap<QString, QString> form = TradeBackEnd::Get().LastForm("/orderAdd");
    EXPECT_EQ(form.value("symbol"), "600000");
    EXPECT_EQ(form.value("qty"), "100");

    // The success notice, then the grown list.
    EXPECT_TRUE(QTest::qWaitFor([] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->isVisible())
                for (QLabel* label : widget->findChildren<QLabel*>())
                    if (label->text() == QStringLiteral("买入下单成功"))
                        return true;
        return false;
    }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return today->EntrustButton()->text() == QStringLiteral("当日委托(%1)").arg(listed + 1); },
                                10000));
    const QList<KestTest::HttpRequestRecord> asked = TradeBackEnd::Get().At("/todayOrder").mid(todayAsks);
    ASSERT_FALSE(asked.isEmpty());
    for (const KestTest::HttpRequestRecord& request : asked)
        EXPECT_NE(request.form().value(QStringLiteral("category")), QStringLiteral("1")) << "orders only";
}

// 全平 on a Hong Kong position whose instrument the quote side already shows: the lot and
// price the quote library hands out while the row becomes the trade instrument reach the
// order panel, which fills the closing order and opens its confirmation.
TEST_F(TradeSubWindowTest, CloseAllFillsTheClosingOrderAndOpensItsConfirmation)
{
    SetPrice("0005", 60.55);
    CGlobalVar::GetInstance()->SetInstrument(instrument_key(QStringLiteral("HKSE"), QStringLiteral("0005")));
    Open(0, {Held("HKSE", "00005", "800", "55")});
    Position* hsbc = nullptr;
    const auto rowPrice = [&] {
        return hsbc ? hsbc->findChild<QLabel*>(QStringLiteral("label_price"))->text() : QStringLiteral("no row");
    };
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (Position* row : page->PositionWnd()->findChildren<Position*>())
            if (row->Key().code.endsWith(QLatin1String("005")))
                hsbc = row;
        return rowPrice() == QStringLiteral("60.550");
    }, 15000)) << rowPrice().toStdString();
    QTest::mouseClick(hsbc, Qt::LeftButton);
    auto* closeAll = page->PositionWnd()->findChild<QPushButton*>(QStringLiteral("action_cls"));
    ASSERT_NE(closeAll, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return closeAll->isVisible(); }, 2000));
    QTest::mouseClick(closeAll, Qt::LeftButton);

    auto* panel = qobject_cast<TradeOperationBase*>(page->OrderPanel());
    ASSERT_NE(panel, nullptr);
    TradeOrderPopupWnd* confirm = panel->Confirmation(2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return confirm->isVisible(); }, 5000))
        << "lot " << panel->LotSize() << ", price " << panel->Price() << ", quantity " << panel->Quantity();
    EXPECT_EQ(confirm->RowValue(TradeOrderPopupWnd::Row_Code)->text(), QStringLiteral("00005"));
    EXPECT_EQ(confirm->RowValue(TradeOrderPopupWnd::Row_Direction)->text(), QStringLiteral("卖出"));
    EXPECT_EQ(confirm->RowValue(TradeOrderPopupWnd::Row_Quantity)->text(), QStringLiteral("800"));
    EXPECT_EQ(confirm->RowValue(TradeOrderPopupWnd::Row_Price)->text(), QStringLiteral("60.550"));
    confirm->close();
}

TEST_F(TradeSubWindowTest, TheRefreshAsksOnlyForTheListShownAndTheTabsCountIt)
{
    for (const int kind : {0, 2}) {
        SCOPED_TRACE(testing::Message() << "kind " << kind);
        Open(kind);
        CTradeStep::GetInstance()->SetCurStep(SubMenu_Trade);
        TradeTodayOrder* today = page->TodayOrder();
        const QByteArray path = RecordsTest::PathsOf(kind).todayOrders;
        TradeBackEnd::Get().ServeJson(path, QJsonObject{{"list", RecordsTest::DealsOf(kind)}});
        const struct
        {
            void (TradeTodayOrder::*show)();
            QWidget* view;
            QPushButton* active;
            QPushButton* inactive;
            const char* category; // "": every order of the day
        } tabs[] = {
            {&TradeTodayOrder::slotShowDealView, today->DealView(), today->DealButton(), today->EntrustButton(), "1"},
            {&TradeTodayOrder::slotShowEntrustView, today->EntrustView(), today->EntrustButton(), today->DealButton(),
             ""},
        };
        for (const auto& tab : tabs) {
            SCOPED_TRACE(tab.category);
            (today->*tab.show)();
            EXPECT_EQ(today->Stack()->currentWidget(), tab.view);
            EXPECT_EQ(tab.active->styleSheet(), "color: #F7FBFF;background: #54616B");
            EXPECT_EQ(tab.inactive->styleSheet(), "color: #A2A3A3;background: #1D2228");
            // Requests of the page's opening end first.
            int before = -1;
            while (before != TradeBackEnd::Get().At(path).size()) {
                before = TradeBackEnd::Get().At(path).size();
                QTest::qWait(300); // until no further request comes
            }
            emit CTradeStep::GetInstance()->Signal_Trade_Detail_Refresh();
            ASSERT_TRUE(TradeBackEnd::Get().WaitFor(path, before + 1));
            QTest::qWait(300); // no second request follows
            const QList<KestTest::HttpRequestRecord> asked = TradeBackEnd::Get().At(path).mid(before);
            ASSERT_EQ(asked.size(), 1);
            EXPECT_EQ(asked.front().form().value(QStringLiteral("category")), QLatin1String(tab.category));
        }
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return today->DealButton()->text() == QStringLiteral("当日成交(%1)").arg(RecordsTest::DealsOf(kind).size()); },
            5000));
        // An empty list counts 0.
        TradeBackEnd::Get().ServeJson(path, QJsonObject{{"list", QJsonArray{}}});
        emit CTradeStep::GetInstance()->Signal_Trade_Detail_Refresh();
        EXPECT_TRUE(QTest::qWaitFor([&] { return today->EntrustButton()->text() == QStringLiteral("当日委托(0)"); }, 5000));
        page.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A new trade window starts on its trade page's step, whatever page the window closed
// before it showed last: today's orders fill, and the title bar's refresh and a placed
// order ask for them again.
TEST_F(TradeSubWindowTest, ANewTradeWindowStartsOnTheStepOfItsTradePage)
{
    LogIn(0);
    auto* before = new CTradeMainWindow;
    before->show();
    before->SltShowSubWidget(SubMenu_HistoryEntrust);
    QPointer<CTradeMainWindow> closed = before;
    before->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return closed.isNull(); }, 5000));
    // The page left with the closed window is no step any more.
    ASSERT_EQ(CTradeStep::GetInstance()->GetCurStep(), SubMenu_Trade);
    CTradeStep::GetInstance()->SetCurStep(SubMenu_HistoryEntrust); // as a page of another window may leave it

    auto* window = new CTradeMainWindow;
    window->show();
    QPointer<CTradeMainWindow> guarded = window;
    EXPECT_EQ(CTradeStep::GetInstance()->GetCurStep(), SubMenu_Trade);
    auto* page = qobject_cast<CTradeSubWindow*>(window->GetSubWidget(SubMenu_Trade));
    ASSERT_NE(page, nullptr);
    TradeTodayOrder* today = page->TodayOrder();
    const int listed = RecordsTest::OrdersOf(0).size();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return today->EntrustButton()->text() == QStringLiteral("当日委托(%1)").arg(listed); }, 10000))
        << today->EntrustButton()->text().toStdString();

    const auto asksAgain = [&](const std::function<void()>& action) {
        const int asked = SettledRequests("/todayOrder");
        action();
        return TradeBackEnd::Get().WaitFor("/todayOrder", asked + 1, 10000);
    };
    EXPECT_TRUE(asksAgain([&] { window->findChild<QPushButton*>(QStringLiteral("refreshBtn"))->click(); }));
    SendTradeReq sender;
    EXPECT_TRUE(asksAgain([&] { sender.ShowResultPrompt(true, QStringLiteral("买入下单"), QString()); }));
    sender.ResultPrompt()->hide();

    window->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return guarded.isNull(); }, 5000));
}

// Closed on a page without a refresh of the trade details, the window leaves no step of a
// page that is gone: a fast-trade order placed afterwards ("买入下单成功") still has the
// stock page's fast list of today's orders ask again.
TEST_F(TradeSubWindowTest, AnOrderAfterTheWindowClosedRefreshesTheFastList)
{
    for (const ESubMenu last : {SubMenu_HistoryEntrust, SubMenu_HistoryDeal, SubMenu_MoneyDetail,
                                SubMenu_ModifyPassword}) {
        SCOPED_TRACE(last);
        LogIn(0);
        FastTodayEntrustWidget fast;
        auto* window = new CTradeMainWindow;
        window->show();
        QPointer<CTradeMainWindow> guarded = window;
        window->SltShowSubWidget(last);
        window->close();
        ASSERT_TRUE(QTest::qWaitFor([&] { return guarded.isNull(); }, 5000));
        EXPECT_EQ(CTradeStep::GetInstance()->GetCurStep(), SubMenu_Trade);

        const int asked = SettledRequests("/todayOrder");
        SendTradeReq sender;
        sender.ShowResultPrompt(true, QStringLiteral("买入下单"), QString());
        EXPECT_TRUE(TradeBackEnd::Get().WaitFor("/todayOrder", asked + 1, 10000));
        sender.ResultPrompt()->hide();
    }
}

// Account figures show whole, sign included: the left column widens for the widest, and
// the handicap above keeps its width.
TEST_F(TradeSubWindowTest, TheAccountColumnWidensForItsFigures)
{
    LogIn(0);
    TradeBackEnd::Get().ServeJson("/portfolio", QJsonObject{{"products", QJsonArray{}},
                                                            {"total_avail_cash", "-59936658.6"},
                                                            {"avail_pp", "1000000"}});
    page = std::make_unique<CTradeSubWindow>();
    page->resize(1135, 770);
    page->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    CAccountWindow* column = page->AccountWnd();
    const auto shownValues = [&] {
        QStringList texts;
        for (QLabel* value : column->findChildren<QLabel*>(QStringLiteral("value")))
            if (value->isVisible())
                texts << value->text();
        return texts;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownValues().contains(QStringLiteral("-59,936,658.60")); }, 10000))
        << shownValues().join('|').toStdString();
    const auto whole = [](const QLabel* value) {
        const QMargins margins = value->contentsMargins();
        return value->width() >= value->fontMetrics().horizontalAdvance(value->text()) + margins.left() + margins.right();
    };
    // The column's layout follows on the event loop.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        for (QLabel* value : column->findChildren<QLabel*>(QStringLiteral("value")))
            if (value->isVisible() && !whole(value))
                return false;
        return true;
    }, 5000));
    EXPECT_GT(Area(TradeSubLayout_Account)->width(), 200);
    EXPECT_EQ(Area(TradeSubLayout_Handicap)->width(), Area(TradeSubLayout_Account)->width());
    QWidget* viewport = column->ScrollArea()->viewport();
    for (QLabel* value : column->findChildren<QLabel*>(QStringLiteral("value"))) {
        if (!value->isVisible() || value->text().isEmpty())
            continue;
        SCOPED_TRACE(value->text().toStdString());
        EXPECT_TRUE(whole(value)) << value->width();
        const QRect at(value->mapTo(viewport, QPoint(0, 0)), value->size());
        EXPECT_GE(at.left(), 0);
        EXPECT_LE(at.right(), viewport->width() - 1);
    }
}

// Switching between today's orders and deals asks for the list brought up, and only for
// it: the positions, the account and an open row action stay as they are.
TEST_F(TradeSubWindowTest, ATabSwitchAsksOnlyForTheListItBringsUp)
{
    Open(0, {Held("HKSE", "00700", "1000", "350")});
    CTradeStep::GetInstance()->SetCurStep(SubMenu_Trade);
    // The page's own requests of the refresh end first.
    int portfolios = -1;
    int todays = -1;
    while (portfolios != TradeBackEnd::Get().At("/portfolio").size() || todays != TradeBackEnd::Get().At("/todayOrder").size()) {
        portfolios = TradeBackEnd::Get().At("/portfolio").size();
        todays = TradeBackEnd::Get().At("/todayOrder").size();
        QTest::qWait(300); // until no further request comes
    }
    Position* row = FirstPosition();
    ASSERT_NE(row, nullptr);
    QTest::mouseClick(row, Qt::LeftButton);
    QWidget* actions = page->PositionWnd()->findChild<QWidget*>(QStringLiteral("action_group"));
    ASSERT_TRUE(actions->isVisible());

    TradeTodayOrder* today = page->TodayOrder();
    QSignalSpy refreshes(CTradeStep::GetInstance(), &CTradeStep::Signal_Trade_Detail_Refresh);
    const struct
    {
        QPushButton* tab;
        QWidget* view;
        const char* category;
    } tabs[] = {{today->DealButton(), today->DealView(), "1"}, {today->EntrustButton(), today->EntrustView(), ""}};
    for (const auto& tab : tabs) {
        SCOPED_TRACE(tab.category);
        QTest::mouseClick(tab.tab, Qt::LeftButton);
        EXPECT_EQ(today->Stack()->currentWidget(), tab.view);
        ASSERT_TRUE(TradeBackEnd::Get().WaitFor("/todayOrder", ++todays));
        EXPECT_EQ(TradeBackEnd::Get().LastForm("/todayOrder").value(QStringLiteral("category")), QLatin1String(tab.category));
    }
    // Whatever else a switch would ask for has arrived by now.
    QTest::qWait(1000);
    EXPECT_EQ(TradeBackEnd::Get().At("/todayOrder").size(), todays);
    EXPECT_EQ(TradeBackEnd::Get().At("/portfolio").size(), portfolios);
    EXPECT_EQ(refreshes.count(), 0);
    EXPECT_TRUE(actions->isVisible());
    // The tab shown already asks for nothing.
    QTest::mouseClick(today->EntrustButton(), Qt::LeftButton);
    QTest::qWait(300); // nothing is asked
    EXPECT_EQ(TradeBackEnd::Get().At("/todayOrder").size(), todays);
}

// The popups of a trade window (the risk tip an account reply opens by itself, the
// explanations of the account column and of the account page) go with the window when an
// invalid token closes it while they are open.
TEST_F(TradeSubWindowTest, AnInvalidTokenClosesTheTradeWindowWithItsOpenPopups)
{
    const struct
    {
        const char* label;
        int kind;
        const char* popup;
        std::function<void(CTradeMainWindow&)> open;
    } cases[] = {
        {"the risk tip of the first account reply", 2, "CSafeGradeTipDialog", {}},
        {"the account column's explanations", 0, "CTradeExplainWnd",
         [](CTradeMainWindow& window) {
             window.findChild<QPushButton*>(QStringLiteral("AccountHelpBtn"))->click();
         }},
        {"the account page's explanations", kStKind, "CTradeExplainWnd",
         [](CTradeMainWindow& window) {
             window.SltShowSubWidget(SubMenu_AccountInfo);
             window.GetSubWidget(SubMenu_AccountInfo)->findChild<QPushButton*>(QStringLiteral("explain"))->click();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        LogIn(c.kind);
        if (c.kind == 2)
            TradeBackEnd::Get().ServeJson("/portfolioIB", QJsonObject{{"products", QJsonArray{}}, {"safe_grade", "2"}});
        auto* window = new CTradeMainWindow;
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        QPointer<CTradeMainWindow> guarded = window;
        // Watched from the event loop, which a popup run in a loop of its own also turns.
        QPointer<QWidget> popup;
        bool seen = false;
        QTimer watch;
        watch.setInterval(10);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (seen)
                return;
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (widget->isVisible() && QLatin1String(widget->metaObject()->className()) == QLatin1String(c.popup)) {
                    seen = true;
                    popup = widget;
                    emit CTradeHttpDelegate::GetInstance()->TokenInvalid("token expired");
                    return;
                }
            }
        });
        watch.start();
        if (c.open)
            QTimer::singleShot(0, window, [&c, window] { c.open(*window); });
        ASSERT_TRUE(QTest::qWaitFor([&] { return seen && guarded.isNull() && popup.isNull(); }, 20000))
            << "seen " << seen << ", window " << !guarded.isNull() << ", popup " << !popup.isNull();
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        for (int round = 0; round < 3; ++round)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A popup of a record page open when the trade window goes, by an invalid token or closed by
// the user: the client stays up, the popup goes with its page, and what it would send is
// not sent.
TEST_F(TradeSubWindowTest, RecordPopupsGoWithTheTradeWindowAndSendNothing)
{
    using Table = std::function<QAbstractItemView*(CTradeMainWindow&)>;
    const Table todayOrders = [](CTradeMainWindow& window) -> QAbstractItemView* {
        auto* page = qobject_cast<CTradeSubWindow*>(window.GetSubWidget(SubMenu_Trade));
        TodayEntrustView* view = page ? page->TodayOrder()->EntrustView() : nullptr;
        if (!view || !QTest::qWaitFor([&] { return view->Rows().size() == RecordsTest::OrdersOf(0).size(); }, 10000))
            return nullptr;
        return view->Table();
    };
    const Table offers = [](CTradeMainWindow& window) -> QAbstractItemView* {
        window.SltShowSubWidget(SubMenu_SubscribeNew);
        auto* page = qobject_cast<SubscribeNewSharesWnd*>(window.GetSubWidget(SubMenu_SubscribeNew));
        if (!page || !QTest::qWaitFor([&] { return page->RowKeys().size() == 1; }, 10000))
            return nullptr;
        return page->Table();
    };
    const Table applications = [](CTradeMainWindow& window) -> QAbstractItemView* {
        window.SltShowSubWidget(SubMenu_SubscribeHistory);
        auto* page = qobject_cast<SubscribeHistoryWnd*>(window.GetSubWidget(SubMenu_SubscribeHistory));
        if (!page || !QTest::qWaitFor([&] { return page->RecordView()->Rows().size() == 1; }, 10000))
            return nullptr;
        return page->RecordView()->Table();
    };
    const struct
    {
        const char* label;
        const char* popup;
        const char* unsent; // where the popup's confirmation sends
        const Table& table;
        int column; // of the first row
    } cases[] = {
        {"当日委托's cancel confirmation", "TradeOrderPopupWnd", "/orderActionCancel", todayOrders, 8},
        {"认购新股's application", "CSubscriptionDialog", "/ipoadd", offers, 8},
        {"认购记录's revocation", "RevokePopupWnd", SubscribeHistoryTest::kCancelPath, applications, 10},
        {"认购记录's allotment progress", "IpoStatusWidget", SubscribeHistoryTest::kCancelPath, applications, 9},
    };
    for (const bool byToken : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.label << (byToken ? ", invalid token" : ", window closed"));
            LogIn(0);
            TradeBackEnd::Get().ServeJson("/ipolists", {{"list", QJsonArray{SubscribeTest::ExampleOffer()}}});
            // An application of another offer: one of the offer listed would leave it closed.
            TradeBackEnd::Get().ServeJson(SubscribeHistoryTest::kOrdersPath,
                                          {{"list", QJsonArray{SubscribeHistoryTest::Application("01234", "0")}}});
            auto* window = new CTradeMainWindow;
            window->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
            QPointer<CTradeMainWindow> guarded = window;
            QAbstractItemView* table = c.table(*window);
            ASSERT_NE(table, nullptr);
            // Watched from the event loop, which a popup run in a loop of its own also turns:
            // once the popup shows the window goes, and a popup left behind is dismissed.
            QPointer<QWidget> popup;
            bool seen = false;
            bool outlived = false;
            QTimer watch;
            watch.setInterval(10);
            QObject::connect(&watch, &QTimer::timeout, [&] {
                if (seen) {
                    if (guarded)
                        return;
                    watch.stop();
                    if (popup) {
                        outlived = true;
                        popup->close();
                    }
                    return;
                }
                for (QWidget* widget : QApplication::topLevelWidgets()) {
                    if (widget->isVisible() && QLatin1String(widget->metaObject()->className()) == QLatin1String(c.popup)) {
                        popup = widget;
                        seen = true;
                        if (byToken)
                            emit CTradeHttpDelegate::GetInstance()->TokenInvalid("token expired");
                        else if (guarded)
                            guarded->close();
                        return;
                    }
                }
            });
            watch.start();
            QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                              table->visualRect(table->model()->index(0, c.column)).center());
            ASSERT_TRUE(QTest::qWaitFor([&] { return seen && !watch.isActive(); }, 20000))
                << "popup seen " << seen << ", window " << !guarded.isNull();
            EXPECT_FALSE(outlived) << "the popup outlived its window";
            EXPECT_TRUE(QTest::qWaitFor([&] { return popup.isNull(); }, 5000));
            EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
            QTest::qWait(100); // nothing goes out late
            EXPECT_TRUE(TradeBackEnd::Get().At(c.unsent).isEmpty());
            for (int round = 0; round < 3; ++round)
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}

TEST_F(TradeSubWindowTest, ClosingTheTradeWindowDeletesThePageAndReleasesTheHandicap)
{
    LogIn(2);
    auto* window = new CTradeMainWindow;
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    QPointer<QWidget> tradePage = window->GetSubWidget(SubMenu_Trade);
    ASSERT_NE(qobject_cast<CTradeSubWindow*>(tradePage.data()), nullptr);
    EXPECT_EQ(window->GetCustomWidget(TradeMainLayout_Center), tradePage.data());
    EXPECT_FALSE(window->Placeholder()->isVisible());
    QPointer<CTradeHandicapWindow> handicap = CTradeHandicapWindow::GetInstance();
    EXPECT_EQ(qobject_cast<CTradeSubWindow*>(tradePage.data())->HandicapWnd(), handicap.data());

    // The title bar's refresh asks for today's orders once, on the orders tab.
    CTradeStep::GetInstance()->SetCurStep(SubMenu_Trade);
    int before = -1;
    while (before != TradeBackEnd::Get().At("/todayOrderIB").size()) {
        before = TradeBackEnd::Get().At("/todayOrderIB").size();
        QTest::qWait(300); // until no further request comes
    }
    window->findChild<QPushButton*>(QStringLiteral("refreshBtn"))->click();
    ASSERT_TRUE(TradeBackEnd::Get().WaitFor("/todayOrderIB", before + 1));
    QTest::qWait(300); // no second request follows

    EXPECT_EQ(TradeBackEnd::Get().At("/todayOrderIB").size(), before + 1);

    QPointer<CTradeMainWindow> guarded = window;
    window->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !guarded && !tradePage && !handicap; }, 5000));
    // The next trade page gets a new panel of its own.
    CTradeHandicapWindow* next = CTradeHandicapWindow::GetInstance();
    EXPECT_EQ(next->parent(), nullptr);
    CTradeHandicapWindow::ReleaseInstance();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The trade window and the stock page's 快捷交易 trade an instrument each. The page shows
// 中国移动; whatever the trade window chooses (a typed code, a position row) stays out of the
// fast-trade form, whose 买入 still confirms 00941.
TEST_F(TradeSubWindowTest, TheTradeWindowsChoicesStayOutOfTheFastTradePanel)
{
    // 中国移动, whose quotes no other test of the process asked for before its price was set.
    SetPrice("0941", 72.1);
    SetPrice("0005", 60.55);
    SetPrice("AAPL", 190.5);
    SetLot("AAPL", 1);
    CGlobalVar::GetInstance()->SetInstrument(instrument_key(QStringLiteral("HKSE"), QStringLiteral("0941")));
    Open(0, {Held("HKSE", "00005", "800", "55")});
    TradeBackEnd::Get().ServeJson("/portfolioSymbol", QJsonObject{{"avail_sell_qty", "800"},
                                                                  {"total_avail_cash", "1000000"},
                                                                  {"avail_pp", "2000000"}});
    auto* tradePanel = qobject_cast<TradeOperationBase*>(page->OrderPanel());
    ASSERT_NE(tradePanel, nullptr);
    CFastTradeWnd fast;
    fast.resize(1100, 360);
    fast.show();
    auto* fastPanel = qobject_cast<TradeOperationBase*>(fast.OrderPanel());
    ASSERT_NE(fastPanel, nullptr);
    ASSERT_EQ(CodeShown(fastPanel), QStringLiteral("00941.HK"));
    Position* hsbc = FirstPosition();
    ASSERT_NE(hsbc, nullptr);

    const struct
    {
        const char* how;
        std::function<void()> choose;
        const char* tradeWindowShows;
    } choices[] = {
        {"a code typed into the trade window",
         [&] {
             tradePanel->findChild<SearchBox*>(QStringLiteral("CodeLineEdit"))
                 ->doSearch(QStringLiteral("NASDAQ"), QStringLiteral("AAPL"), QStringLiteral("苹果"), QStringLiteral("US"));
         },
         "AAPL.US"},
        {"a click on the trade window's position row", [&] { QTest::mouseClick(hsbc, Qt::LeftButton); }, "00005.HK"},
    };
    for (const auto& choice : choices) {
        SCOPED_TRACE(choice.how);
        choice.choose();
        EXPECT_EQ(CodeShown(tradePanel), QLatin1String(choice.tradeWindowShows));
        EXPECT_EQ(CodeShown(fastPanel), QStringLiteral("00941.HK"));
        EXPECT_EQ(fastPanel->TradeCode(), QStringLiteral("00941"));
    }

    // The fast-trade form's order is 中国移动's.
    ASSERT_TRUE(QTest::qWaitFor([&] { return fastPanel->LotSize() == 100 && fastPanel->Price() == 72.1; }, 15000))
        << fastPanel->LotSize() << " " << fastPanel->Price();
    ASSERT_TRUE(QTest::qWaitFor([&] { return fastPanel->FiguresKnown(); }, 15000));
    auto* quantity = fastPanel->findChild<QLineEdit*>(QStringLiteral("NumHandLineEdit"));
    quantity->setFocus();
    quantity->selectAll();
    QTest::keyClicks(quantity, QStringLiteral("100"));
    QPushButton* buy = nullptr;
    for (QPushButton* button : fastPanel->findChildren<QPushButton*>())
        if (button->text() == QStringLiteral("买入"))
            buy = button;
    ASSERT_TRUE(buy && buy->isEnabled());
    QTest::mouseClick(buy, Qt::LeftButton);
    TradeOrderPopupWnd* confirm = fastPanel->Confirmation(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return confirm->isVisible(); }, 5000)) << [] {
        std::string shown;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->isVisible()) {
                shown += std::string(widget->metaObject()->className()) + ": ";
                for (QLabel* label : widget->findChildren<QLabel*>())
                    shown += label->text().toStdString() + "|";
            }
        return shown;
    }();
    EXPECT_EQ(confirm->RowValue(TradeOrderPopupWnd::Row_Code)->text(), QStringLiteral("00941"));
    confirm->close();
    EXPECT_EQ(CodeShown(tradePanel), QStringLiteral("00005.HK"));
}

// The other way round: the fast-trade window showing again, the page showing another
// instrument, the fast panel's own search or position row, none rewrites the trade window's
// form, nor takes an ST stop-order panel being filled away from it.
TEST_F(TradeSubWindowTest, TheFastTradePanelNeverRewritesTheTradeWindow)
{
    SetPrice("0700", 380);
    SetPrice("0005", 60.55);
    SetPrice("0388", 300.4);
    for (const int kind : {0, kStKind}) {
        SCOPED_TRACE(testing::Message() << "kind " << kind);
        CGlobalVar::GetInstance()->SetInstrument(instrument_key(QStringLiteral("HKSE"), QStringLiteral("0700")));
        Open(kind, {Held("HKSE", "00005", "800", "55"), Held("HKSE", "00388", "200", "280")});
        auto fast = std::make_unique<CFastTradeWnd>();
        fast->resize(1100, 360);
        fast->show();
        auto* fastPanel = qobject_cast<TradeOperationBase*>(fast->OrderPanel());
        ASSERT_NE(fastPanel, nullptr);
        QTest::mouseClick(fast->TabBar()->TabButton(FastTradeTab_Position), Qt::LeftButton);

        // The trade window trades 汇丰控股, chosen in its list; the ST account fills a stop order.
        Position* hsbc = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            for (Position* row : page->PositionWnd()->findChildren<Position*>())
                if (row->Key().code.endsWith(QLatin1String("005")))
                    hsbc = row;
            return hsbc != nullptr;
        }, 10000));
        QTest::mouseClick(hsbc, Qt::LeftButton);
        QWidget* tradeForm = page->OrderPanel();
        if (kind == kStKind) {
            auto* stop = page->PositionWnd()->findChild<QPushButton*>(QStringLiteral("action_stop"));
            ASSERT_TRUE(QTest::qWaitFor([&] { return stop->isVisible(); }, 2000));
            WidgetTest::ModalAnswerer closer; // a reminder of waiting orders
            QTest::mouseClick(stop, Qt::LeftButton);
            tradeForm = page->ProfitLossPanel();
        }
        ASSERT_EQ(page->GetCustomWidget(TradeSubLayout_Order), tradeForm);
        auto* tradePanel = qobject_cast<TradeOperationBase*>(page->OrderPanel());
        ASSERT_EQ(CodeShown(tradePanel), QStringLiteral("00005.HK"));

        CFastPosition* fastRow = nullptr;
        const struct
        {
            const char* how;
            std::function<void()> act;
            const char* fastShows;
        } acts[] = {
            {"the fast-trade tab shows again",
             [&] {
                 fast->hide();
                 fast->show();
             },
             "00700.HK"},
            {"the page shows another instrument",
             [&] { CGlobalVar::GetInstance()->SetInstrument(instrument_key(QStringLiteral("HKSE"), QStringLiteral("0388"))); },
             "00388.HK"},
            {"a code typed into the fast-trade panel",
             [&] {
                 fastPanel->findChild<SearchBox*>(QStringLiteral("CodeLineEdit"))
                     ->doSearch(QStringLiteral("HKSE"), QStringLiteral("00700"), QStringLiteral("腾讯控股"),
                                QStringLiteral("HKEX"));
             },
             "00700.HK"},
            {"a click on the fast-trade panel's position row",
             [&] {
                 ASSERT_TRUE(QTest::qWaitFor([&] {
                     for (CFastPosition* row : fast->Positions()->findChildren<CFastPosition*>())
                         if (row->instrumentKey().code == QLatin1String("00388"))
                             fastRow = row;
                     return fastRow != nullptr;
                 }, 10000));
                 QTest::mouseClick(fastRow, Qt::LeftButton);
             },
             "00388.HK"},
        };
        for (const auto& act : acts) {
            SCOPED_TRACE(act.how);
            act.act();
            EXPECT_EQ(CodeShown(fastPanel), QLatin1String(act.fastShows));
            EXPECT_EQ(CodeShown(tradePanel), QStringLiteral("00005.HK"));
            EXPECT_EQ(page->GetCustomWidget(TradeSubLayout_Order), tradeForm);
            EXPECT_TRUE(tradeForm->isVisible());
        }
        fast.reset();
        page.reset();
        WidgetTest::ModalAnswerer closer;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The ST trade page with a position chosen: its order panel trades 汇丰控股 and asks for its
// figures, and the account column and the position list ask for the account's.
class TradeSubWindowStTest : public TradeSubWindowTest
{
protected:
    void OpenWithPositionChosen()
    {
        SetPrice("0005", 60.55);
        Open(kStKind, {Held("HKSE", "00005", "800", "55")});
        Position* hsbc = FirstPosition();
        ASSERT_NE(hsbc, nullptr);
        QTest::mouseClick(hsbc, Qt::LeftButton);
        ASSERT_EQ(CodeShown(page->OrderPanel()), QStringLiteral("00005.HK"));
    }

    // Shows the stop panel of the position chosen in the list by the list's stop action.
    static bool ShowStopPanel(QWidget* list)
    {
        auto* stop = list->findChild<QPushButton*>(QStringLiteral("action_stop"));
        if (!stop || !QTest::qWaitFor([&] { return stop->isVisible(); }, 2000))
            return false;
        WidgetTest::ModalAnswerer closer; // a reminder of waiting orders
        QTest::mouseClick(stop, Qt::LeftButton);
        return true;
    }

    // Answers the good-till-cancel tip by the button of that name; closes any other popup
    // (the account's risk tip follows its first figures).
    static WidgetTest::ModalAnswerer::Answer AnswerTip(const char* button)
    {
        return [click = WidgetTest::ModalAnswerer::Click(button)](QWidget* popup) {
            if (qobject_cast<CGoodTillCancelTipWnd*>(popup))
                click(popup);
            else
                popup->close();
        };
    }
    static int TipsSeen(const WidgetTest::ModalAnswerer& answerer)
    {
        int tips = 0;
        for (const WidgetTest::SeenDialog& seen : answerer.seen)
            tips += seen.className == QLatin1String("CGoodTillCancelTipWnd") ? 1 : 0;
        return tips;
    }

    static QRadioButton* Radio(QWidget* panel, const char* text)
    {
        for (QRadioButton* radio : panel->findChildren<QRadioButton*>())
            if (radio->text() == QString::fromUtf8(text))
                return radio;
        return nullptr;
    }

    // The paths of the paced position requests in the order they arrived.
    static QStringList PacedArrivals()
    {
        QStringList paths;
        for (const KestTest::HttpRequestRecord& request : TradeBackEnd::Get().server.requests())
            if (request.path.startsWith("/portfolio"))
                paths << QString::fromLatin1(request.path);
        return paths;
    }
};

// After a cancel the row reads 已撤单 at once (today's orders are asked directly), and the
// account's figures come with the next release, ahead of the panels' figures of their
// instrument. A burst of order pushes asks each question at most once more.
TEST_F(TradeSubWindowStTest, ACancelAsksForTheAccountsFiguresFirstAndABurstAsksEachOnce)
{
    OpenWithPositionChosen();
    SettledRequests("/portfolioSymbolST");
    SettledRequests("/portfolioST");
    // Long enough that a release runs into the next one's pause on a loaded machine too.
    const struct Pause
    {
        Pause() { DelayRequest::getInstance()->setPause(std::chrono::milliseconds(1500)); }
        ~Pause() { DelayRequest::getInstance()->setPause(std::chrono::milliseconds(10)); }
    } pause;
    QTest::qWait(50); // the short pause under way ends
    TradeBackEnd::Get().server.clearRequests();

    // The cancel as the confirmation of a waiting order sends it.
    std::unique_ptr<CBaseTradeReqSend> sender(
        CTradeOperIocMgr::GetInstance()->Resolve<CBaseTradeReqSend>(kStKind, TradeOper_ReqSend));
    ASSERT_NE(sender, nullptr);
    sender->OrderRecall(QStringLiteral("S-1"));
    for (const char* path : {"/portfolioSymbolST", "/portfolioST", "/todayOrderST"})
        ASSERT_TRUE(TradeBackEnd::Get().WaitFor(path)) << path;
    QStringList paced = PacedArrivals();
    EXPECT_EQ(paced.front().toStdString(), "/portfolioST") << paced.join(' ').toStdString();
    EXPECT_LT(TradeBackEnd::Get().At("/todayOrderST").front().receivedMs,
              TradeBackEnd::Get().At("/portfolioSymbolST").front().receivedMs);

    // Five pushes in a row: the position list, the account column and the panel each ask
    // five times.
    SettledRequests("/portfolioSymbolST");
    TradeBackEnd::Get().server.clearRequests();
    for (int push = 0; push < 5; ++push)
        CTradeStep::GetInstance()->RefreshAccount();
    ASSERT_TRUE(TradeBackEnd::Get().WaitFor("/portfolioSymbolST"));
    SettledRequests("/portfolioSymbolST");
    SettledRequests("/portfolioST");
    paced = PacedArrivals();
    EXPECT_EQ(paced.front().toStdString(), "/portfolioST") << paced.join(' ').toStdString();
    // One may have gone out at once, before the others of the burst were asked.
    EXPECT_LE(paced.count(QStringLiteral("/portfolioST")), 2) << paced.join(' ').toStdString();
    EXPECT_EQ(paced.count(QStringLiteral("/portfolioSymbolST")), 1) << paced.join(' ').toStdString();
}

// The good-till-cancel tip of the fast-trade window's stop panel, and its help popup, act
// on that panel: "取消" there puts the fast window's stop order back to 当日有效, and the
// trade window's stop order keeps 撤单前有效.
TEST_F(TradeSubWindowStTest, TheFastWindowsGoodTillCancelTipLeavesTheTradeWindowsStopOrder)
{
    OpenWithPositionChosen();
    ASSERT_TRUE(ShowStopPanel(page->PositionWnd()));
    QWidget* pageStop = page->ProfitLossPanel();
    ASSERT_TRUE(qobject_cast<TradeProfitLossWgt*>(pageStop));
    ASSERT_EQ(page->GetCustomWidget(TradeSubLayout_Order), pageStop);
    CBaseTradeObserver* pageObserver = TradeOrderHost::Shared()->StopObserver();
    ASSERT_NE(pageObserver, nullptr);
    {
        WidgetTest::ModalAnswerer answerer(AnswerTip("sureBtn")); // "继续"
        QTest::mouseClick(Radio(pageStop, "撤单前有效"), Qt::LeftButton);
        ASSERT_EQ(TipsSeen(answerer), 1);
    }
    ASSERT_EQ(pageObserver->PayloadAs<SStopProfitLoss>()->validity, 1);

    CFastTradeWnd fast;
    fast.resize(1100, 360);
    fast.show();
    QTest::mouseClick(fast.TabBar()->TabButton(FastTradeTab_Position), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fast.Positions()->findChildren<CFastPosition*>().size() == 1; }, 10000));
    QTest::mouseClick(fast.Positions()->findChildren<CFastPosition*>().front(), Qt::LeftButton);
    ASSERT_TRUE(ShowStopPanel(fast.Positions()));
    QWidget* fastStop = fast.ProfitLossPanel();
    ASSERT_TRUE(fastStop && fastStop->isVisible());
    const SStopProfitLoss* fastRecord = fast.Observer()->PayloadAs<SStopProfitLoss>();

    const auto chooseGoodTillCancel = [&] {
        WidgetTest::ModalAnswerer answerer(AnswerTip("sureBtn"));
        QTest::mouseClick(Radio(fastStop, "撤单前有效"), Qt::LeftButton);
    };
    const struct
    {
        const char* how;
        std::function<void()> before;
        std::function<void()> open;
    } tips[] = {
        {"choosing 撤单前有效", [] {}, [&] { QTest::mouseClick(Radio(fastStop, "撤单前有效"), Qt::LeftButton); }},
        {"the validity's help", chooseGoodTillCancel,
         [&] { QTest::mouseClick(fastStop->findChild<QPushButton*>(QStringLiteral("titleBtn")), Qt::LeftButton); }},
    };
    for (const auto& tip : tips) {
        SCOPED_TRACE(tip.how);
        tip.before();
        {
            WidgetTest::ModalAnswerer answerer(AnswerTip("cancelBtn")); // "取消"
            tip.open();
            ASSERT_EQ(TipsSeen(answerer), 1);
        }
        EXPECT_TRUE(Radio(fastStop, "当日有效")->isChecked());
        EXPECT_EQ(fastRecord->validity, 0);
        EXPECT_TRUE(Radio(pageStop, "撤单前有效")->isChecked());
        EXPECT_EQ(pageObserver->PayloadAs<SStopProfitLoss>()->validity, 1);
        EXPECT_EQ(pageObserver->PayloadAs<SStopProfitLoss>()->validityName, QStringLiteral("撤单前有效"));
    }
}

} // namespace
