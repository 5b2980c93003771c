// The order confirmation and the cash-shortfall prompt, driven with clicks against the
// loopback trading back end (forms decoded on the server).
#include "CGetTradeClientToken.h"
#include "CStyleSheet.h"
#include "CToast.h"
#include "OrderConfirmationSupport.h"
#include "SendTradeReq.h"
#include "SendTradeSTReq.h"
#include "TradeBackEnd.h"
#include "TradeOrderPopupWnd.h"
#include "TradeOrderPromptWnd.h"
#include "TradeDefinitions.h"
#include "TradeTextTables.h"

#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

using namespace WidgetTrade;
using namespace OrderConfirmationTest;

// The order data a panel hands over.
void Fill(TradeOrderPopupWnd& popup, const QString& code, const QString& market, int typeCode, int quantity,
          double price)
{
    // The price gets three decimals, which is why 388.4 is expected as "388.400" in the sent form.
    // Name, direction and amount stay unset, because the sending tests do not need them.
    popup.setCode(code);
    popup.setMarket(market);
    popup.setOrderTypeCode(typeCode);
    popup.setQuantity(quantity);
    popup.setPrice(price, 3);
}

// Every test begins with an account of kind 0 and may call Start again to switch kind. Refusal
// notices are top-level widgets that RefusalTexts collects across the whole application, so they
// are closed before and after each test; one left open would be counted by the next.
class OrderConfirmation : public ::testing::Test
{
protected:
    // Call this before building a popup: the tests expect the popup's sender class to match the
    // account kind, SendTradeSTReq for kind 3 and SendTradeReq for the other kinds tried.
    void Start(int kind)
    {
        TradeBackEnd::Get().StartTest(Account(kind, "conf-token"));
        CGetTradeClientToken::GetInstance()->SetTradeClientToken("conf-trade");
        CloseRefusals();
    }
    void SetUp() override { Start(0); }
    void TearDown() override { CloseRefusals(); }
};

TEST_F(OrderConfirmation, EachModeHasItsRowsButtonsAndSize)
{
    const struct
    {
        int kind;
        // Modes 0 and 1 confirm a buy, 2 and 3 a sell, 4 a cancellation. The size depends on the
        // account kind too: mode 4 is 243 high for kind 0 but 350 for kind 3.
        int mode;
        QString button;
        QSize size;
    } cases[] = {
        {0, 0, "确定买入", {340, 243}}, {1, 1, "确定买入", {340, 282}}, {0, 2, "确定卖出", {340, 243}},
        {1, 3, "确定卖出", {340, 272}}, {0, 4, "确定撤单", {340, 243}}, {3, 4, "确定撤单", {340, 350}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " mode " << c.mode);
        Start(c.kind);
        TradeOrderPopupWnd popup(c.mode);
        // Equal minimum and maximum make the size fixed, so a layout cannot grow the window to fit
        // more rows.
        EXPECT_EQ(popup.minimumSize(), c.size);
        EXPECT_EQ(popup.maximumSize(), c.size);
        ASSERT_NE(popup.Sender(), nullptr);
        EXPECT_EQ(popup.Sender()->metaObject()->className(),
                  QByteArray(c.kind == 3 ? "SendTradeSTReq" : "SendTradeReq"));
        popup.show();
        // Read after show, since VisibleButtons skips buttons that are not on screen.
        EXPECT_EQ(VisibleButtons(&popup), QStringList({c.button, QStringLiteral("取消")}));
        EXPECT_TRUE(VisibleRows(&popup).isEmpty()) << "rows start hidden";
        popup.setTitleText(QStringLiteral("撤单确认"));
        popup.setDirection(QStringLiteral("买入"));
        popup.setCode(QStringLiteral("00700"));
        popup.setName(QStringLiteral("腾讯控股"));
        popup.setPrice(388.2, 3);
        popup.setQuantity(12000);
        popup.setAmount(QStringLiteral("4,658,400.00"));
        popup.setOrderType(QStringLiteral("限价盘"));
        if (c.kind == 3)
            popup.setProductType(QStringLiteral("股票"));
        if (c.mode == 1)
            popup.setLoanAmount(QStringLiteral("1,000.00"));
        // VisibleRows sorts by position on screen, so this is the layout's order and not that of
        // the setter calls: the price is set before the order type, yet its row stands below it.
        QStringList expected = {"方向:买入", "代码:00700", "名称:腾讯控股", "订单类型:限价盘", "委托价:388.200",
                                "数量:12,000", "订单金额:4,658,400.00"};
        if (c.kind == 3)
            expected.prepend(QStringLiteral("产品类型:股票"));
        if (c.mode == 1)
            expected.append(QStringLiteral("借款金额:1,000.00"));
        EXPECT_EQ(VisibleRows(&popup), expected);
        EXPECT_EQ(popup.windowTitle(), QStringLiteral("撤单确认"));
        popup.close();
    }
}

