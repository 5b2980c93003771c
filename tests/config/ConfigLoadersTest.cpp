/*
 * Writes small JSON texts into a temporary directory, lets the two configuration singletons load
 * them, and compares the looked-up values and the logged messages exactly. One parameterised
 * fixture serves both loaders: a case names the loader, the file content, the lookups and the
 * expected log, and the test body picks the matching calls. The loaders and CPathMgr are state of
 * the whole process, so the fixture sets the paths first, the test then writes and reloads, and
 * teardown empties the tables again. Two further tests feed text directly to the loaders and
 * reload them while no directory is set.
 */
#include "AddressCfg.h"
#include "CApiUrlCfg.h"
#include "CDeployCfg.h"
#include "CPathMgr.h"
#include "LogRecorder.h"
#include "QStringPrint.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

// The directory must exist already, as QFile creates only the file. ASSERT_TRUE works here because
// the function returns void, and it leaves only this function: the calling test runs on after a
// failure. The content is flushed when the QFile goes out of scope, so a loader called afterwards
// reads all of it.
void WriteFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// Chooses the singleton a case works on. It decides the file name, the reload and the lookup, so
// that the cases of both loaders can share one test body.
enum class Loader { ApiUrl, Address };

// One query and its expected answer. The section is a plain int because the two loaders have enums
// of different types; Find casts it back, so it must come from the enum of the case's own loader.
struct Lookup
{
    int section;
    const char* key;
    // Compared for equality; an empty text stands for a lookup that finds nothing.
    const char* value;
};

// One file content with all that is expected of loading it. Adding a case to a suite below needs
// no new test code.
struct LoaderCase
{
    // Becomes the last part of the test's name, so it may hold only characters GoogleTest accepts
    // there and must be unique within its suite. The two suites can both have a "WellFormed",
    // since their prefixes differ.
    const char* name;
    Loader loader;
    // An empty QByteArray is something else: it gives a file of zero bytes. EmptyFile expects no
    // message for that, while MissingFile expects a "Load Failed" line.
    std::optional<QByteArray> file; // no file when absent
    std::vector<Lookup> lookups;
    // The complete list of messages, in order, that the reload may log.
    QStringList log;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LoaderCase. Without it a failing case would be shown as a dump of raw bytes.
void PrintTo(const LoaderCase& c, std::ostream* os)
{
    *os << c.name;
}

// Asks the loader of the case and turns the int back into that loader's section type. For ApiUrl
// the answer is the section's domain joined with the path under the key; for Address it is the
// value under the key alone.
std::string Find(Loader loader, int section, const std::string& key)
{
    if (loader == Loader::ApiUrl)
        return CApiUrlCfg::GetInstance()->GetApiUrl(static_cast<ApiUrlCfg::ApiUrlSection>(section), key);
    return AddressCfg::GetInstance()->GetAddressCfg(static_cast<NAddressCfg::AddressSection>(section), key);
}

// GoogleTest builds a new fixture for every case, so each starts with an empty directory, although
// the singletons it loads live on from case to case.
class ConfigLoaderTest : public ::testing::TestWithParam<LoaderCase>
{
protected:
    void SetUp() override
    {
        // The first use reads the files once; the tests read them again after writing them.
        CApiUrlCfg::GetInstance();
        AddressCfg::GetInstance();
        // WriteFile cannot create directories, so the one that is to hold the configuration files
        // is made here.
        QDir().mkpath(m_dir.filePath(QStringLiteral("prog")));
        CPathMgr::Init(m_dir.filePath(QStringLiteral("home")), m_dir.filePath(QStringLiteral("prog")));
    }
    void TearDown() override
    {
        // The reset has to come before the reloads. With no directory set, a reload finds no file
        // and leaves its table empty; the other way round it would read the case's file once more
        // and pass its entries on to later tests.
        CPathMgr::Reset();
        CApiUrlCfg::GetInstance()->Reload();
        AddressCfg::GetInstance()->Reload();
    }

