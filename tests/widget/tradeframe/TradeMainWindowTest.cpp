/*
 * Exercises the trade main window: its menu and pages for each account kind, its layout,
 * refreshing, closing on an invalid token, and the ways in from the quote main window. Tests log
 * in to the loopback back end first and build the window afterwards, because the window takes its
 * kind from that login. The window, the trade step, the global signals and the HTTP delegate are
 * linked through singletons, so tests that change shared state mostly put it back. Windows are
 * deleted through the event loop, which is why closing is followed by waiting on guarded pointers.
 */
#include "CGlobalSignal.h"
#include "CMainWindow.h"
#include "CTradeHttpDelegate.h"
#include "CTradeNavigationWindow.h"
#include "CTradeStep.h"
#include "CTradeTitleWindow.h"
#include "ModalAnswerer.h"
#include "NavigateWnd.h"
#include "TradeWindowSupport.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using namespace TradeWindowTest;

class TradeMainWindowTest : public ::testing::Test
{
protected:
    // The fast-trade flag lives in a singleton. Left raised by a test that failed half-way, it
    // would keep later tests from opening a trade window. The recorded analytics events are
    // dropped for the same reason.
    void TearDown() override
    {
        CGlobalSignal::GetInstance()->SetIsFastTradeReq(false);
        WidgetTest::TakeAnalyticsEvents();
    }

    static QWidget* Area(QWidget& window, const char* name)
    {
        return window.findChild<QWidget*>(QLatin1String(name));
    }

    // The visible top-level windows named as the trade main window.
    static QList<QWidget*> VisibleTradeWindows()
    {
        // Closed windows that still await their deletion are hidden and so not counted. Minimized
        // ones are, since Qt regards them as visible.
        QList<QWidget*> found;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->objectName() == QLatin1String("trade_main_window") && widget->isVisible())
                found << widget;
        return found;
    }

    static void CloseAll(const QList<QWidget*>& windows)
    {
        // The guarded pointers turn null as the windows are deleted, so the wait below can watch
        // for that without touching a dead object.
        QList<QPointer<QWidget>> guarded;
        for (QWidget* window : windows) {
            guarded << window;
            window->close();
        }
        EXPECT_TRUE(QTest::qWaitFor([&] {
            for (const QPointer<QWidget>& window : guarded)
                if (window)
                    return false;
            return true;
        }));
    }
};

