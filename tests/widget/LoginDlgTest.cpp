// The login dialog driven as a user drives it, against the loopback user back end: the
// outcomes of a login, the remembered login and what the back ends receive afterwards.
#include "CAccountItem.h"
#include "CFailureText.h"
#include "CLoginDlg.h"
#include "CMessageBox.h"
#include "CPathMgr.h"
#include "CSelectPhoneCodeDialog.h"
#include "CSelectTradeWindow.h"
#include "CSystemBrowser.h"
#include "CUrlCfg.h"
#include "CUserCache.h"
#include "CUserMngCenter.h"
#include "FakeXdgOpen.h"
#include "FrameTestSupport.h"
#include "LogRecorder.h"
#include "LoginBackEnd.h"
#include "VornQtWarningDataCenter.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace {

using KestTest::HttpReply;
using WidgetTest::Account;
using WidgetTest::LoginBackEnd;
using WidgetTest::LoginReply;

// Eleven digits, the most the account field takes. One Backspace turns it into 1391234567, which
// the autofill cases rely on.
const QString kMobile = QStringLiteral("13912345678");
// Text that appears nowhere else in the process, so that the log and the cache file can
// be searched for it.
const QString kPassword = QStringLiteral("Pw#8812-zq");
// Upper limit of the waits for an outcome. They return as soon as their condition holds, so only a
// failing test spends the whole time.
constexpr int kPatienceMs = 15000;

// One dialog per test against the back end that the whole process shares. A test sets up the
// replies and the remembered login first, then calls Open(), acts through the child widgets and
// waits for an outcome. The order matters because the dialog fills its fields from the user cache
// when it starts.
class LoginDlgTest : public ::testing::Test
{
public: // the case tables act through these
    // The default reply holds a single trade account, so a login is accepted without the overlay.
    // Tests that need another answer replace it before they click.
    void SetUp() override { Start(LoginReply({Account("KestInternational", "uid-0", "tok-0", "IN-0001")})); }
    void TearDown() override
    {
        // The dialog goes first, while the warning centre still exists. Events still queued are
        // then delivered here instead of running into the next test.
        dialog.reset();
        VornQtWarningDataCenter::ReleaseInstance();
        QApplication::processEvents();
    }

    // Loops call this once per case: it clears the recorded requests, so each case can count its
    // own from zero.
    void Start(const QByteArray& loginReply) { backEnd.StartTest(loginReply); }

    // Saves a remembered login as an earlier session would have.
    static void Remember(const UserInfoCache& record)
    {
        // SavePassword takes a non-const pointer, so it gets a copy and the caller's record stays
        // const.
        UserInfoCache copy = record;
        // A failed assertion leaves only this helper; the calling test goes on.
        ASSERT_TRUE(CUserCache::GetInstance()->SavePassword(&copy));
        // Reset and Init make the cache read its file again, so the dialog starts from what was
        // really stored and not from what is left in memory.
        CUserCache::GetInstance()->Reset();
        CUserCache::GetInstance()->Init();
    }

    // A second call builds the new dialog before the previous one is destroyed. A reference from
    // an earlier call must not be used afterwards.
    CLoginDlg& Open()
    {
        dialog = std::make_unique<CLoginDlg>();
        dialog->show();
        QApplication::processEvents();
        return *dialog;
    }

    template <typename T>
    T* Child(const char* name) const
    {
        // Both the type and the object name must match, otherwise the result is null. The callers
        // use it unchecked, so these names have to follow the dialog's.
        return dialog->findChild<T*>(QLatin1String(name));
    }
    QLineEdit* AccountField() const { return Child<QLineEdit>("account"); }
    QLineEdit* PasswordField() const { return Child<QLineEdit>("password"); }
    QPushButton* LoginButton() const { return Child<QPushButton>("login"); }
    QPushButton* ZoneButton() const { return Child<QPushButton>("phoneselect"); }
    QLabel* Message() const { return Child<QLabel>("loginMessage"); }
    // Found by type alone. The overlay has to exist from the start, hidden, because WaitForOutcome
    // asks for its visibility before any reply has come.
    CSelectTradeWindow* Overlay() const { return dialog->findChild<CSelectTradeWindow*>(); }
    // A new QDialog has the result Rejected, so this stays false until the dialog accepts.
    bool Accepted() const { return dialog->result() == QDialog::Accepted; }

