/*
 * Asks an update address whether a newer client exists, keeps the JSON answer in a private folder
 * and turns it into an update mode; it also copies the updater and its files there. CheckUpdate
 * builds the address, sets the folder paths, deletes old copies, then fetches, stores and parses
 * the answer. GetUpdateContext goes straight to parsing the stored answer. These steps share
 * m_updatePath, m_updateJsonPath and m_updateInfo, so GetUpdatePath has to succeed before anything
 * is deleted, copied or parsed. A failed fetch or write is signalled with -1, while an answer that
 * cannot be used just sets the mode to NoUpdate.
 */
#include "CUpdateManager.h"

#include "AddressCfg.h"
#include "CDeployCfg.h"
#include "CGetKestorInfo.h"
#include "CLinkPolicy.h"
#include "CPrivateFolder.h"
#include "FileOperations.h"
#include "PatchLog.h"
#include "UpdateHandOver.h"
#include "UpdateInfoReader.h"
#include "UpdateUrlPolicy.h"

#include <QCoreApplication>
#include <QDebug>
#include <QEventLoop>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QTimer>
#include <QUrl>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace {

const QString kUpdateFolderName = QStringLiteral("kest");
const QString kUpdateJsonName = QStringLiteral("update.json");
const QString kCreateJsonFailed = QStringLiteral("创建update.json文件失败");
// Used when the deploy configuration gives no time-out; Fetch applies it to the whole exchange.
const int kDefaultCheckTimeoutMs = 15000;

// The build's channel is "online"; the server knows channels by code.
const char kBuildChannel[] = "online";
// Several names share one code, so "alpha" and "DEV" both give "1". The codes are text because
// GetUpdateUrl appends them to the address.
const std::array<std::pair<const char*, const char*>, 14> kChannels = {{
    {"alpha", "1"},
    {"DEV", "1"},
    {"beta", "2"},
    {"TEST", "2"},
    {"online", "3"},
    {"RC", "4"},
    {"newvorn", "4"},
    {"Stable", "5"},
    {"vorn", "5"},
    {"baidu", "6"},
    {"yesky", "7"},
    {"zol", "8"},
    {"pc6", "9"},
    {"pconline", "10"},
}};

// A set failure goes with an empty body, so callers test failure first; an empty body without a
// failure is still a success.
struct Fetched
{
    QByteArray body;
    QString failure;  // empty on success
};

// GET of `url` in a local event loop, ended by the time-out, a body over the size
// limit, a redirect to anything but https or more than five redirects.
Fetched Fetch(const QUrl& url, int timeoutMs)
{
    Fetched result;
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    UpdateUrlPolicy::PrepareRequest(request);
    std::unique_ptr<QNetworkReply> reply(manager.get(request));
    // Limits what the reply buffers by itself, so a large body has to pass through the readyRead
    // handler, where it is counted.
    reply->setReadBufferSize(64 * 1024);

    // The first reason wins: abort() makes the reply finish with an error of its own, which must
    // not replace the real cause. Finishing also ends the event loop below.
    auto fail = [&](const QString& why) {
        if (result.failure.isEmpty())
            result.failure = why;
        reply->abort();
    };
    // Under Qt's user-verified redirect policy a reply goes on to the target only after
    // redirectAllowed is emitted.
    QObject::connect(reply.get(), &QNetworkReply::redirected, [&](const QUrl& target) {
        if (UpdateUrlPolicy::IsAllowedRedirect(target))
            emit reply->redirectAllowed();
        else
            fail(QStringLiteral("update check refused a redirect to %1").arg(CLinkPolicy::ForLog(target)));
    });
    // Refuses an oversized answer by its declared length, before the body is transferred. Without
    // a usable Content-Length, known stays false and the running count in the next handler
    // decides.
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, [&] {
        bool known = false;
        const qint64 length = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        if (known && length > UpdateInfoReader::MaxSize)
            fail(QStringLiteral("update information larger than %1 bytes").arg(UpdateInfoReader::MaxSize));
    });
    QObject::connect(reply.get(), &QNetworkReply::readyRead, [&] {
        result.body += reply->readAll();
        if (result.body.size() > UpdateInfoReader::MaxSize)
            fail(QStringLiteral("update information larger than %1 bytes").arg(UpdateInfoReader::MaxSize));
    });

    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout,
                     [&] { fail(QStringLiteral("update check timed out after %1 ms").arg(timeoutMs)); });
    timer.start(timeoutMs);
    // A reply that has already finished will not emit finished again, so entering the loop then
    // would leave nothing to quit it.
    if (!reply->isFinished())
        loop.exec();
    timer.stop();
    // After this no handler can run, so the result is settled below. The loop and the lambda are
    // destroyed before the reply, whose destruction must not call back into them.
    QObject::disconnect(reply.get(), nullptr, nullptr, nullptr);

    // Picks up bytes that no readyRead handler took, which is why the size is tested once more. A
    // transport error is reported ahead of size and status; a missing status reads as 0 and is
    // refused.
    if (result.failure.isEmpty()) {
        result.body += reply->readAll();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (reply->error() != QNetworkReply::NoError)
            result.failure = QStringLiteral("the update check failed: %1").arg(UpdateUrlPolicy::DescribeFailure(*reply));
        else if (result.body.size() > UpdateInfoReader::MaxSize)
            result.failure = QStringLiteral("update information larger than %1 bytes").arg(UpdateInfoReader::MaxSize);
        else if (status < 200 || status > 299)
            result.failure = QStringLiteral("update server answered HTTP %1").arg(status);
    }
    if (!result.failure.isEmpty())
        result.body.clear();
    return result;
}