// The menu per account kind, the window's size, and which entries have a page: the
// registry's page where it has one, none elsewhere (the page area then shows the
// placeholder). The reset-password page is in no menu.
TEST_F(TradeMainWindowTest, MenuSizeAndPagesPerAccountKind)
{
    using Menu = std::vector<std::pair<QString, QStringList>>;
    // Kinds 0 and 1 have the same menu, so it is written once and used in both rows.
    const Menu standard = {
        {"证券市场", {"交易", "历史委托", "历史成交"}},
        {"认购新股", {"认购新股", "认购记录"}},
        {"出入金", {"存入资金", "提取资金", "资金明细"}},
        {"设置", {"修改密码"}},
    };
    const struct
    {
        int kind;
        int width;
        Menu menu;
        std::vector<ESubMenu> pages;
    } cases[] = {
        {0, 1280, standard, {SubMenu_Trade, SubMenu_HistoryEntrust, SubMenu_HistoryDeal, SubMenu_SubscribeNew,
                             SubMenu_SubscribeHistory, SubMenu_InMoney, SubMenu_OutMoney, SubMenu_MoneyDetail,
                             SubMenu_ModifyPassword}},
        {1, 1280, standard, {SubMenu_Trade, SubMenu_HistoryEntrust, SubMenu_HistoryDeal, SubMenu_SubscribeNew,
                             SubMenu_SubscribeHistory, SubMenu_InMoney, SubMenu_OutMoney, SubMenu_MoneyDetail,
                             SubMenu_ModifyPassword}},
        {2,
         1280,
         {
             {"证券市场", {"交易", "历史委托", "历史成交"}},
             {"账户", {"账户信息"}},
             {"货币兑换", {"货币兑换", "换汇记录"}},
             {"出入金", {"存入资金", "提取资金", "资金明细"}},
             {"设置", {"修改密码"}},
         },
         {SubMenu_Trade, SubMenu_HistoryEntrust, SubMenu_HistoryDeal, SubMenu_AccountInfo, SubMenu_CurrencyExchange,
          SubMenu_ExchangeRecord, SubMenu_InMoney, SubMenu_OutMoney, SubMenu_MoneyDetail, SubMenu_ModifyPassword}},
        {3,
         1320,
         {
             {"证券市场", {"交易", "历史委托", "历史成交"}},
             {"账户", {"账户信息"}},
             {"出入金", {"存入资金", "提取资金", "资金明细"}},
             {"设置", {"修改密码"}},
         },
         {SubMenu_Trade, SubMenu_HistoryEntrust, SubMenu_HistoryDeal, SubMenu_AccountInfo, SubMenu_InMoney,
          SubMenu_OutMoney, SubMenu_MoneyDetail, SubMenu_ModifyPassword}},
    };
    // Done before a window is built, so that the probe pages can be resolved when the window asks
    // for its pages.
    RegisterProbePages();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        StartAs(c.kind);
        CTradeMainWindow window;
        EXPECT_EQ(window.size(), QSize(c.width, 800));
        EXPECT_EQ(window.objectName(), QStringLiteral("trade_main_window"));
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Kest港美股 • 交易"));
        EXPECT_TRUE(window.testAttribute(Qt::WA_DeleteOnClose));
        EXPECT_EQ(MenuTexts(window), c.menu);

        std::set<int> inMenu(c.pages.begin(), c.pages.end());
        // Runs over the whole range of the enumeration and not just the menu's pages, so a page
        // that turns up for the wrong kind is noticed too.
        for (int page = SubMenu_Trade; page <= SubMenu_ResetPassword; ++page) {
            SCOPED_TRACE(page);
            // Resolves a separate widget from the registry to compare classes with. It has no
            // owner, so the test deletes it below, and deleting null for a page without an entry
            // does nothing.
            QWidget* expected = inMenu.count(page) ? CTradeIocMgr::GetInstance()->Resolve<QWidget>(c.kind, page)
                                                   : nullptr;
            QWidget* shown = window.GetSubWidget(static_cast<ESubMenu>(page));
            // Either both exist or neither does: the window may not invent a page nor leave out a
            // registered one.
            EXPECT_EQ(shown != nullptr, expected != nullptr);
            if (shown && expected) {
                EXPECT_STREQ(shown->metaObject()->className(), expected->metaObject()->className());
            }
            delete expected;
        }
        EXPECT_EQ(window.GetSubWidget(SubMenu_ResetPassword), nullptr);

        // The trade page, or its placeholder, is shown and its entry current.
        QWidget* trade = window.GetSubWidget(SubMenu_Trade);
        // Where the kind has no trade page, the placeholder has to stand in the centre instead.
        EXPECT_EQ(window.GetCustomWidget(TradeMainLayout_Center), trade ? trade : window.Placeholder());
        auto* tree = window.findChild<CNaviTreeView*>(QStringLiteral("treeView"));
        ASSERT_NE(tree, nullptr);
        EXPECT_EQ(tree->currentIndex(), EntryIndex(tree, 0, 0));
        // The first group, which holds the current entry, is the one that starts open.
        for (int group = 0; group < tree->model()->rowCount(); ++group)
            EXPECT_EQ(tree->isExpanded(EntryIndex(tree, group)), group == 0) << group;
    }
}

