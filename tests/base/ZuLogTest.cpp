/*
 * Checks ZuLog from queued message to bytes on disk: the format of a line, dropping without a
 * path, rotation by size, logging from several threads and writing at process exit. A line takes
 * two calls, setHeadLog and then pushToVecMsg, and waits in a queue until the timer slot or the
 * end of the process writes it. The tests call that slot themselves through flushLog and then read
 * the file. Path, module name and size limit belong to the one shared log, so each test sets what
 * it relies on.
 */
#include "ZuLog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// Looks the slot up by name, so renaming it fails here at run time and not at compile time. The
// direct connection runs it in the calling thread, and the file can be read as soon as this
// returns.
void flushLog()
{
    // The timer's slot, run at once instead of after a minute.
    ASSERT_TRUE(QMetaObject::invokeMethod(ZuLog::getLog(), "slotTimerOut", Qt::DirectConnection));
}

// Gives empty bytes when the file cannot be opened, so a missing and an empty file look alike;
// tests that care check QFile::exists.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QByteArray expectedHead(const QDateTime& at, const char* module, const char* file, int line)
{
    char head[1024];
    std::snprintf(head, sizeof head, "%04d-%02d-%02d %02d:%02d:%02d[%p] log@%s@%s(line:%d):\t", at.date().year(),
                  at.date().month(), at.date().day(), at.time().hour(), at.time().minute(), at.time().second(),
                  static_cast<void*>(QThread::currentThreadId()), module, file, line);
    return head;
}

class ZuLogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath("client.log");
        init_log(1024 * 1024, "KestClient", path.toStdString(), ZuLog::LOG_DEBUG);
    }

    void TearDown() override
    {
        // Leave nothing queued for the next test and write nowhere meanwhile.
        ZuLog::getLog()->init();
        flushLog();
    }

    // Logs one line and returns the bytes it must have in the file (the second may tick).
    std::pair<QByteArray, QByteArray> logLine(const char* source, int line, const QByteArray& text,
                                              const char* module, const char* file)
    {
        // The clock is read on both sides of the calls, so the logged second matches one of the
        // two heads even when it ticks in between.
        const QDateTime before = QDateTime::currentDateTime();
        ZuLog::getLog()->setHeadLog(ZuLog::LOG_INFO, source, line);
        // The text goes through "%s", so a percent sign in it is not read as a format.
        ZuLog::getLog()->pushToVecMsg("%s", text.constData());
        const QDateTime after = QDateTime::currentDateTime();
        return {expectedHead(before, module, file, line), expectedHead(after, module, file, line)};
    }

    QTemporaryDir dir;
    QString path;
};

struct HeadCase
{
    const char* name;
    std::string module;
    QByteArray source;
    QByteArray message;
    QByteArray expectModule;
    QByteArray expectFile;
    QByteArray expectMessage;
};

TEST_F(ZuLogTest, LineIsHeadTabMessageCrLf)
{
    const QByteArray longBase(45, 'f');
    const QByteArray chinese = "买入 00700 @ 350.20 HKD — café";
    // Limits count bytes, not characters. In the last row é takes bytes 10239 and 10240; a plain
    // cut at 10239 would keep half of it, so the whole character goes and 10238 bytes remain.
    // ".exe" is dropped only in lower case and only when a name is left before it.
    const HeadCase cases[] = {
        {"directories and .exe dropped", "D:/bin/app.exe", "C:\\work\\src/ZuLogTest.cpp", "plain message", "app",
         "ZuLogTest.cpp", "plain message"},
        {"upper-case .EXE kept", "app.EXE", "src/x.cpp", "m", "app.EXE", "x.cpp", "m"},
        {"bare .exe kept", ".exe", "x.cpp", "m", ".exe", "x.cpp", "m"},
        {"module cut to 19 bytes", "C:\\Program Files\\Kest\\KestClientWithAVeryLongName.exe", "x.cpp", "m",
         "KestClientWithAVery", "x.cpp", "m"},
        {"file base name cut to 39 bytes", "mod", "d:\\src\\" + longBase, "m", "mod", longBase.left(39), "m"},
        {"non-ASCII module and message are UTF-8", "/opt/交易终端.exe", "x.cpp", chinese, "交易终端", "x.cpp",
         chinese},
        {"long message cut to 10239 bytes", "mod", "x.cpp", QByteArray(12000, 'x'), "mod", "x.cpp",
         QByteArray(10239, 'x')},
        {"cut never splits a character", "mod", "x.cpp", QByteArray(10238, 'x') + "é", "mod", "x.cpp",
         QByteArray(10238, 'x')},
    };
    for (const HeadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The log appends, so the old file has to go for the comparison with exactly one line.
        QFile::remove(path);
        ZuLog::setModuleName(c.module);
        const auto heads = logLine(c.source.constData(), 42, c.message, c.expectModule.constData(),
                                   c.expectFile.constData());
        flushLog();
        const QByteArray written = readAll(path);
        const QByteArray tail = c.expectMessage + "\r\n";
        EXPECT_TRUE(written == heads.first + tail || written == heads.second + tail)
            << "written:  " << written.left(200).toStdString() << "\nexpected: "
            << (heads.first + tail).left(200).toStdString();
    }
}

