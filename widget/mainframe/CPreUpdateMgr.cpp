/*
 * Turns the update type into a prompt, an immediate hand-over or nothing. PreUpdateBoot and
 * PreUpdate share StartUpdate, which the prompt also calls through the manager passed to it. They
 * differ in the ending: the first reports the hand-over in its return value, the second calls
 * QuitClient.
 */
#include "CPreUpdateMgr.h"

#include "CMessageBox.h"
#include "CNoUpdateDialog.h"
#include "CPreUpdateDialog.h"
#include "CUpdateManager.h"
#include "UpdateHandOver.h"

#include <QCoreApplication>
#include <QProcess>
#include <QtDebug>

CPreUpdateMgr::CPreUpdateMgr()
    : m_updateManager(CUpdateManager::GetInstance())
{
    m_updateManager->CheckUpdate();
}

CPreUpdateMgr::CPreUpdateMgr(CUpdateManager* manager)
    : m_updateManager(manager)
{
}

CPreUpdateMgr::~CPreUpdateMgr() = default;

bool CPreUpdateMgr::PreUpdateBoot()
{
    switch (m_updateManager->GetUpdateType()) {
    case CUpdateManager::NormalUpdate: {
        CPreUpdateDialog dialog(nullptr, this);
        dialog.exec();
        // Putting the update off and a failed start both leave HandedOver false, so start-up goes
        // on.
        return !dialog.HandedOver();
    }
    case CUpdateManager::ForceUpdate:
        return !StartUpdate();
    default:
        return true;
    }
}

void CPreUpdateMgr::PreUpdate()
{
    const QString newest = m_updateManager->GetNewVersionStr();
    const QString installed = QString::fromStdString(m_updateManager->GetCurVersion());
    // The versions are compared as text for equality, not by order: with "2.1" installed, a
    // reported "2.0" still goes on to the update type.
    if (newest == QLatin1String(" ") || newest == installed) {
        CNoUpdateDialog dialog;
        dialog.exec();
        return;
    }
    bool handedOver = false;
    switch (m_updateManager->GetUpdateType()) {
    case CUpdateManager::NormalUpdate: {
        CPreUpdateDialog dialog(nullptr, this);
        dialog.exec();
        handedOver = dialog.HandedOver();
        break;
    }
    case CUpdateManager::ForceUpdate:
        handedOver = StartUpdate();
        break;
    default:
        break;
    }
    // The event loop runs here, so quitting ends the client.
    if (handedOver)
        QuitClient();
}

bool CPreUpdateMgr::StartUpdate()
{
    // The copy comes first because the program started below is the one in the update folder.
    if (!m_updateManager->CopyFilesToUpdatePath()) {
        ReportFailure(QStringLiteral("无法准备更新程序，请稍后重试或重新安装客户端。"));
        return false;
    }
    const UpdateHandOver::Command command = UpdateHandOver::Build(
        m_updateManager->GetUpdateExePath(), m_updateManager->GetInstallPath(), QCoreApplication::applicationPid());
    // Started detached, so that the updater outlives this client.
    if (!QProcess::startDetached(command.program, command.arguments)) {
        qWarning().noquote() << "CPreUpdateMgr: the updater could not be started:" << command.program;
        ReportFailure(QStringLiteral("无法启动更新程序，请稍后重试或重新安装客户端。"));
        return false;
    }
    return true;
}

void CPreUpdateMgr::QuitClient()
{
    QCoreApplication::quit();
}

void CPreUpdateMgr::ReportFailure(const QString& text)
{
    CMessageBox box(text, QStringLiteral("软件更新"), 0);
    box.Show();
}