// The three areas in their grid places, the title bar's buttons where they belong, and
// the tree's look: 30-pixel rows, no header, never the keyboard focus.
TEST_F(TradeMainWindowTest, AreasTitleBarAndTree)
{
    StartAs(0);
    CTradeMainWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    QWidget* title = Area(window, "TradeTitleTop");
    QWidget* navi = Area(window, "TradeNaviLeft");
    QWidget* center = Area(window, "TradeCenter");
    ASSERT_TRUE(title && navi && center);
    // The numbers follow from a 2-pixel border in a window of 1280 x 800. The title is 1280 - 4 =
    // 1276 wide, the centre starts at 2 + 145 = 147 and is 1278 - 147 = 1131 wide, and both lower
    // areas are 798 - 32 = 766 high.
    EXPECT_EQ(title->geometry(), QRect(2, 2, 1276, 30));
    EXPECT_EQ(navi->geometry(), QRect(2, 32, 145, 766));
    EXPECT_EQ(center->geometry(), QRect(147, 32, 1131, 766));
    EXPECT_NE(title->findChild<CTradeTitleWindow*>(), nullptr);
    EXPECT_NE(navi->findChild<CTradeNavigationWindow*>(), nullptr);

    auto* titleBar = title->findChild<CTradeTitleWindow*>();
    auto* refresh = titleBar->findChild<QPushButton*>(QStringLiteral("refreshBtn"));
    auto* icon = titleBar->findChild<QLabel*>(QStringLiteral("appIconLbe"));
    ASSERT_TRUE(refresh && icon);
    EXPECT_TRUE(refresh->isVisible());
    EXPECT_TRUE(icon->isVisible());
    EXPECT_TRUE(refresh->text().isEmpty());
    // Both positions are mapped into the title bar, so the comparison holds even if the two
    // widgets have different parents.
    EXPECT_LT(refresh->mapTo(titleBar, QPoint()).x(), icon->mapTo(titleBar, QPoint()).x());

    auto* tree = window.findChild<CNaviTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(tree, nullptr);
    EXPECT_TRUE(tree->isHeaderHidden());
    EXPECT_EQ(tree->focusPolicy(), Qt::NoFocus);
    // A group row and an entry row are measured separately, because the two levels could be given
    // different heights.
    EXPECT_EQ(tree->visualRect(EntryIndex(tree, 0)).height(), 30);
    EXPECT_EQ(tree->visualRect(EntryIndex(tree, 0, 1)).height(), 30);
}

// The refresh button refreshes the page shown last, whichever window showed it.
TEST_F(TradeMainWindowTest, RefreshButtonRefreshesTheCurrentStep)
{
    StartAs(2);
    CTradeMainWindow window;
    // Showing the page also makes it the current step, and it is that step the refresh button goes
    // by.
    window.SltShowSubWidget(SubMenu_AccountInfo);
    QSignalSpy account(CTradeStep::GetInstance(), &CTradeStep::Signal_Account_Info_Refresh);
    QSignalSpy trade(CTradeStep::GetInstance(), &CTradeStep::Signal_Trade_Detail_Refresh);
    auto* refresh = window.findChild<QPushButton*>(QStringLiteral("refreshBtn"));
    ASSERT_NE(refresh, nullptr);
    // The click must raise the account refresh once and leave the trade refresh alone.
    QTest::mouseClick(refresh, Qt::LeftButton);
    EXPECT_EQ(account.count(), 1);
    EXPECT_EQ(trade.count(), 0);
    // The step is kept in a singleton and would still be the account page in the next test.
    window.SltShowSubWidget(SubMenu_Trade);
}

