/*
 * Checks ProcessKiller::End on real processes, by the outcome it returns and by what became of the
 * process. The fixture puts two copies of sleep, both named KestClient, into separate folders;
 * Start runs one of them, and End is given the path of the installed copy as the only program it
 * may end. The processes are children of the test, so an ended one remains as a zombie until it is
 * waited for. That lets a test read the signal that ended it, and each test has to reap what it
 * starts.
 */
#include "CDeployCfg.h"
#include "LogRecorder.h"
#include "ProcessKiller.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <ostream>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Outcome = ProcessKiller::Outcome;

// Readable outcomes in failure messages.
void PrintTo(Outcome outcome, std::ostream* os)
{
    // Indexed by the enumerator's value, so the order must match Outcome and a new outcome needs
    // its name here.
    static const char* const names[] = {"NotRunning", "Terminated", "Killed", "Refused", "Failed", "Stopped"};
    *os << names[static_cast<int>(outcome)];
}

namespace {

struct ChildOptions
{
    bool ignoreTerm = false;
    // Used as the group id as well.
    uid_t user = 0;  // 0: the test's own
};

// Starts `program` (a copy of sleep) for a minute and returns once it runs that program,
// so the process is never caught between fork and exec.
pid_t Start(const fs::path& program, ChildOptions options = {})
{
    const std::string path = program.string();
    int ready[2];
    // Close-on-exec makes the pipe report the result: a successful exec closes the write end and
    // the parent reads 0 bytes, while a failed one sends a byte first.
    if (::pipe2(ready, O_CLOEXEC) != 0)
        return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(ready[0]);
        if (options.ignoreTerm)
            ::signal(SIGTERM, SIG_IGN);  // kept across exec
        // The group is changed first, because a process that has given up root may no longer
        // change it.
        if (options.user != 0 && (::setgid(options.user) != 0 || ::setuid(options.user) != 0))
            ::_exit(126);
        // Every child gets the same argv[0], whatever file it runs, so only the program's path
        // tells the copies apart.
        char* const argv[] = {const_cast<char*>("KestClient"), const_cast<char*>("60"), nullptr};
        ::execv(path.c_str(), argv);
        const char failed = 1;
        [[maybe_unused]] const ssize_t written = ::write(ready[1], &failed, 1);
        ::_exit(127);
    }
    ::close(ready[1]);
    char failed = 0;
    // The parent's own write end must already be closed, or this read would never see the end of
    // the file after a successful exec.
    const ssize_t got = ::read(ready[0], &failed, 1);  // end of file: exec closed the pipe
    ::close(ready[0]);
    // After a failed fork there is no child to reap, and fork's own -1 is returned below.
    if (pid > 0 && got != 0) {
        ::waitpid(pid, nullptr, 0);
        return -1;
    }
    return pid;
}

// Reaps the child if it has ended, so once this returns false the pid must not be used again.
bool StillRunning(pid_t pid)
{
    return ::waitpid(pid, nullptr, WNOHANG) == 0;
}

// SIGKILL cannot be ignored, so the wait also ends for a child that ignores SIGTERM.
void Stop(pid_t pid)
{
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

// Exit signal of a child that ended, or 0.
int EndSignal(pid_t pid)
{
    // Waits for the child to end and reaps it, so it works only once for each pid. A normal exit
    // gives 0.
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFSIGNALED(status))
        return 0;
    return WTERMSIG(status);
}

// An installation whose KestClient is a copy of sleep, and a second copy elsewhere.
class ProcessKillerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        const fs::path base(m_dir.path().toStdString());
        // Another user must be able to reach the copies.
        ::chmod(base.c_str(), 0755);
        m_client = base / "install" / "KestClient";
        m_other = base / "other" / "KestClient";
        // Symbolic links would not do: a process started through one runs /bin/sleep itself, and
        // the two installations would look alike.
        for (const fs::path& copy : {m_client, m_other}) {
            fs::create_directories(copy.parent_path());
            fs::copy_file("/bin/sleep", copy);
            fs::permissions(copy, fs::perms(0755));
        }
    }

    QTemporaryDir m_dir;
    fs::path m_client;
    fs::path m_other;
};

TEST_F(ProcessKillerTest, AClientIgnoringSigtermIsKilledAfterTheTimeOut)
{
    const pid_t pid = Start(m_client, {true});
    ASSERT_GT(pid, 0);
    // Created after Start, so it records only what is logged from here on.
    KestTest::LogRecorder log;
    EXPECT_EQ(ProcessKiller::End(pid, m_client, 300ms), Outcome::Killed);
    EXPECT_EQ(EndSignal(pid), SIGKILL);
    ASSERT_EQ(log.Messages().size(), 1);
    EXPECT_TRUE(log.Messages().first().contains(QStringLiteral("sending SIGKILL")));
}

