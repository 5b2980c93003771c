#include "CUpdateManager.h"

#include "CDeployCfg.h"
#include "CLinkPolicy.h"
#include "DoUpdate.h"
#include "InstallationSwitch.h"
#include "ProcessKiller.h"
#include "UpdateHandOver.h"
#include "UpdateUrlPolicy.h"

#include <QDebug>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <filesystem>
#include <limits>

namespace fs = std::filesystem;
using Step = UpdateRunState::Step;

// The update run: it ends the client, fetches the archive on offer, checks it against the
// update information, builds the new tree beside the installation and swaps the two.
// Every failure before the swap leaves the installation as it was.

namespace {

const QString kUpdateDone = QStringLiteral("更新完成...");
const QString kFallback = QStringLiteral("增量更新失败，正在启动全量更新...");
const QString kUpdateFailed = QStringLiteral("更新失败...");
const QString kCancelled = QStringLiteral("取消更新...");
const QString kNoArchiveFile = QStringLiteral("fail to create mar file");

const QString kClientName = QStringLiteral("KestClient");
// Fixed names: the address's last segment could name any file of the update folder.
const QString kPartialName = QStringLiteral("partial.mar");
const QString kCompleteName = QStringLiteral("complete.mar");

const int kDefaultStallMs = 30000;
// A closed updater waits no longer than this for a download to see its stop flag.
const int kStopCheckMs = 100;
// Downloads report 0 to 29, the actions 30 to 99, so the bar only rises.
const qint64 kDownloadSpan = 30;

fs::path ToPath(const QString& path)
{
    return fs::path(QFile::encodeName(path).toStdString());
}

QString ToText(const fs::path& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path.string()));
}

} // namespace

void CUpdateManager::SetClientPid(qint64 pid)
{
    const bool fits = pid > 0 && pid <= std::numeric_limits<pid_t>::max();
    m_clientPid = fits ? static_cast<pid_t>(pid) : 0;
}

void CUpdateManager::SetRunHook(std::function<void(const char*)> hook)
{
    m_runHook = std::move(hook);
}

void CUpdateManager::SltStart()
{
    // The partial entry's type is still the one-blank marker: no partial archive on offer.
    m_completeUpdate = m_updateInfo.partialPatch.type.size() == 1 ? 1 : 0;
    m_cancelReported = false;
    work();
}

void CUpdateManager::work()
{
    RunHook("check");
    if (!CheckPlace())
        return;
    if (StopUpdateOrNot()) {
        Cancelled();
        return;
    }
    if (!KillKestProcess()) {
        if (StopUpdateOrNot())
            Cancelled();
        else
            Fail(QStringLiteral("the client %1 of %2 cannot be ended").arg(m_clientPid).arg(InstallationFolder()));
        return;
    }
    if (Recovered())
        return;
    m_partialPath = m_updatePath + kPartialName;
    m_completePath = m_updatePath + kCompleteName;
    DownloadFile(m_completeUpdate == 1 ? GetRmoteUrl(m_updateInfo.completePatch)
                                       : GetRmoteUrl(m_updateInfo.partialPatch));
}

// Before anything is ended or fetched: the update folder, the installation and the
// client pid as the updater was given them, and room to switch the installation.
bool CUpdateManager::CheckPlace()
{
    if (!GetUpdatePath()) {
        Fail(QStringLiteral("the update folder is not usable"));
        return false;
    }
    QString why;
    const auto target = UpdateHandOver::Parse(
        {UpdateHandOver::InstallDirOption, m_installPath, UpdateHandOver::ClientPidOption,
         QString::number(m_clientPid)},
        &why);
    if (!target) {
        Fail(why);
        return false;
    }
    // Links resolved: the swap must move the installation's folder, not a link to it.
    m_installPath = target->installDir + QLatin1Char('/');
    m_clientPid = target->clientPid;
    if (!InstallationSwitch(ToPath(target->installDir)).CanSwitch(&why)) {
        Fail(why);
        return false;
    }
    return true;
}

