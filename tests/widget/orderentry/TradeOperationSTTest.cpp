// The ST order panel driven with QTest against the loopback back ends: typed orders of each
// product to the wire, the maximum quantity of the fraction buttons, the checks before the
// confirmation, and switching product and instrument before an order.
#include "CBaseTextEdit.h"
#include "CBaseTradeReqSend.h"
#include "CStyleSheet.h"
#include "CfdClosePositionPopupWnd.h"
#include "ModalAnswerer.h"
#include "OperationWaringWnd.h"
#include "OrderPrompt.h"
#include "STPanelFixture.h"
#include "StopProfitLossWarningWnd.h"
#include "CBaseTradeObserver.h"
#include "CTradeOperIocMgr.h"
#include "CTradeStep.h"
#include "StubStopPlObserver.h"
#include "TradeDefinitions.h"
#include "TradeOrderPopupWnd.h"
#include "TradeTextTables.h"
#include "TradeWarningWnd.h"

#include <QRegularExpression>
#include <QScopeGuard>

#include <functional>

namespace {

using namespace OrderPanelTest;
using OrderConfirmationTest::VisibleRows;

// An order of one product as typed, and what reaches the back end for it.
struct STWireCase
{
    const char* exchange;
    const char* code;
    const char* product; // "股票", "差价合约"; futures have no choice
    const char* firstPrice; // the edit after the first last price: the product's decimals
    const char* type;
    const char* price; // empty for a market order
    const char* quantity;
    bool buy;
    const char* market;
    const char* symbol;
    const char* assetType;
    const char* orderType;
    const char* qty;
    const char* wirePrice;
    const char* shownPrice; // the confirmation's price row
};

void PrintTo(const STWireCase& c, std::ostream* os)
{
    *os << c.code << " " << c.product << " " << c.type << " " << c.price << " × " << c.quantity;
}

class STOrderPanel : public STPanel
{
protected:
    void ChooseProduct(const char* product)
    {
        const int index = ProductBox()->findText(QString::fromUtf8(product));
        ASSERT_GE(index, 0) << product;
        ProductBox()->setCurrentIndex(index);
    }

    void Press(bool buy)
    {
        QPushButton* side = Button(buy ? "买入" : "卖出");
        ASSERT_TRUE(side->isEnabled()) << (buy ? "buy" : "sell");
        QTest::mouseClick(side, Qt::LeftButton);
    }

    // What a confirmation that shows sends, or an empty form when none shows.
    QMap<QString, QString> Confirm(bool buy) { return ConfirmAndReadForm(buy ? 0 : 2); }

    bool NoConfirmation() const { return !panel->Confirmation(0)->isVisible() && !panel->Confirmation(2)->isVisible(); }
};

TEST_F(STOrderPanel, EachProductReachesTheWireAsTyped)
{
    const STWireCase cases[] = {
        {"HKSE", "0388", "股票", "300.400", "限价", "300.6", "1,200", true, "HKEX", "00388", "Stock", "Limit", "1200",
         "300.600", "300.600"},
        {"NASDAQ", "TSLA", "差价合约", "250.250", "限价", "250.12", "15", false, "US", "TSLA", "CfdOnStock", "Limit",
         "15", "250.120", "250.120"},
        {"HKEX", "HSI2612", "", "16650", "限价", "16655", "2", true, "FU", "HSI2612", "ContractFutures", "Limit", "2",
         "16655.000", "16655"},
        {"COMEX", "GC2612", "", "2650.3", "市价", "", "1", false, "FU", "GC2612", "ContractFutures", "Market", "1",
         "2650.300", "2650.3"},
        {"COMEX", "GC2612", "", "2650.3", "限价", "2651.4", "3", true, "FU", "GC2612", "ContractFutures", "Limit", "3",
         "2651.400", "2651.4"},
    };
    for (const STWireCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c));
        ASSERT_TRUE(TradeST(c.exchange, c.code));
        EXPECT_EQ(PriceEdit()->text(), QLatin1String(c.firstPrice));
        if (*c.product)
            ChooseProduct(c.product);
        else
            EXPECT_FALSE(ProductBox()->isVisible()) << "futures offer no product choice";
        ChooseType(QString::fromUtf8(c.type));
        if (*c.price)
            Type(PriceEdit(), QLatin1String(c.price));
        else
            EXPECT_FALSE(PriceEdit()->isEnabled());
        Type(QuantityEdit(), QLatin1String(c.quantity));
        Press(c.buy);
        EXPECT_FALSE(panel->TickWarning()->isVisible()) << "a price on the grid";
        EXPECT_FALSE(panel->LotWarning()->isVisible());
        TradeOrderPopupWnd* popup = panel->Confirmation(c.buy ? 0 : 2);
        EXPECT_EQ(popup->RowValue(TradeOrderPopupWnd::Row_Price)->text(), QLatin1String(c.shownPrice));
        const QMap<QString, QString> form = Confirm(c.buy);
        EXPECT_EQ(form.value("exchange"), QLatin1String(c.market));
        EXPECT_EQ(form.value("symbol"), QLatin1String(c.symbol));
        EXPECT_EQ(form.value("asset_type"), QLatin1String(c.assetType));
        EXPECT_EQ(form.value("order_type"), QLatin1String(c.orderType));
        EXPECT_EQ(form.value("qty"), QLatin1String(c.qty));
        EXPECT_EQ(form.value("price"), QLatin1String(c.wirePrice));
        EXPECT_EQ(form.value("bs_flag"), QLatin1String(c.buy ? "B" : "S"));
    }
}

