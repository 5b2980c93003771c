/*
 * Drives LogMessageHandler through Qt's own message logging and checks what reaches the log file
 * or stderr. The fixture points XDG_CACHE_HOME into a temporary directory and installs the
 * handler, so messages land under Cache(), and TearDown puts both back. Tests take a time before
 * and after logging, read the file back, and let StrippedLines check and remove the stamps so that
 * the rest can be compared exactly. The last case makes the log location unacceptable and reads
 * the message from redirected stderr instead.
 */
#include "LogMessageHandler.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Uses lstat, so a symbolic link is reported as a link and not as its target. A path that cannot
// be examined gives 0, which is neither a regular file nor a link.
mode_t Mode(const QString& path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    return st.st_mode;
}

// A file that cannot be opened gives the same empty array as an empty file.
QByteArray Read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Whatever is written to stderr while it lives.
class StderrCapture
{
public:
    explicit StderrCapture(const QString& path)
        : m_path(path)
    {
        ::fflush(stderr);
        // The real stderr needs a second descriptor before dup2 replaces it, or Stop() would have
        // nothing to restore.
        m_saved = ::dup(STDERR_FILENO);
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ::dup2(fd, STDERR_FILENO);
        ::close(fd);
    }
    ~StderrCapture() { Stop(); }

    // Can be called twice: m_saved becomes -1 after the first restore, so the destructor's call
    // leaves stderr alone. Flushing before the switch sends buffered text to the capture file,
    // which is then read.
    QByteArray Stop()
    {
        if (m_saved >= 0) {
            ::fflush(stderr);
            ::dup2(m_saved, STDERR_FILENO);
            ::close(m_saved);
            m_saved = -1;
        }
        return Read(m_path);
    }

private:
    QString m_path;
    int m_saved = -1;
};

class LogMessageHandlerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_oldCache = qgetenv("XDG_CACHE_HOME");
        qputenv("XDG_CACHE_HOME", QFile::encodeName(Cache()));
        // Installed after the variable is set, so no message of the test is handled with the old
        // cache directory.
        m_previous = qInstallMessageHandler(LogMessageHandler);
    }
    void TearDown() override
    {
        qInstallMessageHandler(m_previous);
        qputenv("XDG_CACHE_HOME", m_oldCache);
    }

    // Just a path: the fixture does not create it, which lets a test see whether the handler makes
    // the folders itself.
    QString Cache() const { return m_dir.filePath(QStringLiteral("cache")); }
    QString Folder() const { return Cache() + QStringLiteral("/KestLog"); }
    QString LogPath() const { return Folder() + QStringLiteral("/KestLog.log"); }

    QTemporaryDir m_dir;

private:
    QByteArray m_oldCache;
    QtMessageHandler m_previous = nullptr;
};

