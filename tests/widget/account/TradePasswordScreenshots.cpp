// The trade-password change page, the first-password popup and the compulsory change
// dialog with an error, as pictures (label "screenshots").
#include "CModifyPasswordWnd.h"
#include "ResetPwdDlg.h"
#include "SetInitialTradePassword.h"

#include "CStyleSheet.h"
#include "PictureCheck.h"
#include "Screenshot.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using KestTest::ChildShownWithin;
using KestTest::IsNotBlank;
using KestTest::ShowsText;

// Each test brings one window into the state to be pictured, passes it to Shown, checks the
// picture and the window's children, and saves the picture last. The style sheet belongs to the
// whole application, so TearDown empties it; otherwise it would stay in force for later tests in
// the same process.
class TradePasswordScreenshots : public ::testing::Test
{
protected:
    void SetUp() override { CStyleSheet::GetInstance()->SetStyle(EStyleSheet_Default); }
    void TearDown() override { qApp->setStyleSheet(QString()); }

    // Leaves the window open and owned by the caller. The exposure check is an EXPECT because the
    // ASSERT macros return without a value and cannot stand in a function that returns a picture.
    static QImage Shown(QWidget* window)
    {
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        // Laying out a parent can resize children and post new layout requests for them, so a
        // single pass could picture a half-arranged window.
        for (int pass = 0; pass < 3; ++pass) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QApplication::processEvents();
        }
        return window->grab().toImage();
    }
};

TEST_F(TradePasswordScreenshots, ChangePage)
{
    CModifyPasswordWnd page;
    page.resize(600, 400);
    const QList<QLineEdit*> edits = page.findChildren<QLineEdit*>(QStringLiteral("pwdedit"));
    // Stops here on a wrong count, before edits[0] would index a list that may be empty.
    ASSERT_EQ(edits.size(), 3);
    QTest::keyClicks(edits[0], QStringLiteral("abc"));
    page.ShowErrTip(QStringLiteral("两次新密码输入不一致！"), false);
    const QImage picture = Shown(&page);
    EXPECT_TRUE(IsNotBlank(picture));
    const QRect whole(QPoint(0, 0), picture.size());
    EXPECT_TRUE(ChildShownWithin(&page, QStringLiteral("widget_icon"), whole));
    for (const char* text : {"原 密 码:", "新 密 码:", "确认密码:", "确定", "两次新密码输入不一致！"})
        EXPECT_TRUE(ShowsText(&page, QString::fromUtf8(text))) << text;
    EXPECT_FALSE(KestTest::SaveScreenshot(picture, QStringLiteral("widget"), QStringLiteral("trade_password_change")).isEmpty());
}

TEST_F(TradePasswordScreenshots, FirstPasswordPopup)
{
    auto* popup = new SetInitialTradePassword;
    QTest::keyClicks(popup->findChild<QLineEdit*>(QStringLiteral("edit_pwd")), QStringLiteral("12345678"));
    // Both entries have eight digits and differ only in the last one, 8 against 0, so the press
    // gets as far as the comparison and yields the mismatch text expected below.
    QTest::keyClicks(popup->findChild<QLineEdit*>(QStringLiteral("edit_confirmpwd")), QStringLiteral("12345670"));
    // Pressed before the window is shown, so the error line is already filled when the layout
    // passes run.
    popup->SltSureBtnClicked();
    const QImage picture = Shown(popup);
    EXPECT_TRUE(IsNotBlank(picture));
    const QRect whole(QPoint(0, 0), picture.size());
    for (const char* name : {"label_msg", "edit_pwd", "edit_confirmpwd", "label_error"})
        EXPECT_TRUE(ChildShownWithin(popup, QLatin1String(name), whole)) << name;
    EXPECT_TRUE(ShowsText(popup, QStringLiteral("首次登录，请设置8位数字交易密码")));
    EXPECT_TRUE(ShowsText(popup, QStringLiteral("密码不一致,请重新输入")));
    EXPECT_FALSE(KestTest::SaveScreenshot(picture, QStringLiteral("widget"), QStringLiteral("trade_password_first")).isEmpty());
    popup->close();
}

TEST_F(TradePasswordScreenshots, CompulsoryChangeWithError)
{
    ResetPwdDlg dialog;
    // Fixed texts replace whatever the dialog put there, since no account is logged in for this
    // test.
    dialog.findChild<QLabel*>(QStringLiteral("lblBroker"))->setText(QStringLiteral("Kest国际证券"));
    dialog.findChild<QLabel*>(QStringLiteral("lblAccount"))->setText(QStringLiteral("8800065432"));
    const QList<QLineEdit*> edits = dialog.findChildren<QLineEdit*>(QStringLiteral("pswEdit"));
    // edits[0], the old password, stays empty while the new entries match, so the only complaint
    // left is the missing old password.
    QTest::keyClicks(edits[1], QStringLiteral("new1"));
    QTest::keyClicks(edits[2], QStringLiteral("new1"));
    dialog.SltSureBtnClicked();
    const QImage picture = Shown(&dialog);
    EXPECT_TRUE(IsNotBlank(picture));
    const QRect whole(QPoint(0, 0), picture.size());
    for (const char* name : {"lblBroker", "lblAccount", "hintLabel", "lblErrorInfo"})
        EXPECT_TRUE(ChildShownWithin(&dialog, QLatin1String(name), whole)) << name;
    for (const char* text : {"修改密码", "原密码不能为空！", "*原密码已经通过邮件的形式发送到您的邮箱了", "8800065432"})
        EXPECT_TRUE(ShowsText(&dialog, QString::fromUtf8(text))) << text;
    EXPECT_FALSE(KestTest::SaveScreenshot(picture, QStringLiteral("widget"), QStringLiteral("trade_password_compulsory")).isEmpty());
}

} // namespace
