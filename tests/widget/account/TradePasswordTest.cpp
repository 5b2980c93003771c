// The trade-password dialogs against the loopback trading back end: the local checks, the
// request and route of each account kind, what a reply shows, clears and records, and that
// no password leaves its field.
#include "CModifyPasswordWnd.h"
#include "ResetPwdDlg.h"
#include "SetInitialTradePassword.h"

#include "CGetTradeClientToken.h"
#include "CTradeLogin.h"
#include "CUserMngCenter.h"
#include "FrameTestSupport.h"
#include "LogRecorder.h"
#include "SecretsAtAnswer.h"
#include "TradeBackEnd.h"

#include <QApplication>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

namespace {

using KestTest::HttpReply;
using WidgetTrade::TradeBackEnd;

// An odd text that is unlikely to occur by chance, so finding it in a log line, an event or a
// label means that the typed password got there.
constexpr const char* kCanary = "Cn4ry-9917";

// Builds the form value expected for a password: the prefix and the UTF-8 bytes are joined first
// and then encoded as one Base64 text. Nothing is trimmed, so a password of two blanks adds two
// bytes after the prefix.
QByteArray Wire(const QString& password)
{
    return (QByteArray(TradeBackEnd::kPrefix) + password.toUtf8()).toBase64();
}

// The password fields of a page share one object name and are told apart by position: 0 is the old
// password, 1 the new one, 2 its confirmation.
QList<QLineEdit*> Edits(QWidget* page, const char* name)
{
    return page->findChildren<QLineEdit*>(QLatin1String(name));
}

// Replaces what each field holds. The text goes in as key presses, so validators and textEdited
// handlers run as they do for a user, which setText would not bring about. A list shorter than the
// fields leaves the rest empty, because value(i) past the end gives an empty string.
void Type(const QList<QLineEdit*>& edits, const QStringList& texts)
{
    for (int i = 0; i < edits.size(); ++i) {
        edits[i]->clear();
        QTest::keyClicks(edits[i], texts.value(i));
    }
}

// Gives an empty string both for a missing label and for an empty one, so tests that need the
// notice to be up also check that widget_icon is visible.
QString NoticeText(QWidget* page)
{
    const auto* text = page->findChild<QLabel*>(QStringLiteral("label_text"));
    return text ? text->text() : QString();
}

// Skips hidden windows, because a closed one can stay in the list until it is deleted. The caller
// gets a borrowed pointer, or null when no such window is up.
QWidget* TopLevel(const char* name)
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String(name) && widget->isVisible())
            return widget;
    return nullptr;
}

// Starts each test logged in as kind 0; a test for another kind, or for several cases, calls LogIn
// again. Back end, trade token and event queue are reached through shared instances, so what one
// case leaves behind would be seen by the next.
class TradePasswordTest : public ::testing::Test
{
protected:
    void SetUp() override { LogIn(0); }
    // Pending events run first because they may still ask for deletions. Those are then flushed by
    // hand, since processEvents leaves deferred deletes alone. The token goes last, once the
    // windows waiting for deletion are gone.
    void TearDown() override
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CGetTradeClientToken::GetInstance()->SetTradeClientToken(std::string());
    }
    // Sets the two values that the form checks look for, "tok" as session token and "TT-5" as
    // trade token. The events queued so far are dropped, so a later count covers only the current
    // case. Loops also rely on this call to start the request counts anew: the double-click test
    // expects one request again in its second pass.
    static void LogIn(int kind)
    {
        TradeBackEnd::Get().StartTest(WidgetTrade::Account(kind, "tok", QStringLiteral("Kest证券")));
        CGetTradeClientToken::GetInstance()->SetTradeClientToken("TT-5");
        WidgetTest::TakeAnalyticsEvents();
    }
    // Takes the events out of the queue, so a second call returns only newer ones; keep the result
    // if it is needed twice.
    static std::vector<QJsonObject> Events() { return WidgetTest::TakeAnalyticsEvents(); }
};

