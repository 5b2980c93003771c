/*
 * Runs whole updates from small archives and compares the exit code, the full list of progress
 * reports, the log and the resulting tree with what each case expects. Steps and Join build the
 * expected reports, phase by phase, in the order in which the run must send them. The update
 * manager and the working folder are shared by the cases, so both are cleared before each run, and
 * the stop point is set before the run starts.
 */
#include "DoUpdateFixture.h"

#include <optional>

namespace fs = std::filesystem;
using KestTest::ArchiveItem;
using KestTest::DoUpdateTest;
using KestTest::Lines;
using KestTest::Manifest;
using KestTest::PlantTree;
using KestTest::Reports;
using KestTest::TreeLines;

namespace {

// Steps puts the percent directly in front of these texts, so they begin with a blank. The cancel
// report has its 100 built in.
const std::string kPrepare = " 准备解压文件中...";
const std::string kExecute = " 正在执行更新...";
const std::string kFinish = " 正在结束更新...请稍候";
const std::string kCancel = "100 取消更新...";

Reports Steps(std::initializer_list<int> percents, const std::string& text)
{
    Reports reports;
    for (int percent : percents)
        reports.push_back(std::to_string(percent) + text);
    return reports;
}

Reports Join(std::initializer_list<Reports> parts)
{
    Reports all;
    for (const Reports& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Progress of whole runs: prepare 30-45, execute 45-85 weighted by the actions' costs
// (a removal with nothing to remove costs nothing), finish 85-100 without the 100; the
// stop flag ends the run between two actions and every change is undone.
TEST_F(DoUpdateTest, ProgressAndStop)
{
    PlantTree(Install(), {"old.txt=old"});
    // Taken before the first run, as the state that a stopped update must bring back.
    const Lines installBefore = TreeLines(Install(), true);
    const QByteArray fourAdds = "add \"w\"\nadd \"x\"\nadd \"y\"\nadd \"z\"\n";
    struct Case
    {
        const char* name;
        QByteArray manifest;
        std::optional<int> stopAt;
        int code;
        Reports reports;
        Lines neverExecuted;
    };
    // Percents are cut to whole numbers. Four actions prepare in steps of 15 / 4, so 33.75 is
    // reported as 33 and 37.5 as 37; three equal actions execute in steps of 40 / 3, giving 58, 71
    // and 85. A removal without cost repeats 45. A stop during execution still passes through the
    // finish phase and reports the cancel twice, a stop during preparation reports it once.
    const Case cases[] = {
        {"four actions", fourAdds, std::nullopt, 0,
         Join({Steps({33, 37, 41, 45}, kPrepare), Steps({55, 65, 75, 85}, kExecute), Steps({88, 92, 96}, kFinish)}),
         {}},
        {"three actions", "add \"w\"\nadd \"x\"\nadd \"y\"\n", std::nullopt, 0,
         Join({Steps({35, 40, 45}, kPrepare), Steps({58, 71, 85}, kExecute), Steps({90, 95}, kFinish)}), {}},
        {"a removal with nothing to remove costs nothing", "remove \"gone\"\nadd \"w\"\nadd \"x\"\n", std::nullopt, 0,
         Join({Steps({35, 40, 45}, kPrepare), Steps({45, 65, 85}, kExecute), Steps({90, 95}, kFinish)}), {}},
        {"nothing to execute at all", "remove \"gone\"\nrmdir \"gone/\"\n", std::nullopt, 0,
         Join({Steps({37, 45}, kPrepare), Steps({92}, kFinish)}), {}},
        {"stop after the second action", fourAdds, 65, -1,
         Join({Steps({33, 37, 41, 45}, kPrepare), Steps({55, 65}, kExecute), {kCancel}, Steps({88, 92, 96}, kFinish),
               {kCancel}}),
         {"EXECUTE ADD y", "EXECUTE ADD z"}},
        {"stop while preparing", fourAdds, 37, -1, Join({Steps({33, 37}, kPrepare), {kCancel}}),
         {"PREPARE ADD y", "EXECUTE ADD w"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CUpdateManager::GetInstance()->Reset();
        fs::remove_all(Working());
        StopAt(c.stopAt);
        // All four files are packed in every case, also where the manifest names fewer of them.
        const fs::path archive =
            Archive({Manifest(c.manifest), {"w", "w"}, {"x", "x"}, {"y", "y"}, {"z", "z"}});

        EXPECT_EQ(Run(archive), c.code);
        EXPECT_EQ(Progress(), c.reports);
        for (const std::string& line : c.neverExecuted)
            EXPECT_FALSE(Logged(line)) << line;
        if (c.code != 0) {
            // A stopped run must leave the working folder with the installed files and modes,
            // without any of the files already added.
            EXPECT_EQ(TreeLines(Working(), true), installBefore);
        }
    }
}

} // namespace
