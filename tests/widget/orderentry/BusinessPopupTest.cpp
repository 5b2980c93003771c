/*
 * Exercises the question put to an account without the 沪深港 business, the explanation that follows
 * it, the upgrade request both lead to, and the separate trade warning dialog. A BusinessPopup
 * test first logs in on the test back end, because the broker name of that login picks the
 * explanation and its token is what the upgrade sends. Where dialogs have to be answered, a
 * ModalAnswerer clicks them and records them in a list of Shown, which is compared afterwards. The
 * request and its reply arrive through the event loop, so the checks wait for them instead of
 * reading at once.
 */
#include "BusinessInfoWnd.h"
#include "BusinessPopupWnd.h"
#include "CGlobalVar.h"
#include "IconLabel.h"
#include "LogRecorder.h"
#include "ModalAnswerer.h"
#include "TradeBackEnd.h"
#include "TradeWarningWnd.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace WidgetTrade;
using KestTest::HttpReply;

// The same text goes in with the login, is expected back in the upgrade form and is searched for
// in the log, so it has to be distinctive enough not to turn up in a message by chance.
constexpr const char* kToken = "login-tok-b2";

// A modal dialog as it came up: class, title, its buttons' texts.
struct Shown
{
    QString className;
    QString title;
    // Visible buttons only, confirming before cancelling whatever the layout, because
    // ClickRecording looks them up in that order.
    QStringList buttons;
};

// Answers every modal dialog with a click on the button of that object name, recording it first.
WidgetTest::ModalAnswerer::Answer ClickRecording(QList<Shown>& shown, const char* button)
{
    // The list is held by reference and the name as a bare pointer, so both must outlive the
    // answerer. The callers pass literals and declare the list before the answerer, which is
    // therefore destroyed first.
    return [&shown, button](QWidget* dialog) {
        Shown record{QString::fromLatin1(dialog->metaObject()->className()), dialog->windowTitle(), {}};
        for (const char* name : {"sureBtn", "cancelBtn"}) {
            // An absent or hidden button adds no text, so a dialog offering only "sureBtn" is
            // recorded with a single entry.
            auto* push = dialog->findChild<QPushButton*>(QLatin1String(name));
            if (push && push->isVisible())
                record.buttons << push->text();
        }
        // Stored before the click, since the click can close this dialog and lead on to the next;
        // the list stays in order of appearance.
        shown << record;
        // A user's click on the button; the dialog closes itself.
        if (auto* push = dialog->findChild<QPushButton*>(QLatin1String(button)))
            QTest::mouseClick(push, Qt::LeftButton);
    };
}

// Looks through the application's top-level windows because the tests hold no pointer to a notice.
// The result is good only until the event loop runs again, as a notice deletes itself; a caller
// that waits must keep a QPointer.
QList<IconLabel*> VisibleNotices()
{
    QList<IconLabel*> notices;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* notice = qobject_cast<IconLabel*>(widget); notice && notice->isVisible())
            notices << notice;
    return notices;
}

class BusinessPopup : public ::testing::Test
{
protected:
    void LogIn(int kind, const QString& brokerName) { TradeBackEnd::Get().StartTest(Account(kind, kToken, brokerName)); }

    // Asks as a buy refused with 1108 does, answering every dialog with button until the
    // dialogs expected have come and gone.
    QList<Shown> Run(const char* button, int dialogs)
    {
        // Must stand before the answerer, which writes into it through a reference.
        QList<Shown> shown;
        WidgetTest::ModalAnswerer answerer(ClickRecording(shown, button));
        BusinessPopupWnd::Ask(nullptr);
        // A fatal assertion cannot be used in a function that returns a value, so a shortfall is
        // only noted here and the callers check the size before they index the list.
        EXPECT_TRUE(answerer.WaitAnswered(dialogs));
        return shown;
    }
};

