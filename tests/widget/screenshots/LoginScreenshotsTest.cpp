// Pictures of the login dialog's main states under the default skin, for review by eye.
#include "CLoginDlg.h"
#include "CSelectPhoneCodeDialog.h"
#include "CSelectTradeWindow.h"
#include "CStyleSheet.h"
#include "CUserCache.h"
#include "LoginBackEnd.h"
#include "PictureCheck.h"
#include "Screenshot.h"
#include "VornQtWarningDataCenter.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using WidgetTest::Account;
using WidgetTest::LoginBackEnd;
using WidgetTest::LoginReply;

// Every test starts from the default skin and a login back end prepared with a three-account
// reply. ExpectForm checks the form's layout; Save composes, stores and returns a picture that the
// caller can examine further.
class LoginScreenshots : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CStyleSheet::GetInstance()->SetStyle(EStyleSheet_Default);
        // This is only the starting reply: the test below puts its own in place with ServeLogin
        // before each login click.
        LoginBackEnd::Get().StartTest(LoginReply({Account("KestHongKong", "uid-1", "tok-1", "HK-88001021", "C"),
                                                  Account("KestInteractive", "uid-2", "tok-2", "U7700213", "M"),
                                                  Account("KestSaxo", "uid-3", "tok-3", "SX-5531", "M")}));
    }
    void TearDown() override
    {
        // The warning centre's instance and the application's style sheet outlive a single test,
        // so both are cleared here to keep them from carrying over into the next one.
        VornQtWarningDataCenter::ReleaseInstance();
        qApp->setStyleSheet(QString());
    }

    // The translucent dialog drawn on the dark desktop it would stand on, with the
    // popups that are open over it.
    // The form in the right half: logo, zone and account, password, remember box, login
    // button, the two links, one under the other; the picture on the left.
    static void ExpectForm(const CLoginDlg& dialog)
    {
        // The area starts a third of the way across and runs to the right edge: for a dialog 900
        // wide, x from 300 to 899.
        const QRect right(dialog.width() / 3, 0, dialog.width() - dialog.width() / 3, dialog.height());
        // Carries the bottom row of the previous control. QRect::bottom() is the last row inside
        // the rectangle, so after a control covering rows 100 to 139 the next must start at row
        // 139 or lower.
        int top = 0;
        for (const char* name : {"mainlogo", "account", "password", "rememberaccount", "login"}) {
            EXPECT_TRUE(KestTest::ChildShownWithin(&dialog, QLatin1String(name), right)) << name;
            const QRect rect = KestTest::RectIn(dialog.findChild<QWidget*>(QLatin1String(name)), &dialog);
            EXPECT_GE(rect.top(), top) << name;
            top = rect.bottom();
        }
        // Checked for its area only, outside the loop, because it takes no part in the
        // top-to-bottom order.
        EXPECT_TRUE(KestTest::ChildShownWithin(&dialog, QStringLiteral("phoneselect"), right));
        EXPECT_TRUE(KestTest::ChildShownWithin(&dialog, QStringLiteral("adsense"), QRect(0, 0, dialog.width() / 2, dialog.height())));
        for (const char* text : {"登 录", "新用户注册", "忘记密码", "+86"})
            EXPECT_TRUE(KestTest::ShowsText(&dialog, QString::fromUtf8(text))) << text;
    }

    static QImage Save(CLoginDlg& dialog, const char* name, QWidget* popup = nullptr)
    {
        // Lets pending layout and paint events run, so the grab shows the current state.
        QApplication::processEvents();
        constexpr int margin = 24;
        QImage picture(dialog.size() + QSize(2 * margin, 2 * margin), QImage::Format_ARGB32);
        // A new QImage holds undefined pixels until it is filled; this colour also shows through
        // the translucent parts of the dialog.
        picture.fill(QColor(0x30, 0x34, 0x3C));
        QPainter painter(&picture);
        painter.drawPixmap(margin, margin, dialog.grab());
        // The popup is a window of its own, so the dialog's grab leaves it out. With the dialog at
        // (100, 60) and the popup at (400, 260), it is drawn at (324, 224).
        if (popup && popup->isVisible())
            painter.drawPixmap(popup->pos() - dialog.pos() + QPoint(margin, margin), popup->grab());
        painter.end();
        EXPECT_FALSE(KestTest::SaveScreenshot(picture, QStringLiteral("widget"), QLatin1String(name)).isEmpty());
        EXPECT_TRUE(KestTest::IsNotBlank(picture)) << name;
        return picture;
    }
};

