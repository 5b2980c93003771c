/*
 * Checks what the account panels show for each kind of account, from served replies to label
 * texts, colours and dialogs. A test logs in, creates the observer and then the panel, emits the
 * position totals through CGlobalVar, serves a portfolio reply and waits for the refresh signal
 * before it reads the labels. Figures on a panel thus come from two sources, the position totals
 * and the reply, and several rows combine both. Observer and panel order matters for the automatic
 * risk tip. The back end, configuration and global signals are singletons shared by the tests.
 */
#include "AccountTables.h"
#include "AccountValueFormat.h"
#include "AccountWorld.h"
#include "CAccountBaseWnd.h"
#include "CAccountDetailWnd.h"
#include "CAccountIocMgr.h"
#include "CAccountObserver.h"
#include "CGlobalSignal.h"
#include "CGlobalVar.h"
#include "CIBAccountObserver.h"
#include "CIBDetailWnd.h"
#include "CSTAccountObserver.h"
#include "CSTDetailWnd.h"
#include "CSafeGradeTipDialog.h"
#include "CommaDecimalLocale.h"
#include "DelayRequest.h"
#include "KestConfig.h"
#include "ModalAnswerer.h"
#include "TradeDefinitions.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using WidgetAccount::RefreshCounter;
using WidgetTest::ModalAnswerer;

// A panel's rows as they stand: caption and value of each row not hidden, in display order.
QList<QPair<QString, QString>> ShownRows(const QWidget* panel)
{
    // Names and values are paired by index, which relies on the panel creating both labels of a
    // row in the same order.
    const QList<QLabel*> names = panel->findChildren<QLabel*>(QStringLiteral("name"));
    const QList<QLabel*> values = panel->findChildren<QLabel*>(QStringLiteral("value"));
    QList<QPair<QString, QString>> rows;
    for (int i = 0; i < names.size() && i < values.size(); ++i) {
        // The test panels are not shown, so isVisible() would be false for every label; isHidden()
        // reports only what was hidden explicitly. A row with a hidden value label still counts,
        // with an empty text, as the IB risk row does.
        if (!names[i]->isHidden())
            rows << qMakePair(names[i]->text(), values[i]->isHidden() ? QString() : values[i]->text());
    }
    return rows;
}

QString Sheet(int role)
{
    // The colour is looked up at call time, so the same role gives another sheet after the colour
    // mode changes. In these tests a gain of 0.01 has role 1, a loss of 0.01 role 2 and zero role
    // 0.
    return QStringLiteral("QLabel{color:%1;}").arg(KestConfig::getInstance()->getColor(static_cast<ColorType>(role)).name());
}

class AccountDetailPanelsTest : public ::testing::Test
{
protected:
    // Sets the pause on a singleton, so the value outlasts the test.
    void SetUp() override { DelayRequest::getInstance()->setPause(std::chrono::milliseconds(50)); }

    bool Refresh(const QByteArray& path, const RefreshCounter& counter)
    {
        // For the IB and ST panels, which wait for the account signal; the standard and global
        // tests wait for Signal_Trade_Detail_Refresh instead.
        return WidgetAccount::RefreshAndWait(backEnd, path, &CTradeStep::Signal_Account_Info_Refresh, counter);
    }

    WidgetTrade::TradeBackEnd& backEnd = WidgetTrade::TradeBackEnd::Get();
    // In force for the whole test, while the expected texts keep the dot before the decimals and
    // the comma between thousands.
    KestTest::CommaDecimalLocale locale;
};

using Rows = QList<QPair<QString, QString>>;

