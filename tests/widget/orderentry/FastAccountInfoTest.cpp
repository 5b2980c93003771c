// The fast-trade panel's account tab per account kind, fed by the real account observers
// from the loopback trading back end.
#include "CBaseDetailWnd.h"
#include "CFastAccountInfo.h"
#include "CGetTradeClientToken.h"
#include "CGlobalSignal.h"
#include "CGlobalVar.h"
#include "DelayRequest.h"
#include "KestConfig.h"
#include "QuoteApiLoopback.h"
#include "TradeBackEnd.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using WidgetTrade::TradeBackEnd;

// The value widget beside a caption (the box's second item), or null.
QWidget* ValueBeside(QWidget* panel, const QString& caption)
{
    for (QHBoxLayout* box : panel->findChildren<QHBoxLayout*>()) {
        // A box with one item has no value beside its caption. A first item that is a spacer or a
        // nested layout has no widget, and the cast then gives null and the box is passed over.
        auto* label = box->count() > 1 ? qobject_cast<QLabel*>(box->itemAt(0)->widget()) : nullptr;
        if (label && label->text() == caption)
            return box->itemAt(1)->widget();
    }
    return nullptr;
}

QString TextBeside(QWidget* panel, const QString& caption)
{
    auto* value = qobject_cast<QLabel*>(ValueBeside(panel, caption));
    return value ? value->text() : QStringLiteral("<none>");
}

// Open builds a fresh panel against a chosen account and reply. It returns once the request has
// arrived, not once the figures are shown, so each test first polls for one figure or widget of
// the reply and then reads the others.
class FastAccountInfoTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Called for its effect alone: the first use brings the loopback quote service up before a
        // panel can need it. The trading back end is started the same way.
        QuoteCenterTest::QuoteApiLoopback::Instance();
        TradeBackEnd::Get();
        // Cuts the pause between delayed requests to 10 ms so the tests need not sit through the
        // default. The object is shared by the whole process, which is why the suite puts the
        // default back at its end.
        DelayRequest::getInstance()->setPause(std::chrono::milliseconds(10));
    }
    static void TearDownTestSuite() { DelayRequest::getInstance()->setPause(DelayRequest::kDefaultPause); }

    // Logs the kind in with a trade token, serves the account reply and opens the tab on it.
    void Open(int kind, const char* accountType, const QByteArray& path, const QJsonObject& reply)
    {
        // The kind becomes part of the account's name, so the check on "交易账户：" can tell whose
        // login the panel shows: kind 1 gives "证券账户1".
        QJsonObject account = WidgetTrade::Account(kind, "login-tok", QStringLiteral("证券账户%1").arg(kind));
        account.insert(QStringLiteral("account_type"), QString::fromLatin1(accountType));
        TradeBackEnd::Get().StartTest(account);
        CGetTradeClientToken::GetInstance()->SetTradeClientToken("trade-tok");
        // The reply and both tokens must be in place before the panel is made, as the panel sends
        // its request without further prompting.
        TradeBackEnd::Get().ServeJson(path, reply);
        // On a second call in one test the new panel is built before the old one is destroyed, so
        // pointers to widgets of the earlier panel end here.
        panel = std::make_unique<CFastAccountInfo>();
        panel->resize(600, 330);
        panel->show();
        // A failure here leaves only Open, not the test that called it.
        ASSERT_TRUE(TradeBackEnd::Get().WaitFor(path));
    }

    QPushButton* SafeButton() const { return panel->findChild<QPushButton*>(QStringLiteral("AccountSafeBtn")); }

    std::unique_ptr<CFastAccountInfo> panel;
};

// The amounts are strings, as the replies in this file give them, and the panel formats them:
// "7800" is shown as 7,800.00 and "780.5" as 780.50.
const QJsonObject kStandardReply{{"avail_pp", "7800"}, {"total_avail_cash", "780.5"}, {"used_pp", "78"},
                                 {"used_margin_value", "100"}, {"rate", "1"}};