// One dialog goes through all the states in turn, so the order of the steps matters: the account
// and password typed early on serve the later login clicks.
TEST_F(LoginScreenshots, EmptyFilledFailedAndAccountChoiceShowTheFormMessageAndAccounts)
{
    CLoginDlg dialog;
    dialog.move(100, 60);
    dialog.show();
    // Save comes before ExpectForm because it runs the event loop, which settles the geometry that
    // ExpectForm then measures.
    Save(dialog, "login_empty");
    ExpectForm(dialog);
    EXPECT_FALSE(dialog.findChild<QLabel*>("loginMessage")->isVisible());

    WidgetTest::TypeAccount(dialog, QStringLiteral("13912345678"));
    WidgetTest::TypePassword(dialog, QStringLiteral("secret-1"));
    Save(dialog, "login_filled");
    ExpectForm(dialog);
    EXPECT_TRUE(KestTest::ShowsText(&dialog, QStringLiteral("13912345678")));
    EXPECT_FALSE(KestTest::ShowsText(&dialog, QStringLiteral("secret-1"), true)) << "the password shows as dots";

    QTest::mouseClick(dialog.findChild<QPushButton*>("phoneselect"), Qt::LeftButton);
    CSelectPhoneCodeDialog* popup = nullptr;
    // The zone list is looked for among the top-level windows, and only a visible one counts,
    // since a hidden instance may exist too.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* candidate = qobject_cast<CSelectPhoneCodeDialog*>(window); candidate && candidate->isVisible())
            popup = candidate;
    ASSERT_NE(popup, nullptr);
    Save(dialog, "login_zone_popup", popup);
    // The zone list opens under the zone button, over the dialog.
    const QRect zone(dialog.findChild<QWidget*>("phoneselect")->mapToGlobal(QPoint(0, 0)),
                     dialog.findChild<QWidget*>("phoneselect")->size());
    // An overlap of a few rows is accepted: if the button's last row is 287, the popup may start
    // at 285.
    EXPECT_GE(popup->geometry().top(), zone.bottom() - 2);
    EXPECT_TRUE(dialog.geometry().intersects(popup->geometry()));
    EXPECT_TRUE(KestTest::IsNotBlank(popup->grab().toImage()));
    popup->hide();

    // The reply has to be in place before the click that sends the request.
    LoginBackEnd::Get().ServeLogin(KestTest::HttpReply::json(R"({"status":1002,"info":"账号或密码错误，您还可以尝试4次"})"));
    WidgetTest::ClickLogin(dialog);
    auto* message = dialog.findChild<QLabel*>("loginMessage");
    // The answer arrives through the event loop, so the test waits up to 15 seconds and stops here
    // if the message stays hidden.
    ASSERT_TRUE(QTest::qWaitFor([message] { return message->isVisible(); }, 15000));
    const QImage failed = Save(dialog, "login_failed");
    ExpectForm(dialog);
    // The server's message under the login button, in red.
    EXPECT_EQ(message->text(), QStringLiteral("账号或密码错误，您还可以尝试4次"));
    const QRect below = KestTest::RectIn(message, &dialog);
    EXPECT_GT(below.top(), KestTest::RectIn(dialog.findChild<QWidget*>("login"), &dialog).bottom());
    // Counts pixels with strong red and weak green; blue is not looked at. A pixel of (230, 60,
    // 60) counts, a light grey (200, 200, 200) does not. More than 30 are needed, so a few stray
    // pixels do not pass for text.
    int red = 0;
    for (int y = below.top(); y <= below.bottom(); ++y)
        for (int x = below.left(); x <= below.right(); ++x) {
            // The rectangle is in dialog coordinates while the picture has a border, so dialog
            // point (10, 300) is read at (34, 324). The 24 must stay equal to the margin in Save.
            const QColor pixel = failed.pixelColor(x + 24, y + 24); // the picture's margin
            red += pixel.red() > 180 && pixel.green() < 120;
        }
    EXPECT_GT(red, 30);

    LoginBackEnd::Get().ServeLogin(KestTest::HttpReply::json(
        LoginReply({Account("KestHongKong", "uid-1", "tok-1", "HK-88001021", "C"),
                    Account("KestInteractive", "uid-2", "tok-2", "U7700213", "M"),
                    Account("KestSaxo", "uid-3", "tok-3", "SX-5531", "M")})));
    WidgetTest::ClickLogin(dialog);
    // The overlay is a child of the dialog and can be found while still hidden, so the wait is for
    // its visibility.
    auto* overlay = dialog.findChild<CSelectTradeWindow*>();
    ASSERT_TRUE(QTest::qWaitFor([overlay] { return overlay->isVisible(); }, 15000));
    Save(dialog, "login_account_choice");
    // The choice covers the form: its hint, the three accounts in order, the button.
    EXPECT_TRUE(KestTest::IsShownWithin(overlay, &dialog, dialog.rect()));
    EXPECT_TRUE(KestTest::ShowsText(overlay, QStringLiteral("请选择您要使用的交易账户")));
    // Holds the top of the last account label found. Positions are mapped to the dialog, so labels
    // with different parents compare directly: tops of 120, 170 and 220 pass, while two accounts
    // on the same row fail.
    int top = 0;
    for (const char* account : {"HK-88001021", "U7700213", "SX-5531"}) {
        EXPECT_TRUE(KestTest::ShowsText(overlay, QString::fromUtf8(account))) << account;
        for (const QLabel* label : overlay->findChildren<const QLabel*>()) {
            if (label->text() == QLatin1String(account)) {
                EXPECT_GT(KestTest::RectIn(label, &dialog).top(), top) << account;
                top = KestTest::RectIn(label, &dialog).top();
            }
        }
    }
    for (const char* kind : {"现金账户", "保证金账户"})
        EXPECT_TRUE(KestTest::ShowsText(overlay, QString::fromUtf8(kind))) << kind;
    EXPECT_TRUE(KestTest::ChildShownWithin(overlay, QStringLiteral("confirmBtn"), overlay->rect()));
    // After the loop, top belongs to the last account, so the button has to start below the start
    // of that row.
    EXPECT_GT(KestTest::RectIn(overlay->findChild<QWidget*>(QStringLiteral("confirmBtn")), &dialog).top(), top);
}

} // namespace
