/*
 * Ends a single process after matching it to an expected executable and to the current user. End
 * opens a pidfd before it looks at /proc, reads the program link and the user ids, and then
 * confirms through the pidfd that the process is still there, so that what was read belongs to the
 * process it signals. Only then does it send SIGTERM, wait, and send SIGKILL if that was not
 * enough. Both waits go through WaitGone, which polls the pidfd in short slices when a stop
 * function is given.
 */
#include "ProcessKiller.h"

#include "CDeployCfg.h"
#include "PatchLog.h"

#include <QDebug>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <fstream>
#include <poll.h>
#include <string>
#include <sys/syscall.h>
#include <unistd.h>

namespace fs = std::filesystem;
using std::chrono::milliseconds;

namespace {

const milliseconds kDefaultTimeout(5000);
// SIGKILL cannot be refused, but a process stuck in the kernel may take a while to go.
const milliseconds kKillWait(10000);

void Log(pid_t pid, const QString& text)
{
    qCDebug(lcKestPatch).noquote() << QStringLiteral("end process %1: %2").arg(pid).arg(text);
}

// Gives -1 with errno set on failure; End reads errno right after the call.
int PidfdOpen(pid_t pid)
{
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
}

// Signal 0 delivers nothing and only tests whether the process can still be signalled.
int PidfdSignal(int pidfd, int signal)
{
    return static_cast<int>(::syscall(SYS_pidfd_send_signal, pidfd, signal, nullptr, 0));
}

// The longest a wait goes without asking whether to stop.
const milliseconds kStopSlice(100);

// Why a wait ended. A poll error other than EINTR is reported as TimedOut too.
enum class Wait
{
    Gone,
    TimedOut,
    Stopped,
};

// Until the process has exited, `timeout` has passed or `stop` answers true.
Wait WaitGone(int pidfd, milliseconds timeout, const std::function<bool()>& stop = {})
{
    // A steady clock keeps the deadline right when the system time is changed.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // Held at 0 or more, because poll takes a negative time-out as no limit.
        const milliseconds left = std::max(
            milliseconds(0), std::chrono::duration_cast<milliseconds>(deadline - std::chrono::steady_clock::now()));
        // With a stop function and 250 ms left, the polls last about 100, 100 and 50 ms; without
        // one, a single poll covers all the time left.
        const milliseconds slice = stop ? std::min(left, kStopSlice) : left;
        pollfd entry{pidfd, POLLIN, 0};
        const int ready = ::poll(&entry, 1, static_cast<int>(slice.count()));
        // A pidfd becomes readable when its process has exited.
        if (ready > 0)
            return Wait::Gone;
        if (ready < 0 && errno != EINTR)
            return Wait::TimedOut;
        if (stop && stop())
            return Wait::Stopped;
        // An expired poll ends the wait only if its slice was all the time left; otherwise the
        // next round goes on.
        if (ready == 0 && slice == left)
            return Wait::TimedOut;
    }
}

bool Gone(int pidfd)
{
    return WaitGone(pidfd, milliseconds(0)) == Wait::Gone;
}

// Real and effective user id of the process, from its status file.
bool ReadUids(pid_t pid, uid_t& real, uid_t& effective)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Uid:", 0) != 0)
            continue;
        const char* p = line.data() + 4;
        const char* end = line.data() + line.size();
        uid_t values[2] = {};
        // The real id comes first and the effective id second; the further ids on the line are not
        // read.
        for (uid_t& value : values) {
            while (p < end && (*p == ' ' || *p == '\t'))
                ++p;
            const auto [next, error] = std::from_chars(p, end, value);
            if (error != std::errc())
                return false;
            p = next;
        }
        real = values[0];
        effective = values[1];
        return true;
    }
    // Also reached when the status file could not be opened, as getline then fails at once.
    return false;
}

// Closes the pidfd on every way out of End. Copying is barred because two owners would close the
// same descriptor number twice.
class Fd
{
public:
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

} // namespace

