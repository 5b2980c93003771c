#include "CAppReboot.h"

#include "CSensorsDataManager.h"
#include "CWebEngineHelpers.h"
#include "QtSingleApplication.h"
#include "WidgetLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <QtDebug>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include <spawn.h>

extern char** environ;

namespace {

struct Restart
{
    QByteArray program;
    QList<QByteArray> arguments; // without the program
    QByteArray directory;
};

// Filled by the restart step, read once when the process exits.
std::optional<Restart>& PendingRestart()
{
    static std::optional<Restart> pending;
    return pending;
}

// Runs at exit, after main returned: no Qt object is left to use, so plain output.
void StartAgain()
{
    const std::optional<Restart>& restart = PendingRestart();
    if (!restart)
        return;
    // Left alone they would notice this process has gone only seconds later, beside the
    // new one.
    CWebEngineHelpers::EndAll();
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(restart->program.constData()));
    for (const QByteArray& argument : restart->arguments)
        argv.push_back(const_cast<char*>(argument.constData()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    // Nothing of this process (sockets, the web engine's channels, open files) stays open in
    // the new one, so nothing waits for it; a session of its own, as a detached start has.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    posix_spawn_file_actions_addchdir_np(&actions, restart->directory.constData());
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    pid_t pid = 0;
    const int error = posix_spawn(&pid, argv.front(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        std::fprintf(stderr, "reboot: the new process did not start (error %d)\n", error);
}

} // namespace

void CAppReboot::Run()
{
    CSensorsDataManager::GetInstance()->setquitflag();
    if (auto* app = qobject_cast<QtSingleApplication*>(QCoreApplication::instance()))
        app->releaseInstance();
    QTimer::singleShot(100, [] {
        if (!PendingRestart()) {
            // The first argument is the program's own path; passing it on would hand the
            // new process its path as an extra argument.
            Restart restart;
            restart.program = QFile::encodeName(QCoreApplication::applicationFilePath());
            for (const QString& argument : QCoreApplication::arguments().mid(1))
                restart.arguments.append(argument.toLocal8Bit());
            restart.directory = QFile::encodeName(QDir::currentPath());
            PendingRestart() = std::move(restart);
            std::atexit(StartAgain);
        }
        qCDebug(lcKestMainFrame) << "reboot...";
        // Leaving every event loop lets main return: the application object then shuts the
        // web engine down, and the exit step ends what is left of its helpers.
        QCoreApplication::exit(0);
    });
}
