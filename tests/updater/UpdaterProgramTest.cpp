#include "UpdateRunFixture.h"

#include <QCoreApplication>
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

#include <functional>

namespace fs = std::filesystem;

namespace {

using KestTest::HttpReply;
using KestTest::HttpRequestRecord;

const QStringList kLibraries = {QStringLiteral("libKestBase.so"), QStringLiteral("libKestConfig.so"),
                                QStringLiteral("libKestCommonCenter.so"), QStringLiteral("libKestPlugin.so"),
                                QStringLiteral("libKestPatch.so")};

void WriteText(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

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
        WriteText(m_copy + QStringLiteral("/apiurlcfg.json"),
                  QByteArray(R"({"buried_point": {"domain": ")") + server.baseUrl().toUtf8()
                      + R"(", "api": {"murl": "/sa"}}})");
        WriteText(m_copy + QStringLiteral("/urlcfg.json"),
                  R"({"website": "https://www.example.com/", "download": "https://www.example.com/d"})");
        server.route("POST", "/sa", HttpReply{});

        m_env = QProcessEnvironment::systemEnvironment();
        for (const char* var : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"})
            m_env.insert(QString::fromLatin1(var), m_home.path());
        const QString runtime = m_home.filePath(QStringLiteral("run"));
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        m_env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        m_env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }

    void TearDown() override
    {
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
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(m_copy + QStringLiteral("/KestUpdater"),
                      {QStringLiteral("--install-dir"), ToQString(Install()), QStringLiteral("--client-pid"),
                       QString::number(client)});
        ASSERT_TRUE(process.waitForStarted(10000));
    }

    // Serves events on this thread until `done` holds or the time is up.
    static bool WaitFor(const std::function<bool()>& done, int ms = 60000)
    {
        QElapsedTimer timer;
        timer.start();
        while (!done()) {
            if (timer.elapsed() > ms)
                return false;
            QTest::qWait(20);
        }
        return true;
    }

    QList<HttpRequestRecord> Posts() const
    {
        QList<HttpRequestRecord> posts;
        for (const HttpRequestRecord& r : server.requests())
            if (r.method == "POST" && r.path == "/sa")
                posts.append(r);
        return posts;
    }

    QString DesktopEntry() const { return m_home.filePath(QStringLiteral("Desktop/Kest港美股.desktop")); }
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
    ASSERT_TRUE(WaitFor([&] { return !Posts().isEmpty(); })) << "no analytics post";
    EXPECT_EQ(ClientEndSignal(client), SIGTERM);
    EXPECT_EQ(InstallTree(), NewTree());
    EXPECT_EQ(ReadText(DesktopEntry()), QByteArray("kept"));
    EXPECT_TRUE(ReadText(MenuEntry()).contains("\nExec=\"" + QFile::encodeName(ToQString(Install()))
                                               + "/KestClient\"\n"));

    const HttpRequestRecord post = Posts().first();
    EXPECT_EQ(post.headers.value("content-type"), QByteArray("application/x-www-form-urlencoded"));
    const QMap<QString, QString> form = post.form();
    EXPECT_EQ(form.value(QStringLiteral("gzip")), QStringLiteral("0"));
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
        EXPECT_EQ(total.toDouble(), static_cast<double>(total.toInt()));
    }
    EXPECT_TRUE(found) << doc.toJson().constData();
}

// A second start finds the first and exits 0 without a window; closing the first while the
// download is held back leaves the installation whole (old or new).
TEST_F(UpdaterProgramTest, SecondStartExitsAndCloseMidRunKeepsATree)
{
    HttpReply slow{200, {}, Complete()};
    slow.chunkSize = Complete().size() / 16 + 1;
    slow.chunkPauseMs = 300;
    WriteUpdateJson({OfferOf("complete", Serve("c.mar", slow), Complete())});
    const pid_t client = StartClient();
    Start(m_updater, client);
    ASSERT_TRUE(WaitFor([&] { return ClientEndSignal(client) != 0; }, 30000));

    Start(m_second, client);
    ASSERT_TRUE(m_second.waitForFinished(15000));
    EXPECT_EQ(m_second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(m_second.exitCode(), 0);
    EXPECT_EQ(m_updater.state(), QProcess::Running);

    m_updater.terminate();
    ASSERT_TRUE(WaitFor([&] { return m_updater.state() == QProcess::NotRunning; }, 60000));
    const auto tree = InstallTree();
    EXPECT_TRUE(tree == OldTree() || tree == NewTree());
}

} // namespace
