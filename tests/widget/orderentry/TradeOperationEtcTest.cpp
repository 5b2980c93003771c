// The standard and global order panel driven with QTest: typed values to the wire, the
// instrument change, the checks lot → tick → cash, the position-action prefill and sectors.
#include "CBaseDataManage.h"
#include "CBaseTextEdit.h"
#include "CSensorsDataManager.h"
#include "CTradeStep.h"
#include "OperationWaringWnd.h"
#include "OrderPanelFixture.h"
#include "SearchBox.h"
#include "TradeOrderPromptWnd.h"

#include <QSignalSpy>
#include <QToolTip>

namespace {

using namespace OrderPanelTest;
using OrderConfirmationTest::VisibleRows;

TEST_F(OrderPanel, WhatIsTypedIsWhatTheBackEndReceives)
{
    // The form writes three decimals.
    const WireCase cases[] = {
        {"HKSE", "1299", "限价", "78.4", "1,000", true, "HKEX", "01299", "L", "1000", "78.400"},
        {"NASDAQ", "NVDA", "限价", "131.37", "12", true, "US", "NVDA", "PL", "12", "131.370"},
        {"HKSE", "0941", "增强限价", "72.15", "1500", false, "HKEX", "00941", "E", "1500", "72.150"},
        {"NASDAQ", "NVDA", "市价", "", "3", true, "US", "NVDA", "M", "3", "131.260"},
        {"HKSE", "1299", "市价", "", "200", false, "HKEX", "01299", "M", "200", "78.350"},
        {"SH", "601318", "限价", "45.68", "12,300", false, "SHA", "601318", "L", "12300", "45.680"},
        {"HKSE", "0941", "竞价限价", "72.1", "500", true, "HKEX", "00941", "I", "500", "72.100"},
        {"NASDAQ", "NVDA", "限价", "0.999", "1,234", false, "US", "NVDA", "PL", "1234", "0.999"},
    };
    for (const WireCase& c : cases)
        ExpectOnTheWire(c);
}

// A (Hong Kong, lot 500, 10.02) and at once B (US, lot 1): nothing of A survives the change,
// nothing can be ordered until B's lot and price arrived, and A's late quotes change nothing.
TEST_F(OrderPanel, AnInstrumentChangeLeavesNothingOfTheEarlierInstrument)
{
    ASSERT_TRUE(TradeAndWait("HKSE", "2318"));
    EXPECT_EQ(panel->TradeCode(), QStringLiteral("02318"));
    Type(QuantityEdit(), QStringLiteral("1000"));
    ASSERT_TRUE(Button("买入")->isEnabled());
    EXPECT_EQ(panel->DownTick(), 0.02);

    const int portfolios = backEnd().At("/portfolioSymbol").size();
    Trade("NASDAQ", "NFLX");
    // Before anything of B arrived.
    EXPECT_EQ(panel->TradeCode(), QStringLiteral("NFLX"));
    EXPECT_EQ(panel->TradeMarket(), QStringLiteral("US"));
    EXPECT_EQ(panel->Price(), 0.0);
    EXPECT_EQ(panel->Quantity(), 0);
    EXPECT_EQ(panel->DownTick(), 0.001);
    EXPECT_EQ(panel->UpTick(), 0.001);
    EXPECT_EQ(panel->MaxQuantity(), 0);
    EXPECT_EQ(panel->OrderTypeCode(), 1);
    EXPECT_EQ(TypeBox()->count(), 2);
    EXPECT_EQ(Child<QLineEdit>("CodeLineEdit")->text(), QStringLiteral("NFLX.US"));
    Type(QuantityEdit(), QStringLiteral("1000"));
    EXPECT_FALSE(Button("买入")->isEnabled());
    EXPECT_FALSE(Button("卖出")->isEnabled());
    QTest::mouseClick(Button("买入"), Qt::LeftButton);
    EXPECT_FALSE(panel->Confirmation(0)->isVisible());
    EXPECT_FALSE(panel->LotWarning()->isVisible());

    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->Price() == 700.12 && panel->LotSize() == 1; }, 15000));
    ASSERT_TRUE(backEnd().WaitFor("/portfolioSymbol", portfolios + 1));
    EXPECT_EQ(backEnd().LastForm("/portfolioSymbol").value("symbol"), QStringLiteral("NFLX"));
    EXPECT_EQ(panel->DownTick(), 0.01);

    // A's records handed out late.
    CRequestObj* handicap = GetQuoteAPI()->GetTradeHandicapObj();
    CStaticShowInfo record;
    record.m_items[CStaticShowInfo::CODE].text = QStringLiteral("2318");
    record.m_items[CStaticShowInfo::NAME].text = QStringLiteral("中国平安");
    record.m_items[CStaticShowInfo::EXCHANGE].text = QStringLiteral("HKSE");
    record.m_items[CStaticShowInfo::LOT_SIZE].text = QStringLiteral("500");
    CDynaShowInfo snapshot;
    snapshot.m_items[CDynaShowInfo::LAST_PRICE].text = QStringLiteral("10.020");
    VornQtQuoteDataCenterCommonInfo a;
    a.exchange = "HKSE";
    a.code = "2318";
    emit handicap->quote_signal_static(&record, a);
    emit handicap->quote_signal_dyna(&snapshot, a);
    EXPECT_EQ(panel->LotSize(), 1);
    EXPECT_EQ(panel->Price(), 700.12);
    EXPECT_EQ(Label(QStringLiteral("中国平安")), nullptr);

    Type(QuantityEdit(), QStringLiteral("3"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Label(QStringLiteral("5,000")) != nullptr; }, 5000));
    QTest::mouseClick(Button("买入"), Qt::LeftButton);
    const QMap<QString, QString> form = ConfirmAndReadForm(0);
    EXPECT_EQ(form.value("symbol"), QStringLiteral("NFLX"));
    EXPECT_EQ(form.value("exchange"), QStringLiteral("US"));
    EXPECT_EQ(form.value("qty"), QStringLiteral("3"));
    EXPECT_EQ(form.value("price"), QStringLiteral("700.120"));
}

