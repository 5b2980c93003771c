/*
 * Checks the account-information page from number formatting up to the whole trade window, against
 * a loopback trading back end. A test logs in with a kind, serves a portfolio reply as JSON and
 * emits the refresh signal; the kind's observer fetches the reply and the panels show it, while
 * the positions' totals arrive separately through signals of CGlobalVar. An observer has to live
 * before the refresh, or nothing asks the back end. Login, colour mode and web-page configuration
 * sit in singletons shared by the tests, so the fixture and the tests set them anew.
 */
#include "AccountValueFormat.h"
#include "CAccountInfoWnd.h"
#include "CAccountIocMgr.h"
#include "CAccountObserverCenter.h"
#include "CGetTradeClientToken.h"
#include "CGlobalSignal.h"
#include "CGlobalVar.h"
#include "CHttpTradeCenter.h"
#include "CIBAccountObserver.h"
#include "CIBDetailInfoWnd.h"
#include "CReqTradeSetting.h"
#include "CSMDetailInfoWnd.h"
#include "CSTAccountObserver.h"
#include "CTradeStep.h"
#include "CUIInterface.h"
#include "CUrlCfg.h"
#include "DelayRequest.h"
#include "KestConfig.h"
#include "AccountInfoSupport.h"
#include "ModalAnswerer.h"
#include "TradeWindowSupport.h"
#include "UrlOpenProbe.h"

#include <QDesktopServices>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using WidgetTrade::TradeBackEnd;
using namespace AccountInfoTest;

// Reads the colour of the mode in force at the time of the call, so the same role gives another
// sheet after setColorMode. The result is compared with a label's style sheet as plain text, so
// the spelling has to match exactly.
QString ColourSheet(ColorType role)
{
    return QStringLiteral("QLabel{color:%1;}").arg(KestConfig::getInstance()->getColor(role).name());
}

// A null widget gives an empty string, which lets the table of kinds below write "no panel here"
// as "".
QString ClassOf(const QWidget* widget)
{
    return widget ? QString::fromLatin1(widget->metaObject()->className()) : QString();
}

// Each test logs in with one account of its kind on the loopback trading back end, with
// a trade token, so that the kind's observer asks for its portfolio.
class AccountInfoPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DelayRequest::getInstance()->setPause(std::chrono::milliseconds(50));
        // The colour sets of both modes.
        KestConfig::getInstance()->Init();
        // SaxoProfitColours leaves the shared configuration in "green_up"; setting the mode for
        // each test keeps that from reaching the next one.
        KestConfig::getInstance()->setColorMode(QStringLiteral("red_up"));
    }

    // The account-information page asks for its figures; waits until the label changed.
    void RefreshUntilShown(const QByteArray& path, const QLabel* label)
    {
        // Text and request count are taken before the signal, so that the waits below measure this
        // refresh alone. The reply has to change the label: a refresh that brings the same text
        // again runs into the 10-second limit and fails.
        const QString before = label->text();
        const int requests = backEnd.At(path).size();
        emit CTradeStep::GetInstance()->Signal_Account_Info_Refresh();
        ASSERT_TRUE(backEnd.WaitFor(path, requests + 1));
        ASSERT_TRUE(QTest::qWaitFor([&] { return label->text() != before; }, 10000));
    }

    // Initialised with the fixture object, hence before SetUp runs, so the back end already exists
    // when KestConfig loads its colours there.
    TradeBackEnd& backEnd = TradeBackEnd::Get();
};

TEST(AccountValueFormat, AmountsAndAccountCaption)
{
    // Text that is no number and empty text both come out as zero. So does "1e400", which lies
    // beyond the range of a double (about 1.8e308) and must not show as infinity.
    const struct
    {
        const char* text;
        const char* shown;
    } amounts[] = {{"1234567.891", "1,234,567.89"}, {"-2500", "-2,500.00"}, {"0", "0.00"},
                   {"abc", "0.00"},                {"", "0.00"},             {"1e400", "0.00"}};
    for (const auto& a : amounts)
        EXPECT_EQ(AccountAmountText(QString::fromLatin1(a.text)), QString::fromLatin1(a.shown)) << a.text;

    // Type 1 is the margin account and 0 the cash account. For -1 and 7 the type's name is left
    // out, and the brackets stay even around an empty currency.
    const struct
    {
        int type;
        const char* currency;
        const char* caption;
    } captions[] = {{1, "港币", "保证金账户(港币)"}, {0, "美元", "现金账户(美元)"},
                    {-1, "港币", "(港币)"},          {7, "", "()"}};
    for (const auto& c : captions)
        EXPECT_EQ(AccountTypeCaption(c.type, QString::fromUtf8(c.currency)), QString::fromUtf8(c.caption)) << c.type;
}

