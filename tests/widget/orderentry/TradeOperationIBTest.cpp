// The IB order panel driven with QTest: typed values to the wire with the IB order types,
// its figures, the sell table with the short-sell reminder, and position actions that wait
// on a shortable stock.
#include "CBaseTextEdit.h"
#include "CSensorsDataManager.h"
#include "IBShortPopupWnd.h"
#include "ModalAnswerer.h"
#include "OperationWaringWnd.h"
#include "OrderPanelFixture.h"
#include "TradeOrderPromptWnd.h"

#include <QElapsedTimer>

namespace {

using namespace OrderPanelTest;
using OrderConfirmationTest::VisibleRows;

// NVDA has a short-sell pool; NFLX and the Hong Kong codes have none.
constexpr const char* kShortPool = "1200000";

class IBPanel : public OrderPanelIB
{
protected:
    void SetUp() override
    {
        OrderPanelIB::SetUp();
        detailServer().route("POST", QuoteCenterTest::QuoteApiLoopback::kDetailPath,
                             [](const KestTest::HttpRequestRecord& request) {
            const QMap<QString, QString> form = request.form();
            QJsonObject data{{"symbol", form.value("symbol")}, {"exchange", form.value("exchange")}};
            if (form.value("symbol") == QLatin1String("NVDA"))
                data.insert("going_short", QJsonObject{{"available", kShortPool}});
            return KestTest::HttpReply::json(
                QJsonDocument(QJsonObject{{"status", 0}, {"info", "ok"}, {"data", data}}).toJson());
        });
    }

    static KestTest::HttpTestServer& detailServer() { return QuoteCenterTest::QuoteApiLoopback::Instance().web(); }
    static int Details()
    {
        int count = 0;
        for (const KestTest::HttpRequestRecord& request : detailServer().requests())
            count += request.path == QuoteCenterTest::QuoteApiLoopback::kDetailPath;
        return count;
    }

    // Trades the instrument with this sellable quantity, and waits for its stock detail too.
    ::testing::AssertionResult TradeWithSellable(const char* exchange, const char* code, const char* sellable)
    {
        ServePortfolio(sellable);
        const int details = Details();
        Park();
        const ::testing::AssertionResult traded = TradeAndWait(exchange, code);
        if (!traded)
            return traded;
        if (!QTest::qWaitFor([&] { return Details() > details; }, 15000))
            return ::testing::AssertionFailure() << code << ": no stock detail asked";
        const bool shortable = QLatin1String(code) == QLatin1String("NVDA");
        if (!QTest::qWaitFor([&] { return panel->Shortable() == shortable; }, 5000))
            return ::testing::AssertionFailure() << code << ": short pool not read";
        QTest::qWait(50); // a late reply would change nothing, but let it land
        return ::testing::AssertionSuccess();
    }