// Compares sizes first, then contents in 64 KiB chunks. For 100000 bytes the reads return 65536
// and 34464; the short second read sets the end-of-file state, but its bytes are compared before
// the loop condition is tested again.
bool SameFile(const fs::path& a, const fs::path& b)
{
    std::error_code ec;
    const auto sizeA = fs::file_size(a, ec);
    if (ec || sizeA != fs::file_size(b, ec) || ec)
        return false;
    std::ifstream inA(a, std::ios::binary);
    std::ifstream inB(b, std::ios::binary);
    std::array<char, 64 * 1024> bufA{};
    std::array<char, 64 * 1024> bufB{};
    while (inA && inB) {
        inA.read(bufA.data(), bufA.size());
        inB.read(bufB.data(), bufB.size());
        if (inA.gcount() != inB.gcount() || !std::equal(bufA.data(), bufA.data() + inA.gcount(), bufB.data()))
            return false;
    }
    // The loop also ends when a file cannot be opened or read. Only reaching the end of both files
    // counts as equal.
    return inA.eof() && inB.eof();
}

// Whether `copy` holds what the tree copy of `source` should: the same files, links and
// folders ("temp.work" entries are never copied).
bool SameTree(const fs::path& source, const fs::path& copy)
{
    std::error_code ec;
    // symlink_status does not follow links, so a link matches only a link. A missing copy is
    // rejected here too, as an error or as a different type.
    const fs::file_status from = fs::symlink_status(source, ec);
    if (ec)
        return false;
    const fs::file_status to = fs::symlink_status(copy, ec);
    if (ec || from.type() != to.type())
        return false;
    switch (from.type()) {
    case fs::file_type::symlink: {
        const fs::path target = fs::read_symlink(source, ec);
        return !ec && target == fs::read_symlink(copy, ec) && !ec;
    }
    case fs::file_type::regular:
        return SameFile(source, copy);
    case fs::file_type::directory: {
        // Directory order is unspecified, so entries are matched by name and then counted. With
        // three source entries, one of them "temp.work", two must match and the copy must hold
        // exactly two; a third would be a leftover.
        std::size_t entries = 0;
        for (fs::directory_iterator it(source, ec), end; !ec && it != end; it.increment(ec)) {
            const fs::path name = it->path().filename();
            if (name == "temp.work")
                continue;
            if (!SameTree(it->path(), copy / name))
                return false;
            ++entries;
        }
        if (ec)
            return false;
        std::size_t copied = 0;
        for (fs::directory_iterator it(copy, ec), end; !ec && it != end; it.increment(ec))
            ++copied;
        return !ec && copied == entries;
    }
    // Sockets, fifos, devices and missing entries never count as a good copy.
    default:
        return false;
    }
}

// encodeName yields the bytes Qt itself uses for file names, so the Qt and std::filesystem calls
// here refer to the same file.
fs::path ToPath(const QString& path)
{
    return fs::path(QFile::encodeName(path).toStdString());
}

} // namespace

// Created on the first call, which the language makes thread-safe for a local static. It is never
// deleted, so its destructor does not run during program exit.
CUpdateManager* CUpdateManager::GetInstance()
{
    static CUpdateManager* const instance = new CUpdateManager;
    return instance;
}

