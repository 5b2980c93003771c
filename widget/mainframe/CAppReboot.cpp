#include "CAppReboot.h"

#include "CSensorsDataManager.h"
#include "QtSingleApplication.h"
#include "WidgetLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTimer>
#include <QtDebug>

#include <cstdlib>

void CAppReboot::Run()
{
    CSensorsDataManager::GetInstance()->setquitflag();
    if (auto* app = qobject_cast<QtSingleApplication*>(QCoreApplication::instance()))
        app->releaseInstance();
    QTimer::singleShot(100, [] {
        // The first argument is the program's own path; passing it on would hand the
        // new process its path as an extra argument.
        const QStringList arguments = QCoreApplication::arguments().mid(1);
        if (!QProcess::startDetached(QCoreApplication::applicationFilePath(), arguments, QDir::currentPath()))
            qWarning() << "reboot: the new process did not start";
        qCDebug(lcKestMainFrame) << "reboot...";
        std::exit(0);
    });
}