// Another view already follows the instrument when it becomes the trade instrument: the
// quote library hands its lot and price out of its cache inside the change, before the panel
// has cleared for it, and never again. The panel still ends with them and can order.
TEST_F(OrderPanel, AQuoteAnotherViewHoldsReachesThePanel)
{
    const struct
    {
        const char* exchange;
        const char* code;
        const char* quantity;
        const char* symbol;
        const char* wirePrice;
    } cases[] = {
        {"HKSE", "0883", "2,000", "00883", "18.520"},
        {"NASDAQ", "AMD", "5", "AMD", "160.230"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        ASSERT_TRUE(FollowedElsewhere(c.exchange, c.code));
        const int portfolios = backEnd().At("/portfolioSymbol").size();
        Trade(c.exchange, c.code);
        const Instrument& data = Instruments().at(c.code);
        ASSERT_TRUE(QTest::qWaitFor([&] { return panel->LotSize() == data.lot && panel->Price() == data.lastPrice; },
                                    5000))
            << "lot " << panel->LotSize() << ", price " << panel->Price();
        EXPECT_NE(Label(QString::fromUtf8(data.name)), nullptr);
        ASSERT_TRUE(backEnd().WaitFor("/portfolioSymbol", portfolios + 1));
        ASSERT_TRUE(QTest::qWaitFor([&] { return PortfolioShown(); }, 15000));
        Type(QuantityEdit(), QLatin1String(c.quantity));
        ASSERT_TRUE(Button("买入")->isEnabled());
        QTest::mouseClick(Button("买入"), Qt::LeftButton);
        const QMap<QString, QString> form = ConfirmAndReadForm(0);
        EXPECT_EQ(form.value("symbol"), QLatin1String(c.symbol));
        EXPECT_EQ(form.value("price"), QLatin1String(c.wirePrice));
        Park();
    }
}

// Prices of six and seven digits before the point are typed as they are, and what is typed
// is what the confirmation shows and the back end receives; a key the field refuses says why.
TEST_F(OrderPanel, EveryDigitOfALargePriceIsKept)
{
    ASSERT_TRUE(TradeAndWait("NASDAQ", "NVDA"));
    const struct
    {
        const char* typed;
        const char* wire;
    } cases[] = {{"612345.67", "612345.670"}, {"1000000", "1000000.000"}, {"9999999.99", "9999999.990"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Type(PriceEdit(), QLatin1String(c.typed));
        EXPECT_EQ(PriceEdit()->text(), QLatin1String(c.typed));
        Type(QuantityEdit(), QStringLiteral("2"));
        QTest::mouseClick(Button("卖出"), Qt::LeftButton);
        ASSERT_TRUE(panel->Confirmation(2)->isVisible());
        EXPECT_EQ(panel->Confirmation(2)->RowValue(TradeOrderPopupWnd::Row_Price)->text(), QLatin1String(c.wire));
        EXPECT_EQ(ConfirmAndReadForm(2).value("price"), QLatin1String(c.wire));
    }

    // A fourth decimal, or a key that is no part of a price, is refused with the reason.
    for (const char* typed : {"12.3456", "12a", "12.3."}) {
        SCOPED_TRACE(typed);
        QToolTip::hideText();
        Type(PriceEdit(), QLatin1String(typed));
        EXPECT_EQ(PriceEdit()->text(), QLatin1String(typed).left(int(strlen(typed)) - 1));
        EXPECT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }, 2000));
        EXPECT_EQ(QToolTip::text(), QStringLiteral("价格最多7位整数、3位小数"));
    }
}

