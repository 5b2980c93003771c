// Runs the real client program against the demo back end on an X display of its own and
// drives it from outside, as a user at the screen would: finds its windows on the display,
// types the demo account into the login dialog with xdotool, waits for the main window and
// a live price in its status bar, takes the pictures from the display and quits through
// the main window's close button. Exit code 0 only when the client ended by itself with 0,
// its log names no call without an address, it wrote nothing into its (empty) home, and the
// back end stopped; 77 (skipped) when xdotool is missing.
//
// The input goes through the X server (XTEST) like a keyboard's and a mouse's, so nothing
// of the client is replaced or given an option for the test; its environment is the one
// the README's run command gives it (no sandbox variable: run as root, the client itself
// starts the web engine without its sandbox).
#include "DemoBackEndProcess.h"
#include "Screenshot.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <functional>

#include <unistd.h>

namespace {

using ClientTest::DemoBackEndProcess;

constexpr int kPollMs = 200;
// Generous: the machine may be busy with parallel builds and tests.
constexpr int kStartMs = 120000;
constexpr int kLiveMs = 120000;
constexpr int kQuitMs = 30000;

// Places in the login dialog (759×480, see login-dialog.png): the phone-number field, the
// password field. The zone "+86" is the dialog's default.
constexpr int kAccountX = 520, kAccountY = 189;
constexpr int kPasswordX = 500, kPasswordY = 243;
// The main window's close button sits this far from its top right corner.
constexpr int kCloseFromRight = 23, kCloseY = 15;
// The status bar's height and the width of its right part (clock, trading states,
// connection), which is left out of the price probe: the clock ticks by itself.
constexpr int kStatusBarHeight = 30;
constexpr int kStatusRightPart = 400;

QProcess* client = nullptr;
QString clientLog;

void DumpClientOutput()
{
    if (!client)
        return;
    clientLog += QString::fromLocal8Bit(client->readAll());
    std::fprintf(stderr, "--- client output ---\n%s--- end ---\n", qUtf8Printable(clientLog));
}

[[noreturn]] void Fail(const QString& why)
{
    std::fprintf(stderr, "KestClientProcessRun: %s\n", qUtf8Printable(why));
    if (QScreen* screen = QGuiApplication::primaryScreen())
        KestTest::SaveScreenshot(screen->grabWindow(0).toImage(), QStringLiteral("client"),
                                 QStringLiteral("process-run-failure"));
    DumpClientOutput();
    if (client)
        client->kill();
    std::fflush(stderr);
    std::_Exit(1);
}

// Runs xdotool with the arguments and returns its standard output; ok tells whether it succeeded.
QString Xdotool(const QStringList& arguments, bool* ok = nullptr)
{
    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    tool.setProcessEnvironment(environment);
    tool.start(QStringLiteral("xdotool"), arguments);
    const bool finished = tool.waitForFinished(30000);
    const bool success = finished && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
    if (ok)
        *ok = success;
    return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
}

void XdotoolOrFail(const QStringList& arguments)
{
    bool ok = false;
    Xdotool(arguments, &ok);
    if (!ok)
        Fail(QStringLiteral("xdotool %1 failed").arg(arguments.join(QLatin1Char(' '))));
}

// Calls check every kPollMs (keeping the client's output drained) until it returns true;
// fails with what when timeoutMs passed first or the client ended.
void WaitFor(const QString& what, int timeoutMs, const std::function<bool()>& check, bool clientMustRun = true)
{
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        if (check())
            return;
        if (clientMustRun && client->state() != QProcess::Running)
            Fail(QStringLiteral("the client ended (exit code %1) while waiting for %2").arg(client->exitCode()).arg(what));
        if (waited.elapsed() > timeoutMs)
            Fail(QStringLiteral("no %1 within %2 s").arg(what).arg(timeoutMs / 1000));
        client->waitForReadyRead(kPollMs);
        clientLog += QString::fromLocal8Bit(client->readAll());
        QCoreApplication::processEvents();
    }
}

// The visible window of the client named name, or 0.
WId FindWindow(const QString& name)
{
    const QString ids = Xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                                 QString::number(client->processId()), QStringLiteral("--name"), QStringLiteral(".")});
    for (const QString& id : ids.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (Xdotool({QStringLiteral("getwindowname"), id}) == name)
            return id.toULongLong();
    }
    return 0;
}

