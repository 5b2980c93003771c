/*
 * Runs the built uploader as a process of its own in a temporary folder and polls the log file it
 * writes there.
 */
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

// The program itself: its log handler is installed before the window reads the input,
// so the window's findings land in the companion log.
TEST(UploadDmpFileProgram, WritesItsFindingsToTheCompanionLog)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile info(dir.filePath(QStringLiteral("dmpFileInfo.txt")));
    ASSERT_TRUE(info.open(QIODevice::WriteOnly));
    // The upper-case ending gets the name refused, so the run needs neither a dump nor a server.
    info.write(dir.filePath(QStringLiteral("crash.DMP")).toUtf8() + "\n");
    info.close();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Home and cache point into the temporary folder, which keeps the user's own log out of the
    // test and fixes the path read below. The offscreen platform needs no display.
    env.insert(QStringLiteral("HOME"), dir.path());
    env.insert(QStringLiteral("XDG_CACHE_HOME"), dir.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess program;
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(dir.path());
    program.start(QStringLiteral(KEST_UPLOADDMPFILE), QStringList());
    ASSERT_TRUE(program.waitForStarted(10000));

    QFile log(dir.filePath(QStringLiteral("cache/KestLog/KestLog.log")));
    QByteArray lines;
    const bool found = QTest::qWaitFor(
        [&] {
            // The file may not exist yet or may still be growing, so each round opens it anew and
            // reads it whole.
            if (log.open(QIODevice::ReadOnly)) {
                lines = log.readAll();
                log.close();
            }
            return lines.contains("fileName is err=crash.DMP\"");
        },
        15000);
    // Ended before the assertion on the log, which would otherwise leave the test with the program
    // still running.
    program.terminate();
    EXPECT_TRUE(program.waitForFinished(10000));
    ASSERT_TRUE(found) << lines.toStdString();
    EXPECT_TRUE(lines.startsWith('[')) << lines.toStdString();
    EXPECT_TRUE(lines.contains("]Debug: \"fileName is err=crash.DMP\", (")) << lines.toStdString();
}
