// The trade password dialog and the global account's second factors against the loopback
// trading back end: what each reply stores, shows, emits and records, the keys, and the
// hand-over from dialog to dialog up to the trade main window.
#include "CTaderLogin_Assist_Verify.h"
#include "CTaderLogin_SMS_Verify.h"
#include "CTradeLogin.h"

#include "CGetTradeClientToken.h"
#include "FrameTestSupport.h"
#include "LogRecorder.h"
#include "TradeBackEnd.h"

#include <QApplication>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using KestTest::HttpReply;
using WidgetTrade::TradeBackEnd;

// Kept in one place because the tests type it, derive the expected request from it, and search the
// log and the analytics events for it.
constexpr const char* kPassword = "Pw135790";

// Kinds 0 and 1 share one path, while 2 and 3 have their own. The kind indexes the array directly,
// so it must lie between 0 and 3.
const char* AuthPath(int kind)
{
    static const char* const paths[] = {"/clientAuth", "/clientAuth", "/clientAuthIB", "/clientAuthST"};
    return paths[kind];
}

// Finds the first visible top-level window of that name, or null. The visibility test matters: a
// closed window can stay in Qt's list, hidden, until its deferred deletion has run.
QWidget* TopLevel(const char* name)
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String(name) && widget->isVisible())
            return widget;
    return nullptr;
}

// A null window gives null again, so a call can be chained to TopLevel. The type is part of the
// search: a widget of that name but of another class is not found.
template <class T = QWidget>
T* Child(QWidget* window, const char* name)
{
    return window ? window->findChild<T*>(QLatin1String(name)) : nullptr;
}

class TradeLoginTest : public ::testing::Test
{
protected:
    // The order counts: close the dialogs, let the event loop run for work that the closing
    // queued, flush the deferred deletions, and clear the token last so that nothing handled on
    // the way can leave one behind.
    void TearDown() override
    {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->objectName().startsWith(QLatin1String("trade_")))
                widget->close();
        QTest::qWait(10);
        // Windows closed by the flow go with deleteLater.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The token sits in a singleton that outlives the test. Left in place, it would break a
        // later check that no token was stored.
        CGetTradeClientToken::GetInstance()->SetTradeClientToken(std::string());
    }

    // Logs in with one account of the kind; `extra` adds login-reply keys.
    static void LogIn(int kind, const QJsonObject& extra = {})
    {
        // Keys in extra replace those of the basic account, so a case can for instance blank out
        // the broker name with an empty string.
        QJsonObject account = WidgetTrade::Account(kind, "tok", QStringLiteral("Kest证券"));
        for (auto it = extra.begin(); it != extra.end(); ++it)
            account.insert(it.key(), it.value());
        TradeBackEnd::Get().StartTest(account);
        // Throws away the events recorded up to here, so that a test can count the ones its own
        // dialog causes.
        WidgetTest::TakeAnalyticsEvents();
    }

    // A shown password dialog with the password typed.
    static CTradeLogin* OpenLogin(int kind)
    {
        // The dialog has no parent and may be deleted once the flow closes it. A caller that looks
        // at it after a successful login needs a QPointer.
        auto* login = new CTradeLogin(EmBroker(kind), nullptr);
        login->show();
        QTest::keyClicks(Child<QLineEdit>(login, "password"), QLatin1String(kPassword));
        return login;
    }

    // Sends the typed password and waits for the reply to be handled.
    static void Send(CTradeLogin* login, int kind)
    {
        // Requests of earlier steps stay in the back end's list, so the wait is for one more than
        // before. With 2 already there it waits for the third.
        const int before = TradeBackEnd::Get().At(AuthPath(kind)).size();
        // The key goes to the dialog itself and not to the password field, so this also covers the
        // dialog's own handling of Return.
        QTest::keyClick(login, Qt::Key_Return);
        ASSERT_TRUE(TradeBackEnd::Get().WaitFor(AuthPath(kind), before + 1));
        // The wait above ends when the request has reached the back end. The reply still has to
        // travel back and be handled, which these 50 ms leave time for.
        QTest::qWait(50);
    }
};

