// The self-restart of a program with web pages, run for real (RestartProbeMain.cpp): the old
// process ends its web engine's helper processes before the new one starts.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>

#include <signal.h>

namespace {

constexpr int kWaitMs = 90000; // a web engine starts slowly on a loaded machine

// The state letter of a process from /proc, or 0 when it is gone.
char ProcessState(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = stat.readAll();
    const int end = text.lastIndexOf(')');
    return end >= 0 && end + 2 < text.size() ? text.at(end + 2) : 0;
}

bool Running(qint64 pid)
{
    const char state = ProcessState(pid);
    return state != 0 && state != 'Z' && state != 'X';
}

qint64 ParentOf(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 1 ? fields.at(1).toLongLong() : 0;
}

// The running web engine helpers below the process.
QList<qint64> WebEngineHelpersOf(qint64 root)
{
    QList<qint64> helpers;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number || !Running(pid)
            || QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid))).fileName()
                != QLatin1String("QtWebEngineProcess"))
            continue;
        for (qint64 up = ParentOf(pid); up > 1; up = ParentOf(up)) {
            if (up == root) {
                helpers.append(pid);
                break;
            }
        }
    }
    return helpers;
}

// The processes other than `except` that run the program (a process forked to start it
// counts from the fork on).
QList<qint64> ProcessesOf(const QString& program, qint64 except)
{
    QList<qint64> found;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (number && pid != except && Running(pid)
            && QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid)) == program)
            found.append(pid);
    }
    return found;
}

bool Touch(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly);
}

qint64 ReadPid(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toLongLong() : 0;
}

} // namespace

TEST(RestartTest, TheOldProcessEndsItsWebEngineHelpersBeforeTheNewOneRuns)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QProcess probe;
    probe.setProcessChannelMode(QProcess::ForwardedChannels);
    probe.start(QStringLiteral(KEST_RESTART_PROBE), {dir.path()});
    ASSERT_TRUE(probe.waitForStarted(kWaitMs));
    qint64 second = 0;
    // The restarted probe is this test's, too: it never outlives the test.
    const auto stopSecond = qScopeGuard([&] {
        Touch(dir.filePath(QStringLiteral("stop")));
        if (second > 0 && !QTest::qWaitFor([&] { return !Running(second); }, 30000))
            ::kill(static_cast<pid_t>(second), SIGKILL);
        probe.kill();
        probe.waitForFinished();
    });

    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(dir.filePath(QStringLiteral("loaded"))); }, kWaitMs));
    const QList<qint64> helpers = WebEngineHelpersOf(probe.processId());
    ASSERT_FALSE(helpers.isEmpty()) << "the page runs without helper processes";

    // From the restart on, every few milliseconds: once a new process of the program is
    // there, no helper of the old one may run beside it.
    const QString program = QFileInfo(QStringLiteral(KEST_RESTART_PROBE)).canonicalFilePath();
    const qint64 first = probe.processId();
    QList<qint64> beside;
    ASSERT_TRUE(Touch(dir.filePath(QStringLiteral("restart"))));
    QElapsedTimer watching;
    watching.start();
    while (watching.elapsed() < kWaitMs && (second = ReadPid(dir.filePath(QStringLiteral("second.pid")))) == 0) {
        if (!ProcessesOf(program, first).isEmpty()) {
            for (qint64 helper : helpers)
                if (Running(helper) && !beside.contains(helper))
                    beside.append(helper);
        }
        QThread::msleep(2);
    }
    ASSERT_GT(second, 0) << "the program did not start again";
    EXPECT_TRUE(beside.isEmpty()) << beside.size() << " helpers of the old process ran beside the new one";

    ASSERT_TRUE(probe.waitForFinished(kWaitMs));
    EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(probe.exitCode(), 0);
    EXPECT_TRUE(std::none_of(helpers.begin(), helpers.end(), [](qint64 pid) { return Running(pid); }));
    EXPECT_TRUE(Running(second));
}
