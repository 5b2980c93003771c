// Each page of the two forgotten-trade-password wizards, driven through their steps by the
// loopback trading back end, as pictures (label "screenshots").
#include "IBResetTradePassword.h"
#include "ResetTradePassword.h"

#include "CStyleSheet.h"
#include "PictureCheck.h"
#include "Screenshot.h"
#include "TradeBackEnd.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using KestTest::ChildShownWithin;
using KestTest::IsNotBlank;
using KestTest::ShowsText;
using WidgetTrade::TradeBackEnd;

// A picture code as a back end draws one: digits on a light ground.
QString PictureCode()
{
    // The size 84 by 30 is the one the other wizard tests use for a picture code, and the four
    // digits match the code typed into edit_code further down.
    QImage image(84, 30, QImage::Format_ARGB32);
    image.fill(QColor(236, 240, 245));
    QPainter painter(&image);
    painter.setPen(QColor(30, 80, 160));
    QFont font = painter.font();
    font.setPixelSize(20);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("2468"));
    // Painting ends before the image is saved, so the PNG is encoded from a finished picture and
    // no painter is still attached to the image.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QString::fromLatin1(bytes.toBase64());
}

class TradePasswordResetScreenshots : public ::testing::Test
{
protected:
    void SetUp() override { CStyleSheet::GetInstance()->SetStyle(EStyleSheet_Default); }
    void TearDown() override
    {
        // The style sheet belongs to the whole application, so it is emptied here; otherwise the
        // look set in SetUp would carry over into later tests of the same program.
        qApp->setStyleSheet(QString());
        QCoreApplication::processEvents();
        // processEvents does not deliver deferred deletions, so they are sent explicitly;
        // otherwise a window released with deleteLater would live on into the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    static void LogIn(int kind)
    {
        QJsonObject account = WidgetTrade::Account(kind, "tok", QStringLiteral("Kest证券"));
        account.insert("mobile", "13800138001");
        account.insert("phone_number_area", "CN");
        account.insert("email", "demo2@example.invalid");
        TradeBackEnd::Get().StartTest(account);
        TradeBackEnd::Get().ServeJson("/imageCode", {{"image_code", PictureCode()}});
    }

    // The count is the total of requests to that path since the login, not those of this click: a
    // second send to the same path passes 2. The ASSERT lines leave only this helper, so the
    // calling test runs on after a failure.
    static void Sure(QWidget* wizard, const QByteArray& path, int count = 1)
    {
        auto* sure = wizard->findChild<QPushButton*>(QStringLiteral("sureBtn"));
        const auto texts = [wizard] {
            QStringList all;
            for (QLabel* label : wizard->findChildren<QLabel*>())
                all << label->text();
            return all;
        };
        // Taken before the click, because the answer is recognised by a difference from these
        // texts. They come from the labels of all pages built so far, not just the visible one.
        const QStringList before = texts();
        QTest::mouseClick(sure, Qt::LeftButton);
        ASSERT_TRUE(TradeBackEnd::Get().WaitFor(path, count));
        // Handled: the button is back (a refusal), or a text changed (the next page, an error).
        ASSERT_TRUE(QTest::qWaitFor([&] { return sure->isEnabled() || texts() != before; }));
    }

    // The picture of the wizard's current page, checked for its named parts and texts.
    static void Picture(QWidget* wizard, const char* file, const QStringList& names, const QStringList& texts)
    {
        // Delivering one layout request can post others for the nested layouts, so requests and
        // ordinary events are run several times before the picture is taken.
        for (int pass = 0; pass < 3; ++pass) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QApplication::processEvents();
        }
        const QImage picture = wizard->grab().toImage();
        EXPECT_TRUE(IsNotBlank(picture)) << file;
        // Named parts are looked up in the current page only, because names such as label_msg and
        // label_error recur on several pages. Texts are looked up in the whole wizard.
        QWidget* page = wizard->findChild<QStackedWidget*>()->currentWidget();
        const QRect whole(QPoint(0, 0), page->size());
        for (const QString& name : names)
            EXPECT_TRUE(ChildShownWithin(page, name, whole)) << file << " " << name.toStdString();
        for (const QString& text : texts)
            EXPECT_TRUE(ShowsText(wizard, text)) << file << " " << text.toStdString();
        EXPECT_FALSE(KestTest::SaveScreenshot(picture, QStringLiteral("widget"), QLatin1String(file)).isEmpty());
    }
};