// The panel writes a price the exchange takes: the last price on its tick (369.68 with the
// tick 0.2 is 369.6); a market order carries no typed price, so no tick is checked.
TEST_F(OrderPanel, APriceThePanelWritesIsOnTheTick)
{
    Trade("HKSE", "0700");
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->LotSize() == 100 && panel->Price() > 0; }, 15000));
    EXPECT_EQ(PriceEdit()->text(), QStringLiteral("369.600"));
    EXPECT_EQ(panel->DownTick(), 0.2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return PortfolioShown(); }, 15000));
    Type(QuantityEdit(), QStringLiteral("100"));
    QTest::mouseClick(Button("卖出"), Qt::LeftButton);
    EXPECT_FALSE(panel->TickWarning()->isVisible());
    ASSERT_TRUE(panel->Confirmation(2)->isVisible());
    panel->Confirmation(2)->close();

    // 全平 of a position: the closing sell at the latest quote, on the tick below it.
    CGlobalVar::GetInstance()->SetPositionAction(1, QString(), QStringLiteral("腾讯控股"), 300, 369.71, false, true);
    EXPECT_FALSE(panel->TickWarning()->isVisible());
    ASSERT_TRUE(panel->Confirmation(2)->isVisible());
    EXPECT_EQ(panel->Confirmation(2)->RowValue(TradeOrderPopupWnd::Row_Price)->text(), QStringLiteral("369.600"));
    panel->Confirmation(2)->close();

    ChooseType(QStringLiteral("市价"));
    Type(QuantityEdit(), QStringLiteral("100"));
    QTest::mouseClick(Button("买入"), Qt::LeftButton);
    EXPECT_FALSE(panel->TickWarning()->isVisible()) << "a market order is not checked against the last price";
    const QMap<QString, QString> form = ConfirmAndReadForm(0);
    EXPECT_EQ(form.value("order_type"), QStringLiteral("M"));
}

// Until the per-symbol reply of the instrument has come, a buy is not judged by zero cash:
// the panel says the figures are loading, and no shortfall prompt comes.
TEST_F(OrderPanel, ABuyBeforeTheFiguresArriveIsNotJudgedByZeros)
{
    const QJsonObject body{{"status", 0}, {"info", "ok"}, {"data", Traits::Portfolio(m_cash, kSellable)}};
    KestTest::HttpReply late = KestTest::HttpReply::json(QJsonDocument(body).toJson(QJsonDocument::Compact));
    late.delayMs = 3000;
    backEnd().Serve(Traits::kPortfolioPath, late);
    const int portfolios = backEnd().At(Traits::kPortfolioPath).size();
    Trade("HKSE", "1299");
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->LotSize() == 200 && panel->Price() == 78.35; }, 15000));
    ASSERT_TRUE(backEnd().WaitFor(Traits::kPortfolioPath, portfolios + 1));
    Type(QuantityEdit(), QStringLiteral("200"));
    ASSERT_TRUE(Button("买入")->isEnabled());
    QTest::mouseClick(Button("买入"), Qt::LeftButton);
    EXPECT_FALSE(panel->Prompt(0)->isVisible());
    EXPECT_FALSE(panel->Prompt(1)->isVisible());
    EXPECT_FALSE(panel->Confirmation(0)->isVisible());
    EXPECT_EQ(ShownRefusal(), QStringLiteral("下单失败：可用资金加载中，请稍后再试"));
}

