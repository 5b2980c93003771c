// The popups of the stop-profit/stop-loss orders: the go-back/submit-anyway warning, the
// order confirmation and the good-till-cancel tip, driven as a user would.
#include "CBaseTextEdit.h"
#include "CGlobalSignal.h"
#include "CGoodTillCancelTipWnd.h"
#include "CStopPlOrderAddWnd.h"
#include "KestConfig.h"
#include "OrderConfirmationSupport.h"
#include "StopOrderRecords.h"
#include "StopProfitLossWarningWnd.h"
#include "StubStopPlObserver.h"
#include "TradeOperationManage.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using OrderConfirmationTest::ButtonText;

// Opens the real popup windows, clicks their buttons and checks what they show, whether they close
// and which signals they send. The confirmation gets only a stop kind from its caller and takes
// the order itself from the observer, so a test fills the stub observer before it constructs the
// window. Signals that pass through the global hub are counted by a spy or written to an event
// list. The hub and the colour mode are shared by the whole process, so tests that touch them have
// to clean up after themselves.
TEST(StopOrderPopups, WarningGoesBackOrSubmitsAnywayAndStaysOpenForItsOwner)
{
    StopProfitLossWarningWnd warning;
    EXPECT_EQ(warning.parentWidget(), nullptr);
    EXPECT_EQ(warning.windowTitle(), QStringLiteral("提醒"));
    EXPECT_TRUE(warning.isModal());
    EXPECT_EQ(warning.maximumSize(), QSize(340, 200));
    warning.setWarningText(QStringLiteral("<b>first</b>"));
    // The second text must replace the first, not add to it. The name carries angle brackets
    // because the window also takes markup: unless they are escaped, <腾讯> would be read as a tag
    // and vanish from the plain text checked below.
    warning.setWarningText(TradeOperationManage::LotSizeWarningText(QStringLiteral("<腾讯>"), QStringLiteral("00700"), 100, 150));
    const QString shown = warning.GetTextEdit()->toPlainText();
    EXPECT_FALSE(shown.contains(QStringLiteral("first")));
    EXPECT_TRUE(shown.startsWith(QStringLiteral("<腾讯>(00700)"))) << shown.toStdString();
    EXPECT_TRUE(warning.GetTextEdit()->isReadOnly());

    QSignalSpy ok(&warning, &StopProfitLossWarningWnd::sigOk);
    warning.show();
    QPushButton* back = ButtonText(&warning, "返回修改");
    QPushButton* submit = ButtonText(&warning, "仍然提交");
    ASSERT_TRUE(back && submit);
    // Going back stands first.
    EXPECT_LT(back->mapTo(&warning, QPoint()).x(), submit->mapTo(&warning, QPoint()).x());

    // Submitting only emits sigOk. The window stays open, and closing it is left to whoever opened
    // it.
    QTest::mouseClick(submit, Qt::LeftButton);
    EXPECT_EQ(ok.count(), 1);
    EXPECT_TRUE(warning.isVisible());
    // Going back closes the window by itself, and the count still at 1 proves that it sent no
    // sigOk.
    QTest::mouseClick(back, Qt::LeftButton);
    EXPECT_EQ(ok.count(), 1);
    EXPECT_FALSE(warning.isVisible());
}

// The captions and values of the confirmation's shown rows, top to bottom, and whether
// the explanation below them shows.
QStringList ShownRows(CStopPlOrderAddWnd& confirmation)
{
    auto* grid = confirmation.findChild<QGridLayout*>();
    QList<QPair<int, QString>> rows;
    for (QLabel* caption : confirmation.findChildren<QLabel*>(QStringLiteral("name"))) {
        // isVisibleTo tells whether the row would show once its window does. The callers never
        // show the confirmation, so isVisible would be false for every row.
        if (!caption->isVisibleTo(&confirmation))
            continue;
        int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(grid->indexOf(caption), &row, &column, &rowSpan, &columnSpan);
        // The value sits in column 1 of the caption's own row. Each shown caption must have a
        // widget there, as the item is used without a check.
        auto* value = qobject_cast<QLabel*>(grid->itemAtPosition(row, 1)->widget());
        rows << qMakePair(row, caption->text() + value->text());
    }
    // findChildren follows the object tree, not the grid, so the rows are put in screen order
    // here. Pairs compare by their first member, the row number.
    std::sort(rows.begin(), rows.end());
    QStringList texts;
    for (const auto& row : rows)
        texts << row.second;
    if (confirmation.findChild<QLabel*>(QStringLiteral("explain"))->isVisibleTo(&confirmation))
        texts << QStringLiteral("explain");
    return texts;
}

