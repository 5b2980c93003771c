#pragma once

#include "InterleavedRuns.h"
#include "RatioReporter.h"

#include <QByteArray>
#include <QtGlobal>

#include <string>
#include <utility>

namespace KestBench {

// Widget benchmarks draw without a display unless the caller picked a platform; call before
// the QApplication is made.
inline void UseOffscreenPlatform()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// Runs every registered benchmark ten times, interleaved, and prints the subject's rate set
// against the reference's through `print`.
inline int RunRatio(int argc, char** argv, std::string subject, std::string reference, RatioReporter::Printer print)
{
    InitializeInterleaved(argc, argv, 10);
    RatioReporter reporter(std::move(subject), std::move(reference), std::move(print));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

} // namespace KestBench