// A future another view already follows: its lot, price and minimum change come out of the
// quote library's cache inside the change of instrument, before the panel has cleared for it.
// The panel still has them, and steps by the contract's tick, not by 0.001.
TEST_F(STOrderPanel, AFutureAnotherViewHoldsKeepsItsTick)
{
    Park();
    ASSERT_TRUE(FollowedElsewhere("HKEX", "HSI2612"));
    Trade("HKEX", "HSI2612");
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->LotSize() == 1 && panel->Price() == 16650; }, 5000))
        << "lot " << panel->LotSize() << ", price " << panel->Price();
    EXPECT_EQ(panel->DownTick(), 1.0);
    EXPECT_EQ(panel->UpTick(), 1.0);
    QTest::mouseClick(panel->findChildren<QPushButton*>(QStringLiteral("operate")).at(1), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(panel->Price(), 16651) << "one contract tick up";
}

// One HSI2612 contract (50 points) at 16,745, with the client's style sheet: the futures
// confirmation holds nine rows, and each shows whole, the amount 837,250.00 included.
TEST_F(STOrderPanel, TheFuturesConfirmationShowsTheAmountWhole)
{
    CStyleSheet::GetInstance()->SetStyle(EStyleSheet_Default);
    const auto unstyle = qScopeGuard([] { qApp->setStyleSheet(QString()); });
    ASSERT_TRUE(TradeST("HKEX", "HSI2612"));
    Type(PriceEdit(), QStringLiteral("16745"));
    Type(QuantityEdit(), QStringLiteral("1"));
    Press(true);
    TradeOrderPopupWnd* popup = panel->Confirmation(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup->isVisible(); }, 2000));
    EXPECT_EQ(VisibleRows(popup),
              QStringList({"产品类型:期货", "方向:买入", "代码:HSI2612", "名称:恒指2612", "订单类型:限价盘",
                           "委托价:16745", "数量:1", "合约规模:50" + GetMapValue(FuturesContractUnits, QStringLiteral("HSI")),
                           "订单金额:837,250.00"}));
    OrderConfirmationTest::ExpectRowsWhole(popup);
    popup->close();
}

TEST_F(STOrderPanel, FuturesShowTheirContractAndMarginInsteadOfTheAmount)
{
    ASSERT_TRUE(TradeST("HKEX", "HSI2612"));
    EXPECT_EQ(TypeBox()->count(), 2);
    EXPECT_TRUE(Label(QStringLiteral("合约单位:"))->isVisible());
    EXPECT_TRUE(Label(QStringLiteral("50港元/点"))->isVisible());
    EXPECT_FALSE(Label(QStringLiteral("订单金额:"))->isVisible());
    ASSERT_TRUE(ServePosition("HSI2612", "FU", {{"avail_sell_qty", "-2"}, {"backhand_qty", "-2"}}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->Position() == -2; }, 5000));
    Type(QuantityEdit(), QStringLiteral("3"));
    // Buying 3 against −2: the short's 2 contracts free their margin, the third takes one.
    EXPECT_NE(Label(QStringLiteral("+101,500.00(买入)  -304,500.00(卖出)")), nullptr);
    EXPECT_TRUE(Label(QStringLiteral("保证金变化(预估):"))->isVisible());
    // The amount counts the contract unit.
    EXPECT_DOUBLE_EQ(panel->Price(), 16650);

    Type(PriceEdit(), QStringLiteral("16655"));
    QTest::mouseClick(panel->findChildren<QPushButton*>(QStringLiteral("operate")).at(1), Qt::LeftButton);
    EXPECT_EQ(PriceEdit()->text(), QStringLiteral("16656")) << "a futures step is its contract's tick";

    // A price between the points is confirmed as it is sent, not rounded to the points.
    Type(PriceEdit(), QStringLiteral("16650.5"));
    Type(QuantityEdit(), QStringLiteral("1"));
    Press(true);
    ASSERT_TRUE(panel->TickWarning()->isVisible());
    QTest::mouseClick(OrderConfirmationTest::ButtonText(panel->TickWarning(), "继续"), Qt::LeftButton);
    EXPECT_EQ(panel->Confirmation(0)->RowValue(TradeOrderPopupWnd::Row_Price)->text(), QStringLiteral("16650.500"));
    EXPECT_EQ(Confirm(true).value("price"), QStringLiteral("16650.500"));
}