// An entry without a page shows the placeholder, never the page chosen before; the
// trade step changes in either case.
TEST_F(TradeMainWindowTest, PagesAndThePlaceholderTakeTurnsInThePageArea)
{
    const std::vector<ESubMenu>& probed = RegisterProbePages();
    // With no probe page registered there is nothing to switch between, so the test is skipped and
    // not passed.
    if (probed.empty())
        GTEST_SKIP() << "every page of the probe kind is built";
    StartAs(kProbeKind);
    CTradeMainWindow window;
    window.show();
    for (const ESubMenu page : probed) {
        SCOPED_TRACE(page);
        window.SltShowSubWidget(page);
        QWidget* shown = window.GetCustomWidget(TradeMainLayout_Center);
        ASSERT_NE(shown, nullptr);
        // The probe pages carry their menu number in the object name, which tells apart pages of
        // the same class.
        EXPECT_EQ(shown->objectName(), QStringLiteral("probe_%1").arg(page));
        EXPECT_TRUE(shown->isVisible());
        EXPECT_EQ(CTradeStep::GetInstance()->GetCurStep(), page);
    }
    // The reset-password page is in no menu, so it can stand for nothing found. The loop replaces
    // it with a menu entry that has no page, the last one if there are several.
    ESubMenu without = SubMenu_ResetPassword;
    for (const auto& group : TradeMenuOf(kProbeKind))
        for (const ESubMenu page : group.second)
            if (!window.GetSubWidget(page))
                without = page;
    ASSERT_NE(without, SubMenu_ResetPassword);
    // Remembered before the switch, to show that the earlier page is hidden and not merely covered
    // by the placeholder.
    QWidget* before = window.GetCustomWidget(TradeMainLayout_Center);
    window.SltShowSubWidget(without);
    EXPECT_EQ(window.GetCustomWidget(TradeMainLayout_Center), window.Placeholder());
    EXPECT_TRUE(window.Placeholder()->isVisible());
    EXPECT_FALSE(before->isVisible());
    EXPECT_EQ(CTradeStep::GetInstance()->GetCurStep(), without);
    // Puts the shared step back to the trade page for the tests that follow.
    window.SltShowSubWidget(SubMenu_Trade);
}

// The invalid-token report closes the window; the window, its title bar, navigation and
// every page, shown or not, are gone once the event loop has run.
TEST_F(TradeMainWindowTest, InvalidTokenClosesTheWindowAndDeletesEveryPage)
{
    const std::vector<ESubMenu>& probed = RegisterProbePages();
    StartAs(kProbeKind);
    // Created on the heap because the window deletes itself when it is closed. On the stack it
    // would be destroyed twice.
    auto* window = new CTradeMainWindow;
    window->show();
    if (!probed.empty())
        window->SltShowSubWidget(probed.front());
    // Guarded pointers to the window, its title bar, its navigation and the placeholder. The pages
    // are added below, including those that were never shown.
    QList<QPointer<QObject>> parts = {window, window->findChild<CTradeTitleWindow*>(),
                                      window->findChild<CTradeNavigationWindow*>(), window->Placeholder()};
    for (const auto& group : TradeMenuOf(kProbeKind))
        for (const ESubMenu page : group.second)
            if (QWidget* widget = window->GetSubWidget(page))
                parts << widget;
    // Four fixed parts and at least the probe pages. With three probes, for example, there must be
    // seven or more, so the deletion check cannot pass on a list that is too short.
    EXPECT_GE(parts.size(), 4 + static_cast<int>(probed.size()));
    // Each part must exist now, otherwise a null pointer after closing would prove nothing.
    for (const QPointer<QObject>& part : parts)
        ASSERT_FALSE(part.isNull());

    // The signal closes the window before emit returns, while the deletion is left to the event
    // loop. That is why the window may still be asked about its visibility on the next line.
    emit CTradeHttpDelegate::GetInstance()->TokenInvalid("token expired");
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] {
        for (const QPointer<QObject>& part : parts)
            if (part)
                return false;
        return true;
    }));
    for (const QPointer<QObject>& part : parts)
        EXPECT_TRUE(part.isNull());
}

