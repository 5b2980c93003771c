#include "CPathMgr.h"
#include "CSensorsDataManager.h"
#include "CStyleSheet.h"
#include "CUpdateDialog.h"
#include "CUrlCfg.h"
#include "LogMessageHandler.h"
#include "QtSingleApplication.h"
#include "UpdateHandOver.h"

#include <QDebug>

int main(int argc, char* argv[])
{
    qInstallMessageHandler(LogMessageHandler);
    LogDebugLinesToo();
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);

    QtSingleApplication app(QStringLiteral("mirt_kest_updater"), argc, argv);
    if (app.otherInstanceRunning()) {
        app.sendMessage(QStringLiteral("Active UpdateWindow"), 5000);
        return 0;
    }

    CSensorsDataManager::GetInstance()->set_project("kestapp");
    CStyleSheet::GetInstance()->SetStyle(EStyleSheet_Default);
    CPathMgr::Init();
    CUrlCfg::GetInstance()->LoadCfgFromFile();

    // The installation and the client come from the client's hand-over, never from the
    // working directory; without a valid pair the window only shows the failure.
    QString error;
    const std::optional<UpdateHandOver::Target> target = UpdateHandOver::Parse(app.arguments().mid(1), &error);
    if (!target)
        qWarning() << "update not started:" << error;

    int code = 0;
    {
        CUpdateDialog dialog(target);
        app.setWindowToActivate(&dialog, true);
        dialog.show();
        code = app.exec();
        app.setWindowToActivate(nullptr, false);
    }
    // Nothing waits for a batch in a program this short-lived: send what is queued.
    CSensorsDataManager::GetInstance()->setquitflag();
    return code;
}
