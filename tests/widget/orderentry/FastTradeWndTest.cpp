// The fast-trade window per account kind with its real panels and lists, against the
// loopback trading back end and the quote library's real data center on a loopback quote
// server: what sits in which area, the tab captions with the lists' counts, the heights
// that follow the order panel, the blink, and the order panel following the stock page.
#include "CAccountObserverCenter.h"
#include "CBaseAccountObserver.h"
#include "CBaseTradeObserver.h"
#include "CFastAccountInfo.h"
#include "CFastPosition.h"
#include "CFastPositionWidget.h"
#include "CFastTradeTabBar.h"
#include "CFastTradeWnd.h"
#include "CGlobalSignal.h"
#include "CGlobalVar.h"
#include "CInformationWidget.h"
#include "CMainWindow.h"
#include "CStepManager.h"
#include "CTradeObserverMgr.h"
#include "CTradeOperIocMgr.h"
#include "FastTodayEntrustWidget.h"
#include "OrderPanelFixture.h"
#include "PositionListWorld.h"
#include "RecordsTestSupport.h"
#include "SStopProfitLoss.h"
#include "SearchBox.h"
#include "TradeOrderHost.h"
#include "OrderPrompt.h"
#include "SendTradeReq.h"
#include "CTradeStep.h"
#include "CurrentTradeInstrument.h"

#include <QAbstractButton>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPropertyAnimation>


namespace {

using PositionListTest::Held;
using WidgetTrade::TradeBackEnd;

constexpr int kStKind = 3;
const char* const kPortfolioPaths[] = {"/portfolio", "/portfolio", "/portfolioIB", "/portfolioST"};

const char* ClassOf(const QObject* object)
{
    return object ? object->metaObject()->className() : "none";
}

class FastTradeWndTest : public PositionListTest::PositionListWorld<CFastPositionWidget, CFastPosition>
{
protected:
    void TearDown() override
    {
        window.reset();
        WidgetTest::ModalAnswerer closer; // a notice left open
        for (int round = 0; round < 3; ++round) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QTest::qWait(10); // the round's releases run
        }
        PositionListWorld::TearDown();
    }