    // Picks a zone in the popup under the zone button, with the mouse.
    void PickZone(const QString& code)
    {
        QTest::mouseClick(ZoneButton(), Qt::LeftButton);
        CSelectPhoneCodeDialog* popup = nullptr;
        // The popup is a window of its own, so it is looked up among the top-level widgets. That
        // list holds hidden windows too, hence the visibility test.
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* candidate = qobject_cast<CSelectPhoneCodeDialog*>(window); candidate && candidate->isVisible())
                popup = candidate;
        ASSERT_NE(popup, nullptr);
        // If no button carries the code, nothing is clicked, the popup stays open and the
        // expectation below fails. The popup must still exist after the click, since it is asked
        // once more.
        for (QRadioButton* button : popup->Buttons())
            if (button->text() == code)
                QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_FALSE(popup->isVisible());
        EXPECT_TRUE(ZoneButton()->property("_phone_select").toBool());
    }

    // Waits until the login has an outcome: accepted, overlay shown or a message.
    bool WaitForOutcome() const
    {
        // The overlay counts as an outcome although the user still has to choose an account. A
        // message left from an earlier attempt would end the wait at once, so the dialog must hide
        // it when a new attempt starts.
        return QTest::qWaitFor([this] { return Accepted() || Overlay()->isVisible() || Message()->isVisible(); },
                               kPatienceMs);
    }

    LoginBackEnd& backEnd = LoginBackEnd::Get();
    std::unique_ptr<CLoginDlg> dialog;
};

// ---- outcomes of a login ----

struct LoginCase
{
    const char* name;
    HttpReply reply;
    bool accepted;
    bool overlayShown;
    int currentBroker; // after the dialog ended; -1 when it did not
    // Empty for a login that does not fail. The loop also uses it to decide whether to check that
    // the fields are kept and nothing was saved.
    QString message;   // shown when the login failed
};

