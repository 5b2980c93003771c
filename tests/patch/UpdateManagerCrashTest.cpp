#include "UpdateRunFixture.h"

#include "UpdateRunState.h"

#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using KestTest::HttpReply;
using KestTest::UpdateRunTest;

namespace {

struct StopPoint
{
    std::string point;  // where the driver stops itself, see UpdateRunDriver
    bool switched;      // the installation is the new tree once killed there
};

void PrintTo(const StopPoint& stop, std::ostream* os)
{
    *os << stop.point;
}

// How a driver process ended or stopped.
struct Outcome
{
    bool stopped = false;
    bool exited = false;
    int exitCode = -1;
};

// Real processes: the headless driver runs the update as the updater does and stops
// itself at one point of the run; the test kills it there with SIGKILL, finds the old or
// the new tree, and a second driver finishes the update.
class UpdateRunCrashTest : public UpdateRunTest, public ::testing::WithParamInterface<StopPoint>
{
protected:
    pid_t StartDriver(pid_t client, const std::string& stopAt)
    {
        const std::string install = Install().string();
        const std::string pid = std::to_string(client);
        const std::string settings = R"({"killTimeoutMs": 300, "downloadStallMs": 20000})";
        const std::string output = Dir("driver-" + std::to_string(++m_drivers) + ".log").string();
        std::vector<std::string> args = {KEST_UPDATE_RUN_DRIVER, "--install-dir", install, "--client-pid", pid,
                                         "--settings", settings};
        if (!stopAt.empty())
            args.insert(args.end(), {"--stop-at", stopAt});
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        const int log = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        const pid_t child = ::fork();
        if (child == 0) {
            ::dup2(log, STDOUT_FILENO);
            ::dup2(log, STDERR_FILENO);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(log);
        return child;
    }

    // Waits until the driver stops itself or exits.
    static Outcome Wait(pid_t driver)
    {
        Outcome outcome;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            const pid_t got = ::waitpid(driver, &status, WNOHANG | WUNTRACED);
            if (got == driver && WIFSTOPPED(status)) {
                outcome.stopped = true;
                return outcome;
            }
            if (got == driver && WIFEXITED(status)) {
                outcome.exited = true;
                outcome.exitCode = WEXITSTATUS(status);
                return outcome;
            }
            if (got == driver)
                return outcome;  // killed by a signal
            QThread::msleep(10);
        }
        ::kill(driver, SIGKILL);
        ::waitpid(driver, nullptr, 0);
        return outcome;
    }

    std::string DriverLog(int n) { return KestTest::ReadText(Dir("driver-" + std::to_string(n) + ".log")); }

    int m_drivers = 0;
};

TEST_P(UpdateRunCrashTest, AKilledRunLeavesTheOldOrTheNewTreeAndASecondRunFinishes)
{
    const StopPoint& stop = GetParam();
    HttpReply body;
    body.body = Complete();
    // Slow enough that the first progress report comes before the last byte.
    body.chunkSize = std::max(64, int(Complete().size() / 16));
    body.chunkPauseMs = 15;
    WriteUpdateJson({OfferOf("complete", Serve("c.mar", body), Complete())});
    const pid_t client = StartClient();
    ASSERT_GT(client, 0);

    const pid_t first = StartDriver(client, stop.point);
    ASSERT_GT(first, 0);
    const Outcome stopped = Wait(first);
    ASSERT_TRUE(stopped.stopped) << "exit " << stopped.exitCode << "\n" << DriverLog(1);
    ASSERT_EQ(::kill(first, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(first, &status, 0), first);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    EXPECT_EQ(ClientEndSignal(client), SIGTERM);

    EXPECT_EQ(InstallTree(), stop.switched ? NewTree() : OldTree());

    const int requestsBefore = server.requestCount();
    const pid_t second = StartDriver(client, std::string());
    const Outcome finished = Wait(second);
    EXPECT_TRUE(finished.exited && finished.exitCode == 0) << DriverLog(2);
    EXPECT_EQ(InstallTree(), NewTree());
    EXPECT_FALSE(fs::exists(fs::symlink_status(Working())));
    EXPECT_EQ(UpdateRunState::Load(ToQString(UpdateFolder()) + QLatin1Char('/')).step, UpdateRunState::Step::Done);
    // Once switched, the second run fetches nothing.
    EXPECT_EQ(server.requestCount() - requestsBefore, stop.switched ? 0 : 1);
}

std::vector<StopPoint> StopPoints()
{
    std::vector<StopPoint> points = {{"download-progress", false}, {"copy", false}};
    for (const char* kind : {"prepare", "execute", "finish"}) {
        // The fifth action's finish reports 100 and is therefore not reported; the
        // stop before the switch comes right after it.
        const int reports = std::string(kind) == "finish" ? 4 : 5;
        for (int n = 1; n <= reports; ++n)
            points.push_back({std::string(kind) + ":" + std::to_string(n), false});
    }
    points.push_back({"before-switch", false});
    points.push_back({"after-switch", true});
    points.push_back({"cleanup", true});
    return points;
}

INSTANTIATE_TEST_SUITE_P(Stop, UpdateRunCrashTest, ::testing::ValuesIn(StopPoints()),
                         [](const ::testing::TestParamInfo<StopPoint>& info) {
                             std::string name = info.param.point;
                             for (char& c : name) {
                                 if (c == ':' || c == '-')
                                     c = '_';
                             }
                             return name;
                         });

} // namespace