// "[yyyy-MM-dd hh:mm:ss]" in front of every line; the stamp must lie within [from, to].
QList<QByteArray> StrippedLines(const QByteArray& content, const QDateTime& from, const QDateTime& to)
{
    QList<QByteArray> lines;
    const QRegularExpression stamp(QStringLiteral("^\\[(\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d)\\]"));
    qsizetype at = 0;
    while (at < content.size()) {
        const qsizetype end = content.indexOf("\r\n", at);
        // Without a terminator there is no next line to step to, so the loop must end here.
        if (end < 0) {
            ADD_FAILURE() << "line without CR LF: " << content.mid(at).toStdString();
            break;
        }
        const QByteArray line = content.mid(at, end + 2 - at);
        at = end + 2;
        const QRegularExpressionMatch match = stamp.match(QString::fromUtf8(line));
        if (!match.hasMatch()) {
            ADD_FAILURE() << "no time stamp: " << line.toStdString();
            continue;
        }
        const QDateTime when = QDateTime::fromString(match.captured(1), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        // a.secsTo(b) is negative when b is earlier than a, so these two checks give from <= when
        // <= to in whole seconds.
        EXPECT_GE(when.secsTo(to), 0) << line.toStdString();
        EXPECT_GE(from.secsTo(when), 0) << line.toStdString();
        // The match counts characters and mid() counts bytes, which agree because the stamp is
        // plain ASCII: 21 of either for "[2024-01-02 03:04:05]".
        lines << line.mid(match.capturedLength());
    }
    return lines;
}

// Stamps carry whole seconds, so the lower bound is cut to one as well: 12:00:05.600 becomes
// 12:00:05.000 and is not later than a stamp of 12:00:05.
QDateTime Now()
{
    const QDateTime now = QDateTime::currentDateTime();
    return now.addMSecs(-now.time().msec());
}

TEST_F(LogMessageHandlerTest, EveryKindBecomesOneLineInTheNewFolder)
{
    ASSERT_FALSE(QFileInfo::exists(Cache()));
    const QDateTime from = Now();
    QMessageLogger("a", 7, nullptr).warning("x");
    QMessageLogger().debug("no context");
    QMessageLogger("src/updater/main.cpp", 120, "main").info("%s", "informational");
    QMessageLogger("c.cpp", 1, nullptr).critical("%s", "更新失败 \"quoted\", (paren)");
    const QDateTime to = QDateTime::currentDateTime();

    // Quotes and parentheses inside a message are expected unescaped, and the source path in full.
    const QList<QByteArray> expected = {
        "Warning: \"x\", (a: 7)\r\n",
        "Debug: \"no context\", (: 0)\r\n",
        "Info: \"informational\", (src/updater/main.cpp: 120)\r\n",
        QStringLiteral("Critical: \"更新失败 \"quoted\", (paren)\", (c.cpp: 1)\r\n").toUtf8(),
    };
    EXPECT_EQ(StrippedLines(Read(LogPath()), from, to), expected);
    // The mask 07777 includes the set-id and sticky bits, so these must be clear too.
    EXPECT_EQ(Mode(Folder()) & 07777, 0700u);
    EXPECT_TRUE(S_ISREG(Mode(LogPath())));
    EXPECT_EQ(Mode(LogPath()) & 07777, 0600u);
}

TEST_F(LogMessageHandlerTest, AppendsToAnExistingFileAndLogsFatalBeforeTheEnd)
{
    // The mode mkpath gives depends on the umask. Setting 0700 matters because a folder open to
    // others makes the handler turn to stderr, as the last test shows.
    ASSERT_TRUE(QDir().mkpath(Folder()));
    ::chmod(QFile::encodeName(Folder()).constData(), 0700);
    QFile earlier(LogPath());
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("[2024-01-02 03:04:05]Debug: \"earlier\", (: 0)\r\n");
    earlier.close();

    const QDateTime from = Now();
    QMessageLogger("b", 2, nullptr).warning("later");
    // The fatal message ends a child process, not the test. Its line must already be in the shared
    // file when the parent reads it; the empty pattern accepts any stderr text.
    EXPECT_DEATH(QMessageLogger("f.cpp", 3, nullptr).fatal("cannot go on"), "");
    const QDateTime to = QDateTime::currentDateTime();

    const QByteArray content = Read(LogPath());
    ASSERT_TRUE(content.startsWith("[2024-01-02 03:04:05]Debug: \"earlier\", (: 0)\r\n"));
    // The earlier line is cut off first, as its old stamp would fail the check against from.
    const QList<QByteArray> added = StrippedLines(content.mid(int(std::strlen("[2024-01-02 03:04:05]Debug: \"earlier\", (: 0)\r\n"))), from, to);
    EXPECT_EQ(added, (QList<QByteArray>{"Warning: \"later\", (b: 2)\r\n", "Fatal: \"cannot go on\", (f.cpp: 3)\r\n"}));
}

TEST_F(LogMessageHandlerTest, EightThreadsWritingAtOnceGiveWholeLines)
{
    // The pattern below allows one digit and the letters a to h for a thread, so more than 8
    // threads would need a wider pattern.
    constexpr int kThreads = 8;
    constexpr int kLines = 300;
    const QDateTime from = Now();
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < kLines; ++i) {
                // Lengths vary, up to beyond a pipe's atomic write.
                const QByteArray filler((i * 37 + t * 101) % 6000, char('a' + t));
                // The thread number is also passed as the source line, so text and context can be
                // checked against each other. For t = 2 and i = 160 the filler has (5920 + 202) %
                // 6000 = 122 letters.
                QMessageLogger("thread.cpp", t, nullptr).debug("t%d n%d %s", t, i, filler.constData());
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    const QDateTime to = QDateTime::currentDateTime();

    const QList<QByteArray> lines = StrippedLines(Read(LogPath()), from, to);
    ASSERT_EQ(lines.size(), kThreads * kLines);
    const QRegularExpression shape(QStringLiteral("^Debug: \"t(\\d) n(\\d+) ([a-h]*)\", \\(thread\\.cpp: (\\d)\\)\r\n$"));
    // Holds the number expected next from each thread. Threads may interleave freely, but a lost
    // or swapped line breaks the count of its own thread.
    std::vector<int> next(kThreads, 0);
    for (const QByteArray& line : lines) {
        const QRegularExpressionMatch m = shape.match(QString::fromUtf8(line));
        ASSERT_TRUE(m.hasMatch()) << line.left(80).toStdString();
        const int t = m.captured(1).toInt();
        const int i = m.captured(2).toInt();
        EXPECT_EQ(m.captured(4).toInt(), t);
        EXPECT_EQ(m.captured(3), QString((i * 37 + t * 101) % 6000, QLatin1Char(char('a' + t))));
        EXPECT_EQ(i, next[t]++);  // each thread's lines in its order
    }
}

TEST_F(LogMessageHandlerTest, PlantedLinksAndOpenFoldersAreLeftAloneAndTheLineGoesToStderr)
{
    struct Case
    {
        const char* name;
        void (*plant)(const QString& folder, const QString& log, const QString& victim);
    };
    const Case cases[] = {
        {"link at the log path",
         [](const QString& folder, const QString& log, const QString& victim) {
             // The folder itself gets an acceptable mode, so the link is the one thing left to
             // object to.
             QDir().mkpath(folder);
             ::chmod(QFile::encodeName(folder).constData(), 0700);
             QFile::link(victim, log);
         }},
        {"link in place of the folder",
         [](const QString& folder, const QString&, const QString& victim) {
             QDir().mkpath(QFileInfo(folder).path());
             // The victim has the log's file name, so a handler that followed this link would
             // write into the canary.
             QFile::link(QFileInfo(victim).path(), folder);
         }},
        {"folder open to others",
         [](const QString& folder, const QString&, const QString&) {
             QDir().mkpath(folder);
             ::chmod(QFile::encodeName(folder).constData(), 0777);
         }},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own cache directory, and the handler stays installed throughout, so it
        // has to notice the changed variable.
        const QString cache = m_dir.filePath(QStringLiteral("case%1/cache").arg(round));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(cache));
        const QString folder = cache + QStringLiteral("/KestLog");
        const QString outside = m_dir.filePath(QStringLiteral("case%1/outside").arg(round));
        // Raised before the capture file is named: directories run from case0 to case2, captures
        // from stderr1 to stderr3.
        ++round;
        ASSERT_TRUE(QDir().mkpath(outside));
        const QString victim = outside + QStringLiteral("/KestLog.log");
        QFile canary(victim);
        ASSERT_TRUE(canary.open(QIODevice::WriteOnly));
        canary.write("canary\n");
        canary.close();
        c.plant(folder, folder + QStringLiteral("/KestLog.log"), victim);

        StderrCapture capture(m_dir.filePath(QStringLiteral("stderr%1").arg(round)));
        QMessageLogger("p.cpp", 9, nullptr).warning("must not be lost");
        const QByteArray err = capture.Stop();

        EXPECT_EQ(Read(victim), QByteArray("canary\n"));
        // The leading "]" is the end of the time stamp, so the stderr line must be stamped too
        // without its time being known here.
        EXPECT_TRUE(err.contains("]Warning: \"must not be lost\", (p.cpp: 9)\r\n")) << err.toStdString();
    }
    // Where something was planted, it is still what it was.
    EXPECT_TRUE(S_ISLNK(Mode(m_dir.filePath(QStringLiteral("case0/cache/KestLog/KestLog.log")))));
    EXPECT_TRUE(S_ISLNK(Mode(m_dir.filePath(QStringLiteral("case1/cache/KestLog")))));
    // The handler must not tighten the mode of a folder it refuses.
    EXPECT_EQ(Mode(m_dir.filePath(QStringLiteral("case2/cache/KestLog"))) & 0777, 0777u);
}

} // namespace