    void Sell(const QString& quantity)
    {
        Type(QuantityEdit(), quantity);
        ASSERT_TRUE(Button("卖出")->isEnabled());
        QTest::mouseClick(Button("卖出"), Qt::LeftButton);
    }
};

// The IB form writes the price in its shortest decimals; no tick warning for 10.11.
TEST_F(IBPanel, WhatIsTypedIsWhatTheBackEndReceives)
{
    const WireCase cases[] = {
        {"NASDAQ", "NVDA", "限价", "10.11", "1,000", true, "US", "NVDA", "LMT", "1000", "10.11"},
        {"NASDAQ", "NVDA", "限价", "12345.67", "3", true, "US", "NVDA", "LMT", "3", "12345.67"},
        {"NASDAQ", "NVDA", "限价", "0.57", "1,234", false, "US", "NVDA", "LMT", "1234", "0.57"},
        {"NASDAQ", "NFLX", "市价", "", "7", false, "US", "NFLX", "MKT", "7", "700.12"},
        {"HKSE", "1299", "限价", "78.4", "1,000", true, "HKEX", "01299", "LMT", "1000", "78.4"},
        {"HKSE", "0941", "竞价限价", "72.15", "1500", false, "HKEX", "00941", "LOO", "1500", "72.15"},
        {"HKSE", "1299", "市价", "", "200", true, "HKEX", "01299", "MKT", "200", "78.35"},
    };
    for (const WireCase& c : cases)
        ExpectOnTheWire(c);
}

TEST_F(IBPanel, ShowsCashBuyingPowerAndTPlus0OfTheInstrument)
{
    ASSERT_TRUE(TradeAndWait("NASDAQ", "NVDA"));
    EXPECT_NE(Label(QStringLiteral("美元现金:")), nullptr);
    EXPECT_NE(Label(QStringLiteral("100,000.00")), nullptr);
    EXPECT_NE(Label(QStringLiteral("200,000.00")), nullptr);
    EXPECT_NE(Label(QStringLiteral("3")), nullptr) << "T+0 count";
    EXPECT_EQ(TypeBox()->count(), 2);
    // Whole shares that the cash buys: 100,000 / 131.26.
    EXPECT_EQ(panel->MaxQuantity(), 761);
    QTest::mouseClick(Button("1/2"), Qt::LeftButton);
    EXPECT_EQ(QuantityEdit()->text(), QStringLiteral("380"));

    Park();
    ASSERT_TRUE(TradeAndWait("HKSE", "1299")); // lot 200 at 78.35
    EXPECT_NE(Label(QStringLiteral("港元现金:")), nullptr);
    EXPECT_EQ(TypeBox()->count(), 3);
    EXPECT_EQ(panel->MaxQuantity(), 1276);
    QTest::mouseClick(Button("1/2"), Qt::LeftButton);
    EXPECT_EQ(QuantityEdit()->text(), QStringLiteral("600")) << "the fractions round to whole lots";
    Type(PriceEdit(), QStringLiteral("100"));
    EXPECT_EQ(panel->MaxQuantity(), 1000) << "follows the price";
}

TEST_F(IBPanel, TheHelpButtonExplainsTheQuoteTypes)
{
    auto* help = Child<QPushButton>("titleBtn");
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->toolTip(), QStringLiteral("查看报价类型相关解释"));
    WidgetTest::ModalAnswerer answerer;
    QTest::mouseClick(help, Qt::LeftButton);
    ASSERT_TRUE(answerer.WaitAnswered(1));
    ASSERT_EQ(answerer.seen.size(), 1);
    EXPECT_EQ(answerer.seen[0].className, QStringLiteral("CTradeExplainWnd"));
    EXPECT_EQ(answerer.seen[0].title, QStringLiteral("报价类型相关解释"));
}

// A text the market does not offer leaves no order type: nothing can be ordered.
TEST_F(IBPanel, AnUnknownOrderTypeDisablesBuyAndSell)
{
    ASSERT_TRUE(TradeAndWait("NASDAQ", "NVDA"));
    Type(QuantityEdit(), QStringLiteral("10"));
    ASSERT_TRUE(Button("买入")->isEnabled());
    TypeBox()->addItem(QStringLiteral("增强限价"));
    TypeBox()->setCurrentIndex(TypeBox()->count() - 1);
    EXPECT_EQ(panel->OrderTypeCode(), 0);
    EXPECT_FALSE(Button("买入")->isEnabled());
    EXPECT_FALSE(Button("卖出")->isEnabled());
    ChooseType(QStringLiteral("限价"));
    EXPECT_EQ(panel->OrderTypeCode(), 4);
    EXPECT_TRUE(Button("买入")->isEnabled());
}

TEST_F(IBPanel, BuyBeyondTheCashGetsThePromptWithTheServiceNumber)
{
    ASSERT_TRUE(TradeAndWait("NASDAQ", "NVDA"));
    Type(QuantityEdit(), QStringLiteral("800")); // 761 buyable
    const int sent = backEnd().At("/orderAddIB").size();
    QTest::mouseClick(Button("买入"), Qt::LeftButton);
    TradeOrderPromptWnd* prompt = panel->Prompt(0);
    ASSERT_TRUE(prompt->isVisible());
    EXPECT_TRUE(prompt->Text().endsWith(QLatin1String(kHotline)));
    EXPECT_FALSE(panel->Confirmation(0)->isVisible());
    prompt->close();
    EXPECT_EQ(backEnd().At("/orderAddIB").size(), sent);
}

