#pragma once

#include "ArchiveCheck.h"
#include "CNonCopyable.h"
#include "UpdateInfo.h"
#include "UpdateRunState.h"
#include "kestpatch_export.h"

#include <QFile>
#include <QObject>
#include <QString>

#include <QElapsedTimer>

#include <sys/types.h>

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QNetworkAccessManager;
class QNetworkReply;
class QUrl;

// Asks the update server whether a newer client exists and keeps its answer; inside the
// updater it also downloads and applies the archive on offer, reporting through
// SigUpdateProgress. One per process.
//
// The update folder is the per-user private folder "kest/" (see CPrivateFolder); the
// answer is kept there as "update.json", and the client copies the updater and what it
// loads there before it hands over (see UpdateHandOver).
class KESTPATCH_EXPORT CUpdateManager : public QObject, public CNonCopyable
{
    Q_OBJECT
public:
    enum update_type
    {
        NoUpdate = -1,  // no valid update information
        AutoUpdate = 0,
        NormalUpdate = 1,  // the client offers the update
        ForceUpdate = 2,   // the client hands over without asking
    };

    static CUpdateManager* GetInstance();

    // Asks the configured update address for the installed version and channel, keeps the
    // answer as update.json and reads it. Blocks the calling thread, whose events keep
    // being delivered, until the answer or the transfer time-out. A failure to fetch or
    // keep the answer is reported once with -1 and leaves update.json and the mode alone.
    void CheckUpdate();

    QString GetNewVersionStr();   // " " when no version was read
    QString GetNewVersionDesc();
    update_type GetUpdateType() const;
    // The update folder, ending with "/"; empty before a check or copy found it usable.
    QString GetUpdateExePath();
    // The per-user update folder, ending with "/", created when missing; empty (after a
    // log line) when it is not usable.
    static QString UpdateFolder();
    // Copies the updater and the files it needs from the installation into the update
    // folder, replacing older copies, and compares each copy with its source. False, after
    // a log line, when the update folder is unusable or anything is missing or fails:
    // the client must not hand over then.
    bool CopyFilesToUpdatePath();
    // Reads the update.json of an earlier check again, without any network access.
    void GetUpdateContext();
    // Installation folder, ending with "/". When empty, the running program's folder.
    void SetInstallPath(QString path);
    // The installation folder the update applies to, ending with "/".
    QString GetInstallPath() const;
    // The client that handed the update over; the run ends it (and no other process)
    // before it changes anything.
    void SetClientPid(qint64 pid);
    std::string GetCurVersion();
    bool IsCompleteUpdate();
    bool IsUpdateSuccess();
    void SetUpdateResult(bool success);
    bool StopUpdateOrNot();
    // Asks a running update to stop between two actions; safe from any thread.
    void StopUpdateThread();
    void SetPos(QString text, int value);

    // Back to the state after construction. For tests; not while a check or run is under way.
    void Reset();
    // For tests: called on the run's thread as the run reaches "check", "end-client",
    // "download", "copy", "before-switch", "after-switch" and "cleanup".
    void SetRunHook(std::function<void(const char* step)> hook);

signals:
    // percent: -1 a failure that ends the check or run, 0 to 99 under way, 100 ended.
    void SigUpdateProgress(QString text, int percent);

public slots:
    void SltStart();
    void SltDownloaded();
    void sltDownloadReadyRead();
    void sltDownloadProgress(qint64 bytesReceived, qint64 bytesTotal);

private:
    friend class UpdateManagerTestPeer;

    CUpdateManager();
    ~CUpdateManager() override;

    void SetState(QString text, int value);
    bool IsDownloadSuccess();
    void SetDownloadResult(bool success);

    // Steps of the check.
    std::string GetUpdateUrl();
    bool GetUpdatePath();
    static std::string GetChannel();
    void QryUpdateInfo(const QString& url);
    void ParseUpdateInfo(const QString& path);
    bool checkversion(const QString& path, TUpdateInfo& info);

    // Copying into and cleaning the update folder.
    QString InstallFolder() const;
    bool CopyEntry(const QString& source, const QString& destination);
    bool CopyDirectory(const QString& source, const QString& destination);
    bool DeleteDirectory(const QString& path);
    void DeleteOldUpdateFile();

    // Steps of the update run.
    void work();
    bool KillProcess(const QString& name);
    bool KillKestProcess();
    void DownloadFile(const QString& url);
    void DoDownloadErr();
    void ParUpdate();
    void CompleteUpdate();
    bool Update(const QString& archive);
    bool ReplaceOld_pc(const std::wstring& archive);
    QString GetRmoteUrl(TPatchInfo& patch);

    // How a download ended, besides what the reply says.
    enum class DownloadEnd
    {
        Running,
        Failed,     // a redirect that is not allowed, or bytes that cannot be kept: ends the run
        Stalled,    // no data for the stall time-out: a network error
        Oversized,  // more bytes than the update information promised: a bad archive
        Stopped,    // the stop flag
    };

    bool CheckPlace();
    bool Recovered();
    bool RecordStep(UpdateRunState::Step step, std::optional<UpdateRunState::FolderId> tree = std::nullopt);
    void RunHook(const char* step);
    void Fail(const QString& why);
    void Cancelled();
    void Succeeded();
    void EndRun(const QString& text, int percent);
    void ClearRecord();
    void ArchiveFailed(const QString& why);
    void EndDownload(DownloadEnd end, const QString& why);
    void WatchDownload();
    QString InstallationFolder() const;

    static std::wstring GetFileName(const std::wstring& path);

    QString m_updateJsonPath;
    QString m_updatePath;
    QString m_installPath;
    TUpdateInfo m_updateInfo;
    std::string m_updateUrl;
    int m_completeUpdate = 1;
    QNetworkAccessManager* m_downloadManager = nullptr;
    QNetworkReply* m_downloadReply = nullptr;
    QFile m_marFile;
    update_type m_updateType = NoUpdate;
    std::atomic<bool> m_stop{false};
    bool m_downloadResult = false;
    bool m_updateSuccess = false;
    QString m_partialPath;
    QString m_completePath;
    std::vector<QString> m_copyList;

    pid_t m_clientPid = 0;
    std::function<void(const char*)> m_runHook;
    DownloadEnd m_downloadEnd = DownloadEnd::Running;
    QString m_downloadProblem;
    std::optional<ArchiveCheck> m_archiveCheck;
    int m_stallMs = 0;
    qint64 m_received = 0;
    int m_lastPercent = -1;
    bool m_cancelReported = false;  // the action queue or the run said "取消更新..."
    QElapsedTimer m_sinceData;
};
