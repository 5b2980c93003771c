/*
 * Drives the account risk views against a loopback trading back end and checks the grade, texts,
 * tips and popups they show. Each test logs in with one account kind, creates that kind's observer
 * and the views, serves a JSON reply, then asks for a refresh through the trade step's signal; the
 * reply travels through the observer to the registered panels. A RefreshCounter registered for the
 * same kind tells when the figures have arrived, and a ModalAnswerer deals with popups and records
 * them in "seen". Log-in state, back end, URL configuration and signal hubs are process-wide, so a
 * test logs in before it builds its widgets.
 */
#include "AccountPayloads.h"
#include "AccountTables.h"
#include "AccountWorld.h"
#include "CGlobalSignal.h"
#include "CGlobalVar.h"
#include "CIBAccountObserver.h"
#include "CIBSafeGradeInfoWnd.h"
#include "CSMSafeGradeInfoWnd.h"
#include "CSTAccountObserver.h"
#include "CSTSafeGradeWnd.h"
#include "CSafeGradeTipDialog.h"
#include "CSafeGradeTipWnd.h"
#include "CUrlCfg.h"
#include "CommaDecimalLocale.h"
#include "DelayRequest.h"
#include "ModalAnswerer.h"
#include "TradeDefinitions.h"
#include "UrlOpenProbe.h"

#include <QDesktopServices>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using WidgetAccount::RefreshCounter;
using WidgetTest::ModalAnswerer;

// Shared setting of the risk tests: one back end for the whole process, reached by reference, and
// a locale object that lives as long as each test. The figures expected below with a decimal
// point, such as "1,234.50%", are therefore checked while that locale is in force.
class AccountRiskPanelsTest : public ::testing::Test
{
protected:
    // The pause belongs to a singleton and is set again before each test, so no test depends on a
    // value that an earlier one left.
    void SetUp() override { DelayRequest::getInstance()->setPause(std::chrono::milliseconds(50)); }

    // Returns true only when one more request has reached the path and the counter has risen after
    // it. The counter must be registered for the kind whose observer asks at that path, or the
    // wait runs out and the result is false.
    bool Refresh(const QByteArray& path, const RefreshCounter& counter)
    {
        return WidgetAccount::RefreshAndWait(backEnd, path, &CTradeStep::Signal_Account_Info_Refresh, counter);
    }

    // An ST reply at that margin usage, between the thresholds 50 and 80.
    void ServeUsage(const char* usage)
    {
        // With these thresholds a usage of 37.5 is shown as "安全", 60 as "高风险" and 95 as "极高风险". No
        // test serves exactly 50 or 80, so the side on which a threshold itself falls is not
        // pinned down here.
        backEnd.ServeJson("/portfolioST",
                          {{"margin_pct", usage}, {"first_threshold", "50"}, {"second_threshold", "80"}});
    }

    WidgetTrade::TradeBackEnd& backEnd = WidgetTrade::TradeBackEnd::Get();
    KestTest::CommaDecimalLocale locale;
};

