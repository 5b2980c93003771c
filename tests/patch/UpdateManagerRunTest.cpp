#include "UpdateRunFixture.h"

#include "CUpdateManager.h"
#include "UpdateRunState.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <ostream>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using KestTest::HttpReply;
using KestTest::HttpRequestRecord;
using KestTest::Lines;
using KestTest::Offer;
using KestTest::PlantTree;
using KestTest::Reports;
using KestTest::UpdateRunTest;

namespace {

const std::string kDone = "100 更新完成...";
const std::string kFallback = "0 增量更新失败，正在启动全量更新...";
const std::string kFailed = "-1 更新失败...";
const std::string kCancelled = "100 取消更新...";

// A body that arrives in pieces, so that the download reports progress. Many small pieces:
// on a busy machine neighbouring pieces may reach the reply together.
HttpReply Streamed(const QByteArray& body)
{
    HttpReply reply;
    reply.body = body;
    reply.chunkSize = std::max(64, int(body.size() / 16));
    reply.chunkPauseMs = 15;
    return reply;
}

struct RunCase
{
    const char* name;
    std::function<void(UpdateRunTest&)> arrange;  // archives served and update.json
    std::vector<std::string> reports;             // the reports other than plain progress
    bool installed;                               // the new tree, else the old one
    std::vector<QByteArray> requests;             // paths asked for, in order
    bool downloadProgress = true;                 // the download reports progress
};

void PrintTo(const RunCase& c, std::ostream* os)
{
    *os << c.name;
}

class UpdateRunTableTest : public UpdateRunTest, public ::testing::WithParamInterface<RunCase>
{
};

// Every run ends in the old or the new tree with the reports the user sees, the client
// ended first and no working folder left behind.
TEST_P(UpdateRunTableTest, EndsInTheOldOrTheNewTree)
{
    const RunCase& c = GetParam();
    c.arrange(*this);
    const pid_t client = StartClient();
    ASSERT_GT(client, 0);

    const Reports reports = RunUpdate(client);

    const Reports key = KestTest::KeyReports(reports);
    ASSERT_EQ(key.size(), c.reports.size()) << ::testing::PrintToString(reports);
    for (size_t i = 0; i < key.size(); ++i)
        EXPECT_TRUE(KestTest::ReportMatches(key[i], c.reports[i])) << key[i] << " is not " << c.reports[i];
    KestTest::ExpectBarRises(reports);
    const bool progress = std::any_of(reports.begin(), reports.end(),
                                      [](const std::string& r) { return r.back() == ' '; });
    if (c.installed || c.downloadProgress == false) {
        EXPECT_EQ(progress, c.downloadProgress) << ::testing::PrintToString(reports);
    }

    EXPECT_EQ(InstallTree(), c.installed ? NewTree() : OldTree());
    EXPECT_EQ(CUpdateManager::GetInstance()->IsUpdateSuccess(), c.installed);
    EXPECT_FALSE(fs::exists(fs::symlink_status(Working())));
    EXPECT_EQ(ClientEndSignal(client), SIGTERM);
    std::vector<QByteArray> paths;
    for (const HttpRequestRecord& request : server.requests())
        paths.push_back(request.path);
    EXPECT_EQ(paths, c.requests);
}

const RunCase kRuns[] = {
    {"CompleteOnly",
     [](UpdateRunTest& t) {
         t.WriteUpdateJson({t.OfferOf("complete", t.Serve("c.mar", Streamed(t.Complete())), t.Complete())});
     },
     {kDone}, true, {"/a/c.mar"}},
    {"PartialApplied",
     [](UpdateRunTest& t) {
         t.WriteUpdateJson({t.OfferOf("complete", t.Serve("c.mar", Streamed(t.Complete())), t.Complete()),
                            t.OfferOf("Partial", t.Serve("p.mar", Streamed(t.Partial())), t.Partial())});
     },
     {kDone}, true, {"/a/p.mar"}},
    {"PartialFailsToApply",
     [](UpdateRunTest& t) {
         t.WriteUpdateJson(
             {t.OfferOf("complete", t.Serve("c.mar", Streamed(t.Complete())), t.Complete()),
              t.OfferOf("partial", t.Serve("p.mar", Streamed(t.BrokenPartial())), t.BrokenPartial())});
     },
     {"0 更新失败...", kFallback, kDone}, true, {"/a/p.mar", "/a/c.mar"}},
    {"PartialDownloadError",
     [](UpdateRunTest& t) {
         t.WriteUpdateJson({t.OfferOf("complete", t.Serve("c.mar", Streamed(t.Complete())), t.Complete()),
                            t.OfferOf("partial", t.server.url(QStringLiteral("/a/missing.mar")), t.Partial())});
     },
     {"-1 *"}, false, {"/a/missing.mar"}},
    {"PartialDigestMismatch",
     [](UpdateRunTest& t) {
         Offer partial = t.OfferOf("partial", t.Serve("p.mar", Streamed(t.Partial())), t.Partial());
         partial.hashvalue = QByteArray(64, 'a');
         t.WriteUpdateJson({t.OfferOf("complete", t.Serve("c.mar", Streamed(t.Complete())), t.Complete()), partial});
     },
     {kFallback, kDone}, true, {"/a/p.mar", "/a/c.mar"}},
    {"CompleteSizeMismatch",
     [](UpdateRunTest& t) {
         Offer complete = t.OfferOf("complete", t.Serve("c.mar", Streamed(t.Complete())), t.Complete());
         complete.size = QByteArray::number(t.Complete().size() + 1);
         t.WriteUpdateJson({complete});
     },
     {kFailed}, false, {"/a/c.mar"}},
    {"CompleteBytesChanged",
     [](UpdateRunTest& t) {
         QByteArray changed = t.Complete();
         changed[changed.size() / 2] = char(changed[changed.size() / 2] ^ 0x20);
         t.WriteUpdateJson({t.OfferOf("complete", t.Serve("c.mar", Streamed(changed)), t.Complete())});
     },
     {kFailed}, false, {"/a/c.mar"}},
    {"MissingDigest",
     [](UpdateRunTest& t) {
         Offer complete = t.OfferOf("complete", t.Serve("c.mar", Streamed(t.Complete())), t.Complete());
         complete.hashvalue = QByteArray();
         t.WriteUpdateJson({complete});
     },
     {kFailed}, false, {}},
    {"Md5Named",
     [](UpdateRunTest& t) {
         Offer complete = t.OfferOf("complete", t.Serve("c.mar", Streamed(t.Complete())), t.Complete());
         complete.hashfunc = "md5";
         complete.hashvalue = QCryptographicHash::hash(t.Complete(), QCryptographicHash::Md5).toHex();
         t.WriteUpdateJson({complete});
     },
     {kFailed}, false, {}},
    {"MoreSentThanPromised",
     [](UpdateRunTest& t) {
         Offer complete = t.OfferOf("complete", t.Serve("c.mar", Streamed(t.Complete() + "trailing")), t.Complete());
         t.WriteUpdateJson({complete});
     },
     {kFailed}, false, {"/a/c.mar"}},
    {"BodyCutOff",
     [](UpdateRunTest& t) {
         HttpReply cut = Streamed(t.Complete());
         cut.cutAfter = t.Complete().size() / 2;
         t.WriteUpdateJson({t.OfferOf("complete", t.Serve("c.mar", cut), t.Complete())});
     },
     {"-1 *"}, false, {"/a/c.mar"}},
    {"NoContentLength",
     [](UpdateRunTest& t) {
         HttpReply open = Streamed(t.Complete());
         open.closeDelimited = true;
         t.WriteUpdateJson({t.OfferOf("complete", t.Serve("c.mar", open), t.Complete())});
     },
     {kDone}, true, {"/a/c.mar"}, false},
    {"Stall",
     [](UpdateRunTest& t) {
         t.SetSettings(300, 300);
         HttpReply stalled = Streamed(t.Complete());
         stalled.chunkPauseMs = 60000;
         t.WriteUpdateJson({t.OfferOf("complete", t.Serve("c.mar", stalled), t.Complete())});
     },
     {"-1 the archive download stalled: no data for 300 ms"}, false, {"/a/c.mar"}},
    {"RedirectToHttp",
     [](UpdateRunTest& t) {
         const QString target = t.Serve("c.mar", Streamed(t.Complete()));
         const QString moved = t.Serve("moved.mar", HttpReply::redirect(target.toUtf8()));
         t.WriteUpdateJson({t.OfferOf("complete", moved, t.Complete())});
     },
     {"-1 archive download refused a redirect to http://127.0.0.1:*"}, false, {"/a/moved.mar"}},
    {"PlainHttpToAnotherHost",
     [](UpdateRunTest& t) {
         t.WriteUpdateJson({t.OfferOf("complete", QStringLiteral("http://192.0.2.1/c.mar"), t.Complete())});
     },
     {"-1 archive address refused, https is required: http://192.0.2.1/c.mar"}, false, {}},
    {"ArchiveFileCannotBeMade",
     [](UpdateRunTest& t) {
         t.WriteUpdateJson({t.OfferOf("complete", t.Serve("c.mar", Streamed(t.Complete())), t.Complete())});
         fs::create_directories(t.UpdateFolder() / "complete.mar/inside");
     },
     {"-1 fail to create mar file"}, false, {}},
    {"StopDuringDownload",
     [](UpdateRunTest& t) {
         HttpReply slow = Streamed(t.Complete());
         slow.chunkPauseMs = 200;
         t.WriteUpdateJson({t.OfferOf("complete", t.Serve("c.mar", slow), t.Complete())});
         t.onReport = [](const QString& text, int) {
             if (text.isEmpty())
                 CUpdateManager::GetInstance()->StopUpdateThread();
         };
     },
     {kCancelled}, false, {"/a/c.mar"}},
    {"StopWhileApplying",
     [](UpdateRunTest& t) {
         t.WriteUpdateJson({t.OfferOf("complete", t.Serve("c.mar", Streamed(t.Complete())), t.Complete())});
         t.onReport = [](const QString& text, int) {
             if (text == QStringLiteral("正在执行更新..."))
                 CUpdateManager::GetInstance()->StopUpdateThread();
         };
     },
     // The action queue reports the cancel in Execute and again after Finish; the run adds none.
     {kCancelled, kCancelled}, false, {"/a/c.mar"}},
};

INSTANTIATE_TEST_SUITE_P(Run, UpdateRunTableTest, ::testing::ValuesIn(kRuns),
                         [](const ::testing::TestParamInfo<RunCase>& info) { return std::string(info.param.name); });

// A client that ignores SIGTERM is killed once the time-out has passed, and the
// download starts only after it is gone.
TEST_F(UpdateRunTest, AHangingClientIsKilledBeforeAnythingChanges)
{
    const pid_t client = StartClient(true);
    ASSERT_GT(client, 0);
    bool goneAtRequest = false;
    Lines treeAtRequest;
    server.route("GET", "/a/c.mar", [&](const HttpRequestRecord&) {
        goneAtRequest = ClientEndSignal(client) != 0;
        treeAtRequest = InstallTree();
        return Streamed(Complete());
    });
    WriteUpdateJson({OfferOf("complete", server.url(QStringLiteral("/a/c.mar")), Complete())});

    const Reports reports = RunUpdate(client);

    EXPECT_EQ(KestTest::KeyReports(reports), Reports{kDone});
    EXPECT_EQ(ClientEndSignal(client), SIGKILL);
    EXPECT_TRUE(goneAtRequest);
    EXPECT_EQ(treeAtRequest, OldTree());
    EXPECT_EQ(InstallTree(), NewTree());
}

// What the updater was given is checked before any process is signalled or anything is
// fetched; a failure leaves everything as it was.
TEST_F(UpdateRunTest, WrongClientOrInstallationChangesNothing)
{
    WriteUpdateJson({OfferOf("complete", Serve("c.mar", Streamed(Complete())), Complete())});
    // Another program: the stand-in, but started from outside the installation.
    const fs::path elsewhere = Dir("elsewhere/KestClient");
    fs::create_directories(elsewhere.parent_path());
    fs::copy_file(Install() / "KestClient", elsewhere);
    const fs::path bare = Dir("bare");
    PlantTree(bare, {"KestClient=not really"});
    const fs::path asFile = Dir("a-file");
    PlantTree(Dir(""), {"a-file=text"});

    struct Case
    {
        const char* name;
        QString install;
        bool otherProgram;  // the pid given is another program's
        std::string report;
    };
    const Case cases[] = {
        {"pid of another program", ToQString(Install()), true, "-1 process *"},
        {"folder without KestappCon.ini", ToQString(bare), false, "-1 installation folder lacks KestappCon.ini*"},
        {"relative folder", QStringLiteral("install"), false, "-1 installation folder is not absolute*"},
        {"a file", ToQString(asFile), false, "-1 installation folder does not exist*"},
        {"the root folder", QStringLiteral("/"), false, "-1 installation folder is not usable*"},
    };
    const pid_t client = StartClient();
    ASSERT_GT(client, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pid_t given = client;
        if (c.otherProgram) {
            const auto started = [&] {
                int ready[2];
                if (::pipe2(ready, O_CLOEXEC) != 0)
                    return pid_t(-1);
                const pid_t pid = ::fork();
                if (pid == 0) {
                    ::dup2(ready[1], STDOUT_FILENO);
                    ::execl(elsewhere.c_str(), "KestClient", static_cast<char*>(nullptr));
                    ::_exit(127);
                }
                ::close(ready[1]);
                char line[8];
                [[maybe_unused]] const ssize_t got = ::read(ready[0], line, sizeof line);
                ::close(ready[0]);
                return pid;
            }();
            ASSERT_GT(started, 0);
            given = started;
        }
        CUpdateManager::GetInstance()->Reset();
        const Reports reports = RunUpdate(given, c.install);
        ASSERT_EQ(reports.size(), 1u) << ::testing::PrintToString(reports);
        EXPECT_TRUE(KestTest::ReportMatches(reports[0], c.report)) << reports[0];
        EXPECT_EQ(::waitpid(given, nullptr, WNOHANG), 0) << "the process was ended";
        if (c.otherProgram) {
            ::kill(given, SIGKILL);
            ::waitpid(given, nullptr, 0);
        }
    }
    EXPECT_EQ(ClientEndSignal(client), 0);
    EXPECT_EQ(server.requestCount(), 0);
    EXPECT_EQ(InstallTree(), OldTree());
    EXPECT_FALSE(fs::exists(StateFile()));
    EXPECT_FALSE(fs::exists(Working()));
}

// A working folder that an interrupted run left (partly copied, read-only parts) goes
// before the new one is built.
TEST_F(UpdateRunTest, ALeftoverWorkingFolderIsRemovedFirst)
{
    PlantTree(Working(), {"KestClient=half copied", "lib/@0555", "lib/libKestBase.so=part@0444", "bin->/"});
    UpdateRunState state;
    state.step = UpdateRunState::Step::Applying;
    state.installation = ToQString(Install());
    state.version = QStringLiteral("6.1.0.001");
    ASSERT_TRUE(state.Save(CUpdateManager::UpdateFolder()));
    WriteUpdateJson({OfferOf("complete", Serve("c.mar", Streamed(Complete())), Complete())});

    const Reports reports = RunUpdate(StartClient());

    EXPECT_EQ(KestTest::KeyReports(reports), Reports{kDone});
    EXPECT_EQ(InstallTree(), NewTree());
    EXPECT_FALSE(fs::exists(fs::symlink_status(Working())));
    EXPECT_EQ(UpdateRunState::Load(CUpdateManager::UpdateFolder()).step, UpdateRunState::Step::Done);
    // Once done, a start for the same version fetches nothing and reports the success again.
    CUpdateManager::GetInstance()->Reset();
    EXPECT_EQ(KestTest::KeyReports(RunUpdate(StartClient())), Reports{kDone});
    EXPECT_EQ(server.requestCount(), 1);
    EXPECT_EQ(InstallTree(), NewTree());
}

// The installation is reached through a link: the folder behind it is switched, the link stays.
TEST_F(UpdateRunTest, AnInstallationBehindALinkIsSwitchedWhereItIs)
{
    const fs::path link = Dir("current");
    fs::create_directory_symlink("install", link);
    WriteUpdateJson({OfferOf("complete", Serve("c.mar", Streamed(Complete())), Complete())});

    const Reports reports = RunUpdate(StartClient(), ToQString(link));

    EXPECT_EQ(KestTest::KeyReports(reports), Reports{kDone});
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(InstallTree(), NewTree());
    EXPECT_FALSE(fs::exists(fs::symlink_status(Dir("current.temp.work"))));
}

} // namespace
