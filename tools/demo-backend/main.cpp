// The local demo back end: serves the client's back-end calls and the quote socket on
// loopback from the data files beside it, and writes a client configuration folder that
// points at it. Not installed with the client; scripts/run-client.sh starts it.
#include "DemoAlertPusher.h"
#include "DemoConfigWriter.h"
#include "DemoData.h"
#include "DemoHttpService.h"
#include "DemoQuoteFeed.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

int signalPipe[2] = {-1, -1};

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
    const QCommandLineOption watchStdin(QStringLiteral("exit-with-stdin"),
                                        QStringLiteral("End when standard input closes (the starting program ended)."));
    options.addOptions({configDir, dataDir, tickMs, seed, watchStdin});
    options.process(app);

    bool tickOk = false;
    bool seedOk = false;
    const int interval = options.value(tickMs).toInt(&tickOk);
    const quint32 seedValue = options.value(seed).toUInt(&seedOk);
    if (!options.isSet(configDir) || !tickOk || interval < 10 || !seedOk) {
        std::fprintf(stderr, "KestDemoBackEnd: --config-dir is required; --tick-ms takes at least 10, --seed a number\n");
        return 2;
    }

    QString error;
    const std::optional<KestDemo::DemoData> data = KestDemo::DemoData::Load(options.value(dataDir), &error);
    if (!data) {
        std::fprintf(stderr, "KestDemoBackEnd: %s\n", qUtf8Printable(error));
        return 1;
    }

    KestDemo::DemoQuoteFeed feed(KestDemo::DemoMarketLists::Make(*data, seedValue), seedValue);
    KestDemo::DemoHttpService http(*data, &feed);
    // The price-alert pushes: the client subscribes here and gets the demo alert.
    constexpr int kAlertDelayMs = 4000;
    KestDemo::DemoAlertPusher alerts(data->alertPush, kAlertDelayMs);
    // A pushed alert has fired: the user's fired alerts list it.
    alerts.SetPushed([&http](const QString& uid, const QJsonObject& alert) { http.AlertFired(uid, alert); });

    const KestDemo::DemoEndpoints endpoints{http.baseUrl(), http.routes(), feed.port(), alerts.port(),
                                            data->passwordPrefix, http.pageUrls()};
    if (feed.port() == 0 || alerts.port() == 0 || !KestDemo::DemoConfigWriter::Write(options.value(configDir), endpoints, &error)) {
        std::fprintf(stderr, "KestDemoBackEnd: %s\n", qUtf8Printable(error.isEmpty() ? QStringLiteral("cannot listen on loopback") : error));
        return 1;
    }
    feed.Start(interval);

    // SIGTERM and SIGINT end the event loop, so the servers close their sockets.
    if (::pipe(signalPipe) == 0) {
        std::signal(SIGTERM, OnSignal);
        std::signal(SIGINT, OnSignal);
        auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &app);
        QObject::connect(notifier, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
    }
    if (options.isSet(watchStdin)) {
        auto* input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, &app);
        QObject::connect(input, &QSocketNotifier::activated, &app, [&app, input] {
            char buffer[256];
            if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0) {
                input->setEnabled(false);
                app.quit();
            }
        });
    }
    std::printf("KestDemoBackEnd: ready, http %s, quotes 127.0.0.1:%u, alerts 127.0.0.1:%u, configuration %s\n",
                qUtf8Printable(http.baseUrl()), unsigned(feed.port()), unsigned(alerts.port()),
                qUtf8Printable(options.value(configDir)));
    std::fflush(stdout);
    return app.exec();
}