TEST(StopOrderPopups, ConfirmationShowsTheRowsOfItsStopKindFromTheObserversRecord)
{
    WidgetTest::StubStopPlObserver observer;
    SStopProfitLoss futures = WidgetTest::FuturesStopRecord(QStringLiteral("HSI"), 20000, 1, true);
    // The prices are in the order a sell needs: stop-loss 19900, trigger 19905, last price 20000,
    // take-profit 20120.
    futures.takeProfitPrice = QStringLiteral("20120");
    futures.stopLossPrice = QStringLiteral("19900");
    futures.stopLossTriggerPrice = QStringLiteral("19905");
    SStopProfitLoss stock = WidgetTest::StockStopRecord();
    stock.takeProfitPrice = QStringLiteral("110.5");
    stock.stopLossPrice = QStringLiteral("90.2");
    stock.stopLossTriggerPrice = QStringLiteral("95");

    const QStringList bothFutures = {"产品类型：期货", "方向：卖出", "代码：HSI2612.FU", "名称：HSI期货",
                                     "订单类型：止损限价盘", "止损触发价：19905", "止损委托价：19900",
                                     "订单类型：限价盘", "止盈委托价：20120", "数量：2", "合约规模：50港元/点",
                                     "有效期限：当日有效", "explain"};
    const struct
    {
        const char* label;
        SStopProfitLoss record;
        // 0 is take-profit only, 1 stop-loss only, 2 both legs. A single leg has its order type as
        // the second row. With both legs, each type row stands directly above the prices of its
        // leg, and the explanation follows at the end.
        int kind;
        QStringList rows;
    } cases[] = {
        {"both legs, futures", futures, 2, bothFutures},
        {"both legs, a stock has no contract size", stock, 2,
         {"产品类型：股票", "方向：卖出", "代码：AAPL.US", "名称：苹果", "订单类型：止损限价盘", "止损触发价：95",
          "止损委托价：90.2", "订单类型：限价盘", "止盈委托价：110.5", "数量：300", "有效期限：当日有效", "explain"}},
        {"take-profit only", stock, 0,
         {"产品类型：股票", "订单类型：限价盘", "方向：卖出", "代码：AAPL.US", "名称：苹果", "止盈委托价：110.5",
          "数量：300", "有效期限：当日有效"}},
        {"stop-loss only", futures, 1,
         {"产品类型：期货", "订单类型：止损限价盘", "方向：卖出", "代码：HSI2612.FU", "名称：HSI期货",
          "止损触发价：19905", "止损委托价：19900", "数量：2", "合约规模：50港元/点", "有效期限：当日有效"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Filling comes before construction, because the window reads the record while it is being
        // built. It also undoes the quantity of 1 that the previous case left behind.
        observer.Fill(c.record);
        CStopPlOrderAddWnd confirmation(c.kind);
        EXPECT_EQ(confirmation.windowTitle(), QStringLiteral("下单确认"));
        EXPECT_EQ(confirmation.width(), 340);
        EXPECT_EQ(ShownRows(confirmation), c.rows);
        // The record is read once: a later change does not reach an open confirmation.
        observer.SetQuantity(QStringLiteral("1"));
        // Row 9 is the quantity for all three kinds, so row numbers do not shift when a kind hides
        // some rows.
        EXPECT_EQ(confirmation.Row(9).second->text(), c.record.quantity);
    }
    // The hidden contract-size row keeps its place in the grid.
    observer.Fill(stock);
    CStopPlOrderAddWnd confirmation(2);
    // A stock has no contract size, yet its row 10 must exist and merely be hidden.
    ASSERT_NE(confirmation.Row(10).first, nullptr);
    EXPECT_FALSE(confirmation.Row(10).first->isVisibleTo(&confirmation));
}

TEST(StopOrderPopups, ConfirmButtonNamesAndColoursTheSide)
{
    WidgetTest::StubStopPlObserver observer;
    // The colour mode lives in a process-wide singleton, so it is saved here and put back at the
    // end for the tests that follow.
    const QString savedMode = KestConfig::getInstance()->getColorMode();
    const struct
    {
        const char* mode;
        int side;
        const char* sideName;
        const char* text;
        // The expected value names the button's colour, not the mode. A buy takes the rising
        // colour and a sell the opposite one, so a sell under red_up is green_up and under
        // green_up is red_up. The unknown side 5 gets no colour and a caption without a side.
        const char* colour;
    } cases[] = {
        {"red_up", 1, "卖出", "确定卖出", "green_up"}, {"red_up", 0, "买入", "确定买入", "red_up"},
        {"green_up", 1, "卖出", "确定卖出", "red_up"}, {"green_up", 0, "买入", "确定买入", "green_up"},
        {"red_up", 5, "", "确定", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " side " + std::to_string(c.side));
        KestConfig::getInstance()->setColorMode(QLatin1String(c.mode));
        SStopProfitLoss record = WidgetTest::StockStopRecord();
        record.side = c.side;
        // Side and name are separate fields of the record and must be changed together. Otherwise
        // the stock record's 卖出 would stay on a buy.
        record.sideName = QString::fromUtf8(c.sideName);
        observer.Fill(record);
        CStopPlOrderAddWnd confirmation(2);
        QPushButton* confirm = confirmation.findChild<QPushButton*>(QStringLiteral("colorOkBtn"));
        ASSERT_NE(confirm, nullptr);
        EXPECT_EQ(confirm->text(), QString::fromUtf8(c.text));
        EXPECT_EQ(confirm->property("colorMode").toString(), QString::fromUtf8(c.colour));
    }
    KestConfig::getInstance()->setColorMode(savedMode);
}

TEST(StopOrderPopups, ConfirmingAnnouncesAndAcceptsCancellingAnnouncesNothing)
{
    WidgetTest::StubStopPlObserver observer;
    observer.Fill(WidgetTest::StockStopRecord());
    // The spy is set up before either window and outlives both. The count is 0 after the cancel,
    // so the 1 at the end belongs to the confirming click alone.
    QSignalSpy confirmed(CGlobalSignal::GetInstance(), &CGlobalSignal::Signal_TradeStopPlOrderAdd);
    {
        CStopPlOrderAddWnd confirmation(2);
        confirmation.show();
        QTest::mouseClick(ButtonText(&confirmation, "取消"), Qt::LeftButton);
        EXPECT_EQ(confirmation.result(), QDialog::Rejected);
        EXPECT_FALSE(confirmation.isVisible());
        EXPECT_EQ(confirmed.count(), 0);
    }
    CStopPlOrderAddWnd confirmation(2);
    confirmation.show();
    // The button is found by object name because its caption changes with the side of the order.
    QTest::mouseClick(confirmation.findChild<QPushButton*>(QStringLiteral("colorOkBtn")), Qt::LeftButton);
    EXPECT_EQ(confirmation.result(), QDialog::Accepted);
    EXPECT_EQ(confirmed.count(), 1);
}

TEST(StopOrderPopups, ConfirmationWithoutObserverCannotConfirm)
{
    // No stub observer exists in this test, so the window has no record to read. It must still
    // build its rows, with an empty quantity and the confirm button disabled.
    CStopPlOrderAddWnd confirmation(2);
    QPushButton* confirm = confirmation.findChild<QPushButton*>(QStringLiteral("colorOkBtn"));
    ASSERT_NE(confirm, nullptr);
    EXPECT_FALSE(confirm->isEnabled());
    EXPECT_EQ(confirmation.Row(9).second->text(), QString());
}

// "取消" only tells the panel that ran the tip (WasCancelled): nothing goes through the hub,
// where every other window's stop panel would take it.
TEST(StopOrderPopups, GoodTillCancelTipTellsOnlyItsPanelOfACancelAndEveryPanelOfNoRemindClicks)
{
    CGlobalSignal* hub = CGlobalSignal::GetInstance();
    QStringList events;
    const auto record = [&](const QString& event) { events << event; };
    // Owns the hub connections. The hub outlives this test while the lambdas refer to local
    // variables. Being declared after those variables, context is destroyed first and takes the
    // connections with it.
    QObject context;
    QObject::connect(hub, &CGlobalSignal::Signal_TradeGTCCancel, &context, [&] { record(QStringLiteral("cancel")); });
    QObject::connect(hub, &CGlobalSignal::Signal_TradeGTCNoRemind, &context,
                     [&](bool on) { record(on ? QStringLiteral("noRemind on") : QStringLiteral("noRemind off")); });

    {
        CGoodTillCancelTipWnd tip(true);
        EXPECT_EQ(tip.windowTitle(), QStringLiteral("确认选择【撤单前有效】"));
        EXPECT_EQ(tip.maximumSize(), QSize(340, 219));
        EXPECT_TRUE(tip.windowFlags() & Qt::Tool);
        tip.show();
        QCheckBox* box = tip.findChild<QCheckBox*>();
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isVisible());
        EXPECT_EQ(box->text(), QStringLiteral("不再提醒"));
        // Two clicks tick and untick the box, and each must reach the hub at once, before the tip
        // is closed.
        box->click();
        box->click();
        // Closing goes into the same list as the hub signals, so a cancel sent through the hub at
        // any point would show up as an extra entry.
        QObject::connect(&tip, &QDialog::finished, &context, [&] { record(QStringLiteral("closed")); });
        QTest::mouseClick(ButtonText(&tip, "取消"), Qt::LeftButton);
        EXPECT_TRUE(tip.WasCancelled());
        EXPECT_FALSE(tip.isVisible());
    }
    EXPECT_EQ(events, (QStringList{"noRemind on", "noRemind off", "closed"}));

    events.clear();
    // With false the tip serves as plain help: the checkbox is hidden, and neither 继续 nor the
    // title bar's close may send anything through the hub.
    CGoodTillCancelTipWnd help(false);
    help.show();
    EXPECT_FALSE(help.findChild<QCheckBox*>()->isVisible());
    EXPECT_TRUE(help.findChild<QLabel*>(QStringLiteral("explain"))->text().startsWith(QStringLiteral("【撤单前有效】")));
    QTest::mouseClick(ButtonText(&help, "继续"), Qt::LeftButton);
    EXPECT_FALSE(help.WasCancelled());
    EXPECT_FALSE(help.isVisible());
    // The same window is shown again, so it has to survive its first close.
    help.show();
    help.CloseParent(); // the title bar's close
    EXPECT_FALSE(help.isVisible());
    EXPECT_TRUE(events.isEmpty()) << events.join(',').toStdString();
}

} // namespace
