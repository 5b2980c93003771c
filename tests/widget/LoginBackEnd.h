#pragma once

#include "FramedTestServer.h"
#include "HttpTestServer.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <memory>

class CLoginDlg;

namespace WidgetTest {

// The user back end of the login dialog on loopback, for the whole test process: the
// login at "/user/login", the watch list at "/optional/lists", the risk list at
// "/quote/riskstocklist", the featured lists at "/quote_old/selectlists" and the
// price-alert pushes on a framed socket. The instrument-list
// and alert managers read their addresses once, so every test shares these servers.
struct LoginBackEnd
{
    static constexpr const char* kPrefix = "Lg9-test_pfx.15";

    static LoginBackEnd& Get();

    // A fresh home folder (empty user cache, read again), no stored login, no recorded
    // requests and a login that answers with this body.
    void StartTest(const QByteArray& loginReply);
    void ServeLogin(const KestTest::HttpReply& reply);

    // Requests that reached a path, oldest first.
    QList<KestTest::HttpRequestRecord> At(const QByteArray& path) const;
    // The subscriptions the alert server received, as {"uid", "deviceId", "deviceType"}.
    QList<QJsonObject> AlertSubscriptions() const;

    QString CacheFile() const;

    KestTest::HttpTestServer server;
    KestTest::FramedTestServer alerts;
    std::string deviceId;

private:
    LoginBackEnd();

    QTemporaryDir m_program;
    std::unique_ptr<QTemporaryDir> m_home;
};

// One account of a login reply.
QJsonObject Account(const char* broker, const char* uid, const char* token, const char* tradeAccount,
                    const char* accountType = "C", const char* setTradePwd = "1");
// {"status":0,"info":"ok","data":{"list":[accounts]}}
QByteArray LoginReply(const QList<QJsonObject>& accounts);

// Types into the dialog's fields as a user does and clicks the login button.
void TypeAccount(CLoginDlg& dialog, const QString& text);
void TypePassword(CLoginDlg& dialog, const QString& text);
void ClickLogin(CLoginDlg& dialog);

} // namespace WidgetTest