// The outcome of one reply of the password's back end.
struct LoginCase
{
    // Goes into the trace together with the kind, so a failure names its row.
    const char* label;
    double status; // -1000: transport error
    const char* token;
    // Holds for kinds 0, 2 and 3. Kind 1 also accepts a status of 0 without a token, which the
    // test adds when it works out its own accepted value.
    bool accepted; // SignalLoginSuccess
    // Doubles as the expected argument of SignalLoginSuccess: true when the login is complete,
    // false when a second factor has still to follow.
    bool storesToken;
    // A star asks for some text, whatever its wording, because a transport error's message is not
    // laid down here.
    const char* shown; // message text, "" for none
    // Tells whether a usable reply arrived, not whether the login succeeded: the rows refused by
    // the server still expect success, and the HTTP 500 row alone expects failed.
    const char* state; // analytics state
};

TEST_F(TradeLoginTest, EveryKindStoresShowsEmitsAndRecordsWhatItsReplySays)
{
    // The second row splits the kinds. With status 0 and an empty token, kinds 0, 2 and 3 stay
    // open with the message, while kind 1 emits success with false and moves on to the SMS code.
    // The third row carries a token along with a refusal, to show that the status decides and the
    // token is not stored.
    const LoginCase cases[] = {
        {"token", 0, "TT-9", true, true, "", "success"},
        {"no token", 0, "", false, false, "交易登录未取得交易凭证，请重试", "success"},
        {"negative", -2, "TT-9", false, false, "server says -2", "success"},
        {"other", 1004, "", false, false, "server says 1004", "success"},
        {"transport", -1000, "", false, false, "*", "failed"},
    };
    for (int kind = 0; kind < 4; ++kind) {
        for (const LoginCase& c : cases) {
            SCOPED_TRACE(std::to_string(kind) + " " + c.label);
            LogIn(kind);
            // The status -1000 is not sent to the dialog as such. It selects an HTTP 500 answer,
            // which the dialog has to treat as a failed transport.
            if (c.status == -1000)
                TradeBackEnd::Get().Serve(AuthPath(kind), HttpReply::json("{}", 500));
            else
                TradeBackEnd::Get().ServeJson(AuthPath(kind), {{"tradeToken", c.token}, {"random_code", "R-1"}}, c.status,
                                              QStringLiteral("server says %1").arg(c.status));
            // Created before the dialog, so that lines logged while typing, sending and handling
            // the reply are among those searched below.
            KestTest::LogRecorder log;
            CTradeLogin* login = OpenLogin(kind);
            // An accepted login may delete the dialog during Send, leaving the plain pointer
            // dangling. This one turns null instead.
            QPointer<CTradeLogin> alive(login);
            // The signal comes while Send waits, so the spy has to be attached first.
            QSignalSpy success(login, &CTradeLogin::SignalLoginSuccess);
            Send(login, kind);

            // The password went in its wire form, and nowhere else.
            const QByteArray wire = (QByteArray(TradeBackEnd::kPrefix) + kPassword).toBase64();
            // What is sent is the Base64 text of the back end's prefix followed by the password,
            // not the typed characters.
            EXPECT_EQ(TradeBackEnd::Get().LastForm(AuthPath(kind)).value("password").toLatin1(), wire);
            EXPECT_EQ(TradeBackEnd::Get().LastForm(AuthPath(kind)).value("token"), QStringLiteral("tok"));
            // Three things must stay out of the log: the typed password, its encoded form, which
            // anyone could decode, and the trade token.
            for (const QString& line : log.Messages()) {
                EXPECT_FALSE(line.contains(QLatin1String(kPassword)) || line.contains(QString::fromLatin1(wire))
                             || line.contains(QLatin1String("TT-9")))
                    << line.toStdString();
            }
            // A status of 0 is enough for kind 1: with a token the login is done, without one the
            // SMS step follows. The other kinds follow the table.
            const bool accepted = c.accepted || (kind == 1 && c.status == 0);
            ASSERT_EQ(success.size(), accepted ? 1 : 0);
            if (accepted) {
                // The signal's argument tells the listener whether a token was obtained. Kind 1
                // without a token gives false here.
                EXPECT_EQ(success.front().front().toBool(), c.storesToken);
            }
            EXPECT_EQ(CGetTradeClientToken::GetInstance()->GetTradeClientToken(), c.storesToken ? "TT-9" : "");
            // Acceptance may either delete the dialog or hide it with the deletion still pending,
            // and both count as gone.
            EXPECT_EQ(alive.isNull() || !alive->isVisible(), accepted);
            if (!accepted) {
                const QString shown = Child<QLabel>(login, "loginMessage")->text();
                const bool noTokenGlobal = kind == 1 && c.status == 0;
                if (QByteArray(c.shown) == "*") {
                    EXPECT_FALSE(shown.isEmpty());
                } else if (!noTokenGlobal) {
                    EXPECT_EQ(shown, QString::fromUtf8(c.shown));
                }
                // After a refusal the button works again and the typed password is kept, so the
                // user can correct it or simply retry.
                EXPECT_TRUE(Child<QPushButton>(login, "login")->isEnabled());
                EXPECT_EQ(Child<QLineEdit>(login, "password")->text(), QLatin1String(kPassword));
            }
            // Taking the events also empties the store, so the next pass counts from zero again.
            const std::vector<QJsonObject> events = WidgetTest::TakeAnalyticsEvents();
            ASSERT_EQ(events.size(), 1u);
            const QByteArray event = QJsonDocument(events.front()).toJson(QJsonDocument::Compact);
            EXPECT_TRUE(event.contains("login_trade_userid")) << event.toStdString();
            EXPECT_TRUE(event.contains(QByteArray("\"login_trade_state\":\"") + c.state + '"')) << event.toStdString();
            EXPECT_FALSE(event.contains(kPassword) || event.contains("TT-9")) << event.toStdString();
            // Only the global account's password without a token leads to the SMS code.
            EXPECT_EQ(TopLevel("trade_login_sms_verify_window") != nullptr, kind == 1 && c.status == 0 && !*c.token);
            if (alive)
                alive->close();
            QTest::qWait(10);
            // An SMS dialog left open by kind 1 would still be found in the next pass, where the
            // check expects none.
            if (TopLevel("trade_login_sms_verify_window"))
                TopLevel("trade_login_sms_verify_window")->close();
        }
    }
}