// The four local checks, in their order; nothing is sent and no event is queued.
TEST_F(TradePasswordTest, ChangePageChecksLocallyInOrder)
{
    struct Case
    {
        QStringList entries;
        const char* shown;
    };
    // Each of the first four rows passes the checks before its own and fails the next: {"a", "b",
    // ""} has an old and a new password and stops at the confirmation. The last row has a matching
    // new pair but no old password, and goes back to the first message.
    const Case cases[] = {
        {{"", "", ""}, "原密码不能为空！"},
        {{"a", "", ""}, "新密码不能为空！"},
        {{"a", "b", ""}, "确认密码不能为空！"},
        {{"a", "b", "c"}, "两次新密码输入不一致！"},
        {{"", "b", "b"}, "原密码不能为空！"},
    };
    CModifyPasswordWnd page;
    page.show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        Type(Edits(&page, "pwdedit"), c.entries);
        QTest::mouseClick(page.findChild<QPushButton*>(), Qt::LeftButton);
        // The page is shared by the rows, so the notice may still be up from the row before; the
        // text is what shows that this click was judged anew.
        EXPECT_EQ(NoticeText(&page), QString::fromUtf8(c.shown));
        EXPECT_TRUE(page.findChild<QWidget*>(QStringLiteral("widget_icon"))->isVisible());
    }
    // Something that must not happen cannot be waited for, so a short run of the event loop gives
    // a stray request time to arrive before the count.
    QTest::qWait(50); // nothing is sent
    EXPECT_TRUE(TradeBackEnd::Get().At("/chgPwd").isEmpty());
    EXPECT_TRUE(Events().empty());
}

// Per kind the route and form; a success clears and says so, a failure keeps; one event per
// answered request; the canary password nowhere but in its field and the wire.
TEST_F(TradePasswordTest, ChangePageSendsTheKindsRequestAndReportsTheReply)
{
    struct Case
    {
        int kind;
        const char* path;
        bool tradeToken;
        double status;
        const char* info;
        const char* shown;
        // Doubles as the success flag: it decides whether the fields must be empty and whether the
        // event must carry is_trade_ok 1 or 0.
        bool cleared;
    };
    // Kinds 0 to 2 share one route and send the trade token; kind 3 has its own route and sends
    // none. The row with -3 shows that a negative status is a refusal too, so only 0 may count as
    // success.
    const Case cases[] = {
        {0, "/chgPwd", true, 0, "", "密码修改成功！", true},
        {1, "/chgPwd", true, 1006, "原密码错误", "原密码错误", false},
        {2, "/chgPwd", true, 0, "", "密码修改成功！", true},
        {3, "/chgPwdST", false, 0, "", "密码修改成功！", true},
        {3, "/chgPwdST", false, 1006, "", "", false},
        {2, "/chgPwd", true, -3, "refused", "refused", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + c.path + std::to_string(c.status));
        LogIn(c.kind);
        TradeBackEnd::Get().ServeJson(c.path, {}, c.status, QString::fromUtf8(c.info));
        // Created before the page, so that it is in place while the page is built, used and
        // answered.
        KestTest::LogRecorder log;
        CModifyPasswordWnd page;
        page.show();
        // Blanks are text and go as typed; the new one may equal the old one.
        const QString fresh = QStringLiteral("  ");
        Type(Edits(&page, "pwdedit"), {QLatin1String(kCanary), fresh, fresh});
        QTest::mouseClick(page.findChild<QPushButton*>(), Qt::LeftButton);
        // An ASSERT, because the form checks below need a request that has arrived.
        ASSERT_TRUE(TradeBackEnd::Get().WaitFor(c.path, 1));
        // The answer is told on the notice, an empty refusal too.
        EXPECT_TRUE(QTest::qWaitFor([&] { return page.findChild<QWidget*>(QStringLiteral("widget_icon"))->isVisible(); }));

        const QMap<QString, QString> form = TradeBackEnd::Get().LastForm(c.path);
        EXPECT_EQ(form.value("old_pwd").toLatin1(), Wire(QLatin1String(kCanary)));
        EXPECT_EQ(form.value("new_pwd").toLatin1(), Wire(fresh));
        EXPECT_EQ(form.value("token"), QStringLiteral("tok"));
        // value() gives an empty string for a missing key, so for kind 3 this holds when the field
        // is absent or empty.
        EXPECT_EQ(form.value("tradeToken"), c.tradeToken ? QStringLiteral("TT-5") : QString());
        EXPECT_EQ(NoticeText(&page), QString::fromUtf8(c.shown));
        for (QLineEdit* edit : Edits(&page, "pwdedit"))
            EXPECT_EQ(edit->text().isEmpty(), c.cleared);

        const std::vector<QJsonObject> events = Events();
        ASSERT_EQ(events.size(), 1u);
        const QByteArray event = QJsonDocument(events.front()).toJson(QJsonDocument::Compact);
        EXPECT_TRUE(event.contains("modify_trade_ps")) << event.toStdString();
        EXPECT_TRUE(event.contains(c.cleared ? "\"is_trade_ok\":1" : "\"is_trade_ok\":0")) << event.toStdString();
        EXPECT_FALSE(event.contains(kCanary));
        // Looks for the password both as typed and in its wire form, since Base64 can be turned
        // back into the password by anyone who reads the log.
        for (const QString& line : log.Messages())
            EXPECT_FALSE(line.contains(QLatin1String(kCanary)) || line.contains(QString::fromLatin1(Wire(QLatin1String(kCanary)))))
                << line.toStdString();
        for (QLabel* label : page.findChildren<QLabel*>())
            EXPECT_FALSE(label->text().contains(QLatin1String(kCanary)));
    }
}