// With the client's style sheet, every fill the panels and lists make shows each row whole,
// also where it holds more rows than the mode's height was made for: a futures order of the
// ST account, an ST linked stop order's cancellation. A refill of a shown popup fits too.
TEST_F(OrderConfirmation, EveryFillShowsEachRowWhole)
{
    // The sheet applies to the whole application and can change fonts and spacing, hence row
    // heights. The guard on the next line removes it however the test ends, so later tests run
    // unstyled.
    CStyleSheet::GetInstance()->SetStyle(EStyleSheet_Default);
    const auto unstyle = qScopeGuard([] { qApp->setStyleSheet(QString()); });
    using Popup = TradeOrderPopupWnd;
    const auto order = [](Popup& popup) {
        popup.setDirection(QStringLiteral("买入"));
        popup.setCode(QStringLiteral("HSI2612"));
        popup.setName(QStringLiteral("恒指2612"));
        popup.setOrderType(QStringLiteral("限价盘"));
        popup.setPrice(16745, 0);
        popup.setQuantity(1);
        popup.setAmount(QStringLiteral("837,250.00"));
    };
    const struct
    {
        const char* what;
        int kind;
        int mode;
        // The fills are lambdas of different types, some capturing the shared order fill by
        // reference, so std::function is needed to keep them in one table. The references stay
        // valid because the table is used within the same scope.
        std::function<void(Popup&)> fill;
    } cases[] = {
        {"a buy", 0, 0, order},
        {"a buy with a loan", 0, 1, [&](Popup& p) { order(p); p.setLoanAmount(QStringLiteral("737,250.00")); }},
        {"a short sell", 2, 3, order},
        {"a futures buy", 3, 0,
         [&](Popup& p) {
             p.setProductType(QStringLiteral("期货"));
             order(p);
             p.setContractSize(50, QStringLiteral("HSI"));
             p.showContractSizeRow(true);
         }},
        {"a linked stop order's cancellation", 3, 4,
         [](Popup& p) {
             p.setProductType(QStringLiteral("期货"));
             p.setDirection(QStringLiteral("卖出"));
             p.setCode(QStringLiteral("HSI2612"));
             p.setName(QStringLiteral("恒指2612"));
             p.setLossOrderType(QStringLiteral("止损限价盘"));
             p.setStopLossPrice(16600, 0);
             p.setStopTriggerPrice(16620, 0);
             p.setOrderType(QStringLiteral("限价盘"));
             p.setTakeProfitPrice(16900, 0);
             p.setQuantity(2);
             // The row is shown before its value is set here, while the futures buy above does it
             // the other way round; the rows must fit in both orders.
             p.showContractSizeRow(true);
             p.setContractSize(50, QStringLiteral("HSI"));
             p.setValidity(QStringLiteral("当日有效"));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Start(c.kind);
        Popup popup(c.mode);
        c.fill(popup);
        popup.show();
        ExpectRowsWhole(&popup);
        // Filled again while it shows, as a panel's second order is.
        popup.Clear();
        c.fill(popup);
        // Changed labels post layout requests instead of moving at once. Delivering them here, for
        // all receivers, brings the geometry up to date before it is measured; otherwise the check
        // could read the positions from before the refill.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        ExpectRowsWhole(&popup);
        popup.close();
    }
}

TEST_F(OrderConfirmation, BuyAndSellSendTheDataHandedOverAndClose)
{
    const struct
    {
        int mode;
        QString market;
        QString code;
        // The code travels as letters in order_type: 5 and 12 become "L", 1 becomes "PL" and 8
        // becomes "M".
        int typeCode;
        int quantity;
        double price;
        // Just the keys listed here are compared, so the form may carry further fields without
        // failing the test.
        QMap<QString, QString> form; // the fields that matter
    } cases[] = {
        {0, "HKEX", "00700", 5, 1000, 388.4, {{"exchange", "HKEX"}, {"symbol", "00700"}, {"order_type", "L"},
                                               {"qty", "1000"}, {"price", "388.400"}, {"bs_flag", "B"}}},
        {1, "US", "AAPL", 1, 12, 70000.01, {{"exchange", "US"}, {"symbol", "AAPL"}, {"order_type", "PL"},
                                             {"qty", "12"}, {"price", "70000.010"}, {"bs_flag", "B"}}},
        {2, "SHA", "600519", 12, 200, 1499.99, {{"exchange", "SHA"}, {"symbol", "600519"}, {"order_type", "L"},
                                                 {"qty", "200"}, {"price", "1499.990"}, {"bs_flag", "S"}}},
        {2, "HKEX", "00005", 8, 400, 60.55, {{"exchange", "HKEX"}, {"symbol", "00005"}, {"order_type", "M"},
                                              {"qty", "400"}, {"price", "60.550"}, {"bs_flag", "S"}}},
    };
    TradeBackEnd& backEnd = TradeBackEnd::Get();
    // The back end is not restarted between cases, so its count of orders keeps growing. Each case
    // waits for the new total, 1 for the first and 4 for the last; waiting for 1 every time would
    // be met by an earlier order, and LastForm could return the wrong one.
    int sent = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code.toStdString());
        TradeOrderPopupWnd popup(c.mode);
        popup.Clear();
        Fill(popup, c.code, c.market, c.typeCode, c.quantity, c.price);
        popup.show();
        QTest::mouseClick(ButtonText(&popup, c.mode == 2 ? "确定卖出" : "确定买入"), Qt::LeftButton);
        // Checked before waiting for the request: the popup closes on the click itself, without
        // needing an answer from the back end.
        EXPECT_FALSE(popup.isVisible());
        ASSERT_TRUE(backEnd.WaitFor("/orderAdd", ++sent));
        const QMap<QString, QString> form = backEnd.LastForm("/orderAdd");
        for (auto it = c.form.begin(); it != c.form.end(); ++it)
            EXPECT_EQ(form.value(it.key()), it.value()) << it.key().toStdString();
    }
}