    // Logs the kind in with a trade token, serves its positions and opens the window.
    // The account's figures come in the same reply, beside the products.
    void OpenWindow(int kind, const QJsonArray& products = {}, QJsonObject figures = {})
    {
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TradeBackEnd::Get().StartTest(PositionListTest::Account(kind, "fast-token"));
        CGetTradeClientToken::GetInstance()->SetTradeClientToken("fast-trade");
        figures.insert(QStringLiteral("products"), products);
        TradeBackEnd::Get().ServeJson(kPortfolioPaths[kind], figures);
        window = std::make_unique<CFastTradeWnd>();
        window->resize(1100, 360);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    QWidget* Area(const char* name) const { return window->findChild<QWidget*>(QLatin1String(name)); }
    // The figure the account tab shows beside a caption.
    QString AccountFigure(const QString& caption) const
    {
        for (QLabel* name : window->AccountInfo()->findChildren<QLabel*>(QStringLiteral("name"))) {
            if (name->text() != caption)
                continue;
            for (QHBoxLayout* pair : window->AccountInfo()->findChildren<QHBoxLayout*>()) {
                const int at = pair->indexOf(name);
                if (at >= 0 && pair->itemAt(at + 1) && pair->itemAt(at + 1)->widget())
                    return qobject_cast<QLabel*>(pair->itemAt(at + 1)->widget())->text();
            }
        }
        return QStringLiteral("(no %1)").arg(caption);
    }
    QString Caption(int tab) const { return window->TabBar()->TabButton(tab)->text(); }
    // A standard account's figures beside the products of its portfolio reply.
    static QJsonObject Cash(const char* cash)
    {
        return {{"total_avail_cash", cash}, {"avail_pp", cash}, {"used_pp", "0.00"}, {"rate", "7.8"}};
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

    std::unique_ptr<CFastTradeWnd> window;
};

TEST_F(FastTradeWndTest, EachKindPlacesItsPanelsAndTabs)
{
    for (int kind = 0; kind <= kStKind; ++kind) {
        SCOPED_TRACE(testing::Message() << "kind " << kind);
        OpenWindow(kind);
        EXPECT_EQ(window->AccountKind(), kind);

        // The order-entry panel and the stop panel are those the order registry makes.
        std::unique_ptr<QWidget> order(CTradeOperIocMgr::GetInstance()->Resolve<QWidget>(kind, TradeOper_Panel));
        std::unique_ptr<QWidget> stop(CTradeOperIocMgr::GetInstance()->Resolve<QWidget>(kind, TradeOper_ProfitLoss));
        ASSERT_NE(window->OrderPanel(), nullptr);
        EXPECT_STREQ(ClassOf(window->OrderPanel()), ClassOf(order.get()));
        EXPECT_STREQ(ClassOf(window->ProfitLossPanel()), ClassOf(stop.get()));
        EXPECT_EQ(window->ProfitLossPanel() != nullptr, kind == kStKind);
        // Only the ST account has a stop-order observer, and its stop panel works with it.
        EXPECT_EQ(window->Observer() != nullptr, kind == kStKind);
        if (QWidget* stopPanel = window->ProfitLossPanel()) {
            EXPECT_TRUE(stopPanel->isEnabled());
        }

        // Order panel left over two rows, the tab bar above the tab's content on the right.
        auto* grid = qobject_cast<QGridLayout*>(window->layout());
        ASSERT_NE(grid, nullptr);
        const struct
        {
            const char* name;
            QWidget* content;
            int row, column, rowSpan;
            Qt::Alignment alignment;
        } areas[] = {
            {"TradeOrder", window->OrderPanel(), 0, 0, 2, {}},
            {"SwitchTab", window->TabBar(), 0, 1, 1, Qt::AlignTop},
            {"MultiFunc", window->AccountInfo(), 1, 1, 1, Qt::AlignTop},
        };
        for (const auto& area : areas) {
            SCOPED_TRACE(area.name);
            QWidget* container = Area(area.name);
            ASSERT_NE(container, nullptr);
            EXPECT_EQ(area.content->parentWidget(), container);
            EXPECT_TRUE(area.content->isVisible());
            const int index = grid->indexOf(container);
            int row = -1, column = -1, rowSpan = -1, columnSpan = -1;
            grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
            EXPECT_EQ(row, area.row);
            EXPECT_EQ(column, area.column);
            EXPECT_EQ(rowSpan, area.rowSpan);
            EXPECT_EQ(grid->itemAt(index)->alignment(), area.alignment);
        }
        EXPECT_EQ(grid->spacing(), 0);

        const QStringList captions{"账户信息", "持仓", "当日委托"};
        for (int tab = 0; tab < captions.size(); ++tab) {
            EXPECT_EQ(Caption(tab), captions[tab]);
            EXPECT_EQ(window->TabBar()->TabButton(tab)->objectName(), QStringLiteral("switchTab"));
        }
        EXPECT_TRUE(window->TabBar()->TabButton(0)->isChecked());
        // The positions in their ST mode only for the ST account.
        EXPECT_EQ(window->Positions()->findChild<QPushButton*>(QStringLiteral("header_amount_num"))->text(),
                  kind == kStKind ? QStringLiteral("市值(保证金)/数量") : QStringLiteral("市值/数量"));
    }
}

TEST_F(FastTradeWndTest, TabsShowTheirContentAndTheCaptionsCountTheLists)
{
    SetPrice("0700", 388.2);
    SetPrice("AAPL", 190.5);
    SetPrice("600519", 1702);
    OpenWindow(0, {Held("HKSE", "00700", "1000", "350"), Held("NASDAQ", "AAPL", "-200", "195.5"),
                   Held("SH", "600519", "100", "1650")});
    // The positions ask as soon as they are built, shown or not, and count in their caption.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Caption(FastTradeTab_Position) == QStringLiteral("持仓(3)"); }, 10000))
        << Caption(FastTradeTab_Position).toStdString();
    EXPECT_EQ(Caption(FastTradeTab_AccountInfo), QStringLiteral("账户信息"));

    const struct
    {
        int tab;
        QWidget* content;
    } tabs[] = {{FastTradeTab_Position, window->Positions()},
                {FastTradeTab_TodayEntrust, window->TodayEntrust()},
                {FastTradeTab_AccountInfo, window->AccountInfo()}};
    TradeBackEnd::Get().ServeJson(RecordsTest::PathsOf(0).todayOrders, QJsonObject{{"list", RecordsTest::OrdersOf(0)}});
    for (const auto& tab : tabs) {
        SCOPED_TRACE(tab.tab);
        QTest::mouseClick(window->TabBar()->TabButton(tab.tab), Qt::LeftButton);
        if (tab.tab == FastTradeTab_TodayEntrust) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return !window->TodayEntrust()->Records().isEmpty(); }, 10000));
        }
        EXPECT_EQ(window->GetCustomWidget(FastTradeLayout_MultiFunc), tab.content);
        EXPECT_TRUE(tab.content->isVisible());
        EXPECT_TRUE(window->TabBar()->TabButton(tab.tab)->isChecked());
    }

    // Today's orders ask when their tab is chosen and when the trade login asks for the
    // window's data, and count in their caption.
    const QByteArray todayPath = RecordsTest::PathsOf(0).todayOrders;
    const int rows = window->TodayEntrust()->Records().size();
    EXPECT_GT(rows, 0);
    EXPECT_EQ(Caption(FastTradeTab_TodayEntrust), QStringLiteral("当日委托(%1)").arg(rows));
    const int asked = TradeBackEnd::Get().At(todayPath).size();
    emit CGlobalSignal::GetInstance()->Signal_ReqTradeInfo();
    EXPECT_TRUE(TradeBackEnd::Get().WaitFor(todayPath, asked + 1));

    // Each count renames only its own tab, zero included; other values change nothing.
    emit CGlobalSignal::GetInstance()->Signal_ListTotal(FastTradeTab_TodayEntrust, 0);
    EXPECT_EQ(Caption(FastTradeTab_TodayEntrust), QStringLiteral("当日委托(0)"));
    emit CGlobalSignal::GetInstance()->Signal_ListTotal(FastTradeTab_Position, 12);
    EXPECT_EQ(Caption(FastTradeTab_Position), QStringLiteral("持仓(12)"));
    emit CGlobalSignal::GetInstance()->Signal_ListTotal(static_cast<EFastTradeSwitchTab>(7), 1);
    EXPECT_EQ(Caption(FastTradeTab_AccountInfo), QStringLiteral("账户信息"));
}

