/*
 * Writes JSON into urlcfg.json in a temporary directory, has the CUrlCfg singleton load it, and
 * compares the pages with a map of expected addresses. The kPages table links JSON names to
 * getters and serves both to build the input and to check the result. Since the singleton keeps
 * its values from one load to the next, the fixture clears the pages first, and the later tests
 * rely on that same persistence.
 */
#include "CUrlCfg.h"

#include "CPathMgr.h"
#include "LogRecorder.h"
#include "QStringPrint.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

// Pairs a JSON name with the member function that returns its page; expectPages calls it through
// the pointer.
struct Page
{
    const char* key;
    const QString& (CUrlCfg::*get)() const;
};

// Names are matched letter for letter, so odd spellings such as "custon_service" must stay as they
// are. A getter left out of this table is neither cleared by SetUp nor checked by expectPages.
const Page kPages[] = {
    {"quote_register", &CUrlCfg::GetRegisterUrl},
    {"quote_forgetpassword", &CUrlCfg::GetForgetPassworUrl},
    {"stock_baseinfo", &CUrlCfg::GetStockBaseInUrl},
    {"stock_mainInfo", &CUrlCfg::GetStockMainInfo},
    {"stock_finance", &CUrlCfg::GetStockFinance},
    {"complain", &CUrlCfg::GetComplain},
    {"stock_detail_news", &CUrlCfg::GetStockDetailNews},
    {"stock_detail_board", &CUrlCfg::GetStockDetailBoard},
    {"custon_service", &CUrlCfg::GetCustomServiceUrl},
    {"support", &CUrlCfg::GetSupportUrl},
    {"website", &CUrlCfg::GetWebsiteUrl},
    {"download", &CUrlCfg::GetDownloadUrl},
    {"transferlogin", &CUrlCfg::GetTransferLoginUrl},
    {"transferin", &CUrlCfg::GetTransferInUrl},
    {"transferout", &CUrlCfg::GetTransferOutUrl},
    {"account_safe_grade", &CUrlCfg::GetAccountSafeGradeUrl},
    {"account_deposit", &CUrlCfg::GetAccountDepositUrl},
    {"account_t_plus_0", &CUrlCfg::GetAccountTPlus0Url},
    {"account_cash", &CUrlCfg::GetAccountCashUrl},
    {"disclaimer", &CUrlCfg::GetDisclaimerUrl},
    {"SaxoLogin", &CUrlCfg::GetSaxoLoginUrl},
    {"SaxoResetLogin", &CUrlCfg::GetSaxoResetLoginUrl},
    {"CFD", &CUrlCfg::GetCFDUrl},
    {"sm_account_safe_grade", &CUrlCfg::GetSMAccountSafeGradeUrl},
    {"stopProfitLoss", &CUrlCfg::GetStopProfitLoss},
    {"pc_bulllistman", &CUrlCfg::GetPCBullListMan},
    {"pc_live", &CUrlCfg::GetPCLive},
    {"open_account", &CUrlCfg::GetOpenAccountUrl},
};

// The key is part of the address, so two pages mixed up while loading give a mismatch. The Chinese
// text and the "&" must come through unchanged.
QString urlOf(const char* key)
{
    return QStringLiteral("https://kest.example/%1?lang=中文&a=1").arg(QLatin1String(key));
}

// Calls value once for each key. An empty QString still goes in as a JSON string, so the page
// counts as named and is cleared.
QByteArray allPages(const std::function<QString(const char*)>& value)
{
    QJsonObject root;
    for (const Page& p : kPages)
        root.insert(QLatin1String(p.key), value(p.key));
    return QJsonDocument(root).toJson();
}

class UrlCfgTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The path must be set before load(), because LoadCfgFromFile finds the file through it;
        // the second argument is the directory that load() writes to.
        CPathMgr::Init(dir.filePath(QStringLiteral("home")), dir.path());
        // The table only changes the pages a file names: start every case from empty ones.
        load(allPages([](const char*) { return QString(); }));
    }

    void TearDown() override { CPathMgr::Reset(); }

    // The file is closed before loading so that its whole content is on disk. If it cannot be
    // opened, the assertion leaves this helper alone and the old pages stay.
    void load(const QByteArray& content)
    {
        QFile file(dir.filePath("urlcfg.json"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        file.close();
        CUrlCfg::GetInstance()->LoadCfgFromFile();
    }

    // Every page is checked: unnamed ones must be empty.
    void expectPages(const std::map<std::string, QString>& expected)
    {
        const CUrlCfg* cfg = CUrlCfg::GetInstance();
        for (const Page& p : kPages) {
            // A page absent from the map is compared with QString(), which equals any empty
            // string, null or not.
            const auto it = expected.find(p.key);
            EXPECT_EQ((cfg->*p.get)(), it == expected.end() ? QString() : it->second) << p.key;
        }
    }

    QTemporaryDir dir;
};

// Erased keys are the pages expectPages will then require to be empty.
std::map<std::string, QString> allUrlsExcept(std::initializer_list<const char*> missing)
{
    std::map<std::string, QString> urls;
    for (const Page& p : kPages)
        urls[p.key] = urlOf(p.key);
    for (const char* key : missing)
        urls.erase(key);
    return urls;
}

TEST_F(UrlCfgTest, LoadTable)
{
    QJsonObject numberLive = QJsonDocument::fromJson(allPages(urlOf)).object();
    // insert() replaces the valid address already there. A number, a null and an object are not
    // strings, so these three pages must keep the empty value from SetUp.
    numberLive.insert(QStringLiteral("pc_live"), 42);
    numberLive.insert(QStringLiteral("download"), QJsonValue::Null);
    numberLive.insert(QStringLiteral("support"), QJsonObject{{"url", "https://x"}});

    const struct
    {
        const char* name;
        QByteArray content;
        std::map<std::string, QString> expected;
    } cases[] = {
        {"every page named", allPages(urlOf), allUrlsExcept({})},
        {"values of other kinds are ignored", QJsonDocument(numberLive).toJson(),
         allUrlsExcept({"pc_live", "download", "support"})},
        {"names differing in letter case are ignored",
         R"({"Website": "https://w", "CFD": "https://cfd", "saxologin": "https://s", "PC_LIVE": "https://l"})",
         {{"CFD", "https://cfd"}}},
        {"unknown names are ignored", R"({"homepage": "https://h", "transferin": "https://in"})",
         {{"transferin", "https://in"}}},
        {"a byte that is not UTF-8 does not void the file", "{\"website\": \"https://w\xff\", \"CFD\": \"https://cfd\"}",
         {{"website", QStringLiteral("https://w\uFFFD")}, {"CFD", "https://cfd"}}},
        {"invalid JSON leaves every page empty", R"({"website": "https://w")", {}},
        {"a root array leaves every page empty", R"([{"website": "https://w"}])", {}},
        {"an empty file leaves every page empty", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All rows run inside one test, so the pages must be cleared by hand between them.
        // Otherwise the invalid JSON row would still see "website" and "CFD" from the row before
        // it.
        SetUp();
        load(c.content);
        expectPages(c.expected);
    }
}

TEST_F(UrlCfgTest, MissingFileOrDirectoryChangesNothing)
{
    load(allPages(urlOf));
    ASSERT_TRUE(QFile::remove(dir.filePath("urlcfg.json")));
    // With the file gone, Init() must leave the loaded addresses in place and not clear them.
    CUrlCfg::GetInstance()->Init();
    expectPages(allUrlsExcept({}));

    // Takes away the directory itself, a different failure from a missing file: the pages stay
    // again, but exactly one message must be logged.
    CPathMgr::Reset();
    KestTest::LogRecorder log;
    CUrlCfg::GetInstance()->LoadCfgFromFile();
    expectPages(allUrlsExcept({}));
    EXPECT_EQ(log.Messages(), QStringList{"urlcfg.json Load Failed: configuration directory not set"});
}

TEST_F(UrlCfgTest, LaterLoadChangesOnlyThePagesItNames)
{
    load(allPages(urlOf));
    // An empty string is a valid value and clears "pc_live", unlike a value of another kind, which
    // is ignored. Pages not named here keep the addresses of the first load.
    load(R"({"CFD": "https://cfd/new", "pc_live": ""})");
    std::map<std::string, QString> expected = allUrlsExcept({"pc_live"});
    expected["CFD"] = "https://cfd/new";
    expectPages(expected);
}

} // namespace
