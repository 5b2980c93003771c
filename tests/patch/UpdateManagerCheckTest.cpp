/*
 * Runs CheckUpdate against a local HTTP server and compares what the manager then reports with
 * what the server sent. Successful answers are checked twice, once straight after the request and
 * once after a Reset and a read of the kept update.json. Failing checks start from an earlier good
 * answer and must leave it untouched, both in memory and on disk. The server, the configured
 * address and the update folder are set up by the fixture before each test, and the two tables
 * supply the cases.
 */
#include "HttpTestServer.h"
#include "UpdateManagerFixture.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <sys/stat.h>

using KestTest::HttpReply;
using KestTest::HttpTestServer;
using KestTest::ReadFile;

namespace {

// The manager adds "6.0.1.066.3" to the configured address, which ends in "/check/". The routes of
// the failure cases therefore end in the same text under other folders.
const QByteArray kCheckPath = "/check/6.0.1.066.3";

// Every field of the update information by name, for tables and failure messages.
std::map<std::string, QString> Fields(const TUpdateInfo& info)
{
    // Flattening the nested structure into one map lets a single comparison cover both patches and
    // print the differing names.
    std::map<std::string, QString> fields = {
        {"Type", info.Type}, {"UpdateType", info.UpdateType}, {"Version", info.Version},
        {"desc", info.desc}, {"Detailsurl", info.Detailsurl},
    };
    // The patches are taken by pointer, so nothing is copied. The prefix keeps their equal field
    // names apart, as in "complete.url" and "partial.url".
    for (const auto& [prefix, patch] : {std::pair{"complete.", &info.completePatch}, std::pair{"partial.", &info.partialPatch}}) {
        fields[std::string(prefix) + "type"] = patch->type;
        fields[std::string(prefix) + "url"] = patch->url;
        fields[std::string(prefix) + "hashfunc"] = patch->hashfunc;
        fields[std::string(prefix) + "hashvalue"] = patch->hashvalue;
        fields[std::string(prefix) + "size"] = patch->size;
    }
    return fields;
}

// All fields " " (nothing given) except the listed ones.
std::map<std::string, QString> Given(std::initializer_list<std::pair<const char*, const char*>> given)
{
    // Starting from a default TUpdateInfo makes the expectation cover the fields a case does not
    // mention, so a value that turns up in the wrong field is noticed.
    std::map<std::string, QString> fields = Fields(TUpdateInfo());
    for (const auto& [name, value] : given) {
        // A misspelt name would otherwise add a new key, and the comparison would fail far from
        // the cause.
        EXPECT_TRUE(fields.count(name)) << name;
        fields[name] = QString::fromUtf8(value);
    }
    return fields;
}

struct AnswerCase
{
    const char* name;
    QByteArray body;
    CUpdateManager::update_type mode;
    // Holds the complete set of fields, normally built with Given, because the test compares whole
    // maps.
    std::map<std::string, QString> fields;
};

// GoogleTest finds this overload by argument-dependent lookup. Without it a failing case would be
// printed as the raw bytes of the struct.
void PrintTo(const AnswerCase& c, std::ostream* os)
{
    *os << c.name;
}

// Both texts go into the JSON as they are, without escaping, so they must not contain quotes or
// backslashes.
QByteArray WithVersion(const char* version, const char* type = "force")
{
    return QByteArray(R"({"UpdateType": ")") + type + R"(", "Version": ")" + version + "\"}";
}

// A valid answer padded with blanks to `size` bytes.
QByteArray Padded(qint64 size)
{
    // JSON allows blanks after the closing brace, so the answer stays valid at whatever length.
    // The unpadded body has 44 bytes, so a size of 1048576 adds 1048532 blanks. The size must not
    // be below 44.
    QByteArray body = WithVersion("7.0.0", "normal");
    body.append(QByteArray(int(size - body.size()), ' '));
    return body;
}

class UpdateCheckTest : public KestTest::UpdateManagerTest
{
protected:
    void SetUp() override
    {
        UpdateManagerTest::SetUp();
        // The server is a member and so already exists when SetUp runs, which is why its address
        // can be asked for here.
        SetUpdateAddress(m_server.url(QStringLiteral("/check/")));
    }