TEST_F(TradeLoginTest, ReturnSendsOncePerPressAndNothingWhileAnswerIsPending)
{
    LogIn(0);
    KestTest::HttpReply slow = HttpReply::json(R"({"status":1004,"info":"wrong","data":{}})");
    // The delay holds the request open long enough for the further key presses below to fall into
    // the waiting time.
    slow.delayMs = 300;
    TradeBackEnd::Get().Serve(AuthPath(0), slow);
    auto* login = new CTradeLogin(EmBroker(0), nullptr);
    login->show();
    auto* button = Child<QPushButton>(login, "login");
    EXPECT_EQ(button->text(), QStringLiteral("登录"));
    EXPECT_FALSE(button->isEnabled());
    QTest::keyClick(login, Qt::Key_Return);
    // A request sent by mistake needs a moment to arrive. Checking at once would pass even if one
    // were on its way.
    QTest::qWait(100);
    EXPECT_TRUE(TradeBackEnd::Get().At(AuthPath(0)).isEmpty()) << "an empty password is not sent";

    QTest::keyClicks(Child<QLineEdit>(login, "password"), QLatin1String(kPassword));
    EXPECT_TRUE(button->isEnabled());
    QTest::keyClick(login, Qt::Key_Return);
    // The button is disabled within the key press itself, before the event loop runs, so no second
    // press can slip in between.
    EXPECT_FALSE(button->isEnabled());
    // Qt has separate codes for the keypad's Enter and the main Return key, and both must be
    // ignored while the answer is pending.
    QTest::keyClick(login, Qt::Key_Enter);
    QTest::keyClick(login, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Child<QLabel>(login, "loginMessage")->text() == "wrong"; }, 10000));
    // Three presses with a password typed have led to one request, and the refusal has enabled the
    // button again.
    EXPECT_EQ(TradeBackEnd::Get().At(AuthPath(0)).size(), 1);
    EXPECT_TRUE(button->isEnabled());
    // A press after the reply sends again, so the total for this path becomes 2.
    QTest::keyClick(login, Qt::Key_Return);
    ASSERT_TRUE(TradeBackEnd::Get().WaitFor(AuthPath(0), 2));
    // Its late reply would otherwise land in the next test's shared reply object.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Child<QLabel>(login, "loginMessage")->text() == "wrong"; }, 10000));

    // The password does not outlive the dialog.
    QPointer<QLineEdit> edit = Child<QLineEdit>(login, "password");
    login->close();
    // The field may have been deleted with its dialog, or still be there but emptied. In both
    // cases the password can no longer be read from it.
    EXPECT_TRUE(edit.isNull() || edit->text().isEmpty());
}

