/*
 * Presses the main window's trade button, or emits the hub's fast-trade signal, and checks which
 * requests reach the loopback back end, which top-level window appears and which hub signals go
 * out. The tests share one course: start the back end with an account, set its replies, build a
 * main window, trigger the flow, then wait for a request, a window or a log line. Windows are
 * found by object name or class among the visible ones, so one left open can satisfy or spoil a
 * later check. The trade token, fast-trade flag, page step and configured addresses sit in
 * singletons that outlive a test, so they are put back between cases.
 */
#include "AccountEstablishStatus.h"
#include "CGetTradeClientToken.h"
#include "CGlobalSignal.h"
#include "CMainWindow.h"
#include "CPopupWndCenter.h"
#include "CStepManager.h"
#include "CTradeLogin.h"
#include "CTradeSTCashInLoin.h"
#include "CUrlCfg.h"
#include "LogRecorder.h"
#include "STAccountPayTips.h"
#include "SetInitialTradePassword.h"
#include "TopLevelWindows.h"
#include "TradeBackEnd.h"
#include "TradeLoginSupport.h"

#include <QApplication>
#include <algorithm>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace {

using WidgetTrade::TradeBackEnd;
using WidgetTrade::Visible;
using WidgetTrade::VisibleOf;

// Upper limit for a positive wait: qWaitFor returns as soon as its condition holds, so a passing
// run does not spend it. Absence cannot be awaited that way, so those checks use short fixed
// waits.
constexpr int kWaitMs = 30000;

// The main window's way from the trade button to the account popups and on to the trade
// password, against the trading back end on loopback.
class AccountEntryFlowTest : public ::testing::Test
{
protected:
    // Also runs after a failed ASSERT has left the test body early, so a broken test does not hand
    // its windows or flags to the next one.
    void TearDown() override
    {
        CloseAll();
        // The opening-status test loads its own addresses into the process-wide configuration;
        // this replaces them.
        CUrlCfg::GetInstance()->LoadCfgFromData(R"({"open_account": ""})");
    }

    // Called by TearDown and also at the top of most table loops, because popups opened by one row
    // are still visible when the next begins and would be counted there.
    static void CloseAll()
    {
        // These windows are recognised by object name; the two loops below go by class instead.
        for (const char* name : {"trade_ST_CashIn", "trade_login_window", "trade_main_window", "AccountEstablishStatus"})
            for (QWidget* window : Visible(QLatin1String(name)))
                window->close();
        for (CTradeSTCashInLoin* window : VisibleOf<CTradeSTCashInLoin>())
            window->close();
        for (SetInitialTradePassword* window : VisibleOf<SetInitialTradePassword>())
            window->close();
        // Handles the events queued by closing before the shared state is reset.
        QApplication::processEvents();
        // Both values would steer the next press. The row "cancelled during fast trade", for
        // example, leaves the flag on, and the row after it presses the button before setting its
        // own flag.
        CGetTradeClientToken::GetInstance()->SetTradeClientToken({});
        CGlobalSignal::GetInstance()->SetIsFastTradeReq(false);
    }

    // Sends a mouse click to the real button, so the button's own wiring is tested too. Tests that
    // need the fast-trade entry emit Signal_FastTrade on the hub instead.
    void ClickTrade(CMainWindow& main)
    {
        QTest::mouseClick(main.findChild<QPushButton*>(QStringLiteral("TradeBtn")), Qt::LeftButton);
    }
};

TEST_F(AccountEntryFlowTest, MainWindowRegistersTheStatusPopup)
{
    TradeBackEnd::Get().StartTest(WidgetTrade::Account(2, "tok"));
    CMainWindow main(nullptr, CMainWindow::Tray::Unavailable);
    // The popup centre hands out windows by id; the cast proves that the one stored under this id
    // has the expected class.
    auto* status = qobject_cast<AccountEstablishStatus*>(CPopupWndCenter::GetInstance()->GetWnd(AccountEstablishStatus::kPopupId));
    ASSERT_NE(status, nullptr);
    // Building the main window only registers the popup: it has no parent and stays hidden until
    // the flow shows it.
    EXPECT_EQ(status->parentWidget(), nullptr);
    EXPECT_FALSE(status->isVisible());
}