// A larger order's estimate is a longer line ("-7,209,600.00(买入)  -7,209,600.00(卖出)"): the
// panel keeps its width, and the sell side goes below the buy side where the line does not
// fit, every figure whole.
TEST_F(STOrderPanel, TheMarginEstimateOfALargeOrderShowsWhole)
{
    const struct
    {
        const char* exchange;
        const char* code;
        const char* product; // empty: futures have no choice
        const char* symbol;
        const char* quantity;
    } cases[] = {{"HKSE", "0388", "差价合约", "00388", "120000"}, {"HKEX", "HSI2612", "", "HSI2612", "72"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        ASSERT_TRUE(TradeST(c.exchange, c.code));
        if (*c.product) {
            ASSERT_TRUE(ServePosition(QLatin1String(c.symbol), QStringLiteral("HKEX"),
                                      {{"trade_as_cfd", "1"}, {"leverage_ratio", "5"}}));
            ASSERT_TRUE(QTest::qWaitFor([&] { return ProductBox()->isEnabled(); }, 5000));
            ChooseProduct(c.product);
        }
        Type(QuantityEdit(), QStringLiteral("1"));
        const QLabel* title = Label(QStringLiteral("保证金变化(预估):"));
        ASSERT_TRUE(title && title->isVisible());
        QApplication::sendPostedEvents(); // the layout's own run, as the event loop would make it
        const int width = panel->width();
        Type(QuantityEdit(), QLatin1String(c.quantity));
        QApplication::sendPostedEvents();
        QLabel* estimate = nullptr;
        for (QLabel* label : panel->findChildren<QLabel*>())
            if (label->isVisible() && label->text().contains(QStringLiteral("(买入)")))
                estimate = label;
        ASSERT_NE(estimate, nullptr);
        EXPECT_TRUE(estimate->text().contains(QRegularExpression(QStringLiteral("7,\\d{3},\\d{3}\\.00"))))
            << "a seven-figure estimate: " << estimate->text().toStdString();
        EXPECT_EQ(panel->width(), width) << "the panel widened for " << estimate->text().toStdString();
        const QStringList lines = estimate->text().split(QLatin1Char('\n'));
        for (const QString& line : lines) {
            EXPECT_LE(estimate->fontMetrics().horizontalAdvance(line), estimate->width()) << line.toStdString();
        }
        const QRect text = estimate->fontMetrics().boundingRect(QRect(0, 0, estimate->width(), 1000), 0, estimate->text());
        EXPECT_GE(estimate->height(), text.height()) << "lines cut";
        EXPECT_TRUE(panel->rect().contains(QRect(estimate->mapTo(panel.get(), QPoint()), estimate->size())));
    }
}

TEST_F(STOrderPanel, FractionsTakeTheBuyingPowerAfterCommissions)
{
    ASSERT_TRUE(TradeST("HKSE", "0005")); // lot 100 at 10.000
    ASSERT_TRUE(ServePosition("00005", "HKEX",
                              {{"total_avail_cash_pp", "100000"}, {"used_margin_value", "0"}, {"trade_as_cfd", "1"}}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->MaximumQuantity() > 0; }, 5000));
    // (100000 − 100000 × 0.001077 − max(100000 × 0.0003, 3)) / 10
    EXPECT_NEAR(panel->MaximumQuantity(), 9986.23, 1e-9);
    const struct
    {
        const char* button;
        const char* quantity;
    } fractions[] = {{"全仓", "9,900"}, {"1/2", "4,900"}, {"1/3", "3,300"}, {"1/4", "2,400"}};
    for (const auto& f : fractions) {
        QTest::mouseClick(Button(f.button), Qt::LeftButton);
        EXPECT_EQ(QuantityEdit()->text(), QLatin1String(f.quantity)) << f.button;
    }
    EXPECT_TRUE(ProductBox()->isEnabled()) << "tradable as CFD";
    ChooseProduct("差价合约");
    EXPECT_EQ(panel->MaximumQuantity(), 0) << "no CFD buying power";
    QTest::mouseClick(Button("全仓"), Qt::LeftButton);
    EXPECT_EQ(QuantityEdit()->text(), QStringLiteral("0"));
}