// The figures shown are the reply to this panel's own request for its instrument: a reply
// another panel asked for does not bring back what an earlier visit stored, and the next
// refresh of the trade page brings what the account holds now.
TEST_F(OrderPanel, TheFiguresAreThoseOfThePanelsOwnReplyAndFollowTheAccount)
{
    ASSERT_TRUE(TradeAndWait("HKSE", "1299")); // 5,000 sellable
    ASSERT_TRUE(TradeAndWait("NASDAQ", "NVDA"));
    ServePortfolio("4900");
    const int portfolios = backEnd().At(Traits::kPortfolioPath).size();
    Trade("HKSE", "1299");
    // Another panel's reply arrives before this panel's own.
    emit CBaseDataManage::GetInstance()->sigPortfolIOSymbolRsp();
    EXPECT_EQ(Label(QStringLiteral("5,000")), nullptr) << "the earlier visit's figures shown as current";
    ASSERT_TRUE(backEnd().WaitFor(Traits::kPortfolioPath, portfolios + 1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Label(QStringLiteral("4,900")) != nullptr; }, 15000));

    // Sold 100: the title bar's refresh of the trade page asks the account again.
    CTradeStep::GetInstance()->SetCurStep(SubMenu_Trade);
    ServePortfolio("4800");
    CTradeStep::GetInstance()->RefreshCurStep();
    EXPECT_TRUE(QTest::qWaitFor([&] { return Label(QStringLiteral("4,800")) != nullptr; }, 15000));
}

TEST_F(OrderPanel, LotWarningThenTickWarningThenTheConfirmation)
{
    ASSERT_TRUE(TradeAndWait("HKSE", "1299")); // lot 200, cash 100,000: 1,200 buyable at 78.35
    EXPECT_EQ(panel->MaxQuantity(), 1200);
    Type(PriceEdit(), QStringLiteral("78.37"));
    EXPECT_EQ(panel->MaxQuantity(), 1200) << "follows the price";
    Type(QuantityEdit(), QStringLiteral("300"));
    QTest::mouseClick(Button("买入"), Qt::LeftButton);

    OperationWaringWnd* lot = panel->LotWarning();
    OperationWaringWnd* tick = panel->TickWarning();
    ASSERT_TRUE(lot->isVisible());
    EXPECT_FALSE(tick->isVisible());
    EXPECT_TRUE(lot->GetTextEdit()->toPlainText().contains(QStringLiteral("每手股数为 200 股，您填写的 300 股")));
    QTest::mouseClick(lot->findChild<QPushButton*>(QStringLiteral("sureBtn")), Qt::LeftButton);
    EXPECT_FALSE(lot->isVisible());
    ASSERT_TRUE(tick->isVisible());
    EXPECT_TRUE(tick->GetTextEdit()->toPlainText().contains(QStringLiteral("最小单位为 0.05 ，您填写的 78.370")));
    EXPECT_FALSE(panel->Confirmation(0)->isVisible());
    QTest::mouseClick(tick->findChild<QPushButton*>(QStringLiteral("sureBtn")), Qt::LeftButton);
    EXPECT_FALSE(tick->isVisible());
    ASSERT_TRUE(panel->Confirmation(0)->isVisible());
    EXPECT_EQ(VisibleRows(panel->Confirmation(0)),
              QStringList({"方向:买入", "代码:01299", "名称:友邦保险", "订单类型:增强限价盘", "委托价:78.370",
                           "数量:300", "订单金额:23,511.00"}));
    QTest::mouseClick(OrderConfirmationTest::ButtonText(panel->Confirmation(0), "取消"), Qt::LeftButton);
    QTest::qWait(100); // nothing is sent
    EXPECT_TRUE(backEnd().At("/orderAdd").isEmpty());
}

