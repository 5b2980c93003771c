/*
 * Runs file operations on a planted tree with links that lead to a folder beside it, and checks
 * that this folder stays as it was. A table pairs each call with its return code and with lines
 * the tree must show afterwards. For each case the loop plants a new tree, roots a FileOperations
 * there, runs the call and compares the outside folder with a snapshot taken before the first
 * case. The cases share that outside folder, so damage done by one would make later ones fail too.
 */
#include "FileOperations.h"
#include "FileOperationsFixture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace fs = std::filesystem;
using KestTest::Lines;
using KestTest::PlantTree;
using KestTest::TreeLines;

namespace {

// A tree whose "lib" is a link to an outside folder holding a canary: whatever is asked
// below "lib" must leave the outside folder exactly as it was.
TEST(FileOperationsConfinementTest, NothingOutsideTheTreeIsTouched)
{
    QTemporaryDir dir;
    const fs::path base(dir.path().toStdString());
    const fs::path outside = base / "outside";
    const std::string out = outside.string();
    // The egg is read-only and the snapshot below records modes, so a call that merely changed
    // permissions through the link would be noticed as well.
    PlantTree(outside, {"canary=alive@0644", "sub/", "sub/egg=1@0444"});
    const Lines outsideBefore = TreeLines(outside, true);

    using Op = std::function<int(FileOperations&)>;
    struct Case
    {
        const char* name;
        Op op;
        int code;
        // A subset check: each line given must occur, extra lines are ignored, and an empty list
        // demands nothing of the tree.
        Lines mustHold;  // lines the tree shows afterwards
    };
    // A link as the last name can be handled itself: ensure_remove drops canarylink, and
    // ensure_copy puts a regular file in its place, hence canarylink=payload. Links are not
    // refused as such: inner leads to real within the root, so a copy to inner/y lands in real/y.
    // Failure codes follow each method's own convention, which is why ensure_createdir_recursive
    // reports 0 where others report 3 or -1.
    const Case cases[] = {
        {"remove below the link", [](FileOperations& f) { return f.ensure_remove("lib/canary"); }, -1, {}},
        {"remove a tree below the link", [](FileOperations& f) { return f.ensure_remove_recursive("lib/sub"); }, -1,
         {}},
        {"remove the link itself", [](FileOperations& f) { return f.ensure_remove_recursive("lib/"); }, 0, {}},
        {"remove the whole tree", [](FileOperations& f) { return f.ensure_remove_recursive(f.root()); }, 0, {}},
        {"remove a link to the canary", [](FileOperations& f) { return f.ensure_remove("canarylink"); }, 0, {}},
        {"back up below the link", [](FileOperations& f) { return f.backup_create("lib/canary"); }, 3, {}},
        {"restore below the link", [](FileOperations& f) { return f.backup_restore("lib/canary"); }, 3, {}},
        {"discard below the link", [](FileOperations& f) { return f.backup_discard("lib/canary"); }, 3, {}},
        {"rename into the link", [](FileOperations& f) { return f.rename_file("x", "lib/new"); }, 3, {"x=payload"}},
        {"rename out of the link", [](FileOperations& f) { return f.rename_file("lib/canary", "stolen"); }, 3, {}},
        {"copy over the canary", [](FileOperations& f) { return f.ensure_copy("x", "lib/canary"); }, 3, {}},
        {"copy over a link to the canary", [](FileOperations& f) { return f.ensure_copy("x", "canarylink"); }, 0,
         {"canarylink=payload"}},
        {"copy a tree onto the link", [](FileOperations& f) { return f.ensure_copy_recursive("pkg", "lib"); }, 3,
         {}},
        {"copy a tree below the link", [](FileOperations& f) { return f.ensure_copy_recursive("pkg", "lib/new"); },
         3, {}},
        {"copy a tree holding the link", [](FileOperations& f) { return f.ensure_copy_recursive("pkg", "copy"); },
         0, {"copy/", "copy/f=1", "copy/lib->" + out}},
        {"write through the link", [](FileOperations& f) { return f.open_with_permissions("lib/canary", "wb+", 0644) ? 0 : -1; },
         -1, {}},
        {"write through a link to the canary",
         [](FileOperations& f) { return f.open_with_permissions("canarylink", "wb+", 0644) ? 0 : -1; }, -1, {}},
        {"create folders below the link", [](FileOperations& f) { return f.ensure_parent_dir("lib/a/b"); }, 3, {}},
        {"create folders below the link, recursively",
         [](FileOperations& f) { return int(f.ensure_createdir_recursive(QStringLiteral("lib/a/b"))); }, 0, {}},
        {"a relative path climbing out", [](FileOperations& f) { return f.ensure_remove("../outside/canary"); }, -1,
         {}},
        {"an absolute path outside", [&](FileOperations& f) { return f.ensure_copy("x", outside / "canary"); }, 3,
         {}},
        {"a link that stays inside is followed", [](FileOperations& f) { return f.ensure_copy("x", "inner/y"); }, 0,
         {"real/y=payload"}},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path root = base / "t" / std::to_string(index++);
        // The outside targets are absolute, while inner's is resolved from the folder holding the
        // link. It can be planted before real/ because a symbolic link needs no existing target.
        PlantTree(root, {"lib->" + out, "canarylink->" + out + "/canary", "inner->real", "real/", "x=payload",
                         "pkg/f=1", "pkg/lib->" + out});
        FileOperations ops(root);
        EXPECT_EQ(c.op(ops), c.code);
        EXPECT_EQ(TreeLines(outside, true), outsideBefore);
        const Lines after = TreeLines(root);
        for (const std::string& line : c.mustHold)
            EXPECT_NE(std::find(after.begin(), after.end(), line), after.end()) << line;
    }
}

} // namespace