TEST_F(STOrderPanel, ChecksBeforeTheConfirmation)
{
    const struct
    {
        const char* name;
        const char* exchange;
        const char* code;
        const char* market;
        const char* product;
        QJsonObject position;
        const char* price;
        const char* quantity;
        bool buy;
        const char* warning; // "cfd", "futures", "lot", "tick" or "" for the confirmation at once
        const char* text;    // a piece of the warning's text
    } cases[] = {
        {"a CFD short bought beyond it", "HKSE", "0388", "HKEX", "差价合约",
         {{"avail_cfd_qty", "-500"}, {"backhand_cfd_qty", "-500"}, {"trade_as_cfd", "1"}}, "300.4", "800", true,
         "cfd", "由-500(做空)变成300(做多)"},
        {"a CFD long sold beyond it", "NASDAQ", "TSLA", "US", "差价合约",
         {{"avail_cfd_qty", "20"}, {"backhand_cfd_qty", "10"}, {"trade_as_cfd", "1"}}, "250.25", "15", false, "cfd",
         "由20(做多)变成-5(做空)"},
        {"a CFD long partly sold", "NASDAQ", "TSLA", "US", "差价合约",
         {{"avail_cfd_qty", "20"}, {"backhand_cfd_qty", "20"}, {"trade_as_cfd", "1"}}, "250.25", "15", false, "",
         ""},
        {"a futures short bought beyond it", "HKEX", "HSI2612", "FU", "",
         {{"avail_sell_qty", "-2"}, {"backhand_qty", "-2"}}, "16650", "3", true, "futures", "由-2(做空)变成1(做多)"},
        {"a futures long partly sold", "HKEX", "HSI2612", "FU", "", {{"avail_sell_qty", "2"}, {"backhand_qty", "2"}},
         "16650", "1", false, "", ""},
        {"a quantity off the lot", "HKSE", "0388", "HKEX", "股票", {}, "300.4", "150", true, "lot", "150"},
        {"a stock price off the tick", "HKSE", "0388", "HKEX", "股票", {}, "300.5", "100", false, "tick", "300.500"},
        {"a futures price between points", "HKEX", "HSI2612", "FU", "", {}, "16650.5", "1", true, "tick",
         "16650.500"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(TradeST(c.exchange, c.code));
        ASSERT_TRUE(ServePosition(panel->TradeCode(), QLatin1String(c.market), c.position));
        QCoreApplication::processEvents(); // what the panels post on the figures

        if (*c.product)
            ChooseProduct(c.product);
        Type(PriceEdit(), QLatin1String(c.price));
        Type(QuantityEdit(), QLatin1String(c.quantity));
        const int sent = backEnd().At("/orderAddST").size();
        Press(c.buy);
        const QString warning = QLatin1String(c.warning);
        if (warning == QLatin1String("cfd")) {
            ASSERT_TRUE(panel->CfdWarning()->isVisible());
            EXPECT_TRUE(panel->CfdWarning()->GetTextEdit()->toPlainText().contains(QString::fromUtf8(c.text)))
                << panel->CfdWarning()->GetTextEdit()->toPlainText().toStdString();
            EXPECT_TRUE(NoConfirmation());
            QTest::mouseClick(OrderConfirmationTest::ButtonText(panel->CfdWarning(), "返回修改"), Qt::LeftButton);
            EXPECT_FALSE(panel->CfdWarning()->isVisible());
            EXPECT_TRUE(NoConfirmation()) << "a CFD reversal is not sent";
            EXPECT_EQ(backEnd().At("/orderAddST").size(), sent);
            continue;
        }
        if (warning == QLatin1String("futures")) {
            StopProfitLossWarningWnd* shown = panel->FuturesWarning();
            ASSERT_TRUE(shown->isVisible());
            EXPECT_TRUE(shown->GetTextEdit()->toPlainText().contains(QString::fromUtf8(c.text)))
                << shown->GetTextEdit()->toPlainText().toStdString();
            EXPECT_TRUE(NoConfirmation());
            // "返回修改" leaves the order unsent; pressed again, "仍然提交" goes on.
            QTest::mouseClick(OrderConfirmationTest::ButtonText(shown, "返回修改"), Qt::LeftButton);
            EXPECT_FALSE(shown->isVisible());
            EXPECT_TRUE(NoConfirmation());
            Press(c.buy);
            ASSERT_TRUE(shown->isVisible());
            QTest::mouseClick(OrderConfirmationTest::ButtonText(shown, "仍然提交"), Qt::LeftButton);
            EXPECT_FALSE(shown->isVisible());
        } else if (!warning.isEmpty()) {
            OperationWaringWnd* shown = warning == QLatin1String("lot") ? panel->LotWarning() : panel->TickWarning();
            ASSERT_TRUE(shown->isVisible());
            EXPECT_TRUE(shown->GetTextEdit()->toPlainText().contains(QLatin1String(c.text)))
                << shown->GetTextEdit()->toPlainText().toStdString();
            EXPECT_TRUE(NoConfirmation());
            QTest::mouseClick(OrderConfirmationTest::ButtonText(shown, "继续"), Qt::LeftButton);
            EXPECT_FALSE(shown->isVisible());
        }
        const QMap<QString, QString> form = Confirm(c.buy);
        EXPECT_EQ(form.value("symbol"), panel->TradeCode());
        EXPECT_EQ(form.value("qty"), RemoveThousandsSeparator(QLatin1String(c.quantity)));
    }
}

// The account's available cash and margin the panel keeps (in its funds labels, which the
// layout leaves out) are to the cent as the back end gave them: a million is beyond what a
// float holds to the cent.
TEST_F(STOrderPanel, TheAvailableCashAndMarginShowToTheCent)
{
    ASSERT_TRUE(TradeST("HKSE", "0388"));
    ASSERT_TRUE(ServePosition("00388", "HKEX", {{"total_avail_cash", "1046810.16"},
                                                {"total_avail_margin", "733412.37"},
                                                {"trade_as_cfd", "1"}}));
    const struct
    {
        const char* product;
        const char* title;
        const char* value;
    } cases[] = {{"股票", "可用现金:", "1,046,810.16"}, {"差价合约", "可用保证金:", "733,412.37"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.product);
        ChooseProduct(c.product);
        EXPECT_NE(Label(QString::fromUtf8(c.title)), nullptr);
        EXPECT_TRUE(QTest::qWaitFor([&] { return Label(QString::fromUtf8(c.value)) != nullptr; }, 5000))
            << "the figure as sent";
    }
}

// A CFD's margin is its amount over the leverage as sent: 33,000,000.00 at 3.3 is exactly
// 10,000,000.00 (a leverage read through a float, 3.2999999523, made it 10,000,000.14).
TEST_F(STOrderPanel, TheCfdMarginEstimateIsTheAmountOverTheLeverageAsSent)
{
    ASSERT_TRUE(TradeST("HKSE", "0388"));
    ASSERT_TRUE(ServePosition("00388", "HKEX", {{"trade_as_cfd", "1"}, {"leverage_ratio", "3.3"}}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ProductBox()->isEnabled(); }, 5000));
    ChooseProduct("差价合约");
    Type(PriceEdit(), QStringLiteral("330"));
    Type(QuantityEdit(), QStringLiteral("100000"));
    QApplication::sendPostedEvents();
    QString estimate;
    for (const QLabel* label : panel->findChildren<QLabel*>())
        if (label->isVisible() && label->text().contains(QStringLiteral("(买入)")))
            estimate = label->text();
    EXPECT_TRUE(estimate.startsWith(QStringLiteral("-10,000,000.00(买入)"))) << estimate.toStdString();
}