// The ST risk strip: grade, tooltip and margin usage; the tip by itself once after the
// first reply when at risk, and on every click.
TEST_F(AccountRiskPanelsTest, STRiskStrip)
{
    WidgetAccount::LogIn(backEnd, 3, "M");
    CSTAccountObserver observer;
    RefreshCounter counter(3);
    ModalAnswerer answerer;
    CSTSafeGradeWnd strip;
    auto* safeBtn = strip.findChild<QPushButton*>(QStringLiteral("AccountSafeBtn"));
    auto* value = strip.findChild<QLabel*>(QStringLiteral("value"));
    // findChild gives null for an object name that does not exist, so a renamed child ends the
    // test here and not in a null access further down.
    ASSERT_TRUE(safeBtn && value);
    QStringList captions;
    for (QLabel* name : strip.findChildren<QLabel*>(QStringLiteral("name")))
        captions << name->text();
    EXPECT_EQ(captions, (QStringList{"平仓风险：", "风控值："}));

    // 1234.5 lies above the second threshold of 80, hence grade 3; the label groups the thousands
    // and pads to two decimals, giving "1,234.50%".
    ServeUsage("1234.5");
    ASSERT_TRUE(Refresh("/portfolioST", counter));
    EXPECT_EQ(strip.SafeGrade(), 3);
    EXPECT_EQ(safeBtn->text(), "极高风险");
    EXPECT_EQ(safeBtn->property("_safe_grade").toString(), "3");
    EXPECT_EQ(safeBtn->toolTip(), STSafeGradeTips.at(3));
    EXPECT_EQ(value->text(), "1,234.50%");
    // The popup is not opened by any click here: the first reply at risk brings it. The size check
    // after the wait makes sure that it came once.
    ASSERT_TRUE(answerer.WaitAnswered(1));
    ASSERT_EQ(answerer.seen.size(), 1);
    EXPECT_EQ(answerer.seen[0].className, "CSafeGradeTipDialog");

    // 60 is still at risk, between 50 and 80, so a second popup would be due if the strip opened
    // one for each reply and not just for the first.
    ServeUsage("60");
    ASSERT_TRUE(Refresh("/portfolioST", counter));
    EXPECT_EQ(safeBtn->text(), "高风险");
    EXPECT_EQ(value->text(), "60.00%");
    // A tip would be open by now: popups are shown at once.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(answerer.seen.size(), 1);
    // The answered count runs on from the popup of the first reply, so the two clicks bring it to
    // 2 and then 3.
    safeBtn->click();
    ASSERT_TRUE(answerer.WaitAnswered(2));
    safeBtn->click();
    ASSERT_TRUE(answerer.WaitAnswered(3));
    ASSERT_EQ(answerer.seen.size(), 3);
    // The labels form a string list, so contains() asks for one whole label: the "极高风险" of the
    // first reply would not match. The popup thus shows the grade at the time of the click.
    EXPECT_TRUE(answerer.seen[2].labels.contains("高风险"));
}

TEST_F(AccountRiskPanelsTest, STRiskStripAtGradeZeroOpensNothing)
{
    WidgetAccount::LogIn(backEnd, 3, "M");
    CSTAccountObserver observer;
    RefreshCounter counter(3);
    ModalAnswerer answerer;
    CSTSafeGradeWnd strip;
    // 37.5 is below the first threshold of 50, so this first reply is at grade 0 and the strip has
    // no reason to open its tip.
    ServeUsage("37.5");
    ASSERT_TRUE(Refresh("/portfolioST", counter));
    auto* safeBtn = strip.findChild<QPushButton*>(QStringLiteral("AccountSafeBtn"));
    EXPECT_EQ(safeBtn->text(), "安全");
    EXPECT_EQ(safeBtn->toolTip(), FormatTipParagraph(QStringLiteral("您的账户暂无平仓风险。"), 20));
    EXPECT_EQ(strip.findChild<QLabel*>(QStringLiteral("value"))->text(), "37.50%");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(answerer.seen.isEmpty());
}

// Once the observer it met is gone, the strip shows the figures of the kind's current one,
// as the column beside it does; the tip by itself stays with the observer it met.
TEST_F(AccountRiskPanelsTest, STRiskStripOutlivesItsObserver)
{
    WidgetAccount::LogIn(backEnd, 3, "M");
    // Held by pointer so that the test can destroy the observer while the strip lives on.
    auto observer = std::make_unique<CSTAccountObserver>();
    RefreshCounter counter(3);
    ModalAnswerer answerer;
    CSTSafeGradeWnd strip;
    // 10 is grade 0, so the first observer's reply opens no tip and cannot be what keeps the later
    // one from appearing.
    ServeUsage("10");
    ASSERT_TRUE(Refresh("/portfolioST", counter));
    // The old observer goes before the new one exists, so for a moment the kind has none. The
    // counter is registered with the observer center by kind, which is why it also counts the
    // refresh of the later observer.
    observer.reset();
    CSTAccountObserver later;
    // 95 would be grade 3 and the first reply at risk, yet only the strip's texts may change: an
    // observer that the strip did not meet when it was built opens no tip.
    ServeUsage("95");
    ASSERT_TRUE(Refresh("/portfolioST", counter));
    EXPECT_EQ(strip.findChild<QPushButton*>(QStringLiteral("AccountSafeBtn"))->text(), "极高风险");
    EXPECT_EQ(strip.findChild<QLabel*>(QStringLiteral("value"))->text(), "95.00%");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(answerer.seen.isEmpty());
}