    // GoogleTest builds a new fixture object for each test, so routes and recorded requests do not
    // carry over from one test to the next.
    HttpTestServer m_server;
};

TEST_F(UpdateCheckTest, AsksForTheInstalledVersionAndChannelAndKeepsTheAnswer)
{
    const QByteArray body = WithVersion("6.1.0.001");
    m_server.route("GET", kCheckPath, HttpReply::json(body));
    Manager()->CheckUpdate();

    // This has to be an ASSERT: without a recorded request there is no last one to look at in the
    // next line.
    ASSERT_EQ(m_server.requestCount(), 1);
    EXPECT_EQ(m_server.lastRequest().path, kCheckPath);
    EXPECT_EQ(Manager()->GetUpdateType(), CUpdateManager::ForceUpdate);
    EXPECT_EQ(Manager()->GetUpdateExePath(), UpdateFolder());
    // The answer is kept byte for byte and not written anew from the parsed fields.
    EXPECT_EQ(ReadFile(UpdateFolder() + QStringLiteral("update.json")), body);
    // The word struct is required, because the function of the same name hides the type.
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(UpdateFolder()).constData(), &st), 0);
    // The mask drops the file type bits. What remains must be access for the owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

// UpdateCheckTest already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface. TestWithParam would bring a second Test base.
class UpdateAnswerTest : public UpdateCheckTest, public ::testing::WithParamInterface<AnswerCase>
{
};

// The answer gives the mode and fields, and the updater reading the kept file agrees.
TEST_P(UpdateAnswerTest, GivesModeAndFields)
{
    const AnswerCase& c = GetParam();
    m_server.route("GET", kCheckPath, HttpReply::json(c.body));
    // The spy must exist before the check, or a signal sent during CheckUpdate would be missed.
    QSignalSpy progress(Manager(), &CUpdateManager::SigUpdateProgress);
    Manager()->CheckUpdate();

    // An answer that arrives is not reported as a failure even when it is useless, such as the
    // HTML page of the NotJson case.
    EXPECT_EQ(progress.count(), 0);
    EXPECT_EQ(Manager()->GetUpdateType(), c.mode);
    EXPECT_EQ(Fields(UpdateManagerTestPeer::Info()), c.fields);
    EXPECT_EQ(Manager()->GetNewVersionStr(), c.fields.at("Version"));
    EXPECT_EQ(Manager()->GetNewVersionDesc(), c.fields.at("desc"));

    // Without the Reset, the values left by CheckUpdate could satisfy the second round of
    // comparisons, and nothing would be shown about reading the file.
    Manager()->Reset();
    Manager()->GetUpdateContext();
    EXPECT_EQ(Manager()->GetUpdateType(), c.mode) << "read back from update.json";
    EXPECT_EQ(Fields(UpdateManagerTestPeer::Info()), c.fields) << "read back from update.json";
}

const CUpdateManager::update_type kNone = CUpdateManager::NoUpdate;
const CUpdateManager::update_type kForce = CUpdateManager::ForceUpdate;