TEST_F(LoginDlgTest, EachAnswerOfTheBackEndEndsTheLoginAsItShould)
{
    // Both accounts have a uid and a token but an empty trade account, so there is nothing to
    // choose from.
    const QByteArray noAccount =
        LoginReply({Account("KestInternational", "uid-0", "tok-0", ""), Account("KestSaxo", "uid-3", "tok-3", "")});
    // What counts is how many accounts have a trade account, not how many are listed. In the first
    // case only the second entry has one, IB-2002, so broker 2 becomes current without the
    // overlay. With none, broker 0 is taken.
    const LoginCase cases[] = {
        {"one trade account is chosen at once",
         HttpReply::json(LoginReply({Account("KestInternational", "uid-0", "tok-0", ""),
                                     Account("KestInteractive", "uid-2", "tok-2", "IB-2002", "M")})),
         true, false, 2, {}},
        {"two trade accounts show the overlay",
         HttpReply::json(LoginReply({Account("KestHongKong", "uid-1", "tok-1", "HK-1001"),
                                     Account("KestSaxo", "uid-3", "tok-3", "SX-3003")})),
         false, true, -1, {}},
        {"no trade account takes the standard account", HttpReply::json(noAccount), true, false, 0, {}},
        {"refused with the server's text", HttpReply::json(R"({"status":1002,"info":"账号或密码错误"})"), false,
         false, -1, QStringLiteral("账号或密码错误")},
        // Told in the client's language; the log keeps the reason.
        {"a reply that is not JSON", HttpReply::json("<html>busy</html>"), false, false, -1,
         QString::fromStdString(CFailureText::ForUnreadableReply())},
    };
    for (const LoginCase& c : cases) {
        SCOPED_TRACE(c.name);
        Start(LoginReply({}));
        // Replaces the empty list set by Start, because some cases answer with an error or with
        // text that is no JSON.
        backEnd.ServeLogin(c.reply);
        CLoginDlg& login = Open();
        WidgetTest::TypeAccount(login, kMobile);
        WidgetTest::TypePassword(login, kPassword);
        ASSERT_TRUE(LoginButton()->isEnabled());
        WidgetTest::ClickLogin(login);
        // Read before the wait below lets the reply in: the button is disabled while the request
        // is on its way.
        EXPECT_FALSE(LoginButton()->isEnabled());
        ASSERT_TRUE(WaitForOutcome());

        EXPECT_EQ(Accepted(), c.accepted);
        EXPECT_EQ(Overlay()->isVisible(), c.overlayShown);
        EXPECT_EQ(Message()->isVisible(), !c.message.isEmpty());
        if (!c.message.isEmpty()) {
            EXPECT_EQ(Message()->text(), c.message);
            EXPECT_TRUE(LoginButton()->isEnabled()) << "a failed login allows a new attempt";
            EXPECT_EQ(AccountField()->text(), kMobile);
            EXPECT_EQ(PasswordField()->text(), kPassword);
            // Reads the cache from its file again, so a record that was wrongly written would show
            // up here.
            CUserCache::GetInstance()->Reset();
            CUserCache::GetInstance()->Init();
            EXPECT_TRUE(CUserCache::GetInstance()->GetPassword().account.isEmpty()) << "a failed login saves nothing";
        }
        // With -1 no account has been chosen, so there is no current broker to compare.
        if (c.currentBroker >= 0) {
            EXPECT_EQ(CUserMngCenter::GetInstance()->GetUserInfoInCurrBroker().broker_type, c.currentBroker);
        }

        const auto logins = backEnd.At("/user/login");
        // Must stop the test on failure, since first() needs an element.
        ASSERT_EQ(logins.size(), 1);
        const QMap<QString, QString> form = logins.first().form();
        // The request carries the zone without the plus sign that the button shows. Nothing is
        // remembered here, so it is the default zone.
        EXPECT_EQ(form.value("region"), "86");
        EXPECT_EQ(form.value("mobile"), kMobile);
        // The prefix and the password are joined first and encoded together: 15 and 10 bytes make
        // 25, which Base64 turns into 36 characters.
        EXPECT_EQ(form.value("password"),
                  QString::fromLatin1((QByteArray(LoginBackEnd::kPrefix) + kPassword.toUtf8()).toBase64()));
        dialog.reset();
    }
}

