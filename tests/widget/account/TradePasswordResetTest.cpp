// The forgotten-trade-password wizards against the loopback trading back end: each step's
// request and what its answer shows, the picture code, the resend countdown, the input
// limits, the trade login's link to them, and that no typed secret reaches a log line.
#include "IBResetTradePassword.h"
#include "ResetPasswordSupport.h"
#include "ResetTradePassword.h"

#include "CTradeLogin.h"
#include "FrameTestSupport.h"
#include "LogRecorder.h"
#include "SecretsAtAnswer.h"
#include "TradeBackEnd.h"

#include <QBuffer>
#include <QImage>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using KestTest::HttpReply;
using WidgetTrade::TradeBackEnd;

// Values typed into the wizard that no log line may carry.
constexpr const char* kIdCanary = "CANARY0ID77553311";
// The typed values fit the input limits, or the fields would cut them and the forms would not
// match: four digits for the picture code, six for the SMS code, eight for the password, and 17
// characters for the ID number, whose limit is 18.
constexpr const char* kPictureCanary = "8642";
constexpr const char* kSmsCanary = "975310";
constexpr const char* kPasswordCanary = "86429753";

// A plain one-colour PNG. The tests tell pictures apart by their size alone: 84 by 30 for a served
// code, 8 by 8 for a marker.
QByteArray Png(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(QColor(40, 120, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The form in which a password is sent: prefix and password are joined first and encoded together.
// The end-to-end test compares the form field with it and also searches the log for it.
QByteArray Wire(const QString& password)
{
    return (QByteArray(TradeBackEnd::kPrefix) + password.toUtf8()).toBase64();
}

template <class T = QWidget>
T* Child(QWidget* parent, const char* name)
{
    T* child = nullptr;
    // Pages are built on first entry: the current one's child wins over an older one's.
    if (auto* stack = parent->findChild<QStackedWidget*>())
        child = stack->currentWidget()->findChild<T*>(QLatin1String(name));
    // Falls back to the whole wizard for children outside the page stack. That can also return a
    // child of a hidden page, or null when the name is found nowhere.
    return child ? child : parent->findChild<T*>(QLatin1String(name));
}

QString ErrorText(QWidget* wizard)
{
    return Child<QLabel>(wizard, "label_error")->text();
}

// Page 0 asks for the ID number in both wizards. Page 1 is the phone or e-mail check, and page 2
// the new password or the notice that the mail was sent.
int CurrentPage(QWidget* wizard)
{
    return wizard->findChild<QStackedWidget*>()->currentIndex();
}

// Includes labels on hidden pages, so comparing two of these lists reveals a text change anywhere
// in the wizard.
QStringList LabelTexts(QWidget* wizard)
{
    QStringList texts;
    for (QLabel* label : wizard->findChildren<QLabel*>())
        texts << label->text();
    return texts;
}


class TradePasswordResetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Kind 2 uses the SMS wizard. Tests that need another account log in again, and serve the
        // picture code again if they reach the phone page.
        LogIn(2);
        TradeBackEnd::Get().ServeJson("/imageCode", {{"image_code", QString::fromLatin1(Png(84, 30).toBase64())}});
    }
    void TearDown() override
    {
        QCoreApplication::processEvents();
        // Deferred deletions are not delivered by processEvents, so closed wizards that wait for
        // one are cleared here before the next test starts.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static void LogIn(int kind, const char* area = "CN")
    {
        QJsonObject account = WidgetTrade::Account(kind, "tok", QStringLiteral("Kest证券"));
        account.insert("mobile", "13900001111");
        account.insert("phone_number_area", area);
        account.insert("email", "reset@example.invalid");
        TradeBackEnd::Get().StartTest(account);
        // Drops events left by earlier tests, because the link test expects to find exactly one
        // after its click.
        WidgetTest::TakeAnalyticsEvents();
    }
    // Sends the page's request with the sure button and waits for its answer.
    static void Sure(QWidget* wizard, const QByteArray& path, int count)
    {
        auto* sure = wizard->findChild<QPushButton*>(QStringLiteral("sureBtn"));
        // A click on a disabled button does nothing, so without this check the failure would only
        // show as a timeout while waiting for the request.
        ASSERT_TRUE(sure->isEnabled());
        // The snapshot must precede the click, since the wait below looks for a difference from
        // it. The count passed to WaitFor is cumulative for the path, so a repeated send asks for
        // 2.
        const QStringList before = LabelTexts(wizard);
        QTest::mouseClick(sure, Qt::LeftButton);
        ASSERT_TRUE(TradeBackEnd::Get().WaitFor(path, count));
        // Handled: the button is back (a refusal), or a text changed (the next page, an error).
        ASSERT_TRUE(QTest::qWaitFor([&] { return sure->isEnabled() || LabelTexts(wizard) != before; }));
    }
    // A new SMS wizard on its phone page with the picture shown.
    static IBResetTradePassword* OnPhonePage()
    {
        // Needs a fresh login: it waits for the first request to each path, which earlier requests
        // would already satisfy. It returns a value, so its own checks are EXPECT ones, as ASSERT
        // works only in functions returning void.
        auto* wizard = new IBResetTradePassword;
        wizard->show();
        QTest::keyClicks(Child<QLineEdit>(wizard, "edit_cert"), QStringLiteral("A12345"));
        Sure(wizard, "/validateIDCard", 1);
        EXPECT_TRUE(TradeBackEnd::Get().WaitFor("/imageCode", 1));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !Child<QPushButton>(wizard, "button_code")->icon().isNull(); }));
        EXPECT_EQ(CurrentPage(wizard), 1);
        return wizard;
    }
};

