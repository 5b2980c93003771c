// The demo's trade passwords: a change needs the current password and lifts a pending
// reset; a first password lifts a pending 1109; the login then takes the new password.
#include "DemoTradeLogin.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

using Form = QMap<QString, QString>;
const QByteArray kPrefix = "demo-prefix";

// Passwords travel as Base64 of the prefix and the password together: "135790" is sent as the
// encoding of "demo-prefix135790".
QString Wire(const char* password)
{
    return QString::fromLatin1((kPrefix + password).toBase64());
}

// A body without a readable status gives -99, which matches none of the codes expected below.
int Status(const QByteArray& body)
{
    return QJsonDocument::fromJson(body).object().value(QStringLiteral("status")).toInt(-99);
}

// Each call builds a fresh login with one account, so a password changed in one test can't reach
// the other.
KestDemo::DemoTradeLogin Login(int status)
{
    KestDemo::User user;
    user.accounts = {QJsonObject{{"token", "tk"},
                                 {"demoTrade", QJsonObject{{"password", "135790"}, {"status", status}}}}};
    return KestDemo::DemoTradeLogin({user}, kPrefix);
}

TEST(DemoTradeLogin, ChangeNeedsTheCurrentPasswordAndLiftsAReset)
{
    KestDemo::DemoTradeLogin login = Login(1107);
    // The right password still gets the pending status until a change has succeeded.
    EXPECT_EQ(Status(login.ClientAuth({{"token", "tk"}, {"password", Wire("135790")}})), 1107);
    // Three refused changes: wrong current password, unknown token, unreadable new password. None
    // may alter the stored password, as the fourth change still gives the old one.
    EXPECT_EQ(Status(login.ChangePassword({{"token", "tk"}, {"old_pwd", Wire("111111")}, {"new_pwd", Wire("246810")}})), 1006);
    EXPECT_EQ(Status(login.ChangePassword({{"token", "nobody"}, {"old_pwd", Wire("135790")}, {"new_pwd", Wire("246810")}})), 1001);
    EXPECT_EQ(Status(login.ChangePassword({{"token", "tk"}, {"old_pwd", Wire("135790")}, {"new_pwd", "not base64 of ours"}})), 1008);
    EXPECT_EQ(Status(login.ChangePassword({{"token", "tk"}, {"old_pwd", Wire("135790")}, {"new_pwd", Wire("246810")}})), 0);
    EXPECT_EQ(Status(login.ClientAuth({{"token", "tk"}, {"password", Wire("135790")}})), 1004);
    EXPECT_EQ(Status(login.ClientAuth({{"token", "tk"}, {"password", Wire("246810")}})), 0);
}

TEST(DemoTradeLogin, FirstPasswordLiftsThePendingStatus)
{
    KestDemo::DemoTradeLogin login = Login(1109);
    // Seven characters are refused, and the refusal must not block the eight that follow.
    EXPECT_EQ(Status(login.InitialPassword({{"token", "tk"}, {"password", Wire("1234567")}})), 1008);
    EXPECT_EQ(Status(login.InitialPassword({{"token", "tk"}, {"password", Wire("12345678")}})), 0);
    EXPECT_EQ(Status(login.ClientAuth({{"token", "tk"}, {"password", Wire("12345678")}})), 0);
}

} // namespace