// A run killed earlier may have left folders beside the installation, or may have been
// cut off once it had switched the installation to this very version: that one is
// completed here. A run that ended left no record, so whatever it did, this run starts
// afresh.
bool CUpdateManager::Recovered()
{
    const QString installation = InstallationFolder();
    const UpdateRunState state = UpdateRunState::Load(m_updatePath);
    const bool installed = state.Installed(installation, m_updateInfo.Version);
    const InstallationSwitch place(ToPath(installation));
    if (!place.RemoveLeftovers()) {
        Fail(QStringLiteral("what an earlier run left beside the installation cannot be removed: %1")
                 .arg(ToText(place.Working())));
        return true;
    }
    if (!installed)
        return false;
    qDebug().noquote() << "CUpdateManager::work: an interrupted run had installed version" << m_updateInfo.Version;
    Succeeded();
    return true;
}

bool CUpdateManager::KillKestProcess()
{
    return KillProcess(kClientName);
}

bool CUpdateManager::KillProcess(const QString& name)
{
    const fs::path executable = ToPath(InstallationFolder()) / name.toStdString();
    RunHook("end-client");
    const ProcessKiller::Outcome outcome = ProcessKiller::End(m_clientPid, executable, ProcessKiller::DefaultTimeout(),
                                                              [this] { return StopUpdateOrNot(); });
    switch (outcome) {
    case ProcessKiller::Outcome::NotRunning:
        qDebug().noquote() << "CUpdateManager::KillProcess: the client has already ended, pid" << m_clientPid;
        return true;
    case ProcessKiller::Outcome::Refused:
        // The client ended and its id went to another program, which is left alone.
        qDebug().noquote() << "CUpdateManager::KillProcess: the client has already ended, pid" << m_clientPid
                           << "runs another program now";
        return true;
    case ProcessKiller::Outcome::Terminated:
    case ProcessKiller::Outcome::Killed:
        qDebug().noquote() << "CUpdateManager::KillProcess: the client has been ended, pid" << m_clientPid;
        return true;
    case ProcessKiller::Outcome::Failed:
    case ProcessKiller::Outcome::Stopped:
        break;
    }
    return false;
}

QString CUpdateManager::GetRmoteUrl(TPatchInfo& patch)
{
    return patch.url;
}

void CUpdateManager::DownloadFile(const QString& url)
{
    const bool complete = m_completeUpdate == 1;
    const QString path = complete ? m_completePath : m_partialPath;
    qDebug().noquote() << "CUpdateManager::DownloadFile fullpath: " + path;
    RecordStep(Step::Downloading);
    RunHook("download");

    m_downloadEnd = DownloadEnd::Running;
    m_downloadProblem.clear();
    m_received = 0;
    m_lastPercent = -1;
    if (StopUpdateOrNot()) {
        Cancelled();
        return;
    }
    const QUrl address(url);
    if (!CLinkPolicy::IsPrivateLink(address)) {
        Fail(QStringLiteral("archive address refused, https is required: %1").arg(CLinkPolicy::ForLog(address)));
        return;
    }
    QString problem;
    m_archiveCheck = ArchiveCheck::FromEntry(complete ? m_updateInfo.completePatch : m_updateInfo.partialPatch,
                                             &problem);
    if (!m_archiveCheck) {
        ArchiveFailed(problem);
        return;
    }

    m_marFile.close();
    m_marFile.setFileName(path);
    const QFileInfo old(path);
    if (old.exists() || old.isSymLink())
        QFile::remove(path);
    if (!m_marFile.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        qWarning().noquote() << "CUpdateManager::DownloadFile cannot create" << path << m_marFile.errorString();
        EndRun(kNoArchiveFile, -1);
        return;
    }

    m_downloadManager = new QNetworkAccessManager(this);
    QNetworkRequest request(address);
    UpdateUrlPolicy::PrepareRequest(request);
    // The bytes as the digest was made of them.
    request.setRawHeader("Accept-Encoding", "identity");
    m_downloadReply = m_downloadManager->get(request);
    connect(m_downloadReply, SIGNAL(finished()), this, SLOT(SltDownloaded()));
    connect(m_downloadReply, SIGNAL(readyRead()), this, SLOT(sltDownloadReadyRead()));
    connect(m_downloadReply, SIGNAL(downloadProgress(qint64,qint64)), this, SLOT(sltDownloadProgress(qint64,qint64)));
    QNetworkReply* reply = m_downloadReply;
    connect(reply, &QNetworkReply::redirected, this, [this, reply](const QUrl& target) {
        if (reply != m_downloadReply)
            return;
        if (UpdateUrlPolicy::IsAllowedRedirect(target))
            emit reply->redirectAllowed();
        else
            EndDownload(DownloadEnd::Failed, QStringLiteral("archive download refused a redirect to %1")
                                                 .arg(CLinkPolicy::ForLog(target)));
    });

    // One watch for a stalled transfer and for the stop flag, which another thread raises.
    m_stallMs = CDeployCfg::GetInstance()->GetDownloadStallMs().value_or(kDefaultStallMs);
    auto* watch = new QTimer(m_downloadManager);
    connect(watch, &QTimer::timeout, this, &CUpdateManager::WatchDownload);
    watch->start(std::clamp(m_stallMs / 4, 10, kStopCheckMs));
    m_sinceData.start();
}