// One second after opening, a concept sector shown on the quote side gets the message,
// once; other markets none.
TEST_F(TradeMainWindowTest, ConceptSectorsGetTheMessageOnceAfterOneSecond)
{
    // The comparison is case-sensitive, as the last row shows: the lower-case spelling gets no
    // message.
    const struct
    {
        const char* exchange;
        int messages;
    } cases[] = {{"USSECTOR", 1}, {"HKSECTOR", 1}, {"HKSE", 0}, {"NASDAQ", 0}, {"ussector", 0}};
    StartAs(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exchange);
        // The instrument is set before the window is built, so it is already in place when the
        // second has passed.
        CGlobalVar::GetInstance()->SetInstrument(instrument_key(QLatin1String(c.exchange), QStringLiteral("BK1")));
        // Set up before the window is shown, so that a message arriving early would be recorded as
        // well.
        WidgetTest::ModalAnswerer answerer;
        CTradeMainWindow window;
        window.show();
        // 600 ms is well short of the one second, so a message seen by now has come too early.
        QTest::qWait(600); // no message at once
        EXPECT_TRUE(answerer.seen.isEmpty());
        if (c.messages) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return !answerer.seen.isEmpty(); }, 5000));
        }
        // After a message, another 500 ms would reveal a repeat. Where none is expected the wait
        // goes on to 1600 ms in all, past the moment at which one would appear.
        QTest::qWait(c.messages ? 500 : 1000); // no further message
        ASSERT_EQ(answerer.seen.size(), c.messages);
        if (c.messages) {
            EXPECT_EQ(answerer.seen.front().title, QStringLiteral("提示"));
            EXPECT_TRUE(answerer.seen.front().labels.contains(QStringLiteral("概念股票不支持交易，请选择可交易股票。")))
                << answerer.seen.front().labels.join('|').toStdString();
        }
    }
}

// A double click on the title strip toggles maximized and normal and flips the title
// bar's button; one below the strip changes nothing. The button does the same.
TEST_F(TradeMainWindowTest, DoubleClickOnTheTitleStripToggles)
{
    StartAs(3);
    CTradeMainWindow window;
    window.move(0, 0);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The maximize button changes its object name with the state, so the name tells which of the
    // two it shows. An empty string means that no such button was found.
    auto maxButton = [&]() -> QString {
        for (QPushButton* button : window.findChildren<QPushButton*>())
            if (button->objectName() == QLatin1String("expandBtn") || button->objectName() == QLatin1String("narrowBtn"))
                return button->objectName();
        return QString();
    };
    // Both points have the same x. At y = 15 the click falls into the title strip, which ends at
    // 32, and at y = 300 well below it.
    const QPoint strip = window.mapToGlobal(QPoint(600, 15));
    const QPoint below = window.mapToGlobal(QPoint(600, 300));
    ASSERT_FALSE(window.IsMaximized());
    WidgetTest::DoubleClick(&window, strip);
    EXPECT_TRUE(window.IsMaximized());
    EXPECT_EQ(maxButton(), QStringLiteral("narrowBtn"));
    // The point is mapped anew because maximizing may have moved the window's origin, and the
    // global point from before could then miss the strip.
    WidgetTest::DoubleClick(&window, window.mapToGlobal(QPoint(600, 15)));
    EXPECT_FALSE(window.IsMaximized());
    EXPECT_EQ(maxButton(), QStringLiteral("expandBtn"));
    // Going back must restore the normal size of this account kind, which is 1320 wide and not
    // 1280.
    EXPECT_EQ(window.size(), QSize(1320, 800));
    WidgetTest::DoubleClick(&window, below);
    EXPECT_FALSE(window.IsMaximized());
    EXPECT_EQ(maxButton(), QStringLiteral("expandBtn"));

    // The slot toggles, so from the normal state it maximizes the window and flips the button as
    // the double click did.
    window.SltMainWndMaximized();
    EXPECT_TRUE(window.IsMaximized());
    EXPECT_EQ(maxButton(), QStringLiteral("narrowBtn"));
}

