/*
 * Checks how the configured hosts are gathered from the page and API address files, and how a URL
 * is judged against them. One test writes both files, loads them and looks at the resulting host
 * and port texts; the other builds the set directly from addresses and runs a table of URLs
 * through it. The loaded tables outlive a test, so the fixture blanks them when it is done.
 */
#include "CApiUrlCfg.h"
#include "CConfiguredHosts.h"
#include "CPathMgr.h"
#include "CUrlCfg.h"
#include "QStringPrint.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

class ConfiguredHostsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CApiUrlCfg::GetInstance();
        ASSERT_TRUE(m_dir.isValid());
        CPathMgr::Init(m_dir.filePath(QStringLiteral("home")), m_dir.path());
    }
    void TearDown() override
    {
        // Pages are only replaced by names a file gives: blank the ones used here.
        Write("urlcfg.json", R"({"pc_live": "", "website": "", "support": ""})");
        CUrlCfg::GetInstance()->LoadCfgFromFile();
        // The blank pages have to be loaded while the directory is still set. The API table is
        // reloaded after the reset, finds no file and so ends up empty.
        CPathMgr::Reset();
        CApiUrlCfg::GetInstance()->Reload();
    }

    // Replaces the whole file, so TearDown's shorter text leaves nothing of a test's content
    // behind.
    void Write(const char* name, const QByteArray& content)
    {
        QFile file(m_dir.filePath(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }

    QTemporaryDir m_dir;
};

TEST_F(ConfiguredHostsTest, PagesAndApiDomainsOfBothFilesWithTheirPorts)
{
    Write("urlcfg.json", R"({"pc_live": "https://Live.Kest.example/live?x=1",
                             "website": "http://127.0.0.1:8081/home",
                             "support": "not an address"})");
    Write("apiurlcfg.json", R"({"quote": {"domain": "https://api.kest.example:8443", "api": {"search": "/v1/search"}},
                                "user": {"domain": "https://user.kest.example", "api": {}},
                                "nosuchsection": {"domain": "https://stray.example", "api": {}},
                                "trade": {"domain": 7, "api": {"a": "/a"}}})");
    CUrlCfg::GetInstance()->LoadCfgFromFile();
    CApiUrlCfg::GetInstance()->Reload();

    // Other tests of this process may have left pages of their own in the table.
    const QStringList hosts = CConfiguredHosts::FromConfig().Hosts();
    for (const char* host : {"127.0.0.1:8081", "api.kest.example:8443", "live.kest.example:443", "user.kest.example:443"})
        EXPECT_TRUE(hosts.contains(QLatin1String(host))) << host;
    for (const char* host : {"stray.example:443", "not an address"})
        EXPECT_FALSE(hosts.contains(QLatin1String(host))) << host;
}

// Contains compares host and port; IsFirstParty also asks for https, unless the host is this
// machine.
TEST(ConfiguredHosts, FirstPartyNeedsTheHostThePortAndAPrivateLink)
{
    const CConfiguredHosts hosts({"https://www.kest.example/news", "http://api.kest.example", "http://127.0.0.1:8081",
                                  "http://localhost:9000/", "https://[::1]:7000"});
    const struct
    {
        const char* url;
        bool contains;
        bool firstParty;
    } cases[] = {
        {"https://www.kest.example/other/page?q=1", true, true},
        {"https://WWW.KEST.EXAMPLE:443/", true, true},
        {"https://www.kest.example:8443/", false, false},
        {"http://www.kest.example/", false, false},           // port 80, not the configured 443
        {"https://evil.example/?h=www.kest.example", false, false},
        {"https://www.kest.example.evil.example/", false, false},
        {"http://api.kest.example/v1", true, false},          // configured, but plain http off this machine
        {"https://api.kest.example/v1", false, false},        // the configured address is port 80
        {"http://127.0.0.1:8081/form", true, true},
        {"http://127.0.0.1:8082/form", false, false},
        {"http://localhost:9000/a", true, true},
        {"https://[::1]:7000/a", true, true},
        {"file:///etc/passwd", false, false},
        {"", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        const QUrl url(QString::fromUtf8(c.url));
        EXPECT_EQ(hosts.Contains(url), c.contains);
        EXPECT_EQ(hosts.IsFirstParty(url), c.firstParty);
    }
    // A set built from nothing has no first party, not even for a URL that matched above.
    EXPECT_FALSE(CConfiguredHosts().IsFirstParty(QUrl("https://www.kest.example/")));
}

} // namespace