// Every step carries the login token and exactly what was typed; a refusal keeps the page
// with the server's text; the reset ends with "重置成功" and the wizard goes away.
TEST_F(TradePasswordResetTest, SmsWizardEndToEnd)
{
    // Created before the wizard, so that lines logged while the wizard is being built are recorded
    // too.
    KestTest::LogRecorder log;
    // This wrapper makes sender() callable from outside and offers a flag that tells when the
    // wizard is gone. The event filter below needs that flag because the wizard deletes itself
    // while the filter is still installed.
    auto* wizard = new WidgetAccount::Answered<IBResetTradePassword>;
    QPointer<IBResetTradePassword> alive(wizard);
    // The new password stays in its request only while the form is built.
    WidgetAccount::SecretsAtAnswer secrets(
        [whole = wizard->Alive(), wizard] { return *whole ? wizard->sender() : nullptr; });
    // The countdown keeps a step of one second; the short second value lets the wizard go away
    // within the 2000 ms waited for at the end.
    wizard->SetTimings(1000, 300);
    wizard->show();
    EXPECT_EQ(wizard->windowTitle(), QStringLiteral("重置交易密码-身份验证"));
    EXPECT_FALSE(wizard->getSureBtnState());
    QTest::keyClicks(Child<QLineEdit>(wizard, "edit_cert"), QLatin1String(kIdCanary));

    struct Step
    {
        const char* path;
        const char* refusal;
        int pageAfter;
        QMap<QString, QString> form;
    };
    // Shared by the requests for the SMS code, its check and the new password. Mobile and region
    // are expected to be present but empty. Whole maps are compared, so an extra field fails as
    // much as a missing one.
    const QMap<QString, QString> phoneFields = {{"type", "1"}, {"token", "tok"}, {"mobile", ""}, {"region", ""}};
    // The map is taken by value, so adding a field leaves phoneFields as it is for the next step.
    auto with = [](QMap<QString, QString> form, const char* key, const QString& value) {
        form.insert(QLatin1String(key), value);
        return form;
    };
    const Step steps[] = {
        {"/validateIDCard", "证件号码不正确", 1,
         {{"token", "tok"}, {"id_card", kIdCanary}, {"random_code", ""}}},
        {"/verifySms", "短信验证码错误", 2, with(phoneFields, "captcha", kSmsCanary)},
        {"/forgetPwd", "密码不符合要求", 2, with(phoneFields, "password", QString::fromLatin1(Wire(kPasswordCanary)))},
    };
    // Each step is refused once and then accepted. The input is typed only once, so the second
    // send also shows that a refusal leaves the fields filled. The pages run 0 to 1, 1 to 2, and
    // the last step stays on 2.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.path);
        const int page = CurrentPage(wizard);
        if (page == 1) {
            ASSERT_TRUE(TradeBackEnd::Get().WaitFor("/imageCode", 1));
            EXPECT_EQ(Child<QLabel>(wizard, "label_phone")->text(), QStringLiteral("+86 13900001111"));
            EXPECT_EQ(TradeBackEnd::Get().LastForm("/imageCode"),
                      (QMap<QString, QString>{{"type", "1"}, {"token", "tok"}, {"useZh", "0"}}));
            // Four digits are needed before the send button reacts, so the picture code is typed
            // before the click.
            QTest::keyClicks(Child<QLineEdit>(wizard, "edit_code"), QLatin1String(kPictureCanary));
            QTest::mouseClick(Child<QPushButton>(wizard, "button_smss"), Qt::LeftButton);
            ASSERT_TRUE(TradeBackEnd::Get().WaitFor("/verify", 1));
            EXPECT_EQ(TradeBackEnd::Get().LastForm("/verify"), with(phoneFields, "image_code", kPictureCanary));
            QTest::keyClicks(Child<QLineEdit>(wizard, "edit_smss"), QLatin1String(kSmsCanary));
        } else if (page == 2) {
            EXPECT_EQ(wizard->windowTitle(), QStringLiteral("重置交易密码"));
            EXPECT_EQ(Child<QLabel>(wizard, "label_msg")->text(), QStringLiteral("请设置8位数字交易密码"));
            QTest::keyClicks(Child<QLineEdit>(wizard, "edit_pwd"), QLatin1String(kPasswordCanary));
            QTest::keyClicks(Child<QLineEdit>(wizard, "edit_confirmpwd"), QLatin1String(kPasswordCanary));
        }
        TradeBackEnd::Get().ServeJson(step.path, {}, 1010, QString::fromUtf8(step.refusal));
        Sure(wizard, step.path, 1);
        EXPECT_EQ(CurrentPage(wizard), page);
        EXPECT_EQ(ErrorText(wizard), QString::fromUtf8(step.refusal));
        EXPECT_TRUE(wizard->getSureBtnState());

        // The new answer replaces the refusal for the same path, and the count of 2 includes the
        // refused request.
        TradeBackEnd::Get().ServeJson(step.path, {});
        Sure(wizard, step.path, 2);
        EXPECT_EQ(TradeBackEnd::Get().LastForm(step.path), step.form);
        EXPECT_EQ(CurrentPage(wizard), step.pageAfter);
    }
    EXPECT_EQ(ErrorText(wizard), QStringLiteral("重置成功"));
    // After the success the button stays disabled, so the same password cannot be sent once more
    // while the wizard is still shown.
    EXPECT_FALSE(wizard->getSureBtnState());
    // Also proves that the filter was at work: without any answer observed, the empty list of held
    // passwords below would say nothing. Only requests that bear a password are counted, so the
    // earlier steps add none.
    EXPECT_EQ(secrets.answered.size(), 2) << "the refused and the accepted new password";
    EXPECT_EQ(secrets.held, QStringList());
    // The wizard must still stand at this point to show its success text; only afterwards is it
    // expected to disappear.
    ASSERT_TRUE(alive);
    EXPECT_TRUE(QTest::qWaitFor([&] { return alive.isNull(); }, 2000));

    const QString wire = QString::fromLatin1(Wire(kPasswordCanary));
    // Read after the wizard is gone, so lines logged during its closing are searched as well.
    for (const QString& line : log.Messages()) {
        for (const char* canary : {kIdCanary, kPictureCanary, kSmsCanary, kPasswordCanary})
            EXPECT_FALSE(line.contains(QLatin1String(canary))) << line.toStdString();
        EXPECT_FALSE(line.contains(wire)) << line.toStdString();
    }
}

