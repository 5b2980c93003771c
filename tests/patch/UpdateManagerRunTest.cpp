#include "UpdateRunFixture.h"

#include "CUpdateManager.h"
#include "LogRecorder.h"
#include "PatchInputTools.h"
#include "UpdateRunState.h"

#include <QCryptographicHash>
#include <QTest>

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
TEST_F(UpdateRunTest, WrongInstallationChangesNothing)
{
    WriteUpdateJson({OfferOf("complete", Serve("c.mar", Streamed(Complete())), Complete())});
    const fs::path bare = Dir("bare");
    PlantTree(bare, {"KestClient=not really"});
    const fs::path asFile = Dir("a-file");
    PlantTree(Dir(""), {"a-file=text"});

    struct Case
    {
        const char* name;
        QString install;
        std::string report;
    };
    const Case cases[] = {
        {"folder without KestappCon.ini", ToQString(bare), "-1 installation folder lacks KestappCon.ini*"},
        {"relative folder", QStringLiteral("install"), "-1 installation folder is not absolute*"},
        {"a file", ToQString(asFile), "-1 installation folder does not exist*"},
        {"the root folder", QStringLiteral("/"), "-1 installation folder is not usable*"},
    };
    const pid_t client = StartClient();
    ASSERT_GT(client, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CUpdateManager::GetInstance()->Reset();
        const Reports reports = RunUpdate(client, c.install);
        ASSERT_EQ(reports.size(), 1u) << ::testing::PrintToString(reports);
        EXPECT_TRUE(KestTest::ReportMatches(reports[0], c.report)) << reports[0];
    }
    EXPECT_EQ(ClientEndSignal(client), 0);
    EXPECT_EQ(server.requestCount(), 0);
    EXPECT_EQ(InstallTree(), OldTree());
    EXPECT_FALSE(fs::exists(StateFile()));
    EXPECT_EQ(Beside(), Lines());
}

// A client id that no longer names the client (it ended and the id went to another
// program) means the client is gone: that program lives on and the update goes ahead.
TEST_F(UpdateRunTest, AClientIdOfAnotherProgramIsLeftAloneAndTheUpdateGoesOn)
{
    // The stand-in started from outside the installation, and a sleeping process.
    const fs::path elsewhere = Dir("elsewhere/KestClient");
    fs::create_directories(elsewhere.parent_path());
    fs::copy_file(Install() / "KestClient", elsewhere);
    const std::pair<const char*, std::string> programs[] = {{"the client of another folder", elsewhere.string()},
                                                            {"a sleeping process", "/bin/sleep"}};
    for (const auto& [name, program] : programs) {
        SCOPED_TRACE(name);
        ResetInstall();
        server.clearRequests();
        CUpdateManager::GetInstance()->Reset();
        WriteUpdateJson({OfferOf("complete", Serve("c.mar", Streamed(Complete())), Complete())});
        const pid_t other = ::fork();
        ASSERT_GE(other, 0);
        if (other == 0) {
            ::execl(program.c_str(), "KestClient", "60", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // Running that program before the update looks at it.
        const fs::path exe = "/proc/" + std::to_string(other) + "/exe";
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                std::error_code error;
                return fs::read_symlink(exe, error) == fs::canonical(program);
            },
            5000));

        const Reports reports = RunUpdate(other);

        EXPECT_EQ(KestTest::KeyReports(reports), Reports{kDone});
        EXPECT_EQ(::waitpid(other, nullptr, WNOHANG), 0) << "the process was ended";
        EXPECT_EQ(InstallTree(), NewTree());
        EXPECT_EQ(Beside(), Lines());
        ::kill(other, SIGKILL);
        ::waitpid(other, nullptr, 0);
    }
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
    EXPECT_EQ(Beside(), Lines());
    // A finished run leaves no record: a start for the same version fetches and applies again.
    EXPECT_FALSE(fs::exists(StateFile()));
    CUpdateManager::GetInstance()->Reset();
    EXPECT_EQ(KestTest::KeyReports(RunUpdate(StartClient())), Reports{kDone});
    EXPECT_EQ(server.requestCount(), 2);
    EXPECT_EQ(InstallTree(), NewTree());
    EXPECT_FALSE(fs::exists(StateFile()));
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