TEST_F(FastTradeWndTest, TheWindowTakesTheOrderPanelsHeightAndTellsTheStockPage)
{
    QSignalSpy heights(CGlobalSignal::GetInstance(), &CGlobalSignal::Signal_ResizeFastTrade);
    for (int kind = 0; kind <= kStKind; ++kind) {
        SCOPED_TRACE(testing::Message() << "kind " << kind);
        OpenWindow(kind);
        QWidget* order = window->OrderPanel();
        // Shown, the window is as high as the panel's own size.
        EXPECT_EQ(order->size(), order->sizeHint());
        EXPECT_EQ(window->height(), order->height());

        window->TabBar()->setFixedHeight(30);
        order->setFixedHeight(300);
        heights.clear();
        emit CGlobalSignal::GetInstance()->Signal_TradeOperationResize();
        EXPECT_EQ(window->height(), 300);
        EXPECT_EQ(Area("TradeOrder")->size(), order->size());
        EXPECT_EQ(Area("MultiFunc")->height(), 270);
        ASSERT_EQ(heights.size(), 1);
        EXPECT_EQ(heights.takeFirst().first().toInt(), 324);

        // The trade window's lists switch the trade window only.
        emit CGlobalSignal::GetInstance()->Signal_ChangeTradeOrders(TradeOrders_ProfitLoss);
        EXPECT_EQ(window->GetCustomWidget(FastTradeLayout_TradeOrder), order);
        // Its own list's stop action: the stop panel where the kind has one; elsewhere the
        // order panel stays.
        window->Host()->ShowOrders(TradeOrders_ProfitLoss);
        QWidget* shown = window->GetCustomWidget(FastTradeLayout_TradeOrder);
        if (QWidget* stop = window->ProfitLossPanel()) {
            EXPECT_EQ(shown, stop);
            EXPECT_FALSE(order->isVisible());
            EXPECT_EQ(window->height(), stop->height());
            ASSERT_FALSE(heights.isEmpty());
            EXPECT_EQ(heights.last().first().toInt(), stop->height() + 24);
        } else {
            EXPECT_EQ(shown, order);
            EXPECT_EQ(window->height(), 300);
        }
        window->Host()->ShowOrders(TradeOrders_Panel);
        EXPECT_EQ(window->GetCustomWidget(FastTradeLayout_TradeOrder), order);

        // While another tab of the stock page shows, another page's panel leaves its height alone.
        window->hide();
        heights.clear();
        emit CGlobalSignal::GetInstance()->Signal_TradeOperationResize();
        EXPECT_TRUE(heights.isEmpty());
    }
}