// Confirms both dialogs and compares them in order. The third case pairs kind 3 with a name
// holding "全球" and still gets the global explanation, so a choice made by kind would fail here.
TEST_F(BusinessPopup, OpeningExplainsAndSendsTheUpgrade)
{
    const struct
    {
        const char* label;
        int kind;
        const char* brokerName;
        const char* explanation;
    } cases[] = {
        {"global account", 1, "全球证券", "BusinessGlobalWnd"},
        {"standard account", 0, "香港证券", "BusinessHkWnd"},
        {"the name decides, not the kind", 3, "全球精选", "BusinessGlobalWnd"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        LogIn(c.kind, QString::fromUtf8(c.brokerName));
        // Both dialogs name their confirming button "sureBtn", so one button name answers the two
        // of them.
        const QList<Shown> shown = Run("sureBtn", 2);
        ASSERT_EQ(shown.size(), 2);
        EXPECT_EQ(shown[0].className, QStringLiteral("BusinessPopupWnd"));
        EXPECT_EQ(shown[0].title, QStringLiteral("温馨提示"));
        EXPECT_EQ(shown[0].buttons, QStringList({"开通", "取消"}));
        EXPECT_EQ(shown[1].className, QLatin1String(c.explanation));
        EXPECT_EQ(shown[1].title, QStringLiteral("开通沪深港业务"));
        EXPECT_EQ(shown[1].buttons, QStringList({"确定"}));

        TradeBackEnd& backEnd = TradeBackEnd::Get();
        ASSERT_TRUE(backEnd.WaitFor("/hsgt_Upgrade"));
        // The whole form is compared, so a field beyond the token would fail as well.
        EXPECT_EQ(backEnd.LastForm("/hsgt_Upgrade"), (QMap<QString, QString>{{"token", kToken}}));
    }
}

TEST_F(BusinessPopup, TheQuestionAsksInItsOwnWords)
{
    LogIn(0, QStringLiteral("证券"));
    BusinessPopupWnd popup(nullptr);
    auto* text = popup.findChild<QLabel*>(QStringLiteral("middContent"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), QStringLiteral("您尚未开通沪深港通业务，是否开通？"));
    EXPECT_TRUE(popup.isModal());
}

// "开通" shows the explanation over the window asked over, as a popup of its own: the click
// returns at once, and the window's going takes the explanation along.
TEST_F(BusinessPopup, OpeningShowsTheExplanationOverTheWindowWithoutWaitingOnIt)
{
    LogIn(0, QStringLiteral("香港证券"));
    WidgetTest::ModalAnswerer closer; // closes what a nested loop would wait on
    // Held by a unique_ptr so that the test can destroy the window midway, while the explanation
    // is still up.
    auto window = std::make_unique<QWidget>();
    window->show();
    auto* popup = new BusinessPopupWnd(window.get());
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->show();
    // Counted before the click, so that the wait at the end asks for one request more than were
    // already there.
    const int sent = TradeBackEnd::Get().At("/hsgt_Upgrade").size();
    QTest::mouseClick(popup->findChild<QPushButton*>(QStringLiteral("sureBtn")), Qt::LeftButton);

    // Had the click run a nested loop, the closer would have shut the explanation by now and this
    // pointer would be null. QPointer also turns null by itself once the window takes its child
    // along.
    const QPointer<BusinessHkWnd> info = window->findChild<BusinessHkWnd*>();
    ASSERT_FALSE(info.isNull()) << "the explanation waited on inside the click, or has no parent";
    EXPECT_TRUE(info->isVisible());
    EXPECT_EQ(info->windowModality(), Qt::ApplicationModal);
    window.reset();
    EXPECT_TRUE(info.isNull());
    EXPECT_TRUE(TradeBackEnd::Get().WaitFor("/hsgt_Upgrade", sent + 1)) << "the upgrade goes out all the same";
}

// Refusals of several senders ask one question: a popup still open is raised, not doubled.
TEST_F(BusinessPopup, OneQuestionIsOpenAtATime)
{
    LogIn(0, QStringLiteral("香港证券"));
    QWidget window;
    window.show();
    BusinessPopupWnd::Ask(&window);
    // Asked with another parent on purpose: the open question must be found whatever window the
    // second sender names.
    BusinessPopupWnd::Ask(nullptr);
    const QList<BusinessPopupWnd*> open = window.findChildren<BusinessPopupWnd*>();
    ASSERT_EQ(open.size(), 1);
    EXPECT_TRUE(open[0]->isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), open[0]);
    // A second popup made for the null parent would not be among the window's children, so the
    // top-level windows are counted too.
    int popups = 0;
    for (QWidget* top : QApplication::topLevelWidgets())
        popups += qobject_cast<BusinessPopupWnd*>(top) && top->isVisible() ? 1 : 0;
    EXPECT_EQ(popups, 1);
    const QPointer<BusinessPopupWnd> question(open[0]);
    question->close();
    // Deletion on close is deferred to the event loop, hence the wait rather than a direct check.
    EXPECT_TRUE(QTest::qWaitFor([&] { return question.isNull(); }, 5000)) << "deleted when closed";
}

