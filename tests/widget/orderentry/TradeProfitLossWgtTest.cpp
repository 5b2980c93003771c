// The stop-profit/stop-loss panel, typed into and clicked as a customer would, over a stub
// of the stop-order observer, sending to the loopback trading back end (forms decoded on
// the server).
#include "CGetTradeClientToken.h"
#include "CGlobalSignal.h"
#include "CSTStopPlObserver.h"
#include "DelayRequest.h"
#include "CTradeOperIocMgr.h"
#include "FrameTestSupport.h"
#include "ModalAnswerer.h"
#include "OrderConfirmationSupport.h"
#include "QuoteApiLoopback.h"
#include "StopOrderRecords.h"
#include "StubStopPlObserver.h"
#include "TradeBackEnd.h"
#include "TradeOperationManage.h"
#include "TradeProfitLossWgt.h"

#include <QCheckBox>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QTest>
#include <QToolTip>
#include <QPointer>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace {

using namespace WidgetTrade;
using OrderConfirmationTest::ButtonText;
using OrderConfirmationTest::CloseRefusals;
using OrderConfirmationTest::RefusalTexts;
using WidgetTest::ModalAnswerer;
using WidgetTest::TakeAnalyticsEvents;
using WidgetTest::StubStopPlObserver;

constexpr const char* kLoginToken = "stop-login-7";
constexpr const char* kTradeToken = "stop-trade-3";

// The fields of the panel, as their edits and warning buttons are tagged.
constexpr const char* kProfit = "profitEdit";
constexpr const char* kLoss = "lossEdit";
constexpr const char* kTrigger = "triggerEdit";
constexpr const char* kQuantity = "quantityEdit";

template <class T>
T* Tagged(QWidget* panel, const char* objectName, const char* field)
{
    for (T* widget : panel->findChildren<T*>(QLatin1String(objectName)))
        if (widget->property("field").toString() == QLatin1String(field))
            return widget;
    return nullptr;
}

QLineEdit* Edit(QWidget* panel, const char* field)
{
    return Tagged<QLineEdit>(panel, "lineEdit", field);
}

QPushButton* Warning(QWidget* panel, const char* field)
{
    return Tagged<QPushButton>(panel, "warningBtn", field);
}

// The step button of a field: direction 0 down, 1 up.
QPushButton* Step(QWidget* panel, const char* field, int direction)
{
    QWidget* box = Tagged<QWidget>(panel, "stateWidet", field);
    const QList<QPushButton*> buttons = box->findChildren<QPushButton*>(QStringLiteral("operate"));
    for (QPushButton* button : buttons)
        if (button->text().startsWith(direction == 0 ? QLatin1Char('-') : QLatin1Char('+')))
            return button;
    return nullptr;
}

QPushButton* Confirm(QWidget* panel)
{
    return panel->findChild<QPushButton*>(QStringLiteral("confirm"));
}

QRadioButton* Radio(QWidget* panel, const char* text)
{
    for (QRadioButton* radio : panel->findChildren<QRadioButton*>())
        if (radio->text() == QString::fromUtf8(text))
            return radio;
    return nullptr;
}

// Types into the edit as a customer would, ending with Return.
void Type(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

// The fields whose warning shows, each with its reason.
QStringList ShownWarnings(QWidget* panel)
{
    QStringList shown;
    for (const char* field : {kProfit, kLoss, kTrigger, kQuantity})
        if (Warning(panel, field)->isVisible())
            shown << QLatin1String(field) + QLatin1Char(':') + Warning(panel, field)->toolTip();
    return shown;
}

class StopPanelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TradeBackEnd::Get().StartTest(Account(3, kLoginToken));
        CGetTradeClientToken::GetInstance()->SetTradeClientToken(kTradeToken);
        CloseRefusals();
    }
    void TearDown() override
    {
        panels.clear();
        CloseRefusals();
        // The panel's warnings go with deleteLater.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    TradeProfitLossWgt* NewPanel()
    {
        panels.push_back(std::make_unique<TradeProfitLossWgt>());
        panels.back()->show();
        return panels.back().get();
    }

    // A record whose three prices pass every check for the side.
    static SStopProfitLoss ValidRecord(bool sell)
    {
        SStopProfitLoss record = WidgetTest::StockStopRecord();
        record.side = sell ? 1 : 0;
        record.sideName = sell ? QStringLiteral("卖出") : QStringLiteral("买入");
        record.positionQuantity = sell ? QStringLiteral("300") : QStringLiteral("-300");
        record.takeProfitPrice = sell ? QStringLiteral("110") : QStringLiteral("90");
        record.stopLossPrice = sell ? QStringLiteral("90") : QStringLiteral("110");
        record.stopLossTriggerPrice = sell ? QStringLiteral("95") : QStringLiteral("105");
        return record;
    }

    StubStopPlObserver observer;
    std::vector<std::unique_ptr<TradeProfitLossWgt>> panels;
};