TEST_F(TradePasswordTest, ChangePageReportsATransportFailure)
{
    // The HTTP status 500 comes with an empty object, so there is no status or info to show. The
    // test leaves the wording of the notice open, but asks for some text, the kept entries and one
    // event.
    TradeBackEnd::Get().Serve("/chgPwd", HttpReply::json("{}", 500));
    CModifyPasswordWnd page;
    page.show();
    Type(Edits(&page, "pwdedit"), {"a", "b", "b"});
    QTest::mouseClick(page.findChild<QPushButton*>(), Qt::LeftButton);
    ASSERT_TRUE(TradeBackEnd::Get().WaitFor("/chgPwd", 1));
    EXPECT_TRUE(QTest::qWaitFor([&] { return page.findChild<QWidget*>(QStringLiteral("widget_icon"))->isVisible(); }));
    EXPECT_FALSE(NoticeText(&page).isEmpty());
    EXPECT_EQ(Edits(&page, "pwdedit").front()->text(), QStringLiteral("a"));
    ASSERT_EQ(Events().size(), 1u);
}

// A double click on 确定 changes the password once and ends in the success notice, whether
// the second click comes while the change is out or after its answer; typing again lets
// the next change go.
TEST_F(TradePasswordTest, ChangePageDoubleClickChangesOnce)
{
    // With 600 ms the second click falls while the first request is out; with 0 the test waits for
    // the success notice before it clicks again.
    for (const int delayMs : {600, 0}) {
        SCOPED_TRACE(delayMs);
        LogIn(0);
        HttpReply reply = HttpReply::json(R"({"status":0,"info":"","data":{}})");
        reply.delayMs = delayMs;
        TradeBackEnd::Get().Serve("/chgPwd", reply);
        CModifyPasswordWnd page;
        page.show();
        auto* sure = page.findChild<QPushButton*>();
        Type(Edits(&page, "pwdedit"), {"old-1", "new-2", "new-2"});
        QTest::mouseClick(sure, Qt::LeftButton);
        if (delayMs == 0) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return NoticeText(&page) == QStringLiteral("密码修改成功！"); }, 30000));
        }
        QTest::mouseClick(sure, Qt::LeftButton);
        // True at once in the pass without delay; in the other pass this is where the held-back
        // answer is awaited.
        ASSERT_TRUE(QTest::qWaitFor([&] { return NoticeText(&page) == QStringLiteral("密码修改成功！"); }, 30000));
        // Waits longer than one answer takes, 700 ms or 100 ms, so that a second request and its
        // notice would show up in the checks below.
        QTest::qWait(delayMs + 100); // no second request or notice follows
        EXPECT_EQ(NoticeText(&page), QStringLiteral("密码修改成功！"));
        EXPECT_EQ(TradeBackEnd::Get().At("/chgPwd").size(), 1);
        EXPECT_EQ(Events().size(), 1u);

        // The old password is now the one just set, and the typing is what must make the button
        // work again.
        Type(Edits(&page, "pwdedit"), {"new-2", "new-3", "new-3"});
        EXPECT_TRUE(sure->isEnabled());
        QTest::mouseClick(sure, Qt::LeftButton);
        ASSERT_TRUE(TradeBackEnd::Get().WaitFor("/chgPwd", 2));
        Events();
    }
}