// An IB margin account's reply: the caption names the type and currency, the amounts show
// two grouped decimals, the T+0 count stays as the back end wrote it.
TEST_F(AccountInfoPageTest, IBFiguresFollowTheObserver)
{
    LogIn(2, "M");
    // The portfolio reply carries only the code "USD". The table loaded here turns it into the 美元
    // of the caption, so it has to be in before the reply.
    LoadTradeSettings();
    CIBDetailInfoWnd panel;
    // The value labels are numbered from 1. They start empty, so a text found later must have come
    // from the signal or the reply.
    for (int number = 1; number <= CIBDetailInfoWnd::ValueCount; ++number)
        EXPECT_TRUE(panel.ValueLabel(number)->text().isEmpty()) << number;
    CIBAccountObserver observer;
    // Emitted only once the panel and the observer exist, since a signal does not reach objects
    // made after it.
    emit CGlobalVar::GetInstance()->Signal_PositionAmount(1234567.891, 0, -2500, -12.5);
    backEnd.ServeJson("/portfolioIB", {{"safe_grade", "0"},
                                       {"night_wind", "0"},
                                       {"total_avail_cash", "1000000.5"},
                                       {"avail_pp", "2000"},
                                       {"accrued_cash", "0"},
                                       {"base_ccy", "USD"},
                                       {"t_plus_0", "3"}});
    RefreshUntilShown("/portfolioIB", panel.AccountLabel());

    EXPECT_EQ(panel.AccountLabel()->text(), QStringLiteral("保证金账户(美元)"));
    // Value 1 adds up both sources: 1,234,567.891 from the positions + 1,000,000.5 cash - 2,500 =
    // 2,232,068.391, shown as 2,232,068.39. The -12.5 is not part of the sum; it shows on its own
    // as value 5.
    const char* expected[CIBDetailInfoWnd::ValueCount] = {"2,232,068.39", "1,234,567.89", "1,000,000.50", "3",
                                                          "-12.50",       "-2,500.00",    "2,000.00"};
    for (int number = 1; number <= CIBDetailInfoWnd::ValueCount; ++number)
        EXPECT_EQ(panel.ValueLabel(number)->text(), QString::fromLatin1(expected[number - 1])) << number;
    // Value 5 is -12.5, below zero, and takes the falling colour. Value 2 is an amount without a
    // profit's meaning and keeps an empty sheet although it is positive.
    EXPECT_EQ(panel.ValueLabel(5)->styleSheet(), ColourSheet(COLOR_DOWN));
    EXPECT_TRUE(panel.ValueLabel(2)->styleSheet().isEmpty());
}

