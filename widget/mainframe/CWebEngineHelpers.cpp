#include "CWebEngineHelpers.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// The kernel's name of the web engine's helper program ("QtWebEngineProcess", cut to 15
// characters); readable for every process of the user, sandboxed ones included.
const char kWebEngineHelper[] = "QtWebEngineProc";
// How long the helpers may take to end after SIGTERM, and after SIGKILL.
constexpr int kTermWaitMs = 3000;
constexpr int kKillWaitMs = 2000;

struct ProcessEntry
{
    pid_t parent = 0;
    std::string name;
};

// Every running process with its parent and name, from /proc.
std::map<pid_t, ProcessEntry> Processes()
{
    std::map<pid_t, ProcessEntry> processes;
    std::error_code error;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string id = entry.path().filename().string();
        if (id.empty() || id.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream stat(entry.path() / "stat");
        std::string text;
        std::getline(stat, text);
        // "pid (name) state ppid ...": the name may hold blanks and parentheses.
        const std::size_t open = text.find('(');
        const std::size_t close = text.rfind(')');
        long parent = 0;
        char state = 0;
        if (open == std::string::npos || close == std::string::npos || close < open
            || std::sscanf(text.c_str() + close + 1, " %c %ld", &state, &parent) != 2)
            continue;
        processes[pid_t(std::strtol(id.c_str(), nullptr, 10))] = {pid_t(parent), text.substr(open + 1, close - open - 1)};
    }
    return processes;
}

// The web engine's helpers below this process: its zygote and the page processes the
// zygote made.
std::set<pid_t> WebEngineHelpers()
{
    const std::map<pid_t, ProcessEntry> processes = Processes();
    const pid_t self = ::getpid();
    std::set<pid_t> helpers;
    for (const auto& [pid, entry] : processes) {
        if (entry.name != kWebEngineHelper)
            continue;
        // A chain of parents ends at init; the count guards against a loop read mid-change.
        pid_t up = entry.parent;
        for (std::size_t steps = 0; up > 1 && steps < processes.size(); ++steps) {
            if (up == self) {
                helpers.insert(pid);
                break;
            }
            const auto next = processes.find(up);
            up = next == processes.end() ? 0 : next->second.parent;
        }
    }
    return helpers;
}

// Sends the signal to every process not yet gone, then waits up to the time for them all;
// whether they are gone. Each pidfd names the process it was opened for, however its id
// is used later.
bool SignalAndWait(const std::vector<int>& pidfds, int signal, int waitMs)
{
    std::vector<pollfd> waiting;
    for (int pidfd : pidfds) {
        pollfd entry{pidfd, POLLIN, 0};
        if (::poll(&entry, 1, 0) == 1)
            continue; // already gone
        ::syscall(SYS_pidfd_send_signal, pidfd, signal, nullptr, 0);
        waiting.push_back(entry);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    while (!waiting.empty()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        if (::poll(waiting.data(), waiting.size(), int(left.count())) < 0 && errno != EINTR)
            return false;
        waiting.erase(std::remove_if(waiting.begin(), waiting.end(), [](const pollfd& p) { return p.revents != 0; }),
                      waiting.end());
    }
    return true;
}

} // namespace

void CWebEngineHelpers::EndAll()
{
    std::map<pid_t, int> opened;
    for (pid_t pid : WebEngineHelpers()) {
        const int pidfd = int(::syscall(SYS_pidfd_open, pid, 0));
        if (pidfd >= 0)
            opened[pid] = pidfd;
    }
    // An id read before its pidfd was opened may have gone to another process meanwhile:
    // only what is still a helper below this process is signalled.
    const std::set<pid_t> still = WebEngineHelpers();
    std::vector<int> pidfds;
    for (const auto& [pid, pidfd] : opened) {
        if (still.count(pid))
            pidfds.push_back(pidfd);
    }
    if (!SignalAndWait(pidfds, SIGTERM, kTermWaitMs) && !SignalAndWait(pidfds, SIGKILL, kKillWaitMs))
        std::fprintf(stderr, "web engine helpers still run after SIGKILL\n");
    for (const auto& [pid, pidfd] : opened)
        ::close(pidfd);
}