TEST_F(OrderPanel, CashAccountShortOfCashGetsTheHotlineAndNoOrder)
{
    ASSERT_TRUE(TradeAndWait("HKSE", "1299"));
    Type(PriceEdit(), QStringLiteral("78.4"));
    Type(QuantityEdit(), QStringLiteral("2000"));
    QTest::mouseClick(Button("买入"), Qt::LeftButton);
    TradeOrderPromptWnd* prompt = panel->Prompt(0);
    ASSERT_TRUE(prompt->isVisible());
    EXPECT_FALSE(panel->Prompt(1)->isVisible());
    EXPECT_EQ(prompt->windowTitle(), QStringLiteral("融资提醒"));
    EXPECT_EQ(prompt->Text(),
              QStringLiteral("可用现金不足，建议申请开通融资业务.\r\n详询客服热线:") + QLatin1String(kHotline));
    EXPECT_FALSE(panel->Confirmation(0)->isVisible());
    QTest::mouseClick(prompt->findChild<QPushButton*>(QStringLiteral("sureBtn")), Qt::LeftButton);
    EXPECT_FALSE(prompt->isVisible());
    EXPECT_FALSE(panel->Confirmation(0)->isVisible());

    // Sells are not checked against cash.
    QTest::mouseClick(Button("卖出"), Qt::LeftButton);
    EXPECT_TRUE(panel->Confirmation(2)->isVisible());
    panel->Confirmation(2)->close();
    QTest::qWait(100); // nothing is sent
    EXPECT_TRUE(backEnd().At("/orderAdd").isEmpty());
}

TEST_F(OrderPanel, MarginAccountShortOfCashConfirmsTheLoan)
{
    Start("M", "100000");
    ASSERT_TRUE(TradeAndWait("HKSE", "1299"));
    EXPECT_TRUE(Label(QStringLiteral("融资:"))->isVisible());
    Type(PriceEdit(), QStringLiteral("78.4"));
    EXPECT_EQ(panel->FinancingQuantity(), 1200);
    Type(QuantityEdit(), QStringLiteral("2000"));
    QTest::mouseClick(Button("买入"), Qt::LeftButton);
    TradeOrderPromptWnd* prompt = panel->Prompt(1);
    ASSERT_TRUE(prompt->isVisible());
    EXPECT_EQ(prompt->Text(), QStringLiteral("可用现金不足，不足部分是否用借款买入?"));
    QTest::mouseClick(prompt->findChild<QPushButton*>(QStringLiteral("sureBtn")), Qt::LeftButton);
    TradeOrderPopupWnd* loan = panel->Confirmation(1);
    ASSERT_TRUE(loan->isVisible());
    EXPECT_EQ(VisibleRows(loan).last(), QStringLiteral("借款金额:56,800.00"));
    const QMap<QString, QString> form = ConfirmAndReadForm(1);
    EXPECT_EQ(form.value("qty"), QStringLiteral("2000"));
    EXPECT_EQ(form.value("price"), QStringLiteral("78.400"));
    EXPECT_EQ(form.value("bs_flag"), QStringLiteral("B"));
}

// A negative balance is already a loan: the loan asked for covers this order only.
TEST_F(OrderPanel, LoanOfAnAccountThatOwesCashIsTheOrderAmount)
{
    Start("M", "-50000");
    ASSERT_TRUE(TradeAndWait("HKSE", "1299"));
    Type(PriceEdit(), QStringLiteral("78.4"));
    Type(QuantityEdit(), QStringLiteral("2000"));
    QTest::mouseClick(Button("买入"), Qt::LeftButton);
    TradeOrderPromptWnd* prompt = panel->Prompt(1);
    ASSERT_TRUE(prompt->isVisible());
    QTest::mouseClick(prompt->findChild<QPushButton*>(QStringLiteral("sureBtn")), Qt::LeftButton);
    TradeOrderPopupWnd* loan = panel->Confirmation(1);
    ASSERT_TRUE(loan->isVisible());
    EXPECT_EQ(VisibleRows(loan).last(), QStringLiteral("借款金额:156,800.00"));
}