// A CFD position leaves both sides to trade: adding to it is an order like any other, and
// turning it round is stopped by the reversal warning when pressed.
TEST_F(STOrderPanel, ACfdPositionLeavesBothSidesToTrade)
{
    ASSERT_TRUE(TradeST("HKSE", "0388"));
    ChooseProduct("差价合约");
    Type(QuantityEdit(), QStringLiteral("100"));
    for (const char* position : {"500", "-500", "0"}) {
        SCOPED_TRACE(position);
        ASSERT_TRUE(ServePosition("00388", "HKEX", {{"avail_cfd_qty", position}, {"trade_as_cfd", "1"}}));
        ASSERT_TRUE(QTest::qWaitFor([&] { return panel->CfdPosition() == QByteArray(position).toInt(); }, 5000));
        EXPECT_TRUE(Button("买入")->isEnabled());
        EXPECT_TRUE(Button("卖出")->isEnabled());
    }
    ChooseProduct("股票");
    EXPECT_TRUE(Button("买入")->isEnabled() && Button("卖出")->isEnabled());
    Type(QuantityEdit(), QStringLiteral("0"));
    EXPECT_FALSE(Button("买入")->isEnabled() || Button("卖出")->isEnabled());
}

// From a held CFD the side that adds to it places its order; what the back end refuses stays
// under Buy and Sell, with no notice that goes by itself, until the user acts there again.
TEST_F(STOrderPanel, AHeldCfdAddsToItAndARefusalStaysUntilTheNextAction)
{
    const struct
    {
        const char* exchange;
        const char* code;
        const char* market;
        const char* position;
        bool buy;
        const char* price;
    } cases[] = {
        {"HKSE", "0388", "HKEX", "500", true, "300.4"},
        {"NASDAQ", "TSLA", "US", "-20", false, "250.25"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        ASSERT_TRUE(TradeST(c.exchange, c.code));
        ASSERT_TRUE(ServePosition(panel->TradeCode(), QLatin1String(c.market),
                                  {{"avail_cfd_qty", c.position}, {"backhand_cfd_qty", c.position}, {"trade_as_cfd", "1"}}));
        ASSERT_TRUE(QTest::qWaitFor([&] { return panel->CfdPosition() == QByteArray(c.position).toInt(); }, 5000));
        ChooseProduct("差价合约");
        Type(PriceEdit(), QLatin1String(c.price));
        Type(QuantityEdit(), QStringLiteral("100"));
        backEnd().ServeJson("/orderAddST", QJsonObject(), 2008, QStringLiteral("可用保证金不足"));
        Press(c.buy);
        EXPECT_FALSE(panel->CfdWarning()->isVisible()) << "adding to a position turns nothing round";
        const QMap<QString, QString> form = Confirm(c.buy);
        EXPECT_EQ(form.value("asset_type"), QStringLiteral("CfdOnStock"));
        EXPECT_EQ(form.value("bs_flag"), QLatin1String(c.buy ? "B" : "S"));
        EXPECT_EQ(form.value("qty"), QStringLiteral("100"));

        const QString refusal = QString::fromUtf8(c.buy ? "买入" : "卖出") + QStringLiteral("下单失败：可用保证金不足");
        ASSERT_TRUE(QTest::qWaitFor([&] { return ShownRefusal() == refusal; }, 15000)) << ShownRefusal().toStdString();
        QTest::qWait(3500); // longer than any notice shows: it stays
        EXPECT_EQ(ShownRefusal(), refusal);
        EXPECT_FALSE(panel->Confirmation(0)->Sender()->ResultPrompt()->isVisible()) << "told once, in place";
        EXPECT_FALSE(panel->Confirmation(2)->Sender()->ResultPrompt()->isVisible());
        const QLabel* shown = panel->findChild<QLabel*>(QStringLiteral("refusalLabel"));
        EXPECT_LE(shown->width(), panel->width()) << "wraps within the panel";
        EXPECT_TRUE(panel->rect().contains(QRect(shown->mapTo(panel.get(), QPoint()), shown->size())))
            << "shown whole, below the buttons";

        QTest::keyClick(QuantityEdit(), Qt::Key_Backspace);
        EXPECT_EQ(ShownRefusal(), QString()) << "the next action ends it";
    }
}

// An order that fills changes the position: when the account's orders change (the trade
// page's refresh after an order, the fast-trade window's request) the panel asks the
// observer again for the product shown, and its position and margin estimate follow.
TEST_F(STOrderPanel, ThePositionAndTheMarginEstimateFollowTheAccountsFills)
{
    std::unique_ptr<CBaseTradeObserver> observer(
        CTradeOperIocMgr::GetInstance()->Resolve<CBaseTradeObserver>(3, TradeOper_Observer));
    ASSERT_NE(observer, nullptr);
    ASSERT_TRUE(TradeST("HKSE", "0388"));
    ChooseProduct("差价合约");
    Type(QuantityEdit(), QStringLiteral("100"));
    const auto holds = [this](const char* position) {
        backEnd().ServeJson("/portfolioSymbolST", QJsonObject{{"uic", "211"},
                                                              {"avail_cfd_qty", position},
                                                              {"trade_as_cfd", "1"},
                                                              {"leverage_ratio", "5"}});
    };
    holds("500");
    observer->RequestPosition(instrument_key(QStringLiteral("HKSE"), QStringLiteral("0388")), 1, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->CfdPosition() == 500; }, 15000));
    EXPECT_TRUE(Button("买入")->isEnabled() && Button("卖出")->isEnabled());
    EXPECT_NE(Label(QStringLiteral("-6,008.00(买入)  +6,008.00(卖出)")), nullptr);

    const struct
    {
        const char* what;
        std::function<void()> ordersChanged;
        int position;
        const char* margin; // 100 at 300.4 with leverage 5
    } fills[] = {
        {"trade page", [] { CTradeStep::GetInstance()->SetCurStep(SubMenu_Trade); }, 0,
         "-6,008.00(买入)  -6,008.00(卖出)"},
        {"fast-trade window", [] { emit CGlobalSignal::GetInstance()->Signal_ReqTradeInfo(); }, -500,
         "+6,008.00(买入)  -6,008.00(卖出)"},
    };
    for (const auto& fill : fills) {
        SCOPED_TRACE(fill.what);
        holds(QByteArray::number(fill.position).constData());
        fill.ordersChanged();
        ASSERT_TRUE(QTest::qWaitFor([&] { return panel->CfdPosition() == fill.position; }, 15000))
            << "the position of before the fill stays";
        EXPECT_TRUE(Button("买入")->isEnabled() && Button("卖出")->isEnabled());
        EXPECT_NE(Label(QString::fromUtf8(fill.margin)), nullptr);
    }
    EXPECT_EQ(ProductBox()->currentText(), QStringLiteral("差价合约"));
}

