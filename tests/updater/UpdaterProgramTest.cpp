/*
 * Runs the real updater program, or a driver that closes its window, against a temporary
 * installation, a client process and a loopback HTTP server. Each test writes an update offer,
 * starts a client and then a process that is given the client's id, and judges the run from
 * outside: by the installed files, the signal that ended the client, the log and the requests the
 * server received. The server works on the test's own thread, so waits for anything that needs it
 * must keep serving events.
 */
#include "UpdateRunFixture.h"

#include "FileOperations.h"
#include "SanitizedWait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <iostream>

namespace fs = std::filesystem;

namespace {

using KestTest::HttpReply;
using KestTest::HttpRequestRecord;

// This list drives both the copying and the check of the loaded libraries. A further libKest
// library linked by the updater belongs here too, or the copy lacks it and the library test fails.
const QStringList kLibraries = {QStringLiteral("libKestBase.so"), QStringLiteral("libKestConfig.so"),
                                QStringLiteral("libKestCommonCenter.so"), QStringLiteral("libKestPlugin.so"),
                                QStringLiteral("libKestPatch.so")};

// Creates missing parent folders and replaces earlier content. A failed assertion leaves only this
// helper, and the calling test goes on.
void WriteText(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

// A file that cannot be opened reads as empty, so a caller can poll for content before the file
// exists.
QByteArray ReadText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The updater as the client hands it over: a copy with its libraries and configuration
// in a folder of its own, started as a real process against the loopback update server.
class UpdaterProgramTest : public KestTest::UpdateRunTest
{
protected:
    void SetUp() override
    {
        UpdateRunTest::SetUp();
        ASSERT_TRUE(m_home.isValid());
        m_copy = m_home.filePath(QStringLiteral("copy"));
        ASSERT_TRUE(QDir().mkpath(m_copy));
        const QString bin = QFileInfo(QStringLiteral(KEST_UPDATER)).path();
        for (const QString& name : QStringList{QStringLiteral("KestUpdater")} + kLibraries)
            ASSERT_TRUE(QFile::copy(bin + QLatin1Char('/') + name, m_copy + QLatin1Char('/') + name)) << name.toStdString();
        ASSERT_TRUE(QFile::copy(bin + QStringLiteral("/deploycfg.json"), m_copy + QStringLiteral("/deploycfg.json")));
        // The analytics address points to the loopback server, so that Posts() sees what is sent.
        // Its query carries a marker word that the tests later search for in the log and the
        // request bodies.
        WriteText(m_copy + QStringLiteral("/apiurlcfg.json"),
                  QByteArray(R"({"buried_point": {"domain": ")") + server.baseUrl().toUtf8()
                      + R"(", "api": {"murl": "/sa?key=SECRET"}}})");
        WriteText(m_copy + QStringLiteral("/urlcfg.json"),
                  R"({"website": "https://www.example.com/", "download": "https://www.example.com/d"})");
        server.route("POST", "/sa", HttpReply{});

        // Only the environment handed to child processes is changed, and the test process keeps
        // its own.
        m_env = QProcessEnvironment::systemEnvironment();
        for (const char* var : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"})
            m_env.insert(QString::fromLatin1(var), m_home.path());
        const QString runtime = m_home.filePath(QStringLiteral("run"));
        QDir().mkpath(runtime);
        // Qt expects the runtime folder to be accessible to its owner only.
        QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        m_env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        m_env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }

    void TearDown() override
    {
        // Updaters still running are ended before the base class clears up, so that none goes on
        // working on the installation or asking the server. A test that failed halfway leaves such
        // processes behind.
        for (QProcess* p : {&m_updater, &m_second}) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
        }
        UpdateRunTest::TearDown();
    }

    void Start(QProcess& process, pid_t client)
    {
        process.setProcessEnvironment(m_env);
        // The updater's error output goes straight to that of the test, where it can be read next
        // to a failure.
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(m_copy + QStringLiteral("/KestUpdater"),
                      {QStringLiteral("--install-dir"), ToQString(Install()), QStringLiteral("--client-pid"),
                       QString::number(client)});
        ASSERT_TRUE(process.waitForStarted(10000));
    }

    // Serves events on this thread until `done` holds or the time is up.
    static bool WaitFor(const std::function<bool()>& done, int ms = 60000) { return QTest::qWaitFor(done, ms); }


    // The server also receives the archive downloads, so only the posts to the analytics path are
    // kept.
    QList<HttpRequestRecord> Posts() const
    {
        QList<HttpRequestRecord> posts;
        for (const HttpRequestRecord& r : server.requests())
            if (r.method == "POST" && r.path == "/sa")
                posts.append(r);
        return posts;
    }

    // Read anew on each call, so it can be polled while the updater is writing.
    QByteArray CompanionLog() const { return ReadText(ToQString(Dir("cache/KestLog/KestLog.log"))); }

    // Every analytics body, with its base64 payload decoded.
    QByteArray AnalyticsBodies() const
    {
        // The raw bodies are kept beside the decoded ones, because a word hidden in base64 would
        // escape a plain search. Every form value is decoded whatever its name: Qt skips
        // characters that are not base64, so other values only add noise to text that is merely
        // searched.
        QByteArray all;
        for (const HttpRequestRecord& post : Posts()) {
            all += post.body + '\n';
            for (const QString& value : post.form())
                all += QByteArray::fromBase64(value.toLatin1()) + '\n';
        }
        return all;
    }

    // Runs the window-closing driver and returns its lines once it ended.
    QStringList RunCloseDriver(pid_t client, const QString& closeAt, const QString& settings, int afterMs = 0)
    {
        QProcess driver;
        driver.setProcessEnvironment(m_env);
        driver.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        driver.start(QStringLiteral(KEST_UPDATER_CLOSE_DRIVER),
                     {QStringLiteral("--install-dir"), ToQString(Install()), QStringLiteral("--client-pid"),
                      QString::number(client), QStringLiteral("--settings"), settings, QStringLiteral("--close-at"),
                      closeAt, QStringLiteral("--close-after-ms"), QString::number(afterMs)});
        EXPECT_TRUE(driver.waitForStarted(10000));
        // waitForFinished() would block this thread and with it the server the driver downloads
        // from, so the wait goes through the event loop.
        EXPECT_TRUE(WaitFor([&] { return driver.state() == QProcess::NotRunning; }, 60000));
        EXPECT_EQ(driver.exitStatus(), QProcess::NormalExit);
        return QString::fromUtf8(driver.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // The time a driver took from the click to the end of its window, -1 when it never closed.
    static qint64 CloseTime(const QStringList& lines)
    {
        for (const QString& line : lines) {
            // Takes the third word: a line starting with "closed after 120" gives 120.
            if (line.startsWith(QStringLiteral("closed after ")))
                return line.section(QLatin1Char(' '), 2, 2).toLongLong();
        }
        return -1;
    }

    QString DesktopEntry() const { return m_home.filePath(QStringLiteral("Desktop/Kest港美股.desktop")); }
    // XDG_DATA_HOME is the temporary home itself here, so the applications folder lies directly in
    // it.
    QString MenuEntry() const
    {
        return m_home.filePath(QStringLiteral("applications/Kest港美股安装包/Kest港美股.desktop"));
    }

    QTemporaryDir m_home;
    QString m_copy;
    QProcessEnvironment m_env;
    QProcess m_updater;
    QProcess m_second;
};

TEST_F(UpdaterProgramTest, CopiedUpdaterLoadsItsOwnLibraries)
{
    QProcess ldd;
    ldd.start(QStringLiteral("ldd"), {m_copy + QStringLiteral("/KestUpdater")});
    ASSERT_TRUE(ldd.waitForFinished(30000));
    const QString out = QString::fromLocal8Bit(ldd.readAllStandardOutput());
    for (const QString& name : kLibraries)
        EXPECT_TRUE(out.contains(name + QStringLiteral(" => ") + m_copy + QLatin1Char('/') + name)) << out.toStdString();
    // The loop above covers the listed libraries. This one catches any other libKest line,
    // including one that ldd could not resolve or found outside the copy.
    for (const QString& line : out.split(QLatin1Char('\n')))
        if (line.contains(QStringLiteral("libKest"))) {
            EXPECT_TRUE(line.contains(m_copy)) << line.toStdString();
        }
}

TEST_F(UpdaterProgramTest, InstallsWritesShortcutsAndReportsTheTime)
{
    WriteUpdateJson({OfferOf("complete", Serve("c.mar", HttpReply{200, {}, Complete()}), Complete())});
    WriteText(DesktopEntry(), "kept");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(MenuEntry()).path()));
    const pid_t client = StartClient();

    Start(m_updater, client);
    // The post is taken as the end of the run: tree, shortcuts and log are read right after it
    // without another wait, so the updater has to send it last.
    ASSERT_TRUE(WaitFor([&] { return !Posts().isEmpty(); })) << "no analytics post";
    // SIGTERM shows that the client ended at the polite request and did not have to be killed.
    EXPECT_EQ(ClientEndSignal(client), SIGTERM);
    EXPECT_EQ(InstallTree(), NewTree());
    EXPECT_EQ(ReadText(DesktopEntry()), QByteArray("kept"));
    EXPECT_TRUE(ReadText(MenuEntry()).contains("\nExec=\"" + QFile::encodeName(ToQString(Install()))
                                               + "/KestClient\"\n"));

    // The collector's address is logged without its query.
    const QByteArray log = CompanionLog();
    EXPECT_TRUE(log.contains("SensorHttpClient::time_start " + server.url(QStringLiteral("/sa")).toUtf8() + "\""))
        << log.constData();
    EXPECT_FALSE(log.contains("SECRET")) << log.constData();

    const HttpRequestRecord post = Posts().first();
    EXPECT_EQ(post.headers.value("content-type"), QByteArray("application/x-www-form-urlencoded"));
    const QMap<QString, QString> form = post.form();
    EXPECT_EQ(form.value(QStringLiteral("gzip")), QStringLiteral("0"));
    // The payload may come under either name, and may be one event object or an array of them.
    // Both forms are brought to an array so that a single loop can search it.
    const QString encoded = form.contains(QStringLiteral("data")) ? form.value(QStringLiteral("data"))
                                                                  : form.value(QStringLiteral("data_list"));
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromBase64(encoded.toLatin1()));
    QJsonArray events = doc.isArray() ? doc.array() : QJsonArray{doc.object()};
    bool found = false;
    for (const QJsonValue& e : events) {
        if (e.toObject().value(QStringLiteral("event")).toString() != QStringLiteral("update_total_time"))
            continue;
        found = true;
        const QJsonValue total = e.toObject().value(QStringLiteral("properties")).toObject().value(
            QStringLiteral("total_time"));
        ASSERT_TRUE(total.isDouble());
        EXPECT_GE(total.toDouble(), 0);
        // Only a whole number passes: for 3.5 toInt() gives 0, which differs from the value.
        EXPECT_EQ(total.toDouble(), static_cast<double>(total.toInt()));
    }
    EXPECT_TRUE(found) << doc.toJson().constData();
}

