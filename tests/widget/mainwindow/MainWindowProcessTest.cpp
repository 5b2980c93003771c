#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <ostream>
#include <string>
#include <sys/stat.h>

// Readable values in failure messages.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

bool Alive(qint64 pid)
{
    return pid > 0 && ::kill(pid_t(pid), 0) == 0;
}

// Runs the main-window probe with a private runtime folder (single-instance lock and
// socket), home and log, and reads the log that every start of it appends to.
class MainWindowProcessTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        for (const char* folder : {"run", "home", "work"})
            ASSERT_TRUE(QDir(m_dir.path()).mkpath(QLatin1String(folder)));
        ::chmod(QFile::encodeName(m_dir.filePath(QStringLiteral("run"))).constData(), 0700);
        m_env = QProcessEnvironment::systemEnvironment();
        m_env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.filePath(QStringLiteral("run")));
        m_env.insert(QStringLiteral("XDG_CACHE_HOME"), m_dir.filePath(QStringLiteral("cache")));
        m_env.insert(QStringLiteral("HOME"), m_dir.filePath(QStringLiteral("home")));
        m_env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }

    void TearDown() override
    {
        // A restarted instance is no child of ours: end it by the pid it logged.
        for (qint64 pid : m_startedPids) {
            if (Alive(pid))
                ::kill(pid_t(pid), SIGKILL);
        }
        if (m_first.state() != QProcess::NotRunning) {
            m_first.kill();
            m_first.waitForFinished(5000);
        }
    }

    QString LogPath() const { return m_dir.filePath(QStringLiteral("probe.log")); }
    QString WorkDir() const { return m_dir.filePath(QStringLiteral("work")); }

    QStringList InstanceArguments(int exitMode, bool tray) const
    {
        return {QStringLiteral("--log"), LogPath(), QStringLiteral("--home"), m_dir.filePath(QStringLiteral("home")),
                QStringLiteral("--exit-mode"), QString::number(exitMode), QStringLiteral("--tray"),
                tray ? QStringLiteral("yes") : QStringLiteral("no"), QStringLiteral("kept argument")};
    }

    // Starts the first instance and waits for it to be ready; its pid.
    qint64 StartInstance(int exitMode, bool tray)
    {
        m_first.setProcessEnvironment(m_env);
        m_first.setWorkingDirectory(WorkDir());
        m_first.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_first.start(QStringLiteral(KEST_MAINWINDOW_PROBE), InstanceArguments(exitMode, tray));
        const QString line = WaitForLine(QStringLiteral("ready pid=%1 ").arg(m_first.processId()));
        if (line.isEmpty())
            return -1;
        m_startedPids << m_first.processId();
        return m_first.processId();
    }

    // A later start that hands the command to the running instance; true on its ack.
    bool Send(const QString& command)
    {
        QProcess sender;
        sender.setProcessEnvironment(m_env);
        sender.setProcessChannelMode(QProcess::ForwardedChannels);
        sender.start(QStringLiteral(KEST_MAINWINDOW_PROBE),
                     {QStringLiteral("--log"), LogPath(), QStringLiteral("--send"), command});
        if (!sender.waitForFinished(60000))
            return false;
        return Lines().contains(QStringLiteral("sent %1 ack").arg(command));
    }

    QStringList Lines() const
    {
        QFile file(LogPath());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // A probe built with the sanitizers starts slowly on a loaded machine.
    static constexpr int kSlowStartMs = 90000;

    // The first log line that starts with the prefix, waiting for it up to the time-out.
    QString WaitForLine(const QString& prefix, int timeoutMs = kSlowStartMs) const
    {
        QString found;
        const bool seen = QTest::qWaitFor(
            [&] {
                for (const QString& line : Lines()) {
                    if (line.startsWith(prefix)) {
                        found = line;
                        return true;
                    }
                }
                return false;
            },
            timeoutMs);
        return seen ? found : QString();
    }

    // The pid of the first ready line of another process than `other`, or -1.
    qint64 WaitForOtherInstance(qint64 other)
    {
        static const QRegularExpression ready(QStringLiteral("^ready pid=(\\d+) "));
        qint64 pid = -1;
        const bool seen = QTest::qWaitFor(
            [&] {
                for (const QString& line : Lines()) {
                    const QRegularExpressionMatch match = ready.match(line);
                    if (match.hasMatch() && match.captured(1).toLongLong() != other) {
                        pid = match.captured(1).toLongLong();
                        return true;
                    }
                }
                return false;
            },
            kSlowStartMs);
        if (!seen)
            return -1;
        m_startedPids << pid;
        return pid;
    }

    // The first instance's exit code, -1 for a crash or no exit in time; a restart waits for
    // the later start it makes before it is due.
    int WaitForFirstExit()
    {
        if (!m_first.waitForFinished(kSlowStartMs) || m_first.exitStatus() != QProcess::NormalExit)
            return -1;
        return m_first.exitCode();
    }

    QTemporaryDir m_dir;
    QProcessEnvironment m_env;
    QProcess m_first;
    QList<qint64> m_startedPids;
};