// Saxo profit: the stock and derivative lines and their total coloured by sign, the
// margin profit never; a colour-mode change colours them again.
TEST_F(AccountInfoPageTest, SaxoProfitColours)
{
    LogIn(3, "M");
    CSMDetailInfoWnd panel;
    CSTAccountObserver observer;
    backEnd.ServeJson("/portfolioST", SaxoPortfolio());
    RefreshUntilShown("/portfolioST", panel.AccountLabel());
    // The derivatives' profit of -150 takes the place of the reply's -320.5, which is why no row
    // below expects -320.50.
    emit CGlobalVar::GetInstance()->Signal_SxaoPositionAmount(380000, 0, 0, 100, -150);

    EXPECT_EQ(panel.AccountLabel()->text(), QStringLiteral("保证金账户(港币)"));
    // Net assets: 380,000 + 702,150 - 150 = 1,082,000, which is 203,400 less than the reply's
    // 1,285,400. The available margins fall by the same amount: 650,000 - 203,400 = 446,600 and
    // 702,150 - 203,400 = 498,750. The position profit is 100 - 150 = -50.
    const struct
    {
        CSMDetailInfoWnd::Row row;
        const char* shown;
        const char* caption;
        int role; // -1: not coloured
    } rows[] = {
        // The positions' totals are in: net assets = stock market value + cash + the
        // derivatives' profit, which follows the positions too; the available margins move by
        // as much as the net assets moved from the reply's (-203,400.00).
        {CSMDetailInfoWnd::NetAssets, "1,082,000.00", "净 资 产：", -1},
        {CSMDetailInfoWnd::StockMarketValue, "380,000.00", "股票市值：", -1},
        {CSMDetailInfoWnd::PositionProfit, "-50.00", "持仓盈亏：", COLOR_DOWN},
        {CSMDetailInfoWnd::StockProfit, "100.00", "  股票持仓盈亏：", COLOR_UP},
        {CSMDetailInfoWnd::DerivativeProfit, "-150.00", "  衍生品合约持仓盈亏：", COLOR_DOWN},
        {CSMDetailInfoWnd::MarginProfit, "-150.00", "衍生品合约盈亏：", -1},
        {CSMDetailInfoWnd::AvailableCash, "702,150.00", "可用现金：", -1},
        {CSMDetailInfoWnd::AvailableMargin, "446,600.00", "可用保证金：", -1},
        {CSMDetailInfoWnd::UsedMaintenanceMargin, "203,250.00", "已用维持保证金：", -1},
        {CSMDetailInfoWnd::AvailableMaintenanceMargin, "498,750.00", "可用维持保证金：", -1},
    };
    // Works out the expected sheets anew on each run, so the run after the mode change compares
    // with the new colours while captions and figures must stay as they were.
    const auto expectRows = [&] {
        for (const auto& r : rows) {
            SCOPED_TRACE(r.caption);
            EXPECT_EQ(panel.NameLabel(r.row)->text(), QString::fromUtf8(r.caption));
            EXPECT_EQ(panel.ValueLabel(r.row)->text(), QString::fromLatin1(r.shown));
            EXPECT_EQ(panel.ValueLabel(r.row)->styleSheet(),
                      r.role < 0 ? QString() : ColourSheet(static_cast<ColorType>(r.role)));
        }
    };
    expectRows();

    // Kept to prove that the two modes differ in this colour. If they did not, labels that were
    // never coloured again would pass the second run too.
    const QString redDown = ColourSheet(COLOR_DOWN);
    KestConfig::getInstance()->setColorMode(QStringLiteral("green_up"));
    ASSERT_NE(ColourSheet(COLOR_DOWN), redDown);
    // The mode is switched before the signal goes out, so that a label which reads its colour on
    // the signal finds the new one.
    emit CGlobalVar::GetInstance()->changeColorMode();
    expectRows();
}

