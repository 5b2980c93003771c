#pragma once

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace KestBench {

// Initialises Google Benchmark for a ratio measurement: `repetitions` runs of every benchmark,
// randomly interleaved so that a change of machine load falls on subject and reference alike,
// and only the aggregates reported. Flags on the command line come after and win.
inline void InitializeInterleaved(int argc, char** argv, int repetitions)
{
    static std::string repeat = "--benchmark_repetitions=" + std::to_string(repetitions);
    static std::string interleave = "--benchmark_enable_random_interleaving=true";
    static std::string aggregates = "--benchmark_report_aggregates_only=true";
    static std::vector<char*> args;
    args = {argv[0], repeat.data(), interleave.data(), aggregates.data()};
    args.insert(args.end(), argv + 1, argv + argc);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
}

} // namespace KestBench
