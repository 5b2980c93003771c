/*
 * Runs one update and turns the manager's progress numbers into what the window shows. The
 * constructor gives the target to the shared manager, moves it to a worker thread and emits
 * SigStart. Each report then goes two ways: queued to SltUpdateProgress, which touches the widgets
 * in the GUI thread, and directly, in the reporting thread, to the end mark in RunEnd. The
 * destructor raises the stop flag, waits for that mark and only then ends the thread.
 */
#include "CUpdateWindow.h"

#include "ui_UpdateWindow.h"

#include "CApiUrlCfg.h"
#include "CDeployCfg.h"
#include "CSensorsDataManager.h"
#include "CSerializeDataToJson.h"
#include "CSystemBrowser.h"
#include "CUpdateManager.h"
#include "CUrlCfg.h"
#include "UpdateAnalyticsPost.h"
#include "UpdateShortcuts.h"
#include "tcglobalvar.h"

#include <QApplication>
#include <QDebug>
#include <QMutex>
#include <QProcess>
#include <QThread>
#include <QWaitCondition>

// Set on the worker thread by the run's last report (-1 or 100): the destructor waits
// for it before it ends the thread, so the run is never cut off inside a step.
struct CUpdateWindow::RunEnd
{
    QMutex mutex;
    QWaitCondition ended;
    bool done = false;
};

CUpdateWindow::CUpdateWindow(const std::optional<UpdateHandOver::Target>& target, QWidget* parent,
                             StartMode mode)
    : QWidget(parent)
    , m_ui(new Ui::UpdateWindow)
    , m_thread(new QThread(this))
    , m_browser(new CSystemBrowser(this))
    , m_runEnd(std::make_shared<RunEnd>())
{
    m_ui->setupUi(this);
    m_ui->launchBtn->setText(QStringLiteral("立即启动"));
    m_ui->downloadBtn->setText(QStringLiteral("官网下载"));

    CUpdateManager* manager = CUpdateManager::GetInstance();
    // Done while the manager still lives in this thread and no run has started, so these calls
    // cannot race with one.
    if (target) {
        m_installDir = target->installDir;
        manager->SetInstallPath(m_installDir + QLatin1Char('/'));
        manager->SetClientPid(target->clientPid);
        manager->GetUpdateContext();
    }

    connect(m_ui->launchBtn, &QPushButton::clicked, this, &CUpdateWindow::OnOK);
    connect(m_ui->downloadBtn, &QPushButton::clicked, this, &CUpdateWindow::OnDownload);
    connect(m_browser, &CSystemBrowser::SigOpened, this, [] { QApplication::quit(); });
    connect(m_browser, &CSystemBrowser::SigNotOpened, this, [this] { m_ui->downloadBtn->setEnabled(true); });

    m_ui->versionLbe->setText(QStringLiteral("正在更新版本%1...").arg(manager->GetNewVersionStr()));
    m_ui->descText->SetTextWithFormat(QStringLiteral("%1").arg(manager->GetNewVersionDesc()), 0, 6);
    m_ui->launchBtn->hide();
    m_ui->downloadBtn->hide();
    m_ui->progressBar->show();
    m_ui->progressLbe->show();

    // Returning here leaves the thread unstarted, so the destructor has nothing to wait for.
    if (!target) {
        ShowFailure();
        return;
    }

    connect(manager, &CUpdateManager::SigUpdateProgress, this, &CUpdateWindow::SltUpdateProgress);
    if (mode != StartMode::Run)
        return;

    // The lambda keeps its own reference, because the manager's connection can outlast this window
    // and would otherwise write to a freed RunEnd.
    std::shared_ptr<RunEnd> runEnd = m_runEnd;
    connect(
        manager, &CUpdateManager::SigUpdateProgress, manager,
        [runEnd](const QString&, int percent) {
            if (percent >= 0 && percent < 100)
                return;
            QMutexLocker lock(&runEnd->mutex);
            runEnd->done = true;
            runEnd->ended.wakeAll();
        },
        Qt::DirectConnection);
    connect(this, &CUpdateWindow::SigStart, manager, &CUpdateManager::SltStart);
    manager->moveToThread(m_thread);
    m_thread->start(QThread::InheritPriority);
    m_started.start();
    // The connection type is settled at the emit: with the manager now in the worker thread,
    // SigStart is queued and SltStart runs there.
    emit SigStart();
}