// CopyFilesToUpdatePath and DeleteOldUpdateFile both walk this list, so a new name is covered by
// both. Each name is relative to the installation folder and must exist there, or the copying
// fails.
CUpdateManager::CUpdateManager()
    // The updater and every library and file it loads before it can read its arguments;
    // Qt and OpenSSL come from the system.
    : m_copyList{
          UpdateHandOver::UpdaterName,
          QStringLiteral("libKestBase.so"),
          QStringLiteral("libKestConfig.so"),
          QStringLiteral("libKestCommonCenter.so"),
          QStringLiteral("libKestPlugin.so"),
          QStringLiteral("libKestPatch.so"),
          QStringLiteral("urlcfg.json"),
          QStringLiteral("apiurlcfg.json"),
          QStringLiteral("deploycfg.json"),
          QStringLiteral("KestappCon.ini"),
      }
{
}

CUpdateManager::~CUpdateManager() = default;

// The copy list is kept, as the constructor fills it, and so are connections to the singleton's
// signals.
void CUpdateManager::Reset()
{
    m_updateJsonPath.clear();
    m_updatePath.clear();
    m_installPath.clear();
    m_updateInfo = TUpdateInfo();
    m_updateUrl.clear();
    m_completeUpdate = 1;
    delete m_downloadManager;  // with its reply and watch
    m_downloadManager = nullptr;
    m_downloadReply = nullptr;
    // QFile requires the file to be closed before its name is changed.
    m_marFile.close();
    m_marFile.setFileName(QString());
    m_updateType = NoUpdate;
    m_stop = false;
    m_downloadResult = false;
    m_updateSuccess = false;
    m_partialPath.clear();
    m_completePath.clear();
    m_clientPid = 0;
    m_runHook = nullptr;
    m_downloadEnd = DownloadEnd::Running;
    m_downloadProblem.clear();
    m_archiveCheck.reset();
    m_received = 0;
    m_lastPercent = -1;
    m_cancelReported = false;
}

void CUpdateManager::CheckUpdate()
{
    const std::string url = GetUpdateUrl();
    if (!GetUpdatePath())
        return;
    // Needs the path just set by GetUpdatePath. update.json is not in the copy list, so the
    // earlier answer survives until a new one is committed.
    DeleteOldUpdateFile();
    // Without a configured address the check ends here with no signal.
    if (!url.empty())
        QryUpdateInfo(QString::fromStdString(url));
}

QString CUpdateManager::GetNewVersionStr()
{
    return m_updateInfo.Version;
}

QString CUpdateManager::GetNewVersionDesc()
{
    return m_updateInfo.desc;
}

CUpdateManager::update_type CUpdateManager::GetUpdateType() const
{
    return m_updateType;
}

QString CUpdateManager::GetUpdateExePath()
{
    return m_updatePath;
}

// With an unusable folder the mode and the information read earlier stay as they were.
void CUpdateManager::GetUpdateContext()
{
    if (!GetUpdatePath())
        return;
    ParseUpdateInfo(m_updateJsonPath);
}

void CUpdateManager::SetInstallPath(QString path)
{
    m_installPath = std::move(path);
}

std::string CUpdateManager::GetCurVersion()
{
    return CGetKestorInfo::GetInstance()->Getm_version();
}

bool CUpdateManager::IsCompleteUpdate()
{
    return m_completeUpdate == 1;
}

bool CUpdateManager::IsUpdateSuccess()
{
    return m_updateSuccess;
}

void CUpdateManager::SetUpdateResult(bool success)
{
    m_updateSuccess = success;
}

bool CUpdateManager::StopUpdateOrNot()
{
    return m_stop.load();
}

void CUpdateManager::StopUpdateThread()
{
    m_stop.store(true);
}

void CUpdateManager::SetPos(QString text, int value)
{
    // The action queue's only 100 is its cancel.
    if (value == 100)
        m_cancelReported = true;
    emit SigUpdateProgress(std::move(text), value);
}

// Sends the same signal as SetPos but leaves m_cancelReported alone, so a 100 sent here is not
// recorded as a cancel.
void CUpdateManager::SetState(QString text, int value)
{
    emit SigUpdateProgress(std::move(text), value);
}

bool CUpdateManager::IsDownloadSuccess()
{
    return m_downloadResult;
}

void CUpdateManager::SetDownloadResult(bool success)
{
    m_downloadResult = success;
}

std::string CUpdateManager::GetUpdateUrl()
{
    m_updateUrl = AddressCfg::GetInstance()->GetAddressCfg(NAddressCfg::updateurl, "url");
    if (!m_updateUrl.empty())
        m_updateUrl += GetCurVersion() + "." + GetChannel();
    qCDebug(lcKestPatch).noquote() << "CUpdateManager::GetUpdateUrl"
                                   << CLinkPolicy::ForLog(QUrl(QString::fromStdString(m_updateUrl)));
    return m_updateUrl;
}