    // Deleted with its files when the fixture is destroyed, which happens after TearDown.
    QTemporaryDir m_dir;
};

// Puts the file in place if the case has one, reloads the chosen loader, then checks first the log
// and after it the lookups.
TEST_P(ConfigLoaderTest, GivesExactValuesOrEmptyText)
{
    const LoaderCase& c = GetParam();
    const QString fileName = c.loader == Loader::ApiUrl ? QStringLiteral("apiurlcfg.json") : QStringLiteral("addresscfg.json");
    // For a case without a file nothing is written, and the directory is new, so the loader really
    // meets a missing file.
    if (c.file)
        WriteFile(CPathMgr::ConfigFilePath(fileName), *c.file);

    // Created directly before the reload, so that messages from setting up the fixture are not
    // counted.
    KestTest::LogRecorder log;
    if (c.loader == Loader::ApiUrl)
        CApiUrlCfg::GetInstance()->Reload();
    else
        AddressCfg::GetInstance()->Reload();

    // Compares the whole list, so an additional, missing or reordered message fails the case too.
    EXPECT_EQ(log.Messages(), c.log);
    for (const Lookup& lookup : c.lookups)
        EXPECT_EQ(Find(c.loader, lookup.section, lookup.key), lookup.value) << "section " << lookup.section << " key " << lookup.key;
}

const QStringList kNoLog;

INSTANTIATE_TEST_SUITE_P(
    ApiUrl, ConfigLoaderTest,
    ::testing::Values(
        LoaderCase{"WellFormed", Loader::ApiUrl,
                   QByteArray(R"({
                       "user": {"domain": "https://user.example.com/api", "api": {"login": "/v1/login"}},
                       "optional": {"domain": "https://watch.example.com", "api": {"add": "/add", "lists": "/lists?v=2"}},
                       "buried_point": {"domain": "https://collect.example.com", "api": {"murl": "/sa?project=kestapp"}},
                       "HKUSStock": {"domain": "http://127.0.0.1:8080/", "api": {"x": "y"}}
                   })"),
                   {{ApiUrlCfg::user, "login", "https://user.example.com/api/v1/login"},
                    {ApiUrlCfg::optional, "lists", "https://watch.example.com/lists?v=2"},
                    {ApiUrlCfg::buried_point, "murl", "https://collect.example.com/sa?project=kestapp"},
                    {ApiUrlCfg::HKUSStock, "x", "http://127.0.0.1:8080/y"},
                    {ApiUrlCfg::user, "logout", ""},
                    {ApiUrlCfg::trade, "login", ""}},
                   kNoLog},
        LoaderCase{"Partial", Loader::ApiUrl,
                   QByteArray(R"({
                       "user": {"api": {"login": "/v1/login"}},
                       "quote": {"domain": "https://q.example.com", "api": {"detail": "/detail", "size": 5, "nested": {"a": "b"}, "flag": true, "none": null}},
                       "trade": {"domain": "https://t.example.com"}
                   })"),
                   {{ApiUrlCfg::user, "login", ""},
                    {ApiUrlCfg::quote, "detail", "https://q.example.com/detail"},
                    {ApiUrlCfg::quote, "size", ""},
                    {ApiUrlCfg::quote, "nested", ""},
                    {ApiUrlCfg::quote, "flag", ""},
                    {ApiUrlCfg::quote, "none", ""},
                    {ApiUrlCfg::trade, "cashIo", ""}},
                   kNoLog},
        LoaderCase{"WrongKinds", Loader::ApiUrl,
                   QByteArray(R"({
                       "user": "https://user.example.com",
                       "quote": [1, 2],
                       "trade": {"domain": 7, "api": {"cashIo": "/cashIo"}},
                       "warning": {"domain": "https://w.example.com", "api": ["/a"]},
                       "Rights": {"domain": "https://r.example.com", "api": {"dividends": "/div"}}
                   })"),
                   {{ApiUrlCfg::user, "login", ""},
                    {ApiUrlCfg::trade, "cashIo", ""},
                    {ApiUrlCfg::warning, "0", ""},
                    {ApiUrlCfg::Rights, "dividends", "https://r.example.com/div"}},
                   kNoLog},
        LoaderCase{"SectionNamesMatchExactly", Loader::ApiUrl,
                   QByteArray(R"({
                       "User": {"domain": "https://a.example.com", "api": {"login": "/login"}},
                       "trade_ib": {"domain": "https://b.example.com", "api": {"orderAddIB": "/o"}},
                       "sina_index": {"domain": "http://hq.example.com", "api": {"index": "/list="}}
                   })"),
                   {{ApiUrlCfg::user, "login", ""},
                    {ApiUrlCfg::trade_IB, "orderAddIB", ""},
                    {ApiUrlCfg::sina_index, "index", "http://hq.example.com/list="}},
                   {QStringLiteral("Section is not exist!"), QStringLiteral("Section is not exist!")}},
        LoaderCase{"Utf8WithByteOrderMark", Loader::ApiUrl,
                   QByteArray("\xEF\xBB\xBF{\"user\": {\"domain\": \"https://例子.example\", \"api\": {\"登录\": \"/登录\"}}}"),
                   {{ApiUrlCfg::user, "登录", "https://例子.example/登录"}},
                   kNoLog},
        LoaderCase{"RootIsNotAnObject", Loader::ApiUrl,
                   QByteArray(R"([{"user": {"domain": "https://a.example.com", "api": {"login": "/login"}}}])"),
                   {{ApiUrlCfg::user, "login", ""}}, kNoLog},
        LoaderCase{"NotJson", Loader::ApiUrl, QByteArray(R"({"user": {"domain": "https://a.example.com", )"),
                   {{ApiUrlCfg::user, "login", ""}}, kNoLog},
        LoaderCase{"EmptyFile", Loader::ApiUrl, QByteArray(), {{ApiUrlCfg::user, "login", ""}}, kNoLog},
        LoaderCase{"MissingFile", Loader::ApiUrl, std::nullopt, {{ApiUrlCfg::user, "login", ""}},
                   {QStringLiteral("apiurlcfg.json Load Failed")}}),
    [](const ::testing::TestParamInfo<LoaderCase>& info) { return std::string(info.param.name); });