// A second start finds the first and exits 0 without a window; closing the first while the
// download is held back leaves the installation whole (old or new).
TEST_F(UpdaterProgramTest, SecondStartExitsAndCloseMidRunKeepsATree)
{
    HttpReply slow{200, {}, Complete()};
    // Adding 1 keeps the download to at most 16 chunks: 1600 bytes give chunks of 101, and 16 of
    // them with pauses of 300 ms take more than 4 seconds. That leaves time to start the second
    // updater while the first is still busy.
    slow.chunkSize = Complete().size() / 16 + 1;
    slow.chunkPauseMs = 300;
    WriteUpdateJson({OfferOf("complete", Serve("c.mar", slow), Complete())});
    const pid_t client = StartClient();
    Start(m_updater, client);
    // Once the client has ended, the first updater is known to be well into its run, so the second
    // start meets a working instance and not one that is still loading.
    ASSERT_TRUE(WaitFor([&] { return ClientEndSignal(client) != 0; }, 30000));

    Start(m_second, client);
    // The sanitized updater starts several times slower beside other runs.
    ASSERT_TRUE(m_second.waitForFinished(KestTest::SanitizedWait(15000, 4)));
    EXPECT_EQ(m_second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(m_second.exitCode(), 0);
    // The second start must not have stopped or replaced the first.
    EXPECT_EQ(m_updater.state(), QProcess::Running);

    m_updater.terminate();
    ASSERT_TRUE(WaitFor([&] { return m_updater.state() == QProcess::NotRunning; }, 60000));
    const auto tree = InstallTree();
    // Timing decides which tree is found. A mixture of old and new files matches neither and
    // fails.
    EXPECT_TRUE(tree == OldTree() || tree == NewTree());
}

// A failed download is logged with its address as scheme, host and path: no query or
// user part reaches the companion log or an analytics body.
TEST_F(UpdaterProgramTest, AFailedDownloadLeavesNoQueryInTheLogOrTheAnalytics)
{
    // An address on which nothing accepts connections. An empty result means that none could be
    // had.
    const QString refused = RefusedUrl(QStringLiteral("/a/c.mar"));
    ASSERT_FALSE(refused.isEmpty());
    struct Case
    {
        const char* name;
        QString url;
        QByteArray logged;
    };
    const Case cases[] = {
        {"404", server.url(QStringLiteral("/a/missing.mar?sig=SECRET&user=x")),
         "the archive download failed: " + server.url(QStringLiteral("/a/missing.mar")).toUtf8()
             + ": ContentNotFoundError, HTTP 404"},
        {"connection refused", refused + QStringLiteral("?sig=SECRET&user=x"),
         "the archive download failed: " + refused.toUtf8() + ": ConnectionRefusedError"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts without a log, so a line from the previous case can neither satisfy the
        // wait nor hide a missing one.
        QFile::remove(ToQString(Dir("cache/KestLog/KestLog.log")));
        WriteUpdateJson({OfferOf("complete", c.url, Complete())});
        QProcess updater;
        updater.setProcessEnvironment(m_env);
        updater.start(m_copy + QStringLiteral("/KestUpdater"),
                      {QStringLiteral("--install-dir"), ToQString(Install()), QStringLiteral("--client-pid"),
                       QString::number(StartClient())});
        ASSERT_TRUE(updater.waitForStarted(10000));
        // The expected line holds the address up to its path, followed directly by the error, so a
        // query left in between would already keep it from matching.
        EXPECT_TRUE(WaitFor([&] { return CompanionLog().contains(c.logged); }, 30000)) << CompanionLog().constData();
        // The line is all the test waits for. The process is ended before its output is collected,
        // so nothing can be added after the search.
        updater.kill();
        updater.waitForFinished(10000);

        // Gathers the log, the standard output and the analytics posts of all cases so far, so one
        // search covers every place where the query could turn up.
        const QByteArray seen = CompanionLog() + updater.readAll() + AnalyticsBodies();
        EXPECT_FALSE(seen.contains("SECRET")) << seen.constData();
        EXPECT_FALSE(seen.contains("user=x")) << seen.constData();
        // A download that failed must not have touched the installation.
        EXPECT_EQ(InstallTree(), OldTree());
    }
}

// Closing the window in the middle of the tree copy of a large installation ends the run
// between two files: the program is gone long before the copy would be done, the
// installation untouched and nothing left beside it.
TEST_F(UpdaterProgramTest, ClosedDuringTheTreeCopyTheProgramEndsAtOnce)
{
    AddBulk(2000, 4096);
    WriteUpdateJson({OfferOf("complete", Serve("c.mar", HttpReply{200, {}, Complete()}), Complete())});
    // What the whole copy takes here, for comparison.
    QElapsedTimer copying;
    // Measured on the same files before the run, only to be printed beside the closing time. It is
    // not asserted, since it depends on the machine.
    copying.start();
    fs::create_directories(Dir("scratch"));
    FileOperations scratch(Dir("scratch"));
    ASSERT_EQ(scratch.ensure_copy_recursive(Install(), Dir("scratch/copy")), 0);
    const qint64 copyMs = copying.elapsed();
    // Removed before the run, because the test later checks that nothing is left beside the
    // installation.
    fs::remove_all(Dir("scratch"));

    const pid_t client = StartClient();
    QElapsedTimer running;
    running.start();
    const QStringList lines = RunCloseDriver(client, QStringLiteral("copy"), QStringLiteral(R"({"killTimeoutMs": 300})"));
    const qint64 closeMs = CloseTime(lines);
    std::cout << "closed during the copy: " << closeMs << " ms from the click to the end of the window, "
              << running.elapsed() << " ms for the whole program; the whole copy takes " << copyMs << " ms" << std::endl;

    // -1 means that the driver never reported a closed window, and its lines are then printed to
    // show how far it came.
    ASSERT_GE(closeMs, 0) << lines.join('\n').toStdString();
    EXPECT_LT(closeMs, 10000);
    EXPECT_TRUE(lines.contains(QStringLiteral("100 取消更新..."))) << lines.join('\n').toStdString();
    // Stopped in the copy: no action was prepared.
    for (const QString& line : lines)
        EXPECT_FALSE(line.contains(QStringLiteral("准备解压文件中"))) << line.toStdString();
    // The client is ended before the tree is copied, so it is gone although the update was
    // cancelled.
    EXPECT_EQ(ClientEndSignal(client), SIGTERM);
    EXPECT_EQ(InstallTree(), OldTree());
    EXPECT_EQ(Beside(), KestTest::Lines());
    EXPECT_FALSE(fs::exists(StateFile()));
}

// Closing the window while the run waits for a client that ignores SIGTERM ends the wait
// at once: nothing more is sent to the client and nothing is changed.
TEST_F(UpdaterProgramTest, ClosedWhileWaitingForTheClientTheProgramEndsAtOnce)
{
    WriteUpdateJson({OfferOf("complete", Serve("c.mar", HttpReply{200, {}, Complete()}), Complete())});
    // This client ignores SIGTERM, so the updater has to wait for it and the window can be closed
    // during that wait.
    const pid_t client = StartClient(true);
    const int waitMs = 8000;
    QElapsedTimer running;
    running.start();
    // The click comes 300 ms after the step is reached, well inside the wait of 8000 ms, so the
    // updater is still waiting when the window closes.
    const QStringList lines = RunCloseDriver(client, QStringLiteral("end-client"),
                                             QStringLiteral(R"({"killTimeoutMs": %1})").arg(waitMs), 300);
    const qint64 closeMs = CloseTime(lines);
    std::cout << "closed during the wait for the client: " << closeMs << " ms from the click to the end of the window, "
              << running.elapsed() << " ms for the whole program; the wait alone would take " << waitMs << " ms"
              << std::endl;

    ASSERT_GE(closeMs, 0) << lines.join('\n').toStdString();
    EXPECT_LT(closeMs, 10000);
    EXPECT_TRUE(lines.contains(QStringLiteral("100 取消更新..."))) << lines.join('\n').toStdString();
    // 0 means that the client has not ended. Had the wait run out and the client been killed, the
    // signal would show here.
    EXPECT_EQ(ClientEndSignal(client), 0) << "the client got more than SIGTERM";
    // The run stopped before the first download, so the server was not asked for anything.
    EXPECT_EQ(server.requestCount(), 0);
    EXPECT_EQ(InstallTree(), OldTree());
    EXPECT_EQ(Beside(), KestTest::Lines());
}

} // namespace
