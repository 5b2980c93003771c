// Pictures of the stop-profit/stop-loss panel for a stock and a futures position, of its
// confirmation, its tick warning and the good-till-cancel tip, under the default skin.
#include "CBaseTextEdit.h"
#include "CGlobalSignal.h"
#include "CGoodTillCancelTipWnd.h"
#include "CStopPlOrderAddWnd.h"
#include "CStyleSheet.h"
#include "KestConfig.h"
#include "PicturesSupport.h"
#include "StopOrderRecords.h"
#include "StopProfitLossWarningWnd.h"
#include "StubStopPlObserver.h"
#include "TradeOperationManage.h"
#include "TradeProfitLossWgt.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using OrderEntryPictures::Drawn;
using OrderEntryPictures::Save;
using OrderEntryPictures::Within;
using WidgetTest::StubStopPlObserver;

// Shows each stop-order window under the default skin, saves a picture of it and checks the
// picture as well as the widgets. The fixture sets skin and colour mode before each test and
// undoes both afterwards. A test that needs an order fills the shared observer first, then builds
// and shows the window, and only then saves the picture. Positions are converted to window
// coordinates, so that they can be looked up in the picture.
class StopOrderScreenshots : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CStyleSheet::GetInstance()->SetStyle(EStyleSheet_Default);
        savedMode = KestConfig::getInstance()->getColorMode();
        // Fixes which colour means a sell, as the futures test reads the colour of the confirm
        // button from the picture.
        KestConfig::getInstance()->setColorMode(QStringLiteral("red_up"));
    }
    void TearDown() override
    {
        KestConfig::getInstance()->setColorMode(savedMode);
        qApp->setStyleSheet(QString());
        // Objects given to deleteLater wait for an event loop, which does not run between tests.
        // This deletes them now, so none is carried over into the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Every label with text lies inside the window, shows something and is not cut.
    static void ExpectTextsDrawn(QWidget* window, const QImage& picture)
    {
        for (QLabel* label : window->findChildren<QLabel*>()) {
            // Hidden and empty labels draw nothing and would fail the checks below.
            if (!label->isVisible() || label->text().isEmpty())
                continue;
            const QRect area = Within(label, window);
            EXPECT_TRUE(QRect(QPoint(), picture.size()).contains(area)) << label->text().toStdString();
            EXPECT_GT(Drawn(picture, area), 10) << label->text().toStdString();
            // A label narrower than its size hint cuts its text even though it lies inside the
            // window, which the first check alone would not notice.
            EXPECT_GE(label->width(), label->sizeHint().width()) << "clipped: " << label->text().toStdString();
        }
    }

    QString savedMode;
    // As a fixture member it exists before a test builds its window and is destroyed only after
    // that window is gone.
    StubStopPlObserver observer;
};

// A seven-digit price typed into the panel shows whole, not cut at its first digits, and the
// warnings it brings stand beside their fields in the panel as its order area sized it.
TEST_F(StopOrderScreenshots, ASevenDigitPriceShowsWholeBesideItsWarning)
{
    observer.Fill(WidgetTest::StockStopRecord());
    TradeProfitLossWgt panel;
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    // The size is fixed while no warning is showing. Warnings that appear later therefore cannot
    // enlarge the panel and must fit into the room it already has.
    panel.setFixedSize(panel.sizeHint()); // as the order areas take it, warnings hidden
    QApplication::processEvents();
    for (QLineEdit* edit : panel.findChildren<QLineEdit*>()) {
        if (edit->property("field").toString() == QLatin1String("quantityEdit"))
            continue;
        edit->setFocus();
        // The typed digits have to replace any text in the field instead of being added to it.
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("1000000"));
        // Return commits the entry: 1000000 becomes 1000000.000, and that longer text is the one
        // that has to fit.
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_EQ(edit->text(), QStringLiteral("1000000.000"));
        edit->setCursorPosition(edit->text().size());
        // The 8 leaves room for the field's own margins beside the text.
        EXPECT_LE(edit->fontMetrics().horizontalAdvance(edit->text()) + 8, edit->width())
            << edit->property("field").toString().toStdString() << " cut";
    }
    const QImage picture = Save(&panel, "stop_panel_seven_digit_price");
    int shown = 0;
    for (QPushButton* warning : panel.findChildren<QPushButton*>(QStringLiteral("warningBtn"))) {
        if (!warning->isVisible())
            continue;
        ++shown;
        const QRect area = Within(warning, &panel);
        EXPECT_TRUE(panel.rect().contains(area)) << "cut";
        // A warning may not cover any of the input boxes, not only the one it belongs to.
        for (QWidget* box : panel.findChildren<QWidget*>(QStringLiteral("stateWidet")))
            EXPECT_FALSE(Within(box, &panel).intersects(area)) << "over a field";
        EXPECT_GT(Drawn(picture, area), 10);
    }
    // The record sells at a last price of 100. The stop-loss price and the trigger at 1000000 both
    // lie above it and warn, while a take-profit above it is right for a sell.
    EXPECT_EQ(shown, 2) << "the stop-loss prices above the latest price";
}

