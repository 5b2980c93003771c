/*
 * Loads deployment settings from a file or directly from text and checks each getter, the number
 * or wording of the warnings, and the timeout passed on to the HTTP clients. A text that is no
 * JSON object fails the load and empties every value, whereas a single bad value only makes its
 * own setting fall back, with a warning, and the load still succeeds. Most tests are tables of
 * JSON values run in a loop, with a new log recorder for each row. They share one process-wide
 * CDeployCfg, which the fixture resets after each test.
 */
#include "CDeployCfg.h"
#include "CPathMgr.h"
#include "CQtHttpClient.h"
#include "LogRecorder.h"
#include "QStringPrint.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

// Values made up for the tests; deployments bring their own.
const QByteArray kFullFile = R"({
    "passwordPrefix": "Abc-123_xyz.!Q0",
    "specialAccounts": ["MTM4MDAwMDAwMDA=", "ODUyOTg3NjU0MzI="],
    "xorKey": 90,
    "aesDefaultKey": "qwertyuiopasdfgh",
    "analyticsToken": "TkNqEr",
    "analyticsDistinctId": "100200300",
    "publicIpUrl": "https://127.0.0.1:9443/ip",
    "historyHost": "http://127.0.0.1:8001",
    "historyV2Host": "http://127.0.0.1:8002",
    "instCodeHost": "http://127.0.0.1:8003",
    "hisKLineHost": "http://127.0.0.1:8004",
    "hisNDayKLineHost": "http://127.0.0.1:8005",
    "hisDayKLineHost": "http://127.0.0.1:8006",
    "serviceHotline": "+852 2345-6789"
})";

// The state after a failed load. The text codec is left out because it falls back to "GBK" and not
// to an empty text.
void ExpectAllEmpty(const CDeployCfg& cfg)
{
    for (const std::string& text :
         {cfg.GetPasswordPrefix(), cfg.GetAesDefaultKey(), cfg.GetAnalyticsToken(), cfg.GetAnalyticsDistinctId(),
          cfg.GetPublicIpUrl(), cfg.GetHistoryHost(), cfg.GetHistoryV2Host(), cfg.GetInstCodeHost(),
          cfg.GetHisKLineHost(), cfg.GetHisNDayKLineHost(), cfg.GetHisDayKLineHost(), cfg.GetServiceHotline()})
        EXPECT_EQ(text, "");
    EXPECT_EQ(cfg.GetSpecialAccounts(), Strings());
    // Zero is a valid key, so "not set" has to be an optional without a value.
    EXPECT_FALSE(cfg.GetXorKey().has_value());
}