TEST_F(FastTradeWndTest, ABlinkStartsOnlyWhenNoneIsRunning)
{
    OpenWindow(1);
    QPropertyAnimation* blink = window->BlinkAnimation();
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(window->graphicsEffect());
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(blink->targetObject(), effect);
    EXPECT_EQ(blink->duration(), 500);
    EXPECT_EQ(blink->state(), QAbstractAnimation::Stopped);

    emit CGlobalSignal::GetInstance()->Signal_FastTradeOrderAdd();
    ASSERT_EQ(blink->state(), QAbstractAnimation::Running);
    ASSERT_TRUE(QTest::qWaitFor([&] { return blink->currentTime() > 0; }));

    const int elapsed = blink->currentTime();
    EXPECT_GT(elapsed, 0);
    // A second request within the blink does not restart it.
    emit CGlobalSignal::GetInstance()->Signal_FastTradeOrderAdd();
    EXPECT_GE(blink->currentTime(), elapsed);
    ASSERT_TRUE(QTest::qWaitFor([&] { return blink->state() == QAbstractAnimation::Stopped; }, 2000));
    EXPECT_GT(effect->opacity(), 0.99) << "faded out and back in";

    emit CGlobalSignal::GetInstance()->Signal_FastTradeOrderAdd();
    EXPECT_EQ(blink->state(), QAbstractAnimation::Running);
    EXPECT_LT(blink->currentTime(), elapsed);
}

// The account tab after a fill: the positions' reply that tells the fill tells the cash too,
// and the tab takes both at once, though its own request left before the fill.
TEST_F(FastTradeWndTest, TheAccountTabsCashFollowsAFillWithThePositions)
{
    SetPrice("0700", 388.2);
    OpenWindow(0, {Held("HKSE", "00700", "1000", "350")},
               {{"total_avail_cash", "1000000.00"}, {"avail_pp", "1000000.00"}, {"used_pp", "0.00"}, {"rate", "7.8"}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return AccountFigure(QStringLiteral("净资产：")) == QStringLiteral("1,388,200.00"); },
                                10000))
        << AccountFigure(QStringLiteral("净资产：")).toStdString();
    EXPECT_EQ(AccountFigure(QStringLiteral("可用现金：")), QStringLiteral("1,000,000.00"));

    // 100 more bought at 368.40; only the position list asks after the fill.
    TradeBackEnd::Get().ServeJson(kPortfolioPaths[0],
                                  {{"products", QJsonArray{Held("HKSE", "00700", "1100", "352.58")}},
                                   {"total_avail_cash", "963160.00"},
                                   {"avail_pp", "963160.00"},
                                   {"used_pp", "0.00"},
                                   {"rate", "7.8"}});
    window->Positions()->reqPositionDetails();
    ASSERT_TRUE(QTest::qWaitFor([&] { return AccountFigure(QStringLiteral("证券市值：")) == QStringLiteral("427,020.00"); },
                                10000))
        << AccountFigure(QStringLiteral("证券市值：")).toStdString();
    EXPECT_EQ(AccountFigure(QStringLiteral("可用现金：")), QStringLiteral("963,160.00"));
    EXPECT_EQ(AccountFigure(QStringLiteral("净资产：")), QStringLiteral("1,390,180.00"));
}

// A close filled in the background, told first by the account observer's own request: its
// reply tells positions and cash together, so the position list drops 00005 as the cash
// takes the proceeds, and market value and net assets never count them twice.
TEST_F(FastTradeWndTest, TheProceedsOfAFillNeverShowBesideThePositionTheyCameFrom)
{
    SetPrice("0005", 62.55);
    OpenWindow(0, {Held("HKSE", "00005", "400", "60")}, Cash("100000.00"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return AccountFigure(QStringLiteral("净资产：")) == QStringLiteral("125,020.00"); },
                                10000))
        << AccountFigure(QStringLiteral("净资产：")).toStdString();
    ASSERT_EQ(window->Positions()->findChildren<CFastPosition*>().size(), 1);

    // The 全平 of 400 at 62.550 has filled; only the account observer asks.
    QJsonObject sold = Cash("125020.00");
    sold.insert(QStringLiteral("products"), QJsonArray{});
    TradeBackEnd::Get().ServeJson(kPortfolioPaths[0], sold);
    CAccountObserverCenter::GetInstance()->GetObserver(0)->RequestData();
    ASSERT_TRUE(QTest::qWaitFor([&] { return AccountFigure(QStringLiteral("可用现金：")) == QStringLiteral("125,020.00"); },
                                10000));
    EXPECT_EQ(AccountFigure(QStringLiteral("证券市值：")), QStringLiteral("0.00"));
    EXPECT_EQ(AccountFigure(QStringLiteral("净资产：")), QStringLiteral("125,020.00"));
    EXPECT_TRUE(window->Positions()->findChildren<CFastPosition*>().isEmpty());
    EXPECT_EQ(Caption(FastTradeTab_Position), QStringLiteral("持仓(0)"));
}