// The first attempt times out in the dialog; the user retries with another account, and
// the first attempt's answer would come back before the retry's. Only the retry counts:
// in the dialog, in the stored login, in what is remembered and in the alert subscription.
TEST_F(LoginDlgTest, ARetryAfterATimeOutIsAnsweredOnlyByItsOwnReply)
{
    const QString otherMobile = QStringLiteral("13800000001");
    // The route tells the attempts apart by the mobile number in the form, not by counting
    // requests.
    backEnd.server.route("POST", "/user/login", [otherMobile](const KestTest::HttpRequestRecord& request) {
        const bool first = request.form().value("mobile") != otherMobile;
        HttpReply reply = HttpReply::json(
            first ? LoginReply({Account("KestInternational", "uid-first", "tok-first", "IN-0001")})
                  : LoginReply({Account("KestHongKong", "uid-retry", "tok-retry", "HK-0002")}));
        // The dialog gives up after 300 ms, so the first reply, due at 1200 ms, would arrive about
        // 900 ms into the retry. The retry takes 2000 ms, which leaves the late reply time to do
        // harm before the right one comes.
        reply.delayMs = first ? 1200 : 2000;
        return reply;
    });
    CLoginDlg& login = Open();
    login.SetLoginTimeout(300);
    WidgetTest::TypeAccount(login, kMobile);
    WidgetTest::TypePassword(login, kPassword);
    WidgetTest::ClickLogin(login);

    ASSERT_TRUE(QTest::qWaitFor([this] { return Message()->isVisible(); }, kPatienceMs));
    EXPECT_EQ(Message()->text(), QStringLiteral("登录超时，请检查网络后重试"));
    ASSERT_TRUE(LoginButton()->isEnabled());

    login.SetLoginTimeout(kPatienceMs); // the retry waits for its slow answer
    WidgetTest::TypeAccount(login, otherMobile);
    WidgetTest::TypePassword(login, kPassword);
    WidgetTest::ClickLogin(login);
    // Makes sure that the retry has reached the server before its outcome is awaited.
    ASSERT_TRUE(QTest::qWaitFor([this] { return backEnd.At("/user/login").size() == 2; }, kPatienceMs));
    ASSERT_TRUE(WaitForOutcome());
    ASSERT_TRUE(Accepted()) << Message()->text().toStdString();
    // Past the time the first reply would have come and been stored.
    QTest::qWait(600);

    CUserMngCenter* users = CUserMngCenter::GetInstance();
    EXPECT_EQ(users->GetUserInfoInCurrBroker().uid, "uid-retry");
    EXPECT_EQ(users->GetUserInfoInCurrBroker().token, "tok-retry");
    // Only the first attempt's reply has an account at this broker, so an empty uid shows that the
    // reply was not stored.
    EXPECT_TRUE(users->GetUserInfo(EmBroker_KestInternational).uid.empty());
    CUserCache::GetInstance()->Reset();
    CUserCache::GetInstance()->Init();
    EXPECT_EQ(CUserCache::GetInstance()->GetPassword().account, otherMobile);
    ASSERT_TRUE(QTest::qWaitFor([this] { return backEnd.AlertSubscriptions().size() == 1; }, kPatienceMs));
    EXPECT_EQ(backEnd.AlertSubscriptions().first().value("uid").toString(), QStringLiteral("uid-retry"));
}

TEST_F(LoginDlgTest, OnlyOneRequestIsOnItsWayAndNoneAfterSuccess)
{
    HttpReply slow = HttpReply::json(LoginReply({Account("KestInternational", "uid-0", "tok-0", "IN-0001")}));
    // Keeps the first request open while the four attempts below are made.
    slow.delayMs = 600;
    backEnd.ServeLogin(slow);
    CLoginDlg& login = Open();
    WidgetTest::TypeAccount(login, kMobile);
    WidgetTest::TypePassword(login, kPassword);
    WidgetTest::ClickLogin(login);
    WidgetTest::ClickLogin(login);
    QTest::keyClick(&login, Qt::Key_Return);
    // Calls the slot directly, past the disabled button, so the slot itself has to refuse a second
    // request.
    login.OnLoginConfirm();
    ASSERT_TRUE(WaitForOutcome());
    EXPECT_TRUE(Accepted());

    login.OnLoginConfirm(); // after success: ignored
    // A request would need a moment to reach the server. Without this pause the count below could
    // be read too early.
    QTest::qWait(300); // nothing is sent
    EXPECT_EQ(backEnd.At("/user/login").size(), 1);
}

TEST_F(LoginDlgTest, ReturnLogsInOnlyWithBothFieldsAndEscapeDoesNotClose)
{
    CLoginDlg& login = Open();
    WidgetTest::TypeAccount(login, kMobile);
    QTest::keyClick(&login, Qt::Key_Return);
    // A plain QDialog closes on Escape, so the login dialog has to handle this key itself.
    QTest::keyClick(&login, Qt::Key_Escape);
    QTest::qWait(200); // nothing is sent
    // Counts requests to any path, not just the login.
    EXPECT_EQ(backEnd.server.requestCount(), 0);
    EXPECT_FALSE(LoginButton()->isEnabled());
    EXPECT_TRUE(login.isVisible());

    WidgetTest::TypePassword(login, kPassword);
    QTest::keyClick(&login, Qt::Key_Return);
    ASSERT_TRUE(WaitForOutcome());
    EXPECT_TRUE(Accepted());
}