// The explanation buttons: the IB ones hand their configured web pages to the system
// browser (web pages only), the Saxo one opens the asset explanations modally.
TEST_F(AccountInfoPageTest, ExplainButtons)
{
    LogIn(2);
    WidgetTest::UrlOpenProbe probe;
    // The probe takes file and ftp as well, so an address that should have been held back lands in
    // its list and fails the comparison instead of starting a program.
    for (const char* scheme : {"http", "https", "file", "ftp"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &probe, "open");
    CIBDetailInfoWnd ib;
    const struct
    {
        const char* config;
        // The addresses in the order of the clicks, deposit first. The lists are compared whole,
        // so a missing, extra or swapped address fails.
        QList<QUrl> opened;
    } cases[] = {
        {R"({"account_deposit": "https://help.example/deposit", "account_t_plus_0": "http://127.0.0.1:8/t0"})",
         {QUrl("https://help.example/deposit"), QUrl("http://127.0.0.1:8/t0")}},
        {R"({"account_deposit": "file:///etc/passwd", "account_t_plus_0": ""})", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.config);
        // The probe gathers addresses over the rounds. Without this the second round, which
        // expects none, would still find the two of the first.
        probe.opened.clear();
        // The configuration changes while the same panel lives on, so the buttons have to follow
        // what is loaded at the time of the click, not what was there when the panel was made.
        CUrlCfg::GetInstance()->LoadCfgFromData(c.config);
        ib.DepositExplainButton()->click();
        ib.TPlus0ExplainButton()->click();
        EXPECT_EQ(probe.opened, c.opened);
    }
    // URL handlers are registered for the whole process, while the probe lives only as long as
    // this test.
    for (const char* scheme : {"http", "https", "file", "ftp"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));

    LogIn(3);
    CSMDetailInfoWnd saxo;
    // Made before the click, so that it is in place when the modal window opens.
    WidgetTest::ModalAnswerer answerer;
    saxo.ExplainButton()->click();
    ASSERT_TRUE(answerer.WaitAnswered(1));
    ASSERT_EQ(answerer.seen.size(), 1);
    EXPECT_EQ(answerer.seen[0].className, QStringLiteral("CTradeExplainWnd"));
    EXPECT_EQ(answerer.seen[0].title, QStringLiteral("资产相关解释"));
}

// The page of each kind: risk panel over figures panel in a column 30 px from the left;
// kinds without such panels leave both areas empty.
TEST_F(AccountInfoPageTest, PagePlacesThePanelsOfTheKind)
{
    const struct
    {
        int kind;
        const char* risk;
        const char* figures;
    } kinds[] = {{2, "CIBSafeGradeInfoWnd", "CIBDetailInfoWnd"},
                 {3, "CSMSafeGradeInfoWnd", "CSMDetailInfoWnd"},
                 {1, "", ""},
                 {0, "", ""}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.kind);
        LogIn(k.kind);
        std::unique_ptr<QWidget> made(CTradeIocMgr::GetInstance()->Resolve<QWidget>(k.kind, SubMenu_AccountInfo));
        auto* page = qobject_cast<CAccountInfoWnd*>(made.get());
        if (k.kind < 2) {
            // The registry has no page for these kinds; one made anyway stays empty.
            EXPECT_EQ(made, nullptr);
            made = std::make_unique<CAccountInfoWnd>();
            page = static_cast<CAccountInfoWnd*>(made.get());
        }
        ASSERT_NE(page, nullptr);
        // The unique_ptr deletes the page, so no parent may own it as well.
        EXPECT_EQ(page->parent(), nullptr);
        page->resize(900, 700);
        page->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page));

        auto* border = page->findChild<QWidget*>(QStringLiteral("borderWdg"));
        auto* common = page->findChild<QWidget*>(QStringLiteral("commonWdg"));
        ASSERT_NE(border, nullptr);
        ASSERT_NE(common, nullptr);
        EXPECT_EQ(ClassOf(page->GetCustomWidget(AccountInfoLayout_Risk)), QString::fromLatin1(k.risk));
        // For kinds 1 and 0 both sides are null, as a dynamic_cast of null gives null, so the same
        // check serves all four kinds.
        EXPECT_EQ(dynamic_cast<QWidget*>(page->RiskPanel()), page->GetCustomWidget(AccountInfoLayout_Risk));
        EXPECT_EQ(ClassOf(page->GetCustomWidget(AccountInfoLayout_Figures)), QString::fromLatin1(k.figures));
        EXPECT_EQ(dynamic_cast<QWidget*>(page->FiguresPanel()), page->GetCustomWidget(AccountInfoLayout_Figures));
        // No observer lived: the page keeps one for a kind it shows panels of.
        EXPECT_EQ(page->OwnObserver() != nullptr, k.kind >= 2);

        EXPECT_EQ(border->x(), 30);
        EXPECT_EQ(common->x(), 30);
        EXPECT_EQ(border->y(), 0);
        // QRect::bottom() is the last row inside the rectangle: an area at y 0 with a height of
        // 200 ends at 199 and the next starts at 200. The two areas thus touch without a gap or an
        // overlap.
        EXPECT_EQ(common->y(), border->geometry().bottom() + 1);
        QWidget* riskPanel = page->GetCustomWidget(AccountInfoLayout_Risk);
        QWidget* figures = page->GetCustomWidget(AccountInfoLayout_Figures);
        // Kinds 1 and 0 have nothing to place. A panel missing for kind 2 or 3 does not slip
        // through here, since the class checks above have already failed.
        if (riskPanel && figures) {
            EXPECT_TRUE(riskPanel->isVisible());
            EXPECT_TRUE(figures->isVisible());
            EXPECT_EQ(riskPanel->mapTo(page, QPoint(0, 0)), QPoint(30, 0));
            EXPECT_EQ(figures->mapTo(page, QPoint(0, 0)).x(), 30);
            EXPECT_GE(figures->mapTo(page, QPoint(0, 0)).y(), riskPanel->height());
        }
    }
}