// The region decides the calling code shown before the mobile number.
TEST_F(TradePasswordResetTest, PhonePageShowsTheRegionsCallingCode)
{
    for (const auto& [area, shown] : {std::pair{"CN", "+86 13900001111"}, std::pair{"HK", "+852 13900001111"}}) {
        // A new login for each region starts the back end afresh, which OnPhonePage needs for its
        // counts; the picture then has to be served again.
        LogIn(3, area);
        TradeBackEnd::Get().ServeJson("/imageCode", {{"image_code", QString::fromLatin1(Png(84, 30).toBase64())}});
        IBResetTradePassword* wizard = OnPhonePage();
        EXPECT_EQ(Child<QLabel>(wizard, "label_phone")->text(), QString::fromLatin1(shown));
        wizard->close();
    }
}

// A real picture shows on "button_code"; a corrupt or oversized one does not and clears
// the one before, with a hint to ask for another; a refusal keeps it and shows the text.
TEST_F(TradePasswordResetTest, PictureCodeIsShownOnlyWhenItIsAnImage)
{
    IBResetTradePassword* wizard = OnPhonePage();
    auto* picture = Child<QPushButton>(wizard, "button_code");
    // value(0) gives an invalid size when the icon has no picture, so a missing picture fails the
    // comparison instead of reading past the list.
    ASSERT_EQ(picture->icon().availableSizes().value(0), QSize(84, 30));

    // Begins with a complete PNG, so its length is what must get it refused. Base64 turns 3 bytes
    // into 4 characters, which puts the encoded text well over the limit.
    QByteArray oversized = Png(84, 30);
    oversized.append(QByteArray(ResetPasswordSupport::kMaxPictureCodeBase64, 'x'));
    const auto body = [](const QByteArray& code) {
        const QJsonObject data{{"image_code", QString::fromLatin1(code)}};
        return HttpReply::json(QJsonDocument(QJsonObject{{"status", 0}, {"info", "ok"}, {"data", data}})
                                   .toJson(QJsonDocument::Compact));
    };
    // New means the served picture replaced the marker, Cleared that no picture is left, and Kept
    // that the marker is still there.
    enum class Icon { New, Cleared, Kept };
    struct Case
    {
        const char* what;
        HttpReply reply;
        Icon icon;
        const char* error; // "": none; null: some text
    };
    const char* const unusable = "图形验证码无法显示，请点击“换一张”";
    const Case cases[] = {
        {"not base64", body("*** not base64 ***"), Icon::Cleared, unusable},
        {"a real picture", body(Png(84, 30).toBase64()), Icon::New, ""},
        {"base64 of text", body(QByteArray("hello, no picture").toBase64()), Icon::Cleared, unusable},
        {"too long", body(oversized.toBase64()), Icon::Cleared, unusable},
        {"refused", HttpReply::json(R"({"status":1030,"info":"请求过于频繁","data":{}})"), Icon::Kept, "请求过于频繁"},
        {"transport failure", HttpReply::json("{}", 500), Icon::Kept, nullptr},
    };
    // Starts at 1 because opening the phone page has already asked for one picture.
    int asked = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh icon for each case makes all three outcomes visible: its cache key shows whether
        // it was replaced, and since it is not null, a cleared icon can be told from one that was
        // empty before.
        const QIcon marker(QPixmap::fromImage(QImage::fromData(Png(8, 8))));
        picture->setIcon(marker);
        TradeBackEnd::Get().Serve("/imageCode", c.reply);
        QTest::mouseClick(Child<QPushButton>(wizard, "button_change_verify"), Qt::LeftButton);
        ASSERT_TRUE(TradeBackEnd::Get().WaitFor("/imageCode", ++asked));
        // Handled: the picture or the error line changed.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return picture->icon().cacheKey() != marker.cacheKey() || !ErrorText(wizard).isEmpty(); }));
        switch (c.icon) {
        case Icon::New:
            EXPECT_EQ(picture->icon().availableSizes().value(0), QSize(84, 30));
            break;
        case Icon::Cleared:
            EXPECT_TRUE(picture->icon().isNull());
            break;
        case Icon::Kept:
            EXPECT_EQ(picture->icon().cacheKey(), marker.cacheKey());
            break;
        }
        // The transport failure has no fixed text, so for it the test only asks that some text is
        // shown. An empty string, as for the real picture, demands an empty line.
        if (c.error)
            EXPECT_EQ(ErrorText(wizard), QString::fromUtf8(c.error));
        else
            EXPECT_FALSE(ErrorText(wizard).isEmpty());
        // Typing clears the line for the next case.
        Child<QLineEdit>(wizard, "edit_code")->clear();
        // The error line has to be empty before the next case: where the marker is kept, a text on
        // that line is the only sign that the answer was handled.
        QTest::keyClicks(Child<QLineEdit>(wizard, "edit_code"), QStringLiteral("1"));
        EXPECT_TRUE(ErrorText(wizard).isEmpty());
    }
    wizard->close();
}