// ---- the web pages of the links ----

// 新用户注册 and 忘记密码 hand their pages to the system browser; when nothing opens, a box
// over the dialog tells the user, with the address to open by hand.
TEST_F(LoginDlgTest, ALinkWhosePageOpensNothingIsToldOverTheDialog)
{
    const QString registerPage = QStringLiteral("https://www.kest.example/register?from=pc");
    const QString passwordPage = QStringLiteral("https://www.kest.example/password");
    const struct
    {
        const char* name;
        const char* link;
        QString address;
        std::optional<int> xdgOpenExit;
        // The addresses that must reach xdg-open. A failing opener still receives the address,
        // while a missing program or an empty address leaves the list empty.
        QStringList opened;
        QString told; // empty: no box
    } cases[] = {
        {"register, no browser", "新用户注册", registerPage, 3, {registerPage},
         QStringLiteral("未能打开浏览器，请在浏览器中访问：\n") + registerPage},
        {"password, no browser", "忘记密码", passwordPage, 3, {passwordPage},
         QStringLiteral("未能打开浏览器，请在浏览器中访问：\n") + passwordPage},
        {"register, no xdg-open", "新用户注册", registerPage, std::nullopt, {},
         QStringLiteral("未能打开浏览器，请在浏览器中访问：\n") + registerPage},
        {"register, a browser", "新用户注册", registerPage, 0, {registerPage}, QString()},
        {"register, no address", "新用户注册", QString(), 0, {}, QStringLiteral("该页面暂时无法打开")},
    };
    CSystemBrowser browser; // as the client has it
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile config(CPathMgr::ConfigFilePath(QStringLiteral("urlcfg.json")));
        ASSERT_TRUE(config.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Each case clicks one link, so both keys get the case's address.
        config.write(QJsonDocument(QJsonObject{{"quote_register", c.address}, {"quote_forgetpassword", c.address}}).toJson());
        config.close();
        // The file has to be closed before this, so that the written text is on disk when the
        // addresses are read again.
        CUrlCfg::GetInstance()->LoadCfgFromFile();
        // Has to be in place before the click and lasts for this case only.
        KestTest::FakeXdgOpen opener(c.xdgOpenExit);
        CLoginDlg& login = Open();
        // Modal, as the client runs it.
        login.hide();
        // Qt applies a changed modality only when a window is shown again, hence the hide before
        // and the show after.
        login.setWindowModality(Qt::ApplicationModal);
        login.show();
        QPushButton* link = nullptr;
        // Both links have the object name "register", so only their text tells them apart.
        for (QPushButton* button : login.findChildren<QPushButton*>(QStringLiteral("register")))
            if (button->text() == QString::fromUtf8(c.link))
                link = button;
        ASSERT_NE(link, nullptr);
        QTest::mouseClick(link, Qt::LeftButton);
        // The running opener is a QProcess child of the browser object. When none is left, its
        // result is known; without an address the list is empty from the start.
        ASSERT_TRUE(QTest::qWaitFor([&] { return browser.findChildren<QProcess*>().isEmpty(); }, kPatienceMs));
        QApplication::processEvents();
        EXPECT_EQ(opener.Opened(), c.opened);
        // The box is looked for among the dialog's children: an application-modal dialog blocks
        // other windows, but not its own child dialogs.
        QList<CMessageBox*> boxes = login.findChildren<CMessageBox*>();
        ASSERT_EQ(boxes.size(), c.told.isEmpty() ? 0 : 1);
        if (!c.told.isEmpty()) {
            EXPECT_TRUE(boxes.first()->isVisible());
            EXPECT_EQ(boxes.first()->findChild<QLabel*>(QStringLiteral("content"))->text(), c.told);
        }
        EXPECT_TRUE(login.isVisible()) << "the login goes on";
        dialog.reset();
    }
}

