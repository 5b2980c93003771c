#pragma once

#include "kestpatch_export.h"

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>

// Ends one process by id, and only if it is the program it should be: the process must
// run exactly `executable` (e.g. "<installation>/KestClient") and belong to the current
// user. It gets SIGTERM, then SIGKILL once the time-out has passed, and `End` returns
// when it is gone. The checks and the signals go through a pidfd, so a process id that
// is reused meanwhile is never signalled. The waits ask `stop` at least every 100 ms.
class KESTPATCH_EXPORT ProcessKiller
{
public:
    enum class Outcome
    {
        NotRunning,  // nothing to end
        Terminated,  // ended after SIGTERM
        Killed,      // ended after SIGKILL
        Refused,     // another program, another user's process, or an id that is never ours: left alone
        Failed,      // could not be signalled, or still there after SIGKILL
        Stopped,     // `stop` answered true before the process was gone
    };

    // The deployment setting "killTimeoutMs", else 5 s.
    static std::chrono::milliseconds DefaultTimeout();

    static Outcome End(pid_t pid, const std::filesystem::path& executable,
                       std::chrono::milliseconds timeout = DefaultTimeout(),
                       const std::function<bool()>& stop = {});
};