// Here the values come back as written: "/update.json" stays so although its section has a domain.
// They must be JSON texts, so the port "9001" is found while the number 9001 gives an empty
// answer. "QuoteCenter" and "dump" are unknown sections and log one line each, and "warning"
// beside them still loads. The expected messages are compared letter by letter with the loader's
// own, including the name "addressCog.json".
INSTANTIATE_TEST_SUITE_P(
    Address, ConfigLoaderTest,
    ::testing::Values(
        LoaderCase{"WellFormed", Loader::Address,
                   QByteArray(R"({
                       "quotecenter": {"api": {"sockethost": "10.0.0.5", "socketport": "9001", "historyurl": "http://h.example.com/v1/http?"}},
                       "warningmngcenter": {"api": {"sockethost": "w.example.com", "socketport": "9100"}},
                       "updateurl": {"api": {"url": "https://u.example.com/update.json"}},
                       "warnwindow": {"api": {"url": "https://ww.example.com/page"}},
                       "warning": {"api": {"k": "v"}}
                   })"),
                   {{NAddressCfg::quotecenter, "sockethost", "10.0.0.5"},
                    {NAddressCfg::quotecenter, "socketport", "9001"},
                    {NAddressCfg::quotecenter, "historyurl", "http://h.example.com/v1/http?"},
                    {NAddressCfg::warningmngcenter, "socketport", "9100"},
                    {NAddressCfg::updateurl, "url", "https://u.example.com/update.json"},
                    {NAddressCfg::warnwindow, "url", "https://ww.example.com/page"},
                    {NAddressCfg::warning, "k", "v"},
                    {NAddressCfg::warning, "url", ""}},
                   kNoLog},
        LoaderCase{"ValuesAreTakenWithoutADomain", Loader::Address,
                   QByteArray(R"({"updateurl": {"domain": "https://ignored.example.com", "api": {"url": "/update.json"}}})"),
                   {{NAddressCfg::updateurl, "url", "/update.json"}}, kNoLog},
        LoaderCase{"PartialAndWrongKinds", Loader::Address,
                   QByteArray(R"({
                       "quotecenter": {"api": {"sockethost": "h.example.com", "socketport": 9001}},
                       "updateurl": {"api": "https://u.example.com"},
                       "warnwindow": "https://ww.example.com",
                       "warning": []
                   })"),
                   {{NAddressCfg::quotecenter, "sockethost", "h.example.com"},
                    {NAddressCfg::quotecenter, "socketport", ""},
                    {NAddressCfg::updateurl, "url", ""},
                    {NAddressCfg::warnwindow, "url", ""},
                    {NAddressCfg::warningmngcenter, "sockethost", ""}},
                   kNoLog},
        LoaderCase{"SectionNamesMatchExactly", Loader::Address,
                   QByteArray(R"({"QuoteCenter": {"api": {"sockethost": "a"}}, "dump": {"api": {"url": "b"}}, "warning": {"api": {"x": "c"}}})"),
                   {{NAddressCfg::quotecenter, "sockethost", ""}, {NAddressCfg::warning, "x", "c"}},
                   {QStringLiteral("Section is not exist!"), QStringLiteral("Section is not exist!")}},
        LoaderCase{"NotJson", Loader::Address, QByteArray("quotecenter=1"), {{NAddressCfg::quotecenter, "sockethost", ""}}, kNoLog},
        LoaderCase{"MissingFile", Loader::Address, std::nullopt, {{NAddressCfg::quotecenter, "sockethost", ""}},
                   {QStringLiteral("addressCog.json Load Failed")}}),
    [](const ::testing::TestParamInfo<LoaderCase>& info) { return std::string(info.param.name); });