QImage Grab(WId window)
{
    return QGuiApplication::primaryScreen()->grabWindow(window).toImage().convertToFormat(QImage::Format_RGB32);
}

// A window shows its contents once two grabs in a row agree and hold more than a few
// colours (a window just mapped is one flat background).
QImage GrabWhenPainted(WId window, const QString& what)
{
    QImage last;
    QImage settled;
    WaitFor(what + QStringLiteral(" painted"), kStartMs, [&] {
        const QImage image = Grab(window);
        if (image.isNull() || image != last) {
            last = image;
            return false;
        }
        QSet<QRgb> colours;
        for (int y = 0; y < image.height() && colours.size() < 16; y += 3)
            for (int x = 0; x < image.width() && colours.size() < 16; x += 3)
                colours.insert(image.pixel(x, y));
        if (colours.size() < 16)
            return false;
        settled = image;
        return true;
    });
    return settled;
}

// The rise/fall-coloured pixels of the status bar's index area: a price shows in red or
// green only once a quote with a change reached the status bar (names are grey, an empty
// value shows nothing).
QImage PriceArea(const QImage& window)
{
    return window.copy(0, window.height() - kStatusBarHeight, window.width() - kStatusRightPart, kStatusBarHeight);
}

int ColouredPixels(const QImage& area)
{
    int count = 0;
    for (int y = 0; y < area.height(); ++y) {
        for (int x = 0; x < area.width(); ++x) {
            const QRgb p = area.pixel(x, y);
            const int r = qRed(p), g = qGreen(p), b = qBlue(p);
            if ((r > g + 60 && r > b + 60) || (g > r + 60 && g > b + 40))
                ++count;
        }
    }
    return count;
}

