// Start-up of the client as a user sees it: from starting the program to the login dialog
// on screen, and on to the main window after logging in to the demo back end, with the
// program's peak memory. Each iteration starts a fresh process (KestClientDemoRun, which
// runs the client's own start-up and logs in with the demo account). The reference is a
// bare dialog and main window of the same toolkit started the same way, so the ratio shows
// what the client adds to what any Qt program costs on this machine.
//
// Run on a display: xvfb-run -a build/bin/ClientStartupBench --benchmark_repetitions=5
#include "DemoBackEndProcess.h"
#include "RatioReporter.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMap>
#include <QProcess>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

ClientTest::DemoBackEndProcess* backEnd = nullptr;

// Starts the program and notes when each state line arrives; the peak memory is the
// program's own report.
bool RunOnce(const QStringList& arguments, QMap<QByteArray, double>* marks, QString* error)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer clock;
    clock.start();
    process.start(QStringLiteral(KEST_DEMO_RUN), arguments);
    QByteArray pending;
    while (process.state() != QProcess::NotRunning || process.bytesAvailable() > 0) {
        process.waitForReadyRead(5);
        pending += process.readAllStandardOutput();
        const double now = double(clock.nsecsElapsed()) / 1e6;
        int end;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QList<QByteArray> words = pending.left(end).split(' ');
            pending.remove(0, end + 1);
            if (words.size() != 2)
                continue;
            (*marks)[words[0]] = words[0] == "peak-rss-kb" ? words[1].toDouble() : now;
        }
        if (clock.elapsed() > 120000) {
            process.kill();
            process.waitForFinished();
            *error = QStringLiteral("the run did not end");
            return false;
        }
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        *error = QStringLiteral("the run failed (exit code %1)").arg(process.exitCode());
        return false;
    }
    for (const char* mark : {"login-dialog-shown", "main-window-shown", "peak-rss-kb"})
        if (!marks->contains(mark)) {
            *error = QStringLiteral("the run reported no %1").arg(QLatin1String(mark));
            return false;
        }
    return true;
}

void Run(benchmark::State& state, const QStringList& arguments)
{
    double login = 0, main = 0, live = 0, peak = 0;
    for (auto _ : state) {
        QMap<QByteArray, double> marks;
        QString error;
        if (!RunOnce(arguments, &marks, &error)) {
            state.SkipWithError(qPrintable(error));
            return;
        }
        state.SetIterationTime(marks["login-dialog-shown"] / 1000.0);
        login += marks["login-dialog-shown"];
        main += marks["main-window-shown"];
        live += marks.value("main-window-live");
        peak = std::max(peak, marks["peak-rss-kb"]);
    }
    const double runs = double(state.iterations());
    state.counters["login_dialog_ms"] = login / runs;
    state.counters["main_window_ms"] = main / runs;
    state.counters["live_price_ms"] = live / runs;
    state.counters["peak_MB"] = peak / 1024.0;
    state.SetItemsProcessed(state.iterations());
}

void BM_ClientStartUp(benchmark::State& state)
{
    Run(state, {QStringLiteral("--report"), QStringLiteral("--no-screenshots"), QStringLiteral("--config-dir"),
                backEnd->configDir()});
}
BENCHMARK(BM_ClientStartUp)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ToolkitReference(benchmark::State& state)
{
    Run(state, {QStringLiteral("--report"), QStringLiteral("--reference")});
}
BENCHMARK(BM_ToolkitReference)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "ClientStartupBench needs an X display: run it under xvfb-run -a\n");
        return 1;
    }
    ClientTest::DemoBackEndProcess server;
    if (!server.Start(1000)) {
        std::fprintf(stderr, "ClientStartupBench: %s\n", qPrintable(server.error()));
        return 1;
    }
    backEnd = &server;
    KestBench::RatioReporter reporter("BM_ClientStartUp", "BM_ToolkitReference",
                                      [](const std::string&, double subject, double reference) {
                                          std::printf("login dialog: the client takes %.2fx the time of a bare Qt dialog\n",
                                                      reference / subject);
                                      });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    server.Stop();
    return 0;
}
