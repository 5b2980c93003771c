// Pictures of the login dialog's main states under the default skin, for review by eye.
#include "CLoginDlg.h"
#include "CSelectPhoneCodeDialog.h"
#include "CSelectTradeWindow.h"
#include "CStyleSheet.h"
#include "CUserCache.h"
#include "LoginBackEnd.h"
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

class LoginScreenshots : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CStyleSheet::GetInstance()->SetStyle(EStyleSheet_Default);
        LoginBackEnd::Get().StartTest(LoginReply({Account("KestHongKong", "uid-1", "tok-1", "HK-88001021", "C"),
                                                  Account("KestInteractive", "uid-2", "tok-2", "U7700213", "M"),
                                                  Account("KestSaxo", "uid-3", "tok-3", "SX-5531", "M")}));
    }
    void TearDown() override
    {
        VornQtWarningDataCenter::ReleaseInstance();
        qApp->setStyleSheet(QString());
    }

    // The translucent dialog drawn on the dark desktop it would stand on, with the
    // popups that are open over it.
    static void Save(CLoginDlg& dialog, const char* name, QWidget* popup = nullptr)
    {
        QApplication::processEvents();
        constexpr int margin = 24;
        QImage picture(dialog.size() + QSize(2 * margin, 2 * margin), QImage::Format_ARGB32);
        picture.fill(QColor(0x30, 0x34, 0x3C));
        QPainter painter(&picture);
        painter.drawPixmap(margin, margin, dialog.grab());
        if (popup && popup->isVisible())
            painter.drawPixmap(popup->pos() - dialog.pos() + QPoint(margin, margin), popup->grab());
        painter.end();
        EXPECT_FALSE(KestTest::SaveScreenshot(picture, QStringLiteral("widget"), QLatin1String(name)).isEmpty());
    }
};

TEST_F(LoginScreenshots, EmptyFilledFailedAndAccountChoice)
{
    CLoginDlg dialog;
    dialog.move(100, 60);
    dialog.show();
    Save(dialog, "login_empty");

    WidgetTest::TypeAccount(dialog, QStringLiteral("13912345678"));
    WidgetTest::TypePassword(dialog, QStringLiteral("secret-1"));
    Save(dialog, "login_filled");

    QTest::mouseClick(dialog.findChild<QPushButton*>("phoneselect"), Qt::LeftButton);
    CSelectPhoneCodeDialog* popup = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* candidate = qobject_cast<CSelectPhoneCodeDialog*>(window); candidate && candidate->isVisible())
            popup = candidate;
    ASSERT_NE(popup, nullptr);
    Save(dialog, "login_zone_popup", popup);
    popup->hide();

    LoginBackEnd::Get().ServeLogin(KestTest::HttpReply::json(R"({"status":1002,"info":"账号或密码错误，您还可以尝试4次"})"));
    WidgetTest::ClickLogin(dialog);
    auto* message = dialog.findChild<QLabel*>("loginMessage");
    ASSERT_TRUE(QTest::qWaitFor([message] { return message->isVisible(); }, 15000));
    Save(dialog, "login_failed");

    LoginBackEnd::Get().ServeLogin(KestTest::HttpReply::json(
        LoginReply({Account("KestHongKong", "uid-1", "tok-1", "HK-88001021", "C"),
                    Account("KestInteractive", "uid-2", "tok-2", "U7700213", "M"),
                    Account("KestSaxo", "uid-3", "tok-3", "SX-5531", "M")})));
    WidgetTest::ClickLogin(dialog);
    auto* overlay = dialog.findChild<CSelectTradeWindow*>();
    ASSERT_TRUE(QTest::qWaitFor([overlay] { return overlay->isVisible(); }, 15000));
    Save(dialog, "login_account_choice");
}

} // namespace