// The version rows repeat gate decisions end to end, and a refused version is still stored in its
// field. A size counts only as decimal text, so the number 1024 and the text "1e3" both leave " ".
// In NoPartialElement the last element replaces "u1" by "u4" while the size "1" stays, because
// that element gives none. AtTheSizeLimit sends exactly 1048576 bytes, and the Oversized failure
// case sends one more. The name function must give only letters, digits and underscores, so the
// case names keep to those.
INSTANTIATE_TEST_SUITE_P(
    UpdateJson, UpdateAnswerTest,
    ::testing::Values(
        AnswerCase{"Complete", R"({"Type": "pc", "UpdateType": "force", "Version": "6.1.0.001", "desc": "新版本",
                     "Detailsurl": "https://d.example.com/",
                     "patch": [{"type": "complete", "url": "https://h.example.com/c.mar", "hashfunc": "sha256",
                                "hashvalue": "ab12", "size": "1024"},
                               {"type": "partial", "url": "https://h.example.com/p.mar", "hashfunc": "SHA512",
                                "hashvalue": "cd34", "size": "10"}]})",
                   kForce,
                   Given({{"Type", "pc"}, {"UpdateType", "force"}, {"Version", "6.1.0.001"}, {"desc", "新版本"},
                          {"Detailsurl", "https://d.example.com/"}, {"complete.type", "complete"},
                          {"complete.url", "https://h.example.com/c.mar"}, {"complete.hashfunc", "sha256"},
                          {"complete.hashvalue", "ab12"}, {"complete.size", "1024"}, {"partial.type", "partial"},
                          {"partial.url", "https://h.example.com/p.mar"}, {"partial.hashfunc", "SHA512"},
                          {"partial.hashvalue", "cd34"}, {"partial.size", "10"}})},
        AnswerCase{"Normal", WithVersion("1.0.1.0", "normal"), CUpdateManager::NormalUpdate,
                   Given({{"UpdateType", "normal"}, {"Version", "1.0.1.0"}})},
        AnswerCase{"Auto", WithVersion("1.0.0", "auto"), CUpdateManager::AutoUpdate,
                   Given({{"UpdateType", "auto"}, {"Version", "1.0.0"}})},
        AnswerCase{"NoUpdateType", R"({"Version": "9.0.0"})", kNone, Given({{"Version", "9.0.0"}})},
        AnswerCase{"UpdateTypeInOtherCase", WithVersion("9.0.0", "Force"), kNone,
                   Given({{"UpdateType", "Force"}, {"Version", "9.0.0"}})},
        AnswerCase{"Version1_0_0_8", WithVersion("1.0.0.8"), kNone, Given({{"UpdateType", "force"}, {"Version", "1.0.0.8"}})},
        AnswerCase{"Version1_0_0_7", WithVersion("1.0.0.7"), kForce, Given({{"UpdateType", "force"}, {"Version", "1.0.0.7"}})},
        AnswerCase{"TwoPieces", WithVersion("2.1"), kNone, Given({{"UpdateType", "force"}, {"Version", "2.1"}})},
        AnswerCase{"BelowOne", WithVersion("0.9.9.9"), kNone, Given({{"UpdateType", "force"}, {"Version", "0.9.9.9"}})},
        AnswerCase{"NegativeSecondPiece", WithVersion("1.-1.5"), kNone, Given({{"UpdateType", "force"}, {"Version", "1.-1.5"}})},
        AnswerCase{"PlusSign", WithVersion("+2.0.0"), kForce, Given({{"UpdateType", "force"}, {"Version", "+2.0.0"}})},
        AnswerCase{"NegativeEight", WithVersion("1.0.0.-8"), kForce, Given({{"UpdateType", "force"}, {"Version", "1.0.0.-8"}})},
        AnswerCase{"SizeNotDecimalText",
                   R"({"patch": [{"type": "complete", "url": "u1", "size": 1024},
                                 {"type": "partial", "url": "u2", "size": "1e3"}]})",
                   kNone,
                   Given({{"complete.type", "complete"}, {"complete.url", "u1"}, {"partial.type", "partial"}, {"partial.url", "u2"}})},
        AnswerCase{"PatchTypesInMixedCase",
                   R"({"patch": [{"type": "Partial", "size": "7"}, {"type": "COMPLETE", "size": "8"}]})", kNone,
                   Given({{"partial.type", "Partial"}, {"partial.size", "7"}, {"complete.type", "COMPLETE"}, {"complete.size", "8"}})},
        AnswerCase{"NoPartialElement",
                   R"({"patch": [{"type": "complete", "url": "u1", "size": "1"}, {"type": "delta", "url": "u2"},
                                 {"url": "u3"}, "partial", [{"type": "partial"}], {"type": "complete", "url": "u4"}]})",
                   kNone,
                   // a later element of the same type overwrites field by field
                   Given({{"complete.type", "complete"}, {"complete.url", "u4"}, {"complete.size", "1"}})},
        AnswerCase{"NotAnObject", R"([{"UpdateType": "force", "Version": "9.0.0"}])", kNone, Given({})},
        AnswerCase{"WrongValueKinds",
                   R"({"Type": true, "UpdateType": 2, "Version": 6.1, "desc": null, "Detailsurl": {},
                       "patch": {"type": "complete", "url": "u"}})",
                   kNone, Given({})},
        AnswerCase{"NotJson", "<html>busy</html>", kNone, Given({})},
        AnswerCase{"NothingGiven", "{}", kNone, Given({})},
        AnswerCase{"EmptyTexts", R"({"UpdateType": "", "Version": "", "desc": ""})", kNone,
                   Given({{"UpdateType", ""}, {"Version", ""}, {"desc", ""}})},
        AnswerCase{"AtTheSizeLimit", Padded(1024 * 1024), CUpdateManager::NormalUpdate,
                   Given({{"UpdateType", "normal"}, {"Version", "7.0.0"}})}),
    [](const ::testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

TEST_F(UpdateCheckTest, FieldsAnAnswerLacksKeepTheirEarlierValues)
{
    m_server.route("GET", kCheckPath,
                   HttpReply::json(R"({"UpdateType": "force", "Version": "6.1.0", "desc": "first",
                                       "patch": [{"type": "partial", "url": "p1"}]})"));
    Manager()->CheckUpdate();
    // Setting the same path again replaces the first answer. This one has neither a version nor an
    // update type, so both must survive from the first check.
    m_server.route("GET", kCheckPath, HttpReply::json(R"({"desc": "second", "patch": [{"type": "complete", "url": "c2"}]})"));
    Manager()->CheckUpdate();

    // The mode is still ForceUpdate, since the kept "force" and "6.1.0" count as if the second
    // answer had repeated them.
    EXPECT_EQ(Manager()->GetUpdateType(), CUpdateManager::ForceUpdate);
    EXPECT_EQ(Fields(UpdateManagerTestPeer::Info()),
              Given({{"UpdateType", "force"}, {"Version", "6.1.0"}, {"desc", "second"}, {"partial.type", "partial"},
                     {"partial.url", "p1"}, {"complete.type", "complete"}, {"complete.url", "c2"}}));
}

// ---- failures ------------------------------------------------------------------------

struct FailureCase
{
    const char* name;
    // Sets the server up and gives the update address to configure.
    std::function<QString(HttpTestServer&)> arrange;
    // Set well above the 4000 ms the test allows, except in Stalled, so that the other cases
    // cannot pass merely by running into the timeout.
    int timeoutMs;
    int requests;  // that reach the server; -1 when a client may retry
};

void PrintTo(const FailureCase& c, std::ostream* os)
{
    *os << c.name;
}

class UpdateCheckFailureTest : public UpdateCheckTest, public ::testing::WithParamInterface<FailureCase>
{
};

// A failed check reports -1 once and loses nothing of the earlier answer.
TEST_P(UpdateCheckFailureTest, ReportsOnceAndKeepsTheEarlierAnswer)
{
    const FailureCase& c = GetParam();
    // This first check supplies the state that the failing one could damage. The ASSERT below
    // stops the case if that state was never reached.
    const QByteArray earlier = WithVersion("6.1.0");
    m_server.route("GET", kCheckPath, HttpReply::json(earlier));
    Manager()->CheckUpdate();
    ASSERT_EQ(Manager()->GetUpdateType(), CUpdateManager::ForceUpdate);

    SetUpdateAddress(c.arrange(m_server));
    SetCheckTimeoutMs(c.timeoutMs);
    // Without this the first check would be counted too, and a case expecting 1 request would see
    // 2.
    m_server.clearRequests();
    QSignalSpy progress(Manager(), &CUpdateManager::SigUpdateProgress);
    QElapsedTimer elapsed;
    elapsed.start();
    Manager()->CheckUpdate();

    ASSERT_EQ(progress.count(), 1);
    // The signal carries a text first and the progress value second.
    EXPECT_EQ(progress.at(0).at(1).toInt(), -1);
    // Trimming matters because a text made only of blanks would not count as empty, yet would tell
    // the user nothing.
    EXPECT_FALSE(progress.at(0).at(0).toString().trimmed().isEmpty());
    EXPECT_EQ(Manager()->GetUpdateType(), CUpdateManager::ForceUpdate);
    EXPECT_EQ(Manager()->GetNewVersionStr(), QStringLiteral("6.1.0"));
    EXPECT_EQ(ReadFile(UpdateFolder() + QStringLiteral("update.json")), earlier);
    // Lies between the 300 ms timeout of the Stalled case and the 8000 ms its server waits, so
    // sitting out the delay fails the test.
    EXPECT_LT(elapsed.elapsed(), 4000);
    if (c.requests >= 0) {
        EXPECT_EQ(m_server.requestCount(), c.requests);
    }
}

// Differs from the earlier answer in both mode and version, so if a failing check took it up,
// NormalUpdate or 7.0.0 would show in place of ForceUpdate and 6.1.0.
const QByteArray kOtherAnswer = R"({"UpdateType": "normal", "Version": "7.0.0"})";

// The request count shows how far a check got. With 0 the address was turned down before the
// server was contacted, and with 1 the reply was received or awaited and then rejected. Plain http
// works for the test server itself, but not for the other host in PlainHttpToAnotherHost.
INSTANTIATE_TEST_SUITE_P(
    Check, UpdateCheckFailureTest,
    ::testing::Values(
        FailureCase{"ConnectionDropped",
                    [](HttpTestServer& server) {
                        // An HTTP client may send a request again after a lost connection, so this
                        // case leaves the number of requests open.
                        server.route("GET", "/drop/6.0.1.066.3", HttpReply::dropped());
                        return server.url(QStringLiteral("/drop/"));
                    },
                    15000, -1},
        FailureCase{"ServerError",
                    [](HttpTestServer& server) {
                        // The body is a valid answer, so only the status 500 can make the check
                        // fail.
                        server.route("GET", "/error/6.0.1.066.3", HttpReply::json(kOtherAnswer, 500));
                        return server.url(QStringLiteral("/error/"));
                    },
                    15000, 1},
        FailureCase{"Stalled",
                    [](HttpTestServer& server) {
                        HttpReply late = HttpReply::json(kOtherAnswer);
                        // Longer than both the 300 ms timeout of this case and the 4000 ms limit
                        // in the test.
                        late.delayMs = 8000;
                        server.route("GET", "/slow/6.0.1.066.3", late);
                        return server.url(QStringLiteral("/slow/"));
                    },
                    300, 1},
        FailureCase{"Oversized",
                    [](HttpTestServer& server) {
                        // 1048577 bytes, one above the size that AtTheSizeLimit accepts. The
                        // content is valid, so the length alone decides.
                        server.route("GET", "/big/6.0.1.066.3", HttpReply::json(Padded(1024 * 1024 + 1)));
                        return server.url(QStringLiteral("/big/"));
                    },
                    15000, 1},
        FailureCase{"OversizedOnceUnpacked",
                    [](HttpTestServer& server) {
                        // A small deflated body: its length tells nothing of the size unpacked.
                        HttpReply reply = HttpReply::json(qCompress(Padded(1024 * 1024 + 1), 9).mid(4));
                        // The header makes the client unpack the body. Behind the four length
                        // bytes that qCompress puts in front, and that mid(4) removes, lies a zlib
                        // stream, which is what HTTP calls deflate.
                        reply.headers.append(qMakePair(QByteArray("Content-Encoding"), QByteArray("deflate")));
                        server.route("GET", "/packed/6.0.1.066.3", reply);
                        return server.url(QStringLiteral("/packed/"));
                    },
                    15000, 1},
        FailureCase{"PlainHttpToAnotherHost",
                    [](HttpTestServer&) { return QStringLiteral("http://192.0.2.1/check/"); }, 15000, 0},
        FailureCase{"OtherScheme",
                    [](HttpTestServer& server) {
                        // Uses the port of the running server, so the address does not fail merely
                        // because nothing listens there.
                        return QStringLiteral("ftp://127.0.0.1:%1/check/").arg(server.port());
                    },
                    15000, 0},
        FailureCase{"RedirectToHttp",
                    [](HttpTestServer& server) {
                        HttpReply moved;
                        moved.status = 302;
                        // The target holds a valid answer on the same server. Following the
                        // redirect would raise the request count to 2 and bring in version 7.0.0.
                        moved.headers.append(qMakePair(QByteArray("Location"), server.url(QStringLiteral("/target/6.0.1.066.3")).toUtf8()));
                        server.route("GET", "/moved/6.0.1.066.3", moved);
                        server.route("GET", "/target/6.0.1.066.3", HttpReply::json(kOtherAnswer));  // never asked
                        return server.url(QStringLiteral("/moved/"));
                    },
                    15000, 1}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

} // namespace