// The quote main window's trade button opens the trade window, and a second press brings
// the open one forward instead of opening another; it is found by its object name among
// all widgets. A fast-trade request or a user without a trade account opens none.
TEST_F(TradeMainWindowTest, TradeButtonOpensOneTradeWindowFoundByNameThroughTheTradeLogin)
{
    StartAs(2);
    // A reply with a token ends the login at the password, without a second factor, and the trade
    // window can follow directly.
    WidgetTrade::TradeBackEnd::Get().ServeJson("/clientAuthIB", {{"tradeToken", "TT-ib"}});
    CMainWindow main(nullptr, CMainWindow::Tray::Unavailable);
    auto* tradeButton = main.findChild<QPushButton*>(QStringLiteral("TradeBtn"));
    ASSERT_NE(tradeButton, nullptr);
    QTest::mouseClick(tradeButton, Qt::LeftButton);
    // The trade password first; a second press brings the same dialog forward.
    QWidget* login = nullptr;
    // The dialog is created by the flow behind the button, so it has to be found by name among the
    // top-level windows.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String("trade_login_window") && widget->isVisible())
            login = widget;
    ASSERT_NE(login, nullptr);
    // The trade window may not appear before the password has been accepted.
    EXPECT_TRUE(VisibleTradeWindows().isEmpty());
    QTest::mouseClick(tradeButton, Qt::LeftButton);
    // Counts the visible password dialogs after the second press. Each match adds one, and the
    // total must still be 1.
    int logins = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        logins += widget->objectName() == QLatin1String("trade_login_window") && widget->isVisible();
    EXPECT_EQ(logins, 1);
    QTest::keyClicks(login->findChild<QLineEdit*>(QStringLiteral("password")), QStringLiteral("135790"));
    login->findChild<QPushButton*>(QStringLiteral("login"))->click();
    ASSERT_TRUE(QTest::qWaitFor([] { return !VisibleTradeWindows().isEmpty(); }, 10000));
    QList<QWidget*> windows = VisibleTradeWindows();
    ASSERT_EQ(windows.size(), 1);
    EXPECT_NE(qobject_cast<CTradeMainWindow*>(windows.front()), nullptr);
    QWidget* byName = nullptr;
    // allWidgets also holds child widgets and hidden ones. The last match is kept, and it must be
    // the window that is on screen.
    for (QWidget* widget : QApplication::allWidgets())
        if (widget->objectName() == QLatin1String("trade_main_window"))
            byName = widget;
    EXPECT_EQ(byName, windows.front());

    // A minimized window still counts as visible for Qt, so the list has to be unchanged after the
    // press and the window no longer minimized.
    windows.front()->showMinimized();
    QTest::mouseClick(tradeButton, Qt::LeftButton);
    EXPECT_EQ(VisibleTradeWindows(), windows);
    EXPECT_FALSE(windows.front()->isMinimized());
    // Waits until the window is really gone. The checks below expect an empty list and would
    // otherwise find this one.
    CloseAll(windows);

    // The flag has to be up before the signal goes out, since it marks the request as a fast
    // trade. It is lowered again straight after the check.
    CGlobalSignal::GetInstance()->SetIsFastTradeReq(true);
    emit CGlobalSignal::GetInstance()->Signal_FastTrade();
    EXPECT_TRUE(VisibleTradeWindows().isEmpty());
    CGlobalSignal::GetInstance()->SetIsFastTradeReq(false);

    // An empty trade_account makes a user who is logged in but has no trade account. StartTest
    // replaces the earlier login, while the quote window and its button stay the same.
    QJsonObject noAccount = WidgetTrade::Account(0, "tok");
    noAccount.insert(QStringLiteral("trade_account"), QString());
    WidgetTrade::TradeBackEnd::Get().StartTest(noAccount);
    QTest::mouseClick(tradeButton, Qt::LeftButton);
    EXPECT_TRUE(VisibleTradeWindows().isEmpty());
}