// Standard and global accounts, cash and margin: rows, captions, the financing signal and
// the currency toggle.
TEST_F(AccountDetailPanelsTest, StandardAndGlobalAccounts)
{
    // Net assets are 证券市值 + 可用现金 + 冻结资金: 1,234,567.25 + 780.50 - 2.00 = 1,235,345.75. In US
    // dollars each figure is divided by 7.8 and rounded first, and the sum uses the rounded
    // figures: 158,277.85 + 100.06 - 0.26 = 158,377.65, where dividing the Hong Kong total would
    // give 158,377.66. Margin buying power works likewise: 100.06 + 64.10 = 164.16, not 164.17.
    const struct
    {
        // 0 is the standard account and 1 the global one, which has the additional row 持仓盈亏.
        int kind;
        // "C" is a cash account and "M" a margin account; only the latter shows 股票抵押额 and 欠款.
        const char* type;
        Rows hkd;
        Rows usd;
    } cases[] = {
        {0, "C",
         {{"净资产(港元)：", "1,235,345.75"}, {"证券市值：", "1,234,567.25"}, {"购 买 力：", "7,800.00"},
          {"可用现金：", "780.50"}, {"冻结资金：", "-2.00"}},
         {{"净资产(美元)：", "158,377.65"}, {"证券市值：", "158,277.85"}, {"购 买 力：", "1,000.00"},
          {"可用现金：", "100.06"}, {"冻结资金：", "-0.26"}}},
        // A margin account's 购买力 is 可用现金 + 股票抵押额 as shown, whatever the reply's was.
        {0, "M",
         {{"净资产(港元)：", "1,235,345.75"}, {"证券市值：", "1,234,567.25"}, {"购 买 力：", "1,280.50"},
          {"可用现金：", "780.50"}, {"冻结资金：", "-2.00"}, {"股票抵押额：", "500.00"}, {"欠　　款：", "100.00"}},
         {{"净资产(美元)：", "158,377.65"}, {"证券市值：", "158,277.85"}, {"购 买 力：", "164.16"},
          {"可用现金：", "100.06"}, {"冻结资金：", "-0.26"}, {"股票抵押额：", "64.10"}, {"欠　　款：", "12.82"}}},
        {1, "M",
         {{"净资产(港元)：", "1,235,345.75"}, {"证券市值：", "1,234,567.25"}, {"持仓盈亏：", "-12.50"},
          {"购 买 力：", "1,280.50"}, {"可用现金：", "780.50"}, {"冻结资金：", "-2.00"}, {"股票抵押额：", "500.00"},
          {"欠　　款：", "100.00"}},
         {{"净资产(美元)：", "158,377.65"}, {"证券市值：", "158,277.85"}, {"持仓盈亏：", "-1.60"},
          {"购 买 力：", "164.16"}, {"可用现金：", "100.06"}, {"冻结资金：", "-0.26"}, {"股票抵押额：", "64.10"},
          {"欠　　款：", "12.82"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + c.type);
        // Login comes first because the observer, counter and panel that follow are made for the
        // account of this kind.
        WidgetAccount::LogIn(backEnd, c.kind, c.type);
        CAccountObserver observer;
        RefreshCounter counter(c.kind);
        CAccountDetailWnd panel;
        QSignalSpy financing(&panel, &CAccountDetailWnd::SigShowFinancing);
        // Before any reply: the captions, the margin rows hidden, no values.
        EXPECT_EQ(ShownRows(&panel).size(), GetMapValue(DetailFieldsByBroker, c.kind).size() - 2);
        // The caption names no currency until a reply has been shown; afterwards it reads 净资产(港元)
        // or 净资产(美元).
        EXPECT_EQ(ShownRows(&panel).front(), qMakePair(QStringLiteral("净资产："), QString()));

        // The arguments supply the market value, the 股票抵押额 and, last, the 持仓盈亏. The third is the
        // short market value, which only the IB panel has a row for.
        emit CGlobalVar::GetInstance()->Signal_PositionAmount(1234567.25, 500, 0, -12.5);
        backEnd.ServeJson("/portfolio", {{"avail_pp", "7800"}, {"total_avail_cash", "780.5"}, {"used_pp", "-2"},
                                         {"used_margin_value", "100"}, {"rate", "7.8"}});
        ASSERT_TRUE(WidgetAccount::RefreshAndWait(backEnd, "/portfolio", &CTradeStep::Signal_Trade_Detail_Refresh,
                                                  counter));
        // For "M" the reply's avail_pp of 7800 must not appear: the row shows 780.50 + 500.00 =
        // 1,280.50.
        EXPECT_EQ(ShownRows(&panel), c.hkd);
        ASSERT_FALSE(financing.isEmpty());
        // The argument is true for a cash account and false for a margin account. The last
        // emission is read, since the signal may come more than once.
        EXPECT_EQ(financing.last().at(0).toBool(), QByteArray(c.type) == "C");

        auto* toggle = panel.findChild<QPushButton*>(QStringLiteral("switchBtn"));
        ASSERT_NE(toggle, nullptr);
        toggle->click();
        EXPECT_EQ(panel.Currency(), "US");
        EXPECT_EQ(ShownRows(&panel), c.usd);
        toggle->click();
        EXPECT_EQ(panel.Currency(), "HK");
        // Switching back must start from the original figures, not the rounded dollar ones: 100.06
        // x 7.8 would show 780.47 instead of 780.50.
        EXPECT_EQ(ShownRows(&panel), c.hkd);
    }
}

// A type other than cash or margin changes neither the rows nor the financing area.
TEST_F(AccountDetailPanelsTest, UnknownAccountTypeLeavesRowsAndFinancing)
{
    // "X" is neither "C" nor "M", so the panel has no rule for its margin rows and leaves them
    // hidden, as they are from construction.
    WidgetAccount::LogIn(backEnd, 0, "X");
    CAccountObserver observer;
    RefreshCounter counter(0);
    CAccountDetailWnd panel;
    QSignalSpy financing(&panel, &CAccountDetailWnd::SigShowFinancing);
    backEnd.ServeJson("/portfolio", {{"avail_pp", "abc"}, {"rate", "1"}});
    ASSERT_TRUE(WidgetAccount::RefreshAndWait(backEnd, "/portfolio", &CTradeStep::Signal_Trade_Detail_Refresh, counter));
    EXPECT_TRUE(financing.isEmpty());
    const Rows rows = ShownRows(&panel);
    // The standard account's seven rows less the two margin rows. It is an ASSERT because the next
    // check indexes into the list.
    ASSERT_EQ(rows.size(), 5);
    // A figure that is no number shows as zero.
    EXPECT_EQ(rows[2], qMakePair(QStringLiteral("购 买 力："), QStringLiteral("0.00")));
}

// Without an observer, or before its payload, a panel keeps what it shows.
TEST_F(AccountDetailPanelsTest, NoObserverLeavesPanelsAsTheyAre)
{
    for (int kind = 0; kind <= 3; ++kind) {
        WidgetAccount::LogIn(backEnd, kind);
        // The caller owns the resolved panel, so the unique_ptr deletes it before the next kind
        // logs in.
        std::unique_ptr<CBaseDetailWnd> panel(CAccountIocMgr::GetInstance()->ResolveDetailWnd(kind, AccountIoc_DetailWnd));
        ASSERT_NE(panel, nullptr) << kind;
        const Rows before = ShownRows(panel.get());
        // No observer exists in this test, so the refresh has no data to draw on and must neither
        // fail nor blank the rows.
        panel->RefreshUI();
        EXPECT_EQ(ShownRows(panel.get()), before) << kind;
    }
}

TEST_F(AccountDetailPanelsTest, IBAccountRowsArrearsAndRiskTip)
{
    WidgetAccount::LogIn(backEnd, 2, "M");
    // Gives the code USD its name 美元, which the net assets caption shows for the reply's base_ccy.
    WidgetAccount::LoadTradeSettings(backEnd, {QJsonObject{{"code", "USD"}, {"value", "美元"}}});
    // Created before the panel, because a panel that finds no observer when it is built gives no
    // automatic tip.
    CIBAccountObserver observer;
    RefreshCounter counter(2);
    // Has to exist before the tip can open, since it answers the modal dialogs and records them in
    // seen.
    ModalAnswerer answerer;
    CIBDetailWnd panel;
    QSignalSpy menus(CGlobalSignal::GetInstance(), &CGlobalSignal::Signal_ChangeTradeMenu);
    auto* safeBtn = panel.findChild<QPushButton*>(QStringLiteral("AccountSafeBtn"));
    auto* arrearBtn = panel.findChild<QPushButton*>(QStringLiteral("arrearBtn"));
    ASSERT_TRUE(safeBtn && arrearBtn);

    emit CGlobalVar::GetInstance()->Signal_PositionAmount(5000, 0, -1000, 0.01);
    // Grade 1: safe, but at risk overnight.
    backEnd.ServeJson("/portfolioIB", {{"safe_grade", "0"}, {"night_wind", "-0.01"}, {"arrears", "1"},
                                       {"total_avail_cash", "2500.5"}, {"avail_pp", "10000"}, {"accrued_cash", "0"},
                                       {"base_ccy", "USD"}});
    ASSERT_TRUE(Refresh("/portfolioIB", counter));
    // Net assets are cash plus both market values: 2,500.50 + 5,000.00 - 1,000.00 = 6,500.50. The
    // first row has no value text because its state is shown on AccountSafeBtn.
    const Rows expected = {{"平仓风险：", QString()},
                           {"净资产(美元)：", "6,500.50"},
                           {"证券市值(多头)：", "5,000.00"},
                           {"证券市值(空头)：", "-1,000.00"},
                           {"现　　金：", "2,500.50"},
                           {"购 买 力：", "10,000.00"},
                           {"持仓盈亏：", "0.01"},
                           {"是否有欠款：", "有"}};
    EXPECT_EQ(ShownRows(&panel), expected);
    // The panel's grade is not the reply's safe_grade. A "0" with a negative night_wind becomes 1,
    // a "0" with a positive one stays 0, and a "2" becomes 3.
    EXPECT_EQ(panel.SafeGrade(), 1);
    EXPECT_EQ(safeBtn->text(), "安全(隔夜有风险)");
    EXPECT_EQ(safeBtn->toolTip(), IBSafeGradeTips.at(1));
    EXPECT_EQ(safeBtn->property("_safe_grade").toString(), "1");
    EXPECT_FALSE(arrearBtn->isHidden());
    // The first reply opened the tip once.
    ASSERT_TRUE(answerer.WaitAnswered(1));
    // Waiting shows that at least one tip came; the exact size shows that there was no second one.
    ASSERT_EQ(answerer.seen.size(), 1);
    EXPECT_EQ(answerer.seen[0].className, "CSafeGradeTipDialog");
    EXPECT_TRUE(answerer.seen[0].labels.contains("安全(隔夜有风险)"));

    // Later replies open nothing; the button opens the tip each time.
    backEnd.ServeJson("/portfolioIB", {{"safe_grade", "2"}, {"arrears", "0"}});
    // This reply carries a worse grade than the first, so it shows that even a change of grade
    // does not reopen the tip.
    ASSERT_TRUE(Refresh("/portfolioIB", counter));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(answerer.seen.size(), 1);
    EXPECT_EQ(safeBtn->text(), "极高风险");
    EXPECT_EQ(ShownRows(&panel).last(), qMakePair(QStringLiteral("是否有欠款："), QStringLiteral("无")));
    EXPECT_TRUE(arrearBtn->isHidden());
    safeBtn->click();
    // The count runs on from the automatic tip, so the first click makes it 2 and the second 3.
    ASSERT_TRUE(answerer.WaitAnswered(2));
    safeBtn->click();
    ASSERT_TRUE(answerer.WaitAnswered(3));
    ASSERT_EQ(answerer.seen.size(), 3);
    EXPECT_TRUE(answerer.seen[2].labels.contains("极高风险"));

    // The button is hidden by now, as the arrears are "0", but click() needs only an enabled
    // button, so the signal is still sent.
    arrearBtn->click();
    ASSERT_EQ(menus.size(), 1);
    EXPECT_EQ(menus[0].at(0).value<ESubMenu>(), SubMenu_AccountInfo);
}

// A first reply at grade 0 opens nothing; the button still does.
TEST_F(AccountDetailPanelsTest, IBGradeZeroOpensNoTip)
{
    WidgetAccount::LogIn(backEnd, 2, "M");
    CIBAccountObserver observer;
    RefreshCounter counter(2);
    ModalAnswerer answerer;
    CIBDetailWnd panel;
    // The positive night_wind keeps the grade at 0; with -0.01 the same safe_grade would give
    // grade 1 and open the tip.
    backEnd.ServeJson("/portfolioIB", {{"safe_grade", "0"}, {"night_wind", "3"}});
    ASSERT_TRUE(Refresh("/portfolioIB", counter));
    EXPECT_EQ(panel.findChild<QPushButton*>(QStringLiteral("AccountSafeBtn"))->text(), "安全");
    // Together with the empty record below, this shows that no tip is open and that none was
    // answered in the meantime.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(answerer.seen.isEmpty());
    panel.findChild<QPushButton*>(QStringLiteral("AccountSafeBtn"))->click();
    ASSERT_TRUE(answerer.WaitAnswered(1));
    ASSERT_EQ(answerer.seen.size(), 1);
    EXPECT_TRUE(answerer.seen[0].labels.contains("安全"));
}

// A panel built before its observer never gets the automatic tip.
TEST_F(AccountDetailPanelsTest, PanelWithoutObserverAtBirthGetsNoAutomaticTip)
{
    WidgetAccount::LogIn(backEnd, 2, "M");
    ModalAnswerer answerer;
    // Built before the observer on purpose: this order alone is what suppresses the tip, since a
    // grade of 3 would otherwise call for one.
    CIBDetailWnd panel;
    CIBAccountObserver observer;
    RefreshCounter counter(2);
    backEnd.ServeJson("/portfolioIB", {{"safe_grade", "2"}});
    ASSERT_TRUE(Refresh("/portfolioIB", counter));
    // The panel does follow the late observer's data; only the automatic tip is missing.
    EXPECT_EQ(panel.SafeGrade(), 3);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(answerer.seen.isEmpty());
}

TEST_F(AccountDetailPanelsTest, STAccountRows)
{
    WidgetAccount::LogIn(backEnd, 3, "M");
    CSTAccountObserver observer;
    RefreshCounter counter(3);
    CSTDetailWnd panel;
    // The last two arguments are the profit on the stock positions and on the derivatives. 持仓盈亏
    // shows their sum, 150 - 50.50 = 99.50, and 衍生品合约盈亏 shows the second alone.
    emit CGlobalVar::GetInstance()->Signal_SxaoPositionAmount(20000, 300, -100, 150, -50.5);
    backEnd.ServeJson("/portfolioST", {{"total_asset_cash", "24900.00"}, {"unrealized_margin_pl", "-75.25"},
                                       {"total_avail_cash", "5000"}, {"total_avail_margin", "4000"},
                                       {"total_mkt_value", "20000.00"}, {"unrealized_margin_open_pl", "-100.00"},
                                       {"used_margin_value", "1500"}, {"margin_available_for_trading", "2500"},
                                       {"base_ccy_name", "港元"}, {"margin_pct", "10"}, {"first_threshold", "50"},
                                       {"second_threshold", "80"}});
    ASSERT_TRUE(Refresh("/portfolioST", counter));
    // With the positions' totals in, the net assets add up the figures shown beside them, and
    // the margins move with them from the reply's (which the prices have since moved by 49.50).
    const Rows expected = {{"净资产(港元)：", "24,949.50"},    {"股票市值：", "20,000.00"},
                           {"持仓盈亏：", "99.50"},            {"衍生品合约盈亏：", "-50.50"},
                           {"可用现金：", "5,000.00"},         {"可用保证金：", "4,049.50"},
                           {"已用维持保证金：", "1,500.00"},   {"可用维持保证金：", "2,549.50"}};
    EXPECT_EQ(ShownRows(&panel), expected);
}

// Profit and loss colours by sign, in both colour modes; only where the rows say coloured.
TEST_F(AccountDetailPanelsTest, SignColours)
{
    KestConfig* config = KestConfig::getInstance();
    config->Init();
    // The configuration is shared by the process, so the mode found here is put back at the end of
    // the test.
    const QString mode = config->getColorMode();
    const struct
    {
        const char* text;
        int role;
    } cases[] = {{"0.0000005", 0}, {"-0.0000005", 0}, {"0.000001", 2}, {"0.01", 1}, {"-0.01", 2}, {"junk", 0}};
    for (const char* colourMode : {"red_up", "green_up"}) {
        config->setColorMode(QString::fromLatin1(colourMode));
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(colourMode) + " " + c.text);
            QLabel label;
            // The last argument asks for colouring by sign; the sheet must match the role's colour
            // in the mode just set.
            SetAccountAmount(&label, QString::fromLatin1(c.text), true);
            EXPECT_EQ(label.styleSheet(), Sheet(c.role));
        }
    }
    // If both roles had the same colour, the comparisons above could not tell a gain from a loss.
    EXPECT_NE(Sheet(1), Sheet(2));

    // On the panels: a profit recoloured when the colour mode changes; other rows uncoloured.
    WidgetAccount::LogIn(backEnd, 2, "M");
    CIBAccountObserver ib;
    CIBDetailWnd ibPanel;
    // No reply is served in this test; the position totals alone fill and colour the row.
    emit CGlobalVar::GetInstance()->Signal_PositionAmount(100, 0, 0, 25);
    // Index 6 is 持仓盈亏 and index 2 the long market value, counted in display order, so a row added
    // above them shifts both.
    const QList<QLabel*> ibValues = ibPanel.findChildren<QLabel*>(QStringLiteral("value"));
    config->setColorMode(QStringLiteral("red_up"));
    // Setting the mode changes the configuration; this signal tells the open panels to style their
    // labels again.
    emit CGlobalVar::GetInstance()->changeColorMode();
    EXPECT_EQ(ibValues[6]->styleSheet(), Sheet(1));
    const QString redUp = ibValues[6]->styleSheet();
    config->setColorMode(QStringLiteral("green_up"));
    emit CGlobalVar::GetInstance()->changeColorMode();
    EXPECT_EQ(ibValues[6]->styleSheet(), Sheet(1));
    // Sheet(1) follows the mode, so the equality above needs this check to show that the label's
    // own colour really changed.
    EXPECT_NE(ibValues[6]->styleSheet(), redUp);
    EXPECT_TRUE(ibValues[2]->styleSheet().isEmpty());

    WidgetAccount::LogIn(backEnd, 3, "M");
    CSTAccountObserver st;
    CSTDetailWnd stPanel;
    emit CGlobalVar::GetInstance()->Signal_SxaoPositionAmount(0, 0, 0, -10, 2);
    const QList<QLabel*> stValues = stPanel.findChildren<QLabel*>(QStringLiteral("value"));
    // Index 2 is 持仓盈亏, here -10 + 2 = -8 and so in the loss colour. Index 3, the derivatives' row,
    // is not a coloured one and stays plain although it is 2.
    EXPECT_EQ(stValues[2]->styleSheet(), Sheet(2));
    EXPECT_TRUE(stValues[3]->styleSheet().isEmpty());
    config->setColorMode(mode);
}