// The trade page's column and the account-information page show one risk value while prices
// move, though the column's strip was built with an observer that a later one (the fast-trade
// window's) replaced, and each asked at another moment.
TEST_F(AccountRiskPanelsTest, STColumnAndAccountInformationShowOneRiskValue)
{
    WidgetAccount::LogIn(backEnd, 3, "M");
    // The order of construction is the point of the test: the strip is built while "first" is the
    // kind's observer, the page after "later" has taken over, and both observers stay alive.
    CSTAccountObserver first;
    ModalAnswerer answerer;
    CSTSafeGradeWnd strip;
    CSTAccountObserver later;
    CSMSafeGradeInfoWnd information;
    auto* column = strip.findChild<QLabel*>(QStringLiteral("value"));
    auto* page = information.findChild<QLabel*>(QStringLiteral("windValue"));
    ASSERT_TRUE(column && page);
    // The same market value and unrealized profit as in the replies below, so the live amounts do
    // not move the risk value at first.
    emit CGlobalVar::GetInstance()->Signal_SxaoPositionAmount(300000, 0, 0, 0, 100000);
    // Each observer's reply of its own moment: the used maintenance margin moved between them.
    const auto ask = [&](CSTAccountObserver& observer, const char* used, const char* available, const char* usage) {
        // The pointer is taken before the request and read after it, so the wait relies on the
        // observer filling the same payload object in place.
        const STAccountInfo* info = observer.PayloadAs<STAccountInfo>();
        backEnd.ServeJson("/portfolioST", {{"total_asset_cash", "1000000.00"}, {"total_avail_cash", "600000.00"},
                                           {"total_mkt_value", "300000.00"}, {"unrealized_margin_open_pl", "100000.00"},
                                           {"used_margin_value", used}, {"margin_available_for_trading", available},
                                           {"margin_pct", usage}, {"first_threshold", "50"}, {"second_threshold", "80"}});
        // Asks this one observer directly, not through the shared refresh signal, so that each
        // observer gets the reply meant for it.
        observer.RequestData();
        return QTest::qWaitFor([&] { return info->marginUsage == usage; }, 10000);
    };
    // Used and available margin add up to 1,000,000 in both replies, so 379,800 is 37.98% and
    // 381,800 is 38.18%. The column must show the second figure although its strip was built with
    // the first observer.
    ASSERT_TRUE(ask(first, "379800.00", "620200.00", "37.98"));
    ASSERT_TRUE(ask(later, "381800.00", "618200.00", "38.18"));
    EXPECT_EQ(column->text(), "38.18%");
    EXPECT_EQ(page->text(), "38.18%");

    // Market value and unrealized profit each drop by 10,000, which takes the base from 1,000,000
    // to 980,000. 381,800 / 980,000 is 0.38959, shown as 38.96%; with the first observer's 379,800
    // it would be 38.76%, so the figure also tells whose margin was used.
    emit CGlobalVar::GetInstance()->Signal_SxaoPositionAmount(290000, 0, 0, 0, 90000);
    EXPECT_EQ(page->text(), "38.96%") << "381,800 of 980,000, rounded to the hundredth";
    EXPECT_EQ(column->text(), page->text());
}

