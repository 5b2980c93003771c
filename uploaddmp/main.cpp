#include "CDeployCfg.h"
#include "CPathMgr.h"
#include "CSensorsDataManager.h"
#include "CSerializeDataToJson.h"
#include "LogMessageHandler.h"
#include "WarnWindow.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication app(argc, argv);
    qInstallMessageHandler(LogMessageHandler);
    LogDebugLinesToo();

    // The distinct id is a deployment setting, so the configuration folder is known first.
    CPathMgr::Init();

    CSensorsDataManager* analytics = CSensorsDataManager::GetInstance();
    analytics->set_project("kestapp");
    analytics->set_distinct_id(CDeployCfg::GetInstance()->GetAnalyticsDistinctId());
    CSerializeDataToJson properties;
    analytics->AddEvent("crash_number", properties);

    WarnWindow window;
    window.show();
    const int code = app.exec();
    // The event waits for a batch that a short-lived window never reaches: send it now.
    analytics->setquitflag();
    return code;
}