// Eight digits twice; the validator refuses letters and a ninth digit.
TEST_F(TradePasswordTest, FirstPasswordEditsAndSureButton)
{
    LogIn(2);
    auto* popup = new SetInitialTradePassword;
    QPointer<SetInitialTradePassword> alive(popup);
    popup->show();
    auto* pwd = popup->findChild<QLineEdit*>(QStringLiteral("edit_pwd"));
    auto* confirm = popup->findChild<QLineEdit*>(QStringLiteral("edit_confirmpwd"));
    auto* error = popup->findChild<QLabel*>(QStringLiteral("label_error"));
    // The letter is dropped and the 8 after it becomes the eighth digit, so the closing 9 has no
    // room: "1234567a89" ends as 12345678.
    QTest::keyClicks(pwd, QStringLiteral("1234567a89"));
    EXPECT_EQ(pwd->text(), QStringLiteral("12345678"));
    QTest::keyClicks(confirm, QStringLiteral("1234567"));
    EXPECT_FALSE(popup->getSureBtnState());
    // Eight digits in both fields are enough for the button, even though 12345679 differs from
    // 12345678; the two are compared only on the press.
    QTest::keyClicks(confirm, QStringLiteral("9"));
    EXPECT_TRUE(popup->getSureBtnState());

    popup->SltSureBtnClicked();
    EXPECT_EQ(error->text(), QStringLiteral("密码不一致,请重新输入"));
    EXPECT_FALSE(popup->getSureBtnState());
    // Any edit takes the error away. It also leaves seven digits, and the 8 typed next makes the
    // entries equal and enables the button again.
    QTest::keyClick(confirm, Qt::Key_Backspace);
    EXPECT_TRUE(error->text().isEmpty());
    QTest::keyClicks(confirm, QStringLiteral("8"));
    EXPECT_TRUE(popup->getSureBtnState());
    popup->close();
}

