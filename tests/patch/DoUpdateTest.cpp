#include "DoUpdateFixture.h"

#include "FileOperations.h"

#include <sys/stat.h>

namespace fs = std::filesystem;
using KestTest::ArchiveItem;
using KestTest::DoUpdateTest;
using KestTest::Lines;
using KestTest::Manifest;
using KestTest::PlantTree;
using KestTest::TreeLines;
using KestTest::WriteFile;

namespace {

// One manifest with every keyword turns the installation into the new tree in the
// working folder; the installation stays as it was.
TEST_F(DoUpdateTest, EveryKeywordBuildsTheNewTree)
{
    const QByteArray libOld = KestTest::SampleBytes(24000, 1);
    QByteArray libNew = libOld;
    libNew.replace(5000, 300, KestTest::SampleBytes(900, 2));
    libNew.append(KestTest::SampleBytes(2000, 3));
    const QByteArray readmeOld = "Kest client\nversion 1\n" + QByteArray(400, 'r');
    const QByteArray readmeNew = "Kest client\nversion 2, with charts\n" + QByteArray(380, 'r');

    PlantTree(Install(), {"KestClient=client v1@0755", "config.ini=cfg old@0644", "notes.txt=notes@0644",
                          "keep.txt=keep@0644", "obsolete.txt=obsolete@0644", "emptydir/", "plugins/",
                          "plugins/old.so=old plugin", "plugins/sub/deep.so=deep", "plugins/client->../KestClient",
                          "bin->lib", "tobedeleted/mozAb12Cd=stale backup",
                          // Deleted by the clean-up before the manifest is read, so keep.txt stays.
                          "precomplete=remove \"keep.txt\"\n"});
    WriteFile(Install() / "lib/libKestBase.so", libOld, 0750);
    WriteFile(Install() / "readme.txt", readmeOld, 0644);
    const Lines installBefore = TreeLines(Install(), true);

    const fs::path archive = Archive({
        Manifest("# every keyword\n"
                 "type \"complete\"\n"
                 "add \"KestClient\"\n"
                 "add \"share/new/data.txt\"\n"
                 "add-if \"config.ini\" \"config.ini\"\n"
                 "add-if \"absent.flag\" \"never.txt\"\n"
                 "add-if-not \"absent.flag\" \"created.txt\"\n"
                 "add-if-not \"keep.txt\" \"keep.txt\"\n"
                 "patch \"lib/libKestBase.so.patch\" \"lib/libKestBase.so\"\n"
                 "patch-if \"readme.txt\" \"readme.txt.patch\" \"readme.txt\"\n"
                 "patch-if \"absent.flag\" \"notes.txt.patch\" \"notes.txt\"\n"
                 "remove \"obsolete.txt\"\n"
                 "remove \"never-there.txt\"\n"
                 "rmdir \"emptydir/\"\n"
                 "rmrfdir \"plugins/\"\n"),
        {"KestClient", "client v2", 0755},
        {"share/new/data.txt", "data", 0},
        {"config.ini", "cfg new", 0600},
        {"created.txt", "created", 04755},
        {"lib/libKestBase.so.patch", Patch(libOld, libNew)},
        {"readme.txt.patch", Patch(readmeOld, readmeNew)},
        // No item for never.txt, keep.txt or notes.txt.patch: a false condition must not ask for one.
    });

    ASSERT_EQ(Run(archive), 0);

    const fs::path expected = Dir("expected");
    PlantTree(expected, {"KestClient=client v2@0755", "config.ini=cfg new@0600", "notes.txt=notes@0644",
                         "keep.txt=keep@0644", "created.txt=created@0755", "share/new/data.txt=data@0644",
                         "bin->lib", "tobedeleted/"});
    WriteFile(expected / "lib/libKestBase.so", libNew, 0750);
    WriteFile(expected / "readme.txt", readmeNew, 0644);
    EXPECT_EQ(TreeLines(Working(), true), TreeLines(expected, true));
    EXPECT_EQ(TreeLines(Install(), true), installBefore);

    // The manifest and the patch data never entered the tree and are gone afterwards.
    EXPECT_FALSE(fs::exists(UpdateFolder() / "test.manifest"));
    EXPECT_FALSE(fs::exists(UpdateFolder() / "patchdata"));
    EXPECT_TRUE(Logged("UPDATE TYPE complete"));
    EXPECT_TRUE(Logged("AddPreCompleteActions: error getting contents of precomplete manifest"));
    EXPECT_TRUE(Logged("EXECUTE PATCH spath: {update}/patchdata/lib/libKestBase.so.patch"));
}

// Whatever stops a run once the installation is copied, the working copy ends as the
// copy of the installation, and nothing of the run stays in the update folder.
TEST_F(DoUpdateTest, FailuresLeaveTheWorkingCopyAsTheInstallation)
{
    const QByteArray lib = KestTest::SampleBytes(6000, 7);
    const QByteArray otherLib = KestTest::SampleBytes(6000, 8);
    QByteArray newLib = lib;
    newLib.replace(100, 50, "patched");
    struct Case
    {
        const char* name;
        QByteArray manifest;
        std::vector<ArchiveItem> items;
        int code;
        Lines log; // lines that must be among the log
    };
    const Case cases[] = {
        {"manifest with comments only", "# nothing\n\n# to do\n", {}, 7, {"empty action list"}},
        {"path with ..", "add \"a.txt\"\nadd \"lib/../../x\"\n", {}, 8,
         {"get_valid_path: paths must not contain '..': lib/../../x",
          "DoUpdate: error parsing manifest line: add \"lib/../../x\""}},
        {"patch item missing: Prepare fails", "add \"a.txt\"\npatch \"lib.patch\" \"lib.so\"\n", {{"a.txt", "new"}}, 2,
         {"PREPARE PATCH: extracting failed: lib.patch, rv: 2"}},
        {"remove of a folder", "remove \"dir\"\n", {}, 9, {"path present, but not a file: dir"}},
        {"patch made for another file", "add \"a.txt\"\npatch \"lib.patch\" \"lib.so\"\n",
         {{"a.txt", "new"}, {"lib.patch", Patch(otherLib, newLib)}}, 21,
         {"LoadSourceFile failed", "### execution failed", "backup_restore: backup file doesn't exist: {work}/lib.so.moz-backup"}},
        {"patch made for a file of another size", "remove \"a.txt\"\npatch \"lib.patch\" \"lib.so\"\n",
         {{"lib.patch", Patch(lib + "more", newLib)}}, 19, {"LoadSourceFile failed", "### execution failed"}},
        {"patch of a link", "patch \"lib.patch\" \"link.so\"\n", {{"lib.patch", Patch(lib, newLib)}}, 2,
         {"unable to open destination file: link.so, err: 40"}},
        {"added item corrupt: the half-written new file goes too", "add \"new.txt\"\n",
         {{"new.txt", "BZh91AY&SY broken", 0644, true}}, 4,
         {"EXECUTE ADD: extracting failed: new.txt, rv: 4", "### execution failed"}},
        {"added item missing", "remove \"a.txt\"\nadd \"b.txt\"\n", {}, 2,
         {"EXECUTE ADD: the archive has no item: b.txt", "### execution failed"}},
        {"manifest not UTF-8", "add \"caf\xe9\"\n", {}, 2,
         {"GetManifestContents: manifest file is not UTF-8: {update}/test.manifest",
          "DoUpdate: error opening manifest file: {update}/test.manifest"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(Working());
        fs::remove_all(Install());
        PlantTree(Install(), {"a.txt=old a@0640", "dir/", "dir/x=x", "link.so->lib.so"});
        WriteFile(Install() / "lib.so", lib, 0755);
        const Lines installBefore = TreeLines(Install(), true);
        std::vector<ArchiveItem> items = c.items;
        items.push_back(Manifest(c.manifest));

        EXPECT_EQ(Run(Archive(items)), c.code);
        EXPECT_EQ(TreeLines(Working(), true), installBefore);
        EXPECT_EQ(TreeLines(Install(), true), installBefore);
        EXPECT_FALSE(fs::exists(UpdateFolder() / "patchdata"));
        for (const std::string& line : c.log)
            EXPECT_TRUE(Logged(line)) << line;
    }
}

// Failures before any action: the run ends with the step's code and a log line.
TEST_F(DoUpdateTest, FailuresBeforeTheActions)
{
    PlantTree(Install(), {"a.txt=a"});
    const fs::path noManifest = Archive({{"a.txt", "new a"}});

    EXPECT_EQ(Run(Dir("missing.mar")), 2);
    EXPECT_TRUE(Logged("DoUpdate: error opening the archive, rv: 2"));
    EXPECT_EQ(TreeLines(Working()), TreeLines(Install()));

    EXPECT_EQ(Run(noManifest), 2);
    EXPECT_TRUE(Logged("DoUpdate: error extracting manifest file"));
    EXPECT_TRUE(Logged("---rv=2"));

    // A failed copy stops the run before the archive is even opened.
    fs::remove_all(Working());
    fs::remove_all(Install());
    EXPECT_EQ(Run(noManifest), 6);
    EXPECT_TRUE(Logged("DoUpdate: copying the installation failed, rv: 6"));
    EXPECT_FALSE(Logged("DoUpdate: error extracting manifest file"));

    // A file where the working folder should be.
    PlantTree(Install(), {"a.txt=a"});
    fs::remove_all(Working());
    WriteFile(Working(), "not a folder", 0644);
    EXPECT_EQ(Run(noManifest), 1);
    EXPECT_TRUE(Logged("DoUpdate: unable to create the working folder: {work}, err: 20"));
    fs::remove(Working());

    // Archives of the older format carry "updatev2.manifest" only.
    EXPECT_EQ(Run(Archive({{"updatev2.manifest", "add \"a.txt\"\n"}, {"a.txt", "new a"}})), 0);
    EXPECT_EQ(TreeLines(Working()), Lines{"a.txt=new a"});
}

// The third of five actions fails in Execute (a file stands where the added file's folder
// must go): the two before it are undone, the two after it never run and find no backup.
TEST_F(DoUpdateTest, ExecuteFailureRestoresTheWorkingCopy)
{
    const QByteArray b = KestTest::SampleBytes(5000, 11);
    QByteArray bNew = b;
    bNew.insert(2500, "inserted");
    PlantTree(Install(), {"a.txt=a@0644", "blocker=a plain file@0644", "d.txt=d@0600", "e.txt=e@0644"});
    WriteFile(Install() / "b.bin", b, 0700);
    const Lines before = TreeLines(Install(), true);

    const fs::path archive = Archive({Manifest("remove \"a.txt\"\n"
                                               "patch \"b.patch\" \"b.bin\"\n"
                                               "add \"blocker/new.txt\"\n"
                                               "add \"d.txt\"\n"
                                               "remove \"e.txt\"\n"),
                                      {"b.patch", Patch(b, bNew)},
                                      {"blocker/new.txt", "new"},
                                      {"d.txt", "new d"}});
    EXPECT_EQ(Run(archive), 3);

    EXPECT_EQ(TreeLines(Working(), true), before);
    EXPECT_TRUE(Logged("ensure_parent_dir: failed to create directory: {work}/blocker, err: 20"));
    EXPECT_TRUE(Logged("### execution failed"));
    EXPECT_TRUE(Logged("backup_restore: backup file doesn't exist: {work}/d.txt.moz-backup"));
    EXPECT_TRUE(Logged("backup_restore: backup file doesn't exist: {work}/e.txt.moz-backup"));
    EXPECT_FALSE(Logged("EXECUTE ADD d.txt"));
    EXPECT_FALSE(Logged("EXECUTE REMOVEFILE e.txt"));
    EXPECT_EQ(Progress().back(), "0 更新失败...");
}

// "lib" in the installation is a link to a folder outside it: nothing under "lib/" may
// be added, patched or removed, and what lies outside stays as it was.
TEST_F(DoUpdateTest, LinkOutOfTheTreeIsNeverFollowed)
{
    PlantTree(Outside(), {"canary=canary@0644", "sub/deep=deep"});
    PlantTree(Install(), {"a.txt=a", "lib->" + Outside().string()});
    const Lines outsideBefore = TreeLines(Outside(), true);
    const Lines installBefore = TreeLines(Install(), true);
    const QByteArray patch = Patch("canary", "changed canary");

    struct Case
    {
        const char* manifest;
        int code;
        Lines working;
    };
    const Case cases[] = {
        {"add \"lib/new\"\n", 3, installBefore},
        {"patch \"canary.patch\" \"lib/canary\"\n", 3, installBefore},
        {"remove \"lib/canary\"\n", 3, installBefore},
        {"rmrfdir \"lib/sub/\"\n", 3, installBefore},
        {"add-if \"lib/canary\" \"a.txt\"\n", 3, installBefore},
        // The link itself is part of the tree: rmrfdir finds no folder there and has nothing
        // to do (an empty list), remove takes the link.
        {"rmrfdir \"lib/\"\n", 7, installBefore},
        {"remove \"lib\"\n", 0, {"a.txt=a@0644"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.manifest);
        fs::remove_all(Working());
        EXPECT_EQ(Run(Archive({Manifest(c.manifest), {"lib/new", "new"}, {"a.txt", "new a"},
                               {"canary.patch", patch}})),
                  c.code);
        EXPECT_EQ(TreeLines(Working(), true), c.working);
        EXPECT_EQ(TreeLines(Outside(), true), outsideBefore);
        EXPECT_EQ(TreeLines(Install(), true), installBefore);
    }
}

} // namespace
