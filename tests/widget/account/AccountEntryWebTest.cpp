// The main window's way through the Saxo web login, with a real web view.
#include "CMainWindow.h"
#include "CTradeSTWebLogin.h"
#include "SetInitialTradePassword.h"
#include "TopLevelWindows.h"
#include "TradeBackEnd.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

namespace {

using WidgetTrade::TradeBackEnd;
using WidgetTrade::Visible;
using WidgetTrade::VisibleOf;

constexpr int kWaitMs = 30000;

void CloseAll()
{
    for (const char* name : {"trade_login_window", "trade_Weblogin_window"})
        for (QWidget* window : Visible(QLatin1String(name)))
            window->close();
    for (SetInitialTradePassword* window : VisibleOf<SetInitialTradePassword>())
        window->close();
    QApplication::processEvents();
}

void ClickTrade(CMainWindow& main)
{
    QTest::mouseClick(main.findChild<QPushButton*>(QStringLiteral("TradeBtn")), Qt::LeftButton);
}

// The Saxo web login comes first where the back end asks for it: its title names the
// account, and its success closes it and goes on to the first password or the trade login.
TEST(AccountEntryWebTest, SaxoWebLoginLeadsToThePasswordStep)
{
    const struct
    {
        const char* setTradePwd;
        bool initialPassword;
    } cases[] = {{"0", true}, {"1", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setTradePwd);
        CloseAll();
        TradeBackEnd::Get().StartTest(WidgetTrade::Account(3, "tok"));
        TradeBackEnd::Get().ServeJson("/cashInfoST", {{"has_cash_in", "1"}});
        // Not a configured first-party address: the window opens without loading it.
        TradeBackEnd::Get().ServeJson("/user_index_info", {{"saxo_login", "0"},
                                                           {"saxo_login_url", "https://elsewhere.example/login"},
                                                           {"trade_account", "S-77"},
                                                           {"set_trade_pwd", c.setTradePwd}});
        CMainWindow main(nullptr, CMainWindow::Tray::Unavailable);
        ClickTrade(main);
        ASSERT_TRUE(QTest::qWaitFor([] { return VisibleOf<CTradeSTWebLogin>().size() == 1; }, kWaitMs));
        CTradeSTWebLogin* web = VisibleOf<CTradeSTWebLogin>().front();
        EXPECT_EQ(web->windowTitle(), QStringLiteral("盛宝账户(S-77)"));
        EXPECT_TRUE(Visible(QStringLiteral("trade_login_window")).isEmpty());
        EXPECT_TRUE(TradeBackEnd::Get().At("/get_trade_setting").isEmpty());
        // A second press while it is open brings it forward instead of asking again.
        ClickTrade(main);
        QTest::qWait(50); // nothing is asked again
        EXPECT_EQ(TradeBackEnd::Get().At("/cashInfoST").size(), 1);

        emit web->sigWebLoginSuccessed();
        QApplication::processEvents();
        EXPECT_TRUE(VisibleOf<CTradeSTWebLogin>().isEmpty());
        EXPECT_EQ(VisibleOf<SetInitialTradePassword>().size(), c.initialPassword ? 1 : 0);
        EXPECT_EQ(Visible(QStringLiteral("trade_login_window")).size(), c.initialPassword ? 0 : 1);
    }
}

// One trade login at a time: two presses of the trade button within one round trip of the
// Saxo steps open one window of the step the back end asks for, the web login included.
TEST(AccountEntryWebTest, TwoPressesWithinOneRoundTripOpenOneLogin)
{
    const auto webLogins = [] { return VisibleOf<CTradeSTWebLogin>().size(); };
    const auto firstPasswords = [] { return VisibleOf<SetInitialTradePassword>().size(); };
    const auto passwordDialogs = [] { return Visible(QStringLiteral("trade_login_window")).size(); };
    const struct
    {
        const char* name;
        const char* saxoLogin;
        const char* setTradePwd;
        std::function<int()> shown;
    } cases[] = {
        {"web login", "0", "1", webLogins},
        {"first password", "1", "0", firstPasswords},
        {"trade password", "1", "1", passwordDialogs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CloseAll();
        TradeBackEnd::Get().StartTest(WidgetTrade::Account(3, "tok"));
        TradeBackEnd::Get().ServeJson("/cashInfoST", {{"has_cash_in", "1"}});
        TradeBackEnd::Get().ServeJson("/user_index_info", {{"saxo_login", c.saxoLogin},
                                                           {"saxo_login_url", "https://elsewhere.example/login"},
                                                           {"trade_account", "S-77"},
                                                           {"set_trade_pwd", c.setTradePwd}});
        CMainWindow main(nullptr, CMainWindow::Tray::Unavailable);
        ClickTrade(main);
        ClickTrade(main);
        ASSERT_TRUE(QTest::qWaitFor([&] { return c.shown() >= 1; }, kWaitMs));
        QTest::qWait(300); // no second window comes
        EXPECT_EQ(c.shown(), 1);
        EXPECT_EQ(TradeBackEnd::Get().At("/cashInfoST").size(), 1);
        EXPECT_EQ(TradeBackEnd::Get().At("/user_index_info").size(), 1);
    }
    CloseAll();
}

// The title names the Saxo account as the server gave it: markup in it is text.
TEST(AccountEntryWebTest, SaxoTitleIsPlainText)
{
    CTradeSTWebLogin web(nullptr);
    const QString title = QStringLiteral("盛宝账户(<b>S-77</b>)");
    web.setTitleText(title);
    const auto* label = web.findChild<QLabel*>(QStringLiteral("user"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), title);
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
}

} // namespace