TEST_F(TradePasswordTest, FirstPasswordSendsByKindAndClosesOnSuccess)
{
    struct Case
    {
        int kind;
        const char* path; // null: nothing is sent
        double status;
        bool ib;
    };
    // Kinds 0 and 1 have no request for a first password. Kind 2 and kind 3 have a route each and
    // a success signal each, which the last column tells apart; the 1008 row must raise neither.
    const Case cases[] = {
        {0, nullptr, 0, false},  {1, nullptr, 0, false}, {2, "/initialPwdIB", 0, true},
        {3, "/initialPwdST", 0, false}, {3, "/initialPwdST", 1008, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " " + std::to_string(c.status));
        LogIn(c.kind);
        if (c.path)
            TradeBackEnd::Get().ServeJson(c.path, {{"tradeToken", "TT-init"}}, c.status, QStringLiteral("设置失败"));
        KestTest::LogRecorder log;
        auto* popup = new SetInitialTradePassword;
        // A successful change ends with the popup deleted, so the code after the answer goes
        // through this pointer, which turns null by itself.
        QPointer<SetInitialTradePassword> alive(popup);
        // The spies must be connected before the press, or they would miss the signal. They keep
        // their own record, so they can be read after the popup is gone.
        QSignalSpy ib(popup, &SetInitialTradePassword::Signal_Init_IB_PWD_Success);
        QSignalSpy st(popup, &SetInitialTradePassword::Signal_Init_ST_PWD_Success);
        popup->show();
        QTest::keyClicks(popup->findChild<QLineEdit*>(QStringLiteral("edit_pwd")), QStringLiteral("20261215"));
        QTest::keyClicks(popup->findChild<QLineEdit*>(QStringLiteral("edit_confirmpwd")), QStringLiteral("20261215"));
        popup->SltSureBtnClicked();
        if (!c.path) {
            QTest::qWait(50); // nothing is sent
            EXPECT_TRUE(TradeBackEnd::Get().At("/initialPwdIB").isEmpty());
            EXPECT_TRUE(TradeBackEnd::Get().At("/initialPwdST").isEmpty());
            // The press leaves the button disabled although nothing went out. Taking off the last
            // digit and typing the same 5 again restores 20261215, and that edit enables the
            // button.
            EXPECT_FALSE(popup->getSureBtnState());
            QTest::keyClick(popup->findChild<QLineEdit*>(QStringLiteral("edit_pwd")), Qt::Key_Backspace);
            QTest::keyClicks(popup->findChild<QLineEdit*>(QStringLiteral("edit_pwd")), QStringLiteral("5"));
            EXPECT_TRUE(popup->getSureBtnState());
            popup->close();
            continue;
        }
        ASSERT_TRUE(TradeBackEnd::Get().WaitFor(c.path, 1));
        // Handled: a success signal, or the failure on the error line.
        EXPECT_TRUE(QTest::qWaitFor([&] {
            // The test for a deleted popup comes before the label is read, so the label lookup
            // never goes through a null pointer.
            return ib.size() + st.size() > 0 || !alive
                   || !alive->findChild<QLabel*>(QStringLiteral("label_error"))->text().isEmpty();
        }));
        EXPECT_EQ(TradeBackEnd::Get().LastForm(c.path).value("password").toLatin1(), Wire(QStringLiteral("20261215")));
        EXPECT_EQ(TradeBackEnd::Get().LastForm(c.path).value("token"), QStringLiteral("tok"));
        for (const QString& line : log.Messages())
            EXPECT_FALSE(line.contains(QLatin1String("20261215"))) << line.toStdString();
        const bool ok = c.status == 0;
        EXPECT_EQ(ib.size(), ok && c.ib ? 1 : 0);
        EXPECT_EQ(st.size(), ok && !c.ib ? 1 : 0);
        // The popup's deletion is deferred, so it is flushed here; the next line then expects it
        // gone after a success and still there after a refusal.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(alive.isNull(), ok);
        if (alive) {
            EXPECT_EQ(alive->findChild<QLabel*>(QStringLiteral("label_error"))->text(), QStringLiteral("设置失败"));
            alive->close();
        }
    }
}