// The position comes from the trade observer: asked after a search, and for the product chosen.
TEST_F(STOrderPanel, TheObserverIsAskedForThePositionOfTheChosenProduct)
{
    WidgetTest::StubStopPlObserver observer;
    panel->slotSearchDone(QStringLiteral("HKSE"), QStringLiteral("00388"), QStringLiteral("香港交易所"),
                          QStringLiteral("HKEX"));
    ASSERT_EQ(observer.requested.size(), 1);
    EXPECT_EQ(observer.requested[0].exchange, QStringLiteral("HKSE"));
    EXPECT_EQ(observer.requested[0].code, QStringLiteral("0388"));
    EXPECT_EQ(observer.kinds, QList<int>{0});
    EXPECT_EQ(observer.tips, QList<bool>{true});
    EXPECT_EQ(panel->TradeCode(), QStringLiteral("00388"));

    ProductBox()->setFocus();
    QTest::keyClick(ProductBox(), Qt::Key_Down);
    EXPECT_EQ(ProductBox()->currentText(), QStringLiteral("差价合约"));
    ASSERT_EQ(observer.kinds.size(), 2);
    EXPECT_EQ(observer.kinds[1], 1) << "a CFD position";
    EXPECT_EQ(observer.requested[1].code, QStringLiteral("0388"));

    // A CFD position row makes its instrument the trade instrument as a CFD.
    CGlobalVar::GetInstance()->SetCurTradeInstrument(instrument_key(QStringLiteral("NASDAQ"), QStringLiteral("TSLA")),
                                                     true, true);
    EXPECT_EQ(ProductBox()->currentText(), QStringLiteral("差价合约"));
    CGlobalVar::GetInstance()->SetCurTradeInstrument(instrument_key(QStringLiteral("NASDAQ"), QStringLiteral("TSLA")),
                                                     true, false);
    EXPECT_EQ(ProductBox()->currentText(), QStringLiteral("股票"));
}

