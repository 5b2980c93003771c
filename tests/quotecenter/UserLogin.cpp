/*
 * Logs in and runs the event loop until SigLogin arrives, or records a test failure after 15
 * seconds.
 */
#include "UserLogin.h"

#include "CUserMngCenter.h"
#include "UserMngRequest.h"

#include <QTest>

#include <gtest/gtest.h>

namespace QuoteCenterTest {

void LogInThroughUserCenter()
{
    UserMngRequest::STLogin login;
    login.region = "86";
    login.mobile = "13912345678";
    login.password = "pw";
    bool done = false;
    const QMetaObject::Connection watch =
        QObject::connect(CUserMngCenter::GetInstance(), &CUserMngCenter::SigLogin, [&done] { done = true; });
    CUserMngCenter::GetInstance()->Login(login);
    EXPECT_TRUE(QTest::qWaitFor([&done] { return done; }, 15000)) << "the login was not answered";
    // The lambda refers to the local done, so the connection must not outlive this function.
    QObject::disconnect(watch);
}

} // namespace QuoteCenterTest