// The IB risk panel of the account-information page, for any current account kind.
TEST_F(AccountRiskPanelsTest, IBRiskPanel)
{
    WidgetAccount::LogIn(backEnd, 2, "M");
    // Gives the code HKD its name, which the advice text needs to turn the amount 3000 into
    // "3000港元".
    WidgetAccount::LoadTradeSettings(backEnd, {QJsonObject{{"code", "HKD"}, {"value", "港元"}}});
    CIBAccountObserver observer;
    RefreshCounter counter(2);
    CIBSafeGradeInfoWnd panel;
    const Ui::CIBSafeGradeInfoWnd& ui = panel.ui;
    // The shown grade combines two fields of the reply. A safe_grade of 1 is shown as grade 2; a
    // safe_grade of 0 becomes grade 1 when night_wind is negative and stays 0 otherwise. The
    // second row separates two rules: -0.0000005 is still negative enough for grade 1, but the
    // night figure itself is not marked as at risk.
    const struct
    {
        const char* safeGrade;
        const char* nightWind;
        const char* grade;
        int nightAtRisk;
        bool tips;
    } cases[] = {
        {"0", "-0.01", "1", 1, true},
        {"0", "-0.0000005", "1", 0, true},
        {"0", "12", "0", 0, false},
        {"1", "5", "2", 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.safeGrade) + " " + c.nightWind);
        backEnd.ServeJson("/portfolioIB", {{"safe_grade", c.safeGrade}, {"night_wind", c.nightWind},
                                           {"day_wind", "-1234.5"}, {"arrears_amount", "3000"},
                                           {"base_ccy", "HKD"}});
        ASSERT_TRUE(Refresh("/portfolioIB", counter));
        const int grade = QByteArray(c.grade).toInt();
        EXPECT_EQ(ui.safeBtn->text(), GetMapValue(SafeGradeNames, grade) + " ");
        EXPECT_EQ(ui.safeBtn->property("_safe_grade").toString(), c.grade);
        EXPECT_EQ(ui.valueLbe_2->text(), "-1,234.50");
        EXPECT_EQ(ui.valueLbe_2->property("_safe_grade").toString(), c.grade);
        EXPECT_EQ(ui.valueLbe_3->property("_is_night_wind").toInt(), c.nightAtRisk);
        // isHidden() tells whether the label itself was hidden. The test never shows the panel, so
        // isVisible() would be false for either state.
        EXPECT_EQ(!ui.tipLbe_1->isHidden(), c.tips);
        EXPECT_EQ(!ui.tipLbe_2->isHidden(), c.tips);
        EXPECT_EQ(ui.tipLbe_1->text(), GetMapValue(IBSafeGradeTips, grade));
    }
    // The panel still holds the last case, grade 2. The loop compared the tip with the same map
    // that the product code offers, so here the wording is written out.
    EXPECT_EQ(ui.tipLbe_1->text(), FormatTipParagraph(QStringLiteral("您的账户日内风控值过低，请注意持仓的股价波动，以防被强制平仓。"), 20));
    EXPECT_EQ(ui.tipLbe_2->text(), "若想降低被平仓风险，您可主动减仓或存入资金（建议入金金额大于3000港元）。");
    // The tip's paragraph markup is drawn, not shown; the advice carries server texts and is not read as markup.
    EXPECT_EQ(ui.tipLbe_1->textFormat(), Qt::RichText);
    EXPECT_EQ(ui.tipLbe_2->textFormat(), Qt::PlainText);
    EXPECT_EQ(ui.valueLbe_3->text(), "5.00");
}

