/*
 * Tests how the manager fills, cleans and guards its update folder, using real files in temporary
 * places. A fake installation is planted first, the copy or the check runs, and the resulting
 * trees are compared as sorted lists of lines. Tests that need old content let the manager create
 * the folder before planting into it, while the refusal tests put something unsuitable in its
 * place beforehand. Folders outside the update folder hold marker files that show whether a write
 * or a removal followed a link.
 */
#include "FileOperationsFixture.h"
#include "HttpTestServer.h"
#include "UpdateHandOver.h"
#include "UpdateManagerFixture.h"

#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using KestTest::Lines;
using KestTest::PlantTree;
using KestTest::TreeLines;

namespace {

// Goes through encodeName so that the standard library gets the same file name bytes that Qt uses
// for the path.
fs::path ToPath(const QString& path)
{
    return fs::path(QFile::encodeName(path).toStdString());
}

// What a fake installation holds of the copy list, as copied into the update folder.
const Lines kCopied = {
    "KestUpdater=updater v2@0755",
    "KestappCon.ini=[version]@0644",
    "apiurlcfg.json=api@0644",
    "deploycfg.json=deploy@0600",
    "libKestBase.so=base v2@0755",
    "libKestCommonCenter.so=common v2@0755",
    "libKestConfig.so=config v2@0755",
    "libKestPatch.so=patch v2@0755",
    "libKestPlugin.so=plugin v2@0755",
    "urlcfg.json=url@0644",
};

class UpdateCopyTest : public KestTest::UpdateManagerTest
{
protected:
    void SetUp() override
    {
        // The base SetUp comes first, as the paths used below are those of the base fixture.
        UpdateManagerTest::SetUp();
        PlantInstall();
        Manager()->SetInstallPath(Path(QStringLiteral("install/")));
    }

    // Kept apart from SetUp because the test of missing sources plants the installation anew for
    // each of its cases.
    void PlantInstall()
    {
        // The base library is reached through the link a versioned build would make.
        PlantTree(Install(), {"KestClient=client@0755", "KestUpdater=updater v2@0755", "KestappCon.ini=[version]@0644",
                              "apiurlcfg.json=api@0644", "deploycfg.json=deploy@0600",
                              "libKestBase.so->libKestBase.so.2", "libKestBase.so.2=base v2@0755",
                              "libKestCommonCenter.so=common v2@0755", "libKestConfig.so=config v2@0755",
                              "libKestPatch.so=patch v2@0755", "libKestPlugin.so=plugin v2@0755",
                              "urlcfg.json=url@0644", "other.txt=not copied"});
    }

    // The update folder as the manager makes it, for planting old content.
    fs::path MadeUpdateFolder()
    {
        // Asking for the path also creates the folder. Made this way it has the permissions that
        // the manager insists on later; a folder open to others would be refused.
        EXPECT_TRUE(UpdateManagerTestPeer::GetUpdatePath());
        return Updates();
    }