// The compulsory change always sends the standard change request, Saxo included.
TEST_F(TradePasswordTest, CompulsoryChangeChecksSendsAndClosesOnSuccess)
{
    // The refusal and the success each get a new login and a new dialog, so no text or count
    // carries over.
    for (const double status : {1006.0, 0.0}) {
        LogIn(3);
        TradeBackEnd::Get().ServeJson("/chgPwd", {}, status, QStringLiteral("原密码错误"));
        ResetPwdDlg dialog;
        dialog.show();
        EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("lblBroker"))->text(), QStringLiteral("Kest证券"));
        EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("lblAccount"))->text(), QStringLiteral("T-100"));
        const QList<QLineEdit*> edits = Edits(&dialog, "pswEdit");
        ASSERT_EQ(edits.size(), 3);
        auto* error = dialog.findChild<QLabel*>(QStringLiteral("lblErrorInfo"));
        // Besides testing the local check, this puts a known error on the label; the wait further
        // down recognises the server's answer by that text being replaced.
        Type(edits, {"", "n1", "n1"});
        dialog.SltSureBtnClicked();
        EXPECT_EQ(error->text(), QStringLiteral("原密码不能为空！"));
        Type(edits, {kCanary, "n1", "n1"});
        dialog.SltSureBtnClicked();
        ASSERT_TRUE(TradeBackEnd::Get().WaitFor("/chgPwd", 1));
        // Handled: the dialog closed, or the refusal replaced the earlier error.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog.isVisible() || error->text() != QStringLiteral("原密码不能为空！"); }));
        EXPECT_TRUE(TradeBackEnd::Get().At("/chgPwdST").isEmpty());
        const QMap<QString, QString> form = TradeBackEnd::Get().LastForm("/chgPwd");
        // The trade token is expected here although the account is of kind 3, whose change page
        // sends none.
        EXPECT_EQ(form.value("tradeToken"), QStringLiteral("TT-5"));
        EXPECT_EQ(form.value("old_pwd").toLatin1(), Wire(QLatin1String(kCanary)));
        EXPECT_EQ(dialog.isVisible(), status != 0);
        if (status != 0) {
            EXPECT_EQ(error->text(), QStringLiteral("原密码错误"));
        }
    }
}

// The first-password popup and the compulsory change keep their sure button disabled while
// their request is out, typing included; a second press sends nothing.
TEST_F(TradePasswordTest, PasswordDialogsWaitForTheirAnswer)
{
    // The 600 ms leave room to type and press again before the answer. It is a refusal so that the
    // dialog stays open and its button can be seen to come back.
    const auto slowRefusal = [] {
        HttpReply reply = HttpReply::json(R"({"status":1008,"info":"稍后再试","data":{}})");
        reply.delayMs = 600;
        return reply;
    };
    {
        SCOPED_TRACE("first password");
        LogIn(2);
        TradeBackEnd::Get().Serve("/initialPwdIB", slowRefusal());
        auto* popup = new SetInitialTradePassword;
        QPointer<SetInitialTradePassword> alive(popup);
        popup->show();
        auto* pwd = popup->findChild<QLineEdit*>(QStringLiteral("edit_pwd"));
        auto* confirm = popup->findChild<QLineEdit*>(QStringLiteral("edit_confirmpwd"));
        QTest::keyClicks(pwd, QStringLiteral("20261215"));
        QTest::keyClicks(confirm, QStringLiteral("20261215"));
        popup->SltSureBtnClicked();
        // Takes off the last digit and types it again, so both fields hold eight digits. That
        // would normally enable the button, and the check below shows that the open request
        // outweighs it.
        QTest::keyClick(confirm, Qt::Key_Backspace);
        QTest::keyClicks(confirm, QStringLiteral("5"));
        EXPECT_FALSE(popup->getSureBtnState());
        // Calling the slot directly goes past the disabled button, so the slot itself has to turn
        // the second press down.
        popup->SltSureBtnClicked();
        // The button coming back marks the answer as handled; counting requests before that could
        // miss a late one.
        ASSERT_TRUE(QTest::qWaitFor([&] { return popup->getSureBtnState(); }, 30000));
        EXPECT_EQ(TradeBackEnd::Get().At("/initialPwdIB").size(), 1);
        popup->close();
    }
    {
        SCOPED_TRACE("compulsory change");
        LogIn(0);
        TradeBackEnd::Get().Serve("/chgPwd", slowRefusal());
        ResetPwdDlg dialog;
        dialog.show();
        auto* sure = dialog.findChild<QPushButton*>(QStringLiteral("surebtn"));
        ASSERT_NE(sure, nullptr);
        Type(Edits(&dialog, "pswEdit"), {"o1", "n1", "n1"});
        QTest::mouseClick(sure, Qt::LeftButton);
        EXPECT_FALSE(sure->isEnabled());
        // A mouse click would not reach a disabled button, so the slot is called directly to test
        // its own guard.
        dialog.SltSureBtnClicked();
        auto* error = dialog.findChild<QLabel*>(QStringLiteral("lblErrorInfo"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return error->text() == QStringLiteral("稍后再试"); }, 30000));
        EXPECT_TRUE(sure->isEnabled());
        EXPECT_EQ(TradeBackEnd::Get().At("/chgPwd").size(), 1);
    }
}