// An empty folder is passed on without the slash, since "/" alone would name the file system root.
QString CUpdateManager::UpdateFolder()
{
    const QString folder = CPrivateFolder::Ensure(kUpdateFolderName);
    return folder.isEmpty() ? folder : folder + QLatin1Char('/');
}

// Sets or clears both paths together. Callers must stop on false, because names appended to an
// empty path would become relative to the working directory.
bool CUpdateManager::GetUpdatePath()
{
    const QString folder = UpdateFolder();
    if (folder.isEmpty()) {
        m_updatePath.clear();
        m_updateJsonPath.clear();
        return false;
    }
    m_updatePath = folder;
    m_updateJsonPath = m_updatePath + kUpdateJsonName;
    return true;
}

// The match is exact and case-sensitive: "online" gives "3", and a name absent from the table
// gives "0".
std::string CUpdateManager::GetChannel()
{
    for (const auto& [name, code] : kChannels) {
        if (std::strcmp(name, kBuildChannel) == 0)
            return code;
    }
    return "0";
}

// Each early return comes before the commit, so the previous update.json and mode remain in force
// after a failure.
void CUpdateManager::QryUpdateInfo(const QString& url)
{
    const QUrl address(url);
    if (!CLinkPolicy::IsPrivateLink(address)) {
        const QString text = QStringLiteral("update address refused, https is required: %1").arg(CLinkPolicy::ForLog(address));
        qWarning().noquote() << "CUpdateManager::QryUpdateInfo" << text;
        SetState(text, -1);
        return;
    }

    const int timeoutMs = CDeployCfg::GetInstance()->GetHttpTimeoutMs().value_or(kDefaultCheckTimeoutMs);
    const Fetched answer = Fetch(address, timeoutMs);
    if (!answer.failure.isEmpty()) {
        qWarning().noquote() << "CUpdateManager::QryUpdateInfo" << answer.failure;
        SetState(answer.failure, -1);
        return;
    }

    // Written whole or not at all: the updater reads this file after the client is gone.
    QSaveFile file(m_updateJsonPath);
    // The data goes to a temporary file that commit() renames into place. A short write or failed
    // commit leaves the old file, and the temporary one is discarded with the QSaveFile.
    if (!file.open(QIODevice::WriteOnly) || file.write(answer.body) != answer.body.size() || !file.commit()) {
        qWarning().noquote() << "CUpdateManager::QryUpdateInfo cannot write" << m_updateJsonPath << file.errorString();
        SetState(kCreateJsonFailed, -1);
        return;
    }
    // Parses the stored file instead of the body in memory, so a check and GetUpdateContext take
    // the same route to the mode.
    ParseUpdateInfo(m_updateJsonPath);
}

// The type must match exactly; "Force" would give NoUpdate. checkversion fills m_updateInfo before
// it tests the version, so a refused answer can still leave its version and text there: the mode,
// not the version string, tells whether there is an update.
void CUpdateManager::ParseUpdateInfo(const QString& path)
{
    if (!checkversion(path, m_updateInfo) || m_updateInfo.UpdateType.isEmpty()) {
        m_updateType = NoUpdate;
        return;
    }
    const QString& type = m_updateInfo.UpdateType;
    if (type == QLatin1String("auto"))
        m_updateType = AutoUpdate;
    else if (type == QLatin1String("normal"))
        m_updateType = NormalUpdate;
    else if (type == QLatin1String("force"))
        m_updateType = ForceUpdate;
    else
        m_updateType = NoUpdate;
}

bool CUpdateManager::checkversion(const QString& path, TUpdateInfo& info)
{
    // A fifo or device would block or never end; only a bounded regular file is read.
    const QFileInfo fileInfo(path);
    if (!fileInfo.isFile() || fileInfo.size() > UpdateInfoReader::MaxSize) {
        qWarning().noquote() << "CUpdateManager::checkversion cannot read" << path;
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << "CUpdateManager::checkversion cannot open" << path << file.errorString();
        return false;
    }
    // The read is bounded again because the file can grow after its size was taken; at most
    // MaxSize + 1 bytes reach Merge.
    if (!UpdateInfoReader::Merge(file.read(UpdateInfoReader::MaxSize + 1), info)) {
        qWarning().noquote() << "CUpdateManager::checkversion not JSON:" << path;
        return false;
    }
    return UpdateInfoReader::PassesVersionGate(info.Version);
}

// A path that was set is returned unchanged, so it must already end with "/": "/opt/app" would
// make CopyFilesToUpdatePath look for "/opt/appurlcfg.json".
QString CUpdateManager::InstallFolder() const
{
    if (!m_installPath.isEmpty())
        return m_installPath;
    return QCoreApplication::applicationDirPath() + QLatin1Char('/');
}