// An order from the fast-trade panel while the trade window shows 账户信息, 货币兑换 or 资金明细:
// the fast panel's account tab and positions follow it as they do with 交易 shown.
TEST_F(FastTradeWndTest, EveryViewOfTheAccountFollowsAnOrderWhateverPageTheTradeWindowShows)
{
    SetPrice("0005", 62.55);
    for (const ESubMenu shown : {SubMenu_AccountInfo, SubMenu_CurrencyExchange, SubMenu_MoneyDetail}) {
        SCOPED_TRACE(testing::Message() << "page " << shown);
        OpenWindow(0, {Held("HKSE", "00005", "400", "60")}, Cash("100000.00"));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return AccountFigure(QStringLiteral("证券市值：")) == QStringLiteral("25,020.00"); }, 10000));
        CTradeStep::GetInstance()->SetCurStep(shown); // as the trade window does when it shows the page
        SettledRequests(kPortfolioPaths[0]);

        QJsonObject sold = Cash("125020.00");
        sold.insert(QStringLiteral("products"), QJsonArray{});
        TradeBackEnd::Get().ServeJson(kPortfolioPaths[0], sold);
        SendTradeReq sender;
        sender.ShowResultPrompt(true, QStringLiteral("卖出下单"), QString());
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return AccountFigure(QStringLiteral("可用现金：")) == QStringLiteral("125,020.00")
                       && window->Positions()->findChildren<CFastPosition*>().isEmpty();
            },
            10000))
            << AccountFigure(QStringLiteral("可用现金：")).toStdString();
        EXPECT_EQ(AccountFigure(QStringLiteral("净资产：")), QStringLiteral("125,020.00"));
        sender.ResultPrompt()->hide();
    }
    CTradeStep::GetInstance()->SetCurStep(SubMenu_Trade);
}

// The stop-order record a stop panel shows, by its instrument caption.
bool ShowsInstrument(QWidget* stop, const QString& instrumentId)
{
    for (QLabel* label : stop->findChildren<QLabel*>(QStringLiteral("contentLabel")))
        if (label->text() == instrumentId)
            return true;
    return false;
}

const SStopProfitLoss& RecordOf(CBaseTradeObserver* observer)
{
    return *observer->PayloadAs<SStopProfitLoss>();
}

// Each window's rows act on that window alone: the fast window keeps a stop-order record of
// its own, which its list fills, and a double-click on its row fills its own order panel;
// the trade window's record, its validity and the instrument it trades stay as they were.
TEST_F(FastTradeWndTest, ARowOfTheFastListActsOnTheFastWindowAlone)
{
    SetPrice("0700", 388.2);
    OpenWindow(kStKind, {Held("HKSE", "00700", "300", "350")});
    // The trade window's record, as its page keeps it: a US position chosen there, a
    // validity chosen in its stop panel, and the instrument its form trades.
    std::unique_ptr<CBaseTradeObserver> page(
        CTradeOperIocMgr::GetInstance()->Resolve<CBaseTradeObserver>(kStKind, TradeOper_Observer));
    ASSERT_NE(page, nullptr);
    TradeOrderHost::Shared()->SetStopObserver(page.get());
    PostionInfo apple;
    apple.quantity = QStringLiteral("10");
    apple.name = QStringLiteral("苹果");
    TradeOrderHost::Shared()->SetPositionInfo(instrument_key(QStringLiteral("NASDAQ"), QStringLiteral("AAPL")), apple);
    page->SetValidity(1);
    const instrument_key traded(QStringLiteral("NASDAQ"), QStringLiteral("AAPL"));
    CGlobalVar::GetInstance()->SetCurTradeInstrument(traded, false, false);

    // A second window builds its stop panel without touching the trade window's record.
    auto other = std::make_unique<CFastTradeWnd>();
    ASSERT_NE(window->Observer(), nullptr);
    EXPECT_NE(window->Observer(), page.get());
    EXPECT_NE(other->Observer(), window->Observer());
    EXPECT_EQ(RecordOf(page.get()).validity, 1);

    QTest::mouseClick(window->TabBar()->TabButton(FastTradeTab_Position), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->Positions()->findChildren<CFastPosition*>().size() == 1; }, 10000));
    CFastPosition* row = window->Positions()->findChildren<CFastPosition*>().front();
    QTest::mouseClick(row, Qt::LeftButton);
    auto* stopAction = window->Positions()->findChild<QPushButton*>(QStringLiteral("action_stop"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return stopAction->isVisible(); }, 2000));
    WidgetTest::ModalAnswerer closer; // the order-add reminder, if the back end's word says so
    QTest::mouseClick(stopAction, Qt::LeftButton);

    EXPECT_EQ(RecordOf(window->Observer()).instrumentId, QStringLiteral("00700.HKEX"));
    EXPECT_TRUE(ShowsInstrument(window->ProfitLossPanel(), QStringLiteral("00700.HKEX")));
    EXPECT_EQ(RecordOf(page.get()).instrumentName, QStringLiteral("苹果")) << "the trade window's record stays";
    EXPECT_EQ(RecordOf(page.get()).validity, 1);
    EXPECT_TRUE(RecordOf(other->Observer()).code.isEmpty());
    EXPECT_FALSE(ShowsInstrument(other->ProfitLossPanel(), QStringLiteral("00700.HKEX")));

    QTest::mouseDClick(row, Qt::LeftButton);
    EXPECT_EQ(window->Host()->Instrument().code, QStringLiteral("0700"));
    EXPECT_TRUE(IsSameTradeInstrument(CGlobalVar::GetInstance()->GetCurTradeInstrument(), traded))
        << "the trade window's form keeps its instrument";

    TradeOrderHost::Shared()->SetStopObserver(nullptr);
    other.reset();
}