TEST(ResetPasswordSupport, DecodesOnlySmallImages)
{
    struct Case
    {
        const char* what;
        std::string base64;
        bool image;
    };
    const auto b64 = [](const QByteArray& bytes) { return bytes.toBase64().toStdString(); };
    // The cut PNG keeps 40 bytes: the signature and header take 33, so its size can be read but
    // its pixels are missing. The wide one exceeds the limit by a single pixel, and the text has
    // only the opening letters of a GIF.
    const Case cases[] = {
        {"png", b64(Png(84, 30)), true},
        {"empty", "", false},
        {"broken base64", "iVBORw0KGgo*", false},
        {"cut png", b64(Png(84, 30).left(40)), false},
        {"too wide", b64(Png(ResetPasswordSupport::kMaxPictureSide + 1, 2)), false},
        {"text", b64("GIF89a but not really"), false},
        // A frame 1024 wide and 0 high on a screen 16 by 18,192.
        {"gif taller than its frame says",
         b64(QByteArray::fromBase64("R0lGODlhEAAQR0lGOCw5UgAAAAQAAAADCAIAAAA7ljmRAAAAEElEQVQ=")), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(!ResetPasswordSupport::DecodePictureCode(c.base64).isNull(), c.image) << c.what;
}

// One step per tick from 59 down, "重发" after the last; a second countdown starts again at
// 60; a refused send gives the button back at once and asks for a new picture.
TEST_F(TradePasswordResetTest, ResendCountdown)
{
    IBResetTradePassword* wizard = OnPhonePage();
    wizard->SetTimings(5, 50);
    // Looked up under its disabled name, as no code is typed yet. The pointer is kept because the
    // object name changes with the state.
    auto* send = Child<QPushButton>(wizard, "button_smss_disable");
    ASSERT_NE(send, nullptr);
    QTest::keyClicks(Child<QLineEdit>(wizard, "edit_code"), QStringLiteral("1234"));
    ASSERT_TRUE(send->isEnabled());

    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        QStringList seen;
        // The connection ends with this object at the end of each round. It is declared after the
        // list, so it is destroyed first and no tick can write to a list that is gone.
        QObject probe;
        // Connected after the wizard's own step: it reads the text that step left.
        QTimer* countdown = nullptr;
        // The timer is recognised by the 5 ms step set above, so that value must be in place
        // before the search.
        for (QTimer* timer : wizard->findChildren<QTimer*>())
            if (timer->interval() == 5)
                countdown = timer;
        ASSERT_NE(countdown, nullptr);
        QObject::connect(countdown, &QTimer::timeout, &probe, [&] { seen << send->text(); });
        QTest::mouseClick(send, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !seen.isEmpty() && seen.last() == QStringLiteral("重发"); }, 5000));
        // 60 counts from 59 down to 0 and then the plain text make 61 ticks. At 5 ms each that is
        // about 305 ms, far below the limit of the wait.
        ASSERT_EQ(seen.size(), 61);
        EXPECT_EQ(seen.front(), QStringLiteral("重发(59)"));
        EXPECT_EQ(seen.at(1), QStringLiteral("重发(58)"));
        EXPECT_TRUE(seen.contains(QStringLiteral("重发(0)")));
        // Given back once the send has been answered too.
        EXPECT_TRUE(QTest::qWaitFor([&] { return send->isEnabled(); }, 10000));
        EXPECT_EQ(send->objectName(), QStringLiteral("button_smss"));
        ASSERT_TRUE(TradeBackEnd::Get().WaitFor("/verify", round));
    }

    // The refusal comes while the countdown runs and has disabled the button.
    wizard->SetTimings(20, 50);
    // A full countdown would take 61 steps of 20 ms, about 1220 ms, so a refusal held back for 150
    // ms arrives while it is still running.
    TradeBackEnd::Get().Handle("/verify", [](const KestTest::HttpRequestRecord&) {
        QThread::msleep(150);
        return HttpReply::json(R"({"status":1031,"info":"图形验证码错误","data":{}})");
    });
    // Counted before the click, so that one more request can only be the new picture asked for
    // after the refusal.
    const int pictures = TradeBackEnd::Get().At("/imageCode").size();
    QTest::mouseClick(send, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !send->isEnabled(); }, 1000));
    ASSERT_TRUE(TradeBackEnd::Get().WaitFor("/verify", 3));
    ASSERT_TRUE(TradeBackEnd::Get().WaitFor("/imageCode", pictures + 1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return send->text() == QStringLiteral("重发"); }));
    // The countdown stopped: the button stays as the refusal left it.
    QTest::qWait(100);
    EXPECT_EQ(ErrorText(wizard), QStringLiteral("图形验证码错误"));
    // The 100 ms waited are five steps of 20 ms, so a countdown still running would have changed
    // this text.
    EXPECT_EQ(send->text(), QStringLiteral("重发"));
    EXPECT_TRUE(send->isEnabled());
    EXPECT_EQ(send->objectName(), QStringLiteral("button_smss"));
    wizard->close();
}

