#include "UpdateRunFixture.h"

#include "UpdateRunState.h"

#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using KestTest::HttpReply;
using KestTest::Lines;
using KestTest::UpdateRunTest;

namespace {

struct StopPoint
{
    std::string point;         // where the driver stops itself, see UpdateRunDriver
    bool switched;             // the installation is the new tree once killed there
    bool clientEnded = true;   // the client was ended before that point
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
class UpdateRunDriverTest : public UpdateRunTest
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

    static int Count(const std::string& text, const std::string& line)
    {
        int count = 0;
        for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1))
            ++count;
        return count;
    }

    // The points a driver reached, with their times in microseconds since its start.
    std::vector<std::pair<std::string, long long>> Reached(int n)
    {
        std::vector<std::pair<std::string, long long>> points;
        std::istringstream lines(DriverLog(n));
        std::string line;
        while (std::getline(lines, line)) {
            std::istringstream words(line);
            std::string at;
            std::string point;
            long long time = 0;
            if (words >> at >> point >> time && at == "at")
                points.emplace_back(point, time);
        }
        return points;
    }

    int m_drivers = 0;
};

class UpdateRunCrashTest : public UpdateRunDriverTest, public ::testing::WithParamInterface<StopPoint>
{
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
    EXPECT_EQ(ClientEndSignal(client), stop.clientEnded ? SIGTERM : 0);

    EXPECT_EQ(InstallTree(), stop.switched ? NewTree() : OldTree());

    const int requestsBefore = server.requestCount();
    const pid_t second = StartDriver(client, std::string());
    const Outcome finished = Wait(second);
    EXPECT_TRUE(finished.exited && finished.exitCode == 0) << DriverLog(2);
    EXPECT_EQ(InstallTree(), NewTree());
    EXPECT_EQ(Beside(), KestTest::Lines());
    EXPECT_FALSE(fs::exists(StateFile()));
    // Once switched, the second run fetches nothing, and says so once.
    EXPECT_EQ(server.requestCount() - requestsBefore, stop.switched ? 0 : 1);
    EXPECT_EQ(Count(DriverLog(2), "100 更新完成..."), 1);
    EXPECT_EQ(ClientEndSignal(client), SIGTERM);

    // The run is over: the same version offered again is fetched and applied again.
    const pid_t third = StartDriver(StartClient(), std::string());
    const Outcome again = Wait(third);
    EXPECT_TRUE(again.exited && again.exitCode == 0) << DriverLog(3);
    EXPECT_EQ(server.requestCount() - requestsBefore, stop.switched ? 1 : 2);
    EXPECT_EQ(InstallTree(), NewTree());
    EXPECT_EQ(Beside(), KestTest::Lines());
}

std::vector<StopPoint> StopPoints()
{
    std::vector<StopPoint> points = {{"check", false, false}, {"end-client", false, false},
                                     {"download-progress", false}, {"copy", false}};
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

// A run killed with SIGKILL at random moments of its check, copy, apply and switch: the
// driver stops at the start of a phase, goes on, and is killed after a random part of
// the time that phase took in an undisturbed run. After each kill the installation is
// the old or the new tree, and a second run ends in the new one with nothing beside it.
TEST_F(UpdateRunDriverTest, KilledAtRandomMomentsTheInstallationIsAlwaysWhole)
{
    AddBulk(200, 512);
    HttpReply body;
    body.body = Complete();
    WriteUpdateJson({OfferOf("complete", Serve("c.mar", body), Complete())});

    struct Phase
    {
        const char* name;
        const char* from;  // where the driver stops
        const char* to;    // where the phase ends in an undisturbed run
    };
    const Phase phases[] = {
        {"check", "check", "download"},
        {"copy", "copy", "prepare:1"},
        {"apply", "prepare:1", "before-switch"},
        {"switch", "before-switch", "exit"},
    };
    // Where a point of the driver's log falls.
    const auto phaseOf = [](const std::string& point) -> std::string {
        if (point == "check" || point == "end-client")
            return "check";
        if (point.rfind("download", 0) == 0)
            return "download";
        if (point == "copy")
            return "copy";
        if (point == "before-switch" || point == "after-switch" || point == "cleanup" || point == "exit")
            return "switch";
        return "apply";
    };

    const pid_t calibration = StartDriver(StartClient(), std::string());
    const Outcome undisturbed = Wait(calibration);
    ASSERT_TRUE(undisturbed.exited && undisturbed.exitCode == 0) << DriverLog(m_drivers);
    std::map<std::string, long long> times;
    for (const auto& [point, time] : Reached(m_drivers))
        times.emplace(point, time);
    for (const Phase& phase : phases)
        ASSERT_TRUE(times.count(phase.from) && times.count(phase.to)) << phase.name << "\n" << DriverLog(m_drivers);

    const unsigned seed = std::random_device()();
    std::mt19937 random(seed);
    std::map<std::string, int> killedIn;
    int killed = 0;
    int oldTrees = 0;
    // A loaded machine stretches some phases past their random kill moment: more attempts
    // until every phase has seen a kill.
    const auto everyPhaseKilled = [&killedIn] {
        for (const char* phase : {"check", "copy", "apply", "switch"})
            if (killedIn[phase] < 1)
                return false;
        return true;
    };
    for (int attempt = 0; (killed < 32 || !everyPhaseKilled()) && attempt < 160; ++attempt) {
        const Phase& phase = phases[attempt % std::size(phases)];
        SCOPED_TRACE(std::string(phase.name) + ", attempt " + std::to_string(attempt) + ", seed "
                     + std::to_string(seed));
        ResetInstall();
        const long long span = std::max(1LL, times[phase.to] - times[phase.from]);
        const long long delayUs = std::uniform_int_distribution<long long>(0, span)(random);

        const pid_t driver = StartDriver(StartClient(), phase.from);
        ASSERT_GT(driver, 0);
        const int log = m_drivers;
        ASSERT_TRUE(Wait(driver).stopped) << DriverLog(log);
        ::kill(driver, SIGCONT);
        ::usleep(static_cast<useconds_t>(delayUs));
        ::kill(driver, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(driver, &status, 0), driver);
        const Lines tree = InstallTree();
        ASSERT_TRUE(tree == OldTree() || tree == NewTree()) << "a half-switched tree after " << delayUs << " us";
        if (WIFSIGNALED(status)) {
            ++killed;
            oldTrees += tree == OldTree() ? 1 : 0;
            const auto points = Reached(log);
            ++killedIn[points.empty() ? std::string("start") : phaseOf(points.back().first)];
        }

        const pid_t again = StartDriver(StartClient(), std::string());
        const Outcome finished = Wait(again);
        ASSERT_TRUE(finished.exited && finished.exitCode == 0) << DriverLog(m_drivers);
        ASSERT_EQ(InstallTree(), NewTree());
        ASSERT_EQ(Beside(), Lines());
        ASSERT_FALSE(fs::exists(StateFile()));
    }

    std::ostringstream spread;
    for (const auto& [phase, count] : killedIn)
        spread << " " << phase << "=" << count;
    std::cout << "killed " << killed << " runs (seed " << seed << "):" << spread.str() << "; old tree after "
              << oldTrees << ", new tree after " << killed - oldTrees << std::endl;
    EXPECT_GE(killed, 30);
    for (const char* phase : {"check", "copy", "apply", "switch"})
        EXPECT_GE(killedIn[phase], 1) << phase << ":" << spread.str();
}

} // namespace