// While the second factor of a login is asked, the trade button brings its dialog forward
// instead of starting a second login, whichever of the two dialogs is open.
TEST_F(TradeMainWindowTest, TheTradeButtonStartsNoSecondLoginWhileASecondFactorIsAsked)
{
    StartAs(1);
    // Without a tradeToken the password of kind 1 is accepted but leads on to the SMS dialog, the
    // state this test needs.
    WidgetTrade::TradeBackEnd::Get().ServeJson("/clientAuth", {{"random_code", "R-1"}});
    CMainWindow main(nullptr, CMainWindow::Tray::Unavailable);
    auto* tradeButton = main.findChild<QPushButton*>(QStringLiteral("TradeBtn"));
    ASSERT_NE(tradeButton, nullptr);
    // Returns a list and not just the first hit, so that a second dialog of the same name would be
    // noticed.
    const auto visible = [](const char* name) {
        QList<QWidget*> found;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->objectName() == QLatin1String(name) && widget->isVisible())
                found << widget;
        return found;
    };
    QTest::mouseClick(tradeButton, Qt::LeftButton);
    ASSERT_EQ(visible("trade_login_window").size(), 1);
    QWidget* login = visible("trade_login_window").front();
    QTest::keyClicks(login->findChild<QLineEdit*>(QStringLiteral("password")), QStringLiteral("135790"));
    login->findChild<QPushButton*>(QStringLiteral("login"))->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return visible("trade_login_sms_verify_window").size() == 1; }, 10000));

    // The order matters: the identity dialog is opened from the SMS dialog's link, so the SMS
    // dialog has to be checked first.
    for (const char* dialog : {"trade_login_sms_verify_window", "trade_login_assist_verify_window"}) {
        SCOPED_TRACE(dialog);
        if (QByteArray(dialog) == "trade_login_assist_verify_window") {
            visible("trade_login_sms_verify_window").front()->findChild<QPushButton*>(QStringLiteral("link"))->click();
            ASSERT_TRUE(QTest::qWaitFor([&] { return visible(dialog).size() == 1; }, 5000));
        }
        // The password request that led here is already in the list. Comparing with this count
        // shows that the press has sent no other.
        const int asked = WidgetTrade::TradeBackEnd::Get().At("/clientAuth").size();
        QTest::mouseClick(tradeButton, Qt::LeftButton);
        QTest::qWait(100); // nothing opens and nothing is sent
        EXPECT_TRUE(visible("trade_login_window").isEmpty());
        // The dialog that was open is still there, and there is one of it, not two.
        EXPECT_EQ(visible(dialog).size(), 1);
        EXPECT_EQ(WidgetTrade::TradeBackEnd::Get().At("/clientAuth").size(), asked);
    }
    visible("trade_login_assist_verify_window").front()->close();
    // Carries out the deferred deletion of the closed dialog now, while the main window still
    // exists, and not in some later test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A refused account-opening query is told over the main window, not at the corner of the
// screen.
TEST_F(TradeMainWindowTest, TheOpeningQuerysRefusalIsToldOverTheMainWindow)
{
    QJsonObject noAccount = WidgetTrade::Account(0, "tok");
    noAccount.insert(QStringLiteral("trade_account"), QString());
    WidgetTrade::TradeBackEnd::Get().StartTest(noAccount);
    // A non-zero status with a text makes the account-opening query a refused one, and the user
    // has to be told of it.
    WidgetTrade::TradeBackEnd::Get().ServeJson("/OpenAccount", {}, 5, QStringLiteral("服务繁忙"));
    CMainWindow main(nullptr, CMainWindow::Tray::Unavailable);
    // Moved away from the screen's origin, so that a toast placed at the corner would lie outside
    // the window's rectangle.
    main.move(300, 200);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    QTest::mouseClick(main.findChild<QPushButton*>(QStringLiteral("TradeBtn")), Qt::LeftButton);
    QWidget* toast = nullptr;
    // The toast comes after the reply and may not exist at first, so the pointer is tested before
    // its visibility. It is looked up below the main window, which must therefore be its parent.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        toast = main.findChild<QWidget*>(QStringLiteral("open_account_error"));
        return toast && toast->isVisible();
    }, 10000));
    // The window's rectangle is built in screen coordinates, because frameGeometry gives a
    // top-level toast's place on the screen.
    const QRect over(main.mapToGlobal(QPoint(0, 0)), main.size());
    EXPECT_TRUE(over.contains(toast->frameGeometry().center()))
        << toast->frameGeometry().center().x() << "," << toast->frameGeometry().center().y();
    // The toast is centred horizontally. A difference of one pixel is allowed, as halving an odd
    // width has to round.
    EXPECT_LT(qAbs(toast->frameGeometry().center().x() - over.center().x()), 2);
}

} // namespace
