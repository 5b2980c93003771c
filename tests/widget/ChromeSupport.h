#pragma once

#include "CUserMngCenter.h"
#include "LoginBackEnd.h"

#include <QJsonObject>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace WidgetTest {

// One account of a login reply with the fields the main window's chrome reads.
inline QJsonObject ChromeAccount(const char* broker, const char* tradeAccount, const QJsonObject& extra = {})
{
    QJsonObject account = Account(broker, "uid-7", "tok-7", tradeAccount);
    for (auto it = extra.begin(); it != extra.end(); ++it)
        account.insert(it.key(), it.value());
    return account;
}

// Logs in through the user back end on loopback, so that the login replies the chrome
// reads are the ones CUserMngCenter parsed from a real answer. The first account is the
// current broker's.
inline void LogIn(const QList<QJsonObject>& accounts)
{
    LoginBackEnd::Get().StartTest(LoginReply(accounts));
    QSignalSpy done(CUserMngCenter::GetInstance(), &CUserMngCenter::SigLogin);
    UserMngRequest::STLogin request;
    request.region = "86";
    request.mobile = "13800000000";
    request.password = "secret";
    CUserMngCenter::GetInstance()->Login(request);
    ASSERT_TRUE(done.wait(10000));
    ASSERT_EQ(done.first().at(0).toInt(), 0);
}

} // namespace WidgetTest