TEST_F(BusinessPopup, CancellingSendsNothing)
{
    LogIn(1, QStringLiteral("全球证券"));
    const QList<Shown> shown = Run("cancelBtn", 1);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].className, QStringLiteral("BusinessPopupWnd"));
    QTest::qWait(200); // nothing is sent
    // Expects an empty list rather than an unchanged count, which relies on LogIn starting the
    // test with no requests recorded.
    EXPECT_TRUE(TradeBackEnd::Get().At("/hsgt_Upgrade").isEmpty());
}

// The reply comes after the popup has gone; a refusal shows "开通失败" for 3 seconds.
TEST_F(BusinessPopup, ARefusedUpgradeShowsTheFailureNotice)
{
    const struct
    {
        const char* label;
        HttpReply reply;
        bool fails;
        // The accepted case shows nothing on screen, so this debug line is the one sign common to
        // the three cases that the reply has been handled.
        const char* logLine;
    } cases[] = {
        {"lost in transport", HttpReply::dropped(), true, "-----slotreqHsgtUpgradeRsq_err="},
        {"refused by the back end", HttpReply::json(R"({"status":2,"info":"<i>不可开通</i>"})"), true,
         "--------slotreqHsgtUpgradeRsq=<i>不可开通</i>"},
        {"accepted", HttpReply::json(R"({"status":0,"info":"已受理"})"), false,
         "--------slotreqHsgtUpgradeRsq=已受理"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        LogIn(0, QStringLiteral("证券"));
        // The reply has to be in place before Run, because the click on "sureBtn" already sends
        // the request.
        TradeBackEnd::Get().Serve("/hsgt_Upgrade", c.reply);
        KestTest::LogRecorder log;
        Run("sureBtn", 2);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !log.Messages(QtDebugMsg).filter(c.logLine).isEmpty(); }, 30000));
        QTest::qWait(50); // nothing else comes up

        const QList<IconLabel*> notices = VisibleNotices();
        if (!c.fails) {
            EXPECT_TRUE(notices.isEmpty());
            continue;
        }
        ASSERT_EQ(notices.size(), 1);
        auto* text = notices[0]->findChild<QLabel*>(QStringLiteral("label_text"));
        EXPECT_EQ(text->text(), QStringLiteral("开通失败"));
        EXPECT_TRUE(notices[0]->windowFlags() & Qt::FramelessWindowHint);
        // Gone after its 3 seconds, together with the object that answered the reply.
        const QPointer<IconLabel> notice(notices[0]);
        // Ten seconds leave ample room for the notice's three, and the QPointer tells of its
        // deletion without touching the dead object.
        ASSERT_TRUE(QTest::qWaitFor([&] { return notice.isNull(); }, 10000));
        EXPECT_FALSE(log.Messages().join('\n').contains(QLatin1String(kToken)));
    }
}

TEST(TradeWarning, ContactingTheServiceShowsItAndCloses)
{
    const struct
    {
        const char* label;
        const char* button;
        int serviceShown;
    } cases[] = {{"联系客服", "sureBtn", 1}, {"取消", "cancelBtn", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        QSignalSpy service(CGlobalVar::GetInstance(), &CGlobalVar::Signal_Show_Service);
        QList<Shown> shown;
        // Has to exist before exec, which blocks in its own event loop until a click closes the
        // dialog.
        WidgetTest::ModalAnswerer answerer(ClickRecording(shown, c.button));
        TradeWarningWnd warning(nullptr);
        EXPECT_EQ(warning.size(), QSize(340, 200));
        EXPECT_EQ(warning.windowModality(), Qt::WindowModal);
        EXPECT_EQ(warning.findChild<QTextEdit*>(QStringLiteral("message"))->toPlainText(),
                  QStringLiteral("当前账户不支持交易该股票，若想交易该股票，请联系客服开通其他账户。"));
        warning.exec();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown[0].title, QStringLiteral("交易提醒"));
        EXPECT_EQ(shown[0].buttons, QStringList({"联系客服", "取消"}));
        // The spy is made anew for each case, so the count is that of this one click: 1 for
        // contacting the service, 0 for cancelling.
        EXPECT_EQ(service.count(), c.serviceShown);
        EXPECT_FALSE(warning.isVisible());
    }
}

} // namespace