// "explainBtn" hands the configured page to the system browser, web pages only.
TEST_F(AccountRiskPanelsTest, IBRiskExplanationOpensOnlyWebPages)
{
    WidgetAccount::LogIn(backEnd, 2);
    WidgetTest::UrlOpenProbe probe;
    // "file" is hooked as well, so that a local address handed on by mistake would turn up in the
    // probe and fail the comparison.
    for (const char* scheme : {"http", "https", "file"})
        QDesktopServices::setUrlHandler(QLatin1String(scheme), &probe, "open");
    CIBSafeGradeInfoWnd panel;
    const struct
    {
        const char* address;
        bool opened;
    } cases[] = {{"https://help.kest.example/risk?lang=zh", true}, {"file:///etc/passwd", false}, {"", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        // The probe collects addresses across clicks, so it is emptied for each case; a refused
        // address must leave it empty.
        probe.opened.clear();
        CUrlCfg::GetInstance()->LoadCfgFromData(
            QJsonDocument(QJsonObject{{"account_safe_grade", c.address}}).toJson());
        panel.ui.explainBtn->click();
        EXPECT_EQ(probe.opened, c.opened ? QList<QUrl>{QUrl(c.address)} : QList<QUrl>{});
    }
    // URL handlers and the URL configuration are process-wide, so both are put back for the tests
    // that follow.
    for (const char* scheme : {"http", "https", "file"})
        QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    CUrlCfg::GetInstance()->LoadCfgFromData("{}");
}

TEST_F(AccountRiskPanelsTest, STRiskPanel)
{
    WidgetAccount::LogIn(backEnd, 3, "M");
    CSTAccountObserver observer;
    RefreshCounter counter(3);
    ModalAnswerer answerer;
    CSMSafeGradeInfoWnd panel;
    auto* safeBtn = panel.findChild<QPushButton*>(QStringLiteral("safeBtn"));
    auto* usage = panel.findChild<QLabel*>(QStringLiteral("windValue"));
    // Both tip labels carry the same object name, so they are fetched as a list and must be shown
    // or hidden together.
    const QList<QLabel*> tips = panel.findChildren<QLabel*>(QStringLiteral("tip"));
    ASSERT_TRUE(safeBtn && usage);
    ASSERT_EQ(tips.size(), 2);
    // The last row is a usage that is no number: it is shown as 0.00% and graded "安全", without
    // tips. It follows the replies for 1234.5 and 10, so it also shows that no older figure is
    // kept.
    const struct
    {
        const char* usage;
        const char* text;
        const char* name;
        bool tips;
    } cases[] = {{"1234.5", "1,234.50%", "极高风险 ", true}, {"10", "10.00%", "安全 ", false}, {"x", "0.00%", "安全 ", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.usage);
        ServeUsage(c.usage);
        ASSERT_TRUE(Refresh("/portfolioST", counter));
        EXPECT_EQ(safeBtn->text(), QString::fromUtf8(c.name));
        EXPECT_EQ(usage->text(), c.text);
        for (QLabel* tip : tips)
            EXPECT_EQ(!tip->isHidden(), c.tips);
    }

    // "explain" opens the risk fields' explanations, modally.
    answerer.seen.clear();
    panel.findChild<QPushButton*>(QStringLiteral("explain"))->click();
    // "seen" was emptied before the click, so the single entry can only be the explanation window.
    ASSERT_TRUE(answerer.WaitAnswered(1));
    ASSERT_EQ(answerer.seen.size(), 1);
    EXPECT_EQ(answerer.seen[0].className, "CTradeExplainWnd");
    EXPECT_TRUE(answerer.seen[0].labels.contains("资产相关解释"));
    // The risk fields, captions in paragraphs.
    for (const char* caption : {"平仓风险：", "风控值：", "强制平仓："})
        EXPECT_EQ(answerer.seen[0].labels.filter(QString::fromUtf8(caption)).size(), 1) << caption;
}

// The tip popup per account kind and grade, and where its buttons lead.
TEST_F(AccountRiskPanelsTest, TipPopup)
{
    // The name depends on the grade alone, the tip on the account kind and the grade. Where there
    // is no tip for the pair, as for kind 3 at grade 1, the name still appears; an unknown grade
    // such as 7 leaves both empty.
    const struct
    {
        int kind;
        int grade;
        const char* name;
        const char* tip;
    } cases[] = {
        {2, 2, "高风险", "您的账户日内风控值过低，请注意持仓的股价波动，以防被强制平仓。"},
        {3, 2, "高风险", "您的账户风控值过高，请注意持仓的股价波动，以防保证金产品持仓被强制平仓。"},
        {2, 0, "安全", "您的账户暂无平仓风险。"},
        {2, 1, "安全(隔夜有风险)", "您的账户暂无平仓风险，但若美东时间15:50-17:20隔夜风控值仍小于0，届时账户可能被平仓。"},
        {3, 1, "安全(隔夜有风险)", ""},
        {0, 3, "极高风险", ""},
        {2, 7, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " " + std::to_string(c.grade));
        // SetSafeGrade receives only the grade, so the popup takes the kind from the account
        // logged in here.
        WidgetAccount::LogIn(backEnd, c.kind);
        CSafeGradeTipDialog popup;
        popup.SetSafeGrade(c.grade);
        const Ui::CSafeGradeTipWnd& ui = popup.Content()->ui;
        EXPECT_EQ(ui.textLbe->text(), QString::fromUtf8(c.name));
        const QString tip = QString::fromUtf8(c.tip);
        // A missing tip must leave the text empty, not an empty paragraph in markup.
        EXPECT_EQ(ui.descText->text(), tip.isEmpty() ? QString() : FormatTipParagraph(tip, 20));
        for (QWidget* widget : {static_cast<QWidget*>(ui.safeBtn), static_cast<QWidget*>(ui.textLbe),
                                static_cast<QWidget*>(ui.descText)})
            EXPECT_EQ(widget->property("_safe_grade").toString(), QString::number(c.grade));
    }

    WidgetAccount::LogIn(backEnd, 2);
    CSafeGradeTipDialog popup;
    EXPECT_EQ(popup.size(), QSize(340, 243));
    EXPECT_TRUE(popup.windowFlags() & Qt::Tool);
    EXPECT_EQ(popup.windowTitle(), "账户风险提示");

    QSignalSpy menus(CGlobalSignal::GetInstance(), &CGlobalSignal::Signal_ChangeTradeMenu);
    // Both buttons lead to a page: "cancelBtn" does not merely close the popup but opens the
    // account information.
    const struct
    {
        const char* button;
        const char* text;
        ESubMenu page;
    } buttons[] = {{"sureBtn", "存入资金", SubMenu_InMoney}, {"cancelBtn", "了解详情", SubMenu_AccountInfo}};
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.button);
        menus.clear();
        QPointer<CSafeGradeTipDialog> shown;
        // Runs while the popup is open. The click closes the popup, and an ASSERT that fails in
        // here leaves only this callback, not the test.
        ModalAnswerer answerer([&](QWidget* dialog) {
            shown = qobject_cast<CSafeGradeTipDialog*>(dialog);
            auto* button = dialog->findChild<QPushButton*>(QLatin1String(b.button));
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->text(), QString::fromUtf8(b.text));
            button->click();
        });
        QPointer<CSafeGradeTipDialog> opened = CSafeGradeTipDialog::Open(3, nullptr);
        ASSERT_TRUE(answerer.WaitAnswered(1));
        ASSERT_EQ(answerer.seen.size(), 1);
        EXPECT_TRUE(answerer.seen[0].labels.contains("极高风险"));
        ASSERT_EQ(menus.size(), 1);
        EXPECT_EQ(menus[0].at(0).value<ESubMenu>(), b.page);
        // The click closed the popup, which went with it.
        EXPECT_EQ(shown.data(), opened.data());
        // The QPointer becomes null once the popup object is destroyed, which may take further
        // turns of the event loop, hence the wait.
        EXPECT_TRUE(QTest::qWaitFor([&] { return opened.isNull(); }, 5000));
    }
}

} // namespace
