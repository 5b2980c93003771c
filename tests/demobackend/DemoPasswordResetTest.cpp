// The demo's forgotten-password calls: each step only after the one before, with the
// account's identity number and the fixed picture and SMS codes; the new password then
// opens the trade login; a random code still goes to the global account's second factor.
#include "DemoPasswordReset.h"

#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

using Form = QMap<QString, QString>;
const QByteArray kPrefix = "demo-prefix";

QString Wire(const char* password)
{
    return QString::fromLatin1((kPrefix + password).toBase64());
}

int Status(const QByteArray& body)
{
    return QJsonDocument::fromJson(body).object().value(QStringLiteral("status")).toInt(-99);
}

KestDemo::User User()
{
    KestDemo::User user;
    user.accounts = {QJsonObject{{"token", "tk"},
                                 {"demoTrade", QJsonObject{{"password", "135790"}, {"idNumber", "H1234567"}}}}};
    return user;
}

TEST(DemoPasswordReset, SmsResetRunsInOrderAndSetsThePassword)
{
    KestDemo::DemoTradeLogin login({User()}, kPrefix);
    KestDemo::DemoPasswordReset reset(login);
    using R = KestDemo::DemoPasswordReset;
    struct Step
    {
        R::Call call;
        Form form;
        int status;
    };
    const Step steps[] = {
        {&R::Verify, {{"token", "tk"}, {"image_code", R::kPictureCode}}, 1013},
        {&R::ValidateIdCard, {{"token", "nobody"}, {"id_card", "H1234567"}}, 1001},
        {&R::ValidateIdCard, {{"token", "tk"}, {"id_card", "H7654321"}}, 1010},
        {&R::ValidateIdCard, {{"token", "tk"}, {"id_card", "h1234567"}}, 0},
        {&R::VerifySms, {{"token", "tk"}, {"captcha", R::kSmsCode}}, 1013},
        {&R::Verify, {{"token", "tk"}, {"image_code", "0000"}}, 1011},
        {&R::Verify, {{"token", "tk"}, {"image_code", R::kPictureCode}}, 0},
        {&R::ForgetPwd, {{"token", "tk"}, {"password", Wire("24681357")}}, 1013},
        {&R::VerifySms, {{"token", "tk"}, {"captcha", "000000"}}, 1012},
        {&R::VerifySms, {{"token", "tk"}, {"captcha", R::kSmsCode}}, 0},
        {&R::ForgetPwd, {{"token", "tk"}, {"password", Wire("1234")}}, 1008},
        {&R::ForgetPwd, {{"token", "tk"}, {"password", Wire("24681357")}}, 0},
        // Done: a second new password needs a new reset.
        {&R::ForgetPwd, {{"token", "tk"}, {"password", Wire("11112222")}}, 1013},
    };
    for (const Step& step : steps)
        EXPECT_EQ(Status((reset.*step.call)(step.form)), step.status) << step.form.keys().join(',').toStdString();
    EXPECT_EQ(Status(login.ClientAuth({{"token", "tk"}, {"password", Wire("135790")}})), 1004);
    EXPECT_EQ(Status(login.ClientAuth({{"token", "tk"}, {"password", Wire("24681357")}})), 0);
}

TEST(DemoPasswordReset, MailResetNeedsTheIdentityFirst)
{
    KestDemo::DemoTradeLogin login({User()}, kPrefix);
    KestDemo::DemoPasswordReset reset(login);
    EXPECT_EQ(Status(reset.ResetPwd({{"token", "tk"}})), 1013);
    EXPECT_EQ(Status(reset.ValidateIdCard({{"token", "tk"}, {"id_card", "H1234567"}})), 0);
    EXPECT_EQ(Status(reset.ResetPwd({{"token", "tk"}})), 0);
    // A random code marks the second factor of a trade login, which has none pending here.
    EXPECT_EQ(Status(reset.ValidateIdCard({{"token", "tk"}, {"id_card", "H1234567"}, {"random_code", "r"}})), 1005);
}

TEST(DemoPasswordReset, PictureCodeIsAPng)
{
    KestDemo::DemoTradeLogin login({User()}, kPrefix);
    KestDemo::DemoPasswordReset reset(login);
    const QJsonObject reply = QJsonDocument::fromJson(reset.ImageCode({{"token", "tk"}})).object();
    const QByteArray png = QByteArray::fromBase64(reply["data"].toObject()["image_code"].toString().toLatin1());
    EXPECT_TRUE(png.startsWith("\x89PNG"));
    EXPECT_EQ(QImage::fromData(png, "PNG").size(), QSize(84, 30));
}

} // namespace