// ---- the remembered login ----

struct AutofillCase
{
    const char* name;
    // An empty account stands for no remembered login; the loop then skips Remember.
    UserInfoCache remembered;
    // What the user does once the dialog is open. It gets the fixture, because the dialog does not
    // exist yet when the table is built.
    std::function<void(LoginDlgTest&)> act;
    QString account;
    QString password;
    QString zone;
    bool box;
    bool loginEnabled;
};

TEST_F(LoginDlgTest, TheRememberedLoginFillsTheFieldsAsTheUserEdits)
{
    // The fields are account, password, zone index and remember state. Zone 0 is shown as +86 and
    // zone 1 as +852.
    const UserInfoCache withPassword{kMobile, kPassword, 0, true};
    const UserInfoCache withoutPassword{kMobile, QString(), 0, false};
    auto none = [](LoginDlgTest&) {};
    const AutofillCase cases[] = {
        {"start shows the remembered login", withPassword, none, kMobile, kPassword, "+86", true, true},
        {"zone 1 shows +852, box cleared", {kMobile, QString(), 1, false}, none, kMobile, "", "+852", false, false},
        {"changing a digit clears the password", withPassword,
         [](LoginDlgTest& t) { QTest::keyClick(t.AccountField(), Qt::Key_Backspace); }, "1391234567", "", "+86",
         true, false},
        {"typing the account back fills it again", withPassword,
         [](LoginDlgTest& t) {
             // The number becomes 1391234567 and then the remembered one again, so the password
             // has to be cleared and filled back in.
             QTest::keyClick(t.AccountField(), Qt::Key_Backspace);
             QTest::keyClicks(t.AccountField(), "8");
         },
         kMobile, kPassword, "+86", true, true},
        {"without a remembered password edits keep the typed one", withoutPassword,
         [](LoginDlgTest& t) {
             // The password is typed first, so that the account edit happens while there is a
             // typed password to lose.
             WidgetTest::TypePassword(*t.dialog, "typed");
             WidgetTest::TypeAccount(*t.dialog, "13800000000");
         },
         "13800000000", "typed", "+86", false, true},
        {"choosing +852 clears both fields", withPassword, [](LoginDlgTest& t) { t.PickZone("+852"); }, "", "",
         "+852", true, false},
        {"choosing +86 again restores them", withPassword,
         [](LoginDlgTest& t) {
             t.PickZone("+852");
             t.PickZone("+86");
         },
         kMobile, kPassword, "+86", true, true},
        {"letters and a twelfth digit are refused", {}, [](LoginDlgTest& t) {
             // The letter is dropped, which leaves 123456789012345; the field keeps the first
             // eleven digits, 12345678901.
             WidgetTest::TypeAccount(*t.dialog, "12a3456789012345");
         },
         "12345678901", "", "+86", true, false}, // nothing remembered: the box starts ticked
    };
    for (const AutofillCase& c : cases) {
        SCOPED_TRACE(c.name);
        Start(LoginReply({}));
        if (!c.remembered.account.isEmpty())
            Remember(c.remembered);
        Open();
        EXPECT_FALSE(Child<QPushButton>("emptypassword")->isVisible()) << "hidden until the password is edited";
        c.act(*this);
        EXPECT_EQ(AccountField()->text(), c.account);
        EXPECT_EQ(PasswordField()->text(), c.password);
        EXPECT_EQ(ZoneButton()->text(), c.zone);
        EXPECT_EQ(Child<QCheckBox>("rememberaccount")->isChecked(), c.box);
        EXPECT_EQ(LoginButton()->isEnabled(), c.loginEnabled);
        dialog.reset();
    }
}

