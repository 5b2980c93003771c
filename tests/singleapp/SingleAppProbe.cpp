// A small program around QtSingleApplication for the tests: it becomes the instance or
// hands a message over, and prints one line per event on stdout:
//   ready                     this process is the instance (and its windows are set up)
//   ack | no ack              a later start's message was or was not acknowledged
//   sigactivate               SigActivateWnd
//   message <text>            messageReceived
//   state minimized=<0|1> maximized=<0|1> active=<0|1>   the window after activation
//   released                  the claim was given up
//   locked                    --lock: the lock is held (until the program is ended)
// Options: --id <id> (may be empty), --send <text>, --window, --no-activate,
// --release-on <text>; or --lock <read|write> <file> alone, which only takes that lock
// on the file, waiting as long as it takes.
#include "QtLockedFile.h"
#include "QtSingleApplication.h"

#include <QTest>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

void Say(const QString& line)
{
    std::fprintf(stdout, "%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--lock") == 0) {
        QtLP_Private::QtLockedFile file(QString::fromUtf8(argv[3]));
        const bool read = std::strcmp(argv[2], "read") == 0;
        if (!file.open(QIODevice::ReadWrite)
            || !file.lock(read ? QtLP_Private::QtLockedFile::ReadLock : QtLP_Private::QtLockedFile::WriteLock, true))
            return 1;
        Say(QStringLiteral("locked"));
        for (;;)
            ::pause();
    }

    QString id;
    QString send;
    QString releaseOn;
    bool window = false;
    bool activateOnMessage = true;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(arg, "--id") == 0 && hasValue)
            id = QString::fromUtf8(argv[++i]);
        else if (std::strcmp(arg, "--send") == 0 && hasValue)
            send = QString::fromUtf8(argv[++i]);
        else if (std::strcmp(arg, "--release-on") == 0 && hasValue)
            releaseOn = QString::fromUtf8(argv[++i]);
        else if (std::strcmp(arg, "--window") == 0)
            window = true;
        else if (std::strcmp(arg, "--no-activate") == 0)
            activateOnMessage = false;
    }

    QtSingleApplication app(id, argc, argv);
    if (app.otherInstanceRunning()) {
        if (!send.isEmpty())
            Say(app.sendMessage(send, 5000) ? QStringLiteral("ack") : QStringLiteral("no ack"));
        return 0;
    }

    // The window to activate starts minimised over a maximised state, behind another
    // window that has the focus.
    QWidget target;
    QWidget other;
    target.setWindowTitle(QStringLiteral("target"));
    other.setWindowTitle(QStringLiteral("other"));
    if (window) {
        target.resize(200, 100);
        target.show();
        target.setWindowState(Qt::WindowMaximized | Qt::WindowMinimized);
        other.resize(200, 100);
        other.show();
        other.activateWindow();
        if (!QTest::qWaitForWindowActive(&other, 5000))
            Say(QStringLiteral("other window never became active"));
        app.setWindowToActivate(&target, activateOnMessage);
    }

    QObject::connect(&app, &QtSingleApplication::SigActivateWnd, [&] {
        Say(QStringLiteral("sigactivate"));
        QTimer::singleShot(0, [&] {
            const bool active = QTest::qWaitForWindowActive(&target, 5000);
            const Qt::WindowStates state = target.windowState();
            Say(QStringLiteral("state minimized=%1 maximized=%2 active=%3")
                    .arg(int(state.testFlag(Qt::WindowMinimized)))
                    .arg(int(state.testFlag(Qt::WindowMaximized)))
                    .arg(int(active)));
        });
    });
    // Connected after the activation, so "sigactivate" comes before "message" if at all.
    QObject::connect(&app, &QtSingleApplication::messageReceived, [&](const QString& message) {
        Say(QStringLiteral("message ") + message);
        if (!releaseOn.isEmpty() && message == releaseOn) {
            app.releaseInstanceLock();
            Say(QStringLiteral("released"));
        }
    });

    Say(QStringLiteral("ready"));
    return app.exec();
}