// The sell side: the reminder only for a shortable stock sold beyond its sellable quantity.
TEST_F(IBPanel, SellTable)
{
    // Shortable with enough sellable: the plain sell confirmation.
    ASSERT_TRUE(TradeWithSellable("NASDAQ", "NVDA", "5000"));
    Sell(QStringLiteral("300"));
    EXPECT_FALSE(panel->ShortPopup()->isVisible());
    EXPECT_EQ(ConfirmAndReadForm(2).value("qty"), QStringLiteral("300"));

    // Shortable with too few: the reminder (100 → -200), then the short-sell confirmation.
    ASSERT_TRUE(TradeWithSellable("NASDAQ", "NVDA", "100"));
    Sell(QStringLiteral("300"));
    IBShortPopupWnd* reminder = panel->ShortPopup();
    ASSERT_TRUE(reminder->isVisible());
    EXPECT_FALSE(panel->Confirmation(2)->isVisible());
    EXPECT_EQ(reminder->findChild<CBaseTextEdit*>("IBShortText1")->toPlainText(),
              QStringLiteral("订单成交后，当前股票持仓将由100股变为-200股（做空）。"));
    EXPECT_EQ(reminder->findChild<QLabel*>("IBShortText2")->text(), QStringLiteral("股票卖空池剩余参考值：1,200,000 股"));
    QTest::mouseClick(OrderConfirmationTest::ButtonText(reminder, "继续"), Qt::LeftButton);
    EXPECT_FALSE(reminder->isVisible());
    TradeOrderPopupWnd* shortSell = panel->Confirmation(3);
    ASSERT_TRUE(shortSell->isVisible());
    const QStringList rows = VisibleRows(shortSell);
    EXPECT_TRUE(rows.contains(QStringLiteral("方向:卖出(做空)"))) << rows.join(" | ").toStdString();
    EXPECT_TRUE(rows.contains(QStringLiteral("代码:NVDA"))) << rows.join(" | ").toStdString();
    const QMap<QString, QString> form = ConfirmAndReadForm(3);
    EXPECT_EQ(form.value("bs_flag"), QStringLiteral("S"));
    EXPECT_EQ(form.value("qty"), QStringLiteral("300"));
    EXPECT_EQ(form.value("order_type"), QStringLiteral("LMT"));

    // "取消" on the reminder sends nothing.
    Sell(QStringLiteral("300"));
    ASSERT_TRUE(reminder->isVisible());
    const int sent = backEnd().At("/orderAddIB").size();
    QTest::mouseClick(OrderConfirmationTest::ButtonText(reminder, "取消"), Qt::LeftButton);
    EXPECT_FALSE(reminder->isVisible());
    EXPECT_FALSE(shortSell->isVisible());
    EXPECT_EQ(backEnd().At("/orderAddIB").size(), sent);

    // Not shortable with too few: the plain sell confirmation; the back end decides.
    ASSERT_TRUE(TradeWithSellable("NASDAQ", "NFLX", "100"));
    Sell(QStringLiteral("300"));
    EXPECT_FALSE(panel->ShortPopup()->isVisible());
    EXPECT_EQ(ConfirmAndReadForm(2).value("symbol"), QStringLiteral("NFLX"));

    // Zero quantity: Sell is off, and a sell that comes anyway is refused.
    Type(QuantityEdit(), QStringLiteral("0"));
    EXPECT_FALSE(Button("卖出")->isEnabled());
    QMetaObject::invokeMethod(panel.get(), "slotSellOutOk");
    EXPECT_EQ(ShownRefusal(), QStringLiteral("下单失败：数量须大于0"));
    EXPECT_FALSE(panel->ShortPopup()->isVisible());
    EXPECT_FALSE(panel->Confirmation(2)->isVisible());
}

// Whether a sell goes short is judged by the holding of the instrument shown. NVDA's pool is
// known before its per-symbol reply: until that reply a sell has no holding to be judged by,
// and a position's close waits for it.
TEST_F(IBPanel, TheShortReminderJudgesOnlyByTheShownInstrumentsHolding)
{
    const auto serveLate = [this] {
        const QJsonObject body{{"status", 0}, {"info", "ok"}, {"data", Traits::Portfolio(m_cash, "5000")}};
        KestTest::HttpReply late = KestTest::HttpReply::json(QJsonDocument(body).toJson(QJsonDocument::Compact));
        late.delayMs = 2000;
        backEnd().Serve(Traits::kPortfolioPath, late);
    };
    serveLate();
    Trade("NASDAQ", "NVDA");
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->Shortable() && panel->LotSize() == 1 && panel->Price() > 0; },
                                15000));
    ASSERT_FALSE(panel->FiguresKnown());
    Sell(QStringLiteral("100"));
    EXPECT_FALSE(panel->ShortPopup()->isVisible()) << "a holding of 0 judged";
    EXPECT_FALSE(panel->Confirmation(2)->isVisible());
    EXPECT_EQ(ShownRefusal(), QStringLiteral("下单失败：可卖数量加载中，请稍后再试"));

    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->FiguresKnown(); }, 15000));
    EXPECT_EQ(panel->SellableQuantity(), 5000);
    OrderConfirmationTest::CloseRefusals();
    Sell(QStringLiteral("100"));
    EXPECT_FALSE(panel->ShortPopup()->isVisible());
    ASSERT_TRUE(panel->Confirmation(2)->isVisible());
    panel->Confirmation(2)->close();

    // 全平 of the long position: the row sets the instrument again, and the close waits.
    serveLate();
    Trade("NASDAQ", "NVDA");
    CGlobalVar::GetInstance()->SetPositionAction(1, QString(), QStringLiteral("英伟达"), 300, 131.2, false, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->Confirmation(2)->isVisible() || panel->ShortPopup()->isVisible(); },
                                15000));
    EXPECT_FALSE(panel->ShortPopup()->isVisible());
    EXPECT_TRUE(panel->Confirmation(2)->isVisible());
    EXPECT_EQ(panel->Quantity(), 300);
}