// Content given directly replaces the whole table, as a reload of the file does: nothing
// of what was loaded before survives, and text that is no object empties the table.
TEST(ConfigFromData, ReplacesTheWholeTable)
{
    CApiUrlCfg* apiUrl = CApiUrlCfg::GetInstance();
    AddressCfg* addresses = AddressCfg::GetInstance();
    // The first load gives each table an entry that the next load has to remove.
    apiUrl->LoadFromData(R"({"user": {"domain": "https://a.example.com", "api": {"login": "/login"}}})");
    addresses->LoadFromData(R"({"updateurl": {"api": {"url": "https://u.example.com"}}})");
    EXPECT_EQ(apiUrl->GetApiUrl(ApiUrlCfg::user, "login"), "https://a.example.com/login");
    EXPECT_EQ(addresses->GetAddressCfg(NAddressCfg::updateurl, "url"), "https://u.example.com");

    // Neither text mentions the section loaded before. If a load merged its entries into the
    // table, the old login and update addresses would still be found.
    apiUrl->LoadFromData(R"({"trade": {"domain": "https://t.example.com", "api": {"cashIo": "/cash"}}})");
    addresses->LoadFromData(R"({"warning": {"api": {"k": "v"}}})");
    EXPECT_EQ(apiUrl->GetApiUrl(ApiUrlCfg::user, "login"), "");
    EXPECT_EQ(apiUrl->GetApiUrl(ApiUrlCfg::trade, "cashIo"), "https://t.example.com/cash");
    EXPECT_EQ(addresses->GetAddressCfg(NAddressCfg::updateurl, "url"), "");
    EXPECT_EQ(addresses->GetAddressCfg(NAddressCfg::warning, "k"), "v");

    // The first text wraps its object in an array, the second lacks its last two closing braces.
    // Both hold the entries loaded just before, so an answer that is not empty means that the old
    // table survived or that part of the bad text was used.
    apiUrl->LoadFromData(R"([{"trade": {"domain": "https://t.example.com", "api": {"cashIo": "/cash"}}}])");
    addresses->LoadFromData(R"({"warning": {"api": {"k": "v"})");
    EXPECT_EQ(apiUrl->GetApiUrl(ApiUrlCfg::trade, "cashIo"), "");
    EXPECT_EQ(addresses->GetAddressCfg(NAddressCfg::warning, "k"), "");
}

// Puts valid files into the current directory and clears the configured paths. A loader that fell
// back to a bare file name would find them and answer with their values.
TEST(ConfigBeforeInit, NothingIsReadAndEveryLookupIsEmpty)
{
    // Files that a relative or root-based resolution could pick up.
    QTemporaryDir dir;
    const QByteArray api = R"({"user": {"domain": "https://a.example.com", "api": {"login": "/login"}}})";
    const QByteArray address = R"({"updateurl": {"api": {"url": "https://u.example.com"}}})";
    const QByteArray deployment = R"({"analyticsToken": "Abcdef"})";
    WriteFile(dir.filePath(QStringLiteral("apiurlcfg.json")), api);
    WriteFile(dir.filePath(QStringLiteral("addresscfg.json")), address);
    WriteFile(dir.filePath(QStringLiteral("deploycfg.json")), deployment);
    // The current directory belongs to the whole process, so it is kept here and put back once the
    // reloads are done, before the temporary directory is deleted.
    const QString savedCurrent = QDir::currentPath();
    // Without the change of directory the files would be out of reach, and the test would pass
    // without proving anything.
    ASSERT_TRUE(QDir::setCurrent(dir.path()));

    // Done before the instances are fetched, because the first use of a loader reads its file at
    // once.
    CPathMgr::Reset();
    CApiUrlCfg* apiUrl = CApiUrlCfg::GetInstance();
    AddressCfg* addresses = AddressCfg::GetInstance();
    CDeployCfg* deploy = CDeployCfg::GetInstance();
    // Starts after the instances exist, so a first load that happens in GetInstance adds no lines
    // to the expected three.
    KestTest::LogRecorder log;
    apiUrl->Reload();
    addresses->Reload();
    EXPECT_FALSE(deploy->Reload());
    QDir::setCurrent(savedCurrent);

    // The order is that of the three Reload calls. The first two loaders log the same line as for
    // a missing file, while the deployment one says that no directory is set.
    EXPECT_EQ(log.Messages(), QStringList({QStringLiteral("apiurlcfg.json Load Failed"),
                                           QStringLiteral("addressCog.json Load Failed"),
                                           QStringLiteral("deploycfg.json Load Failed: the configuration directory is not set")}));
    EXPECT_EQ(apiUrl->GetApiUrl(ApiUrlCfg::user, "login"), "");
    EXPECT_EQ(addresses->GetAddressCfg(NAddressCfg::updateurl, "url"), "");
    EXPECT_EQ(deploy->GetAnalyticsToken(), "");
}

} // namespace