// Sends from a new dialog (the fill sends it) against a refusal at the path; the passwords
// its request still held while the dialog handled the answer.
template <class Dialog>
QStringList HeldAtAnswer(const QByteArray& path, const std::function<void(Dialog&)>& fillAndSend)
{
    // The refusal must be set before the fill runs, because the fill also sends.
    TradeBackEnd::Get().ServeJson(path, {}, 1008, QStringLiteral("稍后再试"));
    // Answered derives from the dialog and makes sender() callable from here; in QObject it is
    // protected. The pointer turns null if the dialog deletes itself.
    QPointer<WidgetAccount::Answered<Dialog>> dialog(new WidgetAccount::Answered<Dialog>);
    dialog->show();
    QStringList held;
    {
        // While a slot runs, sender() names the object whose signal called it, here the request
        // being answered. The inner block ends the watch before the dialog it refers to is
        // deleted.
        WidgetAccount::SecretsAtAnswer watch([&dialog] { return dialog ? dialog->sender() : nullptr; });
        fillAndSend(*dialog);
        EXPECT_TRUE(TradeBackEnd::Get().WaitFor(path, 1));
        // Without this an empty list would prove nothing, since it could also mean that no answer
        // was looked at.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !watch.answered.isEmpty(); }));
        held = watch.held;
    }
    // Deleted directly, so no dialog is left for the next case; if it is already gone, this
    // deletes null, which does nothing.
    delete dialog.data();
    return held;
}