// Outside the ST account the window has no stop panel: the position list does not offer the
// stop action, and the order panel stays.
TEST_F(FastTradeWndTest, TheStopActionIsNotOfferedOutsideTheStAccount)
{
    SetPrice("0700", 388.2);
    OpenWindow(0, {Held("HKSE", "00700", "1000", "350")});
    QTest::mouseClick(window->TabBar()->TabButton(FastTradeTab_Position), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->Positions()->findChildren<CFastPosition*>().size() == 1; }, 10000));
    QTest::mouseClick(window->Positions()->findChildren<CFastPosition*>().front(), Qt::LeftButton);
    auto* close = window->Positions()->findChild<QPushButton*>(QStringLiteral("action_cls"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return close->isVisible(); }, 2000));
    EXPECT_FALSE(window->Positions()->findChild<QPushButton*>(QStringLiteral("action_stop"))->isVisible());
    EXPECT_EQ(window->GetCustomWidget(FastTradeLayout_TradeOrder), window->OrderPanel());
    EXPECT_TRUE(window->OrderPanel()->isVisible());
}

// The window around the standard account's real order panel: the stock page's instrument
// becomes the one the panel trades, and an order goes out for it, never for the last one.
class FastTradeOrderTest : public OrderPanelTest::OrderPanel
{
protected:
    void SetUp() override
    {
        OrderPanelTest::OrderPanel::SetUp();
        panel.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        window = std::make_unique<CFastTradeWnd>();
        window->resize(1100, 360);
        window->show();
        // The fixture's helpers work on the window's panel; the window owns it.
        panel.reset(qobject_cast<TradeOperationEtc*>(window->OrderPanel()));
        ASSERT_NE(panel, nullptr);
    }

    void TearDown() override
    {
        (void)panel.release();
        window.reset();
        OrderPanelTest::OrderPanel::TearDown();
    }

    // As the stock page does when it shows an instrument; waits for its lot and price.
    ::testing::AssertionResult ShowOnStockPage(const char* exchange, const char* code)
    {
        const int portfolios = backEnd().At(Traits::kPortfolioPath).size();
        CGlobalVar::GetInstance()->SetInstrument(instrument_key(QLatin1String(exchange), QLatin1String(code)));
        const OrderPanelTest::Instrument& data = OrderPanelTest::Instruments().at(code);
        if (!QTest::qWaitFor([&] { return panel->LotSize() == data.lot && panel->Price() == data.lastPrice; }, 15000))
            return ::testing::AssertionFailure() << code << ": the panel did not follow";
        if (!backEnd().WaitFor(Traits::kPortfolioPath, portfolios + 1))
            return ::testing::AssertionFailure() << code << ": no portfolio request";
        if (!QTest::qWaitFor([&] { return PortfolioShown(); }, 15000))
            return ::testing::AssertionFailure() << code << ": no portfolio reply";
        return ::testing::AssertionSuccess();
    }

    std::unique_ptr<CFastTradeWnd> window;
};

// The stock page shows an instrument, so the quote library holds it. The panel traded another
// one meanwhile (its own search); shown again, it trades the page's instrument and takes the
// lot and price the cache hands out at once.
TEST_F(FastTradeOrderTest, ShownAgainThePanelTakesThePagesInstrumentFromTheCache)
{
    ASSERT_TRUE(ShowOnStockPage("HKSE", "0883"));
    window->Host()->SetInstrument(instrument_key(QStringLiteral("NASDAQ"), QStringLiteral("PARKED")));
    ASSERT_EQ(panel->LotSize(), 1);
    window->hide();
    window->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->LotSize() == 1000 && panel->Price() == 18.52; }, 5000))
        << "lot " << panel->LotSize() << ", price " << panel->Price();
    ASSERT_TRUE(QTest::qWaitFor([&] { return PortfolioShown(); }, 15000));
    Type(QuantityEdit(), QStringLiteral("1000"));
    QTest::mouseClick(Button("买入"), Qt::LeftButton);
    const QMap<QString, QString> form = ConfirmAndReadForm(0);
    EXPECT_EQ(form.value("symbol"), QStringLiteral("00883"));
    EXPECT_EQ(form.value("qty"), QStringLiteral("1000"));
}