TEST_F(StopPanelTest, PricesAreCheckedAgainstTheLastPriceAndEachOther)
{
    const QString profitSell = "卖出止盈委托，委托价需高于最新价";
    const QString profitBuy = "买入止盈委托，委托价需低于最新价";
    const QString lossSell = "卖出止损委托，委托价需低于最新价和触发价";
    const QString lossBuy = "买入止损委托，委托价需高于最新价和触发价";
    const QString triggerSell = "卖出止损委托，触发价需低于最新价、高于委托价";
    const QString triggerBuy = "买入止损委托，触发价需高于最新价、低于委托价";
    const auto at = [](const char* field, const QString& text) { return QLatin1String(field) + ':' + text; };
    // Last price 100. Sell: take-profit 110, stop-loss 90, trigger 95. Buy: 90, 110, 105.
    const struct
    {
        bool sell;
        const char* field;
        const char* typed;
        QStringList warnings;
    } cases[] = {
        {true, kProfit, "101", {}},
        {true, kProfit, "100", {at(kProfit, profitSell)}},
        {true, kProfit, "99", {at(kProfit, profitSell)}},
        {true, kLoss, "94", {}},
        {true, kLoss, "96", {at(kLoss, lossSell), at(kTrigger, triggerSell)}}, // above the trigger
        {true, kLoss, "100", {at(kLoss, lossSell), at(kTrigger, triggerSell)}},
        {true, kLoss, "101", {at(kLoss, lossSell), at(kTrigger, triggerSell)}},
        {true, kTrigger, "99", {}},
        {true, kTrigger, "100", {at(kTrigger, triggerSell)}},
        {true, kTrigger, "101", {at(kTrigger, triggerSell)}},
        {true, kTrigger, "90", {at(kLoss, lossSell), at(kTrigger, triggerSell)}}, // equal to the entrust price
        {true, kTrigger, "85", {at(kLoss, lossSell), at(kTrigger, triggerSell)}},
        {false, kProfit, "99", {}},
        {false, kProfit, "100", {at(kProfit, profitBuy)}},
        {false, kProfit, "101", {at(kProfit, profitBuy)}},
        {false, kLoss, "106", {}},
        {false, kLoss, "104", {at(kLoss, lossBuy), at(kTrigger, triggerBuy)}}, // below the trigger
        {false, kLoss, "100", {at(kLoss, lossBuy), at(kTrigger, triggerBuy)}},
        {false, kLoss, "99", {at(kLoss, lossBuy), at(kTrigger, triggerBuy)}},
        {false, kTrigger, "101", {}},
        {false, kTrigger, "100", {at(kTrigger, triggerBuy)}},
        {false, kTrigger, "99", {at(kTrigger, triggerBuy)}},
        {false, kTrigger, "110", {at(kLoss, lossBuy), at(kTrigger, triggerBuy)}},
        {false, kTrigger, "115", {at(kLoss, lossBuy), at(kTrigger, triggerBuy)}},
        // Zero is no price: no warning, and nothing to confirm.
        {true, kProfit, "0", {}},
        {false, kLoss, "0", {at(kTrigger, triggerBuy)}}, // the trigger is no longer below it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.sell ? "sell " : "buy ") << c.field << " " << c.typed);
        observer.Fill(ValidRecord(c.sell));
        TradeProfitLossWgt* panel = NewPanel();
        ASSERT_TRUE(Confirm(panel)->isEnabled());
        EXPECT_EQ(Confirm(panel)->text(), c.sell ? QStringLiteral("卖出") : QStringLiteral("买入"));
        Type(Edit(panel, c.field), QString::fromLatin1(c.typed));
        EXPECT_EQ(ShownWarnings(panel), c.warnings) << ShownWarnings(panel).join('|').toStdString();
        const bool zero = QLatin1String(c.typed) == QLatin1String("0");
        EXPECT_EQ(Confirm(panel)->isEnabled(), c.warnings.isEmpty() && !zero);
        panels.clear();
    }
}

TEST_F(StopPanelTest, TypedPricesAreCutToThePriceDecimalsWithoutADanglingPoint)
{
    const struct
    {
        SStopProfitLoss record;
        const char* typed;
        const char* kept;
    } cases[] = {
        {WidgetTest::StockStopRecord(), "12.3456", "12.345"},
        {WidgetTest::StockStopRecord(), "12.9", "12.900"},
        {WidgetTest::FuturesStopRecord("HSI", 21000, 1, true), "21000.7", "21000"},
        {WidgetTest::FuturesStopRecord("GC", 2000, 0.1, true), "2010.19", "2010.1"},
        // Cut, never rounded: a carry of the dropped digits does not reach the kept ones.
        {WidgetTest::FuturesStopRecord("HSI", 21000, 1, true), "21000.96", "21000"},
        {WidgetTest::FuturesStopRecord("GC", 2000, 0.1, true), "1990.996", "1990.9"},
        // Every digit of a seven-digit price.
        {WidgetTest::StockStopRecord(), "1000000", "1000000.000"},
        {WidgetTest::StockStopRecord(), "9999999.999", "9999999.999"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        observer.Fill(c.record);
        TradeProfitLossWgt* panel = NewPanel();
        Type(Edit(panel, kProfit), QString::fromLatin1(c.typed));
        EXPECT_EQ(observer.Record().takeProfitPrice, QString::fromLatin1(c.kept));
        EXPECT_EQ(Edit(panel, kProfit)->text(), QString::fromLatin1(c.kept));
        panels.clear();
    }
    // An eighth digit before the point is refused, and the field says why.
    observer.Fill(WidgetTest::StockStopRecord());
    TradeProfitLossWgt* panel = NewPanel();
    QToolTip::hideText();
    Type(Edit(panel, kLoss), QStringLiteral("12345678"));
    EXPECT_EQ(Edit(panel, kLoss)->text(), QStringLiteral("1234567.000"));
    EXPECT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }, 2000));
    EXPECT_EQ(QToolTip::text(), QStringLiteral("价格最多7位整数、3位小数"));
}

// The side rules hold when the order is sent: a new latest price checks the prices again, a
// reset does not hide what still fails, and the submit refuses, with the panel's own texts,
// prices on the wrong side of the latest price of that moment.
TEST_F(StopPanelTest, TheSideRulesHoldWhenTheOrderIsSent)
{
    observer.Fill(ValidRecord(true)); // sell; last 100: take-profit 110, stop-loss 90, trigger 95
    TradeProfitLossWgt* panel = NewPanel();
    ASSERT_TRUE(Confirm(panel)->isEnabled());
    const QString profitSell = QStringLiteral("卖出止盈委托，委托价需高于最新价");

    // The latest price rises past the take-profit price, as a snapshot brings it.
    observer.Record().lastPrice = 111;
    emit TradeOperationManage::GetInstance()->sigLastPrice(111);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ShownWarnings(panel).isEmpty(); }, 2000));
    EXPECT_EQ(ShownWarnings(panel), QStringList(QLatin1String(kProfit) + ':' + profitSell));
    EXPECT_FALSE(Confirm(panel)->isEnabled());
    // A reset shows what still fails.
    emit CGlobalSignal::GetInstance()->Signal_ChangeTradeOrders(TradeOrders_ProfitLoss);
    EXPECT_EQ(ShownWarnings(panel), QStringList(QLatin1String(kProfit) + ':' + profitSell));
    EXPECT_FALSE(Confirm(panel)->isEnabled());

    // Back below: the prices pass again; then the price falls under the stop-loss before
    // anything told the panel, and a click reaches the button (one queued, say). The submit
    // checks against that price and sends nothing.
    observer.Record().lastPrice = 100;
    emit TradeOperationManage::GetInstance()->sigLastPrice(100);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Confirm(panel)->isEnabled(); }, 2000));
    observer.Record().lastPrice = 89;
    TradeBackEnd::Get().server.clearRequests();
    {
        ModalAnswerer answerer(ModalAnswerer::Click("colorOkBtn"));
        Confirm(panel)->click();
        QTest::qWait(50); // nothing comes up
        EXPECT_TRUE(answerer.seen.isEmpty()) << "no confirmation";
    }
    EXPECT_EQ(RefusalTexts(), QStringList(QStringLiteral("下单失败\n卖出止损委托，委托价需低于最新价和触发价\n"
                                                         "卖出止损委托，触发价需低于最新价、高于委托价")));
    EXPECT_FALSE(Confirm(panel)->isEnabled());

    // Without a latest price the sides cannot be told: refused with the reason.
    CloseRefusals();
    observer.Fill(ValidRecord(true));
    observer.Record().lastPrice = 0;
    Confirm(panel)->click();
    EXPECT_EQ(RefusalTexts(), QStringList(QStringLiteral("下单失败\n苹果(AAPL)的最新价未知，请稍后再试")));
    QTest::qWait(50); // nothing is sent
    EXPECT_EQ(TradeBackEnd::Get().server.requestCount(), 0);
}

