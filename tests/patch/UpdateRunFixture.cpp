/*
 * Plants an old installation and the tree an update should turn it into, runs the update manager
 * against the first, and reduces trees and reports to lines of text that tests can compare. SetUp
 * must come first, because the archives are packed from the library bytes it creates. A test then
 * serves an archive, writes the offers and calls RunUpdate, which collects the manager's reports
 * until a final one arrives. The manager and the deployment settings are process-wide singletons,
 * so TearDown puts the settings back and ends the started clients.
 */
#include "UpdateRunFixture.h"

#include "CDeployCfg.h"
#include "CUpdateManager.h"
#include "PatchInputTools.h"
#include "UpdateRunState.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTest>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace KestTest {

namespace {

const QString kPreparing = QStringLiteral("准备解压文件中...");
const QString kExecuting = QStringLiteral("正在执行更新...");
const QString kFinishing = QStringLiteral("正在结束更新...请稍候");
const std::string kFallback = "0 增量更新失败，正在启动全量更新...";
const std::string kQueueFailed = "0 更新失败...";

std::string ModeText(mode_t mode)
{
    char text[8];
    // The mask keeps the permission bits with setuid, setgid and sticky and drops the file type.
    // The longest text, "@7777", takes 6 of the 8 bytes with its terminator.
    std::snprintf(text, sizeof text, "@%04o", static_cast<unsigned>(mode & 07777));
    return text;
}

std::string Digest(const fs::path& path)
{
    QFile file(QString::fromStdString(path.string()));
    // An unreadable file gets a marker in place of a digest, so the tree still lists it and
    // differs from one where it can be read.
    if (!file.open(QIODevice::ReadOnly))
        return "unreadable";
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result().toHex().left(16).toStdString();
}

// The ASSERT below needs a void function, hence the output parameter. When it fails it leaves only
// this call; the callers further up go on with their next entry.
void Collect(const fs::path& root, const fs::path& relative, Lines& lines)
{
    for (const fs::directory_entry& entry : fs::directory_iterator(root / relative)) {
        const fs::path name = relative / entry.path().filename();
        struct stat st {};
        // lstat keeps "bin->lib" a link. Following it would list the files of lib twice, and a
        // link to a parent folder would never end.
        ASSERT_EQ(::lstat(entry.path().c_str(), &st), 0) << entry.path();
        if (S_ISLNK(st.st_mode)) {
            lines.push_back(name.string() + "->" + fs::read_symlink(entry.path()).string());
        } else if (S_ISDIR(st.st_mode)) {
            lines.push_back(name.string() + "/" + ModeText(st.st_mode));
            Collect(root, name, lines);
        } else {
            lines.push_back(name.string() + "=" + Digest(entry.path()) + ModeText(st.st_mode));
        }
    }
}

std::string ReportText(const QString& text, int percent)
{
    return std::to_string(percent) + " " + text.toStdString();
}

// Download reports carry no text: "12 " splits into 12 and an empty text, which counts as progress
// too.
bool IsProgressText(const std::string& text)
{
    return text.empty() || text == kPreparing.toStdString() || text == kExecuting.toStdString()
           || text == kFinishing.toStdString();
}

// The percent and text of a report.
std::pair<int, std::string> Split(const std::string& report)
{
    // ReportText always writes this blank. Only the first one separates, so blanks inside the text
    // stay: "-1 a b" gives -1 and "a b".
    const auto blank = report.find(' ');
    return {std::stoi(report.substr(0, blank)), report.substr(blank + 1)};
}

} // namespace

Lines TreeDigest(const fs::path& root)
{
    Lines lines;
    struct stat st {};
    // A missing root gives no lines at all, while an empty folder still gives its "./" line, so
    // the two never compare equal.
    if (::lstat(root.c_str(), &st) != 0)
        return lines;
    lines.push_back("./" + ModeText(st.st_mode));
    Collect(root, fs::path(), lines);
    // directory_iterator promises no order, so without sorting two equal trees could compare as
    // different.
    std::sort(lines.begin(), lines.end());
    return lines;
}

Reports KeyReports(const Reports& reports)
{
    Reports key;
    for (const std::string& report : reports) {
        if (!IsProgressText(Split(report).second))
            key.push_back(report);
    }
    return key;
}

