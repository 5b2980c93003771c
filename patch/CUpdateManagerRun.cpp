#include "CUpdateManager.h"

#include <QDebug>

// The update run (download, check and application of the archive) lives here.
// Until it is built, a start ends at once as a failed update, so the updater never waits.

void CUpdateManager::SltStart()
{
    qWarning("CUpdateManager::SltStart: this build cannot apply updates");
    SetState(QStringLiteral("更新失败..."), -1);
}

void CUpdateManager::SltDownloaded()
{
}

void CUpdateManager::sltDownloadReadyRead()
{
}

void CUpdateManager::sltDownloadProgress(qint64, qint64)
{
}