// Each button that sends stays disabled while its request is out, whatever is typed
// meanwhile, and a second press sends nothing; the answer gives it back.
TEST_F(TradePasswordResetTest, ButtonsWaitForTheirAnswers)
{
    // The delay of 600 ms leaves time to type and press again while the request is still
    // unanswered.
    const auto slow = [](const char* body) {
        HttpReply reply = HttpReply::json(body);
        reply.delayMs = 600;
        return reply;
    };
    const char* const refusal = R"({"status":1010,"info":"稍后再试","data":{}})";

    // The sure button of both wizards' identity page.
    for (const bool email : {false, true}) {
        SCOPED_TRACE(email ? "e-mail wizard" : "SMS wizard");
        LogIn(email ? 0 : 2);
        StepMessageBase* wizard = email ? static_cast<StepMessageBase*>(new ResetTradePassword)
                                        : static_cast<StepMessageBase*>(new IBResetTradePassword);
        wizard->show();
        auto* cert = Child<QLineEdit>(wizard, "edit_cert");
        QTest::keyClicks(cert, QStringLiteral("A1234"));
        TradeBackEnd::Get().Serve("/validateIDCard", slow(refusal));
        // The slot is called directly, here and again below, so the second press gets past the
        // disabled button and the wizard itself has to ignore it.
        wizard->SltSureBtnClicked();
        // Typing makes the wizard judge its input again; the ID number is long enough, but the
        // button must not come back before the answer.
        QTest::keyClicks(cert, QStringLiteral("5"));
        EXPECT_FALSE(wizard->getSureBtnState());
        wizard->SltSureBtnClicked();
        ASSERT_TRUE(QTest::qWaitFor([&] { return ErrorText(wizard) == QStringLiteral("稍后再试"); }, 30000));
        EXPECT_TRUE(wizard->getSureBtnState());
        EXPECT_EQ(TradeBackEnd::Get().At("/validateIDCard").size(), 1);
        wizard->close();
    }

    // The SMS send and the picture buttons of the phone page.
    LogIn(2);
    TradeBackEnd::Get().ServeJson("/imageCode", {{"image_code", QString::fromLatin1(Png(84, 30).toBase64())}});
    IBResetTradePassword* wizard = OnPhonePage();
    auto* code = Child<QLineEdit>(wizard, "edit_code");
    QTest::keyClicks(code, QStringLiteral("1234"));
    auto* send = Child<QPushButton>(wizard, "button_smss");
    ASSERT_NE(send, nullptr);
    TradeBackEnd::Get().Serve("/verify", slow(R"({"status":1031,"info":"图形验证码错误","data":{}})"));
    QTest::mouseClick(send, Qt::LeftButton);
    EXPECT_FALSE(send->isEnabled());
    // Clearing and retyping four digits would normally enable the button, as InputLimits shows;
    // here the pending request has to win.
    code->clear();
    QTest::keyClicks(code, QStringLiteral("4321"));
    EXPECT_FALSE(send->isEnabled());
    wizard->sendCode_reqSendSmss();
    ASSERT_TRUE(QTest::qWaitFor([&] { return send->isEnabled(); }, 30000));
    EXPECT_EQ(TradeBackEnd::Get().At("/verify").size(), 1);

    // The refusal asked for a new picture; wait for it before asking again.
    ASSERT_TRUE(TradeBackEnd::Get().WaitFor("/imageCode", 2));
    auto* change = Child<QPushButton>(wizard, "button_change_verify");
    ASSERT_TRUE(QTest::qWaitFor([&] { return change->isEnabled(); }, 30000));
    // Set only after the previous picture has arrived, so that this slow refusal answers the press
    // below and not the earlier request.
    TradeBackEnd::Get().Serve("/imageCode", slow(refusal));
    QTest::mouseClick(change, Qt::LeftButton);
    EXPECT_FALSE(change->isEnabled());
    EXPECT_FALSE(Child<QPushButton>(wizard, "button_code")->isEnabled());
    wizard->getVerifyCodePic();
    ASSERT_TRUE(QTest::qWaitFor([&] { return change->isEnabled(); }, 30000));
    EXPECT_TRUE(Child<QPushButton>(wizard, "button_code")->isEnabled());
    // One request from opening the page, one after the refused SMS send and one from the press;
    // the direct call in between added none.
    EXPECT_EQ(TradeBackEnd::Get().At("/imageCode").size(), 3);
    wizard->close();
}