milliseconds ProcessKiller::DefaultTimeout()
{
    const std::optional<int> setting = CDeployCfg::GetInstance()->GetKillTimeoutMs();
    return setting ? milliseconds(*setting) : kDefaultTimeout;
}

ProcessKiller::Outcome ProcessKiller::End(pid_t pid, const fs::path& executable, milliseconds timeout,
                                          const std::function<bool()>& stop)
{
    // 0, -1 and 1 would reach whole groups or init; our own id is never the client.
    if (pid <= 1 || pid == ::getpid()) {
        Log(pid, QStringLiteral("refused: not a client process id"));
        return Outcome::Refused;
    }
    const Fd pidfd(PidfdOpen(pid));
    if (pidfd.get() < 0) {
        if (errno == ESRCH)
            return Outcome::NotRunning;
        Log(pid, QStringLiteral("cannot be opened, err: %1").arg(errno));
        return Outcome::Failed;
    }
    // A process that has exited but was not yet reaped by its parent can still be opened, so this
    // needs its own check.
    if (Gone(pidfd.get()))
        return Outcome::NotRunning;

    std::error_code error;
    const fs::path running = fs::read_symlink("/proc/" + std::to_string(pid) + "/exe", error);
    // The link in /proc holds a resolved path, so the expected one is resolved too; otherwise an
    // installation reached through a link would not match.
    const fs::path expected = fs::weakly_canonical(fs::absolute(executable), error);
    uid_t realUid = 0;
    uid_t effectiveUid = 0;
    const bool uidsRead = ReadUids(pid, realUid, effectiveUid);
    // The pidfd still names the process that was opened: what /proc showed was about it.
    if (Gone(pidfd.get()) || PidfdSignal(pidfd.get(), 0) != 0)
        return Outcome::NotRunning;
    if (running.empty() || running != expected) {
        Log(pid, QStringLiteral("refused: runs \"%1\", not \"%2\"")
                     .arg(QString::fromStdString(running.string()), QString::fromStdString(expected.string())));
        return Outcome::Refused;
    }
    // Both ids must match, so a program running under another effective id is refused even if this
    // user started it.
    if (!uidsRead || realUid != ::getuid() || effectiveUid != ::getuid()) {
        Log(pid, QStringLiteral("refused: belongs to another user"));
        return Outcome::Refused;
    }

    // The last point at which a stop leaves the process without any signal.
    if (stop && stop())
        return Outcome::Stopped;
    if (PidfdSignal(pidfd.get(), SIGTERM) != 0) {
        if (errno == ESRCH)
            return Outcome::NotRunning;
        Log(pid, QStringLiteral("SIGTERM failed, err: %1").arg(errno));
        return Outcome::Failed;
    }
    switch (WaitGone(pidfd.get(), timeout, stop)) {
    case Wait::Gone:
        return Outcome::Terminated;
    case Wait::Stopped:
        Log(pid, QStringLiteral("stopped while waiting after SIGTERM"));
        return Outcome::Stopped;
    case Wait::TimedOut:
        break;
    }

    Log(pid, QStringLiteral("still running %1 ms after SIGTERM, sending SIGKILL").arg(timeout.count()));
    // ESRCH means it exited after the time-out; the wait below then ends at once and the outcome
    // is Killed.
    if (PidfdSignal(pidfd.get(), SIGKILL) != 0 && errno != ESRCH) {
        Log(pid, QStringLiteral("SIGKILL failed, err: %1").arg(errno));
        return Outcome::Failed;
    }
    switch (WaitGone(pidfd.get(), kKillWait, stop)) {
    case Wait::Gone:
        return Outcome::Killed;
    case Wait::Stopped:
        Log(pid, QStringLiteral("stopped while waiting after SIGKILL"));
        return Outcome::Stopped;
    case Wait::TimedOut:
        break;
    }
    Log(pid, QStringLiteral("still running after SIGKILL"));
    return Outcome::Failed;
}