TEST_F(FastAccountInfoTest, StandardAndGlobalAccountsShowTheirFiguresByAccountType)
{
    const struct
    {
        int kind;
        const char* accountType;
        // Says whether the collateral row, the debt row and the safety button are expected to
        // show; it goes with account type "M", not "C".
        bool marginRows;
        const char* typeCaption;
    } cases[] = {{0, "C", false, "现金账户"}, {1, "M", true, "保证金账户"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        Open(c.kind, c.accountType, "/portfolio", kStandardReply);
        // The buying power comes with the same reply as the other figures, so once it stands the
        // rest are read without waiting.
        ASSERT_TRUE(QTest::qWaitFor([&] { return TextBeside(panel.get(), "购 买 力：") == "7,800.00"; }, 10000));
        EXPECT_EQ(TextBeside(panel.get(), "可用现金："), QStringLiteral("780.50"));
        EXPECT_EQ(TextBeside(panel.get(), "交易账户："), QStringLiteral("证券账户%1").arg(c.kind));
        EXPECT_EQ(TextBeside(panel.get(), "交易账号："), QStringLiteral("T-100"));
        EXPECT_EQ(TextBeside(panel.get(), "账户类型："), QString::fromUtf8(c.typeCaption));
        for (const char* caption : {"股票抵押额：", "欠\u3000\u3000款："}) {
            // The rows exist for a cash account too and are merely hidden, so the widget must be
            // found first and its visibility is judged after.
            QWidget* value = ValueBeside(panel.get(), QString::fromUtf8(caption));
            ASSERT_NE(value, nullptr) << caption;
            EXPECT_EQ(value->isVisible(), c.marginRows) << caption;
        }
        // Checked for both account types: the figure is filled in even where its row is hidden.
        EXPECT_EQ(TextBeside(panel.get(), "欠\u3000\u3000款："), QStringLiteral("100.00"));
        // A margin account shows its safety grade; the risk value is the ST account's only.
        EXPECT_EQ(SafeButton()->isVisible(), c.marginRows);
        if (c.marginRows) {
            // Debt 100 without collateral: the observer's highest grade.
            EXPECT_EQ(SafeButton()->text(), QStringLiteral("极高风险"));
            EXPECT_EQ(SafeButton()->property("_safe_grade").toString(), QStringLiteral("3"));
        }
        EXPECT_FALSE(ValueBeside(panel.get(), "风险值：")->isVisible());
        // The standard reply names no currency, and the note then speaks of Hong Kong dollars.
        EXPECT_EQ(panel->findChild<QLabel*>(QStringLiteral("txt"))->text(), QStringLiteral("以上费用均按港元计算"));
    }
}

// The IB account's figures, in the currency the account counts in: its cash and buying
// power from the reply, its net assets with the position totals, its profit coloured.
TEST_F(FastAccountInfoTest, TheIbAccountShowsItsFiguresInItsOwnCurrency)
{
    Open(2, "M", "/portfolioIB",
         {{"safe_grade", "1"}, {"night_wind", "-1"}, {"total_avail_cash", "10519.5"}, {"avail_pp", "42078"},
          {"accrued_cash", "0"}, {"base_ccy", "USD"}, {"arrears", "0"}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return TextBeside(panel.get(), "现\u3000\u3000金：") == "10,519.50"; }, 10000));
    EXPECT_EQ(TextBeside(panel.get(), "购 买 力："), QStringLiteral("42,078.00"));
    // Arrears of "0" are put into words, as "无", not shown as an amount.
    EXPECT_EQ(TextBeside(panel.get(), "是否有欠款："), QStringLiteral("无"));
    EXPECT_EQ(panel->findChild<QLabel*>(QStringLiteral("txt"))->text(), QStringLiteral("以上费用均按美元计算"));
    // The grade stands in the strip, once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return SafeButton()->isVisible(); }, 10000));
    EXPECT_EQ(SafeButton()->text(), QStringLiteral("高风险"));
    // Hidden labels are not counted, so a second caption may exist as long as it does not show.
    int gradeCaptions = 0;
    for (QLabel* label : panel->findChildren<QLabel*>())
        gradeCaptions += label->isVisible() && label->text() == QStringLiteral("平仓风险：");
    EXPECT_EQ(gradeCaptions, 1);
    EXPECT_EQ(TextBeside(panel.get(), "交易账号："), QStringLiteral("T-100"));

    // The slots run inside the emit, so the rows can be read on the next line. The arguments used
    // here are the long value 1000, the short value -200 and the profit 50.5.
    emit CGlobalVar::GetInstance()->Signal_PositionAmount(1000, 0, -200, 50.5);
    // Cash plus both position values: 10,519.50 + 1,000 - 200 = 11,319.50. The profit of 50.50 is
    // not added on top.
    EXPECT_EQ(TextBeside(panel.get(), "净资产："), QStringLiteral("11,319.50"));
    EXPECT_EQ(TextBeside(panel.get(), "证券市值(多头)："), QStringLiteral("1,000.00"));
    EXPECT_EQ(TextBeside(panel.get(), "证券市值(空头)："), QStringLiteral("-200.00"));
    EXPECT_EQ(TextBeside(panel.get(), "持仓盈亏："), QStringLiteral("50.50"));
    // The colour is taken from the configuration rather than written out, so the check holds in
    // either colour mode.
    EXPECT_TRUE(ValueBeside(panel.get(), "持仓盈亏：")
                    ->styleSheet()
                    .contains(KestConfig::getInstance()->getColor(COLOR_UP).name()));
    for (const char* caption : {"净资产：", "现\u3000\u3000金：", "购 买 力：", "持仓盈亏："})
        EXPECT_TRUE(ValueBeside(panel.get(), QString::fromUtf8(caption))->isVisible()) << caption;
}