struct SaveCase
{
    const char* name;
    bool remember;
    // The record expected after the cache has been read again. Without the tick the account and
    // zone are still kept, but the password is empty.
    UserInfoCache saved;
};

TEST_F(LoginDlgTest, TheLoginIsRememberedAndThePasswordOnlyWhenAskedAndNeverInClear)
{
    const SaveCase cases[] = {
        {"remember ticked", true, {kMobile, kPassword, 1, true}},
        {"remember cleared", false, {kMobile, QString(), 1, false}},
    };
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(c.name);
        Start(LoginReply({Account("KestInternational", "uid-0", "tok-0", "IN-0001")}));
        // An older record with another account, zone 1 and the tick set. The new login must
        // replace its account and password, while the zone is taken over because the user does not
        // change it.
        Remember({"13700000000", "old-pass", 1, true});
        // Starts before the dialog is made, so that messages from its construction are recorded
        // too.
        KestTest::LogRecorder log;
        CLoginDlg& login = Open();
        WidgetTest::TypeAccount(login, kMobile);
        WidgetTest::TypePassword(login, kPassword);
        // Sets the state directly, since a click would depend on what the remembered record had
        // ticked.
        Child<QCheckBox>("rememberaccount")->setChecked(c.remember);
        WidgetTest::ClickLogin(login);
        ASSERT_TRUE(WaitForOutcome());
        ASSERT_TRUE(Accepted());
        EXPECT_EQ(backEnd.At("/user/login").first().form().value("region"), "852");

        QFile file(backEnd.CacheFile());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        EXPECT_FALSE(bytes.contains(kPassword.toUtf8()));
        // Base64 can be read back by anyone, so finding the password in that form would be as bad
        // as finding it in clear.
        EXPECT_FALSE(bytes.contains(kPassword.toUtf8().toBase64()));
        // The file must not be readable by the group or by others.
        EXPECT_EQ(file.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
        for (const QString& message : log.Messages())
            EXPECT_FALSE(message.contains(kPassword)) << message.toStdString();

        // What the next start reads, and shows.
        CUserCache::GetInstance()->Reset();
        CUserCache::GetInstance()->Init();
        const UserInfoCache& read = CUserCache::GetInstance()->GetPassword();
        EXPECT_EQ(read.account, c.saved.account);
        EXPECT_EQ(read.password, c.saved.password);
        EXPECT_EQ(read.phoneZone, c.saved.phoneZone);
        EXPECT_EQ(read.rememberState, c.saved.rememberState);
        // This destroys the accepted dialog, so the reference login is no longer valid from here
        // on.
        Open();
        EXPECT_EQ(AccountField()->text(), kMobile);
        EXPECT_EQ(PasswordField()->text(), c.saved.password);
        EXPECT_EQ(Child<QCheckBox>("rememberaccount")->isChecked(), c.remember);
        dialog.reset();
    }
}

TEST_F(LoginDlgTest, ARefusedLoginLeavesTheRememberedLoginAsItWas)
{
    Remember({kMobile, "old-pass", 0, true});
    backEnd.ServeLogin(HttpReply::json(R"({"status":1002,"info":"账号或密码错误"})"));
    CLoginDlg& login = Open();
    // Only the password is typed; the account comes from the remembered login.
    WidgetTest::TypePassword(login, kPassword);
    // Together with the new password this makes a wrong save visible twice: in the stored password
    // and in the remember state.
    Child<QCheckBox>("rememberaccount")->setChecked(false);
    WidgetTest::ClickLogin(login);
    ASSERT_TRUE(WaitForOutcome());
    CUserCache::GetInstance()->Reset();
    CUserCache::GetInstance()->Init();
    EXPECT_EQ(CUserCache::GetInstance()->GetPassword().password, "old-pass");
    EXPECT_TRUE(CUserCache::GetInstance()->GetPassword().rememberState);
}