TEST_F(ProcessKillerTest, AClientThatExitsOnSigtermGetsNoSigkill)
{
    const pid_t pid = Start(m_client);
    ASSERT_GT(pid, 0);
    KestTest::LogRecorder log;
    // End should return as soon as the client exits. The long limit only keeps a slow machine from
    // reaching SIGKILL.
    EXPECT_EQ(ProcessKiller::End(pid, m_client, 30s), Outcome::Terminated);
    EXPECT_EQ(EndSignal(pid), SIGTERM);
    EXPECT_TRUE(log.Messages().isEmpty()) << log.Messages().join('\n').toStdString();
}

// A stop asked for while the client ignores SIGTERM ends the wait within a slice; the
// client gets nothing more.
TEST_F(ProcessKillerTest, TheWaitEndsSoonAfterAStop)
{
    const pid_t pid = Start(m_client, {true});
    ASSERT_GT(pid, 0);
    const auto started = std::chrono::steady_clock::now();
    // Becomes true 300 ms after the start and stays true, so it does not matter how often or when
    // End asks.
    const auto stop = [&] { return std::chrono::steady_clock::now() - started > 300ms; };
    EXPECT_EQ(ProcessKiller::End(pid, m_client, 30s, stop), Outcome::Stopped);
    const auto took = std::chrono::steady_clock::now() - started;
    // 5 s leaves room for a busy machine and is still far below the 30 s time-out, so waiting that
    // out would fail here.
    EXPECT_LT(took, 5s) << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms";
    EXPECT_TRUE(StillRunning(pid));
    Stop(pid);
}

TEST_F(ProcessKillerTest, AnyOtherProcessIsLeftAlone)
{
    struct Case
    {
        const char* name;
        fs::path program;
        ChildOptions options;
    };
    // Each case differs from an acceptable client in one respect: the program, the installation or
    // the user.
    const Case cases[] = {
        {"another program", "/bin/sleep", {}},
        {"a client of another installation", m_other, {}},
        {"the client run by another user", m_client, {false, 65534}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.options.user != 0 && ::geteuid() != 0)
            continue;  // only root can start a process as another user
        const pid_t pid = Start(c.program, c.options);
        ASSERT_GT(pid, 0);
        EXPECT_EQ(ProcessKiller::End(pid, m_client, 100ms), Outcome::Refused);
        EXPECT_TRUE(StillRunning(pid));
        Stop(pid);
    }
    // To kill(), -1 means every process it may signal and 0 the caller's own group; 1 is init and
    // the last is this test. End must refuse them before it sends anything.
    for (const pid_t pid : {pid_t(-1), pid_t(0), pid_t(1), ::getpid()}) {
        SCOPED_TRACE(pid);
        EXPECT_EQ(ProcessKiller::End(pid, m_client, 100ms), Outcome::Refused);
    }
}

TEST_F(ProcessKillerTest, AProcessThatIsGoneNeedsNothing)
{
    // A reaped pid no longer exists, but an unreaped one is a zombie that still has its pid and
    // accepts signals. End must count both as not running.
    for (const bool reaped : {true, false}) {
        SCOPED_TRACE(reaped ? "reaped" : "not yet reaped");
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0)
            ::_exit(0);
        if (reaped) {
            ASSERT_EQ(::waitpid(pid, nullptr, 0), pid);
        } else {
            siginfo_t info{};
            // WNOWAIT waits for the exit but leaves the zombie in place, so the child has surely
            // ended before End looks at it.
            ASSERT_EQ(::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT), 0);
        }
        EXPECT_EQ(ProcessKiller::End(pid, m_client, 100ms), Outcome::NotRunning);
        if (!reaped)
            ::waitpid(pid, nullptr, 0);
    }
}

TEST(ProcessKillerTimeoutTest, TimeOutComesFromTheDeploymentSettings)
{
    CDeployCfg* cfg = CDeployCfg::GetInstance();
    ASSERT_TRUE(cfg->LoadFromData(R"({"killTimeoutMs": 250})"));
    EXPECT_EQ(ProcessKiller::DefaultTimeout(), 250ms);
    // The settings are one shared instance, so this both brings back the default of 5000 ms and
    // keeps the 250 ms from reaching other tests.
    cfg->Reset();
    EXPECT_EQ(ProcessKiller::DefaultTimeout(), 5000ms);
}

} // namespace