// The note under the IB account's figures names the account's currency, whichever it is.
TEST_F(FastAccountInfoTest, TheIbNoteNamesTheAccountsCurrency)
{
    const struct
    {
        const char* currency;
        // HKD and USD have names of their own; a code such as EUR stands in the note as it is.
        const char* note;
    } cases[] = {{"HKD", "以上费用均按港元计算"}, {"USD", "以上费用均按美元计算"}, {"EUR", "以上费用均按EUR计算"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.currency);
        Open(2, "M", "/portfolioIB", {{"total_avail_cash", "100"}, {"base_ccy", c.currency}});
        auto* note = panel->findChild<QLabel*>(QStringLiteral("txt"));
        ASSERT_NE(note, nullptr);
        EXPECT_TRUE(QTest::qWaitFor([&] { return note->text() == QString::fromUtf8(c.note); }, 10000))
            << note->text().toStdString();
    }
}

TEST_F(FastAccountInfoTest, TheStAccountShowsGradeRiskCurrencyAndProfitColour)
{
    // A margin of 12.5 lies between the thresholds 10 and 80, which gives grade "2". The account
    // type is "C" here, yet the grade shows: for this kind it does not hang on a margin account.
    Open(3, "C", "/portfolioST",
         {{"margin_pct", "12.5"}, {"first_threshold", "10"}, {"second_threshold", "80"},
          {"total_asset_cash", "1234567.891"}, {"total_avail_cash", "99"}, {"base_ccy_name", "美元"}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return SafeButton()->isVisible(); }, 10000));
    EXPECT_EQ(SafeButton()->text(), QStringLiteral("高风险"));
    EXPECT_EQ(SafeButton()->property("_safe_grade").toString(), QStringLiteral("2"));
    EXPECT_FALSE(SafeButton()->toolTip().isEmpty());
    EXPECT_TRUE(ValueBeside(panel.get(), "风险值：")->isVisible());
    EXPECT_EQ(TextBeside(panel.get(), "风险值："), QStringLiteral("12.50%"));
    // Thousands are grouped and the amount is rounded to two places, 1234567.891 becoming
    // 1,234,567.89.
    EXPECT_EQ(TextBeside(panel.get(), "净资产："), QStringLiteral("1,234,567.89"));
    EXPECT_EQ(TextBeside(panel.get(), "可用现金："), QStringLiteral("99.00"));
    EXPECT_EQ(panel->findChild<QLabel*>(QStringLiteral("txt"))->text(), QStringLiteral("以上费用均按美元计算"));

    // The position totals reach the profit row through the observer, coloured by sign.
    const struct
    {
        // The first case is a loss too small to show: it reads as zero and must take the unchanged
        // colour, not that of a fall.
        double profit;
        ColorType color;
        const char* text;
    } cases[] = {{-0.0000005, COLOR_UNCHANGED, "0.00"}, {-1, COLOR_DOWN, "-1.00"}, {2.5, COLOR_UP, "2.50"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.profit);
        emit CGlobalVar::GetInstance()->Signal_SxaoPositionAmount(0, 0, 0, c.profit, 0);
        QWidget* profit = ValueBeside(panel.get(), "持仓盈亏：");
        ASSERT_NE(profit, nullptr);
        EXPECT_TRUE(qobject_cast<QLabel*>(profit)->text().endsWith(QLatin1String(c.text)));
        EXPECT_TRUE(profit->styleSheet().contains(KestConfig::getInstance()->getColor(c.color).name()))
            << profit->styleSheet().toStdString();
    }
}

