// Runs one update as the updater does, without a window: the manager on a worker thread,
// started by a queued SltStart, every report printed as "<percent> <text>".
//
//   UpdateRunDriver --install-dir <folder> --client-pid <pid> [--settings <json>] [--stop-at <point>]
//
// --settings holds deployment settings (time-outs). --stop-at stops the whole process
// with SIGSTOP when the run reaches the point, so that a test can kill it right there:
// a step of the run ("check", "end-client", "download", "copy", "before-switch",
// "after-switch", "cleanup"), "download-progress" (the first progress report of a
// download), or "prepare:N", "execute:N", "finish:N" (the N-th report after an action
// was prepared, executed or finished), or "exit". Each point reached is printed as
// "at <point> <microseconds since the start>" before anything else happens there. The
// update folder comes from XDG_CACHE_HOME, as in the updater.
//
// Exit code: 0 the update was installed, 1 it failed, 2 bad arguments, 3 cancelled.

#include "CDeployCfg.h"
#include "CUpdateManager.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QThread>

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

void StopHere()
{
    std::fflush(stdout);
    // raise() aims at this thread, so it stops before the next step of the run; kill() to the
    // process may be taken by another thread while this one goes on (seen: the switch done).
    ::raise(SIGSTOP);
}

QElapsedTimer g_started;

void Reached(const QString& point, const QString& stopAt)
{
    std::printf("at %s %lld\n", point.toUtf8().constData(), static_cast<long long>(g_started.nsecsElapsed() / 1000));
    std::fflush(stdout);
    if (point == stopAt)
        StopHere();
}

QString KindOf(const QString& text)
{
    if (text.isEmpty())
        return QStringLiteral("download-progress");
    if (text == QStringLiteral("准备解压文件中..."))
        return QStringLiteral("prepare");
    if (text == QStringLiteral("正在执行更新..."))
        return QStringLiteral("execute");
    if (text == QStringLiteral("正在结束更新...请稍候"))
        return QStringLiteral("finish");
    return QString();
}

} // namespace

int main(int argc, char** argv)
{
    g_started.start();
    QCoreApplication app(argc, argv);
    QHash<QString, QString> options;
    const QStringList arguments = app.arguments().mid(1);
    for (int i = 0; i + 1 < arguments.size(); i += 2)
        options.insert(arguments.at(i), arguments.at(i + 1));
    if (arguments.size() % 2 != 0 || !options.contains(QStringLiteral("--install-dir"))
        || !options.contains(QStringLiteral("--client-pid"))) {
        std::fprintf(stderr, "usage: UpdateRunDriver --install-dir <folder> --client-pid <pid> "
                             "[--settings <json>] [--stop-at <point>]\n");
        return 2;
    }
    const QString settings = options.value(QStringLiteral("--settings"));
    if (!settings.isEmpty() && !CDeployCfg::GetInstance()->LoadFromData(settings.toUtf8()))
        return 2;
    const QString stopAt = options.value(QStringLiteral("--stop-at"));

    CUpdateManager* manager = CUpdateManager::GetInstance();
    manager->SetInstallPath(options.value(QStringLiteral("--install-dir")) + QLatin1Char('/'));
    manager->SetClientPid(options.value(QStringLiteral("--client-pid")).toLongLong());
    manager->GetUpdateContext();
    manager->SetRunHook([stopAt](const char* step) { Reached(QLatin1String(step), stopAt); });

    // On the run's thread, so that the process stops before the run goes on.
    QHash<QString, int> counts;
    QObject::connect(
        manager, &CUpdateManager::SigUpdateProgress, manager,
        [&counts, stopAt](const QString& text, int) {
            const QString kind = KindOf(text);
            if (kind.isEmpty())
                return;
            const int count = ++counts[kind];
            if (text.isEmpty() && count > 1)
                return;
            Reached(text.isEmpty() ? kind : kind + QLatin1Char(':') + QString::number(count), stopAt);
        },
        Qt::DirectConnection);

    int code = 1;
    QObject::connect(
        manager, &CUpdateManager::SigUpdateProgress, &app,
        [&](const QString& text, int percent) {
            std::printf("%d %s\n", percent, text.toUtf8().constData());
            std::fflush(stdout);
            if (percent == 100 || percent == -1) {
                code = manager->IsUpdateSuccess() ? 0 : percent == 100 ? 3 : 1;
                app.quit();
            }
        },
        Qt::QueuedConnection);

    QThread worker;
    manager->moveToThread(&worker);
    worker.start();
    QMetaObject::invokeMethod(manager, "SltStart", Qt::QueuedConnection);
    app.exec();
    worker.quit();
    worker.wait();
    Reached(QStringLiteral("exit"), stopAt);
    return code;
}