TEST_F(TradePasswordResetScreenshots, SmsWizardPages)
{
    LogIn(2);
    auto* wizard = new IBResetTradePassword;
    // The first value is the countdown's step in milliseconds. A minute keeps the wizard from
    // changing by itself while a picture is taken.
    wizard->SetTimings(60000, 60000);
    wizard->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(wizard));
    QTest::keyClicks(wizard->findChild<QLineEdit*>(QStringLiteral("edit_cert")), QStringLiteral("110101199001011234"));
    // The refusal is served first so that the identity picture has an error line to show; the
    // accepted answer then replaces it for the same path.
    TradeBackEnd::Get().ServeJson("/validateIDCard", {}, 1010, QStringLiteral("证件号码不正确"));
    Sure(wizard, "/validateIDCard");
    Picture(wizard, "trade_password_reset_sms_identity", {"label_msg", "edit_cert", "label_error"},
            {"重置交易密码-身份验证", "请输入您开户时认证的证件号码", "下一步，手机号验证", "证件号码不正确"});

    TradeBackEnd::Get().ServeJson("/validateIDCard", {});
    Sure(wizard, "/validateIDCard", 2);
    ASSERT_TRUE(TradeBackEnd::Get().WaitFor("/imageCode", 1));
    // The request arriving does not mean the picture is drawn yet, so the icon is awaited as well.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !wizard->findChild<QPushButton*>(QStringLiteral("button_code"))->icon().isNull(); }));

    QTest::keyClicks(wizard->findChild<QLineEdit*>(QStringLiteral("edit_code")), QStringLiteral("2468"));
    // The button bears this name only while it can be pressed. With too few digits typed, or
    // during the countdown, it is called button_smss_disable, the name the picture below expects.
    auto* send = wizard->findChild<QPushButton*>(QStringLiteral("button_smss"));
    ASSERT_NE(send, nullptr);
    QTest::mouseClick(send, Qt::LeftButton);
    ASSERT_TRUE(TradeBackEnd::Get().WaitFor("/verify", 1));
    // A few quick countdown steps: the button shows its count.
    wizard->SetTimings(10, 60000);
    // The count starts at 59, so this prefix matches the first steps, 59 to 50. Going back to the
    // long step right afterwards holds the text still for the picture.
    ASSERT_TRUE(QTest::qWaitFor([send] { return send->text().startsWith(QStringLiteral("重发(5")); }));
    wizard->SetTimings(60000, 60000);
    QTest::keyClicks(wizard->findChild<QLineEdit*>(QStringLiteral("edit_smss")), QStringLiteral("246810"));
    Picture(wizard, "trade_password_reset_sms_phone",
            {"label_msg", "label_phone", "edit_code", "button_code", "button_change_verify", "edit_smss",
             "button_smss_disable"},
            {"重置交易密码-手机号验证", "您的手机号码：", "+86 13800138001", "换一张", "下一步，设置新密码"});
    // Grabbed on its own because a page with other content would pass the blank check even if the
    // picture code were not drawn.
    const QImage code = wizard->findChild<QPushButton*>(QStringLiteral("button_code"))->grab().toImage();
    EXPECT_TRUE(IsNotBlank(code));

    Sure(wizard, "/verifySms");
    QTest::keyClicks(wizard->findChild<QLineEdit*>(QStringLiteral("edit_pwd")), QStringLiteral("24681357"));
    QTest::keyClicks(wizard->findChild<QLineEdit*>(QStringLiteral("edit_confirmpwd")), QStringLiteral("24681357"));
    Sure(wizard, "/forgetPwd");
    Picture(wizard, "trade_password_reset_sms_password", {"label_msg", "edit_pwd", "edit_confirmpwd", "label_error"},
            {"重置交易密码", "请设置8位数字交易密码", "密　　码：", "确认密码：", "重置成功"});
    // "重置成功" stands on the error line but is coloured as a success.
    const QImage done = wizard->findChild<QStackedWidget*>()->currentWidget()->findChild<QLabel*>(
        QStringLiteral("label_error"))->grab().toImage();
    // One clearly green pixel is enough, and both loops stop at the first one found.
    bool green = false;
    for (int y = 0; y < done.height() && !green; ++y)
        for (int x = 0; x < done.width() && !green; ++x) {
            const QColor c = done.pixelColor(x, y);
            // Greys have equal parts and never pass: white would need 255 > 255 + 60. Red text has
            // less green than red, so it fails as well.
            green = c.green() > c.red() + 60;
        }
    EXPECT_TRUE(green);
    wizard->close();
}

TEST_F(TradePasswordResetScreenshots, EmailWizardPages)
{
    LogIn(0);
    auto* wizard = new ResetTradePassword;
    wizard->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(wizard));
    QTest::keyClicks(wizard->findChild<QLineEdit*>(QStringLiteral("edit_cert")), QStringLiteral("H1234567"));
    // Pictured before anything is sent, so no error line is expected among the named parts here.
    Picture(wizard, "trade_password_reset_mail_identity", {"label_msg", "edit_cert"},
            {"重置交易密码-身份验证", "请输入您开户时认证的证件号码", "验证"});
    Sure(wizard, "/validateIDCard");
    TradeBackEnd::Get().ServeJson("/resetPwd", {}, 1020, QStringLiteral("邮件发送失败，请稍后再试"));
    Sure(wizard, "/resetPwd");
    Picture(wizard, "trade_password_reset_mail_send", {"label_msg", "label_email", "label_error"},
            {"重置交易密码-邮箱验证", "您的开户邮箱：", "demo2@example.invalid", "发送重置密码邮件",
             "邮件发送失败，请稍后再试"});
    TradeBackEnd::Get().ServeJson("/resetPwd", {});
    // The refused send already counted as the first request to this path, so the accepted one is
    // the second.
    Sure(wizard, "/resetPwd", 2);
    Picture(wizard, "trade_password_reset_mail_sent", {"label_msg_success", "label_email_success", "label_info"},
            {"已成功发送至您的邮箱：", "demo2@example.invalid", "请查收邮件继续操作！", "确定"});
    wizard->close();
}

} // namespace