TEST_F(TradeLoginTest, TheButtonNamesTheSecondFactorAndNeedsABrokerName)
{
    // The first two rows show second_auth changing the caption for kind 1, the third that kind 0
    // ignores it. The last has a typed password but no broker name, and its button stays disabled.
    const struct
    {
        int kind;
        const char* secondAuth;
        const char* brokerName;
        const char* text;
        bool enabled;
    } cases[] = {
        {1, "1", "Kest证券", "下一步,短信验证", true}, {1, "0", "Kest证券", "登录", true},
        {0, "1", "Kest证券", "登录", true},            {2, "1", "", "登录", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + c.secondAuth + c.brokerName);
        LogIn(c.kind, {{"second_auth", c.secondAuth}, {"broker_name", QString::fromUtf8(c.brokerName)}});
        CTradeLogin* login = OpenLogin(c.kind);
        EXPECT_EQ(login->objectName(), QStringLiteral("trade_login_window"));
        EXPECT_EQ(Child<QPushButton>(login, "login")->text(), QString::fromUtf8(c.text));
        // OpenLogin has typed a password in each case, so the broker name alone makes the
        // difference here.
        EXPECT_EQ(Child<QPushButton>(login, "login")->isEnabled(), c.enabled);
        EXPECT_EQ(Child<QLabel>(login, "account")->text(), QStringLiteral("T-100"));
        EXPECT_TRUE(Child<QPushButton>(login, "link")->isVisible()) << "the link leads to the reset wizards";
        // Two clicks make the round trip from hidden to readable and back. The property is 1 while
        // the password is readable.
        auto* eye = Child<QPushButton>(login, "seepassword");
        eye->click();
        EXPECT_EQ(Child<QLineEdit>(login, "password")->echoMode(), QLineEdit::Normal);
        EXPECT_EQ(eye->property("_show_pwd").toInt(), 1);
        eye->click();
        EXPECT_EQ(Child<QLineEdit>(login, "password")->echoMode(), QLineEdit::Password);
        login->close();
    }
}

class SecondFactorTest : public TradeLoginTest
{
protected:
    // The global account's password accepted without a token: the SMS dialog comes up.
    QWidget* ReachSmsDialog()
    {
        LogIn(1, {{"second_auth", "1"}, {"mobile", "13912345678"}});
        // The reply has a random_code and no tradeToken, which sends kind 1 on to the second
        // factor. The same R-77 must come back in the second request.
        TradeBackEnd::Get().ServeJson(AuthPath(1), {{"random_code", "R-77"}});
        CTradeLogin* login = OpenLogin(1);
        // Set before sending, because acceptance already calls it. It captures the fixture, which
        // is still alive when TearDown closes the remaining windows.
        login->SetFollowUp([this](bool islogin) { followUps << islogin; });
        Send(login, 1);
        QWidget* sms = nullptr;
        // The predicate stores the window it finds as it polls. ASSERT cannot be used in a
        // function that returns a value, so on a timeout null is returned and the callers check
        // for it.
        EXPECT_TRUE(QTest::qWaitFor([&] { return (sms = TopLevel("trade_login_sms_verify_window")) != nullptr; }, 5000));
        return sms;
    }
    QList<QLineEdit*> Digits(QWidget* sms) { return sms->findChildren<QLineEdit*>(QStringLiteral("numlab")); }

