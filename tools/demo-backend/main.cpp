// The local demo back end: serves the client's back-end calls and the quote socket on
// loopback from the data files beside it, and writes a client configuration folder that
// points at it. Not installed with the client; scripts/run-client.sh starts it.
#include "DemoAlertPusher.h"
#include "DemoConfigWriter.h"
#include "DemoData.h"
#include "DemoHttpService.h"
#include "DemoClock.h"
#include "DemoMarketClock.h"
#include "DemoQuoteFeed.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

// Read end first, write end second. Both stay -1 until main opens the pipe, and the handler that
// writes to it is installed only after that.
int signalPipe[2] = {-1, -1};

// Runs in signal context, where only async-signal-safe calls are allowed. It therefore sends one
// byte through the pipe with write() and leaves the quitting to the notifier that main sets on the
// other end.
void OnSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("KestDemoBackEnd"));

    QCommandLineParser options;
    options.setApplicationDescription(QStringLiteral("Local demo back end of the Kest client (loopback only)."));
    options.addHelpOption();
    const QCommandLineOption configDir(QStringLiteral("config-dir"),
                                       QStringLiteral("Folder that receives the client configuration (required)."),
                                       QStringLiteral("folder"));
    const QCommandLineOption dataDir(QStringLiteral("data-dir"), QStringLiteral("Folder of the demo data files."),
                                     QStringLiteral("folder"), QStringLiteral(KEST_DEMO_DATA_DIR));
    const QCommandLineOption tickMs(QStringLiteral("tick-ms"), QStringLiteral("Milliseconds between price moves."),
                                    QStringLiteral("ms"), QStringLiteral("1000"));
    const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("Seed of the price moves."),
                                  QStringLiteral("number"), QStringLiteral("20240102"));
    const QCommandLineOption clock(
        QStringLiteral("clock"),
        QStringLiteral("Keeps the markets on a clock of the demo's own, so that they trade at the hours to be seen: "
                       "\"hh:mm\" starts each market at that time of its own zone, \"yyyy-MM-dd hh:mm\" all at that "
                       "Hong Kong time; every reply keeps those clocks."),
        QStringLiteral("time"));
    const QCommandLineOption watchStdin(QStringLiteral("exit-with-stdin"),
                                        QStringLiteral("End when standard input closes (the starting program ended)."));
    options.addOptions({configDir, dataDir, tickMs, seed, clock, watchStdin});
    // Handles --help and unknown options by itself and ends the process there, so the checks below
    // see only options that were declared above.
    options.process(app);

    bool tickOk = false;
    bool seedOk = false;
    // Text that is not a whole number gives 0 and a false flag. The flag is needed for the seed,
    // where 0 is also a valid value; a negative seed fails as well.
    const int interval = options.value(tickMs).toInt(&tickOk);
    const quint32 seedValue = options.value(seed).toUInt(&seedOk);
    KestDemo::DemoClock now;
    // The clock is parsed last, so it is read only when the other options passed. Without --clock,
    // now keeps its default state. A bad command line exits with 2, a later startup failure with
    // 1.
    if (!options.isSet(configDir) || !tickOk || interval < 10 || !seedOk
        || (options.isSet(clock) && !KestDemo::DemoClock::Parse(options.value(clock), &now))) {
        std::fprintf(stderr, "KestDemoBackEnd: --config-dir is required; --tick-ms takes at least 10, --seed a number, "
                             "--clock \"hh:mm\" or \"yyyy-MM-dd hh:mm\"\n");
        return 2;
    }

    QString error;
    const std::optional<KestDemo::DemoData> data = KestDemo::DemoData::Load(options.value(dataDir), &error);
    if (!data) {
        std::fprintf(stderr, "KestDemoBackEnd: %s\n", qUtf8Printable(error));
        return 1;
    }

    // The HTTP service keeps working with this feed through a pointer, so the feed is declared
    // first and thus destroyed after it.
    KestDemo::DemoQuoteFeed feed(KestDemo::DemoMarketLists::Make(*data, seedValue), seedValue, now);
    KestDemo::DemoHttpService http(*data, &feed);
    // The price-alert pushes: an alert of a subscribed user whose condition the prices come
    // to meet fires and is pushed to that user.
    KestDemo::DemoAlertPusher alerts;
    // Captures the locals by reference, which holds because they live until exec() has returned.
    // One call may push several alerts, one for each firing returned.
    const auto checkAlerts = [&](const QStringList& uids) {
        for (const KestDemo::DemoAlerts::Firing& firing : http.CheckAlerts(uids))
            alerts.Push(firing.uid, firing.message, firing.at * 1000);
    };
    // Each price move checks the users known to the pusher. With alerts as the context object, the
    // connection ends when alerts is destroyed, before the service and feed that the lambda
    // reaches.
    QObject::connect(&feed, &KestDemo::DemoQuoteFeed::Moved, &alerts, [&] { checkAlerts(alerts.Users()); });
    // A new subscriber is checked at once and alone, so a condition that is already met need not
    // wait for the next move.
    QObject::connect(&alerts, &KestDemo::DemoAlertPusher::Subscribed, &alerts,
                     [&](const QString& uid) { checkAlerts({uid}); });

    const KestDemo::DemoEndpoints endpoints{http.baseUrl(), http.routes(), feed.port(), alerts.port(),
                                            data->passwordPrefix, http.pageUrls()};
    // The order matters: with a port of 0 nothing is written, so no configuration names a server
    // that does not listen. The error text is then still empty, and the fallback message is
    // printed instead.
    if (feed.port() == 0 || alerts.port() == 0 || !KestDemo::DemoConfigWriter::Write(options.value(configDir), endpoints, &error)) {
        std::fprintf(stderr, "KestDemoBackEnd: %s\n", qUtf8Printable(error.isEmpty() ? QStringLiteral("cannot listen on loopback") : error));
        return 1;
    }
    // Prices start to move only after the alert connections are made and the configuration is
    // written.
    feed.Start(interval);

    // SIGTERM and SIGINT end the event loop, so the servers close their sockets.
    if (::pipe(signalPipe) == 0) {
        // Installed only when the pipe exists; otherwise the signals keep their default action and
        // end the process directly. A byte written before the event loop runs waits in the pipe,
        // so an early signal is not lost.
        std::signal(SIGTERM, OnSignal);
        std::signal(SIGINT, OnSignal);
        auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &app);
        QObject::connect(notifier, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
    }
    if (options.isSet(watchStdin)) {
        auto* input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, &app);
        QObject::connect(input, &QSocketNotifier::activated, &app, [&app, input] {
            char buffer[256];
            // Zero means end of input and a negative result an error; both quit. Anything typed is
            // read and dropped, at most 256 bytes per activation.
            if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0) {
                // A closed input stays readable, so the notifier would keep firing until the loop
                // has ended.
                input->setEnabled(false);
                app.quit();
            }
        });
    }
    std::printf("KestDemoBackEnd: ready, http %s, quotes 127.0.0.1:%u, alerts 127.0.0.1:%u, configuration %s\n",
                qUtf8Printable(http.baseUrl()), unsigned(feed.port()), unsigned(alerts.port()),
                qUtf8Printable(options.value(configDir)));
    if (now.IsOwn())
        std::printf("KestDemoBackEnd: the markets keep the demo's own clock: Hong Kong %s, New York %s\n",
                    qUtf8Printable(KestDemo::DemoMarketClock::Stamp(KestDemo::DemoMarketClock::Brokerage(), now.Now())),
                    qUtf8Printable(KestDemo::DemoMarketClock::Stamp(KestDemo::DemoMarketClock::ZoneOf(QStringLiteral("US")),
                                                                    now.Now(QStringLiteral("US")))));
    // Output to a pipe or a file is buffered in full, so without the flush a starting program that
    // waits for the ready line would not see it while the loop runs.
    std::fflush(stdout);
    return app.exec();
}