// The warning popup of the panel that is open now, if any.
QWidget* VisibleStopWarning()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String("StopProfitLossWarningWnd") && widget->isVisible())
            return widget;
    return nullptr;
}

// Every way to the send judges the order against the latest price of that moment: a price
// that crossed a limit while the lot warning, the tick warning or the confirmation was open
// stops "仍然提交" and the confirmation alike, with the reason.
TEST_F(StopPanelTest, TheSideRulesHoldOnEveryStepToTheSend)
{
    enum Stage { LotWarning, TickWarning, Confirmation };
    const struct
    {
        const char* name;
        Stage stage;
        const char* quantity;
        int lotSize;
        const char* takeProfit;
    } cases[] = {
        {"lot warning", LotWarning, "150", 100, "110"},
        {"tick warning", TickWarning, "300", 1, "110.003"},
        {"confirmation", Confirmation, "300", 1, "110"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CloseRefusals();
        SStopProfitLoss record = ValidRecord(true); // sell; last 100, take-profit above it
        record.quantity = QLatin1String(c.quantity);
        record.lotSize = c.lotSize;
        record.takeProfitPrice = QLatin1String(c.takeProfit);
        observer.Fill(record);
        TradeProfitLossWgt* panel = NewPanel();
        ASSERT_TRUE(Confirm(panel)->isEnabled());
        TradeBackEnd::Get().server.clearRequests();
        // The latest price rises past the take-profit price before anything tells the panel.
        const auto crossed = [&] { observer.Record().lastPrice = 111; };
        ModalAnswerer answerer([&](QWidget* dialog) {
            if (c.stage == Confirmation)
                crossed();
            ModalAnswerer::Click("colorOkBtn")(dialog);
        });
        QTest::mouseClick(Confirm(panel), Qt::LeftButton);
        if (c.stage != Confirmation) {
            QWidget* warning = VisibleStopWarning();
            ASSERT_NE(warning, nullptr);
            crossed();
            QTest::mouseClick(ButtonText(warning, "仍然提交"), Qt::LeftButton);
            EXPECT_EQ(VisibleStopWarning(), nullptr);
            QTest::qWait(100); // no confirmation comes
            EXPECT_TRUE(answerer.seen.isEmpty());
        } else {
            ASSERT_TRUE(answerer.WaitAnswered(1));
        }
        EXPECT_EQ(RefusalTexts(), QStringList(QStringLiteral("下单失败\n卖出止盈委托，委托价需高于最新价")));
        QTest::qWait(100); // nothing is sent
        EXPECT_TRUE(TradeBackEnd::Get().At("/plOrderAddST").isEmpty());
        panels.clear();
    }
}

// The trade reminder's rule: while the position has orders waiting or a stop pair, every
// way to the send is refused with the reminder's text; a pair this panel sent counts as
// one until the observer has asked the back end again.
TEST_F(StopPanelTest, WaitingOrdersOrAStopPairRefuseTheSend)
{
    const QStringList reminder{QStringLiteral("下单失败\n对排队中委托撤单后，才可对其进行止损委托。")};
    observer.Fill(ValidRecord(true));
    TradeProfitLossWgt* panel = NewPanel();
    TradeBackEnd& backEnd = TradeBackEnd::Get();
    backEnd.server.clearRequests();
    const struct
    {
        const char* name;
        bool pending;
        bool stopLimit;
        bool whileConfirming; // the flags come while the confirmation is open
    } cases[] = {
        {"orders waiting", true, false, false},
        {"a stop pair", false, true, false},
        {"a stop pair reported while confirming", false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CloseRefusals();
        observer.pending = observer.stopLimit = false;
        const auto report = [&] {
            observer.pending = c.pending;
            observer.stopLimit = c.stopLimit;
        };
        if (!c.whileConfirming)
            report();
        ModalAnswerer answerer([&](QWidget* dialog) {
            report();
            ModalAnswerer::Click("colorOkBtn")(dialog);
        });
        QTest::mouseClick(Confirm(panel), Qt::LeftButton);
        if (c.whileConfirming) {
            ASSERT_TRUE(answerer.WaitAnswered(1));
        } else {
            QTest::qWait(100); // no confirmation comes
            EXPECT_TRUE(answerer.seen.isEmpty());
        }
        EXPECT_EQ(RefusalTexts(), reminder);
    }
    QTest::qWait(100); // nothing is sent
    EXPECT_TRUE(backEnd.At("/plOrderAddST").isEmpty());

    // A pair sent from the panel: the panel asks the observer about the position again, and
    // until the answer a second pair is refused.
    observer.pending = observer.stopLimit = false;
    CloseRefusals();
    {
        ModalAnswerer answerer(ModalAnswerer::Click("colorOkBtn"));
        QTest::mouseClick(Confirm(panel), Qt::LeftButton);
        ASSERT_TRUE(answerer.WaitAnswered(1));
    }
    ASSERT_TRUE(backEnd.WaitFor("/plOrderAddST"));
    ASSERT_FALSE(observer.requested.isEmpty());
    EXPECT_EQ(observer.requested.last().code, QStringLiteral("AAPL"));
    EXPECT_EQ(observer.kinds.last(), 0);
    EXPECT_FALSE(observer.tips.last());
    CloseRefusals();
    QTest::mouseClick(Confirm(panel), Qt::LeftButton);
    EXPECT_EQ(RefusalTexts(), reminder);
    // The back end says no order waits (the pair was refused, say): the next pair may go.
    emit CGlobalSignal::GetInstance()->Signal_PortfolIOSymbolST();
    {
        ModalAnswerer answerer; // closes the confirmation
        QTest::mouseClick(Confirm(panel), Qt::LeftButton);
        ASSERT_TRUE(answerer.WaitAnswered(1));
        EXPECT_EQ(answerer.seen.front().className, QStringLiteral("CStopPlOrderAddWnd"));
    }
    QTest::qWait(100); // nothing more is sent
    EXPECT_EQ(backEnd.At("/plOrderAddST").size(), 1);
}

// The confirmation is a popup of the panel: closing the trade window while it is open takes
// it away, and nothing is sent, even when it is confirmed at that moment.
TEST_F(StopPanelTest, ClosingTheWindowWithTheConfirmationOpenSendsNothing)
{
    observer.Fill(ValidRecord(true));
    auto window = std::make_unique<QWidget>();
    auto* panel = new TradeProfitLossWgt(window.get());
    window->show();
    TradeBackEnd::Get().server.clearRequests();
    QPointer<QWidget> confirmation;
    ModalAnswerer answerer([&](QWidget* dialog) {
        confirmation = dialog;
        window.reset(); // the token was refused, say
        if (confirmation)
            ModalAnswerer::Click("colorOkBtn")(confirmation);
    });
    QTest::mouseClick(Confirm(panel), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window; }, 5000));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(confirmation.isNull());
    QTest::qWait(200); // nothing is sent
    EXPECT_TRUE(TradeBackEnd::Get().At("/plOrderAddST").isEmpty());
}