TEST_F(OrderPanel, ZeroPriceOrQuantityCannotBeOrdered)
{
    ASSERT_TRUE(TradeAndWait("HKSE", "1299"));
    Type(QuantityEdit(), QStringLiteral("200"));
    ASSERT_TRUE(Button("买入")->isEnabled());
    for (const char* price : {"0", "0.000", ""}) {
        SCOPED_TRACE(price);
        Type(PriceEdit(), QLatin1String(price));
        EXPECT_FALSE(Button("买入")->isEnabled());
        EXPECT_FALSE(Button("卖出")->isEnabled());
    }
    Type(PriceEdit(), QStringLiteral("78.4"));
    EXPECT_TRUE(Button("买入")->isEnabled());
    Type(QuantityEdit(), QStringLiteral("0"));
    EXPECT_FALSE(Button("买入")->isEnabled());
    EXPECT_FALSE(Button("卖出")->isEnabled());
}

// A fraction typed into 数量 keeps its point and is refused with the reason, rather than
// losing the point and joining its digits to the whole part.
TEST_F(OrderPanel, AFractionTypedIntoTheQuantityIsRefusedWithTheReason)
{
    ASSERT_TRUE(TradeAndWait("HKSE", "1299"));
    const QString whole = QStringLiteral("数量须为整数，不能含小数");
    const struct
    {
        const char* typed;
        const char* shown;
        int quantity;
    } cases[] = {
        {"612345.67", "612,345.67", 0},
        {"200.", "200.", 0},
        {"1.5", "1.5", 0},
        {"612345", "612,345", 612345},
        {"1200", "1,200", 1200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Type(QuantityEdit(), QLatin1String(c.typed));
        EXPECT_EQ(QuantityEdit()->text(), QLatin1String(c.shown));
        EXPECT_EQ(panel->Quantity(), c.quantity);
        EXPECT_EQ(Button("买入")->isEnabled(), c.quantity > 0);
        EXPECT_EQ(Button("卖出")->isEnabled(), c.quantity > 0);
        if (c.quantity == 0) {
            EXPECT_EQ(Button("买入")->toolTip(), whole);
            EXPECT_EQ(QToolTip::text(), whole) << "said at once under the edit";
        }
    }
    // The point taken away again, the whole number stands.
    Type(QuantityEdit(), QStringLiteral("1.5"));
    QTest::keyClick(QuantityEdit(), Qt::Key_Backspace);
    QTest::keyClick(QuantityEdit(), Qt::Key_Backspace);
    EXPECT_EQ(panel->Quantity(), 1);
}

TEST_F(OrderPanel, PositionActionPrefillsLongAndShortPositions)
{
    ASSERT_TRUE(TradeAndWait("HKSE", "1299"));
    const struct
    {
        int handNum;
        double price;
        bool isLong;
        int mode;
        QStringList rows;
    } cases[] = {
        // The latest quote (78.35, on its tick), whatever the row showed.
        {1000, 78.45, true, 2, {"方向:卖出", "代码:01299", "名称:友邦保险持仓", "订单类型:增强限价盘",
                                "委托价:78.350", "数量:1,000", "订单金额:78,350.00"}},
        {-450, 78.3, false, 0, {"方向:买入", "代码:01299", "名称:友邦保险持仓", "订单类型:增强限价盘",
                                "委托价:78.350", "数量:400", "订单金额:31,340.00"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.handNum);
        CGlobalVar::GetInstance()->SetPositionAction(1, QString(), QStringLiteral("友邦保险持仓"), c.handNum, c.price,
                                                     false, c.isLong);
        TradeOrderPopupWnd* popup = panel->Confirmation(c.mode);
        ASSERT_TRUE(popup->isVisible());
        EXPECT_EQ(VisibleRows(popup), c.rows);
        popup->close();
    }
    // Less than one lot: nothing to order.
    CGlobalVar::GetInstance()->SetPositionAction(1, QString(), QStringLiteral("友邦保险"), 150, 78.3, false, true);
    EXPECT_FALSE(panel->Confirmation(2)->isVisible());
    EXPECT_EQ(ShownRefusal(), QStringLiteral("下单失败：数量须大于0"));
}

TEST_F(OrderPanel, PositionActionOfANewInstrumentWaitsForItsLotAndPrice)
{
    ASSERT_TRUE(TradeAndWait("HKSE", "1299"));
    // A position row makes its instrument the trade instrument and acts at once.
    Trade("HKSE", "3690");
    CGlobalVar::GetInstance()->SetPositionAction(1, QString(), QStringLiteral("美团-W"), 250, 98.55, false, true);
    EXPECT_FALSE(panel->Confirmation(2)->isVisible());
    TradeOrderPopupWnd* popup = panel->Confirmation(2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup->isVisible(); }, 15000));
    EXPECT_EQ(VisibleRows(popup),
              QStringList({"方向:卖出", "代码:03690", "名称:美团-W", "订单类型:增强限价盘", "委托价:98.500",
                           "数量:200", "订单金额:19,700.00"}));
    EXPECT_EQ(PriceEdit()->text(), QStringLiteral("98.500")) << "the latest quote on the selling side's tick";
}

