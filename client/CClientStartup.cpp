#include "CClientStartup.h"

#include "CHardWareInfo.h"
#include "CLoginDlg.h"
#include "CMainWindow.h"
#include "CPathMgr.h"
#include "CPreUpdateMgr.h"
#include "CQuoteCenterAPI.h"
#include "CStyleSheet.h"
#include "CSystemBrowser.h"
#include "CUrlCfg.h"
#include "CUserCache.h"
#include "CWebEngineSandbox.h"
#include "KestConfig.h"
#include "QtSingleApplication.h"

#include <QApplication>
#include <QDir>
#include <QWebEngineProfile>
#include <QtDebug>

#include <unistd.h>

CClientStartup::CClientStartup(const CClientOptions& options, QObject* parent)
    : QObject(parent)
    , m_options(options)
{
}

CClientStartup::~CClientStartup() = default;

CMainWindow* CClientStartup::mainWindow() const
{
    return m_mainWindow.get();
}

bool CClientStartup::Run()
{
    // Nothing of the libraries reads a path, a setting or an address before this
    // sequence has set it.
    InitPaths();
    InitSettings();
    InitWebPages();
    InitDeviceId();
    InitQuoteLibrary();
    ApplyStyleSheet();
    if (!CheckForUpdate())
        return false;
    if (!Login())
        return false;
    ShowMainWindow();
    SetActivationWindow();
    return true;
}

void CClientStartup::InitPaths()
{
    emit StepStarted(Step::Paths);
    if (m_options.configDir.isEmpty()) {
        CPathMgr::Init();
    } else {
        // The per-user cache goes below the named folder too, so nothing of the user's
        // own installation is read or written.
        CPathMgr::Init(m_options.configDir, m_options.configDir);
    }
    qInfo().noquote() << "KestClient: configuration" << CPathMgr::ConfigPath() << "cache" << CPathMgr::CacheRootPath();
}

void CClientStartup::InitSettings()
{
    emit StepStarted(Step::Settings);
    CUserCache::GetInstance()->Init();
    KestConfig::getInstance()->Init();
}

void CClientStartup::InitWebPages()
{
    emit StepStarted(Step::WebPages);
    CWebEngineSandbox::ApplyForUser(::geteuid());
    if (!m_options.configDir.isEmpty()) {
        // The web profile (cookies, local storage, its cache) would otherwise go to the
        // user's data and cache folders, shared with every other client there. Its first
        // use starts the engine, so this comes after the sandbox choice.
        QWebEngineProfile* profile = QWebEngineProfile::defaultProfile();
        profile->setPersistentStoragePath(m_options.configDir + QStringLiteral("/QtWebEngine"));
        profile->setCachePath(CPathMgr::CacheRootPath() + QStringLiteral("QtWebEngine"));
    }
    CUrlCfg::GetInstance()->LoadCfgFromFile();
    m_browser = std::make_unique<CSystemBrowser>();
}

void CClientStartup::InitDeviceId()
{
    emit StepStarted(Step::DeviceId);
    CHardWareInfo::Init();
}

void CClientStartup::InitQuoteLibrary()
{
    emit StepStarted(Step::QuoteLibrary);
    // The login dialog already asks the quote library for the market lists, and the
    // main window's status bar follows its data center.
    // The history cache of a named folder stays there: a real installation's client reads
    // its own cache, which must not receive another back end's bars.
    if (!m_options.configDir.isEmpty())
        GetQuoteAPI()->SetHistoryCacheDirectory(CPathMgr::CacheRootPath());
    GetQuoteAPI()->Init();
}

void CClientStartup::ApplyStyleSheet()
{
    emit StepStarted(Step::StyleSheet);
    CStyleSheet::GetInstance()->SetStyle(EStyleSheet_Default);
}

bool CClientStartup::CheckForUpdate()
{
    emit StepStarted(Step::UpdateCheck);
    // A prompt, or a forced update that hands the program over to the updater: then
    // start-up ends here, before the login.
    if (!CPreUpdateMgr().PreUpdateBoot()) {
        qInfo("KestClient: the updater took over, start-up ends");
        return false;
    }
    return true;
}

bool CClientStartup::Login()
{
    emit StepStarted(Step::Login);
    CLoginDlg dialog;
    emit LoginDialogCreated(&dialog);
    if (dialog.exec() != QDialog::Accepted) {
        qInfo("KestClient: login closed, start-up ends");
        return false;
    }
    return true;
}

void CClientStartup::ShowMainWindow()
{
    emit StepStarted(Step::MainWindow);
    m_mainWindow = std::make_unique<CMainWindow>();
    m_mainWindow->show();
    emit MainWindowShown(m_mainWindow.get());
}

void CClientStartup::SetActivationWindow()
{
    emit StepStarted(Step::ActivationWindow);
    if (auto* app = qobject_cast<QtSingleApplication*>(QCoreApplication::instance()))
        app->setWindowToActivate(m_mainWindow.get(), true);
}