// The tab's 衍生品合约盈亏 is the account's: the open positions' profit and the closed amount
// not yet settled, which its net assets add.
TEST_F(FastAccountInfoTest, TheStAccountsDerivativesProfitHoldsTheClosedUnsettledAmount)
{
    Open(3, "M", "/portfolioST",
         {{"total_asset_cash", "1167040.16"}, {"total_avail_cash", "1046810.16"}, {"unrealized_margin_pl", "-19732.50"},
          {"unrealized_margin_open_pl", "-10782.50"}, {"unrealized_margin_close_pl", "-8950.00"}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return TextBeside(panel.get(), "可用现金：") == "1,046,810.16"; }, 10000));
    // The signal carries the open part only, -10,782.50. The row has to keep the closed part as
    // well: -10,782.50 - 8,950.00 = -19,732.50.
    emit CGlobalVar::GetInstance()->Signal_SxaoPositionAmount(139962.5, 0, 0, 7322.65, -10782.5);
    EXPECT_EQ(TextBeside(panel.get(), "衍生品合约盈亏："), QStringLiteral("-19,732.50"));
    // The same sum checks the net assets: 1,046,810.16 cash + 139,962.50 positions - 19,732.50 =
    // 1,167,040.16.
    EXPECT_EQ(TextBeside(panel.get(), "净资产："), QStringLiteral("1,167,040.16"));
}

TEST_F(FastAccountInfoTest, ANarrowPanelScrollsAndEveryTradeInfoSignalAsksAgain)
{
    Open(0, "C", "/portfolio", kStandardReply);
    panel->resize(300, 330);
    auto* scroll = panel->findChild<QScrollArea*>();
    // The content stops shrinking at its minimum width while the panel goes on to 300, and the
    // difference is what the scroll bar covers. Layout work is done in the event loop, so the
    // width is polled.
    ASSERT_TRUE(QTest::qWaitFor([&] { return scroll->widget()->width() >= CFastAccountInfo::kMinContentWidth; }, 2000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return scroll->horizontalScrollBar()->isVisible(); }, 2000));
    // A wide panel fills its area without a scroll bar.
    panel->resize(900, 330);
    ASSERT_TRUE(QTest::qWaitFor([&] { return scroll->widget()->width() == scroll->viewport()->width(); }, 2000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !scroll->horizontalScrollBar()->isVisible(); }, 2000));

    // Starts at 2 because Open has already caused the first request; each signal must add one
    // more.
    for (int round = 2; round <= 3; ++round) {
        emit CGlobalSignal::GetInstance()->Signal_ReqTradeInfo();
        ASSERT_TRUE(TradeBackEnd::Get().WaitFor("/portfolio", round));
    }
    EXPECT_EQ(TradeBackEnd::Get().LastForm("/portfolio").value("tradeToken"), QStringLiteral("trade-tok"));
}

} // namespace