// What a record of an earlier run makes of the next one: only a run cut off once the
// installation held the new tree of this version is completed without a download; every
// other record is ignored. The run ends in the new tree, without a record and with
// nothing beside the installation.
TEST_F(UpdateRunTest, OnlyARunCutOffAfterItsSwitchCompletesFromItsRecord)
{
    using Step = UpdateRunState::Step;
    enum class Place
    {
        Old,       // the installation is the old tree
        New,       // the new tree
        Switched,  // the new tree, and the old one in the working folder
        Building,  // the old tree, and the new one in the working folder
    };
    enum class Tree
    {
        None,
        Installation,
        Working,
        Other,  // a folder that is neither
    };
    struct Case
    {
        const char* name;
        Place place;
        Step step;
        const char* folder;   // null: the installation
        const char* version;  // null: the version offered
        Tree tree;
        bool fetches;
    };
    const Case cases[] = {
        {"no record", Place::Old, Step::None, nullptr, nullptr, Tree::None, true},
        {"a finished run of the same version", Place::New, Step::Done, nullptr, nullptr, Tree::None, true},
        {"cut off after the switch", Place::Switched, Step::Switched, nullptr, nullptr, Tree::Installation, false},
        // The installation was put back (a reinstall) since: trusting the record would report
        // the update done on every run without ever installing it.
        {"switched, then replaced", Place::Old, Step::Switched, nullptr, nullptr, Tree::Other, true},
        {"switched, without the tree", Place::Old, Step::Switched, nullptr, nullptr, Tree::None, true},
        {"cut off between the switch and its record", Place::Switched, Step::Switching, nullptr, nullptr,
         Tree::Installation, false},
        {"cut off before the switch", Place::Building, Step::Switching, nullptr, nullptr, Tree::Working, true},
        {"cut off while applying", Place::Building, Step::Applying, nullptr, nullptr, Tree::None, true},
        {"switched, another folder", Place::Old, Step::Switched, "/opt/other/install", nullptr, Tree::None, true},
        {"switched, another version", Place::Old, Step::Switched, nullptr, "6.0.9.000", Tree::None, true},
    };
    WriteUpdateJson({OfferOf("complete", Serve("c.mar", Streamed(Complete())), Complete())});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetInstall();
        fs::remove_all(Working());
        if (c.place == Place::New)
            fs::remove_all(Install());
        if (c.place == Place::Switched)
            fs::rename(Install(), Working());
        if (c.place != Place::Old) {
            fs::copy(Dir("expected"), c.place == Place::Building ? Working() : Install(),
                     fs::copy_options::recursive | fs::copy_options::copy_symlinks);
        }
        const bool isNew = c.place == Place::New || c.place == Place::Switched;
        ASSERT_EQ(InstallTree(), isNew ? NewTree() : OldTree());
        if (c.step != Step::None) {
            UpdateRunState state;
            state.step = c.step;
            state.installation = c.folder ? QString::fromLatin1(c.folder) : ToQString(Install());
            state.version = c.version ? QString::fromLatin1(c.version) : QStringLiteral("6.1.0.001");
            if (c.tree != Tree::None) {
                const fs::path tree =
                    c.tree == Tree::Installation ? Install() : c.tree == Tree::Working ? Working() : Dir("expected");
                state.tree = UpdateRunState::IdOf(ToQString(tree));
                ASSERT_TRUE(state.tree.has_value());
            }
            ASSERT_TRUE(state.Save(CUpdateManager::UpdateFolder()));
        }
        server.clearRequests();
        CUpdateManager::GetInstance()->Reset();

        const Reports reports = RunUpdate(StartClient());

        EXPECT_EQ(KestTest::KeyReports(reports), Reports{kDone});
        EXPECT_EQ(server.requestCount(), c.fetches ? 1 : 0);
        EXPECT_EQ(InstallTree(), NewTree());
        EXPECT_FALSE(fs::exists(StateFile()));
        EXPECT_EQ(Beside(), Lines());
    }
}

// Neither a failure report nor the log holds an address's query or user part: the
// address shows as scheme, host and path, with the kind of error.
TEST_F(UpdateRunTest, AFailedDownloadIsReportedWithoutTheQueryOrUserOfItsAddress)
{
    const QString refused = RefusedUrl(QStringLiteral("/a/c.mar"));
    ASSERT_FALSE(refused.isEmpty());
    struct Case
    {
        const char* name;
        QString url;
        std::string report;
    };
    const Case cases[] = {
        {"404", server.url(QStringLiteral("/a/missing.mar?sig=SECRET&user=x")),
         "-1 the archive download failed: " + server.url(QStringLiteral("/a/missing.mar")).toStdString()
             + ": ContentNotFoundError, HTTP 404"},
        {"connection refused",
         QString(refused).replace(QStringLiteral("http://"), QStringLiteral("http://x:SECRET@"))
             + QStringLiteral("?sig=SECRET&user=x"),
         "-1 the archive download failed: " + refused.toStdString() + ": ConnectionRefusedError"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CUpdateManager::GetInstance()->Reset();
        WriteUpdateJson({OfferOf("complete", c.url, Complete())});
        KestTest::LogRecorder log;

        const Reports reports = RunUpdate(StartClient());

        EXPECT_EQ(KestTest::KeyReports(reports), Reports{c.report});
        QStringList seen = log.Messages();
        for (const std::string& report : reports)
            seen << QString::fromStdString(report);
        for (const QString& line : seen) {
            EXPECT_FALSE(line.contains(QStringLiteral("SECRET")) || line.contains(QStringLiteral("user=x")))
                << line.toStdString();
        }
        EXPECT_EQ(InstallTree(), OldTree());
    }
}

// A manifest line that names the tree itself is refused while the manifest is read,
// before any file is backed up or moved.
TEST_F(UpdateRunTest, AManifestNamingTheTreeRootIsRefusedAndChangesNothing)
{
    const char* const lines[] = {"add \".\"\n", "remove \"./\"\n", "patch \"a.patch\" \"a/..\"\n"};
    int n = 0;
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        CUpdateManager::GetInstance()->Reset();
        const QByteArray archive = KestTest::ReadBytes(ToQString(Archive({
            KestTest::Manifest(QByteArray("add \"KestappCon.ini\"\n") + line),
            {"KestappCon.ini", "[version]\nver=6.1.0.001\n", 0644},
            {"a.patch", "not a patch"},
        })));
        const QByteArray name = "root" + QByteArray::number(++n) + ".mar";
        WriteUpdateJson({OfferOf("complete", Serve(name, Streamed(archive)), archive)});
        KestTest::LogRecorder log;

        const Reports reports = RunUpdate(StartClient());

        EXPECT_EQ(KestTest::KeyReports(reports), Reports{kFailed});
        EXPECT_TRUE(log.Messages().contains(QStringLiteral("CUpdateManager::ReplaceOld DoUpdate: 8")))
            << log.Messages().join('\n').toStdString();
        EXPECT_EQ(InstallTree(), OldTree());
        EXPECT_EQ(Beside(), Lines());
        EXPECT_FALSE(fs::exists(StateFile()));
    }
}

} // namespace