// The three ways into the restart: the main window's slot, an invalid token (after its
// message) and the user switch, clicked through from the avatar's popup and confirmed.
// Each time the old process exits with 0, the new one becomes the single instance with
// the same arguments and folder, and a third start reaches the new one. One test per way:
// each starts four probes, which under the sanitizers take most of a test's time.
class MainWindowRestartTest : public MainWindowProcessTest, public ::testing::WithParamInterface<const char*>
{
};

TEST_P(MainWindowRestartTest, RestartHandsTheInstanceToTheNewProcess)
{
    const QString trigger = QString::fromUtf8(GetParam());
    QFile::remove(LogPath());
    const qint64 first = StartInstance(0, false);
    ASSERT_GT(first, 0);
    const QString firstReady = WaitForLine(QStringLiteral("ready pid="));

    ASSERT_TRUE(Send(trigger));
    if (trigger.startsWith(QLatin1String("token:"))) {
        // The box's texts: its title bar's and the server's message.
        EXPECT_EQ(WaitForLine(QStringLiteral("messagebox ")),
                  QStringLiteral("messagebox title=提示 text=提示|") + trigger.mid(6));
    }
    if (trigger == QLatin1String("switch")) {
        // Reached from the avatar's popup, confirmed in its own modal window.
        EXPECT_EQ(WaitForLine(QStringLiteral("userinfo ")), QStringLiteral("userinfo switch=切换账户"));
        EXPECT_EQ(WaitForLine(QStringLiteral("confirm ")),
                  QStringLiteral("confirm title=温馨提示 text=切换后会重启客户端，是否确认切换？"));
    }
    EXPECT_EQ(WaitForFirstExit(), 0);
    // Started by the old process while it still ran, after the claim was given up.
    const QStringList lines = Lines();
    const int gaveUp = lines.indexOf(QStringLiteral("sent are-you-there no instance"));
    EXPECT_GE(gaveUp, 0) << lines.join(QLatin1Char('\n')).toStdString();

    const qint64 second = WaitForOtherInstance(first);
    ASSERT_GT(second, 0);
    const QString secondReady = WaitForLine(QStringLiteral("ready pid=%1 ").arg(second));
    EXPECT_LT(gaveUp, Lines().indexOf(secondReady));
    const QString expectedTail = QStringLiteral(" args=%1 cwd=%2")
                                     .arg(InstanceArguments(0, false).join(QLatin1Char('|')),
                                          QDir(WorkDir()).canonicalPath());
    EXPECT_TRUE(firstReady.endsWith(expectedTail)) << firstReady.toStdString();
    EXPECT_TRUE(secondReady.endsWith(expectedTail)) << secondReady.toStdString();

    ASSERT_TRUE(Send(QStringLiteral("state")));
    EXPECT_FALSE(WaitForLine(QStringLiteral("message pid=%1 state").arg(second)).isEmpty());

    // Exit mode 0 without a tray: closing ends the new instance too.
    ASSERT_TRUE(Send(QStringLiteral("close")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !Alive(second); }, kSlowStartMs));
    EXPECT_FALSE(Alive(second));
}

std::string WayName(const ::testing::TestParamInfo<const char*>& info)
{
    static const char* const kNames[] = {"Slot", "InvalidToken", "UserSwitch"};
    return kNames[info.index];
}

INSTANTIATE_TEST_SUITE_P(Ways, MainWindowRestartTest,
                         ::testing::Values("reboot", "token:登录已失效，请重新登录", "switch"), WayName);

// What closing does per exit mode and tray: quit with code 0, or hide every window into
// the tray, from where a later start of the program brings them back and the tray menu
// quits.
TEST_F(MainWindowProcessTest, ExitModes)
{
    struct Case
    {
        const char* name;
        int exitMode;
        bool tray;
        bool hides;
    };
    const Case cases[] = {
        {"quit mode with a tray", 0, true, false},
        {"tray mode without a tray", 1, false, false},
        {"quit mode without a tray", 0, false, false},
        {"tray mode with a tray", 1, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(LogPath());
        ASSERT_GT(StartInstance(c.exitMode, c.tray), 0);
        ASSERT_TRUE(Send(QStringLiteral("close")));
        if (!c.hides) {
            EXPECT_EQ(WaitForFirstExit(), 0);
            continue;
        }
        EXPECT_EQ(WaitForLine(QStringLiteral("state ")), QStringLiteral("state main=0 other=0"));
        EXPECT_EQ(m_first.state(), QProcess::Running);

        QFile::remove(LogPath());
        ASSERT_TRUE(Send(QStringLiteral("state")));
        EXPECT_EQ(WaitForLine(QStringLiteral("state ")), QStringLiteral("state main=1 other=1"));

        ASSERT_TRUE(Send(QStringLiteral("quit-tray")));
        EXPECT_EQ(WaitForFirstExit(), 0);
    }
}

} // namespace