// The panel shows, and its confirmation shows, the record of the observer current now, and
// that record is what is sent: another host's observer that became current is the one.
TEST_F(StopPanelTest, TheConfirmationShowsExactlyTheRecordThatIsSent)
{
    observer.Fill(ValidRecord(true));
    TradeProfitLossWgt* panel = NewPanel();
    StubStopPlObserver later;
    SStopProfitLoss other = ValidRecord(true);
    other.instrumentId = QStringLiteral("TSLA.US");
    other.instrumentName = QStringLiteral("特斯拉");
    other.code = QStringLiteral("TSLA");
    other.quantity = QStringLiteral("200");
    later.Fill(other);
    EXPECT_EQ(Edit(panel, kQuantity)->text(), QStringLiteral("200"));

    TradeBackEnd::Get().server.clearRequests();
    QStringList confirmed;
    {
        ModalAnswerer answerer([&](QWidget* dialog) {
            for (QLabel* label : dialog->findChildren<QLabel*>(QStringLiteral("value")))
                confirmed << label->text();
            ModalAnswerer::Click("colorOkBtn")(dialog);
        });
        QTest::mouseClick(Confirm(panel), Qt::LeftButton);
        ASSERT_TRUE(answerer.WaitAnswered(1));
        ASSERT_EQ(answerer.seen.size(), 1);
    }
    EXPECT_TRUE(confirmed.contains(QStringLiteral("TSLA.US"))) << confirmed.join('|').toStdString();
    EXPECT_TRUE(confirmed.contains(QStringLiteral("200")));
    ASSERT_TRUE(TradeBackEnd::Get().WaitFor("/plOrderAddST"));
    const QMap<QString, QString> form = TradeBackEnd::Get().LastForm("/plOrderAddST");
    EXPECT_EQ(form.value("symbol"), QStringLiteral("TSLA"));
    EXPECT_EQ(form.value("qty"), QStringLiteral("200"));
}

TEST_F(StopPanelTest, FuturesStartAtTheirDefaultOffsetsOncePerReset)
{
    const struct
    {
        const char* product;
        double last;
        double tick;
        bool sell;
        const char* profit;
        const char* loss;
        const char* trigger;
    } cases[] = {
        {"HSI", 20000, 1, true, "20120", "19900", "19905"},     {"HSI", 20000, 1, false, "19880", "20100", "20095"},
        {"MHI", 20000, 1, true, "20120", "19900", "19905"},     {"MHI", 20000, 1, false, "19880", "20100", "20095"},
        {"GC", 2000, 0.1, true, "2004.0", "1997.0", "1997.2"},  {"GC", 2000, 0.1, false, "1996.0", "2003.0", "2002.8"},
        {"SI", 24.5, 0.005, true, "24.800", "24.300", "24.320"}, {"SI", 24.5, 0.005, false, "24.200", "24.700", "24.680"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.product << (c.sell ? " sell" : " buy"));
        observer.Fill(WidgetTest::FuturesStopRecord(QString::fromLatin1(c.product), c.last, c.tick, c.sell));
        TradeProfitLossWgt* panel = NewPanel();
        emit CGlobalSignal::GetInstance()->Signal_ChangeTradeOrders(TradeOrders_ProfitLoss);
        EXPECT_EQ(Edit(panel, kProfit)->text(), QString::fromLatin1(c.profit));
        EXPECT_EQ(Edit(panel, kLoss)->text(), QString::fromLatin1(c.loss));
        EXPECT_EQ(Edit(panel, kTrigger)->text(), QString::fromLatin1(c.trigger));
        EXPECT_EQ(observer.Record().stopLossTriggerPrice, QString::fromLatin1(c.trigger));
        EXPECT_TRUE(ShownWarnings(panel).isEmpty()) << ShownWarnings(panel).join('|').toStdString();
        EXPECT_TRUE(Confirm(panel)->isEnabled());
        // Prices already there are kept by the next reset.
        Type(Edit(panel, kProfit), QString::fromLatin1(c.sell ? "30000" : "1"));
        emit CGlobalSignal::GetInstance()->Signal_ChangeTradeOrders(TradeOrders_ProfitLoss);
        EXPECT_EQ(Edit(panel, kLoss)->text(), QString::fromLatin1(c.loss));
        panels.clear();
    }
    // A product without defaults, and a stock, are left empty.
    observer.Fill(WidgetTest::FuturesStopRecord(QStringLiteral("CL"), 80, 0.01, true));
    TradeProfitLossWgt* panel = NewPanel();
    emit CGlobalSignal::GetInstance()->Signal_ChangeTradeOrders(TradeOrders_ProfitLoss);
    EXPECT_EQ(observer.Record().takeProfitPrice, QStringLiteral("0.0"));
    EXPECT_FALSE(Confirm(panel)->isEnabled());
}