    // The follow-up calls in their order: false once the password has led to a second factor, true
    // when a login has completed with a token.
    QList<bool> followUps;
};

TEST_F(SecondFactorTest, FourDigitsMoveTheFocusAndTheCodeOpensTheTradeWindow)
{
    QWidget* sms = ReachSmsDialog();
    ASSERT_NE(sms, nullptr);
    EXPECT_EQ(followUps, QList<bool>{false});
    EXPECT_TRUE(Child<QLabel>(sms, "msg")->text().contains(QLatin1String("13912345678")));
    const QList<QLineEdit*> digits = Digits(sms);
    ASSERT_EQ(digits.size(), 4);
    auto* ok = Child<QPushButton>(sms, "login");
    // Keyboard focus goes to the active window, and the digits below are sent to whichever widget
    // has the focus.
    sms->activateWindow();
    QApplication::setActiveWindow(sms);
    EXPECT_TRUE(QTest::qWaitFor([&] { return digits[0]->hasFocus(); }, 2000));
    QTest::keyClicks(digits[0], QStringLiteral("x"));
    EXPECT_TRUE(digits[0]->text().isEmpty()) << "letters are refused";
    for (int i = 0; i < 4; ++i) {
        // The key is sent to the focused widget and not to box i, so finding the digit in box i
        // proves that the focus moved on after the previous one. The button becomes enabled at the
        // fourth digit, when i is 3.
        QTest::keyClicks(QApplication::focusWidget(), QString::number(i + 1));
        EXPECT_EQ(digits[i]->text(), QString::number(i + 1));
        EXPECT_EQ(ok->isEnabled(), i == 3);
    }
    EXPECT_TRUE(ok->hasFocus());
    digits[2]->setFocus();
    // Backspace empties the third box and moves the focus to the second, whose digit stays. Typing
    // 3 again is therefore enough to restore 1234.
    QTest::keyClick(digits[2], Qt::Key_Backspace);
    EXPECT_TRUE(digits[1]->hasFocus());
    EXPECT_FALSE(ok->isEnabled());
    digits[2]->setFocus();
    QTest::keyClicks(digits[2], QStringLiteral("3"));
    EXPECT_TRUE(ok->isEnabled());

    TradeBackEnd::Get().ServeJson("/client2ndAuth", {{"tradeToken", "TT-sms"}});
    KestTest::LogRecorder log;
    // Return on the dialog sends the code, just as it sends the password in the step before.
    QTest::keyClick(sms, Qt::Key_Return);
    ASSERT_TRUE(TradeBackEnd::Get().WaitFor("/client2ndAuth"));
    const QMap<QString, QString> form = TradeBackEnd::Get().LastForm("/client2ndAuth");
    EXPECT_EQ(form.value("token"), QStringLiteral("tok"));
    // The digits are joined in the order of the boxes, although the third was typed last.
    EXPECT_EQ(form.value("sms_code"), QStringLiteral("1234"));
    EXPECT_EQ(form.value("random_code"), QStringLiteral("R-77"));
    ASSERT_TRUE(QTest::qWaitFor([] { return TopLevel("trade_main_window") != nullptr; }, 10000));
    EXPECT_EQ(CGetTradeClientToken::GetInstance()->GetTradeClientToken(), "TT-sms");
    EXPECT_EQ(TopLevel("trade_login_sms_verify_window"), nullptr);
    // The one-time code and the token it earns must both stay out of the log.
    for (const QString& line : log.Messages())
        EXPECT_FALSE(line.contains(QLatin1String("1234")) || line.contains(QLatin1String("TT-sms"))) << line.toStdString();
    // One press of Return has caused one request, counted after the whole flow has ended.
    EXPECT_EQ(TradeBackEnd::Get().At("/client2ndAuth").size(), 1);
}