TEST_F(OrderPanel, SectorsAreNotTradable)
{
    for (const char* exchange : {"USSECTOR", "HKSECTOR"}) {
        SCOPED_TRACE(exchange);
        Trade(exchange, "BK1001");
        Type(PriceEdit(), QStringLiteral("10"));
        Type(QuantityEdit(), QStringLiteral("100"));
        EXPECT_FALSE(Button("买入")->isEnabled());
        EXPECT_FALSE(Button("卖出")->isEnabled());
        QTest::qWait(1500); // past the paced position requests: none is for the sector

        for (const KestTest::HttpRequestRecord& request : backEnd().At("/portfolioSymbol"))
            EXPECT_NE(request.form().value(QStringLiteral("symbol")), QStringLiteral("BK1001"));
    }
}

TEST_F(OrderPanel, SearchResultBecomesTheTradeInstrument)
{
    QSignalSpy changes(CGlobalVar::GetInstance(), &CGlobalVar::Signal_Change_Trade_Instrument);
    auto* search = panel->findChild<SearchBox*>(QStringLiteral("CodeLineEdit"));
    ASSERT_NE(search, nullptr);
    search->doSearch(QStringLiteral("HKSE"), QStringLiteral("01299"), QStringLiteral("友邦保险"), QStringLiteral("HKEX"));
    ASSERT_EQ(changes.count(), 1);
    const instrument_key key = changes.at(0).at(0).value<instrument_key>();
    EXPECT_EQ(key.exchange, QStringLiteral("HKSE"));
    EXPECT_EQ(key.code, QStringLiteral("1299"));
    EXPECT_EQ(search->text(), QStringLiteral("01299.HK"));
    EXPECT_EQ(panel->TradeCode(), QStringLiteral("01299"));
    EXPECT_NE(Label(QStringLiteral("友邦保险")), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->LotSize() == 200 && panel->Price() == 78.35; }, 15000));
}

TEST_F(OrderPanel, StepsAndFractionsFollowTheTicksAndLots)
{
    ASSERT_TRUE(TradeAndWait("HKSE", "1299"));
    // The captions name the tick and the lot.
    ASSERT_NE(Button("-0.05"), nullptr);
    ASSERT_NE(Button("+0.05"), nullptr);
    ASSERT_NE(Button("+200"), nullptr);
    QTest::mouseClick(Button("+0.05"), Qt::LeftButton);
    EXPECT_EQ(PriceEdit()->text(), QStringLiteral("78.400"));
    QTest::mouseClick(Button("+200"), Qt::LeftButton);
    QTest::mouseClick(Button("+200"), Qt::LeftButton);
    EXPECT_EQ(QuantityEdit()->text(), QStringLiteral("400"));
    QTest::mouseClick(Button("全仓"), Qt::LeftButton); // 100,000 / 78.4 → 1,200
    EXPECT_EQ(QuantityEdit()->text(), QStringLiteral("1,200"));
    QTest::mouseClick(Button("1/4"), Qt::LeftButton);
    EXPECT_EQ(QuantityEdit()->text(), QStringLiteral("200"));
    Type(PriceEdit(), QStringLiteral("9.99"));
    EXPECT_NE(Button("+0.01"), nullptr);
    EXPECT_EQ(panel->MaxQuantity(), 10000);
}

} // namespace