TEST_F(TradePasswordResetTest, InputLimits)
{
    auto* wizard = new IBResetTradePassword;
    wizard->show();
    auto* cert = Child<QLineEdit>(wizard, "edit_cert");
    // Letters and digits stay, while the hyphen, dot, space and comma are dropped.
    QTest::keyClicks(cert, QStringLiteral("A1-2.3 4,5"));
    EXPECT_EQ(cert->text(), QStringLiteral("A12345"));
    cert->clear();
    // 19 digits are typed and the last one is cut, leaving the 18 that the field allows.
    QTest::keyClicks(cert, QStringLiteral("1234567890123456789"));
    EXPECT_EQ(cert->text(), QStringLiteral("123456789012345678"));
    wizard->close();

    wizard = OnPhonePage();
    auto* code = Child<QLineEdit>(wizard, "edit_code");
    auto* send = Child<QPushButton>(wizard, "button_smss_disable");
    ASSERT_NE(send, nullptr);
    // The letter is dropped, leaving three digits, one short of what the send button needs. The
    // object name changes along with the enabled state.
    QTest::keyClicks(code, QStringLiteral("12a3"));
    EXPECT_EQ(code->text(), QStringLiteral("123"));
    EXPECT_FALSE(send->isEnabled());
    EXPECT_EQ(send->objectName(), QStringLiteral("button_smss_disable"));
    QTest::keyClicks(code, QStringLiteral("4"));
    EXPECT_TRUE(send->isEnabled());
    EXPECT_EQ(send->objectName(), QStringLiteral("button_smss"));
    QTest::keyClick(code, Qt::Key_Backspace);
    EXPECT_FALSE(send->isEnabled());

    auto* sms = Child<QLineEdit>(wizard, "edit_smss");
    QTest::keyClicks(sms, QStringLiteral("12345"));
    EXPECT_FALSE(wizard->getSureBtnState());
    // The 6 completes the code and the 7 is cut, as the field holds six digits.
    QTest::keyClicks(sms, QStringLiteral("67"));
    EXPECT_EQ(sms->text(), QStringLiteral("123456"));
    EXPECT_TRUE(wizard->getSureBtnState());
    Sure(wizard, "/verifySms", 1);
    ASSERT_EQ(CurrentPage(wizard), 2);

    // The letter is dropped, the 8 becomes the eighth digit and the 9 no longer fits. The
    // confirmation also has eight digits and differs only in the last, so the mismatch alone has
    // to stop the send.
    QTest::keyClicks(Child<QLineEdit>(wizard, "edit_pwd"), QStringLiteral("1234567a89"));
    QTest::keyClicks(Child<QLineEdit>(wizard, "edit_confirmpwd"), QStringLiteral("12345670"));
    EXPECT_EQ(Child<QLineEdit>(wizard, "edit_pwd")->text(), QStringLiteral("12345678"));
    wizard->SltSureBtnClicked();
    EXPECT_EQ(ErrorText(wizard), QStringLiteral("密码不一致,请重新输入"));
    QTest::qWait(50); // nothing is sent
    // The wait before this gives a request sent by mistake time to arrive, which makes the empty
    // list meaningful.
    EXPECT_TRUE(TradeBackEnd::Get().At("/forgetPwd").isEmpty());
    wizard->close();
}