CUpdateWindow::~CUpdateWindow()
{
    // True only after a started run. Each way out of that run has to report -1 or 100, or the wait
    // below never returns.
    if (m_thread->isRunning()) {
        CUpdateManager::GetInstance()->StopUpdateThread();
        {
            QMutexLocker lock(&m_runEnd->mutex);
            // The loop rechecks the flag, which covers a spurious wake-up and a run that ended
            // before.
            while (!m_runEnd->done)
                m_runEnd->ended.wait(&m_runEnd->mutex);
        }
        m_thread->quit();
        m_thread->wait();
    }
    delete m_ui;
}

void CUpdateWindow::SltUpdateProgress(QString str, int pos)
{
    Q_UNUSED(str);
    if (pos < 0) {
        m_ui->progressBar->hide();
        m_ui->progressLbe->hide();
        // If the manager already counts the run as successful, only the bar goes, and a following
        // 100 can still bring the success state.
        if (!m_succeeded && !CUpdateManager::GetInstance()->IsUpdateSuccess())
            ShowFailure();
        return;
    }
    if (pos < 100) {
        // After 40, a report of 35 is dropped, while a second 40 is shown again.
        if (pos < m_highest || m_succeeded)
            return;
        m_highest = pos;
        m_ui->progressBar->setValue(pos);
        m_ui->progressLbe->setText(QStringLiteral("%1%").arg(pos));
        return;
    }
    // A repeated 100 must not write shortcuts or send analytics again.
    if (m_succeeded)
        return;
    if (CUpdateManager::GetInstance()->IsUpdateSuccess())
        ShowSuccess();
    else
        ShowFailure(); // a cancelled run reports 100 too, but nothing was installed
}

void CUpdateWindow::ShowFailure()
{
    m_ui->progressBar->hide();
    m_ui->progressLbe->hide();
    m_ui->versionLbe->setText(QStringLiteral("更新失败"));
    m_ui->descText->SetTextWithFormat(
        QStringLiteral("请去官网下载: %1").arg(CUrlCfg::GetInstance()->GetWebsiteUrl()), 0, 6);
    m_ui->launchBtn->hide();
    m_ui->downloadBtn->show();
}

void CUpdateWindow::ShowSuccess()
{
    // Set before the upload below, whose local event loop can deliver further reports to
    // SltUpdateProgress.
    m_succeeded = true;
    CUpdateManager* manager = CUpdateManager::GetInstance();
    CSensorsDataManager* analytics = CSensorsDataManager::GetInstance();
    analytics->set_project("kestapp");
    analytics->set_distinct_id(CDeployCfg::GetInstance()->GetAnalyticsDistinctId());

    UpdateShortcuts::Create(m_installDir + QStringLiteral("/KestClient"));

    m_ui->progressBar->hide();
    m_ui->progressLbe->hide();
    m_highest = 100;
    m_ui->progressBar->setValue(100);
    m_ui->versionLbe->setText(QStringLiteral("成功更新版本%1").arg(manager->GetNewVersionStr()));
    m_ui->downloadBtn->hide();
    m_ui->launchBtn->show();

    // Whole seconds, rounded down: 12900 ms gives 12. The timer never starts in Prepared mode,
    // which gives 0.
    const qint64 total = m_started.isValid() ? m_started.elapsed() / 1000 : 0;
    CSerializeDataToJson properties;
    properties.AddValue("total_time", static_cast<int>(total));
    analytics->AddEvent("update_total_time", properties);
    // Comes last because it can block for up to 3 seconds; the widgets are already switched by
    // then.
    UpdateAnalyticsPost::SendQueuedNow(
        tcglobalvar::GetInstance(),
        QString::fromStdString(CApiUrlCfg::GetInstance()->GetApiUrl(ApiUrlCfg::buried_point, "murl")));
}

void CUpdateWindow::OnOK()
{
    if (!m_installDir.isEmpty()) {
        // Program and no arguments: no shell and no quoting are involved.
        QProcess::startDetached(m_installDir + QStringLiteral("/KestClient"), QStringList(), m_installDir);
    }
    QApplication::quit();
}

void CUpdateWindow::OnDownload()
{
    // The updater ends once a browser has the page. When nothing opens, the box that says so
    // stays, and so does the window, until the user has read the address.
    m_ui->downloadBtn->setEnabled(false);
    if (!CSystemBrowser::Open(CUrlCfg::GetInstance()->GetDownloadUrl(), "CUpdateWindow"))
        m_ui->downloadBtn->setEnabled(true);
}