// A negative quantity (a short position) buys; a positive one sells.
TEST_F(IBPanel, PositionActionOfANonShortableStockGoesOnAtOnce)
{
    ASSERT_TRUE(TradeWithSellable("NASDAQ", "NFLX", "5000"));
    CGlobalVar::GetInstance()->SetPositionAction(1, QString(), QStringLiteral("奈飞"), -25, 699.5, false, false);
    ASSERT_TRUE(panel->Confirmation(0)->isVisible());
    EXPECT_EQ(panel->Quantity(), 25);
    EXPECT_EQ(panel->Price(), 700.12) << "the latest quote, not the row's price";
    panel->Confirmation(0)->close();
    CGlobalVar::GetInstance()->SetPositionAction(1, QString(), QStringLiteral("奈飞"), 40, 701, false, true);
    EXPECT_TRUE(panel->Confirmation(2)->isVisible());
    EXPECT_EQ(panel->Quantity(), 40);
}

// Two actions within the wait: only the latest goes on, once.
TEST_F(IBPanel, PositionActionsOnAShortableStockWaitAndOnlyTheLatestGoesOn)
{
    ASSERT_TRUE(TradeWithSellable("NASDAQ", "NVDA", "5000"));
    CGlobalVar* global = CGlobalVar::GetInstance();
    QElapsedTimer clock;
    clock.start();
    global->SetPositionAction(1, QString(), QStringLiteral("英伟达"), 300, 130.0, false, true);
    EXPECT_TRUE(panel->PositionActionWaiting());
    EXPECT_FALSE(panel->Confirmation(2)->isVisible());
    QTest::qWait(200); // the second action comes within the wait of the first
    global->SetPositionAction(1, QString(), QStringLiteral("英伟达"), -7, 131.5, false, true);

    EXPECT_EQ(panel->Quantity(), 7);
    EXPECT_FALSE(panel->Confirmation(0)->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->Confirmation(0)->isVisible(); }, 3000));
    EXPECT_GE(clock.elapsed(), 200 + TradeOperationIB::kPositionActionWaitMs - 50);
    EXPECT_FALSE(panel->Confirmation(2)->isVisible()) << "the earlier action went on too";
    EXPECT_FALSE(panel->ShortPopup()->isVisible());
    const QMap<QString, QString> form = ConfirmAndReadForm(0);
    EXPECT_EQ(form.value("bs_flag"), QStringLiteral("B"));
    EXPECT_EQ(form.value("qty"), QStringLiteral("7"));
    EXPECT_EQ(form.value("price"), QStringLiteral("131.26"));
}

// Closing or destroying the panel during the wait: nothing runs after it.
TEST_F(IBPanel, NothingOfAWaitingPositionActionRunsAfterThePanelCloses)
{
    ASSERT_TRUE(TradeWithSellable("NASDAQ", "NVDA", "5000"));
    CGlobalVar* global = CGlobalVar::GetInstance();
    global->SetPositionAction(1, QString(), QStringLiteral("英伟达"), 300, 130.0, false, true);
    ASSERT_TRUE(panel->PositionActionWaiting());
    panel->close();
    EXPECT_FALSE(panel->PositionActionWaiting());
    QTest::qWait(TradeOperationIB::kPositionActionWaitMs + 200); // past the wait: nothing comes up
    EXPECT_FALSE(panel->Confirmation(2)->isVisible());
    EXPECT_FALSE(panel->TickWarning()->isVisible());

    panel->show();
    global->SetPositionAction(1, QString(), QStringLiteral("英伟达"), 300, 130.0, false, true);
    ASSERT_TRUE(panel->PositionActionWaiting());
    const int sent = backEnd().At("/orderAddIB").size();
    panel.reset();
    QTest::qWait(TradeOperationIB::kPositionActionWaitMs + 200); // past the wait: nothing is sent
    EXPECT_EQ(backEnd().At("/orderAddIB").size(), sent);
}

} // namespace