// The stock page builds its fast-trade window while the trade window trades another
// instrument: the window's panel shows the page's from the start, with its lot and price,
// and the trade window keeps its own.
TEST_F(FastTradeOrderTest, AWindowBuiltWhileTheTradeWindowTradesAnotherShowsThePages)
{
    ASSERT_TRUE(ShowOnStockPage("HKSE", "3690"));
    Trade("NASDAQ", "AMD");
    EXPECT_EQ(panel->TradeCode(), QStringLiteral("03690")) << "the open window's panel keeps the page's";
    CFastTradeWnd later;
    auto* shown = qobject_cast<TradeOperationEtc*>(later.OrderPanel());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->TradeCode(), QStringLiteral("03690"));
    EXPECT_EQ(shown->findChild<QLineEdit*>(QStringLiteral("CodeLineEdit"))->text(), QStringLiteral("03690.HK"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown->LotSize() == 100 && shown->Price() == 98.5; }, 15000))
        << "lot " << shown->LotSize() << ", price " << shown->Price();
    EXPECT_EQ(CGlobalVar::GetInstance()->GetCurTradeInstrument(), instrument_key("NASDAQ", "AMD"));
}

TEST_F(FastTradeOrderTest, TheStockPagesInstrumentIsTradedAndTheNextOrderCarriesIt)
{
    // The trade window's instrument and order area are its own.
    const instrument_key traded = CGlobalVar::GetInstance()->GetCurTradeInstrument();
    QSignalSpy tradeWindowOrders(CGlobalSignal::GetInstance(), &CGlobalSignal::Signal_ChangeTradeOrders);
    QSignalSpy orders(window->Host(), &TradeOrderHost::sigOrders);
    ASSERT_TRUE(ShowOnStockPage("HKSE", "1299"));
    EXPECT_EQ(window->Host()->Instrument(), instrument_key("HKSE", "1299"));
    ASSERT_FALSE(orders.isEmpty());
    EXPECT_EQ(orders.last().first().value<ETradeOrders>(), TradeOrders_Panel);

    ASSERT_TRUE(ShowOnStockPage("HKSE", "0941"));
    EXPECT_EQ(window->Host()->Instrument(), instrument_key("HKSE", "0941"));
    EXPECT_EQ(CGlobalVar::GetInstance()->GetCurTradeInstrument(), traded);
    EXPECT_TRUE(tradeWindowOrders.isEmpty());
    EXPECT_EQ(window->GetCustomWidget(FastTradeLayout_TradeOrder), window->OrderPanel());
    ChooseType(QStringLiteral("限价"));
    Type(PriceEdit(), QStringLiteral("72.10"));
    Type(QuantityEdit(), QStringLiteral("500"));
    QTest::mouseClick(Button("买入"), Qt::LeftButton);
    const QMap<QString, QString> form = ConfirmAndReadForm(0);
    EXPECT_EQ(form.value("exchange"), QStringLiteral("HKEX"));
    EXPECT_EQ(form.value("symbol"), QStringLiteral("00941"));
    EXPECT_EQ(form.value("qty"), QStringLiteral("500"));
    EXPECT_EQ(form.value("bs_flag"), QStringLiteral("B"));
}