// Kinds 0 and 1: the ID number, the reset e-mail to the account's mailbox, its confirmation.
TEST_F(TradePasswordResetTest, EmailWizard)
{
    LogIn(1);
    KestTest::LogRecorder log;
    auto* wizard = new ResetTradePassword;
    QPointer<ResetTradePassword> alive(wizard);
    wizard->show();
    EXPECT_FALSE(wizard->getSureBtnState());
    auto* cert = Child<QLineEdit>(wizard, "edit_cert");
    // One character is enough to enable the button in this wizard, and clearing the field disables
    // it again.
    QTest::keyClicks(cert, QStringLiteral("x"));
    EXPECT_TRUE(wizard->getSureBtnState());
    cert->clear();
    EXPECT_FALSE(wizard->getSureBtnState());
    QTest::keyClicks(cert, QLatin1String(kIdCanary));

    TradeBackEnd::Get().ServeJson("/validateIDCard", {}, 1010, QStringLiteral("证件号码不正确"));
    Sure(wizard, "/validateIDCard", 1);
    EXPECT_EQ(CurrentPage(wizard), 0);
    EXPECT_EQ(ErrorText(wizard), QStringLiteral("证件号码不正确"));
    EXPECT_EQ(TradeBackEnd::Get().LastForm("/validateIDCard"),
              (QMap<QString, QString>{{"token", "tok"}, {"id_card", kIdCanary}, {"random_code", ""}}));

    TradeBackEnd::Get().ServeJson("/validateIDCard", {});
    Sure(wizard, "/validateIDCard", 2);
    ASSERT_EQ(CurrentPage(wizard), 1);
    EXPECT_EQ(wizard->windowTitle(), QStringLiteral("重置交易密码-邮箱验证"));
    EXPECT_EQ(Child<QLabel>(wizard, "label_email")->text(), QStringLiteral("reset@example.invalid"));
    EXPECT_TRUE(wizard->getSureBtnState());

    // A failed transfer brings no server text, so only the presence of some message is checked,
    // and that the page stays.
    TradeBackEnd::Get().Serve("/resetPwd", HttpReply::json("{}", 500));
    Sure(wizard, "/resetPwd", 1);
    EXPECT_EQ(CurrentPage(wizard), 1);
    EXPECT_FALSE(ErrorText(wizard).isEmpty());
    TradeBackEnd::Get().ServeJson("/resetPwd", {});
    Sure(wizard, "/resetPwd", 2);
    // The login token is the only field sent; the mailbox shown on the page is not part of the
    // request.
    EXPECT_EQ(TradeBackEnd::Get().LastForm("/resetPwd"), (QMap<QString, QString>{{"token", "tok"}}));
    ASSERT_EQ(CurrentPage(wizard), 2);
    EXPECT_EQ(Child<QLabel>(wizard, "label_email_success")->text(), QStringLiteral("reset@example.invalid"));
    EXPECT_EQ(Child<QLabel>(wizard, "label_info")->text(), QStringLiteral("请查收邮件继续操作！"));

    // Clicked directly and not through Sure, because on the last page the button sends nothing and
    // only makes the wizard go away.
    QTest::mouseClick(wizard->findChild<QPushButton*>(QStringLiteral("sureBtn")), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return alive.isNull(); }, 2000));
    for (const QString& line : log.Messages())
        EXPECT_FALSE(line.contains(QLatin1String(kIdCanary))) << line.toStdString();
}