void SaveOrFail(const QImage& image, const char* name)
{
    if (KestTest::SaveScreenshot(image, QStringLiteral("client"), QLatin1String(name)).isEmpty())
        Fail(QStringLiteral("the picture %1 could not be written").arg(QLatin1String(name)));
}

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) {
        std::printf("KestClientProcessRun: skipped, xdotool is not installed\n");
        return 77;
    }

    DemoBackEndProcess backEnd;
    if (!backEnd.Start())
        Fail(backEnd.error());

    // The client's home is an empty folder of this run, so that whatever the client writes
    // outside its configuration folder shows. Its environment is a root shell's: no runtime
    // folder either, so the single-instance claim has none to go to; with the configuration
    // folder it stays there, out of the way of any other client of the user.
    QTemporaryDir home;
    if (!home.isValid())
        Fail(QStringLiteral("no temporary folder"));

    QProcess process;
    client = &process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    for (const char* variable :
         {"XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR", "QTWEBENGINE_DISABLE_SANDBOX"})
        environment.remove(QLatin1String(variable));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // Each line of the client's own log says its kind, so that debug lines can be told apart.
    environment.insert(QStringLiteral("QT_MESSAGE_PATTERN"), QStringLiteral("%{type} %{category}: %{message}"));
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral(KEST_CLIENT_PROGRAM), {QStringLiteral("--config-dir"), backEnd.configDir()});
    if (!process.waitForStarted(kStartMs))
        Fail(QStringLiteral("the client did not start: ") + process.errorString());

    // The login dialog.
    WId login = 0;
    WaitFor(QStringLiteral("login dialog"), kStartMs, [&] { return (login = FindWindow(QStringLiteral("登录"))) != 0; });
    const QImage loginImage = GrabWhenPainted(login, QStringLiteral("login dialog"));
    if (loginImage.size() != QSize(759, 480))
        Fail(QStringLiteral("the login dialog is %1×%2, not the expected 759×480")
                 .arg(loginImage.width()).arg(loginImage.height()));
    SaveOrFail(loginImage, "process-login-dialog");

    // Click into each field (the click also gives the dialog the keyboard: there is no
    // window manager), type, and log in with Return as a user does.
    const QString id = QString::number(login);
    XdotoolOrFail({QStringLiteral("mousemove"), QStringLiteral("--sync"), QStringLiteral("--window"), id,
                   QString::number(kAccountX), QString::number(kAccountY), QStringLiteral("click"), QStringLiteral("1")});
    XdotoolOrFail({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), DemoBackEndProcess::DemoMobile()});
    XdotoolOrFail({QStringLiteral("mousemove"), QStringLiteral("--sync"), QStringLiteral("--window"), id,
                   QString::number(kPasswordX), QString::number(kPasswordY), QStringLiteral("click"), QStringLiteral("1")});
    XdotoolOrFail({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), DemoBackEndProcess::DemoPassword()});
    XdotoolOrFail({QStringLiteral("key"), QStringLiteral("Return")});

    // The main window, then a price that moves in its status bar.
    WId main = 0;
    WaitFor(QStringLiteral("main window"), kStartMs, [&] { return (main = FindWindow(QStringLiteral("Kest港美股"))) != 0; });
    QImage firstPrices;
    QImage mainImage;
    WaitFor(QStringLiteral("live price in the status bar"), kLiveMs, [&] {
        const QImage image = Grab(main);
        const QImage prices = PriceArea(image);
        if (ColouredPixels(prices) < 20)
            return false;
        if (firstPrices.isNull()) {
            firstPrices = prices;
            return false;
        }
        if (prices == firstPrices)
            return false;
        mainImage = image;
        return true;
    });
    // The picture is the grab that saw the price move: with prices moving several times a
    // second, waiting for two equal grabs of the whole window could wait long.
    SaveOrFail(mainImage, "process-main-window");

    // Quit through the close button of the title strip: without a tray the client ends.
    XdotoolOrFail({QStringLiteral("mousemove"), QStringLiteral("--sync"), QStringLiteral("--window"), QString::number(main),
                   QString::number(mainImage.width() - kCloseFromRight), QString::number(kCloseY), QStringLiteral("click"),
                   QStringLiteral("1")});
    WaitFor(QStringLiteral("end of the client after its close button"), kQuitMs,
            [&] { return process.state() == QProcess::NotRunning; }, false);
    clientLog += QString::fromLocal8Bit(process.readAll());
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        Fail(QStringLiteral("the client ended with %1 (exit code %2)")
                 .arg(process.exitStatus() == QProcess::NormalExit ? QStringLiteral("a normal exit") : QStringLiteral("a crash"))
                 .arg(process.exitCode()));
    // It ended through its own quit path, not by chance.
    if (!clientLog.contains(QLatin1String("SltClose start")))
        Fail(QStringLiteral("the client ended without passing its quit path"));
    // Debug lines are off unless asked for (QT_LOGGING_RULES): a user's terminal gets none.
    for (const QString& line : clientLog.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("debug ")))
            Fail(QStringLiteral("the client wrote a debug line: ") + line);

    // Run as root, the client chose the engine's start without its sandbox itself.
    if (::geteuid() == 0 && !clientLog.contains(QLatin1String("the web engine starts without its sandbox")))
        Fail(QStringLiteral("the client ran as root without choosing the web engine's start"));
    // With a configuration folder nothing goes to the user's home: not the data and cache
    // folders where a real installation keeps its web profile and history cache, not the
    // update folder, not the single-instance lock, nothing of the libraries it runs.
    QStringList written;
    QDirIterator below(home.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                       QDirIterator::Subdirectories);
    while (below.hasNext())
        written << QDir(home.path()).relativeFilePath(below.next());
    if (!written.isEmpty())
        Fail(QStringLiteral("the client wrote into its home: ~/%1").arg(written.join(QStringLiteral(", ~/"))));

    // The demo configures every call of the client: no call went out without its address.
    for (const char* unconfigured : {"no address configured", "Empty request URL"})
        if (clientLog.contains(QLatin1String(unconfigured)))
            Fail(QStringLiteral("the client's log holds \"%1\"").arg(QLatin1String(unconfigured)));
    client = nullptr;

    if (!backEnd.Stop())
        Fail(QStringLiteral("the demo back end did not stop when asked"));
    std::printf("KestClientProcessRun: logged in, live price seen, client ended with 0, back end stopped\n");
    return 0;
}