// ---- what follows a successful login ----

TEST_F(LoginDlgTest, TheChosenAccountBecomesCurrentAndTheUsersServicesAreAsked)
{
    // The first token contains & and =, which separate fields in a form. It arrives whole only if
    // the client escapes it. The two accounts also differ in their last argument, so the flag
    // checked later shows whose value was used.
    Start(LoginReply({Account("KestHongKong", "uid-71", "tok&71=", "HK-7101", "C", "1"),
                      Account("KestSaxo", "uid-73", "tok-73", "SX-7303", "M", "0")}));
    CLoginDlg& login = Open();
    WidgetTest::TypeAccount(login, kMobile);
    WidgetTest::TypePassword(login, kPassword);
    WidgetTest::ClickLogin(login);
    ASSERT_TRUE(QTest::qWaitFor([this] { return Overlay()->isVisible(); }, kPatienceMs));

    // The lists that depend on the user are asked for with the login's token.
    ASSERT_TRUE(QTest::qWaitFor([this] { return backEnd.At("/optional/lists").size() == 1; }, kPatienceMs));
    // Before any choice is made, the token of the first account in the reply is used.
    EXPECT_EQ(backEnd.At("/optional/lists").first().form().value("token"), "tok&71=");
    // Unlike the watch list, this list may be asked for more than once.
    ASSERT_TRUE(QTest::qWaitFor([this] { return backEnd.At("/quote/riskstocklist").size() >= 1; }, kPatienceMs));
    EXPECT_TRUE(backEnd.AlertSubscriptions().isEmpty()) << "alerts wait for the account choice";
    EXPECT_FALSE(Accepted());

    // The reply holds only two accounts, so 3 is not a position in it; the item leads to the
    // KestSaxo account.
    QTest::mouseClick(Overlay()->Item(3), Qt::LeftButton);
    QTest::mouseClick(Overlay()->findChild<QPushButton*>("confirmBtn"), Qt::LeftButton);
    // Checked without a wait: confirming the choice has to accept the dialog at once.
    ASSERT_TRUE(Accepted());
    CUserMngCenter* users = CUserMngCenter::GetInstance();
    EXPECT_EQ(users->GetUserInfoInCurrBroker().broker_type, EmBroker_KestSaxo);
    EXPECT_EQ(users->GetUserInfoInCurrBroker().token, "tok-73");
    EXPECT_TRUE(users->GetNeedInitPwd()) << "set_trade_pwd 0 asks for the initial trade password";

    ASSERT_TRUE(QTest::qWaitFor([this] { return backEnd.AlertSubscriptions().size() == 1; }, kPatienceMs));
    // Compares the whole object, so an extra or missing key fails as well.
    EXPECT_EQ(backEnd.AlertSubscriptions().first(),
              QJsonObject({{"uid", "uid-73"},
                           {"deviceId", QString::fromStdString(backEnd.deviceId)},
                           {"deviceType", "pc_client"}}));
}

TEST_F(LoginDlgTest, AnAccountWithItsTradePasswordSetLeavesTheFlagAlone)
{
    // Neither "1" nor an empty value may ask for an initial trade password; the test above shows
    // that "0" does.
    for (const char* flag : {"1", ""}) {
        SCOPED_TRACE(flag);
        Start(LoginReply({Account("KestInternational", "uid-0", "tok-0", "IN-0001", "C", flag)}));
        CLoginDlg& login = Open();
        WidgetTest::TypeAccount(login, kMobile);
        WidgetTest::TypePassword(login, kPassword);
        WidgetTest::ClickLogin(login);
        ASSERT_TRUE(WaitForOutcome());
        ASSERT_TRUE(Accepted());
        EXPECT_FALSE(CUserMngCenter::GetInstance()->GetNeedInitPwd());
        dialog.reset();
    }
}

} // namespace