// The stop-order observer asks the ST back end about the traded instrument; a reply saying
// the account cannot trade it brings one warning, however many ST panels live, and after the
// reply has been handed out rather than inside it.
TEST_F(STOrderPanel, AnInstrumentTheAccountCannotTradeBringsOneTradeWarningPerReply)
{
    std::unique_ptr<CBaseTradeObserver> observer(
        CTradeOperIocMgr::GetInstance()->Resolve<CBaseTradeObserver>(3, TradeOper_Observer));
    ASSERT_NE(observer, nullptr);
    TradeOperationST fastPanel; // the fast-trade window's, beside the trade page's
    ASSERT_TRUE(TradeST("HKSE", "0388"));
    WidgetTest::ModalAnswerer answerer;
    const auto warnings = [&] {
        return std::count_if(answerer.seen.begin(), answerer.seen.end(),
                             [](const WidgetTest::SeenDialog& d) { return d.className == "TradeWarningWnd"; });
    };
    // Whether a warning was up while the reply's signal was being handed out.
    bool warnedInside = false;
    QObject watch;
    QObject::connect(CGlobalSignal::GetInstance(), &CGlobalSignal::Signal_PortfolIOSymbolST, &watch, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            warnedInside = warnedInside || (qobject_cast<TradeWarningWnd*>(widget) && widget->isVisible());
    });
    const auto reply = [&](const char* exchange, const char* code, const char* uic) {
        backEnd().ServeJson("/portfolioSymbolST", QJsonObject{{"uic", uic}});
        QSignalSpy replies(CGlobalSignal::GetInstance(), &CGlobalSignal::Signal_PortfolIOSymbolST);
        observer->RequestPosition(instrument_key(QLatin1String(exchange), QLatin1String(code)), 0, false);
        return QTest::qWaitFor([&] { return !replies.isEmpty(); }, 15000);
    };
    ASSERT_TRUE(reply("HKSE", "0388", "0"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return warnings() == 1; }, 5000));
    ASSERT_TRUE(reply("HKSE", "0388", ""));
    EXPECT_TRUE(QTest::qWaitFor([&] { return warnings() == 2; }, 5000));
    ASSERT_TRUE(reply("HKSE", "0388", "211"));
    QTest::qWait(100); // no further warning comes up
    EXPECT_EQ(warnings(), 2);
    // Another instrument's reply is not the traded one's.
    ASSERT_TRUE(reply("NASDAQ", "TSLA", "0"));
    QTest::qWait(100); // no further warning comes up
    EXPECT_EQ(warnings(), 2);
    EXPECT_FALSE(warnedInside);
    Type(QuantityEdit(), QStringLiteral("100"));
    EXPECT_TRUE(Button("买入")->isEnabled()) << "the panel stays usable";
}

