/*
 * Prepares the process-wide singletons for tests that talk to the user and watch-list back ends.
 * SetUp sets paths and deployment settings, then StartServer creates a server and hands its
 * address to UseBackEnds, which writes the URL file and reloads the singletons. Tests may call the
 * last two again midway.
 */
#include "BackEndFixture.h"

#include "CApiUrlCfg.h"
#include "CDeployCfg.h"
#include "COptionalMngCenter.h"
#include "CPathMgr.h"
#include "CUserMngCenter.h"

#include <QDir>
#include <QFile>

void BackEndFixture::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("prog")));
    CPathMgr::Init(m_dir.filePath(QStringLiteral("home")), m_dir.filePath(QStringLiteral("prog")));
    // The settings hold the special account in Base64, while the password prefix goes in as plain
    // text.
    SetDeployCfg(QByteArray(R"({"passwordPrefix": ")") + kPrefix + R"(", "specialAccounts": [")"
                 + QByteArray(kSpecialMobile).toBase64() + R"("]})");
    StartServer();
}

void BackEndFixture::TearDown()
{
    // With the paths reset first, the reloads below no longer read the temporary configuration.
    CPathMgr::Reset();
    CApiUrlCfg::GetInstance()->Reload();
    CUserMngCenter::GetInstance()->Reset();
    COptionalMngCenter::GetInstance()->Reload();
    CDeployCfg::GetInstance()->Reset();
    m_server.reset();
}

KestTest::HttpTestServer& BackEndFixture::StartServer()
{
    m_server.reset(); // frees the old port first
    m_server = std::make_unique<KestTest::HttpTestServer>();
    UseBackEnds(m_server->baseUrl(), m_server->baseUrl());
    return *m_server;
}

void BackEndFixture::UseBackEnds(const QString& userDomain, const QString& optionalDomain)
{
    QByteArray json = "{";
    if (!userDomain.isEmpty())
        json += R"("user": {"domain": ")" + userDomain.toUtf8() + R"(", "api": {"login": "/user/login"}})";
    if (!optionalDomain.isEmpty()) {
        // The comma is needed only between two sections; with neither domain the file is just
        // "{}".
        if (!userDomain.isEmpty())
            json += ",";
        json += R"("optional": {"domain": ")" + optionalDomain.toUtf8()
                + R"(", "api": {"add": "/optional/add", "del": "/optional/del", "modify": "/optional/modify",)"
                  R"( "lists": "/optional/lists"}})";
    }
    json += "}";
    QFile file(QDir(CPathMgr::ConfigPath()).filePath(QStringLiteral("apiurlcfg.json")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(json);
    file.close();

    // The URL table comes first, so the two centres find the new addresses from their reset
    // onwards.
    CApiUrlCfg::GetInstance()->Reload();
    CUserMngCenter::GetInstance()->Reset();
    COptionalMngCenter::GetInstance()->Reload();
}

void BackEndFixture::SetDeployCfg(const QByteArray& json)
{
    ASSERT_TRUE(CDeployCfg::GetInstance()->LoadFromData(json));
}