TEST_F(StopPanelTest, TheTriggerIsFilledOnlyOnceAfterEachResetAndNeverOverTypedOnes)
{
    SStopProfitLoss record = WidgetTest::StockStopRecord();
    observer.Fill(record);
    TradeProfitLossWgt* panel = NewPanel();
    emit CGlobalSignal::GetInstance()->Signal_ChangeTradeOrders(TradeOrders_ProfitLoss);
    // Sell: the entrust price plus five up steps (0.01 each at 90).
    Type(Edit(panel, kLoss), QStringLiteral("90"));
    EXPECT_EQ(Edit(panel, kTrigger)->text(), QStringLiteral("90.050"));
    EXPECT_TRUE(ShownWarnings(panel).isEmpty()) << ShownWarnings(panel).join('|').toStdString();
    // Emptied again: no second fill before the next reset.
    Type(Edit(panel, kTrigger), QStringLiteral("0"));
    Type(Edit(panel, kLoss), QStringLiteral("91"));
    EXPECT_EQ(Edit(panel, kTrigger)->text(), QStringLiteral("0.000"));
    // The area switching back to orders changes nothing; to stop orders, it resets.
    emit CGlobalSignal::GetInstance()->Signal_ChangeTradeOrders(TradeOrders_Panel);
    Type(Edit(panel, kLoss), QStringLiteral("92"));
    EXPECT_EQ(Edit(panel, kTrigger)->text(), QStringLiteral("0.000"));
    emit CGlobalSignal::GetInstance()->Signal_ChangeTradeOrders(TradeOrders_ProfitLoss);
    Type(Edit(panel, kTrigger), QStringLiteral("95.5"));
    Type(Edit(panel, kLoss), QStringLiteral("93"));
    EXPECT_EQ(Edit(panel, kTrigger)->text(), QStringLiteral("95.500"));
    // A buy fills below, by five down steps; stepping up from an empty edit takes the last price.
    SStopProfitLoss buy = record;
    buy.side = 0;
    buy.sideName = QStringLiteral("买入");
    observer.Fill(buy);
    emit CGlobalSignal::GetInstance()->Signal_ChangeTradeOrders(TradeOrders_ProfitLoss);
    QTest::mouseClick(Step(panel, kLoss, 1), Qt::LeftButton);
    EXPECT_EQ(Edit(panel, kLoss)->text(), QStringLiteral("100.000"));
    EXPECT_EQ(Edit(panel, kTrigger)->text(), QStringLiteral("99.950"));
}

TEST_F(StopPanelTest, StepsMovePricesByTheirTicksAndQuantitiesByLots)
{
    SStopProfitLoss record = WidgetTest::StockStopRecord();
    record.takeProfitPrice = QStringLiteral("110.005");
    record.lotSize = 100;
    record.quantity = QStringLiteral("250");
    record.positionQuantity = QStringLiteral("-1000");
    observer.Fill(record);
    TradeProfitLossWgt* panel = NewPanel();
    EXPECT_EQ(Step(panel, kProfit, 0)->text(), QStringLiteral("-0.01"));
    EXPECT_EQ(Step(panel, kQuantity, 1)->text(), QStringLiteral("+100"));
    QTest::mouseClick(Step(panel, kProfit, 0), Qt::LeftButton);
    EXPECT_EQ(observer.Record().takeProfitPrice, QStringLiteral("109.990"));
    QTest::mouseClick(Step(panel, kProfit, 1), Qt::LeftButton);
    EXPECT_EQ(observer.Record().takeProfitPrice, QStringLiteral("110.000"));
    QTest::mouseClick(Step(panel, kQuantity, 1), Qt::LeftButton);
    EXPECT_EQ(observer.Record().quantity, QStringLiteral("300"));
    QTest::mouseClick(Step(panel, kQuantity, 0), Qt::LeftButton);
    EXPECT_EQ(observer.Record().quantity, QStringLiteral("200"));

    // Typed quantities lose their grouping; beyond the position they warn.
    Type(Edit(panel, kQuantity), QStringLiteral("1,200"));
    EXPECT_EQ(Edit(panel, kQuantity)->text(), QStringLiteral("1200"));
    EXPECT_EQ(observer.Record().quantity, QStringLiteral("1200"));
    EXPECT_EQ(ShownWarnings(panel), QStringList{QStringLiteral("quantityEdit:最大可止盈止损数量为持仓数量")});
    EXPECT_FALSE(Confirm(panel)->isEnabled());
    // A fraction keeps its point and is refused with the reason.
    Type(Edit(panel, kQuantity), QStringLiteral("612.67"));
    EXPECT_EQ(Edit(panel, kQuantity)->text(), QStringLiteral("612.67"));
    EXPECT_EQ(ShownWarnings(panel), QStringList{QStringLiteral("quantityEdit:数量须为整数，不能含小数")});
    EXPECT_FALSE(Confirm(panel)->isEnabled());
    // Fractions of the whole position, in whole lots.
    const struct
    {
        const char* button;
        const char* quantity;
    } fractions[] = {{"1/3", "300"}, {"1/4", "200"}, {"1/2", "500"}, {"全仓", "1000"}};
    for (const auto& f : fractions) {
        SCOPED_TRACE(f.button);
        QPushButton* button = ButtonText(panel, f.button);
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_TRUE(button->isChecked());
        EXPECT_EQ(observer.Record().quantity, QString::fromUtf8(f.quantity));
        EXPECT_TRUE(ShownWarnings(panel).isEmpty());
    }
}