// A password lives in its request only while the form is built: when the answer comes
// (a refusal, which leaves the dialog open for another try), no request of the change
// page, the first password or the compulsory change holds one any more.
TEST_F(TradePasswordTest, NoRequestHoldsItsPasswordsUntilTheAnswer)
{
    const auto changePage = [](CModifyPasswordWnd& page) {
        Type(Edits(&page, "pwdedit"), {QLatin1String(kCanary), "n1-new", "n1-new"});
        QTest::mouseClick(page.findChild<QPushButton*>(), Qt::LeftButton);
    };
    // Uses digits in place of the canary, because the popup's fields refuse letters.
    const auto firstPassword = [](SetInitialTradePassword& popup) {
        QTest::keyClicks(popup.findChild<QLineEdit*>(QStringLiteral("edit_pwd")), QStringLiteral("20261215"));
        QTest::keyClicks(popup.findChild<QLineEdit*>(QStringLiteral("edit_confirmpwd")), QStringLiteral("20261215"));
        popup.SltSureBtnClicked();
    };
    const auto compulsoryChange = [](ResetPwdDlg& dialog) {
        Type(Edits(&dialog, "pswEdit"), {QLatin1String(kCanary), "n1-new", "n1-new"});
        dialog.SltSureBtnClicked();
    };
    const struct
    {
        const char* name;
        int kind;
        // Hides the dialog type behind one signature, so that a single loop can run the three
        // kinds of dialog.
        std::function<QStringList()> run;
    } cases[] = {
        {"change page", 0, [&] { return HeldAtAnswer<CModifyPasswordWnd>("/chgPwd", changePage); }},
        {"change page, Saxo", 3, [&] { return HeldAtAnswer<CModifyPasswordWnd>("/chgPwdST", changePage); }},
        {"first password, IB", 2, [&] { return HeldAtAnswer<SetInitialTradePassword>("/initialPwdIB", firstPassword); }},
        {"first password, Saxo", 3, [&] { return HeldAtAnswer<SetInitialTradePassword>("/initialPwdST", firstPassword); }},
        {"compulsory change", 0, [&] { return HeldAtAnswer<ResetPwdDlg>("/chgPwd", compulsoryChange); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The kind has to suit the path in the row: with kind 3 the change page sends to
        // /chgPwdST, and waiting on /chgPwd would time out.
        LogIn(c.kind);
        EXPECT_EQ(c.run(), QStringList());
    }
}

// The trade login answered 1109 opens the first-password popup; 1107 the notice and then
// the compulsory dialog.
TEST_F(TradePasswordTest, TradeLoginStatusesOpenThePasswordDialogs)
{
    for (const int status : {1109, 1107}) {
        SCOPED_TRACE(status);
        LogIn(2);
        TradeBackEnd::Get().ServeJson("/clientAuthIB", {}, status, QStringLiteral("server"));
        auto* login = new CTradeLogin(EmBroker(2), nullptr);
        QPointer<CTradeLogin> alive(login);
        login->show();
        QTest::keyClicks(login->findChild<QLineEdit*>(QStringLiteral("password")), QStringLiteral("135790"));
        // The key goes to the login window and not to the field, so the window itself has to take
        // Return as the order to log in.
        QTest::keyClick(login, Qt::Key_Return);
        ASSERT_TRUE(TradeBackEnd::Get().WaitFor("/clientAuthIB", 1));
        if (status == 1109) {
            SetInitialTradePassword* found = nullptr;
            // The popup opens some time after the answer, so the open windows are searched
            // repeatedly, by class and not by object name.
            ASSERT_TRUE(QTest::qWaitFor([&] {
                for (QWidget* widget : QApplication::topLevelWidgets())
                    if (auto* p = qobject_cast<SetInitialTradePassword*>(widget); p && p->isVisible())
                        found = p;
                return found != nullptr;
            }));
            // The login may have been deleted or merely hidden; both count as out of the way.
            EXPECT_TRUE(alive.isNull() || !alive->isVisible());
            ASSERT_NE(found, nullptr);
            // Sets the flag and raises the success signal by hand, with no password sent. The flag
            // going back to false shows that the login connected a handler to this popup.
            CUserMngCenter::GetInstance()->SetNeedInitPwd(true);
            emit found->Signal_Init_ST_PWD_Success();
            EXPECT_FALSE(CUserMngCenter::GetInstance()->GetNeedInitPwd());
            found->close();
            continue;
        }
        // Both dialogs run modally: look at each from inside its run, then close it.
        bool sawNotice = false;
        bool sawChange = false;
        QTimer probe;
        probe.setInterval(20);
        // The timer keeps firing inside the event loop of a modal dialog, where the test's own
        // code is held up. The flags are declared before the timer, so they outlive the connection
        // that refers to them.
        QObject::connect(&probe, &QTimer::timeout, [&] {
            if (QWidget* notice = TopLevel("ResetPwdNotice")) {
                sawNotice = true;
                notice->close();
            } else if (QWidget* change = TopLevel("ResetPswDlg")) {
                // Takes the value of sawNotice, so it becomes true only if the notice was seen
                // before the change dialog.
                sawChange = sawNotice;
                change->close();
                // Stopping the timer is also the sign that the wait below looks for; without a
                // change dialog that wait runs to its limit of 10 seconds.
                probe.stop();
            }
        });
        probe.start();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !probe.isActive(); }, 10000));

        EXPECT_TRUE(sawNotice);
        EXPECT_TRUE(sawChange);
        EXPECT_TRUE(alive.isNull() || !alive->isVisible());
    }
}

} // namespace