TEST_F(StopOrderScreenshots, PanelForAStockWithAFailedCheck)
{
    SStopProfitLoss record = WidgetTest::StockStopRecord();
    record.takeProfitPrice = QStringLiteral("112.500");
    // 101 is above both the last price 100 and the trigger 95. That breaks two rules at once: the
    // order price must be below both, and the trigger must be above the order price. The
    // take-profit of 112.5 is valid, so exactly two warnings are expected.
    record.stopLossPrice = QStringLiteral("101.000");
    record.stopLossTriggerPrice = QStringLiteral("95.000");
    observer.Fill(record);
    TradeProfitLossWgt panel;
    panel.resize(330, 420);
    panel.show();
    QLineEdit* loss = nullptr;
    for (QLineEdit* edit : panel.findChildren<QLineEdit*>())
        if (edit->property("field").toString() == QLatin1String("lossEdit"))
            loss = edit;
    ASSERT_NE(loss, nullptr);
    loss->setFocus();
    // Return makes the panel check the prices, though the text itself is unchanged.
    QTest::keyClick(loss, Qt::Key_Return);

    const QImage picture = Save(&panel, "stop_panel_stock");
    ExpectTextsDrawn(&panel, picture);
    QStringList warnings;
    for (QPushButton* warning : panel.findChildren<QPushButton*>(QStringLiteral("warningBtn")))
        if (warning->isVisible())
            warnings << warning->toolTip();
    // Sorted because the order in which findChildren returns the buttons is not what is being
    // checked.
    warnings.sort();
    EXPECT_EQ(warnings, (QStringList{QStringLiteral("卖出止损委托，委托价需低于最新价和触发价"),
                                     QStringLiteral("卖出止损委托，触发价需低于最新价、高于委托价")}));
    QPushButton* confirm = panel.findChild<QPushButton*>(QStringLiteral("confirm"));
    EXPECT_EQ(confirm->text(), QStringLiteral("卖出"));
    EXPECT_FALSE(confirm->isEnabled());
    EXPECT_TRUE(QRect(QPoint(), panel.size()).contains(Within(confirm, &panel)));
}

TEST_F(StopOrderScreenshots, PanelForAFuturesPositionWithItsDefaults)
{
    // The record brings no prices, so those expected below are the panel's own: from 20000 with a
    // tick of 1, take-profit 120 above, stop-loss 100 below and trigger 95 below.
    observer.Fill(WidgetTest::FuturesStopRecord(QStringLiteral("HSI"), 20000, 1, true));
    TradeProfitLossWgt panel;
    panel.resize(330, 420);
    panel.show();
    emit CGlobalSignal::GetInstance()->Signal_ChangeTradeOrders(TradeOrders_ProfitLoss);

    const QImage picture = Save(&panel, "stop_panel_futures");
    ExpectTextsDrawn(&panel, picture);
    QStringList prices;
    for (QLineEdit* edit : panel.findChildren<QLineEdit*>(QStringLiteral("lineEdit")))
        prices << edit->property("field").toString() + '=' + edit->text();
    prices.sort();
    EXPECT_EQ(prices, (QStringList{"lossEdit=19900", "profitEdit=20120", "quantityEdit=2", "triggerEdit=19905"}));
    QPushButton* confirm = panel.findChild<QPushButton*>(QStringLiteral("confirm"));
    ASSERT_TRUE(confirm->isEnabled());
    // A sell in rising-red mode is green.
    const QColor face = picture.pixelColor(Within(confirm, &panel).center() + QPoint(-60, 0));
    EXPECT_GT(face.green(), face.red()) << face.name().toStdString();
}

TEST_F(StopOrderScreenshots, ConfirmationOfBothLegsOfAFuturesPosition)
{
    SStopProfitLoss record = WidgetTest::FuturesStopRecord(QStringLiteral("HSI"), 20000, 1, true);
    // The record helper leaves the prices unset, and a confirmation of both legs shows all three.
    record.takeProfitPrice = QStringLiteral("20120");
    record.stopLossPrice = QStringLiteral("19900");
    record.stopLossTriggerPrice = QStringLiteral("19905");
    observer.Fill(record);
    CStopPlOrderAddWnd confirmation(2);
    confirmation.show();
    const QImage picture = Save(&confirmation, "stop_confirmation_futures");
    ExpectTextsDrawn(&confirmation, picture);
    QLabel* explain = confirmation.findChild<QLabel*>(QStringLiteral("explain"));
    EXPECT_TRUE(explain->isVisible());
    EXPECT_TRUE(QRect(QPoint(), picture.size()).contains(Within(explain, &confirmation)));
    EXPECT_EQ(confirmation.findChild<QPushButton*>(QStringLiteral("colorOkBtn"))->text(), QStringLiteral("确定卖出"));
}

TEST_F(StopOrderScreenshots, TickWarningWithBothPricesAndTheValidityTip)
{
    StopProfitLossWarningWnd warning;
    // Replaces the window's usual maximum height of 200, since two messages need more room than
    // one.
    warning.setFixedSize(340, 320);
    // Neither price is a multiple of the 0.01 tick: 110.003 lies between 110.00 and 110.01, and
    // 90.007 between 90.00 and 90.01.
    warning.setWarningText(
        TradeOperationManage::StopTickSizeWarningText(QStringLiteral("止盈"), QStringLiteral("苹果"),
                                                      QStringLiteral("AAPL"), 0.01, 110.003)
        + QLatin1Char('\n')
        + TradeOperationManage::StopTickSizeWarningText(QStringLiteral("止损"), QStringLiteral("苹果"),
                                                        QStringLiteral("AAPL"), 0.01, 90.007));
    warning.show();
    const QImage picture = Save(&warning, "stop_tick_warning");
    CBaseTextEdit* text = warning.GetTextEdit();
    EXPECT_GT(Drawn(picture, Within(text, &warning)), 200);
    // These words belong to the second message, so finding them shows that it was kept after the
    // line break.
    EXPECT_TRUE(text->toPlainText().contains(QStringLiteral("止损委托价")));

    CGoodTillCancelTipWnd tip(true);
    tip.show();
    const QImage tipPicture = Save(&tip, "stop_validity_tip");
    ExpectTextsDrawn(&tip, tipPicture);
}

} // namespace