// The summary strip: the login's broker name, account type and trade account, as of its
// last refresh.
TEST_F(AccountDetailPanelsTest, SummaryStrip)
{
    const struct
    {
        const char* type;
        const char* typeName;
    } cases[] = {{"C", "现金账户"}, {"M", "保证金账户"}, {"", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        WidgetAccount::LogIn(backEnd, 1, c.type, QStringLiteral("Kest环球"));
        // A new strip for each case, so a text left from the previous login cannot satisfy the
        // checks.
        CAccountBaseWnd strip;
        const QList<QLabel*> names = strip.findChildren<QLabel*>(QStringLiteral("name"));
        ASSERT_EQ(names.size(), 3);
        EXPECT_EQ(names[0]->text(), "交易账户：");
        EXPECT_EQ(names[2]->text(), "交易账号：");
        // The strip is filled by this call, not by the login, so a later login shows only after
        // another refresh.
        strip.RefreshUI();
        const QList<QLabel*> values = strip.findChildren<QLabel*>(QStringLiteral("value"));
        EXPECT_EQ(values[0]->text(), "Kest环球");
        EXPECT_EQ(values[1]->text(), QString::fromUtf8(c.typeName));
        EXPECT_EQ(values[2]->text(), "T-100");
    }
    // An unknown type keeps the one shown before.
    WidgetAccount::LogIn(backEnd, 0, "M");
    CAccountBaseWnd strip;
    strip.RefreshUI();
    WidgetAccount::LogIn(backEnd, 0, "Z");
    // The same strip goes through both logins, because the text to be kept lives in its label: "M"
    // sets 保证金账户 and "Z" leaves it there.
    strip.RefreshUI();
    EXPECT_EQ(strip.findChildren<QLabel*>(QStringLiteral("value"))[1]->text(), "保证金账户");
}

} // namespace