TEST_F(AccountEntryFlowTest, SaxoPayInTipsLeadToTheFirstLoginStepsOnlyWhenAsked)
{
    // has_cash_in decides whether the tips appear, and first_login counts only once their login
    // button is pressed. So 0/1 goes tips, first-login steps, trade login; 0/0 goes tips, trade
    // login; 1/1 skips both although first_login is 1.
    const struct
    {
        const char* hasCashIn;
        const char* firstLogin;
        bool tips;
        bool firstLoginSteps;
    } cases[] = {
        {"0", "1", true, true},
        {"0", "0", true, false},
        {"1", "1", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.hasCashIn) + "/" + c.firstLogin);
        CloseAll();
        QJsonObject account = WidgetTrade::Account(3, "tok-st");
        // The account number and e-mail are set here so that the labels of the first-login steps
        // can be compared with them further down.
        account.insert(QStringLiteral("trade_account"), QStringLiteral("S6600012345"));
        account.insert(QStringLiteral("email"), QStringLiteral("st@example.invalid"));
        TradeBackEnd::Get().StartTest(account);
        TradeBackEnd::Get().ServeJson("/cashInfoST", {{"has_cash_in", c.hasCashIn},
                                                      {"first_login", c.firstLogin},
                                                      {"notice", "notice"},
                                                      {"info", QJsonArray{QJsonObject{{"label", "银行"}, {"name", "汇丰"}}}}});
        CMainWindow main(nullptr, CMainWindow::Tray::Unavailable);
        ClickTrade(main);
        ASSERT_TRUE(TradeBackEnd::Get().WaitFor("/cashInfoST"));
        EXPECT_EQ(TradeBackEnd::Get().LastForm("/cashInfoST").value(QStringLiteral("token")), QStringLiteral("tok-st"));
        // Without tips the press leads on to the trade login by itself, and the rest of the loop
        // body does not apply.
        if (!c.tips) {
            EXPECT_TRUE(QTest::qWaitFor([] { return !Visible(QStringLiteral("trade_login_window")).isEmpty(); }, kWaitMs));
            EXPECT_TRUE(Visible(QStringLiteral("trade_ST_CashIn")).isEmpty());
            continue;
        }
        ASSERT_TRUE(QTest::qWaitFor([] { return !Visible(QStringLiteral("trade_ST_CashIn")).isEmpty(); }, kWaitMs));
        // A second press while the tips are open does not open a second one.
        ClickTrade(main);
        // The count includes the first press, so 2 proves that the second press did ask again.
        // Without that, a single tips window would prove nothing.
        ASSERT_TRUE(TradeBackEnd::Get().WaitFor("/cashInfoST", 2));
        QTest::qWait(50); // no second tips window comes
        const QList<QWidget*> tips = Visible(QStringLiteral("trade_ST_CashIn"));
        // ASSERT rather than EXPECT, since front() below needs a non-empty list.
        ASSERT_EQ(tips.size(), 1);
        EXPECT_TRUE(Visible(QStringLiteral("trade_login_window")).isEmpty());

        tips.front()->findChild<QPushButton*>(QStringLiteral("loginBtn"))->click();
        QApplication::processEvents();
        const QList<CTradeSTCashInLoin*> steps = VisibleOf<CTradeSTCashInLoin>();
        // Steps are looked up right after the click, while the login window is given time to come.
        if (!c.firstLoginSteps) {
            EXPECT_TRUE(steps.isEmpty());
            EXPECT_TRUE(QTest::qWaitFor([] { return Visible(QStringLiteral("trade_login_window")).size() == 1; }, kWaitMs));
            continue;
        }
        ASSERT_EQ(steps.size(), 1);
        EXPECT_EQ(steps.front()->findChild<QLabel*>(QStringLiteral("labelcontent5"))->text(), QStringLiteral("S6600012345"));
        EXPECT_EQ(steps.front()->findChild<QLabel*>(QStringLiteral("labelcontent6"))->text(),
                  QStringLiteral("st@example.invalid"));
        // The trade login has to hold back until the button in the steps window is pressed.
        EXPECT_TRUE(Visible(QStringLiteral("trade_login_window")).isEmpty());
        steps.front()->findChild<QPushButton*>(QStringLiteral("loginBtn"))->click();
        EXPECT_TRUE(QTest::qWaitFor([] { return Visible(QStringLiteral("trade_login_window")).size() == 1; }, kWaitMs));
    }
}