// Gives the tests the shared instance and a directory of their own for the file.
class DeployCfgTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        CPathMgr::Reset();
        // The instance outlives the test, so its values would otherwise show up in the next one.
        // The reset also puts the HTTP clients back to their default timeout.
        m_cfg->Reset();
    }

    // Returns the path so that the call can stand inside LoadFromFile. As it returns a value it
    // can use EXPECT but not ASSERT. Opening for writing truncates, so a second call replaces the
    // earlier content, and the file is closed before the caller gets the path.
    QString Write(const QByteArray& content)
    {
        const QString path = m_dir.filePath(QStringLiteral("deploycfg.json"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }

    // The process-wide instance; the fixture does not own it.
    CDeployCfg* m_cfg = CDeployCfg::GetInstance();
    QTemporaryDir m_dir;
};

TEST_F(DeployCfgTest, WellFormedFileGivesEveryValue)
{
    // Has to exist before the load, or a warning about one of the values would go unnoticed.
    KestTest::LogRecorder log;
    ASSERT_TRUE(m_cfg->LoadFromFile(Write(kFullFile)));
    EXPECT_TRUE(log.Messages().isEmpty()) << log.Messages().join('\n').toStdString();

    EXPECT_EQ(m_cfg->GetPasswordPrefix(), "Abc-123_xyz.!Q0");
    EXPECT_EQ(m_cfg->GetSpecialAccounts(), Strings({"MTM4MDAwMDAwMDA=", "ODUyOTg3NjU0MzI="}));
    EXPECT_EQ(m_cfg->GetXorKey(), std::optional<quint8>(90));
    EXPECT_EQ(m_cfg->GetAesDefaultKey(), "qwertyuiopasdfgh");
    EXPECT_EQ(m_cfg->GetAnalyticsToken(), "TkNqEr");
    EXPECT_EQ(m_cfg->GetAnalyticsDistinctId(), "100200300");
    EXPECT_EQ(m_cfg->GetPublicIpUrl(), "https://127.0.0.1:9443/ip");
    EXPECT_EQ(m_cfg->GetHistoryHost(), "http://127.0.0.1:8001");
    EXPECT_EQ(m_cfg->GetHistoryV2Host(), "http://127.0.0.1:8002");
    EXPECT_EQ(m_cfg->GetInstCodeHost(), "http://127.0.0.1:8003");
    EXPECT_EQ(m_cfg->GetHisKLineHost(), "http://127.0.0.1:8004");
    EXPECT_EQ(m_cfg->GetHisNDayKLineHost(), "http://127.0.0.1:8005");
    EXPECT_EQ(m_cfg->GetHisDayKLineHost(), "http://127.0.0.1:8006");
    EXPECT_EQ(m_cfg->GetServiceHotline(), "+852 2345-6789");
}

// Reload takes no path: it finds the file through the second directory given to CPathMgr::Init,
// the one Write puts it in.
TEST_F(DeployCfgTest, ReloadReadsTheFileOfTheConfigurationDirectory)
{
    Write(kFullFile);
    CPathMgr::Init(m_dir.filePath(QStringLiteral("home")), m_dir.path());
    ASSERT_TRUE(m_cfg->Reload());
    EXPECT_EQ(m_cfg->GetAnalyticsToken(), "TkNqEr");
}

// Covers both ways a whole load can fail: the file cannot be read, or its text is no JSON object.
// An empty file belongs to the second kind.
TEST_F(DeployCfgTest, MissingOrMalformedFileEmptiesEveryValueWithAWarning)
{
    struct Case
    {
        const char* name;
        std::optional<QByteArray> content; // no file when absent
        const char* warning;               // %1 stands for the file's path
    };
    const Case cases[] = {
        {"missing", std::nullopt, "deploycfg.json Load Failed: %1"},
        {"not JSON", QByteArray(R"({"passwordPrefix": "Abc-123_xyz.!Q0",)"), "deploycfg.json is not a JSON object"},
        {"array", QByteArray(R"([{"passwordPrefix": "Abc-123_xyz.!Q0"}])"), "deploycfg.json is not a JSON object"},
        {"empty", QByteArray(), "deploycfg.json is not a JSON object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fills every value anew for each case. Otherwise the values would be empty from the
        // start, and a failed load that left them alone would pass.
        ASSERT_TRUE(m_cfg->LoadFromData(kFullFile));
        // Later cases do write deploycfg.json, so the missing one uses a name that is not written
        // at all and does not depend on the order of the table.
        const QString path = c.content ? Write(*c.content) : m_dir.filePath(QStringLiteral("absent.json"));

        KestTest::LogRecorder log;
        EXPECT_FALSE(m_cfg->LoadFromFile(path));
        // Only the first warning contains %1. replace() leaves the others as they are, where
        // QString::arg() would print a Qt warning of its own about the missing marker.
        EXPECT_EQ(log.Messages(), QStringList(QString::fromUtf8(c.warning).replace(QLatin1String("%1"), path)));
        ExpectAllEmpty(*m_cfg);
    }
}

// Needs the deploycfg.json that lies beside the test program, so the build has to put it there.
// Its placeholders must count as "not set": a value that is merely invalid would also read as
// empty, but would log a warning.
TEST_F(DeployCfgTest, ShippedFileHoldsOnlyPlaceholders)
{
    KestTest::LogRecorder log;
    ASSERT_TRUE(m_cfg->LoadFromFile(QCoreApplication::applicationDirPath() + QStringLiteral("/deploycfg.json")));
    EXPECT_TRUE(log.Messages().isEmpty()) << log.Messages().join('\n').toStdString();
    ExpectAllEmpty(*m_cfg);
    EXPECT_EQ(m_cfg->GetIndexTextCodec(), "GBK");
}

// One setting with one value: the getter to call, what it must return and whether a warning is
// due.
struct TextCase
{
    const char* key;
    // A pointer to the getter, so that one test body can read whichever setting the case names.
    std::string (CDeployCfg::*getter)() const;
    const char* json; // the member's value as JSON text
    const char* expected;
    bool warns;
};

// Shows a failing case as key and JSON value instead of raw bytes.
void PrintTo(const TextCase& c, std::ostream* os)
{
    *os << c.key << " = " << c.json;
}

// A class of its own, so that these cases get the fixture's instance and cleanup while the TEST_F
// tests on DeployCfgTest stay without a parameter.
class DeployCfgTextTest : public DeployCfgTest, public ::testing::WithParamInterface<TextCase>
{
};

TEST_P(DeployCfgTextTest, KeepsValidTextsAndNamesInvalidOnesWithoutTheirValue)
{
    const TextCase& c = GetParam();
    KestTest::LogRecorder log;
    // The value is pasted in as raw JSON, which lets a case use numbers, null or objects:
    // "analyticsToken" with "true" gives {"analyticsToken": true}. The load has to succeed even
    // for an invalid value.
    ASSERT_TRUE(m_cfg->LoadFromData(QByteArray("{\"") + c.key + "\": " + c.json + "}"));

    EXPECT_EQ((m_cfg->*c.getter)(), c.expected);
    // The warning names the key only, never the value, since some of these settings are secrets.
    const QStringList expectedLog = c.warns
        ? QStringList(QStringLiteral("deploycfg.json: value of \"%1\" is not valid").arg(QLatin1String(c.key)))
        : QStringList();
    EXPECT_EQ(log.Messages(), expectedLog);
}

// The password prefix needs exactly 15 characters: "Abc-123_xyz.!Q0" passes, one fewer or one more
// does not. The AES key passes with 16 and fails with 10. A hotline may hold digits, spaces,
// brackets, plus and hyphen, but "--" has no digit and markup is refused. Numbers, booleans and
// objects are not turned into text, so 4008888 is invalid. An empty text or null means "not set"
// and gives no warning.
INSTANTIATE_TEST_SUITE_P(
    Values, DeployCfgTextTest,
    ::testing::Values(
        TextCase{"passwordPrefix", &CDeployCfg::GetPasswordPrefix, R"("Abc-123_xyz.!Q0")", "Abc-123_xyz.!Q0", false},
        TextCase{"passwordPrefix", &CDeployCfg::GetPasswordPrefix, R"("Abc-123_xyz.!Q")", "", true},
        TextCase{"passwordPrefix", &CDeployCfg::GetPasswordPrefix, R"("Abc-123_xyz.!Q01")", "", true},
        TextCase{"passwordPrefix", &CDeployCfg::GetPasswordPrefix, R"("Abc-123_xyz.!港")", "", true},
        TextCase{"passwordPrefix", &CDeployCfg::GetPasswordPrefix, "123456789012345", "", true},
        TextCase{"passwordPrefix", &CDeployCfg::GetPasswordPrefix, R"("")", "", false},
        TextCase{"passwordPrefix", &CDeployCfg::GetPasswordPrefix, "null", "", false},
        TextCase{"aesDefaultKey", &CDeployCfg::GetAesDefaultKey, R"("qwertyuiopasdfgh")", "qwertyuiopasdfgh", false},
        TextCase{"aesDefaultKey", &CDeployCfg::GetAesDefaultKey, R"("qwertyuiop")", "", true},
        TextCase{"analyticsToken", &CDeployCfg::GetAnalyticsToken, "true", "", true},
        TextCase{"analyticsDistinctId", &CDeployCfg::GetAnalyticsDistinctId, "100200300", "", true},
        TextCase{"publicIpUrl", &CDeployCfg::GetPublicIpUrl, R"({"url": "https://x"})", "", true},
        TextCase{"serviceHotline", &CDeployCfg::GetServiceHotline, R"("(852) 2345 6789")", "(852) 2345 6789", false},
        TextCase{"serviceHotline", &CDeployCfg::GetServiceHotline, R"("<a href=x>123</a>")", "", true},
        TextCase{"serviceHotline", &CDeployCfg::GetServiceHotline, R"("--")", "", true},
        TextCase{"serviceHotline", &CDeployCfg::GetServiceHotline, "4008888", "", true},
        TextCase{"historyV2Host", &CDeployCfg::GetHistoryV2Host, R"("http://h.example.com:81")", "http://h.example.com:81", false}),
    [](const ::testing::TestParamInfo<TextCase>& info) {
        // The index keeps the names unique, as a key can occur several times: the seven prefix
        // cases are passwordPrefix_0 to passwordPrefix_6.
        return std::string(info.param.key) + "_" + std::to_string(info.index);
    });

TEST_F(DeployCfgTest, InvalidValuesAreNeverWrittenToTheLog)
{
    KestTest::LogRecorder log;
    // All three are invalid: the prefix has 14 characters, the AES key 9, and the xor key is a
    // text instead of a number.
    m_cfg->LoadFromData(R"({"passwordPrefix": "SECRETsecret12", "aesDefaultKey": "SECRETkey", "xorKey": "SECRET"})");
    // Stops here if a warning is missing, since the loop below would have nothing to check in an
    // empty log.
    ASSERT_EQ(log.Messages().size(), 3);
    for (const QString& message : log.Messages())
        EXPECT_FALSE(message.contains(QLatin1String("SECRET"), Qt::CaseInsensitive)) << message.toStdString();
}

// Whole numbers from 0 to 255 pass. 256 and -1 are refused and not wrapped round to 0 and 255, and
// the text "90" is not converted.
TEST_F(DeployCfgTest, XorKeyIsOneByte)
{
    struct Case
    {
        const char* json;
        std::optional<quint8> expected;
        bool warns;
    };
    const Case cases[] = {
        {"0", 0, false},     {"90", 90, false},    {"255", 255, false}, {"256", std::nullopt, true},
        {"-1", std::nullopt, true}, {"1.5", std::nullopt, true}, {R"("90")", std::nullopt, true},
        {"null", std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        KestTest::LogRecorder log;
        ASSERT_TRUE(m_cfg->LoadFromData(QByteArray("{\"xorKey\": ") + c.json + "}"));
        EXPECT_EQ(m_cfg->GetXorKey(), c.expected);
        EXPECT_EQ(log.Messages().size(), c.warns ? 1 : 0);
    }
}

// The setting itself stays unset for null or an invalid value, but the HTTP clients always have a
// timeout: 2500 is used as given, everything else here means 15000. The null case follows the
// valid one, so it also shows that a load takes back the timeout of the load before.
TEST_F(DeployCfgTest, HttpTimeoutIsAppliedToTheHttpClients)
{
    struct Case
    {
        const char* json;
        std::optional<int> expected;
        // The timeout in milliseconds that the HTTP clients use after the load, whether it came
        // from the file or is the default.
        int applied;
        bool warns;
    };
    const Case cases[] = {
        {"2500", 2500, 2500, false},    {"null", std::nullopt, 15000, false},
        {"0", std::nullopt, 15000, true}, {"-5", std::nullopt, 15000, true},
        {"1.5", std::nullopt, 15000, true}, {R"("2500")", std::nullopt, 15000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        KestTest::LogRecorder log;
        ASSERT_TRUE(m_cfg->LoadFromData(QByteArray("{\"httpTimeoutMs\": ") + c.json + "}"));
        EXPECT_EQ(m_cfg->GetHttpTimeoutMs(), c.expected);
        EXPECT_EQ(CQtHttpClient::TransferTimeout(), c.applied);
        EXPECT_EQ(log.Messages().size(), c.warns ? 1 : 0);
    }
    m_cfg->Reset();
    EXPECT_EQ(CQtHttpClient::TransferTimeout(), 15000);
}

// Both settings follow the same rules, so each value is tried on each key. There is an upper limit
// as well: 3600001, one millisecond more than an hour, is refused.
TEST_F(DeployCfgTest, KillAndStallTimeOutsArePositiveWholeNumbersOfMilliseconds)
{
    struct Case
    {
        const char* json;
        std::optional<int> expected;
        bool warns;
    };
    const Case cases[] = {
        {"250", 250, false},         {"5000", 5000, false},          {"null", std::nullopt, false},
        {"0", std::nullopt, true},   {"-1", std::nullopt, true},     {"2.5", std::nullopt, true},
        {R"("250")", std::nullopt, true}, {"3600001", std::nullopt, true},
    };
    struct Key
    {
        const char* name;
        std::optional<int> (CDeployCfg::*get)() const;
    };
    const Key keys[] = {
        {"killTimeoutMs", &CDeployCfg::GetKillTimeoutMs},
        {"downloadStallMs", &CDeployCfg::GetDownloadStallMs},
    };
    for (const Key& key : keys) {
        for (const Case& c : cases) {
            // Names key and value, because the nested loops would otherwise not show which pair
            // failed.
            SCOPED_TRACE(std::string(key.name) + ": " + c.json);
            KestTest::LogRecorder log;
            ASSERT_TRUE(m_cfg->LoadFromData(QByteArray("{\"") + key.name + "\": " + c.json + "}"));
            EXPECT_EQ((m_cfg->*key.get)(), c.expected);
            EXPECT_EQ(log.Messages().size(), c.warns ? 1 : 0);
        }
    }
}

// This setting is never empty: a codec name Qt does not know, a number, an empty text, null or a
// missing member all give "GBK". Only the first two of these are errors and log a warning.
TEST_F(DeployCfgTest, IndexTextCodecIsOneQtKnowsAndGbkOtherwise)
{
    struct Case
    {
        const char* json; // the whole file
        const char* expected;
        bool warns;
    };
    const Case cases[] = {
        {R"({"indexTextCodec": "GBK"})", "GBK", false},
        {R"({"indexTextCodec": "Big5"})", "Big5", false},
        {R"({"indexTextCodec": "UTF-8"})", "UTF-8", false},
        {R"({"indexTextCodec": "no-such-codec"})", "GBK", true},
        {R"({"indexTextCodec": 936})", "GBK", true},
        {R"({"indexTextCodec": ""})", "GBK", false},
        {R"({"indexTextCodec": null})", "GBK", false},
        {"{}", "GBK", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        KestTest::LogRecorder log;
        ASSERT_TRUE(m_cfg->LoadFromData(c.json));
        EXPECT_EQ(m_cfg->GetIndexTextCodec(), c.expected);
        EXPECT_EQ(log.Messages().size(), c.warns ? 1 : 0);
    }
    m_cfg->Reset();
    EXPECT_EQ(m_cfg->GetIndexTextCodec(), "GBK");
}

// The texts come back exactly as the file has them, without being decoded. Invalid entries are
// dropped one by one and share a single warning: of "MTM4MDAwMDAwMDA=", 3, "" and null only the
// first stays, with one message for the other three. A lone text is not taken as a list of one,
// while an empty list is valid.
TEST_F(DeployCfgTest, SpecialAccountsKeepTheirTexts)
{
    struct Case
    {
        const char* json;
        Strings expected;
        bool warns;
    };
    const Case cases[] = {
        {R"(["MTM4MDAwMDAwMDA=", "ODUyOTg3NjU0MzI="])", {"MTM4MDAwMDAwMDA=", "ODUyOTg3NjU0MzI="}, false},
        {R"(["MTM4MDAwMDAwMDA=", 3, "", null])", {"MTM4MDAwMDAwMDA="}, true},
        {R"("MTM4MDAwMDAwMDA=")", {}, true},
        {"[]", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        KestTest::LogRecorder log;
        ASSERT_TRUE(m_cfg->LoadFromData(QByteArray("{\"specialAccounts\": ") + c.json + "}"));
        EXPECT_EQ(m_cfg->GetSpecialAccounts(), c.expected);
        EXPECT_EQ(log.Messages().size(), c.warns ? 1 : 0);
    }
}

} // namespace
