// Pictures of the trade password dialog of each account kind and of the global account's
// two second-factor dialogs, under the default skin.
#include "CStyleSheet.h"
#include "CTaderLogin_Assist_Verify.h"
#include "CTaderLogin_SMS_Verify.h"
#include "CTradeLogin.h"
#include "Screenshot.h"
#include "TradeBackEnd.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class TradeLoginScreenshots : public ::testing::Test
{
protected:
    // The style sheet belongs to the whole application, so the skin set here would stay on for
    // later tests in the same process if TearDown did not clear it again.
    void SetUp() override { CStyleSheet::GetInstance()->SetStyle(EStyleSheet_Default); }
    void TearDown() override { qApp->setStyleSheet(QString()); }

    static void LogIn(int kind, const QString& brokerName, bool secondFactor)
    {
        // Account supplies the basic login reply and the inserts below overlay it.
        // QJsonObject::insert replaces a key that is already there, so the number and the mobile
        // here win over earlier values.
        QJsonObject account = WidgetTrade::Account(kind, "tok", brokerName);
        account.insert(QStringLiteral("trade_account"), QStringLiteral("8800012345"));
        account.insert(QStringLiteral("mobile"), QStringLiteral("138****8002"));
        // The key is left out altogether when no second factor is wanted. With kind 1 and the key
        // set to 1, the login button names the SMS step instead of a plain login.
        if (secondFactor)
            account.insert(QStringLiteral("second_auth"), QStringLiteral("1"));
        WidgetTrade::TradeBackEnd::Get().StartTest(account);
    }

    // The widget lies inside the window, visible and not empty.
    static void ExpectShown(QWidget* window, const char* name)
    {
        // findChild searches all levels below the window and yields null for an unknown name. The
        // ASSERT then leaves this helper alone, and the calling test goes on with its next name.
        QWidget* widget = window->findChild<QWidget*>(QLatin1String(name));
        ASSERT_NE(widget, nullptr) << name;
        EXPECT_TRUE(widget->isVisible()) << name;
        // mapTo turns the widget's origin into window coordinates. A nested widget's own geometry
        // is relative to its parent and could not be compared with the window's rectangle.
        const QRect placed(widget->mapTo(window, QPoint()), widget->size());
        EXPECT_FALSE(placed.isEmpty()) << name;
        EXPECT_TRUE(window->rect().contains(placed)) << name;
    }

    // The text fits its label's width (no clipped text).
    static void ExpectFits(QWidget* window, const char* name)
    {
        for (QLabel* label : window->findChildren<QLabel*>(QLatin1String(name))) {
            // A wrapping label may hold text longer than its width, so it is passed over. If no
            // label has the name, the loop has nothing to check and the call passes.
            if (!label->wordWrap()) {
                EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width()) << name;
            }
        }
    }
};