TEST_F(SecondFactorTest, ARefusedCodeAsksThePasswordAgainAndThatLoginStillReachesTheOpener)
{
    QWidget* sms = ReachSmsDialog();
    ASSERT_NE(sms, nullptr);
    const QList<QLineEdit*> digits = Digits(sms);
    for (int i = 0; i < 4; ++i) {
        // QLineEdit::setText emits textChanged but not textEdited. The signal is raised by hand so
        // that the boxes behave as if a user had typed.
        digits[i]->setText(QStringLiteral("9"));
        emit digits[i]->textEdited(digits[i]->text());
    }
    TradeBackEnd::Get().ServeJson("/client2ndAuth", {}, 1005, QStringLiteral("短信验证码错误"));
    Child<QPushButton>(sms, "login")->click();
    // The message marks the moment the refusal is handled. The dialog is still open then, with its
    // boxes emptied.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Child<QLabel>(sms, "loginMessage")->text() == "短信验证码错误"; }, 10000));
    EXPECT_TRUE(sms->isVisible()) << "the refusal stays on screen for a moment";
    for (QLineEdit* digit : digits)
        EXPECT_TRUE(digit->text().isEmpty());

    QWidget* again = nullptr;
    // After its pause the SMS dialog gives way to a new password dialog, which the flow itself
    // creates. The test has to look it up by name.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (again = TopLevel("trade_login_window")) != nullptr; }, 5000));
    EXPECT_EQ(TopLevel("trade_login_sms_verify_window"), nullptr);
    // This time the password alone suffices: the opener hears of it.
    TradeBackEnd::Get().ServeJson(AuthPath(1), {{"tradeToken", "TT-2"}});
    QTest::keyClicks(Child<QLineEdit>(again, "password"), QLatin1String(kPassword));
    Child<QPushButton>(again, "login")->click();
    // The callback was given to the first password dialog. A second entry shows that it was passed
    // on through the SMS dialog to the new password dialog.
    ASSERT_TRUE(QTest::qWaitFor([&] { return followUps.size() == 2; }, 10000));
    EXPECT_EQ(followUps, (QList<bool>{false, true}));
    EXPECT_EQ(CGetTradeClientToken::GetInstance()->GetTradeClientToken(), "TT-2");
}

