// Pictures of the standard order panel (Hong Kong and US), of each confirmation mode and
// prompt, and of the IB order panel with its short-sell reminder, under the default skin.
#include "CBaseTextEdit.h"
#include "IBShortPopupWnd.h"
#include "OrderPanelFixture.h"
#include "PanelPictures.h"
#include "TradeOrderPromptWnd.h"

namespace {

using namespace OrderPanelTest;
using OrderConfirmationTest::VisibleButtons;
using OrderConfirmationTest::VisibleRows;

using OrderEntryScreenshots = PanelScreenshots<OrderPanelTestBase<TradeOperationEtc>>;
using IBOrderScreenshots = PanelScreenshots<OrderPanelTestBase<TradeOperationIB>>;

// Each picture is checked twice: the widgets must have the right state, and the saved image must
// show them painted, since isVisible() also holds for a label that paints nothing.
TEST_F(OrderEntryScreenshots, PanelForHongKongAndUs)
{
    // Each code must be in Instruments(), and the name must equal the one served there, because
    // the label is looked up by its text. Quantities are whole lots: 1,000 is five lots of 200 for
    // 1299, and NVDA trades in lots of 1. The search text differs from the code: 1299 is shown as
    // 01299.HK.
    const struct
    {
        const char* exchange;
        const char* code;
        const char* quantity;
        const char* name;
        const char* searchText;
        const char* picture;
    } cases[] = {
        {"HKSE", "1299", "1,000", "友邦保险", "01299.HK", "order_panel_hk"},
        {"NASDAQ", "NVDA", "25", "英伟达", "NVDA.US", "order_panel_us"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        // Returns once lot, last price and portfolio figures are in. A picture taken earlier could
        // lack them, so a failure ends the test here.
        ASSERT_TRUE(TradeAndWait(c.exchange, c.code));
        Type(QuantityEdit(), QLatin1String(c.quantity));
        panel->adjustSize();
        const QImage picture = Save(panel.get(), c.picture);
        EXPECT_EQ(Child<QLineEdit>("CodeLineEdit")->text(), QLatin1String(c.searchText));
        // Label() matches the whole text and gives null when no label has it, hence the assertion
        // before the pointer is used.
        QLabel* name = Label(QString::fromUtf8(c.name));
        ASSERT_NE(name, nullptr);
        EXPECT_TRUE(name->isVisible());
        for (const char* text : {"买入", "卖出", "1/4", "全仓"})
            EXPECT_TRUE(Button(text)->isVisible()) << text;
        EXPECT_TRUE(Button("买入")->isEnabled());
        EXPECT_GT(Drawn(picture, Within(name, panel.get())), 10) << "name not drawn";
        // The rectangle is shrunk by 2 pixels on each side, so the button's outermost edge doesn't
        // count as drawn content.
        EXPECT_GT(Drawn(picture, Within(Button("买入"), panel.get()).adjusted(2, 2, -2, -2)), 10);
        ExpectColouredButtons(picture);
    }
}

// A disabled Buy or Sell is grey, not its colour with a dimmed text, and says why.
TEST_F(OrderEntryScreenshots, DisabledOrderButtonsLookDisabledAndSayWhy)
{
    ASSERT_TRUE(TradeAndWait("HKSE", "1299"));
    // The price is already filled from the quote, so the zero quantity is what disables both
    // buttons and what the tooltip must name.
    Type(QuantityEdit(), QStringLiteral("0"));
    panel->adjustSize();
    const QImage picture = Save(panel.get(), "order_panel_disabled");
    for (const char* text : {"买入", "卖出"}) {
        SCOPED_TRACE(text);
        ASSERT_FALSE(Button(text)->isEnabled());
        // A single point 4 pixels in from the button's top left corner, to meet the background and
        // not the edge or the text. The colour must match exactly.
        EXPECT_EQ(picture.pixelColor(Within(Button(text), panel.get()).topLeft() + QPoint(4, 4)), QColor("#2A323B"));
        EXPECT_EQ(Button(text)->toolTip(), QStringLiteral("请填写数量"));
    }
    // Type() selects the old text first, so this replaces the 0. 200 is exactly one lot of 1299;
    // the button must come back and the tooltip with the reason must go.
    Type(QuantityEdit(), QStringLiteral("200"));
    EXPECT_TRUE(Button("买入")->isEnabled());
    EXPECT_TRUE(Button("买入")->toolTip().isEmpty());
}

TEST_F(OrderEntryScreenshots, EachConfirmationMode)
{
    for (int mode = 0; mode <= 4; ++mode) {
        SCOPED_TRACE(mode);
        // The popup is built directly and filled by hand, without the panel, so each mode gets the
        // same order.
        TradeOrderPopupWnd popup(mode);
        popup.setTitleText(mode == 4 ? QStringLiteral("撤单确认") : QStringLiteral("下单确认"));
        popup.setOrderType(QStringLiteral("增强限价盘"));
        // Modes 2 and 3 are the sells; 0, 1 and the cancellation, 4, show a buy.
        popup.setDirection(mode >= 2 && mode != 4 ? QStringLiteral("卖出") : QStringLiteral("买入"));
        popup.setCode(QStringLiteral("01299"));
        popup.setName(QStringLiteral("友邦保险"));
        popup.setPrice(78.4, 3);
        popup.setQuantity(2000);
        // The amount is passed as finished text and has to agree with the figures above: 78.4 ×
        // 2000 = 156,800.
        popup.setAmount(QStringLiteral("156,800.00"));
        popup.setOrderTypeCode(6);
        // Only mode 1 buys with a loan: 156,800 less 100,000 of cash leaves 56,800. This is the
        // eighth row counted below.
        if (mode == 1)
            popup.setLoanAmount(QStringLiteral("56,800.00"));
        popup.show();
        const QImage picture = Save(&popup, qPrintable(QStringLiteral("order_confirmation_mode%1").arg(mode)));
        EXPECT_EQ(VisibleRows(&popup).size(), mode == 1 ? 8 : 7);
        EXPECT_EQ(VisibleButtons(&popup).size(), 2);
        for (int row : {TradeOrderPopupWnd::Row_Code, TradeOrderPopupWnd::Row_Price}) {
            QLabel* value = popup.RowValue(TradeOrderPopupWnd::ERow(row));
            EXPECT_GT(Drawn(picture, Within(value, &popup)), 10) << "row " << row << " not drawn";
            // A value reaching past the popup's edge would still count as visible and partly
            // drawn, so its rectangle is checked too.
            EXPECT_TRUE(popup.rect().contains(Within(value, &popup))) << "row " << row << " cut";
        }
        popup.close();
    }
}

TEST_F(OrderEntryScreenshots, Prompts)
{
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        TradeOrderPromptWnd prompt(mode);
        prompt.setTitleWnd(QStringLiteral("融资提醒"));
        // Mode 0 has a line break and the hotline on a second line, so the label must find room
        // for both lines.
        prompt.setText(mode == 0 ? QStringLiteral("可用现金不足，建议申请开通融资业务.\r\n详询客服热线:") + QLatin1String(kHotline)
                                 : QStringLiteral("可用现金不足，不足部分是否用借款买入?"));
        prompt.show();
        const QImage picture = Save(&prompt, mode == 0 ? "order_prompt_cash" : "order_prompt_loan");
        auto* content = prompt.findChild<QLabel*>(QStringLiteral("content"));
        ASSERT_NE(content, nullptr);
        EXPECT_GT(Drawn(picture, Within(content, &prompt)), 20);
        EXPECT_TRUE(prompt.rect().contains(Within(content, &prompt)));
    }
}

// The IB panel on a shortable US stock with its figures, then a sell beyond the sellable
// quantity: the short-sell reminder, and after "继续" the short-sell confirmation.
TEST_F(IBOrderScreenshots, PanelShortReminderAndShortSellConfirmation)
{
    // Set before the instrument is traded, so the detail request already finds this reply. It
    // echoes the symbol and exchange asked for, and the lambda captures nothing, so it depends on
    // no local of this test.
    QuoteCenterTest::QuoteApiLoopback::Instance().web().route(
        "POST", QuoteCenterTest::QuoteApiLoopback::kDetailPath, [](const KestTest::HttpRequestRecord& request) {
            const QMap<QString, QString> form = request.form();
            const QJsonObject data{{"symbol", form.value("symbol")},
                                   {"exchange", form.value("exchange")},
                                   {"going_short", QJsonObject{{"available", "1200000"}}}};
            return KestTest::HttpReply::json(
                QJsonDocument(QJsonObject{{"status", 0}, {"info", "ok"}, {"data", data}}).toJson());
        });
    // Replaces the 5,000 sellable from SetUp. It must come before TradeAndWait, which waits for
    // the panel to show this very quantity.
    ServePortfolio("100");
    ASSERT_TRUE(TradeAndWait("NASDAQ", "NVDA"));
    // TradeAndWait doesn't cover the short-sell figures, so they are waited for separately.
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->Shortable(); }, 15000));
    // 200 more than the 100 sellable, which makes the sell a short one.
    Type(QuantityEdit(), QStringLiteral("300"));
    panel->adjustSize();
    const QImage picture = Save(panel.get(), "order_panel_ib");
    // The cash is SetUp's 100,000; the served buying power is twice that, 200,000.
    for (const char* text : {"美元现金:", "可用购买力:", "今日剩余T+0次数:", "100,000.00", "200,000.00", "英伟达"}) {
        QLabel* label = Label(QString::fromUtf8(text));
        ASSERT_NE(label, nullptr) << text;
        EXPECT_TRUE(label->isVisible()) << text;
        EXPECT_GT(Drawn(picture, Within(label, panel.get())), 10) << text << " not drawn";
        EXPECT_TRUE(panel->rect().contains(Within(label, panel.get()))) << text << " cut";
    }
    auto* help = panel->findChild<QPushButton*>(QStringLiteral("titleBtn"));
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->toolTip(), QStringLiteral("查看报价类型相关解释"));
    EXPECT_EQ(Child<QLineEdit>("CodeLineEdit")->text(), QStringLiteral("NVDA.US"));
    ExpectColouredButtons(picture);

    QTest::mouseClick(Button("卖出"), Qt::LeftButton);
    // Checked without waiting: the reminder must be up when the click returns.
    IBShortPopupWnd* reminder = panel->ShortPopup();
    ASSERT_TRUE(reminder->isVisible());
    const QImage reminderPicture = Save(reminder, "order_ib_short_reminder");
    for (const char* name : {"IBShortText1", "IBShortText2", "IBShortText3"}) {
        auto* block = reminder->findChild<QWidget*>(QLatin1String(name));
        ASSERT_NE(block, nullptr) << name;
        EXPECT_TRUE(block->isVisible()) << name;
        EXPECT_GT(Drawn(reminderPicture, Within(block, reminder)), 20) << name << " not drawn";
        EXPECT_TRUE(reminder->rect().contains(Within(block, reminder))) << name << " cut";
    }
    // The reminder names the position the sell would leave: 100 − 300 = −200.
    EXPECT_TRUE(reminder->findChild<CBaseTextEdit*>("IBShortText1")->toPlainText().contains(QStringLiteral("-200")));
    // The lists are compared in order, so the buttons' sequence counts as well as their texts.
    EXPECT_EQ(VisibleButtons(reminder), (QStringList{QStringLiteral("继续"), QStringLiteral("取消")}));

    QTest::mouseClick(OrderConfirmationTest::ButtonText(reminder, "继续"), Qt::LeftButton);
    // Mode 3 is the short-sell confirmation; an ordinary sell is confirmed in mode 2.
    TradeOrderPopupWnd* shortSell = panel->Confirmation(3);
    ASSERT_TRUE(shortSell->isVisible());
    const QImage confirmation = Save(shortSell, "order_ib_short_sell_confirmation");
    EXPECT_TRUE(VisibleRows(shortSell).contains(QStringLiteral("方向:卖出(做空)")));
    for (int row : {TradeOrderPopupWnd::Row_Code, TradeOrderPopupWnd::Row_Price}) {
        QLabel* value = shortSell->RowValue(TradeOrderPopupWnd::ERow(row));
        EXPECT_GT(Drawn(confirmation, Within(value, shortSell)), 10) << "row " << row << " not drawn";
        EXPECT_TRUE(shortSell->rect().contains(Within(value, shortSell))) << "row " << row << " cut";
    }
    EXPECT_EQ(VisibleButtons(shortSell), (QStringList{QStringLiteral("确定卖出"), QStringLiteral("取消")}));
    // Closed without a click on "确定卖出", so the test confirms no order.
    shortSell->close();
}

} // namespace
