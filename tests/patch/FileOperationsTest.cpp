/*
 * Checks file operations against real files in a temporary folder: return codes, the resulting
 * tree, and in the table-driven test also the exact log lines. Most of the work is done by loops
 * over case tables, which plant a tree from text lines, run one call and read the tree back in the
 * same notation. Other tests cover what a table row cannot hold: a full tree copy with modes,
 * writes that fail under a file size limit, and emptying the folder of deferred deletions.
 */
#include "FileOperations.h"
#include "FileOperationsFixture.h"
#include "LogRecorder.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using KestTest::Lines;
using KestTest::PlantTree;
using KestTest::TreeLines;

namespace {

class FileOperationsTest : public ::testing::Test
{
protected:
    fs::path Path(const char* name) const { return fs::path(m_dir.path().toStdString()) / name; }

    // The recorded log lines, with the tree's root written "{root}" and random names fixed.
    static Lines LogLines(const KestTest::LogRecorder& log, const fs::path& root)
    {
        Lines lines;
        for (const QString& message : log.Messages()) {
            std::string line = message.toStdString();
            // Replaces each occurrence, because a message can name two paths, as the copy errors
            // do. The search restarts at the front and still ends, since "{root}" does not contain
            // the absolute path being looked for.
            for (auto at = line.find(root.string()); at != std::string::npos; at = line.find(root.string()))
                line.replace(at, root.string().size(), "{root}");
            lines.push_back(KestTest::WithoutRandomNames(line));
        }
        return lines;
    }