TEST_F(ZuLogTest, AfterInitNothingIsWrittenAndTheQueueIsDropped)
{
    // This clears the path set by the fixture. Lines logged from here on have nowhere to go, and
    // the flush must discard them and not hold them back.
    ZuLog::getLog()->init();
    logLine("x.cpp", 1, "dropped", "", "x.cpp");
    flushLog();
    EXPECT_FALSE(QFile::exists(path));

    ZuLog::startLogToFile(path.toStdString());
    logLine("x.cpp", 2, "kept", "", "x.cpp");
    flushLog();
    const QByteArray written = readAll(path);
    EXPECT_TRUE(written.endsWith("kept\r\n")) << written.toStdString();
    // The first line must not turn up late, once a path is set again.
    EXPECT_FALSE(written.contains("dropped"));
}

struct RotationCase
{
    const char* name;
    int overLimit;          // bytes by which old content plus the new line exceed the limit
    bool staleBack;         // a ".back" from an earlier rotation exists
    bool backBlocked;       // the ".back" name is taken by a directory
};

TEST_F(ZuLogTest, FileBecomesBackCopyOncePastTheLimit)
{
    // Existing content of known size, so the total after one more line can be worked out exactly.
    const QByteArray old(90, 'o');
    const QString back = path + ".back";
    const RotationCase cases[] = {
        {"exactly at the limit stays", 0, false, false},
        {"one byte past the limit rotates", 1, false, false},
        {"rotation replaces an older copy", 1, true, false},
        {"no place for the copy: the file is cleared", 1, false, true},
    };
    for (const RotationCase& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path);
        // remove does not delete a directory, so the blocked case needs the recursive call after
        // it.
        QFile::remove(back);
        QDir(back).removeRecursively();
        if (c.staleBack)
            writeFile(back, "stale");
        if (c.backBlocked) {
            // The directory is not empty, so it cannot simply be removed to free the name for the
            // copy.
            ASSERT_TRUE(QDir().mkpath(back + "/inside"));
        }
        writeFile(path, old);

        ZuLog::setModuleName("mod");
        const auto heads = logLine("x.cpp", 7, "twenty bytes message", "mod", "x.cpp");
        const QByteArray line = heads.first + "twenty bytes message\r\n";
        // The total must be greater than the limit to rotate. With a line of 80 bytes the file
        // grows to 170: a limit of 170 leaves it in place, a limit of 169 moves it away.
        ZuLog::setLogFileMaxSize(old.size() + line.size() - c.overLimit);
        flushLog();

        const QByteArray written = readAll(path);
        if (c.overLimit <= 0) {
            // Sizes are compared and not bytes, since the second in the head may have ticked; the
            // length stays the same.
            EXPECT_EQ(written.size(), old.size() + line.size());
            EXPECT_FALSE(QFile::exists(back));
            continue;
        }
        // Rotation comes after the write: the new line goes to the copy together with the old
        // content, and no file is left under the log's name until the next flush.
        EXPECT_FALSE(QFile::exists(path));
        if (c.backBlocked) {
            EXPECT_TRUE(QFileInfo(back).isDir());
        } else {
            const QByteArray copy = readAll(back);
            EXPECT_EQ(copy.size(), old.size() + line.size());
            EXPECT_TRUE(copy.startsWith(old));
            EXPECT_TRUE(copy.endsWith("twenty bytes message\r\n"));
        }

        // Logging goes on into a new file.
        ZuLog::setLogFileMaxSize(1024 * 1024);
        logLine("x.cpp", 8, "next", "mod", "x.cpp");
        flushLog();
        const QByteArray fresh = readAll(path);
        EXPECT_TRUE(fresh.endsWith("next\r\n"));
        // Exactly one line, so none of the old content came along, not even where the copy was
        // blocked.
        EXPECT_EQ(fresh.count("\r\n"), 1);
    }
    QDir(back).removeRecursively();
}