// The trade login's "忘记交易密码" opens the wizard of its account kind over itself and
// records the event.
TEST_F(TradePasswordResetTest, TradeLoginLinkOpensTheWizardOfTheKind)
{
    for (int kind = 0; kind <= 3; ++kind) {
        SCOPED_TRACE(kind);
        LogIn(kind);
        auto* login = new CTradeLogin(EmBroker(kind), nullptr);
        login->show();
        auto* link = login->findChild<QPushButton*>(QStringLiteral("link"));
        ASSERT_TRUE(link->isVisible());
        EXPECT_EQ(link->text(), QStringLiteral("忘记交易密码"));
        QTest::mouseClick(link, Qt::LeftButton);
        // Kinds 2 and 3 get the SMS wizard, kinds 0 and 1 the e-mail one.
        const bool sms = kind >= 2;
        QWidget* wizard = sms ? static_cast<QWidget*>(login->findChild<IBResetTradePassword*>())
                              : login->findChild<ResetTradePassword*>();
        ASSERT_NE(wizard, nullptr);
        EXPECT_TRUE(wizard->isVisible());
        // As a child of the login the wizard is found through findChild above, and it is destroyed
        // together with the login.
        EXPECT_EQ(wizard->parentWidget(), login);
        // For kinds 2 and 3 this makes sure that the e-mail wizard was not opened as well.
        EXPECT_EQ(sms ? login->findChild<ResetTradePassword*>() : nullptr, nullptr);
        const std::vector<QJsonObject> events = WidgetTest::TakeAnalyticsEvents();
        // LogIn emptied the recorded events, so the one found here comes from opening the login
        // and pressing its link.
        ASSERT_EQ(events.size(), 1u);
        EXPECT_TRUE(QJsonDocument(events.front()).toJson().contains("forget_login_trade_ps"));
        login->close();
    }
}

} // namespace