// A stock's steps are its exchange's, at the price each field steps from: a Hong Kong stock
// at 81.25 moves by 0.05, at 200 by 0.1 down and 0.2 up; the tick check judges by the same.
TEST_F(StopPanelTest, StockPricesStepByTheirExchangesSpreadTable)
{
    const struct
    {
        const char* market;
        const char* profit;
        const char* down; // the caption and the price a step down gives
        const char* stepDown;
        const char* up;
        const char* stepUp;
    } cases[] = {
        {"HKEX", "81.250", "-0.05", "81.200", "+0.05", "81.300"},
        {"HKEX", "200.000", "-0.1", "199.900", "+0.2", "200.200"},
        {"HKEX", "9.990", "-0.01", "9.980", "+0.01", "10.000"},
        {"US", "110.000", "-0.01", "109.990", "+0.01", "110.010"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.market) + " " + c.profit);
        SStopProfitLoss record = ValidRecord(true);
        record.market = QLatin1String(c.market);
        record.lastPrice = 5;
        record.takeProfitPrice = QLatin1String(c.profit);
        observer.Fill(record);
        TradeProfitLossWgt* panel = NewPanel();
        EXPECT_EQ(Step(panel, kProfit, 0)->text(), QLatin1String(c.down));
        EXPECT_EQ(Step(panel, kProfit, 1)->text(), QLatin1String(c.up));
        QTest::mouseClick(Step(panel, kProfit, 0), Qt::LeftButton);
        EXPECT_EQ(observer.Record().takeProfitPrice, QLatin1String(c.stepDown));
        observer.Fill(record);
        QTest::mouseClick(Step(panel, kProfit, 1), Qt::LeftButton);
        EXPECT_EQ(observer.Record().takeProfitPrice, QLatin1String(c.stepUp));
    }
}

TEST_F(StopPanelTest, TwoPanelsOnOneRecordSendOneOrderWithWhatWasTyped)
{
    SStopProfitLoss record = WidgetTest::StockStopRecord();
    record.lotSize = 100;
    record.positionQuantity = QStringLiteral("1000");
    observer.Fill(record);
    TradeProfitLossWgt* page = NewPanel();
    TradeProfitLossWgt* fast = NewPanel();
    emit CGlobalSignal::GetInstance()->Signal_ChangeTradeOrders(TradeOrders_ProfitLoss);
    Type(Edit(page, kProfit), QStringLiteral("112.5"));
    Type(Edit(page, kLoss), QStringLiteral("88.2"));
    Type(Edit(page, kTrigger), QStringLiteral("89"));
    QTest::mouseClick(ButtonText(page, "1/2"), Qt::LeftButton);
    {
        ModalAnswerer answerer(ModalAnswerer::Click("sureBtn")); // "继续" on the validity tip
        QTest::mouseClick(Radio(page, "撤单前有效"), Qt::LeftButton);
        ASSERT_EQ(answerer.seen.size(), 1);
    }
    // Both panels show the shared record.
    EXPECT_EQ(Edit(fast, kLoss)->text(), QStringLiteral("88.200"));
    EXPECT_TRUE(Radio(fast, "撤单前有效")->isChecked());
    ASSERT_TRUE(Confirm(fast)->isEnabled());

    TradeBackEnd& backEnd = TradeBackEnd::Get();
    backEnd.server.clearRequests();
    TakeAnalyticsEvents();
    {
        ModalAnswerer answerer(ModalAnswerer::Click("colorOkBtn"));
        QTest::mouseClick(Confirm(page), Qt::LeftButton);
        ASSERT_TRUE(answerer.WaitAnswered(1));
        ASSERT_EQ(answerer.seen.size(), 1);
        EXPECT_EQ(answerer.seen.front().className, QStringLiteral("CStopPlOrderAddWnd"));
    }
    // The click is counted with the fraction chosen on that panel.
    const std::vector<QJsonObject> events = TakeAnalyticsEvents();
    ASSERT_EQ(events.size(), 1u);
    const QJsonObject properties = events.front().value(QStringLiteral("properties")).toObject();
    EXPECT_EQ(events.front().value(QStringLiteral("event")).toString(), QStringLiteral("trade"));
    EXPECT_EQ(properties.value(QStringLiteral("contract")).toString(), QStringLiteral("AAPL"));
    EXPECT_EQ(properties.value(QStringLiteral("order_type")).toString(), QStringLiteral("止盈+止损"));
    EXPECT_EQ(properties.value(QStringLiteral("hand_num")).toString(), QStringLiteral("1/2"));
    EXPECT_EQ(properties.value(QStringLiteral("turnover_type")).toString(), QStringLiteral("卖出"));
    ASSERT_TRUE(backEnd.WaitFor("/plOrderAddST"));
    QTest::qWait(200); // no second order goes out
    EXPECT_EQ(backEnd.At("/plOrderAddST").size(), 1);
    const QMap<QString, QString> expected = {
        {"token", kLoginToken},        {"tradeToken", kTradeToken},       {"exchange", "US"},
        {"symbol", "AAPL"},            {"qty", "500"},                    {"profit_price", "112.500"},
        {"loss_price", "89.000"},      {"stop_limit_price", "88.200"},    {"order_type", "OCO"},
        {"bs_flag", "S"},              {"duration_type", "GoodTillCancel"}, {"asset_type", "Stock"},
    };
    EXPECT_EQ(backEnd.LastForm("/plOrderAddST"), expected);

    // Cancelled, nothing goes out.
    backEnd.server.clearRequests();
    {
        ModalAnswerer answerer; // closes the confirmation
        QTest::mouseClick(Confirm(fast), Qt::LeftButton);
        ASSERT_TRUE(answerer.WaitAnswered(1));
        ASSERT_EQ(answerer.seen.size(), 1);
    }
    QTest::qWait(200); // nothing is sent
    EXPECT_TRUE(backEnd.At("/plOrderAddST").isEmpty());
}