void CUpdateManager::WatchDownload()
{
    if (!m_downloadReply || m_downloadEnd != DownloadEnd::Running)
        return;
    if (StopUpdateOrNot())
        EndDownload(DownloadEnd::Stopped, QStringLiteral("stopped"));
    else if (m_sinceData.elapsed() >= m_stallMs)
        EndDownload(DownloadEnd::Stalled,
                    QStringLiteral("the archive download stalled: no data for %1 ms").arg(m_stallMs));
}

void CUpdateManager::EndDownload(DownloadEnd end, const QString& why)
{
    if (m_downloadEnd != DownloadEnd::Running)
        return;
    m_downloadEnd = end;
    m_downloadProblem = why;
    if (m_downloadReply)
        m_downloadReply->abort();
}

void CUpdateManager::sltDownloadReadyRead()
{
    if (!m_downloadReply || m_downloadEnd != DownloadEnd::Running)
        return;
    const QByteArray bytes = m_downloadReply->readAll();
    if (bytes.isEmpty())
        return;
    m_sinceData.restart();
    // Never more than promised: a server must not fill the disk.
    if (bytes.size() > m_archiveCheck->Size() - m_received) {
        EndDownload(DownloadEnd::Oversized,
                    QStringLiteral("the archive is longer than the %1 bytes announced").arg(m_archiveCheck->Size()));
        return;
    }
    if (m_marFile.write(bytes) != bytes.size()) {
        EndDownload(DownloadEnd::Failed,
                    QStringLiteral("the archive cannot be written: %1").arg(m_marFile.errorString()));
        return;
    }
    m_received += bytes.size();
}

void CUpdateManager::sltDownloadProgress(qint64 bytesReceived, qint64 bytesTotal)
{
    if (bytesTotal <= 0 || bytesReceived < 0 || bytesReceived >= bytesTotal)
        return;
    const qint64 percent = bytesTotal > std::numeric_limits<qint64>::max() / kDownloadSpan
                               ? bytesReceived / (bytesTotal / kDownloadSpan)
                               : bytesReceived * kDownloadSpan / bytesTotal;
    if (percent <= m_lastPercent || percent >= kDownloadSpan)
        return;
    m_lastPercent = static_cast<int>(percent);
    SetState(QString(), m_lastPercent);
}

void CUpdateManager::SltDownloaded()
{
    QNetworkReply* reply = m_downloadReply;
    if (!reply || sender() != reply)
        return;
    if (m_downloadEnd == DownloadEnd::Running)
        sltDownloadReadyRead();
    const QNetworkReply::NetworkError error = reply->error();
    qDebug() << "CUpdateManager::SltDownloaded" << error;
    const QString failure = UpdateUrlPolicy::DescribeFailure(*reply);
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();

    m_downloadReply = nullptr;
    m_marFile.close();
    const bool written = m_marFile.error() == QFileDevice::NoError;
    reply->deleteLater();
    m_downloadManager->deleteLater();
    m_downloadManager = nullptr;

    switch (m_downloadEnd) {
    case DownloadEnd::Stopped:
        Cancelled();
        return;
    case DownloadEnd::Oversized:
        ArchiveFailed(m_downloadProblem);
        return;
    case DownloadEnd::Failed:
    case DownloadEnd::Stalled:
        Fail(m_downloadProblem);
        return;
    case DownloadEnd::Running:
        break;
    }
    // A failed transfer ends the run, a partial one too: its archive may be fine.
    if (error != QNetworkReply::NoError || status < 200 || status > 299) {
        Fail(QStringLiteral("the archive download failed: %1").arg(failure));
        return;
    }
    if (!written) {
        Fail(QStringLiteral("the archive cannot be written: %1").arg(m_marFile.errorString()));
        return;
    }
    const QString problem = m_archiveCheck->Verify(m_marFile.fileName());
    if (!problem.isEmpty()) {
        ArchiveFailed(problem);
        return;
    }
    if (m_completeUpdate == 0)
        ParUpdate();
    else
        CompleteUpdate();
}