// A portfolio reply reaches both panels of a page made by the page registry through the
// observer alone: the one that lived when the page was made, else the page's own.
TEST_F(AccountInfoPageTest, PortfolioReplyRefreshesThePage)
{
    for (const bool observerFirst : {true, false}) {
        SCOPED_TRACE(observerFirst);
        LogIn(3, "C");
        // Declared before the page and so destroyed after it, also when an ASSERT leaves the test
        // early.
        std::unique_ptr<CSTAccountObserver> observer(observerFirst ? new CSTAccountObserver : nullptr);
        std::unique_ptr<QWidget> made(CTradeIocMgr::GetInstance()->Resolve<QWidget>(3, SubMenu_AccountInfo));
        auto* page = qobject_cast<CAccountInfoWnd*>(made.get());
        ASSERT_NE(page, nullptr);
        // The page makes an observer of its own only when none is registered for the kind; two
        // would both ask for the portfolio.
        EXPECT_EQ(page->OwnObserver() == nullptr, observerFirst);
        EXPECT_NE(CAccountObserverCenter::GetInstance()->GetObserver(3), nullptr);
        auto* figures = dynamic_cast<CSMDetailInfoWnd*>(page->FiguresPanel());
        ASSERT_NE(figures, nullptr);
        // Each round has its own amount, so a figure left over from the first cannot pass for the
        // second's reply.
        const QString cash = observerFirst ? QStringLiteral("1500.25") : QStringLiteral("2500.75");
        backEnd.ServeJson("/portfolioST", {{"margin_pct", "10"},
                                           {"first_threshold", "50"},
                                           {"second_threshold", "80"},
                                           {"total_avail_cash", cash},
                                           {"base_ccy_name", "港币"}});
        RefreshUntilShown("/portfolioST", figures->ValueLabel(CSMDetailInfoWnd::AvailableCash));
        EXPECT_EQ(figures->ValueLabel(CSMDetailInfoWnd::AvailableCash)->text(), AccountAmountText(cash));
        EXPECT_EQ(figures->AccountLabel()->text(), QStringLiteral("现金账户(港币)"));
        auto* risk = dynamic_cast<QWidget*>(page->RiskPanel());
        ASSERT_NE(risk, nullptr);
        auto* grade = risk->findChild<QPushButton*>(QStringLiteral("safeBtn"));
        ASSERT_NE(grade, nullptr);
        // The reply's margin_pct of 10 lies below the first threshold of 50, which gives the safe
        // grade.
        EXPECT_TRUE(grade->text().startsWith(QStringLiteral("安全"))) << grade->text().toStdString();
        // Exactly one observer asked.
        QTest::qWait(200); // no second observer asks
        // The wait above is four times the 50 ms pause set in SetUp, which gives a second request
        // time to arrive. The page is not shown in this test, because showing it asks for the
        // portfolio too and would raise the count.
        EXPECT_EQ(backEnd.At("/portfolioST").size(), 1);
        // Takes the page's own observer with it. The centre must then hold the outer observer in
        // the first round and null in the second, with no pointer left to a deleted one.
        made.reset();
        EXPECT_EQ(CAccountObserverCenter::GetInstance()->GetObserver(3), observer.get());
    }
}

// "存入资金" switches the trade window to the deposit page; the user reaches the page
// through the menu's "账户" → "账户信息".
TEST_F(AccountInfoPageTest, DepositButtonOpensTheDepositPage)
{
    using namespace TradeWindowTest;
    LogIn(3);
    CTradeMainWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* tree = window.findChild<CNaviTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(tree, nullptr);
    const auto menu = MenuTexts(window);
    ASSERT_GE(menu.size(), 2u);
    ASSERT_EQ(menu[1].first, QStringLiteral("账户"));
    ASSERT_EQ(menu[1].second, QStringList{QStringLiteral("账户信息")});
    // The parent entry is clicked first and the events are processed, so that its child row is
    // laid out before the second click aims at it.
    ClickRow(tree, EntryIndex(tree, 1));
    QApplication::processEvents();
    ClickRow(tree, EntryIndex(tree, 1, 0));
    auto* page = qobject_cast<CAccountInfoWnd*>(window.GetCustomWidget(TradeMainLayout_Center));
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->isVisible());
    EXPECT_EQ(CTradeStep::GetInstance()->GetCurStep(), SubMenu_AccountInfo);

    auto* figures = dynamic_cast<CSMDetailInfoWnd*>(page->FiguresPanel());
    ASSERT_NE(figures, nullptr);
    // Set up only after the menu clicks, so that the one change it counts is the deposit button's.
    QSignalSpy menuChanges(CGlobalSignal::GetInstance(), &CGlobalSignal::Signal_ChangeTradeMenu);
    QTest::mouseClick(figures->DepositButton(), Qt::LeftButton);
    ASSERT_EQ(menuChanges.size(), 1);
    EXPECT_EQ(menuChanges[0][0].value<ESubMenu>(), SubMenu_InMoney);
    EXPECT_EQ(CTradeStep::GetInstance()->GetCurStep(), SubMenu_InMoney);
    QWidget* shown = window.GetCustomWidget(TradeMainLayout_Center);
    // The centre must hold the real deposit page: comparing with GetSubWidget alone would not tell
    // it from the placeholder.
    EXPECT_EQ(shown, window.GetSubWidget(SubMenu_InMoney));
    EXPECT_NE(shown, window.Placeholder());
    EXPECT_FALSE(page->isVisible());
    window.SltShowSubWidget(SubMenu_Trade);
}

} // namespace