    // Google Test builds a new fixture object for each test, so each one starts with an empty
    // folder, which is deleted with the object. Trees named "t" in different tests therefore do
    // not meet.
    QTemporaryDir m_dir;
};

// One operation on a planted tree: its code, the tree afterwards and every log line.
TEST_F(FileOperationsTest, OperationsOnRealFiles)
{
    using Op = std::function<int(FileOperations&)>;
    struct Case
    {
        const char* name;
        Lines before;
        Op op;
        int code;
        Lines after;
        // Compared in full and in order, so an empty list means that the operation must log
        // nothing.
        Lines log;
    };
    // On Linux, unlink on a folder fails with this code. It shows that ensure_remove tried to
    // delete the path as a file.
    const std::string kDirErr = "err: 21";  // EISDIR
    // In the backup_discard cases a.moz-backup is a folder with content, so deleting it as a file
    // fails. With tobedeleted/ present it is renamed to tobedeleted/mozXXXXXX and the result is 0;
    // without that folder the rename fails too, the backup stays and the result is 14. A missing
    // backup counts as success for both backup_restore and backup_discard, whereas backup_create
    // of a missing file gives 2. ensure_createdir_recursive runs the other way round from the
    // rest: 1 is success and 0 is failure.
    const Case cases[] = {
        {"backup_create moves the file to its backup name", {"a=old"},
         [](FileOperations& f) { return f.backup_create("a"); }, 0, {"a.moz-backup=old"}, {}},
        {"backup_create of a missing file", {},
         [](FileOperations& f) { return f.backup_create("a"); }, 2, {},
         {"rename_file: failed to read file status info: {root}/a, err: 2"}},
        {"backup_restore puts the backup back over the new file", {"a=new", "a.moz-backup=old"},
         [](FileOperations& f) { return f.backup_restore("a"); }, 0, {"a=old"}, {}},
        {"backup_restore without a backup", {"a=new"},
         [](FileOperations& f) { return f.backup_restore("a"); }, 0, {"a=new"},
         {"backup_restore: backup file doesn't exist: {root}/a.moz-backup"}},
        {"backup_discard deletes the backup", {"a=new", "a.moz-backup=old@0444"},
         [](FileOperations& f) { return f.backup_discard("a"); }, 0, {"a=new"}, {}},
        {"backup_discard without a backup", {"a=new"},
         [](FileOperations& f) { return f.backup_discard("a"); }, 0, {"a=new"}, {}},
        {"backup_discard moves a backup it cannot delete into tobedeleted",
         {"a=new", "a.moz-backup/", "a.moz-backup/x=1", "tobedeleted/"},
         [](FileOperations& f) { return f.backup_discard("a"); }, 0,
         {"a=new", "tobedeleted/", "tobedeleted/mozXXXXXX/", "tobedeleted/mozXXXXXX/x=1"},
         {"ensure_remove: failed to remove file: {root}/a.moz-backup, rv: -1, " + kDirErr,
          "backup_discard: unable to remove: {root}/a.moz-backup",
          "rename_file: proceeding to rename the directory",
          "backup_discard: file renamed and will be removed at the next update: {root}/tobedeleted/mozXXXXXX"}},
        {"backup_discard keeps a backup it can neither delete nor move", {"a=new", "a.moz-backup/", "a.moz-backup/x=1"},
         [](FileOperations& f) { return f.backup_discard("a"); }, 14, {"a.moz-backup/", "a.moz-backup/x=1", "a=new"},
         {"ensure_remove: failed to remove file: {root}/a.moz-backup, rv: -1, " + kDirErr,
          "backup_discard: unable to remove: {root}/a.moz-backup",
          "backup_discard: failed to rename file:{root}/a.moz-backup, dst:{root}/tobedeleted/mozXXXXXX"}},
        {"rename_file replaces a read-only destination", {"s=new", "d=old@0444"},
         [](FileOperations& f) { return f.rename_file("s", "d"); }, 0, {"d=new"}, {}},
        {"rename_file creates the destination's folders", {"s=1"},
         [](FileOperations& f) { return f.rename_file("s", "x/y/d"); }, 0, {"x/", "x/y/", "x/y/d=1"}, {}},
        {"rename_file onto a folder that is not empty", {"s=1", "d/", "d/f=2"},
         [](FileOperations& f) { return f.rename_file("s", "d"); }, 13, {"d/", "d/f=2", "s=1"},
         {"ensure_remove: failed to remove file: {root}/d, rv: -1, " + kDirErr,
          "rename_file: destination file exists and could not be removed: {root}/d"}},
        {"rename_file below a file where a folder is expected", {"s=1", "x=2"},
         [](FileOperations& f) { return f.rename_file("s", "x/d"); }, 3, {"s=1", "x=2"},
         {"ensure_parent_dir: failed to create directory: {root}/x, err: 20"}},
        {"rename_file of a link when folders are allowed", {"s->x"},
         [](FileOperations& f) { return f.rename_file("s", "d", true); }, 12, {"s->x"},
         {"rename_file: path present, but not a file: {root}/s"}},
        {"rename_file of a link when only files are asked for", {"s->x"},
         [](FileOperations& f) { return f.rename_file("s", "d"); }, 0, {"d->x"},
         {"rename_file: proceeding to rename the directory"}},
        {"ensure_parent_dir creates two folders", {},
         [](FileOperations& f) { return f.ensure_parent_dir("d1/d2/f"); }, 0, {"d1/", "d1/d2/"}, {}},
        {"ensure_parent_dir stops at the outer folder it cannot create", {"d1=file"},
         [](FileOperations& f) { return f.ensure_parent_dir("d1/d2/f"); }, 3, {"d1=file"},
         {"ensure_parent_dir: failed to create directory: {root}/d1, err: 20"}},
        {"ensure_parent_dir of a bare name", {},
         [](FileOperations& f) { return f.ensure_parent_dir("f"); }, 0, {}, {}},
        {"ensure_remove of a folder", {"d/"},
         [](FileOperations& f) { return f.ensure_remove("d"); }, -1, {"d/"},
         {"ensure_remove: failed to remove file: {root}/d, rv: -1, " + kDirErr}},
        {"ensure_remove_recursive of a read-only tree", {"d/@0555", "d/e/@0500", "d/e/f=1@0444", "d/g=2", "k=3"},
         [](FileOperations& f) { return f.ensure_remove_recursive("d"); }, 0, {"k=3"}, {}},
        {"ensure_remove_recursive of a missing path", {"k=3"},
         [](FileOperations& f) { return f.ensure_remove_recursive("d"); }, -1, {"k=3"}, {}},
        {"ensure_copy over a folder", {"s=1", "d/"},
         [](FileOperations& f) { return f.ensure_copy("s", "d"); }, 11, {"d/", "s=1"},
         {"ensure_copy: failed to copy the file {root}/s over to {root}/d, " + kDirErr}},
        {"ensure_copy of a missing file", {},
         [](FileOperations& f) { return f.ensure_copy("s", "d"); }, 11, {},
         {"ensure_copy: failed to copy the file {root}/s over to {root}/d, err: 2"}},
        {"ensure_copy_recursive of a missing source", {},
         [](FileOperations& f) { return f.ensure_copy_recursive("s", "d"); }, 6, {},
         {"ensure_copy_recursive: path doesn't exist: {root}/s, rv: -1, err: 2"}},
        {"ensure_copy_recursive onto a file", {"s/", "s/f=1", "d=2"},
         [](FileOperations& f) { return f.ensure_copy_recursive("s", "d"); }, 7, {"d=2", "s/", "s/f=1"},
         {"ensure_copy_recursive: could not create destination directory: {root}/s, rv: -1, err: 20"}},
        {"ensure_createdir_recursive leaves out the last piece", {},
         [](FileOperations& f) { return int(f.ensure_createdir_recursive(QStringLiteral("a/b/c/file"))); }, 1,
         {"a/", "a/b/", "a/b/c/"}, {"ensure_createdir_recursive pszDir:a/b/c/file"}},
        {"ensure_createdir_recursive of an existing path", {"a/"},
         [](FileOperations& f) { return int(f.ensure_createdir_recursive(QStringLiteral("a"))); }, 1, {"a/"},
         {"ensure_createdir_recursive pszDir:a"}},
        {"ensure_createdir_recursive below a file", {"a=1"},
         [](FileOperations& f) { return int(f.ensure_createdir_recursive(QStringLiteral("a/b/file"))); }, 0,
         {"a=1"},
         {"ensure_createdir_recursive pszDir:a/b/file",
          "ensure_createdir_recursive: failed to create directory: {root}/a/b, err: 20"}},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Numbered folders t/0, t/1 and so on keep the cases apart, so leftovers of one cannot
        // change the result of the next. PlantTree creates the root even when a case lists no
        // lines.
        const fs::path root = Path("t") / std::to_string(index++);
        PlantTree(root, c.before);
        FileOperations ops(root);
        KestTest::LogRecorder log;
        EXPECT_EQ(c.op(ops), c.code);
        // Modes are left out here, so "a.moz-backup=old@0444" in a case's starting tree only sets
        // the scene; the lines expected afterwards carry no '@'.
        EXPECT_EQ(TreeLines(root), c.after);
        EXPECT_EQ(LogLines(log, root), c.log);
    }
}

TEST_F(FileOperationsTest, TreeCopyKeepsModesAndLinksAndLeavesOutTempWork)
{
    const fs::path source = Path("install");
    // Files can be listed below share/ although it is to become 0555, since PlantTree sets modes
    // last. The tree mixes what a copy could easily lose: an executable, read-only and private
    // entries, a relative link and a link whose target does not exist. The name temp.work occurs
    // as a folder at the top, as a folder deeper down and as a plain file.
    PlantTree(source, {
        "KestClient=exe@0755",
        "lib/libKestBase.so.1=so@0644",
        "lib/libKestBase.so->libKestBase.so.1",
        "lib/gone->/no/such/file",
        "KestappCon.ini=ini@0444",
        "private/@0750",
        "private/key=k@0600",
        "share/@0555",
        "share/doc=d@0444",
        "temp.work/",
        "temp.work/old=o",
        "share/deep/temp.work/x=1",
        "share/deep/keep=2",
        "lib/temp.work=file named like the working folder",
    });
    const fs::path root = Path("work");
    // The destination already holds files, so the copy has to replace content and mode together:
    // KestClient must go from 0700 to 0755, and KestappCon.ini must be replaced although it is
    // read-only. The file stale has no counterpart in the source.
    PlantTree(root, {"copy/KestClient=older@0700", "copy/KestappCon.ini=older@0444", "copy/stale=stays@0644"});

    FileOperations ops(root);
    KestTest::LogRecorder log;
    // The source lies outside the root that ops was given and is passed as an absolute path; the
    // destination lies below that root.
    ASSERT_EQ(ops.ensure_copy_recursive(source, root / "copy"), 0);
    EXPECT_TRUE(log.Messages().isEmpty()) << log.Messages().join('\n').toStdString();

    Lines expected;
    // The expected tree is derived from the source's own listing with modes. Dropping each line
    // that contains temp.work removes both folders with their content and also the plain file of
    // that name, while share/deep/ and its keep file remain.
    for (const std::string& line : TreeLines(source, true)) {
        if (line.find("temp.work") == std::string::npos)
            expected.push_back(line);
    }
    // A copy merges into an existing folder and does not clear it first, so this file must survive
    // with its mode. The list is sorted again because TreeLines returns sorted lines and the
    // vectors are compared element by element.
    expected.push_back("stale=stays@0644");
    std::sort(expected.begin(), expected.end());
    // TreeLines masks just the six random characters of a temporary name and keeps the prefix, so
    // the search for ".kest-copy-" below still finds a leftover.
    const Lines copied = TreeLines(root / "copy", true);
    EXPECT_EQ(copied, expected);
    // Nothing half-written is left beside the copies.
    for (const std::string& line : copied)
        EXPECT_EQ(line.find(".kest-copy-"), std::string::npos) << line;
}

// With the file size limit below the file's size, writes fail as on a full disk: the
// copy reports 11, the old destination stays whole and no partial file is left.
TEST_F(FileOperationsTest, CopyThatCannotBeWrittenKeepsTheOldDestination)
{
    const fs::path root = Path("t");
    // The big file has 65536 bytes, sixteen times the limit of 4096 set below, while small has one
    // byte and fits. Both cases run on this one tree, which works because a failed copy must leave
    // the old destinations as they were.
    PlantTree(root, {"src/big=" + std::string(64 * 1024, 'n'), "src/small=s", "dst/big=old", "file=old"});

    struct Case
    {
        const char* name;
        std::function<int(FileOperations&)> op;
    };
    const Case cases[] = {
        {"ensure_copy", [](FileOperations& f) { return f.ensure_copy("src/big", "file"); }},
        {"ensure_copy_recursive", [](FileOperations& f) { return f.ensure_copy_recursive("src", "dst"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The limit is set in a child process because it holds for the whole process and, once the
        // hard limit is lowered, an ordinary user cannot raise it again. The parent keeps its own
        // limits and can read the tree afterwards without restriction.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::signal(SIGXFSZ, SIG_IGN);
            // SIGXFSZ would by default kill the process at the first write past the limit. With
            // the signal ignored, that write fails with EFBIG instead, and the copy gets the
            // chance to clean up and return its code.
            const rlimit limit{4096, 4096};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            // The child must leave through _exit: a normal return would run the fixture's
            // destructor, deleting the temporary folder the parent still needs, and would carry on
            // with the remaining tests in a second process. The operation's code travels as the
            // exit status, which holds eight bits, enough for the expected 11.
            FileOperations ops(root);
            ::_exit(c.op(ops));
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // Tells a child that returned a code from one that was killed by a signal, for which
        // WEXITSTATUS would have no meaning.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 11);
    }
    // The recursive copy may have copied "small" before failing on "big"; the old "big" stays.
    Lines after = TreeLines(root);
    // The order in which a folder's entries are visited is not fixed, so dst/small may or may not
    // be there. Erasing it makes both outcomes compare equal; if it is absent, nothing is erased.
    after.erase(std::remove(after.begin(), after.end(), "dst/small=s"), after.end());
    EXPECT_EQ(after, (Lines{"dst/", "dst/big=old", "file=old", "src/", "src/big=" + std::string(64 * 1024, 'n'),
                            "src/small=s"}));
}

TEST_F(FileOperationsTest, OpenWithPermissions)
{
    struct Case
    {
        const char* name;
        Lines before;
        const char* path;
        const char* mode;
        mode_t permissions;
        bool opens;
        Lines after;  // with modes
    };
    // The permissions argument matters when writing, not when reading: "wb+" with 0755 turns a
    // file of mode 0700 into 0755, while "rb" with 0600 leaves 0751 as it is. "wb+" also empties
    // the file, hence "f=@0755", whereas "rb+" keeps the text abc. The failing cases must leave
    // the tree unchanged, and a missing file opened for reading must not be created.
    const Case cases[] = {
        {"a new file gets the given bits", {}, "new", "wb+", 0755, true, {"new=@0755"}},
        {"a read-only file is patched in place and stays read-only", {"f=abc@0444"}, "f", "rb+", 0444, true,
         {"f=abc@0444"}},
        {"an executable keeps its bits after writing", {"f=abc@0700"}, "f", "wb+", 0755, true, {"f=@0755"}},
        {"reading leaves the mode alone", {"f=abc@0751"}, "f", "rb", 0600, true, {"f=abc@0751"}},
        {"a folder where a file is expected", {"d/@0755"}, "d", "wb+", 0644, false, {"d/@0755"}},
        {"a missing file for reading", {}, "f", "rb", 0644, false, {}},
        {"an unknown mode", {"f=abc@0644"}, "f", "q", 0644, false, {"f=abc@0644"}},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path root = Path("t") / std::to_string(index++);
        PlantTree(root, c.before);
        FileOperations ops(root);
        // Cleared first, so that a nonzero value after a failed open comes from this call and not
        // from planting the tree.
        errno = 0;
        const FileHandle stream = ops.open_with_permissions(c.path, c.mode, c.permissions);
        EXPECT_EQ(stream != nullptr, c.opens);
        if (!stream) {
            EXPECT_NE(errno, 0);
        }
        // Read while the stream is still open, so the final mode has to be in place when
        // open_with_permissions returns, not just once the handle is closed.
        EXPECT_EQ(TreeLines(root, true), c.after);
    }
}

TEST_F(FileOperationsTest, PurgeEmptiesTheDeferredDeletionFolder)
{
    const fs::path root = Path("t");
    PlantTree(root, {"a=new", "a.moz-backup/", "a.moz-backup/x=1@0444", "tobedeleted/"});
    FileOperations ops(root);
    // The backup is a folder with a file in it and cannot be deleted directly, so this call moves
    // it into tobedeleted/ under a random name. That gives the purge an entry made by the real
    // code path.
    ASSERT_EQ(ops.backup_discard("a"), 0);
    // Planting again adds to the existing tree. The folder with mode 0500 gives its owner no write
    // permission, so its content cannot be deleted by an ordinary user until the mode is changed;
    // mozfile adds a plain file beside the folders.
    PlantTree(root, {"tobedeleted/mozolder/@0500", "tobedeleted/mozolder/f=2@0444", "tobedeleted/mozfile=3"});

    EXPECT_EQ(ops.purge_tobedeleted(), 0);
    // The folder itself stays, just emptied, and the live file a is not touched.
    EXPECT_EQ(TreeLines(root), (Lines{"a=new", "tobedeleted/"}));
    // No folder, nothing to do.
    FileOperations empty(Path("none"));
    EXPECT_EQ(empty.purge_tobedeleted(), 0);
}

} // namespace