void ExpectBarRises(const Reports& reports)
{
    // Below every valid percent, so the first progress report of an attempt may be 0.
    int last = -1;
    for (const std::string& report : reports) {
        // A fall-back starts the bar again. In 0, 29, 30, fall-back, 0 the last value passes only
        // because of this reset; equal neighbours pass as well.
        if (report == kFallback) {
            last = -1;
            continue;
        }
        const auto [percent, text] = Split(report);
        if (!IsProgressText(text))
            continue;
        EXPECT_GE(percent, last) << report;
        if (text.empty())
            EXPECT_TRUE(percent >= 0 && percent <= 29) << report;
        else
            EXPECT_TRUE(percent >= 30 && percent <= 99) << report;
        last = percent;
    }
}

bool ReportMatches(const std::string& report, const std::string& expected)
{
    // The star itself is not compared: "100 *" checks the first four characters, "100 ". A report
    // shorter than the prefix does not match.
    if (!expected.empty() && expected.back() == '*')
        return report.compare(0, expected.size() - 1, expected, 0, expected.size() - 1) == 0;
    return report == expected;
}

void UpdateRunTest::SetUp()
{
    DoUpdateTest::SetUp();
    // A failed ASSERT in the base SetUp only returns from that function, so it has to be checked
    // before planting into folders that may not exist.
    if (HasFatalFailure())
        return;
    SetSettings(300, 5000);
    PlantTrees();
}

void UpdateRunTest::TearDown()
{
    // SIGKILL, because a client started with ignoreTerm survives SIGTERM. waitpid also collects
    // clients that ended earlier, which ClientEndSignal leaves unreaped.
    for (const pid_t pid : m_clients) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    CDeployCfg::GetInstance()->Reset();
    DoUpdateTest::TearDown();
}

void UpdateRunTest::SetSettings(int killTimeoutMs, int downloadStallMs)
{
    const QByteArray json = QByteArray("{\"killTimeoutMs\": ") + QByteArray::number(killTimeoutMs)
                            + ", \"downloadStallMs\": " + QByteArray::number(downloadStallMs) + "}";
    ASSERT_TRUE(CDeployCfg::GetInstance()->LoadFromData(json));
}

void UpdateRunTest::PlantTrees()
{
    // The new library differs in the middle and at the end: 300 bytes at 5000 become 900, which
    // shifts the rest by 600, and 2000 more follow, so 24000 bytes grow to 26600. A patch has to
    // cope with changed, moved and added data.
    m_libOld = SampleBytes(24000, 1);
    m_libNew = m_libOld;
    m_libNew.replace(5000, 300, SampleBytes(900, 2));
    m_libNew.append(SampleBytes(2000, 3));

    const fs::path expected = Dir("expected");
    PlantOld(Install());
    PlantNew(expected);
    m_oldTree = TreeDigest(Install());
    m_newTree = TreeDigest(expected);
}

void UpdateRunTest::PlantOld(const fs::path& root)
{
    PlantRelease(root, {"KestappCon.ini=[version]\nver=6.0.1.066\n@0644", "plugins/old.so=old plugin@0644"}, m_libOld);
}

void UpdateRunTest::PlantNew(const fs::path& root)
{
    // Contents and modes here must equal what the archives add, and plugins/ must be absent as it
    // is after their remove and rmdir. Otherwise a correct update would not match the new tree.
    PlantRelease(root, {"KestappCon.ini=[version]\nver=6.1.0.001\n@0644", "share/data.txt=data@0644"}, m_libNew);
}

void UpdateRunTest::PlantRelease(const fs::path& root, const Lines& own, const QByteArray& lib)
{
    Lines lines = {"readme.txt=Kest client@0644", "bin->lib"};
    lines.insert(lines.end(), own.begin(), own.end());
    PlantTree(root, lines);
    ::chmod(root.c_str(), 0755);
    const fs::path client = root / "KestClient";
    // copy_file without options throws when the target exists, so the root must not hold a client
    // yet; ResetInstall clears the folder for this reason.
    fs::copy_file(KEST_CLIENT_STAND_IN, client);
    ASSERT_EQ(::chmod(client.c_str(), 0755), 0);
    WriteFile(root / "lib/libKestBase.so", lib, 0755);
    PlantBulk(root);
}

void UpdateRunTest::PlantBulk(const fs::path& root)
{
    // The count is 0 until AddBulk sets it. The index is the seed, so file 12, "bulk/f00012.dat",
    // has the same bytes in both trees and again after ResetInstall.
    for (int i = 0; i < m_bulkCount; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "bulk/f%05d.dat", i);
        WriteFile(root / name, SampleBytes(m_bulkSize, unsigned(i)), 0644);
    }
}