TEST_F(StopPanelTest, LotAndTickWarningsMaySubmitAnywayAndZeroRulesBlock)
{
    SStopProfitLoss record = WidgetTest::StockStopRecord();
    record.lotSize = 100;
    record.quantity = QStringLiteral("150");
    record.takeProfitPrice = QStringLiteral("110.003");
    record.stopLossPrice = QStringLiteral("90.007");
    record.stopLossTriggerPrice = QStringLiteral("95");
    observer.Fill(record);
    TradeProfitLossWgt* panel = NewPanel();
    const auto visibleWarning = [] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->objectName() == QLatin1String("StopProfitLossWarningWnd") && widget->isVisible())
                return widget;
        return static_cast<QWidget*>(nullptr);
    };

    QTest::mouseClick(Confirm(panel), Qt::LeftButton);
    QWidget* lot = visibleWarning();
    ASSERT_NE(lot, nullptr);
    EXPECT_TRUE(lot->findChild<QTextEdit*>()->toPlainText().contains(QStringLiteral("每手股数为 100 股")));
    QTest::mouseClick(ButtonText(lot, "仍然提交"), Qt::LeftButton);
    EXPECT_FALSE(lot->isVisible());
    QWidget* tick = visibleWarning();
    ASSERT_NE(tick, nullptr);
    EXPECT_EQ(tick->size(), QSize(340, 320));
    const QString both = tick->findChild<QTextEdit*>()->toPlainText();
    EXPECT_TRUE(both.contains(QStringLiteral("止盈委托价格最小单位为")) && both.contains(QStringLiteral("止损委托价格最小单位为")))
        << both.toStdString();
    {
        ModalAnswerer answerer; // the confirmation, closed
        QTest::mouseClick(ButtonText(tick, "仍然提交"), Qt::LeftButton);
        ASSERT_TRUE(answerer.WaitAnswered(1));
        ASSERT_EQ(answerer.seen.size(), 1);
        EXPECT_EQ(answerer.seen.front().className, QStringLiteral("CStopPlOrderAddWnd"));
    }
    EXPECT_FALSE(tick->isVisible());

    // Going back from the lot warning stops there.
    QTest::mouseClick(Confirm(panel), Qt::LeftButton);
    QTest::mouseClick(ButtonText(visibleWarning(), "返回修改"), Qt::LeftButton);
    EXPECT_EQ(visibleWarning(), nullptr);

    // On the grid, also where single precision would miss it, straight to the confirmation.
    record.quantity = QStringLiteral("200");
    record.takeProfitPrice = QStringLiteral("1234.56");
    record.lastPrice = 1000;
    record.stopLossPrice = QStringLiteral("900.01");
    record.stopLossTriggerPrice = QStringLiteral("950");
    observer.Fill(record);
    {
        ModalAnswerer answerer;
        QTest::mouseClick(Confirm(panel), Qt::LeftButton);
        ASSERT_TRUE(answerer.WaitAnswered(1));
        ASSERT_EQ(answerer.seen.size(), 1);
        EXPECT_EQ(answerer.seen.front().className, QStringLiteral("CStopPlOrderAddWnd"));
    }
    EXPECT_EQ(visibleWarning(), nullptr);

    // Without a lot size or a tick there is nothing to check against: refused with a reason.
    TradeBackEnd::Get().server.clearRequests();
    for (const auto& zero : {std::make_pair(0, 0.01), std::make_pair(100, 0.0)}) {
        SCOPED_TRACE(zero.first);
        record.lotSize = zero.first;
        observer.Fill(record);
        observer.Record().takeProfitStep = {zero.second, zero.second};
        ModalAnswerer answerer;
        CloseRefusals();
        QTest::mouseClick(Confirm(panel), Qt::LeftButton);
        QTest::qWait(50); // nothing comes up
        EXPECT_TRUE(answerer.seen.isEmpty());
        EXPECT_EQ(RefusalTexts().size(), 1);
        EXPECT_EQ(visibleWarning(), nullptr);
    }
    EXPECT_EQ(TradeBackEnd::Get().server.requestCount(), 0);
}

// Both panels show the one record of one observer, as the panels of one window do: the tip's
// "取消" puts that record back to a day order, which every panel on it shows.
TEST_F(StopPanelTest, CancellingTheGoodTillCancelTipRevertsEveryPanelAndNoRemindIsShared)
{
    observer.Fill(ValidRecord(true));
    TradeProfitLossWgt* page = NewPanel();
    TradeProfitLossWgt* fast = NewPanel();
    {
        ModalAnswerer answerer(ModalAnswerer::Click("cancelBtn")); // "取消"
        QTest::mouseClick(Radio(page, "撤单前有效"), Qt::LeftButton);
        ASSERT_EQ(answerer.seen.size(), 1);
        EXPECT_EQ(answerer.seen.front().title, QStringLiteral("确认选择【撤单前有效】"));
    }
    for (TradeProfitLossWgt* panel : {page, fast})
        EXPECT_TRUE(Radio(panel, "当日有效")->isChecked());
    EXPECT_EQ(observer.Record().validity, 0);
    EXPECT_EQ(observer.Record().validityKey, QStringLiteral("DayOrder"));

    // Ticking "不再提醒" and going on: no tip again, from either panel.
    {
        ModalAnswerer answerer([](QWidget* tip) {
            tip->findChild<QCheckBox*>()->click();
            ModalAnswerer::Click("sureBtn")(tip);
        });
        QTest::mouseClick(Radio(page, "撤单前有效"), Qt::LeftButton);
        ASSERT_EQ(answerer.seen.size(), 1);
    }
    EXPECT_EQ(observer.Record().validity, 1);
    {
        ModalAnswerer answerer;
        QTest::mouseClick(Radio(fast, "当日有效"), Qt::LeftButton);
        EXPECT_EQ(observer.Record().validity, 0);
        QTest::mouseClick(Radio(fast, "撤单前有效"), Qt::LeftButton);
        QTest::qWait(50); // nothing comes up
        EXPECT_TRUE(answerer.seen.isEmpty());
    }
    EXPECT_EQ(observer.Record().validity, 1);
    EXPECT_EQ(observer.Record().validityKey, QStringLiteral("GoodTillCancel"));

    // "取消" in the help popup also goes back to a day order.
    {
        ModalAnswerer answerer(ModalAnswerer::Click("cancelBtn"));
        QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("titleBtn")), Qt::LeftButton);
        ASSERT_EQ(answerer.seen.size(), 1);
    }
    EXPECT_TRUE(Radio(fast, "当日有效")->isChecked());
    EXPECT_EQ(observer.Record().validity, 0);
}