// 贵州茅台 on the stock page: the panel shows its first last price, 1690.220, and the quote
// moves on. The panel keeps the price it shows until the user changes it; 买入 confirms and
// sends that price, not a later quote.
TEST_F(FastTradeOrderTest, TheConfirmationShowsThePriceThePanelShows)
{
    m_cash = QStringLiteral("1000000"); // enough for a lot: the buy goes to its confirmation
    ServePortfolio(OrderPanelTest::kSellable);
    ASSERT_TRUE(ShowOnStockPage("SH", "600519"));
    ASSERT_EQ(PriceEdit()->text(), QStringLiteral("1690.220"));
    const instrument_key shown("SH", "600519");
    for (const double moved : {1689.29, 1689.0}) {
        const QList<KestTest::QuoteRequest> subscribed = quotes->requests([](const KestTest::QuoteRequest& r) {
            return r.msgId == vexaproto::Msg_Quotation_ReqDyna && r.sub() == quote::SubOn && r.instrument() == "600519";
        });
        ASSERT_FALSE(subscribed.isEmpty());
        quote::ResponseDyna body;
        body.add_dynadata()->set_lastprice(moved);
        quotes->send(KestTest::QuoteTestServer::envelope(subscribed.last().reqId, subscribed.last().msgId + 1, &body));
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->Host()->KnownQuote(shown).lastPrice == moved; }, 5000))
            << "the quote did not move to " << moved;
    }
    EXPECT_EQ(PriceEdit()->text(), QStringLiteral("1690.220")) << "a later quote rewrote the price";
    Type(QuantityEdit(), QStringLiteral("100"));
    QTest::mouseClick(Button("买入"), Qt::LeftButton);
    TradeOrderPopupWnd* popup = panel->Confirmation(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup->isVisible(); }, 2000));
    EXPECT_EQ(popup->RowValue(TradeOrderPopupWnd::Row_Price)->text(), QStringLiteral("1690.220"));
    EXPECT_EQ(PriceEdit()->text(), QStringLiteral("1690.220"));
    const QMap<QString, QString> form = ConfirmAndReadForm(0);
    EXPECT_EQ(form.value("symbol"), QStringLiteral("600519"));
    EXPECT_EQ(form.value("price"), QStringLiteral("1690.220"));
}


// The client's main window: the trade page traded a US stock when 腾讯控股 is opened by the
// title bar's search; the stock page's 快捷交易 shows 00700 from the start, and again when
// the tab or the page shows after the trade window traded something else meanwhile, which
// keeps trading its own.
class FastTradeOnTheStockPage : public OrderPanelTest::OrderPanel
{
};

TEST_F(FastTradeOnTheStockPage, TheTabTradesThePagesInstrumentWheneverItShows)
{
    panel.reset();
    CMainWindow main(nullptr, CMainWindow::Tray::Unavailable);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    const instrument_key traded("NASDAQ", "NVDA");
    CGlobalVar::GetInstance()->SetCurTradeInstrument(traded); // as the trade page does when it opens

    auto* search = main.findChild<SearchBox*>(QStringLiteral("SearchEdit"));
    ASSERT_NE(search, nullptr);
    search->doSearch(QStringLiteral("HKSE"), QStringLiteral("00700"), QStringLiteral("腾讯控股"), QStringLiteral("HKEX"));
    auto* info = main.findChild<CInformationWidget*>();
    ASSERT_NE(info, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return info->isVisible(); }, 5000)) << "the stock page";
    QAbstractButton* fastTab = info->TabBar()->TabButton(CInformationWidget::TabFastTrade);
    ASSERT_NE(fastTab, nullptr);
    ASSERT_TRUE(fastTab->isVisible());

    const auto expectPagesInstrument = [&](const char* when) {
        SCOPED_TRACE(when);
        CFastTradeWnd* fast = info->FastTradePanel();
        ASSERT_NE(fast, nullptr);
        ASSERT_TRUE(fast->isVisible());
        auto* order = qobject_cast<TradeOperationEtc*>(fast->OrderPanel());
        ASSERT_NE(order, nullptr);
        EXPECT_EQ(order->TradeCode(), QStringLiteral("00700"));
        EXPECT_EQ(order->findChild<QLineEdit*>(QStringLiteral("CodeLineEdit"))->text(), QStringLiteral("00700.HK"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return order->LotSize() == 100 && order->Price() > 0; }, 15000))
            << "lot " << order->LotSize() << ", price " << order->Price();
        EXPECT_EQ(CGlobalVar::GetInstance()->GetCurTradeInstrument(), traded) << "the trade window's stays";
    };
    QTest::mouseClick(fastTab, Qt::LeftButton);
    expectPagesInstrument("the tab first shown");

    // The trade window trades another stock; the user looks at 新闻 and comes back.
    CGlobalVar::GetInstance()->SetCurTradeInstrument(traded);
    QTest::mouseClick(info->TabBar()->TabButton(CInformationWidget::TabNews), Qt::LeftButton);
    QTest::mouseClick(fastTab, Qt::LeftButton);
    expectPagesInstrument("the tab shown again");

    // Likewise when the whole page comes back from the quote lists.
    CStepManager::GetInstance()->GoStep(PageConf{0, 10, 2, 2, 3, 0});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !info->isVisible(); }, 5000));
    CGlobalVar::GetInstance()->SetCurTradeInstrument(traded);
    CStepManager::GetInstance()->GoBack();
    ASSERT_TRUE(QTest::qWaitFor([&] { return info->isVisible(); }, 5000));
    ASSERT_EQ(CGlobalVar::GetInstance()->GetInstrument(), instrument_key("HKSE", "0700"));
    expectPagesInstrument("the page shown again");
}

} // namespace