TEST_F(AccountEntryFlowTest, FailedCashInformationOpensNothing)
{
    TradeBackEnd::Get().StartTest(WidgetTrade::Account(3, "tok-st"));
    // Fails twice over: status 500 and a body that does not parse as JSON.
    TradeBackEnd::Get().Serve("/cashInfoST", KestTest::HttpReply::json("{not json", 500));
    CMainWindow main(nullptr, CMainWindow::Tray::Unavailable);
    // Created before the press so that the error line cannot be missed.
    KestTest::LogRecorder log;
    ClickTrade(main);
    ASSERT_TRUE(TradeBackEnd::Get().WaitFor("/cashInfoST"));
    // The log line marks the moment the failure has been handled. The arrival of the request alone
    // would be too early to conclude that no window opens.
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.Messages().join('\n').contains(QLatin1String("CashInfoReply------err:")); },
                                kWaitMs));
    QTest::qWait(50); // nothing opens
    EXPECT_TRUE(Visible(QStringLiteral("trade_ST_CashIn")).isEmpty());
    EXPECT_TRUE(Visible(QStringLiteral("trade_main_window")).isEmpty());
}

TEST_F(AccountEntryFlowTest, UserWithoutTradeAccountSeesTheOpeningStatus)
{
    // The characters +, & and = have a meaning in a query. Put in unescaped, this token would
    // split at the & into "tok+open" and a second, nameless item, so the query check below fails
    // unless it is encoded.
    const char* const token = "tok+open&=x";
    // An empty account list gives status 1, status_num 2 gives 2 and status_num 5 gives 3. The
    // last two share their button text, so only openStatus() tells them apart.
    const struct
    {
        const char* name;
        QJsonObject data;
        int status;
        const char* button;
    } cases[] = {
        {"no record", {{"recommend_broker", "KestInteractive"}, {"account_lists", QJsonArray{}}}, 1, "立即开户"},
        {"in progress",
         {{"recommend_broker", "KestInteractive"},
          {"account_lists", QJsonArray{QJsonObject{{"broker", "KestInteractive"}, {"status_num", 2}}}}},
         2,
         "开户中"},
        {"opened",
         {{"recommend_broker", "KestInteractive"},
          {"account_lists", QJsonArray{QJsonObject{{"broker", "KestInteractive"}, {"status_num", 5}}}}},
         3,
         "开户中"},
    };
    CUrlCfg::GetInstance()->LoadCfgFromData(R"({"open_account": "https://open.example/h5"})");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QJsonObject account = WidgetTrade::Account(1, token);
        // Clearing the account number is what sends the flow to /OpenAccount.
        account.insert(QStringLiteral("trade_account"), QString());
        TradeBackEnd::Get().StartTest(account);
        TradeBackEnd::Get().ServeJson("/OpenAccount", c.data);
        CGlobalSignal::GetInstance()->SetIsFastTradeReq(true); // the flag changes nothing here
        KestTest::LogRecorder log;
        CMainWindow main(nullptr, CMainWindow::Tray::Unavailable);
        emit CGlobalSignal::GetInstance()->Signal_FastTrade();
        // Switched off before the event loop runs again, so the reply is handled with the flag
        // off.
        CGlobalSignal::GetInstance()->SetIsFastTradeReq(false);
        ASSERT_TRUE(TradeBackEnd::Get().WaitFor("/OpenAccount"));
        ASSERT_TRUE(QTest::qWaitFor([] { return !Visible(QStringLiteral("AccountEstablishStatus")).isEmpty(); }, kWaitMs));
        auto* status = qobject_cast<AccountEstablishStatus*>(Visible(QStringLiteral("AccountEstablishStatus")).front());
        ASSERT_NE(status, nullptr);
        EXPECT_EQ(status->openStatus(), c.status);
        EXPECT_EQ(status->findChild<QPushButton*>(QStringLiteral("sureBtn"))->text(), QString::fromUtf8(c.button));
        const QUrl address(status->openUrl());
        EXPECT_EQ(address.adjusted(QUrl::RemoveQuery).toString(), QStringLiteral("https://open.example/h5/saxo/"));
        const QUrlQuery query(address);
        // Comparing lists fixes the order as well as the values. The broker item is not the
        // recommend_broker of the reply.
        EXPECT_EQ(query.queryItems(QUrl::FullyDecoded),
                  (QList<QPair<QString, QString>>{{"source", "KestPC"}, {"token", token}, {"broker", "KestInternational"}}));
        // The address carries the token, so the lines recorded since before the press are searched
        // for the token's beginning.
        for (const QString& line : log.Messages())
            EXPECT_FALSE(line.contains(QLatin1String("tok+open"))) << line.toStdString();
        // This loop does not call CloseAll, and a popup still open would satisfy the next row's
        // wait at once with the old status.
        status->close();
    }

    // Not over a private link: the button only closes.
    CUrlCfg::GetInstance()->LoadCfgFromData(R"({"open_account": "http://open.example/h5"})");
    // Kind 3 reaches the same popup as kind 1 once its account number is cleared.
    QJsonObject account = WidgetTrade::Account(3, token);
    account.insert(QStringLiteral("trade_account"), QString());
    TradeBackEnd::Get().StartTest(account);
    CMainWindow main(nullptr, CMainWindow::Tray::Unavailable);
    ClickTrade(main);
    ASSERT_TRUE(QTest::qWaitFor([] { return !Visible(QStringLiteral("AccountEstablishStatus")).isEmpty(); }, kWaitMs));
    EXPECT_TRUE(qobject_cast<AccountEstablishStatus*>(Visible(QStringLiteral("AccountEstablishStatus")).front())->openUrl().isEmpty());
}

// Which request the trade button sends, which window comes next and which hub signals go
// out, for every kind of user.
TEST_F(AccountEntryFlowTest, TradeButtonLeadsEachUserToTheNextWindow)
{
    // LoginWindow and InitialPassword end in a new window, FrontOnly restores the open trade
    // window without a request, and FastTrade only sends the signal and settles the page.
    enum Expect { LoginWindow, InitialPassword, FrontOnly, FastTrade };
    // An open trade window wins in both rows that have one, for kind 2 with a trade token and kind
    // 3 without. The fast flag takes effect only together with a trade token: with "tt" it leads
    // to FastTrade, with none to the login window.
    const struct
    {
        const char* name;
        int kind;
        const char* tradeToken;
        bool fastFlag;
        int pageType; // the page shown when the button is pressed
        bool openTradeWindow;
        const char* setTradePwd; // the Saxo user's index reply
        Expect expect;
        // The full set for the row: listed paths must arrive, and those of the four checked at the
        // end of the loop that are not listed must stay unasked.
        QByteArrayList requests;
    } cases[] = {
        {"standard, not logged in", 0, "", false, 0, false, "1", LoginWindow, {"/get_trade_setting"}},
        {"IB, fast flag without trade token", 2, "", true, 0, false, "1", LoginWindow, {"/get_trade_setting"}},
        {"IB, trade window open", 2, "tt", false, 0, true, "1", FrontOnly, {}},
        {"standard, fast trade from the quote list", 0, "tt", true, 0, false, "1", FastTrade, {}},
        {"standard, fast trade on the stock page", 0, "tt", true, 1, false, "1", FastTrade, {}},
        {"Saxo, password set", 3, "", false, 0, false, "1", LoginWindow,
         {"/cashInfoST", "/user_index_info", "/get_trade_setting"}},
        {"Saxo, no password yet", 3, "", false, 0, false, "0", InitialPassword, {"/cashInfoST", "/user_index_info"}},
        {"Saxo, trade window open", 3, "", false, 0, true, "1", FrontOnly, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CloseAll();
        TradeBackEnd::Get().StartTest(WidgetTrade::Account(c.kind, "tok"));
        TradeBackEnd::Get().ServeJson("/cashInfoST", {{"has_cash_in", "1"}});
        TradeBackEnd::Get().ServeJson("/user_index_info", {{"saxo_login", "1"}, {"set_trade_pwd", c.setTradePwd}});
        CMainWindow main(nullptr, CMainWindow::Tray::Unavailable);
        if (c.pageType == 1)
            CStepManager::GetInstance()->GoStep(PageConf{1, 3, 2, 2, 3, 5});
        // Held as a copy, so page changes made by the press cannot alter it before the comparison.
        const PageConf before = CStepManager::GetInstance()->GetCurStep();
        // The flow looks for the trade window by object name, so a plain widget with that name is
        // enough. Being local, it is gone before the next row.
        QWidget tradeWindow;
        tradeWindow.setObjectName(QStringLiteral("trade_main_window"));
        if (c.openTradeWindow) {
            // Starting minimized makes being brought forward observable: the FrontOnly branch
            // expects the state to be lifted.
            tradeWindow.showMinimized();
            QApplication::processEvents();
        }
        CGetTradeClientToken::GetInstance()->SetTradeClientToken(c.tradeToken);
        CGlobalSignal* hub = CGlobalSignal::GetInstance();
        QSignalSpy orderAdd(hub, &CGlobalSignal::Signal_FastTradeOrderAdd);
        hub->SetIsFastTradeReq(c.fastFlag);
        emit hub->Signal_FastTrade();

        for (const QByteArray& path : c.requests) {
            // From here on the loop uses EXPECT only, so a failing row still reaches the page
            // reset at its end, which an ASSERT would skip.
            EXPECT_TRUE(TradeBackEnd::Get().WaitFor(path)) << path.toStdString();
        }
        switch (c.expect) {
        case LoginWindow:
            EXPECT_TRUE(QTest::qWaitFor([] { return Visible(QStringLiteral("trade_login_window")).size() == 1; }, kWaitMs));
            // The request must carry the account's token, not the trade token.
            EXPECT_EQ(TradeBackEnd::Get().LastForm("/get_trade_setting").value(QStringLiteral("token")), QStringLiteral("tok"));
            break;
        case InitialPassword:
            EXPECT_TRUE(QTest::qWaitFor([] { return VisibleOf<SetInitialTradePassword>().size() == 1; }, kWaitMs));
            EXPECT_TRUE(Visible(QStringLiteral("trade_login_window")).isEmpty());
            break;
        case FrontOnly:
            QTest::qWait(50); // nothing else opens
            EXPECT_FALSE(tradeWindow.isMinimized());
            EXPECT_TRUE(Visible(QStringLiteral("trade_login_window")).isEmpty());
            break;
        case FastTrade: {
            // Read without a wait: these rows list no requests, so no event loop has run since the
            // emit and the signal must come directly from it.
            EXPECT_EQ(orderAdd.count(), 1);
            EXPECT_FALSE(hub->IsFastTradeReq());
            const PageConf& now = CStepManager::GetInstance()->GetCurStep();
            // From the stock page the user stays where he was; from the quote list the step
            // becomes {1, 0, 2, 2, 3, 5}.
            const PageConf expected = c.pageType == 1 ? before : PageConf{1, 0, 2, 2, 3, 5};
            EXPECT_TRUE(now == expected);
            break;
        }
        }
        if (c.expect != FastTrade) {
            EXPECT_EQ(orderAdd.count(), 0);
        }
        QTest::qWait(20); // nothing else is asked
        for (const char* path : {"/OpenAccount", "/cashInfoST", "/user_index_info", "/get_trade_setting"}) {
            // The waits above prove only that listed paths came. For "no password yet" this adds
            // that /OpenAccount and /get_trade_setting did not.
            if (!c.requests.contains(path)) {
                EXPECT_TRUE(TradeBackEnd::Get().At(path).isEmpty()) << path;
            }
        }
        // The step manager outlives the main window, so the page is put back before the next row
        // starts.
        CStepManager::GetInstance()->ResetStep();
        CStepManager::GetInstance()->GoFirstStep();
    }
}

// What the trade login's outcome leads to: nothing when cancelled, the trade main window on
// the next turn, or the fast-trade signals in their order while the fast trade was asked for.
TEST_F(AccountEntryFlowTest, TradeLoginOutcomeDecidesTheNextStep)
{
    // The outcome is given by emitting the dialog's own signal, so no password is entered. Only
    // success has an effect, and the flag then chooses between the main window and the three
    // signals.
    const struct
    {
        const char* name;
        bool success;
        bool fastFlag;
        bool mainWindow;
        QStringList signalOrder;
    } cases[] = {
        {"cancelled", false, false, false, {}},
        {"cancelled during fast trade", false, true, false, {}},
        {"logged in", true, false, true, {}},
        {"logged in for fast trade", true, true, false, {"tradable", "orderAdd", "tradeInfo"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CloseAll();
        TradeBackEnd::Get().StartTest(WidgetTrade::Account(2, "tok"));
        CMainWindow main(nullptr, CMainWindow::Tray::Unavailable);
        ClickTrade(main);
        ASSERT_TRUE(QTest::qWaitFor([] { return VisibleOf<CTradeLogin>().size() == 1; }, kWaitMs));
        CGlobalSignal* hub = CGlobalSignal::GetInstance();
        QStringList order;
        // Ties the lambdas below to this row. The hub lives on, but context is declared after
        // order and so destroyed before it, which cuts the connections while the captured list
        // still exists.
        QObject context;
        QObject::connect(hub, &CGlobalSignal::Signal_QueryIsTradable, &context, [&] { order << "tradable"; });
        QObject::connect(hub, &CGlobalSignal::Signal_FastTradeOrderAdd, &context, [&] { order << "orderAdd"; });
        QObject::connect(hub, &CGlobalSignal::Signal_ReqTradeInfo, &context, [&] { order << "tradeInfo"; });
        // Set after the press, so that it bears on the login's outcome and not on the way to the
        // login window.
        hub->SetIsFastTradeReq(c.fastFlag);
        CTradeLogin* login = VisibleOf<CTradeLogin>().front();
        // The dialog is used again on the next line, so whatever handles this signal must not
        // delete it on the spot.
        emit login->SignalLoginSuccess(c.success);
        login->close();
        // No event loop has run since the emit, so the signals must have been sent synchronously
        // and in this order.
        EXPECT_EQ(order, c.signalOrder);
        // The trade main window comes on a later turn of the event loop, never at once.
        EXPECT_TRUE(Visible(QStringLiteral("trade_main_window")).isEmpty());
        if (c.mainWindow) {
            EXPECT_TRUE(QTest::qWaitFor([] { return Visible(QStringLiteral("trade_main_window")).size() == 1; }, kWaitMs));
        } else {
            QTest::qWait(50); // nothing opens
            EXPECT_TRUE(Visible(QStringLiteral("trade_main_window")).isEmpty());
        }
        CStepManager::GetInstance()->ResetStep();
        CStepManager::GetInstance()->GoFirstStep();
    }
}

// Only an accepted reply goes on (status 0; a negative one is a refusal too): a refused or
// failed reply ends the flow without a window and the server's text is shown.
TEST_F(AccountEntryFlowTest, FailedRepliesOpenNoWindow)
{
    // The log text shows which handler refused the reply, so a flow that stopped at an earlier
    // step does not pass for the intended failure.
    const struct
    {
        const char* name;
        int kind;
        bool tradeAccount;
        QByteArray path;
        double status;
        const char* log;
    } cases[] = {
        {"open count", 1, false, "/OpenAccount", 3, "-----OnOpenAccountReply_err="},
        {"open count, negative status", 1, false, "/OpenAccount", -2, "-----OnOpenAccountReply_err="},
        {"cash information, negative status", 3, true, "/cashInfoST", -1, "CashInfoReply------err:"},
        {"user index", 3, true, "/user_index_info", 2, "-----slotIndexInfo_err="},
        {"user index, negative status", 3, true, "/user_index_info", -1, "-----slotIndexInfo_err="},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CloseAll();
        QJsonObject account = WidgetTrade::Account(c.kind, "tok");
        // Without an account number the flow asks /OpenAccount; with one, kind 3 goes through
        // /cashInfoST to /user_index_info.
        if (!c.tradeAccount)
            account.insert(QStringLiteral("trade_account"), QString());
        TradeBackEnd::Get().StartTest(account);
        // Accepted replies for the steps before the tested one, so that the flow gets that far.
        TradeBackEnd::Get().ServeJson("/cashInfoST", {{"has_cash_in", "1"}});
        TradeBackEnd::Get().ServeJson("/user_index_info", {{"saxo_login", "1"}, {"set_trade_pwd", "1"}});
        // Served last so that it takes the place of the accepted reply for this path. Its data
        // would let the flow go on, which leaves the status as the only reason to stop.
        TradeBackEnd::Get().ServeJson(c.path, {{"saxo_login", "1"}, {"set_trade_pwd", "1"}, {"has_cash_in", "1"}},
                                      c.status, QStringLiteral("服务繁忙"));
        KestTest::LogRecorder log;
        CMainWindow main(nullptr, CMainWindow::Tray::Unavailable);
        ClickTrade(main);
        ASSERT_TRUE(TradeBackEnd::Get().WaitFor(c.path));
        ASSERT_TRUE(QTest::qWaitFor([&] { return log.Messages().join('\n').contains(QLatin1String(c.log)); }, kWaitMs));
        const auto labels = main.findChildren<QLabel*>();
        // The message may be in any label under the main window, but it has to be visible.
        EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [](QLabel* label) {
            return label->isVisible() && label->text() == QStringLiteral("服务繁忙");
        }));
        QTest::qWait(50); // nothing opens
        for (const char* name : {"AccountEstablishStatus", "trade_login_window", "trade_Weblogin_window", "trade_main_window"}) {
            EXPECT_TRUE(Visible(QLatin1String(name)).isEmpty()) << name;
        }
        EXPECT_TRUE(VisibleOf<SetInitialTradePassword>().isEmpty());
    }
}

// Every press sends the request once more, but its reply runs the branch once.
TEST_F(AccountEntryFlowTest, RepeatedPressesRunTheReplyOnce)
{
    TradeBackEnd::Get().StartTest(WidgetTrade::Account(3, "tok"));
    TradeBackEnd::Get().ServeJson("/cashInfoST", {{"has_cash_in", "1"}});
    TradeBackEnd::Get().ServeJson("/user_index_info", {{"saxo_login", "1"}, {"set_trade_pwd", "0"}});
    CMainWindow main(nullptr, CMainWindow::Tray::Unavailable);
    ClickTrade(main);
    ASSERT_TRUE(QTest::qWaitFor([] { return VisibleOf<SetInitialTradePassword>().size() == 1; }, kWaitMs));
    // Closed because an open popup would only be brought forward by the next press, and no second
    // request would go out.
    for (SetInitialTradePassword* window : VisibleOf<SetInitialTradePassword>())
        window->close();
    ClickTrade(main);
    ASSERT_TRUE(TradeBackEnd::Get().WaitFor("/user_index_info", 2));
    // Waits for at least one, not exactly one: a doubled popup then fails at the count below
    // instead of running out the long wait.
    ASSERT_TRUE(QTest::qWaitFor([] { return !VisibleOf<SetInitialTradePassword>().isEmpty(); }, kWaitMs));
    QTest::qWait(100); // no second popup comes
    EXPECT_EQ(VisibleOf<SetInitialTradePassword>().size(), 1);
}

// The first-password popup that a trade login's answer opens (without parent) is one of the
// trade windows the trade button looks for: a later press brings it forward instead of
// starting another login that ends in a second popup.
TEST_F(AccountEntryFlowTest, AnOpenFirstPasswordPopupIsBroughtForward)
{
    // The two kinds start differently, kind 2 at the login window and kind 3 at /cashInfoST, and
    // both must stop at the open popup.
    const struct
    {
        const char* name;
        int kind;
    } cases[] = {{"IB account", 2}, {"ST account", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CloseAll();
        TradeBackEnd::Get().StartTest(WidgetTrade::Account(c.kind, "tok"));
        TradeBackEnd::Get().ServeJson("/cashInfoST", {{"has_cash_in", "1"}});
        TradeBackEnd::Get().ServeJson("/user_index_info", {{"saxo_login", "1"}, {"set_trade_pwd", "0"}});
        CMainWindow main(nullptr, CMainWindow::Tray::Unavailable);
        // Opens the popup directly, so no login window or request from getting there can blur the
        // checks.
        TradeLoginSupport::OpenInitialPassword();
        const QList<SetInitialTradePassword*> open = VisibleOf<SetInitialTradePassword>();
        ASSERT_EQ(open.size(), 1);
        // Minimized first, so that the press has a visible effect to check.
        open.front()->showMinimized();

        ClickTrade(main);
        QTest::qWait(1000); // nothing else opens, nothing is asked
        // Compares the pointers, so the popup must be the same window and not a new one in its
        // place.
        EXPECT_EQ(VisibleOf<SetInitialTradePassword>(), open);
        EXPECT_FALSE(open.front()->isMinimized());
        EXPECT_TRUE(Visible(QStringLiteral("trade_login_window")).isEmpty());
        for (const char* path : {"/cashInfoST", "/user_index_info"})
            EXPECT_TRUE(TradeBackEnd::Get().At(path).isEmpty()) << path;
    }
}

} // namespace