TEST_F(TradeLoginScreenshots, ThePasswordDialogOfEachAccountKind)
{
    // One row for each account kind from 0 to 3. Kind 1 alone asks for a second factor, so its
    // button reads differently from the other three.
    const struct
    {
        int kind;
        const char* broker;
        bool secondFactor;
        const char* button;
        const char* picture;
    } cases[] = {
        {0, "Kest国际证券", false, "登录", "trade_login_standard"},
        {1, "Kest环球证券", true, "下一步,短信验证", "trade_login_global"},
        {2, "Kest盈透证券", false, "登录", "trade_login_ib"},
        {3, "Kest盛宝证券", false, "登录", "trade_login_st"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        LogIn(c.kind, QString::fromUtf8(c.broker), c.secondFactor);
        CTradeLogin login(EmBroker(c.kind), nullptr);
        // The dialog lives on the stack. With delete-on-close left on, close() at the end of the
        // pass would delete an object that the scope destroys as well.
        login.setAttribute(Qt::WA_DeleteOnClose, false);
        login.move(0, 0);
        login.show();
        // Visibility, geometry and the grabbed picture depend on the window being shown and laid
        // out, so nothing is measured before it is exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&login));
        auto* password = login.findChild<QLineEdit*>(QStringLiteral("password"));
        // Kind 0 gets a typed password and an error text, which makes its button enabled and blue.
        // The other kinds keep an empty password, and their pictures show the grey button.
        if (c.kind == 0) {
            // The state after a refused password.
            QTest::keyClicks(password, QStringLiteral("135790"));
            login.findChild<QLabel*>(QStringLiteral("loginMessage"))->setText(QStringLiteral("交易密码错误，请重新输入"));
        }
        // Lets the pending layout and repaint work from the typed text and the message run before
        // positions are read.
        QApplication::processEvents();
        for (const char* name : {"logo", "org", "account", "password", "seepassword", "login", "close", "mini"})
            ExpectShown(&login, name);
        ExpectFits(&login, "org");
        ExpectFits(&login, "tag");
        EXPECT_EQ(login.findChild<QLabel*>(QStringLiteral("org"))->text(), QString::fromUtf8(c.broker));
        EXPECT_EQ(login.findChild<QPushButton*>(QStringLiteral("login"))->text(), QString::fromUtf8(c.button));
        const QImage picture = login.grab().toImage();
        // The dialog's own background and the login button's blue (enabled) or grey.
        EXPECT_EQ(picture.pixelColor(10, 200), QColor(0x1B, 0x1E, 0x26));
        auto* button = login.findChild<QPushButton*>(QStringLiteral("login"));
        // Four pixels in from the left edge at half height aims at the button's fill and not at
        // its caption, whose pixels would have another colour.
        const QPoint inButton = button->mapTo(&login, QPoint(4, button->height() / 2));
        EXPECT_EQ(picture.pixelColor(inButton), c.kind == 0 ? QColor(0x3F, 0x76, 0xCB) : QColor(0x2A, 0x3A, 0x55));
        // SaveScreenshot answers with an empty string on failure, so a picture that could not be
        // written fails the test.
        EXPECT_FALSE(KestTest::SaveScreenshot(picture, QStringLiteral("widget"), QLatin1String(c.picture)).isEmpty());
        login.close();
    }
}

TEST_F(TradeLoginScreenshots, TheSmsAndIdentityDialogs)
{
    // Both dialogs take their data from the logged-in account, so the login comes before either is
    // built. The masked mobile number set there is looked for in the SMS text below.
    LogIn(1, QStringLiteral("Kest环球证券"), true);
    CTaderLogin_SMS_Verify sms;
    sms.setAttribute(Qt::WA_DeleteOnClose, false);
    sms.move(0, 0);
    sms.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sms));
    const QList<QLineEdit*> digits = sms.findChildren<QLineEdit*>(QStringLiteral("numlab"));
    ASSERT_EQ(digits.size(), 4);
    // Three of the four boxes are filled, with 2, 3 and 4, and the last stays empty: the picture
    // shows a code that is partly entered.
    for (int i = 0; i < 3; ++i)
        digits[i]->setText(QString::number(i + 2));
    QApplication::processEvents();
    for (const char* name : {"logo", "tool", "msg", "link", "login", "close"})
        ExpectShown(&sms, name);
    // The four boxes share one object name, and findChild would return a single one of them. That
    // is why they are checked from the list and not through ExpectShown.
    for (QLineEdit* digit : digits)
        EXPECT_TRUE(sms.rect().contains(QRect(digit->mapTo(&sms, QPoint()), digit->size())));
    EXPECT_TRUE(sms.findChild<QLabel*>(QStringLiteral("msg"))->text().contains(QLatin1String("138****8002")));
    const QImage smsPicture = sms.grab().toImage();
    EXPECT_FALSE(KestTest::SaveScreenshot(smsPicture, QStringLiteral("widget"), QStringLiteral("trade_login_sms")).isEmpty());

    CTaderLogin_Assist_Verify assist;
    assist.setAttribute(Qt::WA_DeleteOnClose, false);
    assist.move(0, 0);
    assist.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&assist));
    // Key events go through the field's input handling as a user's typing does, and the button
    // must be enabled afterwards.
    QTest::keyClicks(assist.findChild<QLineEdit*>(QStringLiteral("idlab")), QStringLiteral("H1234567"));
    QApplication::processEvents();
    for (const char* name : {"logo", "msg1", "msg2", "idlab", "login", "close"})
        ExpectShown(&assist, name);
    EXPECT_TRUE(assist.findChild<QPushButton*>(QStringLiteral("login"))->isEnabled());
    const QImage assistPicture = assist.grab().toImage();
    EXPECT_FALSE(
        KestTest::SaveScreenshot(assistPicture, QStringLiteral("widget"), QStringLiteral("trade_login_identity")).isEmpty());
}

} // namespace
