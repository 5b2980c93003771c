/*
 * Gives login tests a local back end and puts the application's singletons into a known state.
 * Construction writes configuration files whose addresses lead to the two test servers, then makes
 * the managers reload them. StartTest must run before each test: it swaps the home folder, resets
 * the user state, sets the login reply and empties the recorded traffic. Tests then drive the
 * dialog with the input helpers and read what was sent through At and AlertSubscriptions.
 */
#include "LoginBackEnd.h"

#include "AddressCfg.h"
#include "CApiUrlCfg.h"
#include "CDeployCfg.h"
#include "CHardWareInfo.h"
#include "CLoginDlg.h"
#include "COptionalMngCenter.h"
#include "CPathMgr.h"
#include "CUserCache.h"
#include "CUserMngCenter.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace WidgetTest {

using KestTest::HttpReply;
using KestTest::HttpRequestRecord;

namespace {

void WriteJson(const QString& folder, const char* name, const QJsonObject& root)
{
    QFile file(QDir(folder).filePath(QLatin1String(name)));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(QJsonDocument(root).toJson());
}

// Builds one service entry. Domain and api path together form the request path: "/user" with
// "/login" is the "/user/login" that ServeLogin routes.
QJsonObject Section(const QString& domain, const QJsonObject& api)
{
    return {{"domain", domain}, {"api", api}};
}

} // namespace

LoginBackEnd& LoginBackEnd::Get()
{
    // Never destroyed: the managers keep the addresses until the process ends.
    static LoginBackEnd* const backEnd = new LoginBackEnd;
    return *backEnd;
}

LoginBackEnd::LoginBackEnd()
{
    m_home = std::make_unique<QTemporaryDir>();
    CPathMgr::Init(m_home->path(), m_program.path());
    WriteJson(m_program.path(), "apiurlcfg.json",
              {{"user", Section(server.url("/user"), {{"login", "/login"}})},
               {"optional", Section(server.url("/optional"),
                                    {{"add", "/add"}, {"del", "/del"}, {"modify", "/modify"}, {"lists", "/lists"}})},
               {"quote", Section(server.url("/quote"), {{"riskstocklist", "/riskstocklist"},
                                                        {"boardlist", "/boardlist"},
                                                        {"boardstocks", "/boardstocks"},
                                                        {"contract", "/contract"},
                                                        {"detail", "/detail"}})},
               {"quote_old", Section(server.url("/quote_old"), {{"selectlists", "/selectlists"}})}});
    WriteJson(m_program.path(), "addresscfg.json",
              {{"warningmngcenter", QJsonObject{{"api", QJsonObject{{"sockethost", KestTest::FramedTestServer::host()},
                                                                  {"socketport", QString::number(alerts.port())}}}}}});
    // Reloading comes after both files are written, since the ports in them are known only from
    // the running servers.
    CApiUrlCfg::GetInstance()->Reload();
    AddressCfg::GetInstance()->Reload();
    COptionalMngCenter::GetInstance()->Reload();
    CHardWareInfo::Init({{QStringLiteral("02:42:AC:11:00:07"),
                          QNetworkInterface::IsUp | QNetworkInterface::IsRunning}});
    // Read after Init has supplied a fixed network interface, so tests can compare against the id
    // the application itself computes.
    deviceId = CHardWareInfo::GetUUID();
    // Requests without a route of their own get status 0 and empty data, so a test sets up only
    // the replies it cares about.
    server.setFallback([](const HttpRequestRecord&) { return HttpReply::json(R"({"status":0,"data":{}})"); });
}

// A failed assertion in here returns only from this function and skips the remaining steps; the
// calling test carries on unless it checks for the failure.
void LoginBackEnd::StartTest(const QByteArray& loginReply)
{
    // Assigning the new folder deletes the previous one with its contents, so the path manager has
    // to be given the new path right after.
    m_home = std::make_unique<QTemporaryDir>();
    CPathMgr::Init(m_home->path(), m_program.path());
    CApiUrlCfg::GetInstance()->Reload();
    // The prefix is pasted into the JSON text unescaped, so it must not contain quotes or
    // backslashes.
    ASSERT_TRUE(CDeployCfg::GetInstance()->LoadFromData(QByteArray(R"({"passwordPrefix": ")") + kPrefix + "\"}"));
    CUserCache::GetInstance()->Reset();
    CUserCache::GetInstance()->Init();
    CUserMngCenter::GetInstance()->Reset();
    CUserMngCenter::GetInstance()->SetNeedInitPwd(false);
    ServeLogin(HttpReply::json(loginReply));
    // Cleared last, so that anything the resets may have sent is not counted as traffic of the
    // test.
    server.clearRequests();
    alerts.clearFrames();
}

// Can also be called in the middle of a test to change what the next login attempt receives.
void LoginBackEnd::ServeLogin(const HttpReply& reply)
{
    server.route("POST", "/user/login", reply);
}

QList<HttpRequestRecord> LoginBackEnd::At(const QByteArray& path) const
{
    QList<HttpRequestRecord> found;
    for (const HttpRequestRecord& request : server.requests())
        if (request.path == path)
            found << request;
    return found;
}

QList<QJsonObject> LoginBackEnd::AlertSubscriptions() const
{
    QList<QJsonObject> found;
    for (const QByteArray& frame : alerts.frames()) {
        // A frame that is not a JSON object parses to an empty one, has no matching cmd and is
        // skipped.
        const QJsonObject message = QJsonDocument::fromJson(frame).object();
        if (message.value("cmd").toString() == "subscribe_warning")
            found << message.value("message").toObject();
    }
    return found;
}

QString LoginBackEnd::CacheFile() const
{
    return CPathMgr::CacheRootPath() + CUserCache::FileName();
}

// Every value is a string, flags included, and the display name is derived: broker "X" gives "X
// 证券".
QJsonObject Account(const char* broker, const char* uid, const char* token, const char* tradeAccount,
                    const char* accountType, const char* setTradePwd)
{
    return {{"broker", broker},
            {"uid", uid},
            {"token", token},
            {"trade_account", tradeAccount},
            {"broker_name", QStringLiteral("%1 证券").arg(QLatin1String(broker))},
            {"account_type", accountType},
            {"set_trade_pwd", setTradePwd}};
}

// Wraps the accounts as data.list beside a status of 0; with no accounts the list is still present
// as an empty array.
QByteArray LoginReply(const QList<QJsonObject>& accounts)
{
    QJsonArray list;
    for (const QJsonObject& account : accounts)
        list.append(account);
    const QJsonObject reply{{"status", 0}, {"info", "ok"}, {"data", QJsonObject{{"list", list}}}};
    return QJsonDocument(reply).toJson(QJsonDocument::Compact);
}

// Clears and fills the field with key events rather than setText, so the dialog sees the same edit
// signals as from a user. An empty text just leaves the field cleared.
void TypeAccount(CLoginDlg& dialog, const QString& text)
{
    auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("account"));
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
}

void TypePassword(CLoginDlg& dialog, const QString& text)
{
    auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("password"));
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
}

// Handlers connected directly to the button have run on return, but a server reply needs the event
// loop, so callers must wait for its effects.
void ClickLogin(CLoginDlg& dialog)
{
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("login")), Qt::LeftButton);
}

} // namespace WidgetTest
