#pragma once

// The main of the benches that run on the demo's exchange lists: the repository's data made
// into its lists (three made-up rows per real one) in *lists, then the benchmarks.
#include "DemoData.h"
#include "DemoMarketLists.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QLoggingCategory>

#include <optional>

inline int RunOnDemoLists(int argc, char** argv, KestDemo::DemoMarketLists** lists)
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("vorn.*=false"));
    QString error;
    const std::optional<KestDemo::DemoData> data = KestDemo::DemoData::Load(KEST_DEMO_DATA_DIR, &error);
    if (!data)
        return 1;
    KestDemo::DemoMarketLists made = KestDemo::DemoMarketLists::Make(*data, 3);
    *lists = &made;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    *lists = nullptr;
    return 0;
}