TEST(StopPanelWithoutObserver, IsDisabledAndTheRegistryBuildsItOnlyForSaxo)
{
    TradeProfitLossWgt panel;
    EXPECT_FALSE(panel.isEnabled());
    emit CGlobalSignal::GetInstance()->Signal_ChangeTradeOrders(TradeOrders_ProfitLoss);
    EXPECT_FALSE(Confirm(&panel)->isEnabled());

    for (int kind = 0; kind < 4; ++kind) {
        std::unique_ptr<QWidget> built(CTradeOperIocMgr::GetInstance()->Resolve<QWidget>(kind, TradeOper_ProfitLoss));
        EXPECT_EQ(built != nullptr, kind == 3) << kind;
        if (built) {
            EXPECT_TRUE(qobject_cast<TradeProfitLossWgt*>(built.get()));
        }
    }
}

// The panel over the ST account's own stop-order observer, whose back end answers each symbol
// for itself: the position's own word on waiting orders decides, never the word on whatever
// instrument an order panel's search asked about last.
class StopPanelOwnPositionTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { QuoteCenterTest::QuoteApiLoopback::Instance(); }

    void SetUp() override
    {
        DelayRequest::getInstance()->setPause(std::chrono::milliseconds(50));
        TradeBackEnd::Get().StartTest(Account(3, kLoginToken));
        CGetTradeClientToken::GetInstance()->SetTradeClientToken(kTradeToken);
        CloseRefusals();
        // AAPL has a stop pair from the start, or once one was filed; nothing else has one.
        TradeBackEnd::Get().Handle("/plOrderAddST", [this](const KestTest::HttpRequestRecord&) {
            pairFiled = true;
            return KestTest::HttpReply::json(R"({"status":0,"data":{}})");
        });
        TradeBackEnd::Get().Handle("/portfolioSymbolST", [this](const KestTest::HttpRequestRecord& request) {
            const bool pair = request.form().value("symbol") == QLatin1String("AAPL") && (aaplPair || pairFiled);
            return KestTest::HttpReply::json(
                QStringLiteral(R"({"status":0,"data":{"symbol":"%1","exchange":"US","uic":"211","has_stop_limit":"%2"}})")
                    .arg(request.form().value("symbol"), pair ? "1" : "0")
                    .toUtf8());
        });
        observer.reset(qobject_cast<CSTStopPlObserver*>(
            CTradeOperIocMgr::GetInstance()->Resolve<CBaseTradeObserver>(3, TradeOper_Observer)));
        ASSERT_NE(observer, nullptr);
        // The chosen position, as the position list and the quotes fill it.
        *observer->PayloadAs<SStopProfitLoss>() = Valid();
        panel = std::make_unique<TradeProfitLossWgt>();
        panel->show();
        observer->NotifyPanels();
    }

    void TearDown() override
    {
        panel.reset();
        observer.reset();
        CloseRefusals();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    static SStopProfitLoss Valid()
    {
        SStopProfitLoss record = WidgetTest::StockStopRecord();
        record.takeProfitPrice = QStringLiteral("110");
        record.stopLossPrice = QStringLiteral("90");
        record.stopLossTriggerPrice = QStringLiteral("95");
        return record;
    }

    // Asks about a US stock as a position row or an order panel's search does, and waits
    // until the observer has the back end's word on it.
    void Ask(const char* code)
    {
        const instrument_key key(QStringLiteral("NASDAQ"), QLatin1String(code));
        observer->RequestPosition(key, 0, false);
        ASSERT_TRUE(QTest::qWaitFor([&] { return observer->HasOrdersOf(key, 0).has_value(); }, 10000)) << code;
    }

    // What a click on the confirm button leads to: the confirmation (confirmed), or a refusal.
    QString ClickConfirm()
    {
        CloseRefusals();
        ModalAnswerer answerer(ModalAnswerer::Click("colorOkBtn"));
        QTest::mouseClick(Confirm(panel.get()), Qt::LeftButton);
        if (answerer.WaitAnswered(1, 300))
            return QStringLiteral("confirmed");
        return RefusalTexts().join(QLatin1Char('|'));
    }

    std::atomic<bool> aaplPair{true};
    std::atomic<bool> pairFiled{false};
    std::unique_ptr<CSTStopPlObserver> observer;
    std::unique_ptr<TradeProfitLossWgt> panel;
};

TEST_F(StopPanelOwnPositionTest, TheWordOnThePositionsOwnOrdersDecides)
{
    const QString reminder = QStringLiteral("下单失败\n对排队中委托撤单后，才可对其进行止损委托。");
    TradeBackEnd& backEnd = TradeBackEnd::Get();
    ASSERT_TRUE(Confirm(panel.get())->isEnabled());

    // Nothing said yet of AAPL: refused, and the back end is asked.
    const int asked = backEnd.At("/portfolioSymbolST").size();
    EXPECT_EQ(ClickConfirm(), QStringLiteral("下单失败\n正在查询该持仓的排队中委托，请稍后再试"));
    ASSERT_TRUE(backEnd.WaitFor("/portfolioSymbolST", asked + 1));
    EXPECT_EQ(backEnd.LastForm("/portfolioSymbolST").value("symbol"), QStringLiteral("AAPL"));

    // AAPL has a pair; a search then asks about TSLA, which has none.
    Ask("AAPL");
    Ask("TSLA");
    EXPECT_EQ(ClickConfirm(), reminder);

    // The pair is gone: the panel sends one.
    aaplPair = false;
    Ask("AAPL");
    Ask("TSLA");
    EXPECT_EQ(ClickConfirm(), QStringLiteral("confirmed"));
    ASSERT_TRUE(backEnd.WaitFor("/plOrderAddST"));

    // The pair just sent waits at the back end; another search's word lets no second one go.
    Ask("AAPL");
    Ask("TSLA");
    EXPECT_EQ(ClickConfirm(), reminder);
    QTest::qWait(200); // nothing more is sent
    EXPECT_EQ(backEnd.At("/plOrderAddST").size(), 1);
}

} // namespace
