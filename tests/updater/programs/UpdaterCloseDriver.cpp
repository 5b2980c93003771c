// The updater's window as the program builds it, closed through its close button while
// the run is under way, as a user would close it:
//
//   UpdaterCloseDriver --install-dir <folder> --client-pid <pid> --settings <json>
//                      --close-at <copy|end-client> [--close-after-ms <ms>]
//
// "copy" closes once the tree copy has put files into the working folder, "end-client"
// once the run has waited --close-after-ms for the client to end. Prints every report as
// "<percent> <text>", "closing" when the button is clicked and "closed after <ms> ms"
// once the window (and with it the run) is gone.

#include "CDeployCfg.h"
#include "CUpdateDialog.h"
#include "CUpdateManager.h"
#include "UpdateHandOver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QHash>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <optional>

namespace {

void Say(const QString& line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

// Whether the tree copy has begun to fill the working folder.
bool CopyUnderWay(const QString& working)
{
    return QDir(working + QStringLiteral("/bulk")).entryList(QDir::Files).size() >= 50;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QHash<QString, QString> options;
    const QStringList arguments = app.arguments().mid(1);
    for (int i = 0; i + 1 < arguments.size(); i += 2)
        options.insert(arguments.at(i), arguments.at(i + 1));
    const QString closeAt = options.value(QStringLiteral("--close-at"));
    if (closeAt.isEmpty()
        || !CDeployCfg::GetInstance()->LoadFromData(options.value(QStringLiteral("--settings")).toUtf8()))
        return 2;
    const std::optional<UpdateHandOver::Target> target = UpdateHandOver::Parse(
        {UpdateHandOver::InstallDirOption, options.value(QStringLiteral("--install-dir")),
         UpdateHandOver::ClientPidOption, options.value(QStringLiteral("--client-pid"))});
    if (!target)
        return 2;
    const int afterMs = options.value(QStringLiteral("--close-after-ms"), QStringLiteral("0")).toInt();
    const QString working = target->installDir + QStringLiteral(".temp.work");

    QObject::connect(
        CUpdateManager::GetInstance(), &CUpdateManager::SigUpdateProgress, CUpdateManager::GetInstance(),
        [](const QString& text, int percent) { Say(QStringLiteral("%1 %2").arg(percent).arg(text)); },
        Qt::DirectConnection);

    QElapsedTimer closing;
    QAbstractButton* button = nullptr;
    const auto close = [&] {
        Say(QStringLiteral("closing"));
        closing.start();
        button->click();
    };
    // The hook runs on the run's thread; the window is closed on its own, once it is built.
    QTimer poll;
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (CopyUnderWay(working)) {
            poll.stop();
            close();
        }
    });
    CUpdateManager::GetInstance()->SetRunHook([&](const char* step) {
        if (closeAt != QLatin1String(step))
            return;
        QMetaObject::invokeMethod(&app, [&] {
            if (closeAt == QLatin1String("copy"))
                poll.start();
            else
                QTimer::singleShot(afterMs, &app, close);
        });
    });

    // The window starts the run: the hook is in place before.
    auto dialog = std::make_unique<CUpdateDialog>(target);
    button = dialog->findChild<QAbstractButton*>(QStringLiteral("closeBtn"));
    if (!button)
        return 2;
    dialog->show();
    const int code = app.exec();
    dialog.reset();
    CUpdateManager::GetInstance()->SetRunHook({});
    Say(QStringLiteral("closed after %1 ms").arg(closing.isValid() ? closing.elapsed() : -1));
    return code;
}
