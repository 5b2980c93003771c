/*
 * Gives a test its own configuration by pointing the path manager at a temporary folder, writing
 * JSON files there and having the process-wide configuration objects read them. Those objects
 * outlive a test, so the destructor empties the pages that were set and resets or reloads the
 * rest. LogIn builds on the same path: it routes a login reply on the test server, writes the
 * "user" section, and then sends a login through the user center.
 */
#include "PluginTestEnv.h"

#include "CApiUrlCfg.h"
#include "CDeployCfg.h"
#include "CPathMgr.h"
#include "CUrlCfg.h"
#include "CUserMngCenter.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <gtest/gtest.h>

namespace KestPluginTest {

namespace {

void WriteFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    // A failed ASSERT leaves only this helper; the caller carries on with the test marked as
    // failed.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(content);
}

} // namespace

PluginTestEnv::PluginTestEnv()
{
    EXPECT_TRUE(m_dir.isValid());
    QDir().mkpath(m_dir.filePath(QStringLiteral("prog")));
    // Has to come before WriteApis, which asks the path manager where its file goes.
    CPathMgr::Init(m_dir.filePath(QStringLiteral("home")), m_dir.filePath(QStringLiteral("prog")));
    EXPECT_TRUE(CDeployCfg::GetInstance()->LoadFromData(R"({"passwordPrefix": "Kx7-test_pfx.15"})"));
    WriteApis();
}

PluginTestEnv::~PluginTestEnv()
{
    // The page table only replaces the pages a file names.
    QMap<QString, QString> blank;
    for (auto it = m_pages.cbegin(); it != m_pages.cend(); ++it)
        blank.insert(it.key(), QString());
    // Still needs the temporary folder's paths, so it runs before CPathMgr::Reset. The API table
    // is reloaded after that reset, and the user center is reset last of these because it reads
    // its login address then.
    SetPages(blank);
    CPathMgr::Reset();
    CApiUrlCfg::GetInstance()->Reload();
    CUserMngCenter::GetInstance()->Reset();
    CDeployCfg::GetInstance()->Reset();
}

void PluginTestEnv::SetPages(const QMap<QString, QString>& pages)
{
    QJsonObject root;
    for (auto it = pages.cbegin(); it != pages.cend(); ++it) {
        root.insert(it.key(), it.value());
        // Remembers each key ever set, so that the destructor can blank pages from earlier calls
        // too.
        m_pages.insert(it.key(), it.value());
    }
    WriteFile(CPathMgr::ConfigFilePath(QStringLiteral("urlcfg.json")), QJsonDocument(root).toJson());
    CUrlCfg::GetInstance()->LoadCfgFromFile();
}

void PluginTestEnv::SetApiSection(const QString& section, const QString& domain, const QJsonObject& api)
{
    m_apis.insert(section, QJsonObject{{QStringLiteral("domain"), domain}, {QStringLiteral("api"), api}});
    WriteApis();
}

void PluginTestEnv::WriteApis()
{
    // Writes all sections collected so far, so adding "quote" after a login keeps "user".
    WriteFile(CPathMgr::ConfigFilePath(QStringLiteral("apiurlcfg.json")), QJsonDocument(m_apis).toJson());
    CApiUrlCfg::GetInstance()->Reload();
}

bool PluginTestEnv::LogIn(KestTest::HttpTestServer& server, const QByteArray& token, const QJsonObject& extra)
{
    QJsonObject account = extra;
    // A broker given as a string in `extra` is kept; a missing or non-string one becomes
    // "KestHongKong". The token argument replaces any token in `extra`.
    account.insert(QStringLiteral("broker"), account.value(QStringLiteral("broker")).toString(QStringLiteral("KestHongKong")));
    account.insert(QStringLiteral("token"), QString::fromLatin1(token));
    const QJsonObject reply{{"status", 0}, {"info", "ok"}, {"data", QJsonObject{{"list", QJsonArray{account}}}}};
    server.route("POST", "/user/login", KestTest::HttpReply::json(QJsonDocument(reply).toJson(QJsonDocument::Compact)));
    SetApiSection(QStringLiteral("user"), server.baseUrl(), QJsonObject{{QStringLiteral("login"), QStringLiteral("/user/login")}});
    // The user center reads its login address when it is reset.
    CUserMngCenter::GetInstance()->Reset();

    // Stays -1 if no answer comes, which can't be taken for the success code 0.
    int code = -1;
    bool answered = false;
    const QMetaObject::Connection connection = QObject::connect(
        CUserMngCenter::GetInstance(), &CUserMngCenter::SigLogin, [&](int result, const std::string&) {
            code = result;
            answered = true;
        });
    UserMngRequest::STLogin request;
    request.region = "86";
    request.mobile = "13912345678";
    request.password = "pw";
    CUserMngCenter::GetInstance()->Login(request);
    const bool done = QTest::qWaitFor([&] { return answered; }, 60000);
    QObject::disconnect(connection);
    // A zero code is not enough: the current broker's account must also hold the token that the
    // server handed out.
    return done && code == 0
        && CUserMngCenter::GetInstance()->GetUserInfoInCurrBroker().token == token.toStdString();
}

} // namespace KestPluginTest