// Each thread logs with its own source position; a line whose head belongs to
// another thread, or a torn line, shows that heads and texts were mixed.
TEST_F(ZuLogTest, ConcurrentThreadsProduceWholeLines)
{
    constexpr int kThreads = 8;
    constexpr int kPerThread = 3000;
    ZuLog::setModuleName("mod");
    // The 24000 lines of roughly 100 bytes make over 2 MB. Under the fixture's limit of 1 MiB the
    // file would rotate and lines would be missing from the count.
    ZuLog::setLogFileMaxSize(64 * 1024 * 1024);
    std::atomic<int> running{kThreads};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &running] {
            const std::string source = "src/thread" + std::to_string(t) + ".cpp";
            for (int i = 0; i < kPerThread; ++i) {
                // Other threads can run between these two calls, so ZuLog has to keep the head
                // apart for each thread; a shared one would put thread 3's position on thread 5's
                // text.
                ZuLog::getLog()->setHeadLog(ZuLog::LOG_INFO, source.c_str(), 100 + t);
                ZuLog::getLog()->pushToVecMsg("t%d m%d %s", t, i, "payload of a reasonable length");
            }
            // Counted down after the thread's last push, which lets the main thread stop flushing.
            --running;
        });
    }
    while (running > 0)
        flushLog();   // flushing while others log
    for (std::thread& th : threads)
        th.join();
    // Lines pushed after the loop's last flush are still queued; with the threads joined, this one
    // gets them all.
    flushLog();

    // Groups 1 to 3 come from the head (thread id, file digit, line number), groups 4 and 5 from
    // the text (thread, message number). A single digit is enough for the thread as long as
    // kThreads is at most 10.
    const QRegularExpression lineRx(QStringLiteral(
        "^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\[(0x[0-9a-f]+)\\] log@mod@thread(\\d)\\.cpp\\(line:(\\d+)\\):\\t"
        "t(\\d) m(\\d+) payload of a reasonable length$"));
    const QByteArray written = readAll(path);
    ASSERT_TRUE(written.endsWith("\r\n"));
    // Cutting the final newline keeps split from adding an empty last element; the \r stays on
    // each line and is checked below.
    const QList<QByteArray> lines = written.left(written.size() - 1).split('\n');
    ASSERT_EQ(lines.size(), kThreads * kPerThread);

    // The message number expected next from each thread. A lost, doubled or swapped line breaks
    // the count.
    std::vector<int> next(kThreads, 0);
    std::map<int, QString> threadIds;
    for (const QByteArray& raw : lines) {
        ASSERT_TRUE(raw.endsWith('\r')) << raw.toStdString();
        const QString line = QString::fromUtf8(raw.left(raw.size() - 1));
        const QRegularExpressionMatch m = lineRx.match(line);
        ASSERT_TRUE(m.hasMatch()) << line.toStdString();
        const int t = m.captured(4).toInt();
        EXPECT_EQ(m.captured(2).toInt(), t) << line.toStdString();
        EXPECT_EQ(m.captured(3).toInt(), 100 + t) << line.toStdString();
        // emplace keeps an entry that is already there, so each later line is compared with the id
        // from the thread's first line.
        auto id = threadIds.emplace(t, m.captured(1)).first;
        EXPECT_EQ(id->second, m.captured(1));
        // Lines of one thread keep their order.
        EXPECT_EQ(m.captured(5).toInt(), next[t]++) << line.toStdString();
    }
    EXPECT_EQ(next, std::vector<int>(kThreads, kPerThread));
    EXPECT_EQ(threadIds.size(), size_t(kThreads));
}

constexpr int kExitLines = 1000;

// Runs in the child process. The first line is logged before there is a path and must wait in the
// queue until init_log names the file; the limit of 1 GiB rules out rotation.
int logThenExit(const QString& path)
{
    ZuLog::getLog()->setHeadLog(ZuLog::LOG_INFO, "exit.cpp", 1);
    ZuLog::getLog()->pushToVecMsg("before init_log");
    init_log(1 << 30, "exit", path.toStdString(), ZuLog::LOG_DEBUG);
    for (int i = 0; i < kExitLines; ++i) {
        ZuLog::getLog()->setHeadLog(ZuLog::LOG_INFO, "exit.cpp", 2);
        ZuLog::getLog()->pushToVecMsg("line %d", i);
    }
    return 0;   // no flush: the minute has not passed
}

TEST(ZuLogStop, QueuedLinesAreWrittenWhenTheProcessEnds)
{
    // The child process re-runs this test; it finds the path in the environment.
    const char* const kVar = "KEST_ZULOG_EXIT_LOG";
    // Stays null in the child, which finds the path already set. The folder belongs to the parent,
    // which still has to read the file after the child has ended.
    std::unique_ptr<QTemporaryDir> dir;
    QString path = qEnvironmentVariable(kVar);
    if (path.isEmpty()) {
        dir = std::make_unique<QTemporaryDir>();
        path = dir->filePath("exit.log");
        qputenv(kVar, path.toUtf8());
    }
    // In this style the child starts the program afresh and does not go on from a fork, so its log
    // begins with an empty queue and no path.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // std::exit runs the destructors of static objects, unlike _exit, and so gives the log its
    // chance to write the queue.
    EXPECT_EXIT(std::exit(logThenExit(path)), ::testing::ExitedWithCode(0), "");
    // Otherwise a repeated run in this process would take itself for the child.
    qunsetenv(kVar);

    const QList<QByteArray> lines = readAll(path).split('\n');
    // 1000 numbered lines, the one logged before init_log and the empty part after the last
    // newline make 1002.
    ASSERT_EQ(lines.size(), kExitLines + 2);   // the last split part is empty
    EXPECT_TRUE(lines.first().endsWith("\tbefore init_log\r"));
    for (int i = 0; i < kExitLines; ++i)
        ASSERT_TRUE(lines.at(i + 1).endsWith("\tline " + QByteArray::number(i) + "\r")) << lines.at(i + 1).toStdString();
}

} // namespace
