/*
 * Runs updates with one manifest instruction on planted trees and compares the exit code, the
 * working folder and the log. The first test covers links, folders that are not empty and missing
 * targets, and starts each case from freshly planted folders. The second reads the prepared
 * removals back from the log, because the final tree cannot show in which order they were queued.
 */
#include "DoUpdateFixture.h"

#include <algorithm>

namespace fs = std::filesystem;
using KestTest::ArchiveItem;
using KestTest::DoUpdateTest;
using KestTest::Lines;
using KestTest::Manifest;
using KestTest::PlantTree;
using KestTest::TreeLines;

namespace {

// Single actions on trees with links, non-empty folders and files in odd places.
TEST_F(DoUpdateTest, ActionsOnUnusualTrees)
{
    struct Case
    {
        const char* name;
        Lines install;
        QByteArray manifest;
        std::vector<ArchiveItem> items;
        int code;
        Lines working; // with modes
        Lines log;     // among the log lines
    };
    // On Linux err 39 is ENOTEMPTY and 20 is ENOTDIR; both leave the update successful. In the
    // rmrfdir case the links point to keep and kdir outside t/, so following them would lose files
    // that must survive. A missing folder yields no actions at all, and the run then ends with 7.
    const Case cases[] = {
        {"rmdir of a folder that is not empty leaves it", {"full/", "full/x=x"}, "rmdir \"full/\"\n", {}, 0,
         {"full/@0755", "full/x=x@0644"}, {"non-fatal error removing directory: full/, rv: 0, err: 39"}},
        {"rmdir of a file leaves it", {"f=f"}, "rmdir \"f/\"\n", {}, 0, {"f=f@0644"},
         {"non-fatal error removing directory: f/, rv: 0, err: 20"}},
        {"remove of a link removes the link only", {"target=t", "ln->target"}, "remove \"ln\"\n", {}, 0,
         {"target=t@0644"}, {"FINISH REMOVEFILE ln"}},
        {"remove of a dangling link", {"ln->nowhere", "k=k"}, "remove \"ln\"\n", {}, 0, {"k=k@0644"}, {}},
        {"add over a link replaces the link, not its target", {"target=t", "ln->target"}, "add \"ln\"\n",
         {{"ln", "new", 0700}}, 0, {"ln=new@0700", "target=t@0644"}, {}},
        {"rmrfdir removes links as links",
         {"t/", "t/a=a", "t/s/", "t/s/b=b", "t/s/ln->../../keep", "t/s/dl->../../kdir", "keep=k", "kdir/f=f"},
         "rmrfdir \"t/\"\n", {}, 0, {"kdir/@0755", "kdir/f=f@0644", "keep=k@0644"},
         {"PREPARE REMOVEFILE t/s/ln", "PREPARE REMOVEFILE t/s/dl"}},
        {"rmrfdir of a missing folder adds nothing", {"k=k"}, "rmrfdir \"none/\"\n", {}, 7, {"k=k@0644"},
         {"empty action list"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both folders go, since each case plants a different tree and leftovers would show up in
        // the comparison.
        fs::remove_all(Working());
        fs::remove_all(Install());
        PlantTree(Install(), c.install);
        std::vector<ArchiveItem> items = c.items;
        items.push_back(Manifest(c.manifest));

        EXPECT_EQ(Run(Archive(items)), c.code);
        EXPECT_EQ(TreeLines(Working(), true), c.working);
        // The log is searched for these lines without regard to their order.
        for (const std::string& line : c.log)
            EXPECT_TRUE(Logged(line)) << line;
    }
}

// rmrfdir removes every folder only after everything inside it.
TEST_F(DoUpdateTest, RmrfdirRemovesContentBeforeFolders)
{
    PlantTree(Install(), {"t/a=a", "t/s/b=b", "t/s/u/c=c", "t/v/", "t/w/d=d", "keep=k"});
    ASSERT_EQ(Run(Archive({Manifest("rmrfdir \"t/\"\n")})), 0);
    EXPECT_EQ(TreeLines(Working()), Lines{"keep=k"});

    Lines prepared;
    for (const std::string& line : Log()) {
        for (const std::string prefix : {"PREPARE REMOVEFILE ", "PREPARE REMOVEDIR "}) {
            if (line.rfind(prefix, 0) == 0)
                prepared.push_back(line.substr(prefix.size()));
        }
    }
    // Four files and the five folders t/, t/s/, t/s/u/, t/v/ and t/w/ make nine removals.
    EXPECT_EQ(prepared.size(), 9u);
    for (size_t i = 0; i < prepared.size(); ++i) {
        // A trailing slash marks a folder. No later entry may begin with its name: "t/s/b" after
        // "t/s/" would fail, and so would the same folder listed twice.
        if (prepared[i].back() != '/')
            continue;
        for (size_t later = i + 1; later < prepared.size(); ++later)
            EXPECT_NE(prepared[later].rfind(prepared[i], 0), 0u) << prepared[later] << " after " << prepared[i];
    }
}

} // namespace