QString CUpdateManager::GetInstallPath() const
{
    return InstallFolder();
}

// Stops at the first entry that fails. Entries copied before it stay in the update folder, so only
// a true result means the set is complete.
bool CUpdateManager::CopyFilesToUpdatePath()
{
    if (!GetUpdatePath()) {
        qWarning("CUpdateManager::CopyFilesToUpdatePath: the update folder is not usable");
        return false;
    }
    const QString install = InstallFolder();
    for (const QString& name : m_copyList) {
        if (!CopyEntry(install + name, m_updatePath + name))
            return false;
    }
    return true;
}

bool CUpdateManager::CopyEntry(const QString& source, const QString& destination)
{
    // A link in the installation stands for its target: the copy must work once the
    // installation has been replaced.
    const QFileInfo info(source);
    // Empty when the entry is missing or is a link whose target does not exist.
    const QString resolved = info.canonicalFilePath();
    bool copied = false;
    if (resolved.isEmpty()) {
        qWarning().noquote() << "CUpdateManager::CopyFilesToUpdatePath missing:" << source;
    } else if (info.isDir()) {
        copied = CopyDirectory(resolved, destination);
    } else if (info.isFile()) {
        FileOperations ops(ToPath(m_updatePath));
        // isDir follows links, so isSymLink is needed to tell a link to a folder from a real one.
        // Only a real folder is removed first.
        const QFileInfo old(destination);
        // A file copy replaces files and links in one step, but not a folder.
        const bool cleared = !old.isDir() || old.isSymLink() || ops.ensure_remove_recursive(ToPath(destination)) == 0;
        // Each step runs only if the one before it succeeded: clear, copy, then compare the
        // contents with the source.
        copied = cleared && ops.ensure_copy(ToPath(resolved), ToPath(destination)) == FileOperations::Ok
                 && SameFile(ToPath(resolved), ToPath(destination));
    } else {
        qWarning().noquote() << "CUpdateManager::CopyFilesToUpdatePath not a file or folder:" << source;
    }
    if (!copied)
        qWarning().noquote() << "CUpdateManager::CopyFilesToUpdatePath failed:" << source << "->" << destination;
    return copied;
}

bool CUpdateManager::CopyDirectory(const QString& source, const QString& destination)
{
    if (!QFileInfo(source).isDir() || m_updatePath.isEmpty())
        return false;
    // Confined to the update folder: nothing outside it is replaced.
    FileOperations ops(ToPath(m_updatePath));
    const fs::path from = ToPath(source);
    const fs::path to = ToPath(destination);
    // exists() follows links and is false for a dangling one, hence the separate link test. The
    // old folder goes first because a leftover entry would make SameTree fail on its count.
    if (QFileInfo::exists(destination) || QFileInfo(destination).isSymLink()) {
        if (ops.ensure_remove_recursive(to) != 0)
            return false;
    }
    return ops.ensure_copy_recursive(from, to) == FileOperations::Ok && SameTree(from, to);
}

// A path that is already gone counts as success. An empty m_updatePath is refused because it is
// the folder the removal is confined to.
bool CUpdateManager::DeleteDirectory(const QString& path)
{
    if (path.isEmpty() || m_updatePath.isEmpty())
        return false;
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return true;
    // Only the folder itself goes; its parent (the update folder) stays even when empty.
    FileOperations ops(ToPath(m_updatePath));
    return ops.ensure_remove_recursive(ToPath(path)) == 0;
}

// m_updatePath must be set. Links are tested first, so a link to a folder is removed as an entry
// and not passed to DeleteDirectory. Failures are ignored and do not stop the check; CopyEntry
// deals with leftovers when it copies.
void CUpdateManager::DeleteOldUpdateFile()
{
    FileOperations ops(ToPath(m_updatePath));
    for (const QString& name : m_copyList) {
        const QString path = m_updatePath + name;
        const QFileInfo info(path);
        if (info.isSymLink() || info.isFile())
            ops.ensure_remove(ToPath(path));
        else if (info.exists())
            DeleteDirectory(info.absoluteFilePath());
    }
}

// A slash is looked for only when there is no backslash, so "a/b.mar" gives "b.mar" but "a\b/c"
// gives "b/c". Without a separator the result is empty, not the whole input.
std::wstring CUpdateManager::GetFileName(const std::wstring& path)
{
    std::size_t slash = path.rfind(L'\\');
    if (slash == std::wstring::npos)
        slash = path.rfind(L'/');
    return slash == std::wstring::npos ? std::wstring() : path.substr(slash + 1);
}