// A second factor accepted without a trade token is no login: no token is stored, no trade
// window opens, and the dialog says so and stays for another try.
TEST_F(SecondFactorTest, AnAcceptanceWithoutATradeTokenIsRefused)
{
    // Both second-factor dialogs go through the same steps. They differ in the request path, the
    // window name and the way the input is filled in.
    const struct
    {
        const char* path;
        const char* window;
        std::function<void(QWidget*)> enter;
    } cases[] = {
        {"/client2ndAuth", "trade_login_sms_verify_window",
         [](QWidget* sms) {
             // The signal is emitted by hand because setText alone does not report an edit.
             for (QLineEdit* digit : sms->findChildren<QLineEdit*>(QStringLiteral("numlab"))) {
                 digit->setText(QStringLiteral("7"));
                 emit digit->textEdited(digit->text());
             }
         }},
        {"/validateIDCard", "trade_login_assist_verify_window",
         [](QWidget* assist) { QTest::keyClicks(Child<QLineEdit>(assist, "idlab"), QStringLiteral("H1234567")); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        QWidget* sms = ReachSmsDialog();
        ASSERT_NE(sms, nullptr);
        QWidget* dialog = sms;
        // The identity dialog is reached through the link in the SMS dialog, so this case takes
        // one step more before its input.
        if (QByteArray(c.path) == "/validateIDCard") {
            Child<QPushButton>(sms, "link")->click();
            ASSERT_TRUE(QTest::qWaitFor([&] { return (dialog = TopLevel(c.window)) != nullptr; }, 5000));
        }
        c.enter(dialog);
        TradeBackEnd::Get().ServeJson(c.path, {{"tradeToken", ""}});
        // Counted before the click, so that the wait below ends with this click's request and not
        // with an earlier one.
        const int before = TradeBackEnd::Get().At(c.path).size();
        Child<QPushButton>(dialog, "login")->click();
        ASSERT_TRUE(TradeBackEnd::Get().WaitFor(c.path, before + 1));
        auto* message = Child<QLabel>(dialog, "loginMessage");
        ASSERT_TRUE(QTest::qWaitFor([&] { return message->text() == QStringLiteral("交易登录未取得交易凭证，请重试"); },
                                    10000))
            << message->text().toStdString();
        // Long enough for a trade window to have opened, or a password dialog to have followed.
        QTest::qWait(CTradeSecondFactorDlg::kRefusalPauseMs + 300);
        EXPECT_EQ(TopLevel("trade_main_window"), nullptr);
        EXPECT_EQ(TopLevel("trade_login_window"), nullptr);
        // The pointer is compared, not just the name: the same dialog must still be there, not a
        // new one in its place.
        EXPECT_EQ(TopLevel(c.window), dialog);
        EXPECT_TRUE(CGetTradeClientToken::GetInstance()->GetTradeClientToken().empty());
        // Closed here so that the next pass finds the dialogs of its own login.
        dialog->close();
    }
}

TEST_F(SecondFactorTest, TheIdentityNumberIsTheFallbackWithoutSms)
{
    QWidget* sms = ReachSmsDialog();
    ASSERT_NE(sms, nullptr);
    Child<QPushButton>(sms, "link")->click();
    QWidget* assist = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (assist = TopLevel("trade_login_assist_verify_window")) != nullptr; }, 5000));
    // The identity dialog takes the place of the SMS dialog, so the two are not open side by side.
    EXPECT_EQ(TopLevel("trade_login_sms_verify_window"), nullptr);
    auto* id = Child<QLineEdit>(assist, "idlab");
    auto* ok = Child<QPushButton>(assist, "login");
    EXPECT_FALSE(ok->isEnabled());
    // Twenty characters are typed, the letter and 19 digits. The field keeps the first 18, the
    // letter and 17 digits, and drops the last two.
    QTest::keyClicks(id, QStringLiteral("H1234567890123456789"));
    EXPECT_EQ(id->text(), QStringLiteral("H12345678901234567")) << "at most 18 characters";
    EXPECT_TRUE(ok->isEnabled());

    // A transport failure keeps the dialog for another try.
    TradeBackEnd::Get().Serve("/validateIDCard", HttpReply::json("{}", 500));
    QTest::keyClick(assist, Qt::Key_Return);
    ASSERT_TRUE(TradeBackEnd::Get().WaitFor("/validateIDCard"));
    // Some message must appear, but its wording for a failed transport is not laid down here.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Child<QLabel>(assist, "loginMessage")->text().isEmpty(); }, 10000));
    EXPECT_TRUE(ok->isEnabled());
    // The typed number survives the failure, so the second attempt below needs nothing but a
    // click.
    EXPECT_EQ(id->text(), QStringLiteral("H12345678901234567"));

    TradeBackEnd::Get().ServeJson("/validateIDCard", {{"tradeToken", "TT-id"}});
    ok->click();
    // The failed attempt counts as the first request on this path, so the retry is the second.
    ASSERT_TRUE(TradeBackEnd::Get().WaitFor("/validateIDCard", 2));
    const QMap<QString, QString> form = TradeBackEnd::Get().LastForm("/validateIDCard");
    EXPECT_EQ(form.value("id_card"), QStringLiteral("H12345678901234567"));
    // The random_code came with the password's reply and has been handed on through the SMS dialog
    // to this one.
    EXPECT_EQ(form.value("random_code"), QStringLiteral("R-77"));
    EXPECT_EQ(form.value("token"), QStringLiteral("tok"));
    ASSERT_TRUE(QTest::qWaitFor([] { return TopLevel("trade_main_window") != nullptr; }, 10000));
    EXPECT_EQ(CGetTradeClientToken::GetInstance()->GetTradeClientToken(), "TT-id");
}

} // namespace