// Nothing of the earlier product or instrument reaches the order.
TEST_F(STOrderPanel, SwitchingProductOrInstrumentLeavesNothingBehind)
{
    ASSERT_TRUE(TradeST("COMEX", "GC2612")); // one decimal, lot 1, tick 0.1
    EXPECT_EQ(PriceEdit()->text(), QStringLiteral("2650.3"));
    ASSERT_TRUE(TradeST("HKSE", "0388"));
    EXPECT_EQ(PriceEdit()->text(), QStringLiteral("300.400")) << "three decimals again";
    EXPECT_TRUE(ProductBox()->isVisible());
    ChooseProduct("差价合约");
    ASSERT_TRUE(TradeST("NASDAQ", "TSLA"));
    EXPECT_EQ(ProductBox()->currentText(), QStringLiteral("股票")) << "a new instrument starts as a stock";
    ChooseProduct("差价合约");
    ChooseProduct("股票");
    Type(QuantityEdit(), QStringLiteral("7"));
    Press(true);
    EXPECT_FALSE(panel->LotWarning()->isVisible()) << "lot 1, not the earlier 100";
    TradeOrderPopupWnd* popup = panel->Confirmation(0);
    ASSERT_TRUE(popup->isVisible());
    EXPECT_FALSE(popup->RowValue(TradeOrderPopupWnd::Row_ContractSize)->isVisible());
    EXPECT_TRUE(VisibleRows(popup).contains(QStringLiteral("产品类型:股票")));
    const QMap<QString, QString> form = Confirm(true);
    EXPECT_EQ(form.value("exchange"), QStringLiteral("US"));
    EXPECT_EQ(form.value("symbol"), QStringLiteral("TSLA"));
    EXPECT_EQ(form.value("asset_type"), QStringLiteral("Stock"));
    EXPECT_EQ(form.value("price"), QStringLiteral("250.250"));

    // From a CFD to futures: the product key is the future's, whatever the hidden choice.
    ChooseProduct("差价合约");
    ASSERT_TRUE(TradeST("HKEX", "HSI2612"));
    Type(QuantityEdit(), QStringLiteral("1"));
    Press(false);
    EXPECT_TRUE(VisibleRows(panel->Confirmation(2)).contains(QStringLiteral("合约规模:50港元/点")));
    const QMap<QString, QString> futures = Confirm(false);
    EXPECT_EQ(futures.value("exchange"), QStringLiteral("FU"));
    EXPECT_EQ(futures.value("asset_type"), QStringLiteral("ContractFutures"));
    EXPECT_EQ(futures.value("price"), QStringLiteral("16650.000"));
}

TEST_F(STOrderPanel, MarketsWithoutOrderTypesCannotOrder)
{
    ASSERT_TRUE(TradeST("HKSE", "0388"));
    ChooseType(QStringLiteral("市价"));
    Trade("LSE", "VOD"); // a market the ST account does not trade
    EXPECT_EQ(TypeBox()->count(), 0);
    EXPECT_EQ(panel->OrderTypeCode(), 0) << "no market order left from before";
    Type(QuantityEdit(), QStringLiteral("5"));
    EXPECT_FALSE(Button("买入")->isEnabled() || Button("卖出")->isEnabled());

    Trade("SH", "601318"); // Stock Connect: limit orders only
    ASSERT_TRUE(QTest::qWaitFor([&] { return TypeBox()->count() == 1; }, 5000));
    EXPECT_EQ(TypeBox()->itemText(0), QStringLiteral("限价"));
    EXPECT_EQ(panel->LotSize(), 100);
}

TEST_F(STOrderPanel, APositionActionFillsTheFormAndGoesToTheTickCheck)
{
    ASSERT_TRUE(TradeST("HKSE", "0388"));
    CGlobalVar::GetInstance()->SetPositionAction(1, QString(), QStringLiteral("香港交易所"), 250, 300.4, true, true);
    EXPECT_EQ(ProductBox()->currentText(), QStringLiteral("差价合约"));
    EXPECT_EQ(QuantityEdit()->text(), QStringLiteral("200")) << "whole lots of the position";
    EXPECT_FALSE(panel->LotWarning()->isVisible());
    TradeOrderPopupWnd* popup = panel->Confirmation(2);
    ASSERT_TRUE(popup->isVisible()) << "a long position sells";
    const QMap<QString, QString> form = Confirm(false);
    EXPECT_EQ(form.value("asset_type"), QStringLiteral("CfdOnStock"));
    EXPECT_EQ(form.value("qty"), QStringLiteral("200"));
}

} // namespace