    fs::path Install() const { return ToPath(Path(QStringLiteral("install"))); }
    fs::path Updates() const { return ToPath(UpdateFolder()); }
};

TEST_F(UpdateCopyTest, CopiesTheUpdaterAndWhatItLoadsIntoAFreshFolder)
{
    // Shows that the copy creates the folder itself and does not rely on an earlier check.
    ASSERT_FALSE(fs::exists(Updates()));
    ASSERT_TRUE(Manager()->CopyFilesToUpdatePath());

    // The second argument adds the modes to the lines. KestClient and other.txt must be absent,
    // and libKestBase.so must arrive as a regular file with the content its link led to.
    EXPECT_EQ(TreeLines(Updates(), true), kCopied);
    EXPECT_EQ(Manager()->GetUpdateExePath(), UpdateFolder());
    // Joins both halves of the hand-over: the program path that Build makes from the update folder
    // must name the copied file, and that file must be executable.
    const UpdateHandOver::Command command = UpdateHandOver::Build(Manager()->GetUpdateExePath(), Path("install"), 4242);
    EXPECT_EQ(::access(QFile::encodeName(command.program).constData(), X_OK), 0) << command.program.toStdString();
}

TEST_F(UpdateCopyTest, ReplacesStaleOlderCopies)
{
    // An older updater left read-only copies, a link where a file belongs and a folder
    // where a file belongs.
    PlantTree(ToPath(Path("elsewhere")), {"decoy=keep me"});
    // Opening the read-only copies for writing would fail for an ordinary user, and writing
    // through the libKestConfig.so link would change the decoy outside. The old entries therefore
    // have to be replaced, not overwritten.
    PlantTree(MadeUpdateFolder(), {"KestUpdater=updater v1@0555", "libKestPatch.so=patch v1@0444",
                          "libKestConfig.so->" + ToPath(Path("elsewhere/decoy")).string(), "urlcfg.json/",
                          "urlcfg.json/inner=old", "update.json={}@0644"});

    ASSERT_TRUE(Manager()->CopyFilesToUpdatePath());

    Lines expected = kCopied;
    // The lines are sorted by name and "update.json" belongs just before "urlcfg.json", the last
    // entry, hence the position one before the end. The file is not on the copy list and must
    // survive the copy.
    expected.insert(expected.end() - 1, "update.json={}@0644");
    Lines got = TreeLines(Updates(), true);
    EXPECT_EQ(got, expected);
    // The decoy keeps its text only if the link itself was replaced.
    EXPECT_EQ(KestTest::ReadText(ToPath(Path("elsewhere/decoy"))), "keep me");
}

TEST_F(UpdateCopyTest, FailsWhenASourceIsMissingOrNotAFile)
{
    const struct
    {
        const char* name;
        std::function<void(const fs::path&)> spoil;
    } cases[] = {
        {"missing library", [](const fs::path& install) { fs::remove(install / "libKestPatch.so"); }},
        {"dangling link", [](const fs::path& install) { fs::remove(install / "libKestBase.so.2"); }},
        {"fifo", [](const fs::path& install) {
             // Opening a fifo for reading normally waits for a writer, so a copy that did not look
             // at the file type first could hang here.
             fs::remove(install / "deploycfg.json");
             // A failing ASSERT leaves only this lambda, and the loop would still go on to the
             // copy.
             ASSERT_EQ(::mkfifo((install / "deploycfg.json").c_str(), 0600), 0);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case left the installation spoilt, so it is removed and planted again to
        // keep the cases independent.
        fs::remove_all(Install());
        PlantInstall();
        c.spoil(Install());
        EXPECT_FALSE(Manager()->CopyFilesToUpdatePath());
    }
}

// ---- a planted update folder ----------------------------------------------------------

struct PlantedCase
{
    const char* name;
    // Gets the folder in which the manager keeps its "kest" folder, and a second folder that a
    // link can lead to.
    std::function<void(const QString& cache, const QString& elsewhere)> plant;
};

void PrintTo(const PlantedCase& c, std::ostream* os)
{
    *os << c.name;
}

class PlantedUpdateFolderTest : public UpdateCopyTest, public ::testing::WithParamInterface<PlantedCase>
{
};

// Neither the copy nor the check writes into an update folder that someone else could
// have prepared.
TEST_P(PlantedUpdateFolderTest, IsRefused)
{
    const QString elsewhere = Path(QStringLiteral("elsewhere"));
    // The folder gets mode 0700 below, so that its permissions give no reason for a refusal and
    // the link has to be noticed as such.
    PlantTree(ToPath(elsewhere), {"KestUpdater=planted@0755"});
    ::chmod(QFile::encodeName(elsewhere).constData(), 0700);
    // Has to run before the first call into the manager, which would otherwise create a proper
    // folder at that place.
    GetParam().plant(CacheBase(), elsewhere);
    KestTest::HttpTestServer server;
    SetUpdateAddress(server.url(QStringLiteral("/check/")));
    QSignalSpy progress(Manager(), &CUpdateManager::SigUpdateProgress);

    EXPECT_FALSE(Manager()->CopyFilesToUpdatePath());
    // A working address is configured, so the missing request shows that the check stops at the
    // folder before it uses the network. It also ends without a progress signal.
    Manager()->CheckUpdate();

    EXPECT_EQ(TreeLines(ToPath(elsewhere)), Lines{"KestUpdater=planted"});
    EXPECT_EQ(Manager()->GetUpdateExePath(), QString());
    EXPECT_EQ(server.requestCount(), 0);
    EXPECT_EQ(progress.count(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Copy, PlantedUpdateFolderTest,
    ::testing::Values(
        PlantedCase{"LinkToAnotherFolder",
                    [](const QString& cache, const QString& elsewhere) {
                        // The parent must exist first, and "kest" itself must not, or creating the
                        // link would fail.
                        fs::create_directories(ToPath(cache));
                        fs::create_directory_symlink(ToPath(elsewhere), ToPath(cache + "/kest"));
                    }},
        PlantedCase{"OpenToOthers",
                    [](const QString& cache, const QString&) {
                        // The umask applies to the mode of a newly made folder, so the chmod after
                        // it is what makes it writable for everyone.
                        fs::create_directories(ToPath(cache + "/kest"));
                        ::chmod(QFile::encodeName(cache + "/kest").constData(), 0777);
                    }},
        PlantedCase{"AFile",
                    [](const QString& cache, const QString&) { PlantTree(ToPath(cache), {"kest=not a folder"}); }}),
    [](const ::testing::TestParamInfo<PlantedCase>& info) { return std::string(info.param.name); });

// ---- cleaning the update folder -------------------------------------------------------

TEST_F(UpdateCopyTest, CheckRemovesOldCopiesAndLeavesTheEmptiedFolder)
{
    PlantTree(ToPath(Path("elsewhere")), {"canary=alive"});
    // Covers the awkward kinds of leftovers: a folder with nested content under a file's name, and
    // a link to a folder outside. Only the link may go, not what it leads to.
    PlantTree(MadeUpdateFolder(), {"KestUpdater=old@0755", "urlcfg.json/", "urlcfg.json/a/b=nested",
                          "libKestBase.so->" + ToPath(Path("elsewhere")).string()});
    KestTest::HttpTestServer server;
    QSignalSpy progress(Manager(), &CUpdateManager::SigUpdateProgress);

    Manager()->CheckUpdate();  // no update address: the check ends after the cleaning

    EXPECT_TRUE(TreeLines(Updates()).empty());
    EXPECT_TRUE(QFileInfo(UpdateFolder()).isDir());
    EXPECT_EQ(TreeLines(ToPath(Path("elsewhere"))), Lines{"canary=alive"});
    EXPECT_EQ(progress.count(), 0);
    EXPECT_EQ(server.requestCount(), 0);
    EXPECT_EQ(Manager()->GetUpdateType(), CUpdateManager::NoUpdate);
}

TEST_F(UpdateCopyTest, FolderCopyAndRemovalStayInsideTheUpdateFolder)
{
    const fs::path source = ToPath(Path("tree"));
    // The folder temp.work is left out of the copy, which is why it is missing from the expected
    // lines below.
    PlantTree(source, {"f=1", "sub/g=2@0755", "link->f", "temp.work/x=skipped"});
    PlantTree(MadeUpdateFolder(), {"tree/old=stale"});

    // The target already holds "old", which must be gone afterwards: the copy replaces the folder
    // and does not merge into it.
    EXPECT_TRUE(UpdateManagerTestPeer::CopyDirectory(Path("tree"), UpdateFolder() + "tree"));
    // Listed without modes this time. The link must stay a link here, unlike in the copy of the
    // installation.
    EXPECT_EQ(TreeLines(Updates()), (Lines{"tree/", "tree/f=1", "tree/link->f", "tree/sub/", "tree/sub/g=2"}));

    // A target outside the update folder is refused before anything is created there.
    EXPECT_FALSE(UpdateManagerTestPeer::CopyDirectory(Path("tree"), Path("outside")));
    EXPECT_FALSE(fs::exists(ToPath(Path("outside"))));

    EXPECT_FALSE(UpdateManagerTestPeer::DeleteDirectory(QString()));
    // A folder that is already gone counts as removed, but an empty path is an error.
    EXPECT_TRUE(UpdateManagerTestPeer::DeleteDirectory(UpdateFolder() + "missing"));
    EXPECT_TRUE(UpdateManagerTestPeer::DeleteDirectory(UpdateFolder() + "tree/sub"));
    EXPECT_EQ(TreeLines(Updates()), (Lines{"tree/", "tree/f=1", "tree/link->f"}));
    // The source has a "sub" of its own at the same relative place, so only its location outside
    // the update folder explains the refusal.
    EXPECT_FALSE(UpdateManagerTestPeer::DeleteDirectory(Path("tree/sub")));
    EXPECT_TRUE(fs::exists(source / "sub/g"));
}

} // namespace