void CUpdateManager::DoDownloadErr()
{
}

void CUpdateManager::ParUpdate()
{
    const bool updated = Update(m_partialPath);
    qDebug().noquote() << "CUpdateManager::ParUpdate Update: " << updated;
    if (!updated) {
        ArchiveFailed(QStringLiteral("the partial archive was not applied"));
        return;
    }
    Succeeded();
}

void CUpdateManager::CompleteUpdate()
{
    m_completeUpdate = 1;
    if (!Update(m_completePath)) {
        ArchiveFailed(QStringLiteral("the complete archive was not applied"));
        return;
    }
    Succeeded();
}

void CUpdateManager::Succeeded()
{
    m_updateSuccess = true;
    EndRun(kUpdateDone, 100);
}

// An archive that cannot be used: after a partial one the complete archive is tried.
void CUpdateManager::ArchiveFailed(const QString& why)
{
    qWarning().noquote() << "CUpdateManager:" << why;
    if (StopUpdateOrNot()) {
        Cancelled();
    } else if (m_completeUpdate == 0) {
        SetState(kFallback, 0);
        m_completeUpdate = 1;
        DownloadFile(GetRmoteUrl(m_updateInfo.completePatch));
    } else {
        EndRun(kUpdateFailed, -1);
    }
}

// The action queue reports a cancel it sees itself; the user gets one report.
void CUpdateManager::Cancelled()
{
    ClearRecord();
    if (!m_cancelReported)
        SetState(kCancelled, 100);
    m_cancelReported = true;
}

void CUpdateManager::Fail(const QString& why)
{
    qWarning().noquote() << "CUpdateManager:" << why;
    EndRun(why, -1);
}

// The run's last report. Its record goes first: a later run must not take a run that
// ended, however it ended, for one that was cut off.
void CUpdateManager::EndRun(const QString& text, int percent)
{
    ClearRecord();
    SetState(text, percent);
}

void CUpdateManager::ClearRecord()
{
    if (!m_updatePath.isEmpty())
        UpdateRunState::Clear(m_updatePath);
}

bool CUpdateManager::Update(const QString& archive)
{
    const bool replaced = ReplaceOld_pc(archive.toStdWString());
    qDebug().noquote() << "CUpdateManager::Update ReplaceOld: " << replaced;
    return replaced;
}

bool CUpdateManager::ReplaceOld_pc(const std::wstring& archive)
{
    const InstallationSwitch place(ToPath(InstallationFolder()));
    qDebug().noquote() << "CUpdateManager::ReplaceOld TempPath: " + ToText(place.Working());
    if (!place.RemoveWorking())
        return false;

    RecordStep(Step::Applying);
    RunHook("copy");
    const int rv = DoUpdate(ToPath(QString::fromStdWString(archive)), place.Installation(), place.Working());
    if (rv != 0 || StopUpdateOrNot()) {
        qDebug().noquote() << "CUpdateManager::ReplaceOld DoUpdate:" << rv;
        place.RemoveWorking();
        return false;
    }

    // Recorded first, so that a run killed right after the swap can see it happened.
    const auto tree = UpdateRunState::IdOf(ToText(place.Working()));
    if (!tree || !RecordStep(Step::Switching, tree)) {
        place.RemoveWorking();
        return false;
    }
    RunHook("before-switch");
    QString why;
    if (!place.Switch(&why)) {
        qWarning().noquote() << "CUpdateManager::ReplaceOld" << why;
        place.RemoveWorking();
        return false;
    }
    RunHook("after-switch");
    RecordStep(Step::Switched, tree);
    RunHook("cleanup");
    // The old tree; if it stays, the next run removes it.
    place.RemoveWorking();
    return true;
}

bool CUpdateManager::RecordStep(Step step, std::optional<UpdateRunState::FolderId> tree)
{
    UpdateRunState state;
    state.step = step;
    state.installation = InstallationFolder();
    state.version = m_updateInfo.Version;
    state.tree = tree;
    return state.Save(m_updatePath);
}

void CUpdateManager::RunHook(const char* step)
{
    if (m_runHook)
        m_runHook(step);
}

QString CUpdateManager::InstallationFolder() const
{
    QString folder = m_installPath;
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}