void UpdateRunTest::AddBulk(int count, int size)
{
    // Set before planting, since PlantBulk reads both. Both digests are then taken again, or the
    // added files would show up as differences.
    m_bulkCount = count;
    m_bulkSize = size;
    PlantBulk(Install());
    PlantBulk(Dir("expected"));
    m_oldTree = TreeDigest(Install());
    m_newTree = TreeDigest(Dir("expected"));
}

void UpdateRunTest::ResetInstall()
{
    fs::remove_all(Install());
    PlantOld(Install());
    ::chmod(Install().c_str(), 0755);
    // Proves that planting is repeatable; a later comparison with the old tree would mean nothing
    // otherwise.
    ASSERT_EQ(TreeDigest(Install()), m_oldTree);
}

Lines UpdateRunTest::Beside() const
{
    Lines names;
    // With the dot the prefix matches siblings such as "install.x" but not the installation
    // itself.
    const std::string own = Install().filename().string() + ".";
    for (const fs::directory_entry& entry : fs::directory_iterator(Install().parent_path())) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(own, 0) == 0 || name.rfind(".kest-", 0) == 0)
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

const QByteArray& UpdateRunTest::Complete()
{
    // Empty means not packed yet. The reference returned stays valid as long as the fixture.
    if (m_complete.isEmpty()) {
        const fs::path archive = Archive({
            Manifest("type \"complete\"\n"
                     "add \"KestappCon.ini\"\n"
                     "add \"lib/libKestBase.so\"\n"
                     "add \"share/data.txt\"\n"
                     "remove \"plugins/old.so\"\n"
                     "rmdir \"plugins/\"\n"),
            {"KestappCon.ini", "[version]\nver=6.1.0.001\n", 0644},
            {"lib/libKestBase.so", m_libNew, 0755},
            {"share/data.txt", "data", 0644},
        });
        m_complete = ReadBytes(ToQString(archive));
    }
    return m_complete;
}

const QByteArray& UpdateRunTest::Partial()
{
    if (m_partial.isEmpty()) {
        const fs::path archive = Archive({
            Manifest("type \"partial\"\n"
                     "add \"KestappCon.ini\"\n"
                     "patch \"lib/libKestBase.so.patch\" \"lib/libKestBase.so\"\n"
                     "add \"share/data.txt\"\n"
                     "remove \"plugins/old.so\"\n"
                     "rmdir \"plugins/\"\n"),
            {"KestappCon.ini", "[version]\nver=6.1.0.001\n", 0644},
            {"lib/libKestBase.so.patch", Patch(m_libOld, m_libNew)},
            {"share/data.txt", "data", 0644},
        });
        m_partial = ReadBytes(ToQString(archive));
    }
    return m_partial;
}

const QByteArray& UpdateRunTest::BrokenPartial()
{
    if (m_brokenPartial.isEmpty()) {
        // The patch stands fourth of five actions, behind both adds and the remove. Its base has
        // the length of the installed library but other contents, so the size alone does not give
        // the mismatch away.
        const fs::path archive = Archive({
            Manifest("type \"partial\"\n"
                     "add \"KestappCon.ini\"\n"
                     "add \"share/data.txt\"\n"
                     "remove \"plugins/old.so\"\n"
                     "patch \"lib/libKestBase.so.patch\" \"lib/libKestBase.so\"\n"
                     "rmdir \"plugins/\"\n"),
            {"KestappCon.ini", "[version]\nver=6.1.0.001\n", 0644},
            {"lib/libKestBase.so.patch", Patch(SampleBytes(24000, 9), m_libNew)},
            {"share/data.txt", "data", 0644},
        });
        m_brokenPartial = ReadBytes(ToQString(archive));
    }
    return m_brokenPartial;
}

QString UpdateRunTest::Serve(const QByteArray& name, const HttpReply& reply)
{
    server.route("GET", "/a/" + name, reply);
    return server.url(QStringLiteral("/a/") + QString::fromUtf8(name));
}

Offer UpdateRunTest::OfferOf(const QByteArray& type, const QString& url, const QByteArray& bytes)
{
    return {type, url, "sha256", QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex(),
            QByteArray::number(bytes.size())};
}