TEST_F(OrderConfirmation, AnIncompleteOrderIsNotSentAndTheUserIsToldWhy)
{
    const struct
    {
        const char* what;
        QString code;
        QString market;
        int typeCode;
        int quantity;
        // NaN compares false with everything, so a test for "price <= 0" would let it through. It
        // has to be refused with the same reason as a price of 0.
        double price;
        QString reason;
    } cases[] = {
        {"no code", "", "HKEX", 5, 100, 10, "代码为空"},
        {"no market", "00700", "", 5, 100, 10, "市场为空"},
        {"quantity 0", "00700", "HKEX", 5, 0, 10, "数量须大于0"},
        {"negative quantity", "00700", "HKEX", 5, -100, 10, "数量须大于0"},
        {"limit price 0", "AAPL", "US", 1, 10, 0, "价格须大于0"},
        {"price not a number", "AAPL", "US", 1, 10, std::nan(""), "价格须大于0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case's notice would otherwise still be listed, and the comparison with a
        // single text would fail.
        CloseRefusals();
        TradeOrderPopupWnd popup(0);
        Fill(popup, c.code, c.market, c.typeCode, c.quantity, c.price);
        popup.show();
        QTest::mouseClick(ButtonText(&popup, "确定买入"), Qt::LeftButton);
        // A refused order closes the popup as well; the reason is told in a separate notice.
        EXPECT_FALSE(popup.isVisible());
        EXPECT_EQ(RefusalTexts(), QStringList(QStringLiteral("下单失败\n") + c.reason));
    }
    // The last use's complete order, then Clear: the next use has nothing to send.
    TradeOrderPopupWnd popup(0);
    Fill(popup, QStringLiteral("00700"), QStringLiteral("HKEX"), 5, 100, 388.2);
    // Clear must drop the values to be sent and not just the labels, or this click would repeat
    // the order filled in above.
    popup.Clear();
    popup.show();
    QTest::mouseClick(ButtonText(&popup, "确定买入"), Qt::LeftButton);
    QTest::qWait(200); // nothing is sent
    // Nothing has reset the back end since SetUp, so an empty list also proves that none of the
    // refused cases above sent an order.
    EXPECT_TRUE(TradeBackEnd::Get().At("/orderAdd").isEmpty());
}

TEST_F(OrderConfirmation, ASecondUseShowsNoneOfTheFirstOrdersValues)
{
    TradeOrderPopupWnd popup(0);
    popup.setCode(QStringLiteral("00700"));
    popup.setName(QStringLiteral("腾讯控股"));
    popup.setPrice(388.2, 3);
    popup.setQuantity(1000);
    // Code 8 switches the amount's caption to the estimated form, and Clear has to switch it back.
    // The caption is checked although the amount row itself was never filled.
    popup.setOrderTypeCode(8);
    EXPECT_EQ(popup.RowCaption(TradeOrderPopupWnd::Row_Amount)->text(), QStringLiteral("订单金额(预估):"));
    popup.Clear();
    popup.setCode(QStringLiteral("AAPL"));
    popup.setName(QString()); // an empty text keeps no earlier value
    popup.setQuantity(1000);  // the same quantity as before is shown again
    popup.show();
    // The price was set in the first use and not in the second, so its row must be hidden again
    // rather than show 388.200.
    EXPECT_EQ(VisibleRows(&popup), QStringList({"代码:AAPL", "名称:", "数量:1,000"}));
    EXPECT_EQ(popup.RowCaption(TradeOrderPopupWnd::Row_Amount)->text(), QStringLiteral("订单金额:"));
    // The same quantity again leaves the label as it is; another replaces it.
    popup.RowValue(TradeOrderPopupWnd::Row_Quantity)->setText(QStringLiteral("marker"));
    popup.setQuantity(1000);
    EXPECT_EQ(popup.RowValue(TradeOrderPopupWnd::Row_Quantity)->text(), QStringLiteral("marker"));
    popup.setQuantity(2000);
    EXPECT_EQ(popup.RowValue(TradeOrderPopupWnd::Row_Quantity)->text(), QStringLiteral("2,000"));
}

TEST_F(OrderConfirmation, ContractSizeShowsTheUnitOfTheSymbol)
{
    TradeOrderPopupWnd popup(0);
    popup.setContractSize(50, QStringLiteral("HSI"));
    popup.showContractSizeRow(true);
    popup.show();
    // The expected unit comes from the same table the client uses. It must not be empty, or a
    // popup that showed no unit at all would pass.
    const QString unit = GetMapValue(FuturesContractUnits, QStringLiteral("HSI"));
    EXPECT_FALSE(unit.isEmpty());
    EXPECT_EQ(VisibleRows(&popup), QStringList(QStringLiteral("合约规模:50") + unit));
    // A symbol without a table entry shows the bare number, and the unit of the symbol before it
    // must not linger.
    popup.setContractSize(1000, QStringLiteral("NOPE"));
    EXPECT_EQ(VisibleRows(&popup), QStringList(QStringLiteral("合约规模:1,000")));
}

TEST_F(OrderConfirmation, CancelSendsTheOrderKey)
{
    TradeOrderPopupWnd popup(4);
    popup.setOrderKey(QStringLiteral("ORD-20261215-7"));
    popup.show();
    QTest::mouseClick(ButtonText(&popup, "确定撤单"), Qt::LeftButton);
    EXPECT_FALSE(popup.isVisible());
    ASSERT_TRUE(TradeBackEnd::Get().WaitFor("/orderActionCancel"));
    EXPECT_EQ(TradeBackEnd::Get().LastForm("/orderActionCancel").value("order_no"), QStringLiteral("ORD-20261215-7"));

    // A cancellation without an order key is refused with the same heading line as a failed order,
    // followed by its own reason.
    TradeOrderPopupWnd empty(4);
    empty.show();
    QTest::mouseClick(ButtonText(&empty, "确定撤单"), Qt::LeftButton);
    EXPECT_EQ(RefusalTexts(), QStringList(QStringLiteral("下单失败\n委托编号为空")));
    QTest::qWait(200); // nothing is sent
    // The one request counted is the first popup's; the empty one added nothing.
    EXPECT_EQ(TradeBackEnd::Get().At("/orderActionCancel").size(), 1);
}

// Clicks that reach the confirmation after its first one (a second click() before it closed,
// a click queued behind the first) send nothing more: one order, one cancel. The next fill
// arms it again.
TEST_F(OrderConfirmation, OneFillSendsAtMostOneOrder)
{
    TradeBackEnd& backEnd = TradeBackEnd::Get();
    const auto clickTwiceAndOnceQueued = [](QPushButton* button) {
        button->click();
        button->click();
        // Queues the signal itself, not a call to click(). A disabled or hidden button ignores
        // click() or mouse input but still emits this signal, so disabling the button would not be
        // enough to stop a second order.
        QMetaObject::invokeMethod(button, "clicked", Qt::QueuedConnection, Q_ARG(bool, false));
    };
    TradeOrderPopupWnd popup(0);
    popup.Clear();
    Fill(popup, QStringLiteral("00700"), QStringLiteral("HKEX"), 5, 100, 388.2);
    popup.show();
    clickTwiceAndOnceQueued(ButtonText(&popup, "确定买入"));
    ASSERT_TRUE(backEnd.WaitFor("/orderAdd", 1));
    // The wait also runs the event loop, so the queued click is delivered before the orders are
    // counted.
    QTest::qWait(300); // no second order follows
    EXPECT_EQ(backEnd.At("/orderAdd").size(), 1);
    // The surplus clicks must be dropped silently: treating them as an incomplete order would send
    // nothing either, but would show the user a refusal after a successful order.
    EXPECT_TRUE(RefusalTexts().isEmpty()) << RefusalTexts().join('|').toStdString();

    // The same popup object is used again, so this shows that the block on further clicks ends
    // with the new fill. The back end's total is then 2.
    popup.Clear();
    Fill(popup, QStringLiteral("AAPL"), QStringLiteral("US"), 1, 5, 190.5);
    popup.show();
    QTest::mouseClick(ButtonText(&popup, "确定买入"), Qt::LeftButton);
    ASSERT_TRUE(backEnd.WaitFor("/orderAdd", 2));
    EXPECT_EQ(backEnd.LastForm("/orderAdd").value("symbol"), QStringLiteral("AAPL"));

    TradeOrderPopupWnd cancel(4);
    // Setting the key is enough to make a new cancel popup ready to send; no Clear is needed
    // first.
    cancel.setOrderKey(QStringLiteral("ORD-20261215-9"));
    cancel.show();
    clickTwiceAndOnceQueued(ButtonText(&cancel, "确定撤单"));
    ASSERT_TRUE(backEnd.WaitFor("/orderActionCancel", 1));
    QTest::qWait(300); // no second cancel follows
    EXPECT_EQ(backEnd.At("/orderActionCancel").size(), 1);
    EXPECT_TRUE(RefusalTexts().isEmpty()) << RefusalTexts().join('|').toStdString();
}

TEST_F(OrderConfirmation, StAccountSendsMarketAndProductType)
{
    // Replaces the kind 0 account from SetUp, and has to come before the popup is built so that it
    // sends through the ST request, to /orderAddST.
    Start(3);
    TradeOrderPopupWnd popup(0);
    popup.setProductType(QStringLiteral("差价合约"));
    Fill(popup, QStringLiteral("00700"), QStringLiteral("HKEX"), 1, 100, 388.2);
    popup.show();
    // value(0) gives an empty string when no row is visible, so a missing row fails the comparison
    // instead of reading past the end.
    EXPECT_EQ(VisibleRows(&popup).value(0), QStringLiteral("产品类型:差价合约"));
    QTest::mouseClick(ButtonText(&popup, "确定买入"), Qt::LeftButton);
    ASSERT_TRUE(TradeBackEnd::Get().WaitFor("/orderAddST"));
    const QMap<QString, QString> form = TradeBackEnd::Get().LastForm("/orderAddST");
    EXPECT_EQ(form.value("exchange"), QStringLiteral("HKEX"));
    // The product type is handed over as the caption the user sees and must be turned into the
    // back end's own name for it.
    EXPECT_EQ(form.value("asset_type"), QStringLiteral("CfdOnStock"));
}

TEST_F(OrderConfirmation, PromptOfMode1AsksAndMode0OnlyTells)
{
    for (const int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        TradeOrderPromptWnd prompt(mode);
        prompt.setTitleWnd(QStringLiteral("融资提醒"));
        prompt.setText(QStringLiteral("可用现金不足"));
        EXPECT_EQ(prompt.minimumSize(), QSize(340, 243));
        EXPECT_EQ(prompt.maximumSize(), QSize(340, 243));
        // The spy has to be connected before the click, since it records nothing emitted earlier.
        QSignalSpy ok(&prompt, &TradeOrderPromptWnd::sigOk);
        prompt.show();
        auto* heading = prompt.findChild<QLabel*>(QStringLiteral("title"));
        ASSERT_NE(heading, nullptr);
        // findChild finds hidden children too, so the heading exists in both modes, with the same
        // text, and differs in visibility alone.
        EXPECT_EQ(heading->isVisible(), mode == 0);
        EXPECT_EQ(heading->text(), QStringLiteral("下单失败"));
        EXPECT_EQ(VisibleButtons(&prompt),
                  mode == 0 ? QStringList({"确定"}) : QStringList({"确定", "取消"}));
        QTest::mouseClick(prompt.findChild<QPushButton*>(QStringLiteral("sureBtn")), Qt::LeftButton);
        // The mode doubles as the expected count: in mode 0 the button merely closes the prompt,
        // in mode 1 it also emits sigOk once.
        EXPECT_EQ(ok.count(), mode);
        EXPECT_FALSE(prompt.isVisible());
    }
}

} // namespace
