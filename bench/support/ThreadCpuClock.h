#pragma once

#include <chrono>
#include <time.h>

namespace KestBench {

// The calling thread's CPU time, as a std::chrono clock: on a machine shared by many builds,
// time spent waiting for a core is not the measured code's cost. For UseManualTime().
struct ThreadCpuClock
{
    using duration = std::chrono::nanoseconds;
    using rep = duration::rep;
    using period = duration::period;
    using time_point = std::chrono::time_point<ThreadCpuClock>;
    static constexpr bool is_steady = true;

    static time_point now()
    {
        timespec now {};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return time_point(duration(static_cast<rep>(now.tv_sec) * 1000000000 + now.tv_nsec));
    }
};

inline double Seconds(ThreadCpuClock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

} // namespace KestBench