void UpdateRunTest::WriteUpdateJson(const std::vector<Offer>& offers)
{
    QJsonArray patches;
    for (const Offer& offer : offers) {
        QJsonObject entry;
        const std::pair<const char*, QString> fields[] = {
            {"type", QString::fromUtf8(offer.type)},       {"url", offer.url},
            {"hashfunc", QString::fromUtf8(offer.hashfunc)}, {"hashvalue", QString::fromUtf8(offer.hashvalue)},
            {"size", QString::fromUtf8(offer.size)},
        };
        for (const auto& [key, value] : fields) {
            // Null and empty differ: a null value drops the key, an empty one is written as an
            // empty string.
            if (!value.isNull())
                entry.insert(QLatin1String(key), value);
        }
        patches.append(entry);
    }
    const QJsonObject root{{"UpdateType", "force"}, {"Version", "6.1.0.001"}, {"desc", "charts"}, {"patch", patches}};
    const QString folder = CUpdateManager::UpdateFolder();
    // With an empty folder the file would land in the working directory. The name is appended
    // without a separator, so the folder must end in a slash.
    ASSERT_FALSE(folder.isEmpty());
    ASSERT_TRUE(WriteBytes(folder + QStringLiteral("update.json"), QJsonDocument(root).toJson()));
}

pid_t UpdateRunTest::StartClient(bool ignoreTerm)
{
    const std::string program = (Install() / "KestClient").string();
    char* const argv[] = {const_cast<char*>("KestClient"), const_cast<char*>(ignoreTerm ? "--ignore-term" : ""),
                          nullptr};
    int ready[2];
    // Close-on-exec keeps the pipe's own descriptors out of the client. The copy dup2 makes on
    // stdout does not inherit the flag, so the client can still write there.
    if (::pipe2(ready, O_CLOEXEC) != 0)
        return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(ready[1], STDOUT_FILENO);
        ::execv(program.c_str(), argv);
        ::_exit(127);
    }
    ::close(ready[1]);
    char line[8] = {};
    // Blocks until the client writes. The parent has closed its write end, so if execv fails, the
    // child's exit ends the stream and read returns 0 instead of hanging.
    const ssize_t got = ::read(ready[0], line, sizeof line);
    ::close(ready[0]);
    if (pid < 0)
        return -1;
    // Kept before the result is judged, so that TearDown also reaps a child that never got ready.
    // Success is exactly the 6 bytes of "ready\n".
    m_clients.push_back(pid);
    return got == 6 ? pid : -1;
}

int UpdateRunTest::ClientEndSignal(pid_t pid)
{
    siginfo_t info{};
    // WNOHANG returns at once; for a client still running the call succeeds but si_pid stays 0,
    // hence the zeroed struct and the comparison. WNOWAIT leaves the child waitable, so asking
    // again gives the same answer.
    if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid != pid)
        return 0;
    // si_status is a signal number only for these two codes. After a normal exit it is the exit
    // code, and 15 would pass for SIGTERM.
    return info.si_code == CLD_KILLED || info.si_code == CLD_DUMPED ? info.si_status : 0;
}

Reports UpdateRunTest::RunUpdate(pid_t client, const QString& install)
{
    CUpdateManager* manager = CUpdateManager::GetInstance();
    manager->SetInstallPath((install.isNull() ? ToQString(Install()) : install) + QLatin1Char('/'));
    manager->SetClientPid(client);
    manager->GetUpdateContext();

    Reports reports;
    bool ended = false;
    // A direct connection runs the lambda inside the emit, so onReport sees the run exactly where
    // it reported. The lambda refers to locals of this function, so it must be disconnected before
    // returning.
    const QMetaObject::Connection connection = QObject::connect(
        manager, &CUpdateManager::SigUpdateProgress, manager,
        [&](const QString& text, int percent) {
            if (onReport)
                onReport(text, percent);
            reports.push_back(ReportText(text, percent));
            ended = ended || percent == 100 || percent == -1;
        },
        Qt::DirectConnection);
    manager->SltStart();
    // SltStart may return before the run is over; waiting here keeps the event loop turning for
    // the rest. After 60 seconds the expectation fails and the reports so far are returned.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ended; }, 60000)) << "the run never ended";
    QObject::disconnect(connection);
    // Processing events inside a wait can leave deleteLater() objects pending, so they are
    // destroyed here rather than during a later run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return reports;
}

Lines UpdateRunTest::InstallTree() const
{
    return TreeDigest(Install());
}

fs::path UpdateRunTest::StateFile() const
{
    return UpdateFolder() / UpdateRunState::FileName;
}

QString UpdateRunTest::RefusedUrl(const QString& path)
{
    // Listening without a port lets the system pick a free one; closing the server again leaves an
    // address that refuses connections. The path is appended as it is, so it needs its leading
    // slash.
    QTcpServer closed;
    if (!closed.listen(QHostAddress::LocalHost))
        return QString();
    const quint16 port = closed.serverPort();
    closed.close();
    return QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(path);
}

QString UpdateRunTest::ToQString(const fs::path& path) const
{
    return QFile::decodeName(QByteArray::fromStdString(path.string()));
}

} // namespace KestTest
